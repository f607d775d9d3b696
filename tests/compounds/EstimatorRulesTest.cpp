/*
 * Runs the estimator's rules on small compounds built from a text mapping and checks the values
 * written, the branch taken and the message appended. The EstimatorRules tests look a rule up by
 * property name and apply it directly, so its inputs must already be set; the EstimatorRuns tests
 * let EstimateMissingProperties work through the compound by itself. A compound holds the
 * variables its layout lists, and the tests steer rules with that: a listed but unset variable
 * reads as undefined. Messages accumulate in the estimator, so an expected text covers the rules
 * applied so far in the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "compounds/EstimationCorrelations.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVPureComponentEstimator.h"
#include "compounds/TOVSimpleEstimator.h"
#include "compounds/UnifacEstimatorModel.h"
#include "foundation/Constants.h"
#include "foundation/WordReader.h"
#include "foundation/numerics/CorrelationForms.h"
#include "foundation/numerics/SafeMath.h"

namespace {

// Writes the section keywords and name lists as text and lets the compound read itself from it.
// The sections must come in the order string, long, double, each closed by its own end word. Names
// are separated by blanks, so a layout split over several literals needs a blank at each join.
TOVPureComponent MakeCompound(const std::string& doubles, const std::string& strings = "Name CASN UNIFACStructure",
                              const std::string& longs = "")
{
    std::istringstream in("BeginStringVariable " + strings + " EndStringVariable BeginLongVariable " + longs +
                          " EndLongVariable BeginDoubleVariable " + doubles +
                          " EndDoubleVariable EndComponentMapping");
    WordReader reader(in, nullptr);
    return TOVPureComponent(reader);
}

// Group sums of one structure, "CH3 CH2" stands for any interpretable one.
class UnifacDouble : public UnifacEstimatorModel {
public:
    // Single switch of the class: this one structure has group sums, and any other text makes the
    // estimates report undefined values.
    bool Readable(const std::string& s) const { return s == "CH3 CH2"; }
    std::string GetName() const override { return "double"; }
    std::string GetCredit() const override { return ""; }
    std::string GetDescription() const override { return ""; }
    bool LoadParameters(const std::string&) override { return true; }
    bool HasSubgroups() const override { return true; }
    double CalculateR(const std::string& s) override { return Readable(s) ? 3.0 : kUndefinedValue; }
    double CalculateQ(const std::string& s) override { return Readable(s) ? 2.5 : kUndefinedValue; }
    double EstimateNormalBoilingPoint(const std::string& s) override { return Readable(s) ? 310.0 : kUndefinedValue; }
    double EstimateEnthalpyOfFormation(const std::string& s) override { return Readable(s) ? -1.1e5 : kUndefinedValue; }
    double EstimateGibbsEnergyOfFormation(const std::string& s) override { return Readable(s) ? -2.2e4 : kUndefinedValue; }
    // Success is reported as 1 and failure as -12321, and the output array is written in both
    // cases. A caller must therefore look at the return value or at the undefined entries, not at
    // whether the array changed.
    int EstimateIdealGasCp(const std::string& s, double out[4]) override
    {
        const double v[4] = {10.0, 0.3, -1e-4, 1e-8};
        for (int i = 0; i < 4; ++i) out[i] = Readable(s) ? v[i] : kUndefinedValue;
        return Readable(s) ? 1 : -12321;
    }
    int FitEnthalpyOfFormation(const std::string& s, double out[3]) override
    {
        // Adding the index makes the three coefficients distinguishable, so a rule that stored B
        // where C belongs would be caught.
        for (int i = 0; i < 3; ++i) out[i] = Readable(s) ? -1e5 + i : kUndefinedValue;
        return Readable(s) ? 1 : -12321;
    }
    int FitGibbsEnergyOfFormation(const std::string& s, double out[3]) override
    {
        for (int i = 0; i < 3; ++i) out[i] = Readable(s) ? -2e4 + i : kUndefinedValue;
        return Readable(s) ? 1 : -12321;
    }
    // From here on the members only satisfy the interface. They report failure or do nothing,
    // which would surface at once if a rule under test began to depend on activity coefficients.
    bool AddCompound(const std::string&) override { return false; }
    void DeleteCompound(int) override {}
    void ClearCompounds() override {}
    void BuildGroupTables() override {}
    bool LnGamma(double, const double*, double*) override { return false; }
    bool SetInteractionParameter(int, int, int, double) override { return false; }
    double GetInteractionParameter(int, int, int) const override { return kUndefinedValue; }
};

class EstimatorRules : public ::testing::Test {
protected:
    // Runs the rule of name on c as the pass loop would.
    void Apply(TOVPureComponent& c, const std::string& name, bool gasification = false)
    {
        // The gasification flag takes part in the lookup: one property name can have a different
        // rule for each setting.
        TOVPureComponentEstimator::Rule rule = TOVPureComponentEstimator::FindRule(name, gasification);
        // A fatal assertion ends only this helper, not the calling test. After a failed lookup the
        // test goes on with untouched values, so the first failure reported is the one to read.
        ASSERT_NE(rule, nullptr) << name;
        rule(run, c, c.GetDoubleIndex(name));
    }
    // Reads by name from the compound itself, so a test sees what the rule stored and not a
    // returned result.
    static double V(const TOVPureComponent& c, const char* name) { return DoublePropertyByName(name, c).value; }
    static void Set(TOVPureComponent& c, std::initializer_list<std::pair<const char*, double>> values)
    {
        for (const auto& [name, value] : values) c.SetDoubleValueByName(name, value);
    }
    const std::string& Message() const { return estimator.GetMessage(); }

    // Must stay declared before run, which is constructed from it: members are initialised in
    // order of declaration.
    TOVPureComponentEstimator estimator;
    EstimatorRun run{estimator};
};

TEST_F(EstimatorRules, StandardLiquidDensityBranches)
{
    struct Case {
        double rho298, tc, tb;
        double density, refT;
    };
    // Each row gives the inputs and then the expected density with the temperature it refers to. A
    // stored density at 298 K wins over the boiling point correlation, which comes into play only
    // in the last two rows. Its reference temperature is 60 F, (60 + 459.67) / 1.8 = 288.7056 K.
    const Case cases[] = {
        {700.0, 298.15, 350.0, 700.0, 350.0},   // Tc not above 298.15: reference at Tb
        {700.0, 500.0, 350.0, 700.0, 298.15},
        {700.0, kUndefinedValue, 350.0, 700.0, 298.15},  // no Tc: density at 298 K as it is
        {kUndefinedValue, kUndefinedValue, 200.0, kUndefinedValue, kUndefinedValue},  // 200 / 0.7 below 298.15
        {kUndefinedValue, kUndefinedValue, 350.0, EstimateStdLiquidDensityFromTb(350.0), 288.7055555555555},
    };
    for (const Case& k : cases) {
        // A new compound for each row keeps a density written by one branch from reaching the
        // next.
        TOVPureComponent c =
            MakeCompound("StandardLiquidDensity LiquidDensityRefT LiquidDensity@298 CriticalTemperature NormalBoilingPoint");
        Set(c, {{"LiquidDensity@298", k.rho298}, {"CriticalTemperature", k.tc}, {"NormalBoilingPoint", k.tb}});
        Apply(c, "StandardLiquidDensity");
        EXPECT_EQ(V(c, "StandardLiquidDensity"), k.density) << k.tb << " " << k.tc;
        EXPECT_EQ(V(c, "LiquidDensityRefT"), k.refT) << k.tb << " " << k.tc;
    }
    // Five rules ran but only one message exists: taking over a stored density and finding no
    // value are both silent.
    EXPECT_EQ(Message(), "\nKatz-Firoozabadi Standard Liquid Density");
}

TEST_F(EstimatorRules, StandardLiquidDensityFromRackett)
{
    TOVPureComponent c = MakeCompound(
        "StandardLiquidDensity LiquidDensityRefT NormalBoilingPoint RackettLiquidDensityA RackettLiquidDensityB "
        "RackettLiquidDensityN RackettLiquidDensityTc RackettLiquidDensityTmin RackettLiquidDensityTmax");
    // Neither a density at 298 K nor a critical temperature is in the layout, so the Rackett set
    // is the source that remains besides the boiling point.
    Set(c, {{"NormalBoilingPoint", 250.0}, {"RackettLiquidDensityA", 60.0}, {"RackettLiquidDensityB", 0.27},
            {"RackettLiquidDensityN", 0.2857}, {"RackettLiquidDensityTc", 500.0}, {"RackettLiquidDensityTmin", 100.0},
            {"RackettLiquidDensityTmax", 500.0}});
    Apply(c, "StandardLiquidDensity");
    EXPECT_EQ(V(c, "LiquidDensityRefT"), 288.7055555555555);
    // Rackett form A * B^-((1 - T/Tc)^N). At 60 F the base is 1 - 288.7 / 500 = 0.423, its power
    // 0.782, and the density about 167.
    EXPECT_NEAR(V(c, "StandardLiquidDensity"), 60.0 * std::pow(0.27, -std::pow(1 - 288.7055555555555 / 500.0, 0.2857)),
                1e-9);
    // A Rackett Tc below 60 F evaluates at the boiling point.
    Set(c, {{"StandardLiquidDensity", kUndefinedValue}, {"RackettLiquidDensityTc", 280.0}});
    Apply(c, "StandardLiquidDensity");
    EXPECT_EQ(V(c, "LiquidDensityRefT"), 250.0);
    EXPECT_NEAR(V(c, "StandardLiquidDensity"), 60.0 * std::pow(0.27, -std::pow(1 - 250.0 / 280.0, 0.2857)), 1e-9);
}

TEST_F(EstimatorRules, CriticalPressureTruncatesTinyValues)
{
    TOVPureComponent c = MakeCompound("CriticalPressure NormalBoilingPoint StandardLiquidDensity");
    // So heavy a fraction that the correlation falls below 1e-9 kPa.
    Set(c, {{"NormalBoilingPoint", 5000.0}, {"StandardLiquidDensity", 999.0}});
    // Confirms first that this input really drives the correlation under the limit. Without it the
    // test could pass or fail for reasons that have nothing to do with the truncation.
    ASSERT_LE(EstimateLeeKeslerPc(5000.0, 999.0), 1e-9);
    Apply(c, "CriticalPressure");
    EXPECT_EQ(V(c, "CriticalPressure"), 1e-9);
    EXPECT_EQ(Message(), "\nCriticalPressure was estimated below 1e-9 kPa value was truncated");
}

// A molecular weight of exactly 300 still belongs to the API procedure. At 300.5 the volume is the
// weight over a correlated density: 0.22 + 0.0258 = 0.2458 g/cm3 gives about 1.22 m3/kmol.
TEST_F(EstimatorRules, CriticalVolumeSwitchesAboveMolecularWeight300)
{
    for (double mw : {300.0, 300.5}) {
        TOVPureComponent c = MakeCompound("CriticalVolume MolecularWeight CriticalTemperature CriticalPressure AcentricFactor");
        Set(c, {{"MolecularWeight", mw}, {"CriticalTemperature", 800.0}, {"CriticalPressure", 1200.0},
                {"AcentricFactor", 0.9}});
        // The bar marks the start of each application, so the final text shows which of the two
        // messages belongs to which molecular weight.
        estimator.AppendMessage("|");
        Apply(c, "CriticalVolume");
        if (mw == 300.0) EXPECT_EQ(V(c, "CriticalVolume"), ApiCriticalVolume(800.0, 1200.0, 0.9));
        else EXPECT_NEAR(V(c, "CriticalVolume"), mw / (1000 * (0.22 + std::exp(-2.02269 - 1.23027 * std::pow(mw, 0.0498324)))), 1e-12);
    }
    EXPECT_EQ(Message(), "|\nAPI Procedure 4A3.1 Critical Volume|\nKYR internal method for estimating critical volume of "
                         "heavy fractions (mw > 300 g/gmol)");
}

TEST_F(EstimatorRules, PenelouxShiftOfWaterUsesWaterDensity)
{
    const char* layout = "PSRKPenelouxC NormalBoilingPoint CriticalTemperature CriticalPressure MolecularWeight "
                         "SRKMathiasCopemanA SRKMathiasCopemanB SRKMathiasCopemanC RackettLiquidDensityA "
                         "RackettLiquidDensityB RackettLiquidDensityN RackettLiquidDensityTc RackettLiquidDensityTmin "
                         "RackettLiquidDensityTmax";
    double shift[2];
    for (int k = 0; k < 2; ++k) {
        TOVPureComponent c = MakeCompound(layout);
        // The CAS number is the sole difference between the two compounds. Everything the equation
        // of state contributes to the shift is therefore the same and cancels in the subtraction
        // below.
        c.SetStringValueByName("CASN", k == 0 ? "7732-18-5" : "1-2-3");
        Set(c, {{"NormalBoilingPoint", 373.15}, {"CriticalTemperature", 647.1}, {"CriticalPressure", 22064.0},
                {"MolecularWeight", 18.015}, {"SRKMathiasCopemanA", 1.0}, {"SRKMathiasCopemanB", 0.0},
                {"SRKMathiasCopemanC", 0.0}, {"RackettLiquidDensityA", 500.0}, {"RackettLiquidDensityB", 0.25},
                {"RackettLiquidDensityN", 0.2857}, {"RackettLiquidDensityTc", 647.1},
                {"RackettLiquidDensityTmin", 273.0}, {"RackettLiquidDensityTmax", 647.0}});
        Apply(c, "PSRKPenelouxC");
        shift[k] = V(c, "PSRKPenelouxC");
        // Two undefined shifts would subtract to zero and hide the cause, so each one is checked
        // before it is used.
        ASSERT_NE(shift[k], kUndefinedValue);
    }
    // These coefficients give about 1612 kg/m3 at 60 F, far from 999.022. The two molar volumes,
    // 0.0112 and 0.0180 m3/kmol, thus differ clearly, and the shift shows which density was used.
    const double rackett = 500.0 * std::pow(0.25, -std::pow(1 - 288.7055555555555 / 647.1, 0.2857));
    // Only the liquid volume term differs.
    EXPECT_NEAR(shift[0] - shift[1], 18.015 / 999.022 - 18.015 / rackett, 1e-12);
    EXPECT_NE(Message().find("\nEstimated using Rackett Liquid density values"), std::string::npos);
}

TEST_F(EstimatorRules, EnthalpyOfCombustionByFormula)
{
    TOVPureComponent methane = MakeCompound("EnthalpyOfCombustionAt298 MolecularWeight");
    Set(methane, {{"MolecularWeight", 16.043}});
    // The formula is state of the run and not a variable of the compound, so a test that applies
    // the rule directly has to set it by hand and change it before the next compound.
    run.formula = "CH4";
    Apply(methane, "EnthalpyOfCombustionAt298");
    EXPECT_NEAR(V(methane, "EnthalpyOfCombustionAt298"), 818422.124, 1e-6);
    EXPECT_EQ(Message(), "Enthalpy of Combustion estimated based on paraffin data\n");

    TOVPureComponent nitrogen = MakeCompound("EnthalpyOfCombustionAt298 MolecularWeight");
    run.formula = "N2";
    Apply(nitrogen, "EnthalpyOfCombustionAt298");
    // The compound has no molecular weight set, so the zero comes from the formula alone.
    EXPECT_EQ(V(nitrogen, "EnthalpyOfCombustionAt298"), 0.0);
    // Searched for and not compared as a whole, because the paraffin message of the methane part
    // still stands in front of it.
    EXPECT_NE(Message().find("Enthalpy of Combustion set to zero based on formula\n"), std::string::npos);
}

TEST_F(EstimatorRules, LightCompoundIdealGasCpFollowsMethane)
{
    TOVPureComponent c = MakeCompound(
        "Poly5IdealGasCpA Poly5IdealGasCpB Poly5IdealGasCpC Poly5IdealGasCpD Poly5IdealGasCpE Poly5IdealGasCpTmin "
        "Poly5IdealGasCpTmax NormalBoilingPoint StandardLiquidDensity AcentricFactor MolecularWeight");
    Set(c, {{"NormalBoilingPoint", 184.6}, {"StandardLiquidDensity", 356.0}, {"AcentricFactor", 0.1},
            {"MolecularWeight", 30.0}});
    Apply(c, "Poly5IdealGasCpA");
    // The methane polynomial is scaled by mass: 30 / 16.043 = 1.87 turns the constant 33.7495 into
    // about 63.1. Every coefficient takes the same factor, so the curve keeps its shape over
    // temperature.
    const double x = 30.0 / 16.043;
    EXPECT_DOUBLE_EQ(V(c, "Poly5IdealGasCpA"), 33.7495 * x);
    EXPECT_DOUBLE_EQ(V(c, "Poly5IdealGasCpE"), 2.15937e-11 * x);
    EXPECT_EQ(V(c, "Poly5IdealGasCpTmax"), 700.0);
    // The message names Lee-Kesler in this branch too, so it cannot be used to tell the methane
    // scaling from the correlation.
    EXPECT_EQ(Message(), "\nLee-Kesler Ideal Gas Cp");

    // The gasification variant.
    TOVPureComponent g = MakeCompound("Poly5IdealGasCpA Poly5IdealGasCpB Poly5IdealGasCpTmax NormalBoilingPoint MolecularWeight");
    Set(g, {{"NormalBoilingPoint", 500.0}, {"MolecularWeight", 60.0}});
    Apply(g, "Poly5IdealGasCpA", true);
    // Here the constant comes out equal to the molecular weight, and the range reaches 5000 K
    // instead of 700 K.
    EXPECT_EQ(V(g, "Poly5IdealGasCpA"), 60.0);
    EXPECT_EQ(V(g, "Poly5IdealGasCpTmax"), 5000.0);
}

TEST_F(EstimatorRules, VapourPressureAboveTcStartsAt07Tc)
{
    TOVPureComponent c = MakeCompound(
        "Antoine5LogA Antoine5LogB Antoine5LogC Antoine5LogD Antoine5LogE Antoine5LogTmin Antoine5LogTmax "
        "NormalBoilingPoint CriticalTemperature CriticalPressure AcentricFactor");
    Set(c, {{"NormalBoilingPoint", 420.0}, {"CriticalTemperature", 400.0}, {"CriticalPressure", 3000.0},
            {"AcentricFactor", 0.3}});
    Apply(c, "Antoine5LogA");
    // The fit normally runs from the boiling point to Tc. With 420 K above 400 K that range would
    // be upside down, so it starts at 0.7 * 400 = 280 K.
    EXPECT_DOUBLE_EQ(V(c, "Antoine5LogTmin"), 280.0);
    EXPECT_DOUBLE_EQ(V(c, "Antoine5LogTmax"), 400.0);
    EXPECT_EQ(Message(), "\nLee-Kesler Vapour Pressure");
}

TEST_F(EstimatorRules, ExtendedAntoineTakesTheLeeKeslerCoefficients)
{
    TOVPureComponent c = MakeCompound(
        "ExtendedAntoine0 ExtendedAntoine1 ExtendedAntoine2 ExtendedAntoine3 ExtendedAntoine4 ExtendedAntoine5 "
        "ExtendedAntoineTmin ExtendedAntoineTmax NormalBoilingPoint CriticalTemperature CriticalPressure AcentricFactor "
        "DIPPRAntoine0");
    Set(c, {{"NormalBoilingPoint", 371.6}, {"CriticalTemperature", 540.0}, {"CriticalPressure", 2657.6},
            {"AcentricFactor", 0.3387}});
    Apply(c, "ExtendedAntoine0");
    // The six coefficients must arrive unchanged, since the Lee-Kesler equation already has the
    // extended Antoine form. Unlike the Antoine5Log case no refit is involved, which is why the
    // comparison is exact.
    const double* lk = LeeKeslerVaporPressureCoefficients(540.0, 2657.6, 0.3387);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(V(c, ("ExtendedAntoine" + std::to_string(k)).c_str()), lk[k]) << k;
    // The validity range is the one the Antoine5Log rule uses for an ordinary fluid, from the
    // boiling point up to Tc.
    EXPECT_EQ(V(c, "ExtendedAntoineTmin"), 371.6);
    EXPECT_EQ(V(c, "ExtendedAntoineTmax"), 540.0);
    // The other Antoine name has no rule: nothing written, nothing narrated.
    EXPECT_EQ(TOVPureComponentEstimator::FindRule("DIPPRAntoine0"), nullptr);
    EXPECT_EQ(Message(), "\nLee-Kesler Vapour Pressure");
}

TEST_F(EstimatorRules, MathiasCopemanFromTheExtendedAntoineSet)
{
    const char* layout =
        "PengRobinsonMathiasCopemanA PengRobinsonMathiasCopemanB PengRobinsonMathiasCopemanC ExtendedAntoine0 "
        "ExtendedAntoine1 ExtendedAntoine2 ExtendedAntoine3 ExtendedAntoine4 ExtendedAntoine5 ExtendedAntoineTmin "
        "ExtendedAntoineTmax CriticalTemperature CriticalPressure";
    // The stored vapour pressure is generated for Tc 540.2, Pc 2740 and an acentric factor of
    // 0.35, the same Tc and Pc the compound gets. The alpha fitted to it can then be compared with
    // the generalised one for 0.35.
    const double* lk = LeeKeslerVaporPressureCoefficients(540.2, 2740.0, 0.35);
    TOVPureComponent c = MakeCompound(layout);
    for (int k = 0; k < 6; ++k) c.SetDoubleValueByName("ExtendedAntoine" + std::to_string(k), lk[k]);
    Set(c, {{"ExtendedAntoineTmin", 300.0}, {"ExtendedAntoineTmax", 540.2}, {"CriticalTemperature", 540.2},
            {"CriticalPressure", 2740.0}});
    Apply(c, "PengRobinsonMathiasCopemanA");
    // Lee-Kesler n-heptane is close to the generalised Peng-Robinson alpha.
    EXPECT_NEAR(V(c, "PengRobinsonMathiasCopemanA"), 0.37464 + 1.54226 * 0.35 - 0.26992 * 0.35 * 0.35, 0.05);
    EXPECT_EQ(Message(), "");

    // Without a sixth coefficient variable the rule does nothing.
    TOVPureComponent five = MakeCompound(
        "PengRobinsonMathiasCopemanA ExtendedAntoine0 ExtendedAntoine1 ExtendedAntoine2 ExtendedAntoine3 "
        "ExtendedAntoine4 ExtendedAntoineTmin ExtendedAntoineTmax CriticalTemperature CriticalPressure");
    for (int k = 0; k < 5; ++k) five.SetDoubleValueByName("ExtendedAntoine" + std::to_string(k), lk[k]);
    Set(five, {{"ExtendedAntoineTmin", 300.0}, {"ExtendedAntoineTmax", 540.2}, {"CriticalTemperature", 540.2},
               {"CriticalPressure", 2740.0}});
    Apply(five, "PengRobinsonMathiasCopemanA");
    EXPECT_EQ(V(five, "PengRobinsonMathiasCopemanA"), kUndefinedValue);
}

TEST_F(EstimatorRules, MathiasCopemanWaitsForItsVapourPressure)
{
    TOVPureComponent c = MakeCompound(
        "SRKMathiasCopemanA SRKMathiasCopemanB SRKMathiasCopemanC Antoine5LogA Antoine5LogB Antoine5LogC "
        "Antoine5LogD Antoine5LogE Antoine5LogTmin Antoine5LogTmax CriticalTemperature CriticalPressure");
    Set(c, {{"CriticalTemperature", 540.2}, {"CriticalPressure", 2740.0}});
    // With the Antoine set still undefined the rule must leave its target undefined, so that a
    // later application can fill it once the vapour pressure is there.
    Apply(c, "SRKMathiasCopemanA");
    EXPECT_EQ(V(c, "SRKMathiasCopemanA"), kUndefinedValue);
    Set(c, {{"Antoine5LogA", 36.0016292007}, {"Antoine5LogB", -3076.90908864}, {"Antoine5LogC", -10.17918},
            {"Antoine5LogD", 0.0}, {"Antoine5LogE", 3.23189272034e-06}, {"Antoine5LogTmin", 182.57},
            {"Antoine5LogTmax", 540.2}});
    Apply(c, "SRKMathiasCopemanA");
    // For an acentric factor of 0.35 the generalised value is 0.4851 + 0.5431 - 0.0191 = 1.009.
    EXPECT_NEAR(V(c, "SRKMathiasCopemanA"), 0.48508 + 1.55171 * 0.35 - 0.15613 * 0.35 * 0.35, 0.08);
}

TEST_F(EstimatorRules, UniquacParameters)
{
    // The estimator takes ownership of the model, so nothing in the test may refer to it
    // afterwards.
    estimator.SetUnifacModel(std::make_unique<UnifacDouble>());
    TOVPureComponent c = MakeCompound("UNIQUACR UNIQUACQ UNIQUACL vanderWaalsVolume MolecularWeight");
    c.SetStringValueByName("UNIFACStructure", "CH3 CH2");
    Set(c, {{"vanderWaalsVolume", 0.05}, {"MolecularWeight", 44.0}});
    Apply(c, "UNIQUACR");
    // The stored volume has precedence over the structure: 0.05 / 0.01517 = 3.296, whereas the
    // group sum would have given 3.0.
    EXPECT_DOUBLE_EQ(V(c, "UNIQUACR"), 0.05 / 0.01517);
    Apply(c, "UNIQUACQ");  // no van der Waals area: the structure
    EXPECT_EQ(V(c, "UNIQUACQ"), 2.5);
    EXPECT_EQ(Message(), "\nR calculated from van der Waals volume\nQ calculated from Standard UNIFAC");

    TOVPureComponent l = MakeCompound("UNIQUACR UNIQUACQ UNIQUACL");
    Set(l, {{"UNIQUACR", 2.0}, {"UNIQUACQ", 1.5}});
    Apply(l, "UNIQUACL");
    // UNIQUAC's l with a coordination number of 10: 5 * (2.0 - 1.5) - (2.0 - 1) = 1.5.
    EXPECT_DOUBLE_EQ(V(l, "UNIQUACL"), 1.5);
}

TEST_F(EstimatorRules, RackettCoefficientsOverwriteStoredOnesAndFillTheDensityAt298)
{
    TOVPureComponent c = MakeCompound(
        "RackettLiquidDensityA RackettLiquidDensityB RackettLiquidDensityN RackettLiquidDensityTc "
        "RackettLiquidDensityTmin RackettLiquidDensityTmax StandardLiquidDensity LiquidDensityRefT "
        "CriticalTemperature CriticalPressure CriticalVolume NormalBoilingPoint LiquidDensity@298");
    // Only coefficient A is undefined. The nines stand for an incomplete stored set: a fit of A is
    // valid only together with its own B, N and Tc, so keeping any of them would give wrong
    // densities.
    Set(c, {{"RackettLiquidDensityB", 9.0}, {"RackettLiquidDensityN", 9.0}, {"RackettLiquidDensityTc", 9.0},
            {"RackettLiquidDensityTmin", 9.0}, {"RackettLiquidDensityTmax", 9.0}, {"StandardLiquidDensity", 400.0},
            {"LiquidDensityRefT", 200.0}, {"CriticalTemperature", 280.0}, {"CriticalPressure", 5000.0},
            {"CriticalVolume", 0.13}, {"NormalBoilingPoint", 180.0}});
    Apply(c, "RackettLiquidDensityA");
    // B is the critical compressibility, Pc Vc / (R Tc) = 650 / 2328 = 0.279 with kPa, m3/kmol and
    // kJ/(kmol K).
    const double zc = 5000.0 * 0.13 / (8.31439 * 280.0);
    EXPECT_DOUBLE_EQ(V(c, "RackettLiquidDensityB"), zc);
    EXPECT_DOUBLE_EQ(V(c, "RackettLiquidDensityN"), 2.0 / 7.0);
    EXPECT_EQ(V(c, "RackettLiquidDensityTc"), 280.0);
    EXPECT_EQ(V(c, "RackettLiquidDensityTmin"), 200.0);
    EXPECT_EQ(V(c, "RackettLiquidDensityTmax"), 280.0);
    const double A = V(c, "RackettLiquidDensityA");
    // A is solved so that the curve passes through the known density, 400 at the reference
    // temperature of 200 K.
    EXPECT_NEAR(A * std::pow(zc, -std::pow(1 - 200.0 / 280.0, 2.0 / 7.0)), 400.0, 1e-9);
    // Tc below 298.15: the density "at 298" is taken at the boiling point.
    EXPECT_NEAR(V(c, "LiquidDensity@298"), A * std::pow(zc, -std::pow(1 - 180.0 / 280.0, 2.0 / 7.0)), 1e-9);
    EXPECT_EQ(Message(), "");
}

TEST_F(EstimatorRules, LiquidHeatCapacityRanges)
{
    struct Case {
        double tb, tc, lower, upper;
    };
    // For 350 and 600 the range is 298.15 K to 0.9 Tc = 540 K. For 250 and 270, 0.9 Tc is 243 K
    // and falls below the boiling point, so the range shrinks to the single kelvin that ends
    // there.
    for (const Case& k : {Case{250.0, 270.0, 249.0, 250.0}, Case{350.0, 600.0, 298.15, 540.0}}) {
        TOVPureComponent c = MakeCompound(
            "LiquidHeatCapacityA LiquidHeatCapacityB LiquidHeatCapacityC LiquidHeatCapacityD LiquidHeatCapacityTmin "
            "LiquidHeatCapacityTmax CriticalTemperature NormalBoilingPoint AcentricFactor Poly5IdealGasCpA "
            "Poly5IdealGasCpB Poly5IdealGasCpC Poly5IdealGasCpD Poly5IdealGasCpE");
        Set(c, {{"CriticalTemperature", k.tc}, {"NormalBoilingPoint", k.tb}, {"AcentricFactor", 0.2},
                {"Poly5IdealGasCpA", 40.0}, {"Poly5IdealGasCpB", 0.1}, {"Poly5IdealGasCpC", 0.0},
                {"Poly5IdealGasCpD", 0.0}, {"Poly5IdealGasCpE", 0.0}});
        Apply(c, "LiquidHeatCapacityA");
        EXPECT_DOUBLE_EQ(V(c, "LiquidHeatCapacityTmin"), k.lower) << k.tb;
        EXPECT_DOUBLE_EQ(V(c, "LiquidHeatCapacityTmax"), k.upper) << k.tb;
        EXPECT_EQ(V(c, "LiquidHeatCapacityD"), 0.0);
        // The parabola follows ideal-gas Cp minus Rowlinson's residual.
        const double T = 0.5 * (k.lower + k.upper);
        // The residual is negative, so subtracting it raises the liquid value above that of the
        // ideal gas, 40 + 0.1 T.
        const double liquid = 40.0 + 0.1 * T - RowlinsonResidualLiquidCp().Estimate(T, k.tc, 0.2);
        EXPECT_NEAR(V(c, "LiquidHeatCapacityA") + T * (V(c, "LiquidHeatCapacityB") + T * V(c, "LiquidHeatCapacityC")),
                    liquid, 0.02 * liquid);
    }
}

TEST_F(EstimatorRules, ReferenceEnthalpyAndResidualEnthalpyEdges)
{
    TOVPureComponent c = MakeCompound(
        "EnthalpyReferenceT ResidualEnthalpyAtRefT CriticalTemperature NormalBoilingPoint EnthalpyOfVapourizationA "
        "EnthalpyOfVapourizationB EnthalpyOfVapourizationN");
    // Tc equal to 298.15 counts as too low: the usual reference temperature must lie strictly
    // below Tc, otherwise the boiling point takes its place.
    Set(c, {{"CriticalTemperature", 298.15}, {"NormalBoilingPoint", 250.0}});
    // Applied first because the residual enthalpy below is evaluated at the temperature this rule
    // stores, 250 K.
    Apply(c, "EnthalpyReferenceT");
    EXPECT_EQ(V(c, "EnthalpyReferenceT"), 250.0);
    EXPECT_EQ(Message(), "Enthalpy Reference Temperature set to normal boiling point");
    // The two values put B exactly at the reference temperature and below it. Both must give a
    // plain zero, and never a power of a negative number.
    for (double B : {250.0, 240.0}) {
        Set(c, {{"EnthalpyOfVapourizationA", 3e4}, {"EnthalpyOfVapourizationB", B}, {"EnthalpyOfVapourizationN", 0.38},
                {"ResidualEnthalpyAtRefT", kUndefinedValue}});
        Apply(c, "ResidualEnthalpyAtRefT");
        EXPECT_EQ(V(c, "ResidualEnthalpyAtRefT"), 0.0) << B;
    }
}

// A light compound for the transport rules.
const char* const kTransportLayout =
        "LiquidThermalConductivityA LiquidThermalConductivityB LiquidThermalConductivityC LiquidThermalConductivityTmin "
        "LiquidThermalConductivityTmax SurfaceTensionA SurfaceTensionB SurfaceTensionN SurfaceTensionTmin "
        "SurfaceTensionTmax GasThermalConductivityA GasThermalConductivityB GasThermalConductivityC "
        "GasThermalConductivityTmin GasThermalConductivityTmax RadiusOfGyration StandardLiquidDensity "
        "CriticalTemperature NormalBoilingPoint MolecularWeight CriticalVolume AcentricFactor CriticalPressure "
        "DipoleMoment Poly5IdealGasCpA Poly5IdealGasCpB Poly5IdealGasCpC Poly5IdealGasCpD Poly5IdealGasCpE";

// Fills the inputs the transport rules share and leaves the coefficients to be estimated
// undefined. Molecular weight and boiling point are parameters because the methods switch on them;
// Tc is 600 K, so fractions of it are easy to recognise in the ranges.
void FillTransport(TOVPureComponent& c, double mw, double tb)
{
    c.SetDoubleValueByName("StandardLiquidDensity", 600.0);
    c.SetDoubleValueByName("CriticalTemperature", 600.0);
    c.SetDoubleValueByName("NormalBoilingPoint", tb);
    c.SetDoubleValueByName("MolecularWeight", mw);
    c.SetDoubleValueByName("CriticalVolume", 0.3);
    c.SetDoubleValueByName("AcentricFactor", 0.25);
    c.SetDoubleValueByName("CriticalPressure", 3000.0);
    c.SetDoubleValueByName("DipoleMoment", 0.0);
    const double cp[5] = {30.0, 0.2, 0.0, 0.0, 0.0};
    // Builds the names Poly5IdealGasCpA to Poly5IdealGasCpE from the letter, which gives Cp = 30 +
    // 0.2 T.
    for (int k = 0; k < 5; ++k) c.SetDoubleValueByName(std::string("Poly5IdealGasCp") + char('A' + k), cp[k]);
}

TEST_F(EstimatorRules, LiquidThermalConductivityMethodAndRange)
{
    TOVPureComponent heavy = MakeCompound(kTransportLayout, "Name CASN", "LiquidThermalConductivityEqType");
    // A molecular weight of exactly 50 takes the API method, so this compound sits on the switch
    // and the one of 49.9 just below it.
    FillTransport(heavy, 50.0, 298.15);
    Apply(heavy, "LiquidThermalConductivityA");
    EXPECT_EQ(V(heavy, "LiquidThermalConductivityTmin"), 298.15);
    EXPECT_DOUBLE_EQ(V(heavy, "LiquidThermalConductivityTmax"), 540.0);
    // The third coefficient is no fitted number but the Tc of the equation, 600 K. A change to how
    // Tc is stored here would alter every value computed from A and B.
    EXPECT_EQ(V(heavy, "LiquidThermalConductivityC"), 600.0);
    // The layout declares a single long variable, so index 0 is the equation type that goes with
    // these coefficients.
    EXPECT_EQ(heavy.LongPropertyAt(0).value, 105);
    // log10 k = A + B (1 - T/Tc)^(2/7) reproduces the API method at MW 50.
    const double T = 400.0;
    const double fitted = std::pow(10.0, V(heavy, "LiquidThermalConductivityA") +
                                             V(heavy, "LiquidThermalConductivityB") * std::pow(1 - T / 600.0, 2.0 / 7.0));
    const double api = TovAPIp12A1p2().Estimate(T, 1.001, 0.001676, 600.0, 50.0, 600.0);
    EXPECT_NEAR(fitted / api, 1.0, 0.02);

    // Below MW 50 the two-reference-fluid form, which lies between its
    // reference fluids for an acentric factor between theirs.
    TOVPureComponent light = MakeCompound(kTransportLayout, "Name CASN", "LiquidThermalConductivityEqType");
    FillTransport(light, 49.9, 350.0);
    Apply(light, "LiquidThermalConductivityA");
    // The light method stops at the boiling point, 350 K, where the API method goes on to 0.9 Tc.
    EXPECT_EQ(V(light, "LiquidThermalConductivityTmax"), 350.0);
    const double k = std::pow(10.0, V(light, "LiquidThermalConductivityA") +
                                        V(light, "LiquidThermalConductivityB") * std::pow(1 - 320.0 / 600.0, 2.0 / 7.0));
    EXPECT_GT(k, 0.0);
    EXPECT_LT(k, 1.0);
    // Being positive and below 1 would suit the API method as well. A distance of more than 5 %
    // from it shows that the other method was used.
    EXPECT_GT(std::fabs(k / TovAPIp12A1p2().Estimate(320.0, 1.001, 0.001676, 600.0, 49.9, 600.0) - 1.0), 0.05);
}

TEST_F(EstimatorRules, LightLiquidConductivityInterpolatesBetweenItsReferenceFluids)
{
    // With the acentric factor of one reference fluid the scaled conductivity
    // k Vc^(2/3) M^(1/2) / Tc^(1/2) is that fluid's own.
    const double rm = std::pow(0.0992, 2.0 / 3.0) * std::sqrt(16.043) / std::sqrt(190.4);
    const double ro = std::pow(0.492, 2.0 / 3.0) * std::sqrt(114.232) / std::sqrt(568.8);
    const double T = 150.0;
    // Both reference curves are taken at the actual 150 K and not at an equal reduced temperature.
    // They give about 0.140 and 0.169 before scaling.
    const double km = 0.3026 - 0.0006047 * T - 3.197e-6 * T * T;
    const double ko = 0.1996 - 0.00017706 * T - 1.9969e-7 * T * T;
    struct Case {
        double omega, scaled;
    };
    for (const Case& k : {Case{0.011, km * rm}, Case{0.398, ko * ro}}) {
        TOVPureComponent c = MakeCompound(kTransportLayout, "Name CASN", "LiquidThermalConductivityEqType");
        FillTransport(c, 40.0, 120.0);
        c.SetDoubleValueByName("AcentricFactor", k.omega);
        // Replaces the 600 K of FillTransport, so the scale factor and the fitted equation below
        // have to use 200 K as well.
        c.SetDoubleValueByName("CriticalTemperature", 200.0);
        Apply(c, "LiquidThermalConductivityA");
        const double r = std::pow(0.3, 2.0 / 3.0) * std::sqrt(40.0) / std::sqrt(200.0);
        const double fitted = std::pow(10.0, V(c, "LiquidThermalConductivityA") +
                                                 V(c, "LiquidThermalConductivityB") * std::pow(1 - T / 200.0, 2.0 / 7.0));
        // Multiplying by the compound's own factor undoes the scaling. At either end of the
        // acentric factor range one reference fluid has no weight left, which makes the expected
        // value that of the other alone.
        EXPECT_NEAR(fitted * r / k.scaled, 1.0, 0.01) << k.omega;
    }
}

TEST_F(EstimatorRules, SurfaceTensionMethodSwitchesAtTb400)
{
    // 400 K itself already belongs to the second method, so the two boiling points lie on either
    // side of the switch while everything else stays equal.
    for (double tb : {399.9, 400.0}) {
        TOVPureComponent c = MakeCompound(kTransportLayout, "Name CASN", "LiquidThermalConductivityEqType");
    FillTransport(c, 100.0, tb);
        Apply(c, "SurfaceTensionA");
        // The range is 0.6 Tc to 0.99 Tc for both methods and does not move with the boiling
        // point. It ends short of Tc, where the tension becomes zero and carries nothing for a
        // fit.
        EXPECT_DOUBLE_EQ(V(c, "SurfaceTensionTmin"), 360.0);
        EXPECT_DOUBLE_EQ(V(c, "SurfaceTensionTmax"), 594.0);
        const double T = 450.0;
        // The stored form is A * (1 - T/B)^N, so B is the temperature at which the tension
        // vanishes.
        const double fitted = V(c, "SurfaceTensionA") * std::pow(1 - T / V(c, "SurfaceTensionB"), V(c, "SurfaceTensionN"));
        const double expected = tb < 400.0 ? TovBrockBirdSurfaceTension().Estimate(T, tb, 600.0, 3000.0)
                                           : TovZuoStenbySurfaceTension().Estimate(T, 0.25, 600.0, 3000.0);
        EXPECT_NEAR(fitted / expected, 1.0, 0.02) << tb;
    }
}

TEST_F(EstimatorRules, GasThermalConductivityReferenceCurves)
{
    auto kA = [](double T) { return 7.22098e-8 * T * T + 0.0000998053 * T - 0.00142255; };
    auto kB = [](double T) { return 7.9802e-8 * T * T + 0.0000572701 * T - 0.00974924; };
    struct Case {
        double mw, weight;  // weight of the second curve
    };
    // The weight is zero below a molecular weight of 16.0428 and reaches 1 at 72.15. It is not
    // capped there: at 80 it is 63.957 / 56.1075 = 1.14, so the result lies beyond the second
    // curve.
    for (const Case& k : {Case{10.0, 0.0}, Case{80.0, (80.0 - 16.0428) / 56.1075}}) {
        TOVPureComponent c = MakeCompound(kTransportLayout, "Name CASN", "LiquidThermalConductivityEqType");
    FillTransport(c, k.mw, 300.0);
        Apply(c, "GasThermalConductivityA");
        EXPECT_EQ(V(c, "GasThermalConductivityTmax"), 500.0);
        EXPECT_EQ(V(c, "GasThermalConductivityC"), 0.0);
        for (double T : {298.15, 400.0, 500.0}) {
            const double expected = kA(T) + (kB(T) - kA(T)) * k.weight;
            // The reference curves are parabolas while the rule stores a straight line with C at
            // zero, so the tolerance has to cover their curvature at both ends and in between.
            EXPECT_NEAR(V(c, "GasThermalConductivityA") + V(c, "GasThermalConductivityB") * T, expected, 5e-4)
                << k.mw << " " << T;
        }
    }
    // Above MW 80 the Chung method.
    TOVPureComponent heavy = MakeCompound(kTransportLayout, "Name CASN", "LiquidThermalConductivityEqType");
    FillTransport(heavy, 80.5, 300.0);
    Apply(heavy, "GasThermalConductivityA");
    const double viscosity = TovChungLowPViscosity().Estimate(400.0, 80.5, 600.0, 3000.0, 0.3, 0.25, 0.0, 0.0);
    // The heat capacity passed on is the one at constant volume, Cp - R = 30 + 80 - 8.314 =
    // 101.69, and the viscosity must be computed first because the conductivity scales with it.
    const double chung = TovChungLowPTCond().Estimate(400.0, 80.5, 600.0, 0.25, 30.0 + 0.2 * 400.0 - 8.31439, viscosity);
    EXPECT_NEAR((V(heavy, "GasThermalConductivityA") + V(heavy, "GasThermalConductivityB") * 400.0) / chung, 1.0, 0.05);
}

// The fit's critical volume is in cm3/mol: 0.3 m3/kmol is 300 cm3/mol.
TEST_F(EstimatorRules, RadiusOfGyrationTakesTheCriticalVolumeInCubicCentimetresPerMole)
{
    TOVPureComponent c = MakeCompound(kTransportLayout, "Name CASN", "LiquidThermalConductivityEqType");
    FillTransport(c, 100.0, 300.0);
    Apply(c, "RadiusOfGyration");
    EXPECT_NEAR(V(c, "RadiusOfGyration"), 1.06656e-10 * std::cbrt(300.0) - 3.84667e-10, 1e-22);
    // With 300 the result is about 3.29e-10 m. The same fit fed with 0.3 would turn negative, so
    // this bound guards the unit conversion.
    EXPECT_GT(V(c, "RadiusOfGyration"), 2e-10);
    EXPECT_EQ(Message(), "\n Radius of Gyration using KYR method");
}

// Whole runs.

class EstimatorRuns : public ::testing::Test {
protected:
    // No EstimatorRun is created here: EstimateMissingProperties finds and orders the rules
    // itself, and the tests look at the finished compound.
    TOVPureComponentEstimator estimator;
};

TEST_F(EstimatorRuns, DipoleMomentIsSetBeforeTheGasRulesThatNeedIt)
{
    TOVPureComponent c = MakeCompound(
        "DipoleMoment GasViscosityA GasViscosityB GasViscosityC GasViscosityTmin GasViscosityTmax NormalBoilingPoint "
        "MolecularWeight CriticalTemperature CriticalPressure CriticalVolume AcentricFactor");
    c.SetStringValueByName("Name", "G");
    c.SetStringValueByName("CASN", "1-1-1");
    for (const auto& [name, value] : {std::pair<const char*, double>{"NormalBoilingPoint", 300.0},
                                      {"MolecularWeight", 58.0}, {"CriticalTemperature", 425.0},
                                      {"CriticalPressure", 3800.0}, {"CriticalVolume", 0.255},
                                      {"AcentricFactor", 0.2}})
        c.SetDoubleValueByName(name, value);
    // True means that nothing in the layout stayed undefined, so the return value alone already
    // covers the viscosity coefficients and their range.
    EXPECT_TRUE(estimator.EstimateMissingProperties(c, ""));
    // The dipole moment was never set. The viscosity rule needs it as an input, so without this
    // default the gas coefficients could not be estimated at all.
    EXPECT_EQ(c.GetDoubleVariable("DipoleMoment").value, 0.0);
    const double fitted = c.GetDoubleVariable("GasViscosityA").value + 400.0 * c.GetDoubleVariable("GasViscosityB").value +
                          400.0 * 400.0 * c.GetDoubleVariable("GasViscosityC").value;
    // Both sides use a dipole moment of zero. The fit is a parabola, checked at 400 K to 0.1 %.
    EXPECT_NEAR(fitted / TovChungLowPViscosity().Estimate(400.0, 58.0, 425.0, 3800.0, 0.255, 0.2, 0.0, 0.0), 1.0, 1e-3);
    EXPECT_NE(estimator.GetMessage().find("\nDipole Moment set to zero"), std::string::npos);
}

TEST_F(EstimatorRuns, SoreideBoilingPointOfAHeptaneFraction)
{
    TOVPureComponent c = MakeCompound("NormalBoilingPoint MolecularWeight LiquidDensity@298");
    c.SetStringValueByName("CASN", "1-1-1");
    c.SetDoubleValueByName("MolecularWeight", 100.2);
    // The correlation works with a specific gravity, here 0.688, which is why the density is
    // written as a multiple of 999.022. The layout has no standard density, so the value at 298 K
    // has to serve.
    c.SetDoubleValueByName("LiquidDensity@298", 0.688 * 999.022);
    EXPECT_TRUE(estimator.EstimateMissingProperties(c, ""));
    EXPECT_NEAR(c.GetDoubleVariable("NormalBoilingPoint").value, 383.18, 0.005);
}

TEST_F(EstimatorRuns, StructureBranchesNeedAnInterpretableStructure)
{
    const char* layout =
        "NormalBoilingPoint MolecularWeight IdealGasEnthalpyOfFormation@298 IdealGasGibbsFreeEnergyOfFormation@298 "
        "IdealGasEnthalpyOfFormationA IdealGasEnthalpyOfFormationB IdealGasEnthalpyOfFormationC "
        "IdealGasGibbsFreeEnergyOfFormationA IdealGasGibbsFreeEnergyOfFormationB IdealGasGibbsFreeEnergyOfFormationC "
        "Poly5IdealGasCpA Poly5IdealGasCpB Poly5IdealGasCpC Poly5IdealGasCpD Poly5IdealGasCpE Poly5IdealGasCpTmin "
        "Poly5IdealGasCpTmax UNIQUACR UNIQUACQ vanderWaalsVolume vanderWaalsArea StandardLiquidDensity AcentricFactor";
    // One structure the model can sum up and one it cannot. The same layout then shows which
    // properties have a second route and which stay undefined.
    for (const char* structure : {"CH3 CH2", "U"}) {
        SCOPED_TRACE(structure);
        const bool readable = std::string(structure) == "CH3 CH2";
        // Each pass installs a new model, because the estimator owns the one it was given before.
        estimator.SetUnifacModel(std::make_unique<UnifacDouble>());
        TOVPureComponent c = MakeCompound(layout);
        c.SetStringValueByName("Name", "S");
        c.SetStringValueByName("CASN", "1-1-1");
        c.SetStringValueByName("UNIFACStructure", structure);
        c.SetDoubleValueByName("MolecularWeight", 58.0);
        c.SetDoubleValueByName("StandardLiquidDensity", 580.0);
        c.SetDoubleValueByName("AcentricFactor", 0.2);
        // Without a readable structure this fraction needs a boiling point from outside, since the
        // ideal gas heat capacity builds on it.
        if (!readable) c.SetDoubleValueByName("NormalBoilingPoint", 272.0);
        const bool complete = estimator.EstimateMissingProperties(c, "");
        const std::string& m = estimator.GetMessage();
        auto value = [&c](const char* name) { return c.GetDoubleVariable(name).value; };
        if (readable) {
            EXPECT_TRUE(complete) << m;
            EXPECT_EQ(value("NormalBoilingPoint"), 310.0);
            EXPECT_NE(m.find("Boiling Point estimated from chemical structure\n"), std::string::npos) << m;
            EXPECT_EQ(value("IdealGasEnthalpyOfFormation@298"), -1.1e5);
            EXPECT_EQ(value("IdealGasGibbsFreeEnergyOfFormation@298"), -2.2e4);
            // Coefficient C is the third output of the model, index 2, hence the offset of 2; B
            // below has an offset of 1.
            EXPECT_EQ(value("IdealGasEnthalpyOfFormationC"), -1e5 + 2);
            EXPECT_EQ(value("IdealGasGibbsFreeEnergyOfFormationB"), -2e4 + 1);
            EXPECT_EQ(value("Poly5IdealGasCpB"), 0.3);
            // The model supplies four coefficients, A to D. The fifth must be written as zero,
            // because an undefined E would spoil every evaluation of the polynomial.
            EXPECT_EQ(value("Poly5IdealGasCpE"), 0.0);
            // The group sum R is turned into a volume with the factor 0.01517, which gives
            // 0.04551. It is the same factor the UNIQUACR rule divides by.
            EXPECT_DOUBLE_EQ(value("vanderWaalsVolume"), 0.01517 * 3.0);
            EXPECT_DOUBLE_EQ(value("UNIQUACQ"), 2.5);
        } else {
            EXPECT_FALSE(complete);  // the formation parabolas need the structure
            EXPECT_EQ(m.find("UNIFAC structure ignored"), std::string::npos) << m;  // "U" is passed over silently
            EXPECT_EQ(m.find("Joback"), std::string::npos) << m;
            EXPECT_EQ(value("IdealGasEnthalpyOfFormationA"), -12321.0);
            // Without groups the value is taken in proportion to the molecular weight from that of
            // a compound of 100.204: 0.5788 * -187967 is about -1.088e5.
            EXPECT_DOUBLE_EQ(value("IdealGasEnthalpyOfFormation@298"), 58.0 / 100.204 * -187966.867584917);
            // The fraction is treated as a chain of CH2 groups: 58 / 14.03 = 4.13 groups of R
            // 0.6744 add up to 2.788, or a volume of 0.0423.
            EXPECT_DOUBLE_EQ(value("vanderWaalsVolume"), 0.01517 * 0.6744 * 58.0 / 14.03);
            // R follows from the estimated volume here, so the volume must be filled before it and
            // both carry the same CH2 assumption.
            EXPECT_DOUBLE_EQ(value("UNIQUACR"), value("vanderWaalsVolume") / 0.01517);
            EXPECT_NE(m.find("\nLee-Kesler Ideal Gas Cp"), std::string::npos) << m;
        }
    }
}

}  // namespace
