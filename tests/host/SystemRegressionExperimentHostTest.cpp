// A flash experiment run by a host through TovRegressionFromFile on its own
// package, checked against the same flashes made directly through the
// exports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "support/TempFolder.h"
#include "tovpkg.h"

namespace {

namespace fs = std::filesystem;

// Runs a five-point path between two fluids as an experiment case and compares each row of its
// tab-separated report with a flash made directly at the same conditions. RunCase writes the case
// into the fixture's folder and returns the report text; Lines turns that text into rows of
// numbers, which the test addresses by fixed column positions. Object counts taken before the run
// and after the test's own objects are released must agree, and a second run must reproduce the
// text exactly.
std::vector<std::vector<double>> Lines(const std::string& text)
{
    std::vector<std::vector<double>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<double> values;
        std::istringstream fields(line);
        std::string field;
        // Empty fields are dropped, so a doubled or trailing tab does not shift the columns that
        // the test indexes.
        while (std::getline(fields, field, '\t'))
            if (!field.empty()) values.push_back(std::strtod(field.c_str(), nullptr));
        lines.push_back(values);
    }
    return lines;
}

// The base session supplies the package handle that RunCase writes into the case, so it is set up
// first and torn down last.
class RegressionExperiment : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        PackageSession::SetUp();
        folder_ = fs::temp_directory_path() / ("tovpkg_experiment_" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        PackageSession::TearDown();
    }

    // A path from a methane-rich to a propane-rich fluid at falling
    // temperature, with the bulk enthalpy and the liquid's ln fugacity
    // coefficients reported.
    std::string RunCase()
    {
        const fs::path report = folder_ / "path.txt";
        std::ostringstream x;
        x << "<RegressionCase><Experiment><ExperimentReportLocation>" << report.string()
          << "</ExperimentReportLocation><PackageHandle>" << pkg << "</PackageHandle><Calculate>x</Calculate>"
          << "<StartingFluid>x</StartingFluid><P>2000</P><T>230</T><Composition>0.7 0.2 0.1</Composition>"
          << "<EndingFluid>x</EndingFluid><P>2000</P><T>250</T><Composition>0.2 0.2 0.6</Composition>"
          << "<DataPoint>5</DataPoint><Properties>x</Properties>"
          << "<SetProperty Phase='Bulk'>Enthalpy</SetProperty>"
          << "<SetProperty Phase='Liquid1'>LnFugacityCoefficient</SetProperty>"
          << "<CalculateExperiment/></Experiment></RegressionCase>";
        const fs::path file = folder_ / "case.xml";
        std::ofstream(file, std::ios::binary) << x.str();
        long code = -1;
        // These checks are EXPECT because ASSERT macros return without a value and cannot be used
        // in a function that returns a string.
        EXPECT_EQ(TovRegressionFromFile(&pkg, file.string().c_str(), &code), 0);
        EXPECT_EQ(code, 0);
        return tov::test::ReadFileText(report);
    }

    fs::path folder_;
};

TEST_F(RegressionExperiment, PathMatchesDirectFlashes)
{
    // The baseline is taken before the experiment and before the test registers its own four
    // objects.
    long objects = -1, code = 0;
    TovObjectGetCount(&pkg, &objects, &code);
    const std::string text = RunCase();
    const auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 5u) << text;

    long feed = Register("Feed");
    const long vapour = Register("V"), liquid = Register("L1"), aqueous = Register("L2");
    const long phases[3] = {vapour, liquid, aqueous};
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::vector<double>& l = lines[k];
        // Each row has 21 columns: pressure and temperature at 0 and 1, three phase fractions from
        // 2, four compositions of three from 5 (feed first, then vapour at 8), the enthalpy at 17
        // and three ln fugacity coefficients from 18.
        ASSERT_EQ(l.size(), 5u + 4 * 3 + 1 + 3) << k;
        // f is the weight of the starting fluid and falls from 1 to 0 over the five rows. For k =
        // 1 it is 0.75, which gives a temperature of 235 and z = {0.575, 0.2, 0.225}.
        const double f = 1.0 - 0.25 * static_cast<double>(k);  // the starting fluid first
        const std::vector<double> z = {0.2 + 0.5 * f, 0.2, 0.6 - 0.5 * f};
        EXPECT_DOUBLE_EQ(l[0], 2000.0);
        EXPECT_NEAR(l[1], 250.0 - 20.0 * f, 1e-9);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(l[5 + i], z[i], 1e-12);

        ASSERT_EQ(Define(feed, 1, 2000.0, l[1], z), 0) << hosttest::Message();
        const long kind = 0, liquids = 2, solid = 0, others = 0, init = 0, one = 1, h = 8, units = 0;
        double fractions[3] = {0.0, 0.0, 0.0}, enthalpy = 0.0;
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases, fractions,
                                           &one, &h, &enthalpy, &units, &code);
        ASSERT_EQ(code, 0) << hosttest::Message();
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(l[2 + j], fractions[j], 1e-9) << k << " phase " << j;
        // The absolute term keeps the tolerance above zero when the enthalpy itself is close to
        // zero.
        EXPECT_NEAR(l[17], enthalpy, 1e-6 * std::fabs(enthalpy) + 1e-6) << k;
        const std::vector<double> x = hosttest::Array(pkg, liquid, 4, 3, &code);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(l[18 + i], x[i], 1e-9) << k;
        const std::vector<double> y = hosttest::Array(pkg, vapour, -4, 3, &code);
        // The vapour composition is compared only where the direct flash found vapour.
        if (fractions[0] > 0.0) {
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(l[8 + i], y[i], 1e-9) << k;
        }
    }
    EXPECT_GT(lines.front()[2], lines.back()[2] + 0.3);  // the methane-rich start holds the most vapour

    for (long object : {feed, vapour, liquid, aqueous}) TovUnregisterObject(&pkg, &object, &code);
    long after = -1;
    TovObjectGetCount(&pkg, &after, &code);
    EXPECT_EQ(after, objects);  // the experiment left no object behind

    // The same case again writes the same report.
    EXPECT_EQ(RunCase(), text);
}

}  // namespace
