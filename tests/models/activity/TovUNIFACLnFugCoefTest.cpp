// The UNIFAC liquid of the built-in UNIFAC package over the shipped
// databases: light gases by Henry's law, compound exchanges, the clamp modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interface/ThermoContainerTestSupport.h"
#include "interface/instance/FlashCompatibilityMode.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

// Runs the liquid ln phi inside a complete container, so compound exchange and option changes
// reach it by the same route as in use. The package and liquid pointers are borrowed from box.
class UnifacLiquid : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string m;
        ASSERT_EQ(box.SetUp("UNIFAC/Ideal/HC", &tctest::Globals(), -2, nullptr, m), 0) << m;
        // This order fixes the indices used by all the tests: water 0, methane 1, ethanol 2.
        for (const char* name : {"Water", "Methane", "Ethanol"}) ASSERT_EQ(box.AddCompound(m, name), 0) << m;
        package = box.Package();
        liquid = package->GetStdProperty(kStdLnFugacityCoefficient)->GetPhaseLink(TOVProperty::kLiquidPhase);
        ASSERT_NE(liquid, nullptr);
        ASSERT_EQ(liquid->Name(), "TovUNIFACLnFugCoef");
    }
    void TearDown() override { ResetFlashOptionsForTesting(); }

    std::vector<double> LnPhi(double T, double P, const std::vector<double>& x)
    {
        package->SetTemperature(T);
        package->SetPressure(P);
        package->SetComposition(x.data());
        package->SetPhaseType(1);
        const double* v = liquid->CalculateVector();
        return std::vector<double>(v, v + x.size());
    }
    std::vector<double> LnF0()
    {
        // Evaluates at whatever state the package holds. Where it shares an assertion with LnPhi,
        // an earlier call has already set the same T and P, so either order of evaluating the
        // arguments finds them.
        const double* v = package->GetStdProperty(kStdLnStandardStateFugacity)->CalculateVector();
        return std::vector<double>(v, v + package->GetCompoundCount());
    }

    // Declared before box, so the preferences exist before the container is built and are
    // destroyed after it.
    tctest::GeneratedDataPreferences preferences;
    TovThermoContainer box;
    TOVPropertyPackage* package = nullptr;
    TOVProperty* liquid = nullptr;
};

TEST_F(UnifacLiquid, LightGasInWaterAndPureCompounds)
{
    const double T = 320.0, P = 500.0;
    const std::vector<double> x = {0.98, 0.02, 0.0};
    const std::vector<double> phi = LnPhi(T, P, x);
    const TOVInteractionMatrix* h =
        package->GetPropertyByName("TovLnIncompressibleIdealHenryConstant")->GetMatrix();
    ASSERT_NE(h, nullptr);
    // The four matrix cells are the coefficients of ln H = a/T + b ln T + c T + d for the
    // methane/water pair.
    const double lnH = h->GetValue(0, 1, 0) / T + h->GetValue(0, 0, 1) * std::log(T) + h->GetValue(1, 1, 0) * T +
                       h->GetValue(1, 0, 1);
    ASSERT_NE(lnH, 0.0);  // the shipped methane/water pair
    // Henry's law alone, whatever the methane fraction: f = x H, not x f0 H.
    EXPECT_NEAR(phi[1], lnH - std::log(P), 1e-9);
    // With f = x H, ln phi = ln(f/(x P)) = ln H - ln P, so going from x = 0.02 to 0.5 must leave
    // it unchanged.
    EXPECT_NEAR(LnPhi(T, P, {0.5, 0.5, 0.0})[1], lnH - std::log(P), 1e-9);
    // Pure water: ln f0 - ln P.
    EXPECT_NEAR(LnPhi(T, P, {1.0, 0.0, 0.0})[0], LnF0()[0] - std::log(P), 1e-10);
    // Only light gases: no Henry term.
    EXPECT_NEAR(LnPhi(T, P, {0.0, 1.0, 0.0})[1], LnF0()[1] - std::log(P), 1e-10);
}

TEST_F(UnifacLiquid, ResultsFollowTheCompoundsAfterAnExchange)
{
    const std::vector<double> before = LnPhi(330.0, 100.0, {0.6, 0.0, 0.4});
    std::string m;
    ASSERT_EQ(box.ExchangeCompounds(m, 0, 2), 0) << m;
    // The fractions are mirrored along with the compounds, so this is still 0.6 water and 0.4
    // ethanol. The evaluation before the exchange would expose values held for the old order.
    const std::vector<double> after = LnPhi(330.0, 100.0, {0.4, 0.0, 0.6});
    EXPECT_NEAR(after[0], before[2], 1e-10);
    EXPECT_NEAR(after[2], before[0], 1e-10);
}

TEST_F(UnifacLiquid, CompatibilityModesClampAt45And50)
{
    for (const char* mode : {"ORRIN", "ORRIN2"}) {
        SCOPED_TRACE(mode);
        // The second mode must start from the defaults, not from what the first one left behind.
        ResetFlashOptionsForTesting();
        ApplyFlashCompatibilityMode(mode);
        // A tiny pressure drives ln phi far above the threshold.
        const std::vector<double> phi = LnPhi(330.0, 1e-30, {0.5, 0.0, 0.5});
        // Here -ln P alone adds about 69, so staying below 50 shows the clamp at work. The loop
        // also covers methane at a fraction of 0.
        for (double v : phi) EXPECT_LT(v, 50.0);
        EXPECT_GT(phi[0], 45.0);
    }
}

}  // namespace
