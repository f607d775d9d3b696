// Flash experiments along a composition path, read from case files and run
// on a live methane-propane Peng-Robinson package.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "regression/KYRExperiment.h"
#include "regression/KYRRegressionCase.h"
#include "regression/KYRRegressionRun.h"
#include "regression/RegressionSystem.h"
#include "tovpkg.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNc = 2;

using regressiontest::ReadText;

using Line = std::vector<double>;

// The report's lines (each starts with "\n") as numbers, split at the tabs.
std::vector<Line> Lines(const std::string& text)
{
    std::vector<Line> lines;
    size_t at = 0;
    while ((at = text.find('\n', at)) != std::string::npos) {
        const size_t end = text.find('\n', at + 1);
        const std::string body = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        Line values;
        size_t from = 0;
        for (size_t tab; (tab = body.find('\t', from)) != std::string::npos; from = tab + 1)
            values.push_back(tov::CAtof(body.substr(from, tab - from).c_str()));
        lines.push_back(values);
        at = end;
    }
    return lines;
}

struct Fluid {
    std::vector<std::pair<std::string, double>> specs;  // element name, value
    std::string composition;
};

struct Property {
    std::string name, phase;
};

class FlashExperiment : public regressiontest::StartedSystem {
protected:
    void SetUp() override
    {
        StartedSystem::SetUp();
        if (HasFatalFailure()) return;
        long code = 0;
        TovAddPkgFromName("Peng-Robinson", &package_, &code);
        ASSERT_EQ(code, 0);
        for (const char* name : {"METHANE", "PROPANE"}) {
            TovAddCompound(&package_, name, &code);
            ASSERT_EQ(code, 0) << name;
        }
    }
    // Writes the case, performs it and returns the experiment report.
    std::string Run(const Fluid& start, const Fluid& end, const std::string& positions,
                    const std::vector<Property>& properties, const char* action = "CalculateExperiment")
    {
        const fs::path report = folder_.Path() / "experiment.txt";
        std::ostringstream x;
        x << "<RegressionCase><Experiment>\n<ExperimentReportLocation>" << report.string()
          << "</ExperimentReportLocation>\n<PackageHandle>" << package_ << "</PackageHandle>\n<Calculate>x</Calculate>";
        const auto fluid = [&](const char* which, const Fluid& f) {
            x << "\n<" << which << ">x</" << which << ">";
            for (const auto& [name, value] : f.specs) x << "<" << name << ">" << tov::CFormat("%.17g", value) << "</" << name << ">";
            x << "<Composition>" << f.composition << "</Composition>";
        };
        fluid("StartingFluid", start);
        fluid("EndingFluid", end);
        x << "\n<Interpolate>" << positions << "</Interpolate>\n<Properties>x</Properties>";
        for (const Property& p : properties) x << "<SetProperty Phase=\"" << p.phase << "\">" << p.name << "</SetProperty>";
        x << "\n<" << action << "/></Experiment></RegressionCase>\n";
        const fs::path file = folder_.Path() / "case.xml";
        std::ofstream(file, std::ios::binary) << x.str();
        KYRRegressionCase regressionCase;
        ParseRegressionFile(regressionCase, file.string());
        EXPECT_EQ(regressionCase.message, "");
        return ReadText(report);
    }

    long ObjectCount()
    {
        long count = -1, code = 0;
        TovObjectGetCount(&package_, &count, &code);
        return count;
    }

    long package_ = -1;
};

TEST(ExperimentFlashKind, EveryPairInEitherOrder)
{
    struct Case {
        int32_t a, b, kind;
    } cases[] = {{-1, -2, 0}, {-1, -5, 1}, {-1, 8, 4}, {-2, -5, 5}, {-1, 9, 9}, {-2, 8, 16},
                 {-2, 9, -12321}, {-1, -1, -12321}, {8, 9, -12321}, {-5, 8, -12321}, {-2, -2, -12321}};
    for (const Case& c : cases) {
        EXPECT_EQ(ExperimentFlashKind(c.a, c.b), c.kind) << c.a << " " << c.b;
        EXPECT_EQ(ExperimentFlashKind(c.b, c.a), c.kind) << c.b << " " << c.a;
    }
}

// Each line: two specification values, three phase fractions, the mixture,
// then the vapour, liquid and aqueous compositions; from the last position
// to the first, so the starting fluid comes first.
TEST_F(FlashExperiment, PositionsAreWrittenFromTheStartingFluidToTheEndingFluid)
{
    const long objects = ObjectCount();
    for (const bool temperatureFirst : {true, false}) {
        const auto state = [&](double t, double p) {
            return temperatureFirst ? std::vector<std::pair<std::string, double>>{{"T", t}, {"P", p}}
                                    : std::vector<std::pair<std::string, double>>{{"P", p}, {"T", t}};
        };
        const std::string text = Run({state(200.0, 2000.0), "0.9 0.1"}, {state(250.0, 3000.0), "0.1 0.9"}, "0 0.5 1", {});
        const std::vector<Line> lines = Lines(text);
        ASSERT_EQ(lines.size(), 3u) << text;
        const double f[3] = {1.0, 0.5, 0.0};
        for (int k = 0; k < 3; ++k) {
            const Line& l = lines[k];
            ASSERT_EQ(l.size(), 5u + 4 * kNc) << text;
            const double t = f[k] * 200.0 + (1 - f[k]) * 250.0, p = f[k] * 2000.0 + (1 - f[k]) * 3000.0;
            EXPECT_DOUBLE_EQ(l[0], temperatureFirst ? t : p);
            EXPECT_DOUBLE_EQ(l[1], temperatureFirst ? p : t);
            EXPECT_NEAR(l[5], f[k] * 0.9 + (1 - f[k]) * 0.1, 1e-12);
            EXPECT_NEAR(l[2] + l[3] + l[4], 1.0, 1e-9);
            // Material balance of methane over the phases.
            EXPECT_NEAR(l[2] * l[7] + l[3] * l[9] + l[4] * l[11], l[5], 1e-6) << k;
        }
        EXPECT_GT(lines[0][2], 0.0);  // the methane-rich start boils at 200 K and 2000 kPa
        EXPECT_LT(lines[0][2], 1.0);
        EXPECT_DOUBLE_EQ(lines[2][2], 0.0);  // the propane-rich end is liquid at 250 K and 3000 kPa
    }
    EXPECT_EQ(ObjectCount(), objects);  // the four working objects are gone again
}

TEST_F(FlashExperiment, TemperatureWithEntropyIsNoFlash)
{
    const std::string text = Run({{{"T", 250.0}, {"S", 10.0}}, "0.5 0.5"}, {{{"T", 250.0}, {"S", 20.0}}, "0.5 0.5"},
                                 "0 1", {{"Temperature", "Bulk"}});
    EXPECT_EQ(text, "\nInvalid combination of intensive variables for flash calculations");
}

TEST_F(FlashExperiment, IncompleteFluidsAreRefused)
{
    const std::string shortComposition =
        Run({{{"T", 250.0}, {"P", 1000.0}}, "0.5"}, {{{"T", 250.0}, {"P", 1000.0}}, "0.5 0.5"}, "0 1", {});
    const std::string oneSpecification =
        Run({{{"T", 250.0}}, "0.5 0.5"}, {{{"T", 250.0}, {"P", 1000.0}}, "0.5 0.5"}, "0 1", {});
    for (const std::string& text : {shortComposition, oneSpecification})
        EXPECT_EQ(text.rfind("\nIncomplete experiment", 0), 0u) << text;
}

// Without flashes a temperature-pressure mixture is one liquid of the
// mixture's composition; with pressure and enthalpy it is flashed all the
// same.
TEST_F(FlashExperiment, NoFlashReportsOneLiquidButStillFlashesPressureAndEnthalpy)
{
    const Fluid a{{{"T", 200.0}, {"P", 2000.0}}, "0.5 0.5"};
    const std::vector<Property> props = {{"Enthalpy", "Bulk"}, {"Temperature", "Bulk"}, {"PhaseFrac", "Liquid1"}};
    const std::vector<Line> plain = Lines(Run(a, a, "0", props, "CalculateExperimentNoFlash"));
    ASSERT_EQ(plain.size(), 1u);
    const Line& p = plain[0];
    ASSERT_EQ(p.size(), 5u + 4 * kNc + 3);
    EXPECT_EQ((std::vector<double>{p[2], p[3], p[4]}), (std::vector<double>{0.0, 1.0, 0.0}));
    for (int phase = 0; phase < 3; ++phase)
        for (int i = 0; i < kNc; ++i) EXPECT_DOUBLE_EQ(p[7 + 2 * phase + i], 0.5) << phase;
    EXPECT_DOUBLE_EQ(p[14], 200.0);
    EXPECT_DOUBLE_EQ(p[15], 1.0);

    // The two-phase enthalpy of the same state, then the PH experiment from it.
    const std::vector<Line> flashed = Lines(Run(a, a, "0", props));
    ASSERT_EQ(flashed.size(), 1u);
    const double h = flashed[0][13];
    ASSERT_GT(flashed[0][2], 0.0);
    ASSERT_LT(flashed[0][2], 1.0);
    const Fluid ph{{{"P", 2000.0}, {"H", h}}, "0.5 0.5"};
    const std::vector<Line> back = Lines(Run(ph, ph, "0", props, "CalculateExperimentNoFlash"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(back[0][2], flashed[0][2], 1e-5);
    EXPECT_NEAR(back[0][14], 200.0, 1e-3);
    EXPECT_DOUBLE_EQ(back[0][15], back[0][3]);
}

// Every flash kind recovers the state of a temperature-pressure flash from
// the specifications that flash gives: the bulk temperature and pressure,
// enthalpy, entropy and vapour fraction read back agree.
TEST_F(FlashExperiment, EveryFlashKindReturnsToTheSameState)
{
    const double t = 210.0, p = 2500.0;
    const std::vector<Property> props = {{"Temperature", "Bulk"}, {"Pressure", "Bulk"}, {"Enthalpy", "Bulk"},
                                         {"Entropy", "Bulk"},     {"PhaseFrac", "Vapour"}};
    const Fluid tp{{{"T", t}, {"P", p}}, "0.4 0.6"};
    const std::vector<Line> reference = Lines(Run(tp, tp, "0", props));
    ASSERT_EQ(reference.size(), 1u);
    const Line& r = reference[0];
    const double h = r[15], s = r[16], v = r[17];
    ASSERT_GT(v, 0.05);
    ASSERT_LT(v, 0.95);
    struct Case {
        const char* name;
        Fluid fluid;
    } cases[] = {
        {"PV", {{{"P", p}, {"Fr", v}}, "0.4 0.6"}},  {"TV", {{{"Fr", v}, {"T", t}}, "0.4 0.6"}},
        {"PH", {{{"H", h}, {"P", p}}, "0.4 0.6"}},   {"PS", {{{"P", p}, {"S", s}}, "0.4 0.6"}},
        {"TH", {{{"T", t}, {"H", h}}, "0.4 0.6"}},
    };
    for (const Case& c : cases) {
        const std::vector<Line> lines = Lines(Run(c.fluid, c.fluid, "0", props));
        ASSERT_EQ(lines.size(), 1u) << c.name;
        const Line& l = lines[0];
        ASSERT_EQ(l.size(), r.size()) << c.name;
        EXPECT_NEAR(l[13], t, 1e-3) << c.name;
        EXPECT_NEAR(l[14], p, 1e-2) << c.name;
        EXPECT_NEAR(l[15], h, 1e-2 * std::max(1.0, std::fabs(h) * 1e-4)) << c.name;
        EXPECT_NEAR(l[16], s, 1e-4 * std::max(1.0, std::fabs(s))) << c.name;
        EXPECT_NEAR(l[2], v, 1e-5) << c.name;
        // The mixture, vapour and liquid compositions (there is no aqueous phase).
        for (int k = 5; k < 11; ++k) EXPECT_NEAR(l[k], r[k], 1e-5) << c.name << " column " << k;
        EXPECT_EQ(l[4], 0.0) << c.name;
    }
}

TEST_F(FlashExperiment, NegativeVapourFractionIsWrittenAsZero)
{
    const std::vector<Line> lines =
        Lines(Run({{{"P", 1000.0}, {"Fr", 0.5}}, "0.5 0.5"}, {{{"P", 1000.0}, {"Fr", -0.5}}, "0.5 0.5"}, "0 0.5", {}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0][1], 0.0);  // f = 0.5 interpolates to exactly 0
    EXPECT_DOUBLE_EQ(lines[1][1], 0.0);  // f = 0: -0.5, raised to 0
    EXPECT_NEAR(lines[1][2], 0.0, 1e-9);  // a bubble point
    EXPECT_GT(lines[1][3], 0.999);
}

// A per-compound property takes nc columns, a scalar one; a name the table
// lacks is left out and the others keep their own phases.
TEST_F(FlashExperiment, PropertyColumnsAndPhases)
{
    const Fluid f{{{"T", 200.0}, {"P", 2000.0}}, "0.5 0.5"};
    const std::vector<Property> props = {{"Viscosity", "Liquid1"},
                                         {"PhaseIdentity", "Vapour"},
                                         {"LnFugacityCoefficient", "Vapour"},
                                         {"LnFugacityCoefficient", "Liquid1"},
                                         {"LnFugacityCoefficient", "Bulk"},
                                         {"Composition", "Liquid1"}};
    const std::vector<Line> lines = Lines(Run(f, f, "0", props));
    ASSERT_EQ(lines.size(), 1u);
    const Line& l = lines[0];
    ASSERT_EQ(l.size(), 5u + 4 * kNc + 1 + 4 * kNc);
    EXPECT_GT(l[13], 0.0);  // liquid viscosity, Pa s
    EXPECT_LT(l[13], 1e-2);
    // Equal fugacities: ln phi_V + ln y = ln phi_L + ln x for each compound.
    for (int i = 0; i < kNc; ++i) {
        const double y = l[7 + i], x = l[9 + i];
        EXPECT_NEAR(l[14 + i] + std::log(y), l[16 + i] + std::log(x), 1e-5) << i;
        EXPECT_EQ(l[18 + i], kUndefinedValue);
        EXPECT_DOUBLE_EQ(l[20 + i], x);
    }
}

// A point of the path where the flash fails keeps its place with the
// markers in every column it could not fill.
TEST_F(FlashExperiment, FlashFailureWritesMarkers)
{
    const std::vector<Property> props = {{"Enthalpy", "Bulk"}, {"LnFugacity", "Vapour"}};
    const Fluid good{{{"P", 1000.0}, {"Fr", 0.5}}, "0.5 0.5"};
    const Fluid bad{{{"P", 30000.0}, {"Fr", 0.5}}, "0.5 0.5"};  // far above the two-phase region
    const std::vector<Line> lines = Lines(Run(good, bad, "0 1", props));
    ASSERT_EQ(lines.size(), 2u);
    const Line& ok = lines[0];
    const Line& failed = lines[1];
    ASSERT_EQ(failed.size(), ok.size());
    ASSERT_EQ(failed.size(), 5u + 4 * kNc + 1 + kNc);
    EXPECT_NE(ok[13], kUndefinedValue);
    EXPECT_DOUBLE_EQ(failed[0], 30000.0);
    EXPECT_DOUBLE_EQ(failed[1], 0.5);
    EXPECT_DOUBLE_EQ(failed[5], 0.5);
    EXPECT_DOUBLE_EQ(failed[6], 0.5);
    for (size_t k = 7; k < failed.size(); ++k) EXPECT_EQ(failed[k], kUndefinedValue) << k;
}

TEST_F(FlashExperiment, UnopenableReportUnknownPackageAndMissingExperiment)
{
    KYRExperiment x;
    x.reportLocation = (folder_.Path() / "no" / "such" / "folder.txt").string();
    x.packageHandle = package_;
    const long objects = ObjectCount();
    x.Calculate(true);
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_FALSE(fs::exists(x.reportLocation));

    x.reportLocation = (folder_.Path() / "no_package.txt").string();
    x.packageHandle = package_ + 7;
    x.fluids.resize(2);
    x.positions = {0.0};
    x.Calculate(true);
    EXPECT_EQ(ReadText(x.reportLocation), tov::CFormat("\nNo package with compounds has the handle %ld", package_ + 7));

    KYRRegressionCase c;
    CalculateExperiment(c, nullptr, true);
    EXPECT_EQ(c.message, "No experiment to calculate (the Experiment element is missing)");
}

}  // namespace
