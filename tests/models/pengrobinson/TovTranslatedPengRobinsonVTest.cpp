/*
 * Tests the translated volume of the water Peng-Robinson family, in which a shift fitted to a
 * Rackett volume corrects Z R T / P. The fixture supplies a Rackett volume that is fixed or fails
 * on demand, so the expected results are known beforehand. Evaluating the shift fits its compound
 * constants by moving the package through reference states; the tests follow that fit through its
 * results, its loss when compounds change, the return of the caller's state and the partners it
 * needs.
 */
#include "models/pengrobinson/TovTranslatedPengRobinsonV.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WaterPengRobinsonTestSupport.h"
#include "foundation/KYRException.h"
#include "models/pengrobinson/TovWaterPengRobinsonVolume.h"

namespace {

// Stands in for the Rackett volume: a fixed liquid volume, or a failure.
class RackettStandIn : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    double CalculateScalar() override
    {
        if (throwing) throw KYRException("Rackett volume failed");
        return scalarResult_ = value;
    }
    double value = 0.12;
    bool throwing = false;
};

class Translation : public ::testing::Test {
protected:
    Translation() : p({"PengRobinson_m"})
    {
        rackett = p.AddProperty<RackettStandIn>("TovRackettVolume");
        p.AddProperty<TovWaterPengRobinsondPdVt>("TovWaterPengRobinsondPdVt");
        density = new TOVInteractionMatrix(&p.package, nullptr, nullptr);
        density->SetNumberOfPanes(2);
        for (int k = 0; k < 2; ++k) density->SetSymmetryFlag(k, 1);
        p.package.AppendMatrix(density);
        // The Rackett and dP/dV objects are already in the package, and the matrix is attached
        // before Bind, since binding throws when a required partner is missing.
        shift = p.Append<TOVPRPenelouxMathias>("TOVPRPenelouxMathias");
        shift->AttachMatrix(density);
        shift->Bind();
        volume = p.AddProperty<TovTranslatedPengRobinsonV>("TovTranslatedPengRobinsonV");
        p.package.SetStdPropertyIndex(1, p.package.GetPropertyIndex("TovWaterPengRobinsonZFactor"));
    }
    double Untranslated()
    {
        return p.z->CalculateScalar() * kGasConstant * p.package.GetTemperature() / p.package.GetPressure();
    }
    double M(int i) { return p.package.CompoundDoubleValue(i, p.package.FindCompoundDoublePropIndex("PengRobinson_m")); }

    wprtest::Package p;
    RackettStandIn* rackett = nullptr;
    TOVInteractionMatrix* density = nullptr;
    TOVPRPenelouxMathias* shift = nullptr;
    TovTranslatedPengRobinsonV* volume = nullptr;
};

TEST_F(Translation, PureCompoundAtItsFittingStateHasTheRackettVolume)
{
    p.Add(prtest::kMethane);
    const int hexane = p.Add(prtest::kHexane);
    // Hexane is compound 1 and alone in the mixture. The cap is the temperature it is fitted at,
    // and there the shift must close the whole gap to the Rackett volume.
    p.SetState(kPenelouxReferenceTemperatureCap, kPenelouxReferencePressure, {0.0, 1.0}, 1);
    EXPECT_NEAR(volume->CalculateScalar(), rackett->value, 1e-10);
    // Methane boils below the cap and is fitted at its boiling point.
    p.SetState(prtest::kMethane.tb, kPenelouxReferencePressure, {1.0, 0.0}, 1);
    EXPECT_NEAR(volume->CalculateScalar(), rackett->value, 1e-10);
    EXPECT_NE(M(hexane), 0.0);
}

TEST_F(Translation, WaterTakesItsBuiltInFunctionAndZeroPairsAddNoExcess)
{
    const int water = p.Add(prtest::kWater);
    const double T = 350.0;
    p.SetState(T, 1000.0, {1.0}, 1);
    const double Zv = p.z->CalculateScalar();
    const double V = Zv * kGasConstant * T / 1000.0;
    const double dpdv = p.package.GetPropertyByName("TovWaterPengRobinsondPdVt")->CalculateScalar();
    // delta weighs the two ends of the function: it is 1 where dP/dV is 0 and falls towards 0 as
    // the liquid stiffens, leaving s alone. At 350 K s is 0.00185969 - 0.00527731 = -0.00341762.
    const double delta = 0.41 / (0.41 - dpdv * V * V / (kGasConstant * T));
    const double s = 0.650892 / T - 0.00527731;
    const prtest::Compound& w = prtest::kWater;
    const double expected = s + delta * (w.vc - 3.946 * 0.646859542 * w.Tc / w.Pc - s);
    EXPECT_NEAR(shift->CalculateScalar(), expected, 1e-14);
    EXPECT_NE(M(water), s);
    EXPECT_EQ(density->GetParameterSource(water, water), "Main Diagonal");
}

TEST_F(Translation, CompoundChangesForceANewFit)
{
    p.Add(prtest::kMethane);
    p.SetState(300.0, 1000.0, {1.0}, 0);
    shift->CalculateScalar();
    // The fit is made on demand by an evaluation. It belongs to one set of compounds, so adding
    // and deleting a compound both have to drop it.
    EXPECT_TRUE(shift->IsPrepared());
    p.Add(prtest::kEthane);
    EXPECT_FALSE(shift->IsPrepared());
    p.SetState(300.0, 1000.0, {0.5, 0.5}, 0);
    shift->CalculateScalar();
    EXPECT_TRUE(shift->IsPrepared());
    p.package.DeleteCompound(1);
    EXPECT_FALSE(shift->IsPrepared());
}

TEST_F(Translation, ANonPositiveTranslatedVolumeFallsBackToZRTOverP)
{
    p.Add(prtest::kHexane);
    // A volume this far below zero drives the translated result negative, and the plain Z R T / P
    // must be returned in its place.
    rackett->value = -50.0;
    p.SetState(300.0, 1000.0, {1.0}, 1);
    EXPECT_DOUBLE_EQ(volume->CalculateScalar(), Untranslated());
}

TEST_F(Translation, EveryFitRestoresTheStateAlsoWhenABlockBelowThrows)
{
    p.Add(prtest::kMethane);
    p.Add(prtest::kEthane);
    const std::vector<double> x = {0.3, 0.7};
    p.SetState(250.0, 3000.0, x, 0);
    rackett->throwing = true;
    // The failure strikes during the fit, when temperature, pressure, phase and composition may be
    // those of a reference state; all four must be back before the exception reaches the caller.
    EXPECT_THROW(shift->CalculateScalar(), KYRException);
    EXPECT_DOUBLE_EQ(p.package.GetTemperature(), 250.0);
    EXPECT_DOUBLE_EQ(p.package.GetPressure(), 3000.0);
    EXPECT_EQ(p.package.GetPhaseType(), 0);
    EXPECT_DOUBLE_EQ(p.package.GetComposition()[0], 0.3);
    EXPECT_DOUBLE_EQ(p.package.GetComposition()[1], 0.7);
    rackett->throwing = false;
    shift->CalculateScalar();
    EXPECT_DOUBLE_EQ(p.package.GetTemperature(), 250.0);
    EXPECT_DOUBLE_EQ(p.package.GetComposition()[1], 0.7);
}

TEST(TranslatedVolume, WithoutAShiftClassTheVolumeIsUntranslated)
{
    wprtest::Package p;
    auto* volume = p.AddProperty<TovTranslatedPengRobinsonV>("TovTranslatedPengRobinsonV");
    p.package.SetStdPropertyIndex(1, p.package.GetPropertyIndex("TovWaterPengRobinsonZFactor"));
    p.Add(prtest::kMethane);
    p.SetState(300.0, 1000.0, {1.0}, 0);
    EXPECT_DOUBLE_EQ(volume->CalculateScalar(), p.z->CalculateScalar() * kGasConstant * 300.0 / 1000.0);
}

TEST(TranslatedVolume, AMissingPartnerFailsTheBinding)
{
    // The translated volume can do without a shift object, but the shift cannot do without the
    // Rackett volume. The exception has to name the missing partner so that a wrong package setup
    // can be traced.
    wprtest::Package p({"PengRobinson_m"});
    auto* shift = p.Append<TOVPRPenelouxMathias>("TOVPRPenelouxMathias");
    try {
        shift->Bind();
        FAIL() << "bound without TovRackettVolume";
    } catch (const KYRException& e) {
        EXPECT_NE(std::string(e.what()).find("TovRackettVolume"), std::string::npos);
    }
}

}  // namespace
