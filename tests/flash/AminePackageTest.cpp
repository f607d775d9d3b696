// The "Amine" package over the shipped databases: vapour, molecular and
// speciated liquids, the binary defaults it writes and the ion report.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FlashPTTestSupport.h"
#include "models/amines/KYRAminesLnFugCoef.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

// Water, MEA, CO2, H2S, methane.
class AminePackage : public ::testing::Test {
protected:
    AminePackage()
        : sys(TOVDB_LIBRARY_FOLDER, {"Water", "Monoethanolamine", "Carbon Dioxide", "Hydrogen Sulfide", "Methane"},
              "Amine")
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(sys.ok) << sys.setupError;
        amine = dynamic_cast<KYRAminesLnFugCoef*>(sys.package.GetPropertyByName("KYRAminesLnFugCoef"));
        pr = sys.package.GetPropertyByName("TovStdPengRobinsonLnFugCoef");
        ASSERT_NE(amine, nullptr);
        ASSERT_NE(pr, nullptr);
    }
    std::vector<double> LnPhi(int phase, double T, double P, const std::vector<double>& x)
    {
        sys.package.SetTemperature(T);
        sys.package.SetPressure(P);
        sys.package.SetComposition(x.data());
        sys.package.SetPhaseType(phase);
        const double* v = sys.package.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
        return std::vector<double>(v, v + x.size());
    }
    std::vector<double> PrLnPhi()
    {
        const double* v = pr->CalculateVector();
        return std::vector<double>(v, v + 5);
    }

    flashtest::PrSystem sys;
    KYRAminesLnFugCoef* amine = nullptr;
    TOVProperty* pr = nullptr;
    const std::vector<double> loaded = {0.85, 0.10, 0.04, 0.0, 0.01};
};

TEST_F(AminePackage, VapourWithAmineIsIdealForKnownCompoundsAndPengRobinsonForTheRest)
{
    const std::vector<double> y = {0.1, 0.01, 0.1, 0.0, 0.79};
    const std::vector<double> phi = LnPhi(0, 313.15, 2000.0, y);
    const std::vector<double> ref = PrLnPhi();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(phi[i], 0.0) << i;
    EXPECT_DOUBLE_EQ(phi[4], ref[4]);
    EXPECT_NE(phi[4], 0.0);
    EXPECT_EQ(amine->LastReportKind(), 2);
}

TEST_F(AminePackage, LiquidWithoutAmineIsPengRobinson)
{
    const std::vector<double> phi = LnPhi(1, 313.15, 200.0, {0.98, 0.0, 0.02, 0.0, 0.0});
    const std::vector<double> ref = PrLnPhi();
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(phi[i], ref[i]) << i;
    EXPECT_EQ(amine->LastReportKind(), 1);
}

TEST_F(AminePackage, LiquidWithoutAcidGasStaysMolecular)
{
    LnPhi(1, 313.15, 200.0, {0.88, 0.12, 0.0, 0.0, 0.0});
    EXPECT_EQ(amine->LastReportKind(), 1);
    EXPECT_EQ(amine->GetExtraResult(1), 0.0);
    EXPECT_EQ(amine->GetExtraResult(2), 0.0);
}

TEST_F(AminePackage, LoadedLiquidIsSpeciatedWithFiniteResults)
{
    const std::vector<double> phi = LnPhi(1, 313.15, 200.0, loaded);
    EXPECT_EQ(amine->LastReportKind(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(std::isfinite(phi[i])) << i;
    EXPECT_GT(amine->GetExtraResult(1), 1e-4);  // bicarbonate activity
    EXPECT_GT(amine->GetExtraResult(3), 0.5);   // water activity
    // CO2 over a 27 wt% MEA solution at 40 C loaded with 0.4 mol/mol: measured
    // partial pressures lie near 1 kPa (against some 200 kPa unbound).
    const double pCO2 = 200.0 * std::exp(phi[2]) * loaded[2];
    EXPECT_GT(pCO2, 0.05);
    EXPECT_LT(pCO2, 3.0);
    EXPECT_EQ(amine->FailedEvaluations(), 0);
}

TEST_F(AminePackage, IonCompositionReportUsesTheSpeciatedLiquid)
{
    LnPhi(1, 313.15, 200.0, loaded);
    // The speciated evaluation moved the composition counter: the command evaluates again.
    EXPECT_EQ(amine->CustomCommand("KYRTHERMO", "ioncomposition", ""), 1);
    EXPECT_EQ(sys.package.GetExtraOutputSource(), "KYRAminesLnFugCoef");
    const std::string& text = sys.package.GetExtraOutputText();
    EXPECT_EQ(text.rfind("9;", 0), 0u) << text;  // five compounds and HCO3- MEAH+ MEACarb HS-
    EXPECT_NE(text.find("MEACarb;"), std::string::npos);
    EXPECT_EQ(text.find("-1.23210e+04"), std::string::npos) << text;
    EXPECT_EQ(amine->CustomCommand("kyrthermo", "other", ""), 0);
}

TEST_F(AminePackage, WritesTheWaterBinaryDefaults)
{
    LnPhi(1, 313.15, 200.0, loaded);
    const TOVInteractionMatrix* kij = sys.package.GetPropertyByName("TovStdPengRobinsonZFactor")->GetMatrix();
    ASSERT_NE(kij, nullptr);
    for (auto [i, j] : {std::pair{0, 4}, std::pair{4, 0}}) {
        EXPECT_DOUBLE_EQ(kij->GetValue(0, i, j), 0.7496);
        EXPECT_DOUBLE_EQ(kij->GetValue(1, i, j), -310.8);
        EXPECT_EQ(kij->GetParameterSource(i, j), "API Handbook");
    }
    EXPECT_DOUBLE_EQ(kij->GetValue(0, 0, 1), -0.2);
}

TEST(AmineMolecularFormWeight, RampsWithTheFractions)
{
    // Everything well inside: speciated only.
    EXPECT_EQ(AmineMolecularFormWeight(0.1, 0.4, 0.85, 0.04, 0.8), 0.0);
    // Amine 1e-5: w1 = 0.5, so m = 0.5 / (0.5 + 0.5).
    EXPECT_NEAR(AmineMolecularFormWeight(1e-5, 0.4, 0.85, 0.04, 0.8), 0.5, 1e-12);
    // Solvent 0.45: w3 = ln 1.125 / ln 1.25.
    const double w3 = std::log(1.125) / std::log(1.25);
    EXPECT_NEAR(AmineMolecularFormWeight(0.1, 0.45, 0.45, 0.04, 0.8), (1.0 - w3) / 1.0, 1e-12);
    // No acid gas: molecular only.
    EXPECT_EQ(AmineMolecularFormWeight(0.1, 0.4, 0.85, 1e-12, 0.8), 1.0);
}

}  // namespace
