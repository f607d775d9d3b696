// The ion composition of an amine or sour-water liquid as a host asks for it:
// "amineactualcomposition P T" on a loaded liquid feed answers the report the
// liquid model posts, with its species names and finite fractions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SpecialCommandSession.h"

namespace {

using hosttest::Message;

struct IonCase {
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    const char* command;
    int species;          // entries of the report: compounds and ions
    const char* ion;      // one species the speciated liquid names
};

// Fields of a report: count, names, then numbers, each ended by ";".
std::vector<std::string> ReportFields(const std::string& text)
{
    std::vector<std::string> fields;
    for (size_t at = 0, end; (end = text.find(';', at)) != std::string::npos; at = end + 1)
        fields.push_back(text.substr(at, end - at));
    return fields;
}

class IonComposition : public hosttest::SpecialCommandSession, public ::testing::WithParamInterface<IonCase> {};

TEST_P(IonComposition, AnswersThePostedReportOfTheLoadedLiquid)
{
    const IonCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(c.compounds, c.z, 200.0, 313.15, c.package));
    const hosttest::SpecialAnswer a = Run(c.command);
    EXPECT_EQ(a.code, 0) << Message();
    EXPECT_EQ(a.status, "OK");
    const std::vector<std::string> fields = ReportFields(a.result);
    ASSERT_FALSE(fields.empty()) << "empty result";
    EXPECT_EQ(fields[0], std::to_string(c.species)) << a.result;
    bool named = false;
    for (int k = 1; k <= c.species && k < static_cast<int>(fields.size()); ++k) named = named || fields[k] == c.ion;
    EXPECT_TRUE(named) << c.ion << " in " << a.result;
    // The first block holds the true mole fractions: finite, defined, summing to 1.
    ASSERT_GE(fields.size(), static_cast<size_t>(1 + 2 * c.species));
    double sum = 0.0;
    for (int k = 0; k < c.species; ++k) {
        const double x = std::stod(fields[static_cast<size_t>(1 + c.species + k)]);
        EXPECT_TRUE(std::isfinite(x) && x >= 0.0 && x <= 1.0) << k << ": " << x;
        sum += x;
    }
    EXPECT_NEAR(sum, 1.0, 1e-4) << a.result;
    EXPECT_EQ(a.result.find("-1.23210e+04"), std::string::npos) << a.result;
    // The same request at the same state answers the same report.
    EXPECT_EQ(Run(c.command).result, a.result);
}

const IonCase kIonCases[] = {
    // 27 wt% MEA at 40 C with CO2 and some H2S: five compounds and HCO3-, MEAH+, MEACarb, HS-.
    {"Amine",
     {"Water", "Monoethanolamine", "Carbon Dioxide", "Hydrogen Sulfide", "Methane"},
     {0.85, 0.10, 0.04, 0.0, 0.01},
     "amineactualcomposition 200 313.15",
     9,
     "MEACarb"},
    // Sour water: the four compounds and the eleven ions of the speciation.
    {"MargulesSOUR",
     {"Water", "Ammonia", "Carbon Dioxide", "Hydrogen Sulfide"},
     {0.95, 0.03, 0.015, 0.005},
     "AmineActualComposition 200 313.15",
     15,
     "NH4+"},
};

// A package whose liquid posts no report (Amine2's electrolyte classes, an
// equation of state) answered an empty text with "OK": no ions at all.
class NoIonComposition : public hosttest::SpecialCommandSession {};

TEST_F(NoIonComposition, IsRefusedNamingThePackage)
{
    const struct Case {
        const char* package;
        std::vector<const char*> compounds;
        std::vector<double> z;
    } cases[] = {
        {"Amine2", {"Water", "Monoethanolamine", "Carbon Dioxide"}, {0.85, 0.11, 0.04}},
        {"Peng-Robinson", {"Water", "Carbon Dioxide"}, {0.99, 0.01}},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Start(c.compounds, c.z, 200.0, 313.15, c.package));
        const hosttest::SpecialAnswer a = Run("amineactualcomposition 200 313.15");
        EXPECT_EQ(a.code, TOV_E_FAIL) << c.package;
        EXPECT_EQ(a.status, "Error") << c.package;
        EXPECT_EQ(a.result.rfind(std::string("Package \"") + c.package + "\" posts no ion composition", 0), 0u)
            << a.result;
        EXPECT_EQ(Message(), a.result) << c.package;
    }
}

INSTANTIATE_TEST_SUITE_P(Liquids, IonComposition, ::testing::ValuesIn(kIonCases),
                         [](const ::testing::TestParamInfo<IonCase>& info) { return std::string(info.param.package); });

}  // namespace
