// Regressions of the built-in packages' own pair parameters as a host runs
// them: bubble points that a package gives at a planted parameter, a case
// file in the documented form (the data kind as target, not the matrix
// name) and a fit from another start through TovRegressionFromFile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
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

struct Planted {
    const char* package;
    const char* first;
    const char* second;
    const char* matrix;  // the package's own matrix, where the value is planted
    long pane;
    bool symmetric;
    double value, start, lower, upper;
    double temperature;
    std::vector<double> x;  // liquid fractions of the first compound
    // A fixed value written into the same matrix through the data kind
    // (pane, value, both orders); pane -1 for none.
    long fixedPane;
    double fixedValue;
};

void PrintTo(const Planted& p, std::ostream* out) { *out << p.package; }

struct BubblePoint {
    double x, P, y;
};

class PlantedPairSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
        folder_ = fs::temp_directory_path() /
                  ("tovpkg_regression_builtin_" + std::to_string(getpid()) + "_" + std::to_string(Index()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        hosttest::Terminate();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    static int Index()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return info != nullptr ? static_cast<int>(std::hash<std::string>{}(info->name()) % 100000) : 0;
    }

    // The package's bubble points at the planted (and fixed) values.
    std::vector<BubblePoint> Generate(const Planted& p)
    {
        std::vector<BubblePoint> points;
        long code = 0, pkg = -1;
        TovAddPkgFromName(p.package, &pkg, &code);
        EXPECT_EQ(code, 0) << p.package << ": " << hosttest::Message();
        for (const char* name : {p.first, p.second}) {
            TovAddCompound(&pkg, name, &code);
            EXPECT_EQ(code, 0) << name << ": " << hosttest::Message();
        }
        long panes = -1;
        TovGetNumberOfPanes(&pkg, p.matrix, &panes, &code);
        EXPECT_GT(panes, p.pane) << p.package << " carries no pane " << p.pane << " of " << p.matrix;
        const auto let = [&](long i, long j, long pane, double value) {
            TovLetBinaryCoeff(&pkg, p.matrix, &i, &j, &pane, &value, &code);
            EXPECT_EQ(code, 0) << hosttest::Message();
        };
        let(0, 1, p.pane, p.value);
        if (p.symmetric) let(1, 0, p.pane, p.value);
        if (p.fixedPane >= 0) {
            let(0, 1, p.fixedPane, p.fixedValue);
            let(1, 0, p.fixedPane, p.fixedValue);
        }
        TovResetAijChanged(&pkg, &code);  // the properties take the planted values
        long feed = hosttest::Object(pkg, "Feed");
        const long phases[3] = {hosttest::Object(pkg, "V"), hosttest::Object(pkg, "L1"), hosttest::Object(pkg, "L2")};
        for (double x : p.x) {
            // The state set as the regression sets it (no pressure), so that the
            // bubble-pressure flash takes the same path to its tolerance.
            const long two = 2, units = 0, compositionId = -4;
            const long state[2] = {-1, -2};
            const double values[2] = {-12321.0, p.temperature}, z[2] = {x, 1.0 - x};
            TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &two, state, values, &units, &code);
            TovLetObjectDoubleArrayValue2(&pkg, &feed, &compositionId, z, &two, &code);
            const long init = 0, bubble = 6, liquids = 2, solid = 0, others = 0, none = 0;
            long id = 0;
            double fractions[3] = {0.0, 1.0, 0.0}, unused = 0.0;
            TovEquilibriumObjectFlashWithProps(&pkg, &init, &bubble, &liquids, &solid, &others, &feed, phases,
                                               fractions, &none, &id, &unused, &units, &code);
            EXPECT_EQ(code, 0) << p.package << " x = " << x << ": " << hosttest::Message();
            EXPECT_EQ(fractions[2], 0.0) << p.package << " x = " << x << " splits into two liquids";
            const long one = 1, pressure = -1;
            double P = -1.0;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &phases[0], &one, &pressure, &P, &units, &code);
            points.push_back({x, P, hosttest::Array(pkg, phases[0], -4, 2, &code)[0]});
        }
        TovDeletePkg(&pkg, &code);
        return points;
    }

    std::string CaseFile(const Planted& p, const std::vector<BubblePoint>& points, const std::string& kind = "VLE")
    {
        std::string rows, uncertainties;
        for (const BubblePoint& b : points) {
            rows += "      <MixturePoint>" + hosttest::Number(p.temperature) + " " + hosttest::Number(b.P) + " " + hosttest::Number(b.x) + " " +
                    hosttest::Number(1.0 - b.x) + " " + hosttest::Number(b.y) + " " + hosttest::Number(1.0 - b.y) + "</MixturePoint>\n";
            uncertainties += "      <MixturePointUncertainty>0.1 1 0.001 0.001 0.001 0.001</MixturePointUncertainty>\n";
        }
        const std::string symmetric = p.symmetric ? "yes" : "no";
        const std::string fixed =
            p.fixedPane < 0 ? std::string()
                            : "    <SetParameterValue i=\"0\" j=\"1\" pane=\"" + std::to_string(p.fixedPane) +
                                  "\" Property=\"" + kind + "\" symmetric=\"yes\" value=\"" + hosttest::Number(p.fixedValue) +
                                  "\" name=\"fixed\"/>\n";
        std::string text =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RegressionCase>\n"
            "  <RegressionCaseName>planted pair parameter</RegressionCaseName>\n"
            "  <ReportStyle>xml</ReportStyle>\n"
            "  <ReportLocation>" + (folder_ / "report.out").string() + "</ReportLocation>\n"
            "  <PropertySet>\n    <Component>" + p.first + "</Component>\n    <Component>" + p.second +
            "</Component>\n"
            "    <TargetKYRThermo KYRThermo=\"" + p.package + "\" KYRThermoVapor=\"\" Target=\"" + kind + "\"/>\n" + fixed +
            "    <Variable Property=\"" + kind + "\" i=\"0\" j=\"1\" pane=\"" + std::to_string(p.pane) + "\" symmetric=\"" +
            symmetric + "\">\n      <VarName>planted</VarName>\n      <VarInitialValue>" + hosttest::Number(p.start) +
            "</VarInitialValue>\n      <VarNormalizationFactor>1</VarNormalizationFactor>\n"
            "      <ActiveConstraint>yes</ActiveConstraint>\n      <VarMinimumValue>" + hosttest::Number(p.lower) +
            "</VarMinimumValue>\n      <VarMaximumValue>" + hosttest::Number(p.upper) + "</VarMaximumValue>\n    </Variable>\n"
            "    <SetOptimizer method=\"NelderMead\" variableTolerance=\"1e-9\" functionTolerance=\"1e-14\" "
            "step=\"0.05\" numberOfIterations=\"120\"/>\n"
            "    <DataSet>\n      <Name>generated</Name>\n      <Journal>calculated, not measured</Journal>\n"
            "      <Field>Temperature</Field>\n      <Field>Pressure</Field>\n"
            "      <Field>molefractionL1</Field>\n      <Field>molefractionV</Field>\n"
            "      <ComponentVector>" + p.first + "</ComponentVector>\n      <ComponentVector>" + p.second +
            "</ComponentVector>\n      <ObjectiveFunction>MinimizePYX</ObjectiveFunction>\n" + rows + uncertainties +
            "    </DataSet>\n  </PropertySet>\n  <Run/>\n  <Report/>\n</RegressionCase>\n";
        const fs::path path = folder_ / "case.xml";
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path folder_;
};

class BuiltInPackageRegression : public PlantedPairSession, public ::testing::WithParamInterface<Planted> {};

const Planted kPengRobinson{"Peng-Robinson", "CARBON DIOXIDE", "N-BUTANE", "KYRPR", 0, true, 0.09, 0.0, -0.2, 0.3,
                            300.0, {0.1, 0.3, 0.5}, -1, 0.0};

std::string ReportNotes(const fs::path& report)
{
    hosttest::Collected notes{"Notes"};
    EXPECT_TRUE(hosttest::ParseWithExpat(hosttest::ReadText(report), notes));
    return notes.values.empty() ? std::string() : notes.values[0];
}

// Data of a kind that reaches no matrix of the package: the optimiser is not
// started and the host is told, in the code, the last message and the report.
TEST_F(PlantedPairSession, AVariableThatReachesNothingFailsTheRun)
{
    const std::vector<BubblePoint> points = Generate(kPengRobinson);
    ASSERT_FALSE(HasFailure());
    const std::string file = CaseFile(kPengRobinson, points, "Viscosity");
    long pkg = 0, code = 0;
    EXPECT_EQ(TovRegressionFromFile(&pkg, file.c_str(), &code), TOV_E_FAIL);
    EXPECT_EQ(code, TOV_E_FAIL);
    const std::string headline =
        "No variable of the property set reaches an interaction matrix, a pure-compound property or a special "
        "parameter of package Peng-Robinson; the optimiser was not started";
    const std::string message = hosttest::Message();
    EXPECT_EQ(message.rfind(headline, 0), 0u) << message;
    EXPECT_NE(message.find("No matrix of package Peng-Robinson is listed for data of kind Viscosity"),
              std::string::npos)
        << message;
    EXPECT_NE(ReportNotes(folder_ / "report.out").find(headline), std::string::npos);
    hosttest::Collected evaluations{"FunctionEvaluations"};
    ASSERT_TRUE(hosttest::ParseWithExpat(hosttest::ReadText(folder_ / "report.out"), evaluations));
    ASSERT_EQ(evaluations.values.size(), 1u);
    EXPECT_EQ(std::atol(evaluations.values[0].c_str()), -12321L);  // the optimiser never ran
}

// A name the package does not carry (the regression table's name for the
// "Peng-Robinson" matrix): the write fails and changes nothing.
TEST_F(PlantedPairSession, AMatrixNameThePackageLacksChangesNothing)
{
    long pkg = -1, code = 0;
    TovAddPkgFromName("Peng-Robinson", &pkg, &code);
    ASSERT_EQ(code, 0) << hosttest::Message();
    for (const char* name : {"CARBON DIOXIDE", "N-BUTANE"}) TovAddCompound(&pkg, name, &code);
    const long i = 0, j = 1, pane = 0;
    double before = -1.0;
    TovGetBinaryPairValue(&pkg, "KYRPR", &i, &j, &pane, &before, &code);
    const double value = before + 0.05;
    code = -1;
    TovLetBinaryCoeff(&pkg, "TovStdPengRobinson", &i, &j, &pane, &value, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    double after = -1.0, missing = 0.0;
    TovGetBinaryPairValue(&pkg, "KYRPR", &i, &j, &pane, &after, &code);
    EXPECT_EQ(after, before);
    TovGetBinaryPairValue(&pkg, "TovStdPengRobinson", &i, &j, &pane, &missing, &code);
    EXPECT_EQ(missing, -12321.0);
    long panes = 0;
    TovGetNumberOfPanes(&pkg, "TovStdPengRobinson", &panes, &code);
    EXPECT_EQ(panes, -12321);
    TovDeletePkg(&pkg, &code);
}

TEST_P(BuiltInPackageRegression, RecoversThePlantedValue)
{
    const Planted& p = GetParam();
    const std::vector<BubblePoint> points = Generate(p);
    ASSERT_FALSE(HasFailure());
    const std::string file = CaseFile(p, points);
    long pkg = 0, code = -1;
    EXPECT_EQ(TovRegressionFromFile(&pkg, file.c_str(), &code), 0) << hosttest::Message();
    EXPECT_EQ(code, 0);
    const std::string report = hosttest::ReadText(folder_ / "report.out");
    hosttest::Collected finals{"FinalValue", "OptimizedVariables"};
    ASSERT_TRUE(hosttest::ParseWithExpat(report, finals)) << report.substr(0, 2000);
    ASSERT_EQ(finals.values.size(), 1u) << report.substr(0, 3000);
    EXPECT_NEAR(std::strtod(finals.values[0].c_str(), nullptr), p.value, 1e-4) << report.substr(0, 3000);
    // The report's recalculated bubble points are those of the fitted model
    // (the percent deviation of the pressures, averaged).
    hosttest::Collected deviation{"AAEP"};
    ASSERT_TRUE(hosttest::ParseWithExpat(report, deviation));
    ASSERT_EQ(deviation.values.size(), 1u);
    EXPECT_LT(std::strtod(deviation.values[0].c_str(), nullptr), 0.01);
    // The report names the matrix the data kind reached.
    hosttest::Collected matrices{"TargetMatrix"};
    ASSERT_TRUE(hosttest::ParseWithExpat(report, matrices));
    EXPECT_EQ(matrices.values, std::vector<std::string>{p.matrix});
}

// One pair per equation-of-state family and one per activity family; the
// NRTL alpha is a fixed value that reaches its matrix through the data kind
// too. The bubble-point objective compares exactly what was generated (the
// dew-point half of "MinimizeTPXY" would add the dew flash's own tolerance).
INSTANTIATE_TEST_SUITE_P(
    Packages, BuiltInPackageRegression,
    ::testing::Values(kPengRobinson,
                      Planted{"SRK", "CARBON DIOXIDE", "N-BUTANE", "KYRStdSRK", 0, true, 0.09, 0.0, -0.2, 0.3, 300.0,
                              {0.1, 0.3, 0.5}, -1, 0.0},
                      Planted{"Advanced_Peng-Robinson", "CARBON DIOXIDE", "N-BUTANE", "KYRPR", 0, true, 0.09, 0.0, -0.2,
                              0.3, 300.0, {0.1, 0.3, 0.5}, -1, 0.0},
                      Planted{"NRTL/Ideal/HC", "METHANOL", "WATER", "KYRNRTLIdeal", 0, false, 0.3, 0.0, -2.0, 3.0, 330.0,
                              {0.1, 0.4, 0.7}, 3, 0.3},
                      Planted{"UNIQUAC/Ideal/HC", "ACETONE", "WATER", "KYRUNIQUACIdeal", 0, false, -0.5, 0.0, -3.0, 3.0,
                              330.0, {0.1, 0.4, 0.7}, -1, 0.0},
                      Planted{"Wilson/Ideal/HC", "ACETONE", "WATER", "KYRWilsonIdeal", 0, false, 0.4, 0.1, -3.0, 3.0,
                              330.0, {0.1, 0.4, 0.7}, -1, 0.0}),
    [](const ::testing::TestParamInfo<Planted>& info) {
        std::string name;
        for (const char* c = info.param.package; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace
