// A liquid-liquid regression as a host runs it: the tie line of water and
// hexane that the library's NRTL package gives at known tau values, written
// into a case file and fitted from other start values through
// TovRegressionFromFile.
#include <expat.h>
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
#include "tovpkg.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPackage[] = "NRTL/Ideal/HC";
constexpr char kMatrix[] = "KYRNRTLIdeal";  // panes a, b, c, alpha: tau = a + b/T + c ln T
constexpr double kTau01 = 2.0, kTau10 = 3.0, kAlpha = 0.2;
constexpr double kT = 300.0, kP = 101.325;

struct TieLine {
    double first[2];   // hexane-rich liquid (water, hexane)
    double second[2];  // water-rich liquid
};

// The package's own split of an equimolar feed at kT, kP with only the tau
// and alpha given here.
bool GenerateTieLine(TieLine& tie)
{
    long code = 0, pkg = 0;
    TovAddPkgFromName(kPackage, &pkg, &code);
    if (code != 0) return false;
    for (const char* name : {"WATER", "N-HEXANE"}) TovAddCompound(&pkg, name, &code);
    if (code != 0) return false;
    const auto let = [&](long i, long j, long pane, double value) {
        TovLetBinaryCoeff(&pkg, kMatrix, &i, &j, &pane, &value, &code);
        return code == 0;
    };
    for (long pane = 0; pane < 4; ++pane)
        if (!let(0, 1, pane, 0.0) || !let(1, 0, pane, 0.0)) return false;
    if (!let(0, 1, 0, kTau01) || !let(1, 0, 0, kTau10) || !let(0, 1, 3, kAlpha) || !let(1, 0, 3, kAlpha))
        return false;
    long objects[4];
    const char* names[4] = {"Feed", "V", "L1", "L2"};
    for (int k = 0; k < 4; ++k) TovRegisterObject(&pkg, names[k], &objects[k], &code);
    const long count = 2, state[2] = {-1, -2}, unitSet = 0, composition = -4, n = 2;
    const double values[2] = {kP, kT}, feed[2] = {0.5, 0.5};
    TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &objects[0], &count, state, values, &unitSet, &code);
    TovLetObjectDoubleArrayValue2(&pkg, &objects[0], &composition, feed, &n, &code);
    const long flashes = 0, kind = 0, liquids = 2, solid = 0, others = 0, noProps = 0;
    long dummyId = 0;
    double dummy = 0.0, fractions[3] = {0.0, 1.0, 0.0};
    TovEquilibriumObjectFlashWithProps(&pkg, &flashes, &kind, &liquids, &solid, &others, &objects[0], &objects[1],
                                       fractions, &noProps, &dummyId, &dummy, &unitSet, &code);
    if (code != 0 || !(fractions[0] <= 0.0 && fractions[1] > 0.0 && fractions[2] > 0.0)) return false;
    double a[2], b[2];
    const long cache = 0;
    TovGetObjectDoubleArrayValue2(&pkg, &objects[2], &composition, a, &n, &cache, &code);
    TovGetObjectDoubleArrayValue2(&pkg, &objects[3], &composition, b, &n, &cache, &code);
    const bool aLean = a[0] < b[0];
    for (int j = 0; j < 2; ++j) {
        tie.first[j] = aLean ? a[j] : b[j];
        tie.second[j] = aLean ? b[j] : a[j];
    }
    return tie.first[0] < 0.1 && tie.second[0] > 0.9;
}

std::string Number(double v)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(14);
    text << v;
    return text.str();
}

std::string CaseFile(const fs::path& folder, const TieLine& tie, double start01, double start10)
{
    const auto variable = [](int i, int j, double start) {
        return "    <Variable i=\"" + std::to_string(i) + "\" j=\"" + std::to_string(j) + "\" pane=\"0\" Property=\"" +
               kMatrix + "\">\n      <VarName>tau" + std::to_string(i) + std::to_string(j) +
               "</VarName>\n      <VarInitialValue>" + Number(start) +
               "</VarInitialValue>\n      <ActiveConstraint>yes</ActiveConstraint>\n"
               "      <VarMinimumValue>0</VarMinimumValue>\n      <VarMaximumValue>6</VarMaximumValue>\n"
               "    </Variable>\n";
    };
    const std::string row = Number(kT) + " " + Number(kP) + " " + Number(tie.first[0]) + " " + Number(tie.first[1]) +
                            " " + Number(tie.second[0]) + " " + Number(tie.second[1]);
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RegressionCase>\n"
                       "  <RegressionCaseName>water-hexane tau</RegressionCaseName>\n"
                       "  <ReportStyle>xml</ReportStyle>\n"
                       "  <ReportLocation>" + (folder / "report.out").string() + "</ReportLocation>\n"
                       "  <PropertySet>\n    <Component>WATER</Component>\n    <Component>N-HEXANE</Component>\n"
                       "    <TargetKYRThermo KYRThermo=\"" + std::string(kPackage) + "\" KYRThermoVapor=\"\" Target=\"" +
                       kMatrix + "\"/>\n"
                       "    <ClearParameterValue Property=\"" + kMatrix + "\"/>\n"
                       "    <SetParameterValue i=\"0\" j=\"1\" pane=\"3\" Property=\"" + kMatrix +
                       "\" symmetric=\"yes\" value=\"" + Number(kAlpha) + "\" name=\"alpha\"/>\n" +
                       variable(0, 1, start01) + variable(1, 0, start10) +
                       "    <SetOptimizer method=\"NelderMead\" variableTolerance=\"1e-9\" functionTolerance=\"1e-16\" "
                       "step=\"0.1\" numberOfIterations=\"600\"/>\n"
                       "    <DataSet>\n      <Name>water-hexane generated</Name>\n"
                       "      <Journal>calculated, not measured</Journal>\n"
                       "      <Field>Temperature</Field>\n      <Field>Pressure</Field>\n"
                       "      <Field>molefractionL1</Field>\n      <Field>molefractionL2</Field>\n"
                       "      <ComponentVector>WATER</ComponentVector>\n      <ComponentVector>N-HEXANE</ComponentVector>\n"
                       "      <ObjectiveFunction>MinimizeLLEatPT</ObjectiveFunction>\n"
                       "      <SolubilityTestRange KeyCompound=\"WATER\" z0=\"1e-5\" z1=\"0.5\" points=\"40\"/>\n"
                       "      <MixturePoint>" + row + "</MixturePoint>\n"
                       "      <MixturePointUncertainty>0.1 1 0.001 0.001 0.001 0.001</MixturePointUncertainty>\n"
                       "    </DataSet>\n  </PropertySet>\n  <Run/>\n  <Report/>\n</RegressionCase>\n";
    const fs::path path = folder / "case.xml";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// The final values of the report's optimised variables, in order.
std::vector<double> FinalValues(const std::string& report)
{
    struct State {
        std::vector<double> values;
        std::string current;
        bool optimised = false;
        bool inside = false;
    } state;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char**) {
            auto* s = static_cast<State*>(data);
            if (std::string(name) == "OptimizedVariables") s->optimised = true;
            if (s->optimised && std::string(name) == "FinalValue") {
                s->inside = true;
                s->current.clear();
            }
        },
        [](void* data, const XML_Char* name) {
            auto* s = static_cast<State*>(data);
            if (std::string(name) == "OptimizedVariables") s->optimised = false;
            if (s->inside && std::string(name) == "FinalValue") {
                std::istringstream in(s->current);
                in.imbue(std::locale::classic());
                double v = -12321.0;
                in >> v;
                s->values.push_back(v);
                s->inside = false;
            }
        });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        auto* s = static_cast<State*>(data);
        if (s->inside) s->current.append(text, static_cast<size_t>(length));
    });
    const bool ok = XML_Parse(parser, report.data(), static_cast<int>(report.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    EXPECT_TRUE(ok) << report.substr(0, 2000);
    return state.values;
}

class RegressionLiquidLiquid : public ::testing::TestWithParam<std::pair<double, double>> {
protected:
    void SetUp() override
    {
        hosttest::Terminate();
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << hosttest::Message();
    }
    void TearDown() override { hosttest::Terminate(); }
};

TEST_P(RegressionLiquidLiquid, FindsTheGeneratingTau)
{
    TieLine tie{};
    ASSERT_TRUE(GenerateTieLine(tie)) << hosttest::Message();
    const auto [start01, start10] = GetParam();
    const fs::path folder = fs::temp_directory_path() /
                            ("tovpkg_regression_lle_" + std::to_string(getpid()) + "_" + Number(start01));
    fs::create_directories(folder);
    const std::string file = CaseFile(folder, tie, start01, start10);
    long pkg = 0, code = -1;
    ASSERT_EQ(TovRegressionFromFile(&pkg, file.c_str(), &code), 0);
    std::ifstream in(folder / "report.out", std::ios::binary);
    std::ostringstream report;
    report << in.rdbuf();
    const std::vector<double> tau = FinalValues(report.str());
    ASSERT_EQ(tau.size(), 2u) << report.str().substr(0, 3000);
    EXPECT_NEAR(tau[0], kTau01, 1e-3);
    EXPECT_NEAR(tau[1], kTau10, 1e-3);
    fs::remove_all(folder);
}

// Below and above the generating values.
INSTANTIATE_TEST_SUITE_P(Starts, RegressionLiquidLiquid,
                         ::testing::Values(std::make_pair(2.3, 2.7), std::make_pair(1.8, 3.3)));

}  // namespace
