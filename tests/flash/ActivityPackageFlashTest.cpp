// The NRTL, Wilson and UNIQUAC packages over the shipped databases: the ethanol/water
// azeotrope, the UNIFAC fill of a pair the database lacks, and a
// liquid-liquid PT flash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

// Liquid ln phi of the package at (T, P, x).
std::vector<double> LiquidLnPhi(TOVPropertyPackage& package, double T, double P, const std::vector<double>& x)
{
    return flashtest::PhaseLnPhi(package, 1, T, P, x);
}

class ActivityAzeotrope : public ::testing::TestWithParam<const char*> {};

// Bubble pressure sum x_i gamma_i Psat_i = P sum x_i phi_i (ideal vapour, no
// Poynting); its maximum over x_ethanol is the azeotrope, published at
// x_ethanol = 0.894, 351.3 K and 101.325 kPa.
TEST_P(ActivityAzeotrope, EthanolWaterBubblePressurePeaksAtThePublishedAzeotrope)
{
    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Ethanol", "Water"}, GetParam());
    ASSERT_TRUE(sys.ok) << sys.setupError;
    const TOVInteractionMatrix* m = sys.package.GetStdProperty(kStdLnFugacityCoefficient)->GetPhaseLink(1)->GetMatrix();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetParameterSource(0, 1).find("Set To Zero"), std::string::npos);
    double best = 0.0, bestX = 0.0;
    for (double xe = 0.5; xe <= 0.999; xe += 0.002) {
        const std::vector<double> phi = LiquidLnPhi(sys.package, 351.3, 101.325, {xe, 1.0 - xe});
        const double p = 101.325 * (xe * std::exp(phi[0]) + (1.0 - xe) * std::exp(phi[1]));
        if (p > best) best = p, bestX = xe;
    }
    EXPECT_GT(bestX, 0.85);
    EXPECT_LT(bestX, 0.92);
    EXPECT_NEAR(best, 101.325, 0.03 * 101.325);
}

INSTANTIATE_TEST_SUITE_P(Models, ActivityAzeotrope, ::testing::Values("NRTL/Ideal/HC", "Wilson/Ideal/HC", "UNIQUAC/Ideal/HC"));

TEST(ActivityPackageFlash, MissingPairComesFromUnifacAndTwoLiquidsSplit)
{
    flashtest::PrSystem sys(TOVDB_LIBRARY_FOLDER, {"Water", "Ethanol", "n-Hexane"}, "NRTL/Ideal/HC");
    ASSERT_TRUE(sys.ok) << sys.setupError;
    TOVProperty* nrtl = sys.package.GetStdProperty(kStdLnFugacityCoefficient)->GetPhaseLink(1);
    const TOVInteractionMatrix* m = nrtl->GetMatrix();
    ASSERT_NE(m, nullptr);
    // Water/n-hexane is not in the database: fitted to UNIFAC.
    EXPECT_EQ(m->GetParameterSource(0, 2).rfind("Standard UNIFAC - Aij Tables from Revision 5 1991\n", 0), 0u)
        << m->GetParameterSource(0, 2);
    EXPECT_GT(m->GetValue(1, 0, 2), 1000.0);  // b(water, hexane): strongly non-ideal
    // Water/ethanol comes from the database.
    EXPECT_NEAR(m->GetValue(1, 1, 0), -29.1667, 1e-3);

    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, 0, nullptr));
    ASSERT_TRUE(flash);
    flash->Prepare(&sys.access);
    const std::vector<double> z = {1.0 / 3, 1.0 / 3, 1.0 / 3};
    auto fluid = sys.Fluid(2, 101.325, 300.0, z);
    ASSERT_GE(flash->Flash(*fluid, 0), 0);
    std::vector<const FlashPhase*> liquids;
    for (int slot = FlashFluid::kVapour + 1; slot < fluid->PhaseCount(); ++slot) {
        const FlashPhase* p = fluid->Phase(slot);
        if (p != nullptr && p->Fraction() > 1e-8) liquids.push_back(p);
    }
    EXPECT_LT(fluid->Phase(FlashFluid::kVapour)->Fraction(), 1e-8);
    ASSERT_EQ(liquids.size(), 2u);
    const auto lnF = [&](const FlashPhase* p) {
        std::vector<double> x(p->CompositionData(), p->CompositionData() + 3);
        std::vector<double> phi = LiquidLnPhi(sys.package, 300.0, 101.325, x);
        for (int i = 0; i < 3; ++i) phi[static_cast<size_t>(i)] += std::log(x[static_cast<size_t>(i)]);
        return phi;
    };
    const std::vector<double> a = lnF(liquids[0]), b = lnF(liquids[1]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[static_cast<size_t>(i)], b[static_cast<size_t>(i)], 1e-6) << i;
}

}  // namespace
