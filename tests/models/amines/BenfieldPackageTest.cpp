// The "Benfield" package from its built-in text: the carbonate classes
// mapped, every mapped standard property readable in both phases, and the
// flash settings the fugacity class gives the package.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashPTn.h"
#include "flash/FlashSettings.h"

#include "models/amines/BenfieldTestSupport.h"
#include "models/amines/KYRBenfieldLnFugCoef.h"
#include "models/pengrobinson/PengRobinsonPackageTestSupport.h"
#include "properties/framework/ObjPropVar.h"

namespace {

TEST(BenfieldPackage, BuildsFromItsTextWithTheCarbonateClasses)
{
    benfieldtest::System b(TOVDB_LIBRARY_FOLDER);
    ASSERT_TRUE(b.s.ok) << b.s.setupError;
    TOVPropertyPackage& p = b.s.package;
    ASSERT_EQ(p.GetCompoundCount(), 4);
    const struct {
        int id;
        const char* name;
    } mapped[] = {{kStdLnFugacityCoefficient, "KYRBenfieldLnFugCoef"},
                  {kStdLnFugacity, "KYRBenfieldLnFug"},
                  {kStdLnActivityCoefficient, "KYRBenfieldLnActCoef"},
                  {kStdLnStandardStateFugacity, "KYRBenfieldLnStdStateFug"},
                  {kStdVolume, "KYRBenfieldVolume"},
                  {kStdEnthalpy, "KYRBenfieldEnthalpy"},
                  {kStdResidualEnthalpy, "KYRBenfieldEnthalpy"},
                  {kStdCp, "KYRBenfieldCp"},
                  {kStdResidualCp, "KYRBenfieldCp"},
                  {kStdCv, "KYRBenfieldCv"},
                  {kStdResidualCv, "KYRBenfieldCv"},
                  {kStdResidualEntropy, "KYRBenfieldEntropy"},
                  {kStdZFactor, "TovStdPengRobinsonZFactor"}};
    for (const auto& m : mapped) {
        ASSERT_NE(p.GetStdProperty(m.id), nullptr) << m.name;
        EXPECT_EQ(p.GetStdProperty(m.id)->Name(), m.name);
    }
    ASSERT_NE(p.GetPropertyByName("TovTranslatedPengRobinsonV"), nullptr);
    EXPECT_EQ(p.GetPropertyPackageName(), "Benfield");
    EXPECT_FALSE(p.LnFugCoefChainHasPrimaryFlag());
    EXPECT_EQ(p.GetKeyComponents(), std::vector<int>{3});

    // water, CO2, H2S, K2CO3
    const std::vector<double> x = {0.86, 0.04, 0.02, 0.08};
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        prtest::ExpectMappedPropertiesReadable(b.s, x, 370.0, 2000.0, phase);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p.GetComposition()[i], x[static_cast<size_t>(i)]);
    }
    // The speciated liquid: the salt stays in it, the reaction has run and the
    // volume is a liquid's.
    p.SetPhaseType(1);
    const double* lnPhi = p.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
    EXPECT_EQ(lnPhi[3], -38.0);
    auto* carbonate = dynamic_cast<KYRBenfieldLnFugCoef*>(p.GetPropertyByName("KYRBenfieldLnFugCoef"));
    ASSERT_NE(carbonate, nullptr);
    EXPECT_GT(carbonate->LastSpeciation().Extent(), 0.0);
    const double vLiquid = p.GetStdProperty(kStdVolume)->CalculateScalar();
    EXPECT_GT(vLiquid, 0.0);
    EXPECT_LT(vLiquid, 0.1);
}

// A PT flash of the hot carbonate solution under its acid gas, from the shipped
// rows alone: two phases with equal fugacities, the salt kept in the liquid.
TEST(BenfieldPackage, PTFlashKeepsTheSaltInTheLiquid)
{
    ResetFlashOptionsForTesting();
    benfieldtest::System b(TOVDB_LIBRARY_FOLDER);
    ASSERT_TRUE(b.s.ok) << b.s.setupError;
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPTn::kClassId, nullptr));
    ASSERT_NE(flash, nullptr);
    flash->Prepare(&b.s.access);
    const std::vector<double> z = {0.80, 0.10, 0.04, 0.06};
    auto fluid = b.s.Fluid(1, 2000.0, 370.0, z);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    int present = 0;
    EXPECT_LT(flashtest::FugacitySpread(b.s.access, 4, *fluid, present), 1e-6);
    EXPECT_EQ(present, 2);
    EXPECT_LT(fluid->Phase(FlashFluid::kVapour)->Composition()[3], 1e-12);
    ResetFlashOptionsForTesting();
}

}  // namespace
