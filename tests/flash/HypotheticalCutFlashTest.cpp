// A compound known only by its boiling point and standard density, estimated
// when it is added to a Peng-Robinson package, flashed with methane.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FlashPTTestSupport.h"
#include "foundation/numerics/CorrelationForms.h"
#include "compounds/EstimationCorrelations.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPT2.h"
#include "flash/FlashSettings.h"

namespace {

// Boiling point in kelvin and density in kg/m3, close to those of n-heptane, which is why the
// estimates can be compared with that compound.
constexpr double kTb = 371.6;
constexpr double kRho = 687.8;

class HypotheticalCutFlash : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        system = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Methane"});
        CompoundCreationSpec spec;
        spec.textPairs = {{"Name", "C7 cut"}};
        spec.doublePairs = {{"NormalBoilingPoint", kTb}, {"StandardLiquidDensity", kRho}};
        // The compound is added only if the package loaded; otherwise added stays false and SetUp
        // stops each test.
        added = system->ok && system->package.AddHypotheticalCompound(spec);
        // The access is initialised again after the compound is added, so that it works with two
        // compounds and not with methane alone.
        system->access.Init(&system->package);
    }
    static void TearDownTestSuite()
    {
        delete system;
        system = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(system->ok);
        ASSERT_TRUE(added);
        ASSERT_EQ(system->CompoundCount(), 2);
    }

    // Methane was loaded first and has index 0, so the added cut is at 1.
    static const TOVPureComponent& Cut() { return *system->package.GetCompoundAt(1); }
    static double Value(const char* name) { return DoublePropertyByName(name, Cut()).value; }
    // Reads the compound database directly, because n-heptane is not part of the package.
    static double Heptane(const char* name)
    {
        return system->manager.GetCompoundDouble(name, system->manager.FindCompound("n-Heptane"));
    }

    static flashtest::PrSystem* system;
    static bool added;
};
flashtest::PrSystem* HypotheticalCutFlash::system = nullptr;
bool HypotheticalCutFlash::added = false;

TEST_F(HypotheticalCutFlash, CriticalConstantsAndWeightAreTheMethodValues)
{
    EXPECT_DOUBLE_EQ(Value("CriticalTemperature"), EstimateLeeKeslerTc(kTb, kRho));
    EXPECT_DOUBLE_EQ(Value("CriticalPressure"), EstimateLeeKeslerPc(kTb, kRho));
    // The acentric factor is computed from the estimated critical constants, so it agrees only if
    // those were set first and passed on unchanged.
    EXPECT_DOUBLE_EQ(Value("AcentricFactor"),
                     EstimateLeeKeslerOmega(kTb, kRho, Value("CriticalTemperature"), Value("CriticalPressure")));
    EXPECT_DOUBLE_EQ(Value("MolecularWeight"), TwuMolecularWeight(kTb, kRho));

    // The checks above compare the stored values with the correlations; these compare them with a
    // real compound, with 1 % allowed for critical temperature and weight, 5 % for critical
    // pressure and 0.02 absolute for the acentric factor.
    EXPECT_NEAR(Value("CriticalTemperature") / Heptane("CriticalTemperature"), 1.0, 0.01);
    EXPECT_NEAR(Value("MolecularWeight") / Heptane("MolecularWeight"), 1.0, 0.01);
    EXPECT_NEAR(Value("CriticalPressure") / Heptane("CriticalPressure"), 1.0, 0.05);
    EXPECT_NEAR(Value("AcentricFactor"), Heptane("AcentricFactor"), 0.02);
}

TEST_F(HypotheticalCutFlash, VapourPressureMeetsTheBoilingAndCriticalPoints)
{
    double c[5];
    const char* names[5] = {"Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD", "Antoine5LogE"};
    for (int k = 0; k < 5; ++k) c[k] = Value(names[k]);
    // At the normal boiling point the vapour pressure must be one atmosphere, 101.325 kPa. At the
    // critical temperature, next, it must be the critical pressure. These two points are also the
    // ends of the stored validity range.
    EXPECT_NEAR(EvaluateCorrelationForm(c, "Antoine5Log", -12321.0, kTb, 1.0, 1.0) / 101.325, 1.0, 1e-3);
    EXPECT_NEAR(EvaluateCorrelationForm(c, "Antoine5Log", -12321.0, Value("CriticalTemperature"), 1.0, 1.0) /
                    Value("CriticalPressure"),
                1.0, 1e-3);
    EXPECT_DOUBLE_EQ(Value("Antoine5LogTmin"), kTb);
    EXPECT_DOUBLE_EQ(Value("Antoine5LogTmax"), Value("CriticalTemperature"));
}

TEST_F(HypotheticalCutFlash, OnlyVariablesWithoutASourceStayMissingInTheReport)
{
    // No rule, the formation parabolas (they need a UNIFAC structure) and the
    // constants the Peng-Robinson classes write when the compound is added.
    const std::set<std::string> expected = {
        "ComponentType", "MinT", "MaxT", "MinP", "MaxP", "PengRobinson_b", "PengRobinson_ac", "PengRobinson_fw",
        "PengRobinson_sqrtac", "IdealGasEnthalpyOfFormationA", "IdealGasEnthalpyOfFormationB",
        "IdealGasEnthalpyOfFormationC", "IdealGasGibbsFreeEnergyOfFormationA", "IdealGasGibbsFreeEnergyOfFormationB",
        "IdealGasGibbsFreeEnergyOfFormationC", "Antoine5LogAExtrapMin", "Antoine5LogBExtrapMin",
        "Antoine5LogAExtrapMax", "Antoine5LogBExtrapMax"};
    const std::string& report = Cut().estimationReport;
    // The leading line break ties the match to the start of a line, so the text inside another
    // message is not counted.
    const std::string marker = "\nStandard Estimator Failed for property ";
    std::set<std::string> listed;
    for (size_t at = report.find(marker); at != std::string::npos; at = report.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        // The name runs from the end of the marker to the next line break. If the report ends
        // without one, find returns npos and the huge length that results is cut by substr at the
        // end of the text.
        listed.insert(report.substr(start, report.find('\n', start) - start));
    }
    // Comparing whole sets catches both directions: a variable that lost its estimate and one that
    // is no longer missing.
    EXPECT_EQ(listed, expected) << report;
    // A search backwards from position 0 can match only there, so this tests that the report
    // begins with the compound's name.
    EXPECT_EQ(report.rfind("\nC7 cut", 0), 0u) << report;
}

TEST_F(HypotheticalCutFlash, MethaneAndTheCutSplitIntoTwoPhasesInEquilibrium)
{
    ResetFlashOptionsForTesting();
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPT2::kClassId, nullptr));
    ASSERT_NE(flash, nullptr);
    flash->Prepare(&system->access);
    const std::vector<double> z = {0.5, 0.5};
    const double P = 2000.0, T = 300.0;
    auto fluid = system->Fluid(1, P, T, z);
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    const FlashPhase& y = *fluid->Phase(FlashFluid::kVapour);
    const FlashPhase& x = *fluid->Phase(FlashFluid::kFirstLiquid);
    const double beta = y.Fraction();
    // Both phases must really exist; with a fraction of 0 or 1 the equilibrium checks below would
    // say nothing about a split.
    ASSERT_GT(beta, 0.0);
    ASSERT_LT(beta, 1.0);
    const double* lnPhiY = system->access.CalcLnFugCoef(0, nullptr, P, T, 0, y.CompositionData());
    // The vapour values are stored in a vector before the liquid call, so the comparison holds
    // even if both calls return the same buffer.
    const std::vector<double> fy = {lnPhiY[0] + std::log(y.Composition()[0]), lnPhiY[1] + std::log(y.Composition()[1])};
    const double* lnPhiX = system->access.CalcLnFugCoef(1, nullptr, P, T, 0, x.CompositionData());
    for (size_t i = 0; i < 2; ++i) {
        // In equilibrium ln phi + ln of the mole fraction is equal in both phases for each
        // compound; the pressure is common to both and drops out.
        EXPECT_NEAR(fy[i], lnPhiX[i] + std::log(x.Composition()[i]), 1e-6) << i;
        // Material balance: vapour and liquid, weighted by beta and 1 - beta, must add up to the
        // feed.
        EXPECT_NEAR(beta * y.Composition()[i] + (1.0 - beta) * x.Composition()[i], z[i], 1e-10) << i;
    }
    // SetUp in this suite does not reset the options, so the test does so before and after its
    // flash.
    ResetFlashOptionsForTesting();
}

}  // namespace
