// The "Amine" package over the shipped databases: vapour, molecular and
// speciated liquids, the binary defaults it writes and the ion report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "models/amines/KYRAminesEnthalpy.h"
#include "models/amines/KYRAminesLnFugCoef.h"
#include "models/amines/KYRAminespH.h"
#include "models/amines/SpeciationReactionList.h"
#include "models/amines/SpeciationSolver.h"
#include "models/amines/SpeciatingPackageTestSupport.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

using amines_test::AddRow;
using amines_test::Row;

// Water, MEA, CO2, H2S, methane.
class AminePackage : public ::testing::Test {
protected:
    // The order of the names fixes the compound indices for the whole fixture: 0 water, 1 MEA, 2
    // CO2, 3 H2S, 4 methane. The compositions, matrix indices and index-based parameter rows below
    // rely on it, so reordering the list would break them.
    AminePackage()
        : sys(TOVDB_LIBRARY_FOLDER, {"Water", "Monoethanolamine", "Carbon Dioxide", "Hydrogen Sulfide", "Methane"},
              "Amine")
    {
    }
    // The checks sit here and not in the constructor because a fatal googletest assertion has to
    // return from a void function, and a failure in SetUp keeps the test body from running with
    // null pointers. The dynamic_cast gives null both for a missing property and for one of
    // another class, so one check covers the two cases.
    void SetUp() override
    {
        ASSERT_TRUE(sys.ok) << sys.setupError;
        amine = dynamic_cast<KYRAminesLnFugCoef*>(sys.package.GetPropertyByName("KYRAminesLnFugCoef"));
        pr = sys.package.GetPropertyByName("TovStdPengRobinsonLnFugCoef");
        ASSERT_NE(amine, nullptr);
        ASSERT_NE(pr, nullptr);
    }
    // Sets the complete state and then evaluates. The package is left at this state, and PrLnPhi,
    // the ion report and the other property reads depend on that. Phase 0 is vapour, 1 is liquid.
    // The values are copied out, so a later evaluation cannot change a result that a test still
    // holds. x needs one entry per compound.
    std::vector<double> LnPhi(int phase, double T, double P, const std::vector<double>& x)
    {
        sys.package.SetTemperature(T);
        sys.package.SetPressure(P);
        sys.package.SetComposition(x.data());
        sys.package.SetPhaseType(phase);
        const double* v = sys.package.GetStdProperty(kStdLnFugacityCoefficient)->CalculateVector();
        return std::vector<double>(v, v + x.size());
    }
    // Sets no state of its own: it evaluates at whatever the last LnPhi call left behind, so it
    // has to follow the call it is compared with.
    std::vector<double> PrLnPhi()
    {
        const double* v = pr->CalculateVector();
        return std::vector<double>(v, v + 5);
    }

    flashtest::PrSystem sys;
    // Both pointers are borrowed from sys.package, so they are usable only as long as sys lives,
    // and nothing here deletes them.
    KYRAminesLnFugCoef* amine = nullptr;
    TOVProperty* pr = nullptr;
    // Sums to one and holds 0.04 / 0.10 = 0.4 mol CO2 per mol MEA. H2S is exactly zero, so the
    // tests using this liquid also cover an absent compound.
    const std::vector<double> loaded = {0.85, 0.10, 0.04, 0.0, 0.01};
};

TEST_F(AminePackage, VapourWithAmineIsIdealForKnownCompoundsAndPengRobinsonForTheRest)
{
    const std::vector<double> y = {0.1, 0.01, 0.1, 0.0, 0.79};
    const std::vector<double> phi = LnPhi(0, 313.15, 2000.0, y);
    const std::vector<double> ref = PrLnPhi();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(phi[i], 0.0) << i;
    EXPECT_DOUBLE_EQ(phi[4], ref[4]);
    // Without this the comparison above would also pass if both models returned zero for methane.
    EXPECT_NE(phi[4], 0.0);
    // The report kind tells which path the evaluation took: 2 for this vapour, 1 for a molecular
    // liquid and 0 for a speciated one, as the next tests show.
    EXPECT_EQ(amine->LastReportKind(), 2);
}

// CO2 is present but MEA is zero, so there is nothing to react with, and all five values must
// match the plain cubic equation, including those of the three compounds with a zero fraction.
TEST_F(AminePackage, LiquidWithoutAmineIsPengRobinson)
{
    const std::vector<double> phi = LnPhi(1, 313.15, 200.0, {0.98, 0.0, 0.02, 0.0, 0.0});
    const std::vector<double> ref = PrLnPhi();
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(phi[i], ref[i]) << i;
    EXPECT_EQ(amine->LastReportKind(), 1);
    // A molecular-only liquid says so through the capability flags.
    EXPECT_TRUE(amine->HasSecondaryCapability());
    EXPECT_FALSE(amine->HasThirdCapability());
}

// The mirror case of the test before: amine without CO2 or H2S. No ions form, so the activities in
// the extra results must read exactly zero and not keep a value from an earlier speciated run.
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
    EXPECT_FALSE(amine->HasPrimaryCapability());
    EXPECT_FALSE(amine->HasSecondaryCapability());
    EXPECT_TRUE(amine->HasThirdCapability());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(std::isfinite(phi[i])) << i;
    EXPECT_GT(amine->GetExtraResult(1), 1e-4);  // bicarbonate activity
    EXPECT_GT(amine->GetExtraResult(3), 0.5);   // water activity
    // CO2 over a 27 wt% MEA solution at 40 C loaded with 0.4 mol/mol: measured
    // partial pressures lie near 1 kPa (against some 200 kPa unbound).
    const double pCO2 = 200.0 * std::exp(phi[2]) * loaded[2];
    // With P = 200 kPa and x = 0.04 the product is 8 kPa times phi, so the two bounds accept a phi
    // between 0.00625 and 0.375. The window is wide on purpose of the measured scatter: it checks
    // the order of magnitude, not the fit.
    EXPECT_GT(pCO2, 0.05);
    EXPECT_LT(pCO2, 3.0);
    EXPECT_EQ(amine->FailedEvaluations(), 0);
}

TEST_F(AminePackage, IonCompositionReportUsesTheSpeciatedLiquid)
{
    LnPhi(1, 313.15, 200.0, loaded);
    // The speciated evaluation moved the composition counter: the command evaluates again.
    EXPECT_EQ(amine->CustomCommand("KYRTHERMO", "ioncomposition", ""), 1);
    EXPECT_EQ(sys.package.GetPostedResultName(), "KYRAminesLnFugCoef");
    const std::string& text = sys.package.GetPostedResultText();
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
    EXPECT_EQ(text.rfind("9;", 0), 0u) << text;  // five compounds and HCO3- MEAH+ MEACarb HS-
    EXPECT_NE(text.find("MEACarb;"), std::string::npos);
    // -12321 is also what AminepHFromActivities returns when it has no ion to work with. None of
    // the reported fields may carry it.
    EXPECT_EQ(text.find("-1.23210e+04"), std::string::npos) << text;
    EXPECT_EQ(amine->CustomCommand("kyrthermo", "other", ""), 0);

    // Fields: count, 9 names, 9 true fractions, 9 molalities, 9 concentrations, ionic term.
    std::vector<std::string> fields;
    // A field counts only when a semicolon closes it, and text after the last semicolon is
    // dropped. The expected 1 + 36 + 1 = 38 fields therefore also require the closing semicolon
    // after the ionic term.
    for (size_t at = 0, end; (end = text.find(';', at)) != std::string::npos; at = end + 1)
        fields.push_back(text.substr(at, end - at));
    ASSERT_EQ(fields.size(), 1u + 4u * 9u + 1u);
    // The first five species are the molecular compounds in package order, the ions follow.
    // Density and molar mass are defined for compounds only, so the five are scaled to sum to one
    // without the ions before they go to the package. Temperature, pressure and phase are still
    // those set by LnPhi.
    const std::vector<double>& xt = amine->Solver()->reactionSet->moleFractions;
    std::vector<double> t(xt.begin(), xt.begin() + 5);
    double sum = 0.0;
    for (double v : t) sum += v;
    for (double& v : t) v /= sum;
    sys.package.SetComposition(t.data());
    const double rho = sys.package.GetPropertyByName("TovStdMassDensity")->CalculateScalar();
    const double mw = sys.package.GetPropertyByName("TovStdMolWeight")->CalculateScalar();
    // Molality is moles per kilogram of water: a species at 0.085 beside water at 0.85 gives 0.085
    // * 1000 / (18.015 * 0.85) = 5.55. The relative tolerance of 1e-5 leaves room for the rounding
    // of the printed numbers, and 1e-300 keeps the tolerance above zero for a species with no
    // amount.
    for (int s = 0; s < 9; ++s) {
        EXPECT_NEAR(std::stod(fields[1 + 9 + s]), xt[s], 1e-5 * xt[s] + 1e-300) << s;
        EXPECT_NEAR(std::stod(fields[1 + 18 + s]), xt[s] * 1000.0 / (18.015 * xt[0]), 1e-5 * std::stod(fields[1 + 18 + s]) + 1e-300);
        const double c = xt[s] * rho / mw;
        EXPECT_NEAR(std::stod(fields[1 + 27 + s]), c, 1e-5 * c + 1e-300) << s;
    }
}

TEST_F(AminePackage, WritesTheWaterBinaryDefaults)
{
    LnPhi(1, 313.15, 200.0, loaded);
    const TOVInteractionMatrix* kij = sys.package.GetPropertyByName("TovStdPengRobinsonZFactor")->GetMatrix();
    ASSERT_NE(kij, nullptr);
    // The water and methane pair is read in both index orders, since a default written to one
    // triangle only would leave the matrix asymmetric. The first argument of GetValue selects the
    // parameter, the other two the compounds.
    for (auto [i, j] : {std::pair{0, 4}, std::pair{4, 0}}) {
        EXPECT_DOUBLE_EQ(kij->GetValue(0, i, j), 0.7496);
        EXPECT_DOUBLE_EQ(kij->GetValue(1, i, j), -310.8);
        EXPECT_EQ(kij->GetParameterSource(i, j), "API Handbook");
    }
    EXPECT_DOUBLE_EQ(kij->GetValue(0, 0, 1), -0.2);
}

TEST_F(AminePackage, ParameterBlocksOverrideTheBuiltInData)
{
    LnPhi(1, 313.15, 200.0, loaded);
    const std::vector<double> before = LnPhi(1, 313.15, 200.0, loaded);
    // The built-in MEA volume written again changes nothing; four values are ignored.
    AddRow(sys.package, {"Amine_v", {}, {271.49, 0.22411, 0.2015, 61.083, 638}, {{"Name", "MEA"}}, {}});
    AddRow(sys.package, {"Amine_v", {}, {1.0, 2.0, 3.0, 4.0}, {{"Name", "MEA"}}, {}});
    std::vector<double> after = LnPhi(1, 313.15, 200.0, loaded);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(after[i], before[i], 1e-12) << i;
    // The four-value row starts with 1.0, so finding 271.49 here shows that the row was skipped as
    // a whole and not copied in part.
    EXPECT_EQ(amine->Known(kAmineMEA).volume[0], 271.49);

    // The bicarbonate reaction, CO2 given by CAS number.
    AddRow(sys.package, {"Amine_lnK_Rxn", {}, {1.0, 2.0, 3.0, 4.0},
                         {{"MoleBalanceSpecies", "H2O 124-38-9 MEA HCO3- MEAH+"},
                          {"MoleBalanceValues", "-1 -1 -1 1 1"}}, {}});
    // Dielectric type 2 on MEA, a kij row without reference, a pair row both ways.
    AddRow(sys.package, {"Amine_es", {}, {30.0, 298.15}, {{"Name", "MEA"}}, {{"Type", 2}}});
    // Indices 1 and 4 are MEA and methane. The row gives no reference text, which is why the
    // source is expected to read "User Defined." further down.
    AddRow(sys.package, {"Amine_APR", {1, 4}, {0.11, 0.0, 0.0}, {}, {}});
    AddRow(sys.package, {"Amine_MR", {}, {0.5, 0, 0, 0, 0}, {{"Name1", "MEAH+"}, {"Name2", "HS-"}}, {}});
    // Short and out-of-range rows: skipped, never read past their data.
    AddRow(sys.package, {"Amine_lnK_Rxn", {}, {1.0, 2.0},
                         {{"MoleBalanceSpecies", "H2S MEA MEAH+ HS-"}, {"MoleBalanceValues", "-1 -1 1 1"}}, {}});
    AddRow(sys.package, {"Amine_NRTL", {}, {1.0}, {{"Name1", "MEA"}, {"Name2", "H2O"}}, {}});
    AddRow(sys.package, {"Amine_APR", {1}, {0.3, 0.0, 0.0}, {}, {}});
    AddRow(sys.package, {"Amine_APR", {1, 99}, {0.3, 0.0, 0.0}, {}, {}});
    // One value short of the row accepted above for the same pair. Had it been taken, the pair
    // entries checked at the end would read 1 and not 0.5.
    AddRow(sys.package, {"Amine_MR", {}, {1, 2, 3, 4}, {{"Name1", "MEAH+"}, {"Name2", "HS-"}}, {}});
    AddRow(sys.package, {"Amine_lnH", {2, -5}, {1, 2, 3, 4}, {}, {}});
    AddRow(sys.package, {"Amine_lnH", {2, 0}, {1, 2, 3}, {}, {}});
    // The extra 1e-9 of methane makes this state differ from that of the calls before, while it is
    // far too small to matter to the checks that follow.
    after = LnPhi(1, 313.15, 200.0, {0.85, 0.10, 0.04, 0.0, 0.01 + 1e-9});
    EXPECT_EQ(amine->FailedEvaluations(), 0);

    const SpeciationReactionList& list = *amine->Definition();
    bool replaced = false;
    // The record is found by its first coefficient. The short H2S row also starts with 1.0, so the
    // check for 4.0 in the last place would fail if that row had been stored. HCO3- is at index 3
    // in the row but at index 4 in the record, so row positions cannot be used to read a record.
    for (const auto& record : list.reactionRecords)
        if (record->lnKCoefficients[0] == 1.0) {
            replaced = true;
            EXPECT_EQ(record->lnKCoefficients[3], 4.0);
            EXPECT_EQ(record->componentNames[4], "HCO3-");
        }
    EXPECT_TRUE(replaced);
    const SpeciationSolver& solver = *amine->Solver();
    // A type 2 constant is given at a reference temperature and follows water from there: 30 at
    // 298.15 K is multiplied by water's constant at the solver's temperature over water's constant
    // at 298.15 K.
    const double epsW = solver.longRange->dielectricConstant[0];
    const double kTc = 647.13;
    EXPECT_NEAR(solver.longRange->dielectricConstant[1],
                30.0 * epsW / WaterDielectricConstant(298.15, &kTc), 1e-12);
    const TOVInteractionMatrix* kij = sys.package.GetPropertyByName("TovStdPengRobinsonZFactor")->GetMatrix();
    EXPECT_DOUBLE_EQ(kij->GetValue(0, 1, 4), 0.11);
    EXPECT_EQ(kij->GetParameterSource(1, 4), "User Defined.");
    // Pair matrices are indexed by position in the species list, which includes the ions, and not
    // by compound index. The row named the pair once, yet both orders must hold the value.
    const int meah = list.IndexOf("MEAH+"), hs = list.IndexOf("HS-");
    EXPECT_EQ(list.pairMatrices[0][meah][hs], 0.5);
    EXPECT_EQ(list.pairMatrices[0][hs][meah], 0.5);
}

TEST_F(AminePackage, PTFlashOfALoadedSolutionWithMethaneMeetsEqualFugacities)
{
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, 0, nullptr));
    ASSERT_TRUE(flash);
    flash->Prepare(&sys.access);
    const std::vector<double> z = {0.80, 0.095, 0.038, 0.0, 0.067};
    auto fluid = sys.Fluid(2, 200.0, 313.15, z);
    ASSERT_GE(flash->Flash(*fluid, 0), 0);
    const FlashPhase* vapour = fluid->Phase(FlashFluid::kVapour);
    const FlashPhase* liquid = nullptr;
    // The liquid may sit in any slot after the vapour, and slots can be null or empty. A fraction
    // above 1e-8 marks a phase that is really there; with several, the last one wins.
    for (int slot = FlashFluid::kVapour + 1; slot < fluid->PhaseCount(); ++slot) {
        const FlashPhase* p = fluid->Phase(slot);
        if (p != nullptr && p->Fraction() > 1e-8) liquid = p;
    }
    ASSERT_NE(vapour, nullptr);
    ASSERT_NE(liquid, nullptr);
    ASSERT_GT(vapour->Fraction(), 1e-3);
    // Returns ln phi + ln x. The ln P term is left out because both phases are at 200 kPa and it
    // would cancel. The floor of 1e-300 avoids the logarithm of zero for H2S, which is in neither
    // phase and is therefore left out of the comparison.
    const auto lnF = [&](const FlashPhase* p, int phase) {
        std::vector<double> x(p->CompositionData(), p->CompositionData() + 5);
        std::vector<double> phi = LnPhi(phase, 313.15, 200.0, x);
        for (int i = 0; i < 5; ++i) phi[i] += std::log(std::max(x[i], 1e-300));
        return std::make_pair(phi, x);
    };
    const auto [fv, y] = lnF(vapour, 0);
    const auto [fl, x] = lnF(liquid, 1);
    for (int i : {0, 1, 2, 4}) EXPECT_NEAR(fv[i], fl[i], 1e-6) << i;
    EXPECT_GT(y[4], 0.5);  // methane goes to the vapour
    EXPECT_GT(x[1], 0.05); // the amine stays in the liquid
}

TEST_F(AminePackage, EveryMappedStandardPropertyOfTheLoadedLiquidIsFinite)
{
    // The state is passed as a function, not set once beforehand, so the helper can put the
    // package back to the loaded liquid itself.
    amines_test::ExpectMappedPropertiesFinite(sys.package, 5, [&] { LnPhi(1, 313.15, 200.0, loaded); });
}

TEST_F(AminePackage, SecondaryClassesReadTheSpeciatedLiquid)
{
    LnPhi(1, 313.15, 200.0, loaded);
    // Loaded aqueous MEA is mildly alkaline.
    const double pH = sys.package.GetStdProperty(kStdPH)->CalculateScalar();
    EXPECT_GT(pH, 7.5);
    EXPECT_LT(pH, 11.0);
    // ln f = ln P + ln x + ln phi, ln x = ln 1e-38 for the absent H2S.
    const std::vector<double> phi = LnPhi(1, 313.15, 200.0, loaded);
    const double* lnF = sys.package.GetStdProperty(kStdLnFugacity)->CalculateVector();
    // 38 * ln 10 = 87.49823353, so the constant is the logarithm of the 1e-38 floor that replaces
    // a zero fraction.
    EXPECT_NEAR(lnF[3], std::log(200.0) - 87.49823353 + phi[3], 1e-9);
    EXPECT_NEAR(lnF[0], std::log(200.0) + std::log(loaded[0]) + phi[0], 1e-9);

    auto* h = dynamic_cast<KYRAminesEnthalpy*>(sys.package.GetPropertyByName("KYRAminesEnthalpy"));
    ASSERT_NE(h, nullptr);
    LnPhi(1, 313.15, 200.0, loaded);
    const double h0 = h->CalculateScalar();
    EXPECT_LT(h->HeatOfAbsorption(loaded.data()), 0.0);  // absorption releases heat
    // cp is read before the temperature moves. The enthalpy difference over exactly 1 K then
    // approximates it without a division, and the 1 % tolerance covers the change of cp within
    // that step.
    const double cp = sys.package.GetStdProperty(kStdCp)->CalculateScalar();
    LnPhi(1, 314.15, 200.0, loaded);
    EXPECT_NEAR(cp, h->CalculateScalar() - h0, 1e-2 * std::fabs(cp));
    // A pure amine solution has no heat of absorption.
    const std::vector<double> unloaded = {0.9, 0.1, 0.0, 0.0, 0.0};
    EXPECT_EQ(h->HeatOfAbsorption(unloaded.data()), 0.0);
    // Each compound's liquid enthalpy is continuous at its switch temperature.
    for (int i = 0; i < 5; ++i) {
        // The factor 1 + 1e-12 lands just above the switch, so the two calls use the branches on
        // either side. Over so small a step the slope adds next to nothing, and a difference above
        // 1e-6 would be a real jump.
        const double ts = h->SwitchTemperature(i);
        EXPECT_NEAR(h->LiquidEnthalpy(i, ts), h->LiquidEnthalpy(i, ts * (1 + 1e-12)), 1e-6) << i;
    }
}

TEST(AminepH, HoldsTheTemperatureAndNeedsAnIon)
{
    // Equal results at 200 and 250 show that the temperature is held at a lower limit, and those
    // at 500 and 450 that it is held at an upper one. The first line goes through the first ion
    // and its molecular partner, the second through the other pair.
    EXPECT_DOUBLE_EQ(AminepHFromActivities(200.0, 1e-3, 0, 0.9, 1e-6, 0), AminepHFromActivities(250.0, 1e-3, 0, 0.9, 1e-6, 0));
    EXPECT_DOUBLE_EQ(AminepHFromActivities(500.0, 0, 1e-3, 0.9, 0, 1e-6), AminepHFromActivities(450.0, 0, 1e-3, 0.9, 0, 1e-6));
    EXPECT_EQ(AminepHFromActivities(300.0, 0, 0, 0.9, 1e-6, 1e-6), -12321.0);
    const double t = 300.0;
    const double k1 = std::exp(231.465 - 12092.1 / t - 36.7816 * std::log(t));
    // The hydrogen ion activity is K1 times the water activity squared (0.9 * 0.9 = 0.81) times
    // the molecular activity over the ion activity. At 300 K this comes to a pH of about 11.49.
    EXPECT_NEAR(AminepHFromActivities(t, 2e-3, 0, 0.9, 1e-6, 0), -std::log10(k1 * 0.81 * 1e-6 / 2e-3), 1e-12);
}

TEST(AbsorptionHeatWeight, RampsOnTheWaterAndSulfolaneFraction)
{
    EXPECT_EQ(AbsorptionHeatWeight(0.1, 0.15, 0.85, 0.04, 0.85), 1.0);
    EXPECT_EQ(AbsorptionHeatWeight(0.1, 0.4, 0.4, 0.04, 0.4), 0.0);
    // The ramp is logarithmic between 0.4 and 0.5: ln(0.45 / 0.4) / ln(0.5 / 0.4) = 0.528. Below
    // it the weight is 0, above it 1, and a vanishing acid gas fraction forces 0 whatever the
    // solvent.
    EXPECT_NEAR(AbsorptionHeatWeight(0.1, 0.45, 0.45, 0.04, 0.45), std::log(1.125) / std::log(1.25), 1e-12);
    EXPECT_EQ(AbsorptionHeatWeight(0.1, 0.15, 0.85, 1e-12, 0.85), 0.0);
}

// The sense is opposite to AbsorptionHeatWeight: 0 means the speciated result alone and 1 the
// molecular one alone. A solvent fraction of 0.45 thus gives 1 - 0.528 = 0.472 here.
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
