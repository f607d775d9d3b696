// The built-in packages that speciate their liquid (urea, sulfuric acid,
// amine, sour water, electrolyte), each created by name with the compounds
// its documentation names: the database rows where the compound table has
// them, general compounds where the host is to add them. A PT flash in the
// package's working range succeeds and every fraction, phase composition and
// bulk value it gives is a finite number, never a marker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Array;
using hosttest::Define;
using hosttest::Message;
using hosttest::Object;

using hosttest::kComposition;
using hosttest::kCp;
using hosttest::kEnthalpy;
using hosttest::kEntropy;

// What a host gives for a compound the database does not carry with the
// constants the package needs. Test values with rounded literature
// magnitudes, not fitted data; UNIQUAC l follows from r and q
// (l = 5 (r - q) - (r - 1)). The neutral ammonium carbamate takes the sums
// of its two ions' r and q; in the 5lm package the same CAS number is the
// carbamate ion that its reactor forms with the ammonium ion.
struct GeneralCompound {
    const char* name;
    const char* cas;
    double mw, r, q;
    long charge;
    double antoineB;  // log10 P/kPa = 8 + B/T; 0: none given
};
const GeneralCompound kGeneralCompounds[] = {
    {"Ammonium carbamate", "1111-78-0", 78.07, 2.62, 2.57, 0, 0.0},
    {"Carbamate species", "1111-78-0", 60.03, 1.71, 1.58, -1, 0.0},
    {"Carbamate ion", "KYR-38", 60.03, 1.71, 1.58, -1, 0.0},
    {"Ammonium ion", "KYR-39", 18.04, 0.91, 0.99, 1, 0.0},
    {"Bicarbonate ion", "KYR-40", 61.02, 1.54, 1.44, -1, 0.0},
    {"Fourth ion", "KYR-41", 60.0, 1.5, 1.4, 0, 0.0},
    {"Carbonate ion", "-1000003", 60.01, 1.5, 1.4, -2, 0.0},
    {"Hydrogen ion", "-1000004", 1.008, 0.14, 0.2, 1, 0.0},
    {"Hydroxide ion", "-1000005", 17.01, 0.9, 1.0, -1, 0.0},
    // Urea as a host may give it, without an ideal-gas Cp.
    {"Urea without Cp", "57-13-6", 60.06, 2.13, 1.90, 0, 0.0},
    // The shipped acid rows have no vapour pressure, which the first model's
    // liquid reads.
    {"Sulfuric acid", "7664-93-9", 98.079, 3.0, 3.0, 0, -4000.0},
    {"Disulfuric acid", "7783-05-3", 178.14, 5.0, 5.0, 0, -4500.0},
    {"Product A", "KYR-35", 56.7, 2.0, 2.0, 0, -4200.0},
    {"Product B", "KYR-36", 56.7, 2.0, 2.0, 0, -4200.0},
    {"Product C", "KYR-37", 56.7, 2.0, 2.0, 0, -4200.0},
};

struct PackageCase {
    const char* label;
    const char* package;
    std::vector<const char*> compounds;  // database names, or names of kGeneralCompounds
    std::vector<double> z;
    double T;  // K
    double P;  // kPa
};

// The seven ion pseudo-compounds of the generation-5 urea packages after the
// given compounds, absent from the feed.
std::vector<const char*> WithUrea5Ions(std::vector<const char*> names)
{
    for (const char* ion : {"Carbamate ion", "Ammonium ion", "Bicarbonate ion", "Fourth ion", "Carbonate ion",
                            "Hydrogen ion", "Hydroxide ion"})
        names.push_back(ion);
    return names;
}
std::vector<double> WithoutUrea5Ions(std::vector<double> z)
{
    z.resize(z.size() + 7, 0.0);
    return z;
}

const PackageCase kPackageCases[] = {
    {"Urea40Synthesis", "Urea40",
     {"Water", "Ammonia", "Carbon Dioxide", "Urea", "Carbamate ion", "Ammonium ion", "Bicarbonate ion", "Fourth ion"},
     {0.3, 0.45, 0.2, 0.05, 0.0, 0.0, 0.0, 0.0}, 440.0, 14000.0},
    {"Urea50Synthesis", "Urea50",
     WithUrea5Ions({"Water", "Ammonia", "Carbon Dioxide", "Urea", "Ammonium carbamate"}),
     WithoutUrea5Ions({0.3, 0.45, 0.2, 0.05, 0.0}), 450.0, 14000.0},
    {"Urea50Recovery", "Urea50",
     WithUrea5Ions({"Water", "Ammonia", "Carbon Dioxide", "Urea", "Ammonium carbamate"}),
     WithoutUrea5Ions({0.6, 0.3, 0.1, 0.0, 0.0}), 380.0, 300.0},
    {"Urea50LM", "Urea50LM",
     WithUrea5Ions({"Water", "Ammonia", "Carbon Dioxide", "Urea", "Carbamate species"}),
     WithoutUrea5Ions({0.50, 0.35, 0.12, 0.03, 0.0}), 400.0, 1500.0},
    {"Urea6", "Urea6", {"Ammonia", "Carbon Dioxide", "Water", "Urea"}, {0.45, 0.2, 0.3, 0.05}, 440.0, 14000.0},
    {"MargulesU5", "MargulesU5", {"Water", "Ammonia", "Carbon Dioxide", "Urea"}, {0.6, 0.25, 0.1, 0.05}, 380.0,
     300.0},
    {"SULFON", "SULFON",
     {"Water", "Sulfur Trioxide", "Sulfuric acid", "Disulfuric acid", "Product A", "Product B", "Product C"},
     {0.7, 0.0, 0.25, 0.05, 0.0, 0.0, 0.0}, 400.0, 101.325},
    {"S2", "S2", {"Water", "Sulfuric Acid", "Sulfur Trioxide", "Disulfuric Acid"}, {0.5, 0.45, 0.05, 0.0}, 350.0,
     100.0},
    {"AmineMEA", "Amine", {"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Monoethanolamine"},
     {0.85, 0.02, 0.01, 0.12}, 320.0, 200.0},
    {"AmineMDEA", "Amine", {"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Methyldiethanolamine"},
     {0.85, 0.02, 0.01, 0.12}, 320.0, 200.0},
    {"Amine2", "Amine2", {"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Methyldiethanolamine"},
     {0.85, 0.02, 0.01, 0.12}, 320.0, 200.0},
    {"Amine2Carbonate", "Amine2", {"Water", "Carbon Dioxide", "Potassium Carbonate"}, {0.85, 0.05, 0.1}, 360.0,
     200.0},
    {"DIPA", "DIPA", {"Water", "Diisopropanolamine", "Carbon Dioxide", "Hydrogen Sulfide"}, {0.85, 0.12, 0.02, 0.01},
     320.0, 200.0},
    {"MDEA", "MDEA", {"Water", "Methyldiethanolamine", "Carbon Dioxide", "Hydrogen Sulfide"},
     {0.85, 0.12, 0.02, 0.01}, 320.0, 200.0},
    {"Sour", "Sour", {"Water", "Ammonia", "Carbon Dioxide", "Hydrogen Sulfide"}, {0.9, 0.04, 0.03, 0.03}, 330.0,
     200.0},
    {"MargulesSOUR", "MargulesSOUR", {"Water", "Ammonia", "Carbon Dioxide", "Hydrogen Sulfide", "Sulfur Dioxide"},
     {0.9, 0.04, 0.03, 0.02, 0.01}, 330.0, 200.0},
    {"NH3FlueGasTreating", "NH3FlueGasTreating", {"Water", "Ammonia", "Carbon Dioxide", "Sulfur Dioxide", "Nitrogen"},
     {0.8, 0.05, 0.05, 0.01, 0.09}, 320.0, 150.0},
    {"Benfield", "Benfield", {"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Potassium Carbonate"},
     {0.80, 0.10, 0.04, 0.06}, 370.0, 2000.0},
};

void AddGeneral(long pkg, const GeneralCompound& g, bool withUniquac = true)
{
    const char* textNames[] = {"Name", "CASN"};
    const char* textValues[] = {g.name, g.cas};
    const char* integerNames[] = {"ElectricCharge"};
    const long integers[] = {g.charge};
    const char* realNames[] = {"MolecularWeight", "CriticalTemperature", "CriticalPressure", "CriticalVolume",
                               "AcentricFactor",  "UNIQUACR",            "UNIQUACQ",         "UNIQUACL",
                               "Antoine5LogA",    "Antoine5LogB",        "Antoine5LogC",     "Antoine5LogD",
                               "Antoine5LogE",    "Antoine5LogTmin",     "Antoine5LogTmax"};
    const double l = 5.0 * (g.r - g.q) - (g.r - 1.0);
    const double reals[] = {g.mw, 900.0, 6000.0, 0.2, 0.5, g.r, g.q, l, 8.0, g.antoineB, 0.0, 0.0, 0.0, 200.0, 1000.0};
    const long nText = 2, nInteger = 1, nReal = g.antoineB != 0.0 ? 15 : (withUniquac ? 8 : 5);
    long code = -1;
    TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                          const_cast<char**>(integerNames), integers, &nReal, const_cast<char**>(realNames), reals,
                          &code);
    EXPECT_EQ(code, 0) << g.name << ": " << Message();
}

// withoutUniquac: general compounds given without UNIQUAC r, q and l.
long MakePackage(const PackageCase& c, const std::vector<std::string>& withoutUniquac = {})
{
    long pkg = -1, code = -1;
    TovAddPkgFromName(c.package, &pkg, &code);
    EXPECT_EQ(code, 0) << c.package << ": " << Message();
    for (const std::string name : c.compounds) {
        const GeneralCompound* general = nullptr;
        for (const GeneralCompound& g : kGeneralCompounds)
            if (name == g.name) general = &g;
        if (general != nullptr) {
            bool without = false;
            for (const std::string& w : withoutUniquac) without = without || w == name;
            AddGeneral(pkg, *general, !without);
            continue;
        }
        TovAddCompound(&pkg, name.c_str(), &code);
        EXPECT_EQ(code, 0) << name << ": " << Message();
    }
    return pkg;
}

class BuiltInChemistryFlash : public ::testing::TestWithParam<PackageCase> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh()); }
    void TearDown() override { hosttest::Terminate(); }
};

bool IsNumber(double v) { return std::isfinite(v) && v != hosttest::kMissing && v != -32767.0; }

TEST_P(BuiltInChemistryFlash, PtFlashInItsWorkingRangeGivesNumbers)
{
    const PackageCase& c = GetParam();
    ASSERT_EQ(c.compounds.size(), c.z.size());
    const long pkg = MakePackage(c);
    const long n = static_cast<long>(c.z.size());
    const long feed = Object(pkg, "Feed");
    // Room for a liquid split where the empty pair sets allow one.
    long phases[3] = {Object(pkg, "Vapour"), Object(pkg, "Liquid1"), Object(pkg, "Liquid2")};
    ASSERT_EQ(Define(pkg, feed, hosttest::kOverall, c.P, c.T, c.z), 0) << Message();
    const long init = 0, kind = hosttest::kPT, liq = 2, none = 0, nProps = 3, unitSet = 0;
    const long ids[3] = {kEnthalpy, kEntropy, kCp};
    double fractions[3] = {-1.0, -1.0, -1.0};
    double bulk[3] = {hosttest::kSentinel, hosttest::kSentinel, hosttest::kSentinel};
    long code = -1;
    TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liq, &none, &none, &feed, phases, fractions, &nProps, ids,
                                       bulk, &unitSet, &code);
    ASSERT_EQ(code, 0) << Message();
    double sum = 0.0;
    for (double f : fractions) {
        EXPECT_TRUE(std::isfinite(f) && f >= 0.0) << f;
        sum += f;
    }
    EXPECT_NEAR(sum, 1.0, 1e-9);
    for (size_t k = 0; k < 3; ++k) EXPECT_TRUE(IsNumber(bulk[k])) << "bulk id " << ids[k] << ": " << bulk[k];
    for (size_t p = 0; p < 3; ++p) {
        if (!(fractions[p] > 0.0)) continue;
        const std::vector<double> x = Array(pkg, phases[p], kComposition, n, &code);
        ASSERT_GE(code, 0) << Message();
        for (long i = 0; i < n; ++i) EXPECT_TRUE(IsNumber(x[static_cast<size_t>(i)])) << "phase " << p << " " << c.compounds[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, BuiltInChemistryFlash, ::testing::ValuesIn(kPackageCases),
                         [](const ::testing::TestParamInfo<PackageCase>& info) { return std::string(info.param.label); });

// Ammonium carbamate as the compound table ships it has no UNIQUAC constants
// (no public table gives them). The urea reactors form it in every liquid
// with ammonia and CO2, so its constants enter every ln gamma: the flash
// says which compound lacks which constants instead of answering numbers made
// from the missing marker.
TEST(BuiltInChemistryFlashRefusal, ShippedCarbamateNamesTheConstantsItLacks)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    PackageCase c = kPackageCases[3];
    ASSERT_EQ(std::string(c.compounds[4]), "Carbamate species");
    c.compounds[4] = "AmmoniumCarbamate";
    const long pkg = MakePackage(c);
    const long feed = Object(pkg, "Feed");
    long phases[2] = {Object(pkg, "Vapour"), Object(pkg, "Liquid")};
    ASSERT_EQ(Define(pkg, feed, hosttest::kOverall, c.P, c.T, c.z), 0) << Message();
    const long init = 0, kind = hosttest::kPT, liq = 1, none = 0;
    double fractions[2] = {-1.0, -1.0};
    long code = 0;
    TovEquilibriumObjectFlash(&pkg, &init, &kind, &liq, &none, &none, &feed, phases, fractions, &code);
    EXPECT_LT(code, 0);
    const std::string message = Message();
    EXPECT_NE(message.find("AmmoniumCarbamate has no UNIQUACR, UNIQUACQ or UNIQUACL"), std::string::npos) << message;
    hosttest::Terminate();
}

// The 5lm reactor forms only the ammonium and bicarbonate ions and the
// carbamate species; the other ion pseudo-compounds stay absent from every
// liquid it evaluates, so they need no UNIQUAC constants and do not change
// the answer.
TEST(BuiltInChemistryFlashAbsentIons, NeedNoUniquacConstants)
{
    const PackageCase& c = kPackageCases[3];
    ASSERT_EQ(std::string(c.package), "Urea50LM");
    std::vector<std::vector<double>> results;
    for (const std::vector<std::string>& without :
         {std::vector<std::string>{}, {"Carbamate ion", "Fourth ion", "Carbonate ion", "Hydrogen ion", "Hydroxide ion"}}) {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
        const long pkg = MakePackage(c, without);
        const long feed = Object(pkg, "Feed");
        long phases[2] = {Object(pkg, "Vapour"), Object(pkg, "Liquid")};
        ASSERT_EQ(Define(pkg, feed, hosttest::kOverall, c.P, c.T, c.z), 0) << Message();
        const long init = 0, kind = hosttest::kPT, liq = 1, none = 0;
        double fractions[2] = {-1.0, -1.0};
        long code = -1;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liq, &none, &none, &feed, phases, fractions, &code);
        ASSERT_EQ(code, 0) << Message();
        std::vector<double> result = {fractions[0]};
        const std::vector<double> lnPhi =
            Array(pkg, phases[1], hosttest::kLnFugacityCoefficient, static_cast<long>(c.z.size()), &code);
        ASSERT_GE(code, 0) << Message();
        result.insert(result.end(), lnPhi.begin(), lnPhi.begin() + 3);  // water, ammonia, CO2
        results.push_back(result);
        hosttest::Terminate();
    }
    EXPECT_GT(results[0][0], 0.0);
    for (size_t k = 0; k < results[0].size(); ++k) EXPECT_NEAR(results[1][k], results[0][k], 1e-9) << k;
}

// Urea given as a general compound without an ideal-gas Cp (no estimate
// without a boiling point): the ideal-gas enthalpy, entropy and Cp of every
// mixture holding it have no value, and a bulk read says so instead of
// answering a number made from the missing marker.
TEST(BuiltInChemistryFlashIdealGas, UreaWithoutCpHasNoBulkEntropy)
{
    PackageCase c = kPackageCases[0];
    ASSERT_EQ(std::string(c.package), "Urea40");
    ASSERT_EQ(std::string(c.compounds[3]), "Urea");
    for (const char* urea : {"Urea", "Urea without Cp"}) {
        SCOPED_TRACE(urea);
        ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
        c.compounds[3] = urea;
        const long pkg = MakePackage(c);
        const long feed = Object(pkg, "Feed");
        long phases[2] = {Object(pkg, "Vapour"), Object(pkg, "Liquid")};
        ASSERT_EQ(Define(pkg, feed, hosttest::kOverall, c.P, c.T, c.z), 0) << Message();
        const long init = 0, kind = hosttest::kPT, liq = 1, none = 0, unitSet = 0;
        const bool withCp = std::string(urea) == "Urea";
        for (const long id : {kEntropy, kEnthalpy, kCp}) {
            SCOPED_TRACE(id);
            const long nProps = 1;
            double fractions[2] = {-1.0, -1.0};
            double value = hosttest::kSentinel;
            long code = 0;
            TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liq, &none, &none, &feed, phases, fractions,
                                               &nProps, &id, &value, &unitSet, &code);
            // The vapour holds urea: its enthalpy, entropy and Cp all need
            // urea's ideal gas, and so does every bulk value made from them.
            if (withCp) {
                EXPECT_EQ(code, 0) << Message();
                EXPECT_TRUE(IsNumber(value) && std::fabs(value) < 1e7) << value;
            } else if (id != kCp) {
                EXPECT_LT(code, 0) << value;
                EXPECT_EQ(value, hosttest::kMissing);
                const std::string message = Message();
                EXPECT_NE(message.find("Urea without Cp has no ideal-gas Cp"), std::string::npos) << message;
            }
        }
        // A vapour holding it: its enthalpy and entropy come from its ideal gas.
        const long vapour = Object(pkg, "Urea vapour");
        ASSERT_EQ(Define(pkg, vapour, 0, 100.0, c.T, c.z), 0) << Message();
        const long n = 2, ids[2] = {kEnthalpy, kEntropy};
        double values[2] = {hosttest::kSentinel, hosttest::kSentinel};
        long code = 0;
        TovGetMultipleObjectDoubleValues(&pkg, &vapour, &n, ids, values, &code);
        if (withCp) {
            EXPECT_EQ(code, 0) << Message();
            for (double v : values) EXPECT_TRUE(IsNumber(v) && std::fabs(v) < 1e7) << v;
        } else {
            EXPECT_LT(code, 0);
            for (size_t k = 0; k < 2; ++k) EXPECT_EQ(values[k], hosttest::kMissing) << ids[k];
        }
        hosttest::Terminate();
    }
}

}  // namespace
