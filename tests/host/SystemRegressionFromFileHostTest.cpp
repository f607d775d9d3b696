// The regression from a case file as a host runs it: the exports, the host
// callback, and a methane-propane fit to bubble points that the library's
// own Peng-Robinson package produced at kij = 0.05.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "RegressionReportXml.h"
#include "tovpkg.h"

namespace {

namespace fs = std::filesystem;
using hosttest::Collected;
using hosttest::ParseWithExpat;
using hosttest::ReadText;

fs::path Folder(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("tovpkg_regression_" + name + "_" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
}

// The fixture with its placeholders filled in, written into folder.
std::string CaseFile(const fs::path& folder, const std::string& method, int iterations, const std::string& style,
                     const std::string& functionTolerance = "1e-12", int schedule = 0)
{
    const char* root = std::getenv("TOVPKG_TEST_DATA");
    std::string text =
        ReadText(fs::path(root != nullptr ? root : TOVPKG_HOST_TEST_DATA) / "regression" / "methane_propane_tpxy.xml");
    EXPECT_FALSE(text.empty());
    const std::pair<std::string, std::string> keys[] = {{"@METHOD@", method},
                                                         {"@ITERATIONS@", std::to_string(iterations)},
                                                         {"@FTOL@", functionTolerance},
                                                         {"@SCHEDULE@", std::to_string(schedule)},
                                                         {"@FOLDER@", folder.string()},
                                                         {"@STYLE@", style}};
    for (const auto& [key, value] : keys)
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    const fs::path path = folder / "case.xml";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

std::vector<std::string>* g_messages = nullptr;
std::vector<long>* g_codes = nullptr;

long RecordingCallback(long* code)
{
    char buffer[512] = {};
    long size = sizeof buffer;
    TovMessageString(buffer, &size);
    if (g_messages != nullptr) g_messages->push_back(buffer);
    if (g_codes != nullptr) g_codes->push_back(code != nullptr ? *code : -99);
    return 0;
}

class RegressionFromFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    }
    void TearDown() override
    {
        long code = 0;
        TovSetCallback(nullptr, &code);
        hosttest::Terminate();
    }
};

TEST(RegressionExports, AreDynamicSymbols)
{
    const std::string path = std::string(TOVDB_LIBRARY_FOLDER) + "/libTovPkg.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"TovRegressionFromFile", "TovRegressionPropertyType", "VBRegressionFromFile"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

TEST(RegressionExports, RefusedBeforeStartUp)
{
    hosttest::Terminate();
    long pkg = 0, code = 0;
    EXPECT_EQ(TovRegressionFromFile(&pkg, "none.xml", &code), TOV_E_FAIL);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(hosttest::Message(), "Property package system has not been initialized");
    long id = 4, type = 77;
    EXPECT_EQ(TovRegressionPropertyType(&id, &type, &code), TOV_E_FAIL);
    EXPECT_EQ(code, TOV_E_FAIL);
}

TEST_F(RegressionFromFile, PropertyTypes)
{
    const struct {
        long id;
        long type;
    } cases[] = {{-10, 0}, {81, 0}, {82, -12321}, {-11, -12321}, {-5, 1}, {-4, 1}, {7, 1}, {79, 1}, {0, 0}, {3, 0}};
    for (const auto& c : cases) {
        long id = c.id, type = 55, code = 99;
        EXPECT_EQ(TovRegressionPropertyType(&id, &type, &code), 0) << c.id;
        EXPECT_EQ(code, 0) << c.id;
        EXPECT_EQ(type, c.type) << c.id;
    }
}

TEST_F(RegressionFromFile, MissingFileIsNoErrorAndTheHostHearsProgress)
{
    std::vector<std::string> messages;
    std::vector<long> codes;
    g_messages = &messages;
    g_codes = &codes;
    long code = -1;
    TovSetCallback(&RecordingCallback, &code);
    messages.clear();  // the registration's own greeting
    codes.clear();
    long pkg = 0;
    const std::string missing = (Folder("missing") / "absent.xml").string();
    EXPECT_EQ(TovRegressionFromFile(&pkg, missing.c_str(), &code), 0);
    EXPECT_EQ(code, 0);
    g_messages = nullptr;
    g_codes = nullptr;
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Initializing regression package");
    EXPECT_EQ(messages[1], "Parsing data file");
    EXPECT_EQ(codes, (std::vector<long>{3, 3}));
}

TEST_F(RegressionFromFile, NelderMeadFindsTheGeneratingKij)
{
    const fs::path folder = Folder("nm");
    const std::string file = CaseFile(folder, "NelderMead", 200, "xml");
    long pkg = 0, code = -1;
    ASSERT_EQ(TovRegressionFromFile(&pkg, file.c_str(), &code), 0);
    const std::string report = ReadText(folder / "report.out");
    Collected finals{"FinalValue"};
    ASSERT_TRUE(ParseWithExpat(report, finals)) << report.substr(0, 2000);
    ASSERT_EQ(finals.values.size(), 1u);
    EXPECT_NEAR(std::strtod(finals.values[0].c_str(), nullptr), 0.05, 1e-3);

    Collected failures{"NumberOfBubblePressureFlashFailures"};
    ASSERT_TRUE(ParseWithExpat(report, failures));
    ASSERT_EQ(failures.values.size(), 1u);
    EXPECT_EQ(std::atol(failures.values[0].c_str()), 0);
    Collected pressure{"AADP"};
    ASSERT_TRUE(ParseWithExpat(report, pressure));
    ASSERT_EQ(pressure.values.size(), 1u);
    EXPECT_LT(std::strtod(pressure.values[0].c_str(), nullptr), 1.0);  // kPa, over pressures of 1500-9000

    // The same case again: the same report but for the time stamp.
    const auto withoutStamp = [](std::string text) {
        const size_t a = text.find("<TimeStamp>"), b = text.find("</TimeStamp>");
        if (a != std::string::npos && b != std::string::npos) text.erase(a, b - a);
        return text;
    };
    ASSERT_EQ(TovRegressionFromFile(&pkg, file.c_str(), &code), 0);
    EXPECT_EQ(withoutStamp(ReadText(folder / "report.out")), withoutStamp(report));
    fs::remove_all(folder);
}

TEST_F(RegressionFromFile, TextReportOfTheFit)
{
    const fs::path folder = Folder("text");
    const std::string file = CaseFile(folder, "NelderMead", 200, "text");
    long pkg = 0, code = -1;
    ASSERT_EQ(TovRegressionFromFile(&pkg, file.c_str(), &code), 0);
    const std::string report = ReadText(folder / "report.out");
    EXPECT_NE(report.find("\n\nManipulated Variables\n"), std::string::npos);
    EXPECT_NE(report.find("\nOptimization Method     = NelderMead"), std::string::npos);
    EXPECT_NE(report.find("KYRPR                Interaction Parameters"), std::string::npos);
    // The reference text written into the package comes back in the listing.
    EXPECT_NE(report.find("(0) METHANE              (1) PROPANE               methane-propane generated; calculated"),
              std::string::npos);
    // The error summary recalculates every point under its heads: mean
    // absolute deviations of P (%, kPa), T (%, K), then x and y of both
    // components; the fit reproduces the points it was made from.
    const std::string open = "<Dataset dsNumber = \"0\">";
    const size_t at = report.find(open, report.find("\n\nError Summary"));
    ASSERT_NE(at, std::string::npos) << report;
    const char* p = report.c_str() + at + open.size();
    for (int k = 0; k < 8; ++k) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        ASSERT_NE(end, p) << "value " << k << " of " << report.substr(at, 300);
        EXPECT_GE(v, 0.0) << k;
        EXPECT_LT(v, k == 1 ? 1.0 : 0.01) << k;  // kPa; percent and mole fractions
        p = end;
    }
    // Every bubble pressure converges (a dew temperature near the critical
    // point may not: it is counted, not averaged).
    EXPECT_NE(report.find("points 8 (pressure) and ", at), std::string::npos) << report.substr(at, 400);
    EXPECT_NE(report.find("flash failures 0 and ", at), std::string::npos) << report.substr(at, 400);
    fs::remove_all(folder);
}

double FittedKij(const fs::path& folder)
{
    Collected finals{"FinalValue"};
    EXPECT_TRUE(ParseWithExpat(ReadText(folder / "report.out"), finals));
    EXPECT_EQ(finals.values.size(), 1u);
    return finals.values.empty() ? -12321.0 : std::strtod(finals.values[0].c_str(), nullptr);
}

TEST_F(RegressionFromFile, BoxFindsTheGeneratingKij)
{
    const fs::path folder = Folder("box");
    const std::string file = CaseFile(folder, "Box", 10, "xml");
    long pkg = 0, code = -1;
    ASSERT_EQ(TovRegressionFromFile(&pkg, file.c_str(), &code), 0);
    const double kij = FittedKij(folder);
    EXPECT_GE(kij, -0.2);
    EXPECT_LE(kij, 0.2);
    EXPECT_NEAR(kij, 0.05, 1e-3);
    fs::remove_all(folder);
}

// Annealing from kij 0, where the start is the worse vertex of the simplex,
// geometric and adaptive cooling. One warm stage each (the geometric one
// ends cooling below the function tolerance 100, the adaptive one after an
// overall budget of 1); the function tolerance lets the last stage end on
// the variable tolerance alone, since near the zero-residual minimum the
// objective's own scatter is as large as its value.
class AnnealingFromFile : public RegressionFromFile, public ::testing::WithParamInterface<int> {};

TEST_P(AnnealingFromFile, FindsTheGeneratingKij)
{
    const int schedule = GetParam();
    const fs::path folder = Folder("sa" + std::to_string(schedule));
    const std::string file = CaseFile(folder, "SimulatedAnnealing", 1, "xml", "100", schedule);
    long pkg = 0, code = -1;
    ASSERT_EQ(TovRegressionFromFile(&pkg, file.c_str(), &code), 0);
    EXPECT_NEAR(FittedKij(folder), 0.05, 1e-3);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(GeometricAndAdaptive, AnnealingFromFile, ::testing::Values(0, 2));

}  // namespace
