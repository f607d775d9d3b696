// A liquid-liquid regression as a host runs it: the tie line of water and
// hexane that the library's NRTL package gives at known tau values, written
// into a case file and fitted from other start values through
// TovRegressionFromFile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "RegressionReportXml.h"
#include "tovpkg.h"

namespace {

namespace fs = std::filesystem;

// Generates a water-hexane tie line from known NRTL tau values, writes it into a case file and
// checks that the regression recovers those values from other starts. GenerateTieLine produces the
// data, LleCaseFile turns it into a case for either compound order, and the parameterized test
// runs the fit and reads the final values from the XML report. Compositions are held as water then
// hexane throughout and are reordered only when the case is written. The session must be started
// before the tie line is generated.
constexpr char kLlePackage[] = "NRTL/Ideal/HC";
constexpr char kLleMatrix[] = "KYRNRTLIdeal";  // panes a, b, c, alpha: tau = a + b/T + c ln T
// With b and c set to zero, tau equals a at any temperature, so these numbers go straight into
// pane 0. Alpha stays fixed in the fit, which leaves two unknown taus for the two equal-activity
// conditions of one binary tie line.
constexpr double kTau01 = 2.0, kTau10 = 3.0, kAlpha = 0.2;
constexpr double kLleT = 300.0, kLleP = 101.325;

struct TieLine {
    double first[2];   // hexane-rich liquid (water, hexane)
    double second[2];  // water-rich liquid
};

// The package's own split of an equimolar feed at kLleT, kLleP with only the tau
// and alpha given here.
bool GenerateTieLine(TieLine& tie)
{
    // Returns false when the package cannot be set up or the feed does not split as expected, so
    // the caller must not use tie after a failure.
    long code = 0, pkg = 0;
    TovAddPkgFromName(kLlePackage, &pkg, &code);
    if (code != 0) return false;
    for (const char* name : {"WATER", "N-HEXANE"}) TovAddCompound(&pkg, name, &code);
    if (code != 0) return false;
    const auto let = [&](long i, long j, long pane, double value) {
        TovLetBinaryCoeff(&pkg, kLleMatrix, &i, &j, &pane, &value, &code);
        return code == 0;
    };
    // All four panes are zeroed in both directions first, so that no other coefficient contributes
    // to tau. The known values have to be set after this loop, or it would erase them.
    for (long pane = 0; pane < 4; ++pane)
        if (!let(0, 1, pane, 0.0) || !let(1, 0, pane, 0.0)) return false;
    if (!let(0, 1, 0, kTau01) || !let(1, 0, 0, kTau10) || !let(0, 1, 3, kAlpha) || !let(1, 0, 3, kAlpha))
        return false;
    long objects[4];
    const char* names[4] = {"Feed", "V", "L1", "L2"};
    for (int k = 0; k < 4; ++k) objects[k] = hosttest::Object(pkg, names[k]);
    if (hosttest::Define(pkg, objects[0], 1, kLleP, kLleT, {0.5, 0.5}) != 0) return false;
    const long flashes = 0, kind = 0, liquids = 2, solid = 0, others = 0, noProps = 0, unitSet = 0;
    long dummyId = 0;
    double dummy = 0.0, fractions[3] = {0.0, 1.0, 0.0};
    // The address of objects[1] stands for three consecutive handles, so V, L1 and L2 must stay in
    // that order in names. With noProps at 0, dummyId and dummy only fill the property arguments.
    TovEquilibriumObjectFlashWithProps(&pkg, &flashes, &kind, &liquids, &solid, &others, &objects[0], &objects[1],
                                       fractions, &noProps, &dummyId, &dummy, &unitSet, &code);
    // The feed must split into two liquids without vapour. Because the condition is written as a
    // negation, a NaN fraction is rejected too.
    if (code != 0 || !(fractions[0] <= 0.0 && fractions[1] > 0.0 && fractions[2] > 0.0)) return false;
    const std::vector<double> a = hosttest::Array(pkg, objects[2], -4, 2, &code);
    const std::vector<double> b = hosttest::Array(pkg, objects[3], -4, 2, &code);
    // The liquid with less water becomes tie.first, whichever of L1 and L2 the flash put it in.
    const bool aLean = a[0] < b[0];
    for (int j = 0; j < 2; ++j) {
        tie.first[j] = aLean ? a[j] : b[j];
        tie.second[j] = aLean ? b[j] : a[j];
    }
    // Both liquids must be nearly pure, with water below 0.1 in one and above 0.9 in the other.
    return tie.first[0] < 0.1 && tie.second[0] > 0.9;
}

// tau01 always means the water-hexane direction and tau10 the reverse, even when hexane is listed
// first.
struct Start {
    double tau01, tau10;
    bool hexaneFirst;  // the case lists the compounds the other way round
};

std::string LleCaseFile(const fs::path& folder, const TieLine& tie, const Start& start)
{
    // With hexaneFirst, w is 1 and h is 0, so tau01 is written as the variable with i = 1 and j =
    // 0. It is still the first variable in the case, which lets the test check the final values in
    // the same order for every start.
    const int w = start.hexaneFirst ? 1 : 0, h = 1 - w;  // positions of water and hexane in the case
    // The parameter start is a plain number here and hides the outer Start. The bounds 0 and 6
    // enclose the generating values and all the start values.
    const auto variable = [](int i, int j, double start) {
        return "    <Variable i=\"" + std::to_string(i) + "\" j=\"" + std::to_string(j) + "\" pane=\"0\" Property=\"" +
               kLleMatrix + "\">\n      <VarName>tau" + std::to_string(i) + std::to_string(j) +
               "</VarName>\n      <VarInitialValue>" + hosttest::Number(start) +
               "</VarInitialValue>\n      <ActiveConstraint>yes</ActiveConstraint>\n"
               "      <VarMinimumValue>0</VarMinimumValue>\n      <VarMaximumValue>6</VarMaximumValue>\n"
               "    </Variable>\n";
    };
    // Writes a composition in the case's compound order: water 0.05 and hexane 0.95 come out as
    // 0.95 0.05 when hexane is first.
    const auto pair = [&](const double* x) { return " " + hosttest::Number(x[w == 0 ? 0 : 1]) + " " + hosttest::Number(x[w == 0 ? 1 : 0]); };
    // The columns follow the Field elements below: temperature, pressure, hexane-rich liquid,
    // water-rich liquid.
    const std::string row = hosttest::Number(kLleT) + " " + hosttest::Number(kLleP) + pair(tie.first) + pair(tie.second);
    const std::string first = start.hexaneFirst ? "N-HEXANE" : "WATER", second = start.hexaneFirst ? "WATER" : "N-HEXANE";
    // The matrix is cleared before alpha is set, and symmetric="yes" lets one element cover both
    // directions. SolubilityTestRange names its key compound, so it needs no change when the order
    // is swapped.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RegressionCase>\n"
                       "  <RegressionCaseName>water-hexane tau</RegressionCaseName>\n"
                       "  <ReportStyle>xml</ReportStyle>\n"
                       "  <ReportLocation>" + (folder / "report.out").string() + "</ReportLocation>\n"
                       "  <PropertySet>\n    <Component>" + first + "</Component>\n    <Component>" + second + "</Component>\n"
                       "    <TargetKYRThermo KYRThermo=\"" + std::string(kLlePackage) + "\" KYRThermoVapor=\"\" Target=\"" +
                       kLleMatrix + "\"/>\n"
                       "    <ClearParameterValue Property=\"" + kLleMatrix + "\"/>\n"
                       "    <SetParameterValue i=\"0\" j=\"1\" pane=\"3\" Property=\"" + kLleMatrix +
                       "\" symmetric=\"yes\" value=\"" + hosttest::Number(kAlpha) + "\" name=\"alpha\"/>\n" +
                       variable(w, h, start.tau01) + variable(h, w, start.tau10) +
                       "    <SetOptimizer method=\"NelderMead\" variableTolerance=\"1e-9\" functionTolerance=\"1e-16\" "
                       "step=\"0.1\" numberOfIterations=\"600\"/>\n"
                       "    <DataSet>\n      <Name>water-hexane generated</Name>\n"
                       "      <Journal>calculated, not measured</Journal>\n"
                       "      <Field>Temperature</Field>\n      <Field>Pressure</Field>\n"
                       "      <Field>molefractionL1</Field>\n      <Field>molefractionL2</Field>\n"
                       "      <ComponentVector>" + first + "</ComponentVector>\n      <ComponentVector>" + second +
                       "</ComponentVector>\n"
                       "      <ObjectiveFunction>MinimizeLLEatPT</ObjectiveFunction>\n"
                       "      <SolubilityTestRange KeyCompound=\"WATER\" z0=\"1e-5\" z1=\"0.5\" points=\"40\"/>\n"
                       "      <MixturePoint>" + row + "</MixturePoint>\n"
                       "      <MixturePointUncertainty>0.1 1 0.001 0.001 0.001 0.001</MixturePointUncertainty>\n"
                       "    </DataSet>\n  </PropertySet>\n  <Run/>\n  <Report/>\n</RegressionCase>\n";
    const fs::path path = folder / "case.xml";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

class RegressionLiquidLiquid : public ::testing::TestWithParam<Start> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    }
    void TearDown() override { hosttest::Terminate(); }
};

TEST_P(RegressionLiquidLiquid, FindsTheGeneratingTau)
{
    TieLine tie{};
    ASSERT_TRUE(GenerateTieLine(tie)) << hosttest::Message();
    const Start start = GetParam();
    // The suffix h or w is needed because two of the starts share tau01 = 2.3 and would otherwise
    // use the same folder.
    const fs::path folder = fs::temp_directory_path() / ("tovpkg_regression_lle_" + std::to_string(getpid()) + "_" +
                                                         hosttest::Number(start.tau01) + (start.hexaneFirst ? "h" : "w"));
    fs::create_directories(folder);
    const std::string file = LleCaseFile(folder, tie, start);
    // The regression is passed a handle of 0, not the generator's package. The case file carries
    // alpha and the tie line, but of the taus only the start values.
    long pkg = 0, code = -1;
    ASSERT_EQ(TovRegressionFromFile(&pkg, file.c_str(), &code), 0);
    const std::string report = hosttest::ReadText(folder / "report.out");
    hosttest::Collected tau{"FinalValue", "OptimizedVariables"};
    ASSERT_TRUE(hosttest::ParseWithExpat(report, tau)) << report.substr(0, 2000);
    // This check is fatal because the next two lines index both values.
    ASSERT_EQ(tau.values.size(), 2u) << report.substr(0, 3000);
    EXPECT_NEAR(std::strtod(tau.values[0].c_str(), nullptr), kTau01, 1e-3);
    EXPECT_NEAR(std::strtod(tau.values[1].c_str(), nullptr), kTau10, 1e-3);
    fs::remove_all(folder);
}

// Below and above the generating values, and with the compounds in the other
// order.
INSTANTIATE_TEST_SUITE_P(Starts, RegressionLiquidLiquid,
                         ::testing::Values(Start{2.3, 2.7, false}, Start{1.8, 3.3, false}, Start{2.3, 2.7, true}));

}  // namespace
