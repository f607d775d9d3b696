// States where a model has no physical answer fail the read; a read that
// answers code 0 gives a value that can be: positive volumes, densities,
// heat capacities, viscosities and speeds of sound, Cp >= Cv, Cp = dH/dT,
// enthalpies below 1e9 kJ/kmol in magnitude. Each case is a state where a
// model once answered an impossible value with code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

constexpr long kImpossibleCp = 10, kImpossibleCv = 11;

// Where the values are read: an object defined at the state, a phase object
// of a PT flash of a feed defined there (0 the feed, 1 the vapour, 2 the
// first liquid ...), or the bulk value of that flash.
enum class At { kObject, kPhase, kBulk };

struct ImpossibleCase {
    const char* label;
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    At where;
    long phaseTypeOrPosition;  // the object's phase type, or the flash position
    long liquids;              // liquids of the flash
    std::vector<long> ids;
    bool slope = false;  // also Cp = dH/dT (objects)
};

const std::vector<const char*> kIvUrea{"Water", "Ammonia", "Carbon Dioxide", "Urea", "AmmoniumCarbamate"};
const std::vector<const char*> kIvAcid{"Water", "Sulfuric Acid", "Sulfur Trioxide", "Disulfuric Acid"};
const std::vector<const char*> kIvSour{"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Nitrogen", "Methane"};
const std::vector<const char*> kIvWaterOil{"Methane", "n-Hexane", "Water"};
const std::vector<const char*> kIvClaus{
    "Water", "Hydrogen Sulfide", "Sulfur Dioxide", "Nitrogen", "Sulfur", "S2", "S3", "S4", "S5", "S6", "S7", "S8"};
const std::vector<double> kIvClausFeed{0.30, 0.02, 0.01, 0.50, 0.005, 0.02, 0.005, 0.005, 0.005, 0.04, 0.03, 0.06};
const std::vector<const char*> kIvSynGas{"Methane",  "Water",    "Carbon Dioxide",  "Carbon Monoxide",
                                         "Hydrogen", "Nitrogen", "Hydrogen Sulfide"};
const std::vector<double> kIvSynGasFeed{0.14, 0.14, 0.14, 0.14, 0.14, 0.15, 0.15};
const std::vector<const char*> kIvSulfolane{"Sulfolane", "Water", "Methane", "Propane", "n-Hexane"};
const std::vector<double> kIvSulfolaneFeed{1.0 / 17, 3.0 / 17, 5.0 / 17, 2.0 / 17, 6.0 / 17};
const std::vector<const char*> kIvAmine{"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Methyldiethanolamine"};
const std::vector<double> kIvAmineFeed{0.85, 0.02, 0.01, 0.12};
const std::vector<const char*> kIvPolar{"Methanol", "Ethylene Glycol", "Toluene", "Ammonia", "Water"};
const std::vector<double> kIvThirds{1.0 / 3, 1.0 / 3, 1.0 / 3};
const std::vector<double> kIvEven{0.25, 0.25, 0.25, 0.25};
const std::vector<double> kIvFifths{0.2, 0.2, 0.2, 0.2, 0.2};

const ImpossibleCase kImpossibleCases[] = {
    // The carbamate correction outweighs every species' volume.
    {"Urea50 liquid", "Urea50", kIvUrea, {0.1, 0.5, 0.4, 0.0, 0.0}, 380.0, 30000.0, At::kObject, 1, 0, {2, 3, 52}},
    // Compounds without a standard liquid volume.
    {"S2 feed", "S2", kIvAcid, kIvEven, 300.0, 500.0, At::kPhase, 0, 1, {40, 52}},
    {"S2 flash liquid", "S2", kIvAcid, kIvEven, 300.0, 500.0, At::kPhase, 2, 1, {40}},
    {"S2 bulk", "S2", kIvAcid, kIvEven, 300.0, 500.0, At::kBulk, 0, 1, {40}},
    {"SULFON flash liquid", "SULFON", kIvAcid, {0.1, 0.1, 0.1, 0.7}, 700.0, 100.0, At::kPhase, 2, 1, {40}},
    // Acid species without gas-viscosity coefficients, in the vapour slot of a flash that finds no vapour.
    {"S2 flash vapour", "S2", kIvAcid, kIvEven, 300.0, 500.0, At::kPhase, 1, 1, {19, 52, 80}},
    // Compounds without a formation enthalpy have no reaction-basis offset.
    {"SULFON liquid", "SULFON", kIvAcid, kIvEven, 320.0, 100.0, At::kObject, 1, 0, {51}},
    // A phase without a value leaves the bulk without one.
    {"GasWaterMK2 bulk", "GasWaterMK2", kIvSour, kIvFifths, 290.0, 20000.0, At::kBulk, 0, 1, {10, 11, 22}},
    // A density root on the unstable branch of the equation.
    {"BWR water-rich", "BWR", kIvWaterOil, {0.35, 0.35, 0.3}, 300.0, 30000.0, At::kPhase, 3, 2,
     {1, 2, 3, 10, 11, 23}},
    // Sulfur species without the critical constants of the heat of vaporisation.
    {"Claus liquid", "Claus", kIvClaus, kIvClausFeed, 420.0, 150.0, At::kObject, 1, 0, {15}},
    {"Claus flash liquid", "Claus", kIvClaus, kIvClausFeed, 420.0, 150.0, At::kPhase, 2, 1, {15}},
    {"Claus bulk", "Claus", kIvClaus, kIvClausFeed, 420.0, 150.0, At::kBulk, 0, 1, {15}},
    // Above their boiling points the condensed compounds are gas-like, and a
    // condensed phase's Cv never exceeds its Cp.
    {"Gasification hot", "Gasification", kIvSynGas, kIvSynGasFeed, 1200.0, 2000.0, At::kObject, 1, 0, {10, 11},
     true},
    {"Gasification liquid", "Gasification", kIvSynGas, kIvSynGasFeed, 450.0, 2000.0, At::kObject, 1, 0, {10, 11},
     true},
    {"Gasification_2010 liquid", "Gasification_2010", {"Water", "Propane"}, {0.5, 0.5}, 350.0, 2000.0, At::kObject, 1,
     0, {10, 11}},
    // The sulfolane liquid's Cp is the slope of its own enthalpy, its Cv was an
    // empirical one's; a phase the enthalpy has no value for has no Cp (not 0).
    {"SULFON flash liquid Cv", "SULFON", kIvSulfolane, kIvSulfolaneFeed, 320.0, 2000.0, At::kPhase, 2, 2, {10, 11}},
    {"SULFON liquid Cv", "SULFON", kIvSulfolane, kIvSulfolaneFeed, 320.0, 2000.0, At::kObject, 1, 0, {10, 11}, true},
    {"SULFON heavy liquid", "SULFON", kIvSulfolane, kIvSulfolaneFeed, 320.0, 2000.0, At::kObject, 2, 0, {10, 11}},
    {"SULFON feed", "SULFON", kIvSulfolane, kIvSulfolaneFeed, 700.0, 100.0, At::kObject, 6, 0, {10, 11}},
    // Far below a correlation's range or on a branch no phase has: a cold
    // liquid's heat capacities, a saturated-liquid fit below its range, a
    // conductivity blend outside its references.
    {"BWRS cold toluene", "BWRS", {"Toluene"}, {1.0}, 120.0, 500.0, At::kObject, 1, 0, {10, 11}},
    {"GasWater cold liquid", "GasWater", {"Water", "Methane"}, {0.5, 0.5}, 120.0, 500.0, At::kObject, 1, 0,
     {1, 2, 3}},
    {"Urea40 thin vapour", "Urea40", {"Carbon Dioxide", "Hydrogen", "Nitrogen", "n-Eicosane", "n-Hexadecane"},
     kIvFifths, 300.0, 1.0, At::kObject, 0, 0, {19, 20}},
    // The speciating amine packages replaced Cp by their own enthalpy's slope
    // and kept the Peng-Robinson Cv (Amine liquid Cp 102.9 against Cv 110.2).
    {"Amine hydrocarbon liquid", "Amine", kIvWaterOil, kIvThirds, 300.0, 1.0, At::kObject, 1, 0, {10, 11}, true},
    {"Amine polar liquid", "Amine", kIvPolar, kIvFifths, 300.0, 1.0, At::kObject, 1, 0, {10, 11}, true},
    {"Amine2 polar liquid", "Amine2", kIvPolar, kIvFifths, 300.0, 1.0, At::kObject, 1, 0, {10, 11}, true},
    {"Amine2 liquid", "Amine2", kIvAmine, kIvAmineFeed, 300.0, 1.0, At::kObject, 1, 0, {10, 11}, true},
    {"NH3FlueGasTreating polar liquid", "NH3FlueGasTreating", kIvPolar, kIvFifths, 300.0, 1.0, At::kObject, 1, 0,
     {10, 11}, true},
    // Far below the Lee-Kesler reference fluids' range the liquid's Cv lies
    // above its Cp.
    {"LK cold heavy liquid", "LK", {"Carbon Dioxide", "n-Nonadecane", "n-Octadecane"}, {0.27765, 0.20797, 0.51438},
     120.574, 1.11053, At::kObject, 1, 0, {10, 11}},
    {"Sour cold alcohol liquid", "Sour", {"Hydrogen", "1-Butanol", "Ethanol", "Triethylene Glycol",
     "Potassium Carbonate"}, {0.380206, 0.186186, 0.310865, 0.0612214, 0.0615214}, 129.547, 2.00605, At::kObject, 1,
     0, {10, 11}},
};

void PrintTo(const ImpossibleCase& c, std::ostream* os)
{
    *os << c.label;
}

bool ImpossibleUnlessPositive(long id)
{
    for (long k : {1L, 2L, 3L, 10L, 11L, 19L, 20L, 22L, 23L, 40L, 50L, 52L, 80L})
        if (id == k) return true;
    return false;
}

class ImpossibleValues : public ::testing::TestWithParam<ImpossibleCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage(GetParam().package, &pkg_));
        long code = -1;
        for (const char* name : GetParam().compounds) {
            TovAddCompound(&pkg_, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
    }
    void TearDown() override { hosttest::Terminate(); }

    long Define(long type, double T)
    {
        long obj = -1, code = -1;
        const long unitSet = 0;
        const ImpossibleCase& c = GetParam();
        TovDefineObject(&pkg_, &obj, &type, &c.P, &T, c.z.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        return obj;
    }

    double Read(long obj, long id, long* code)
    {
        double value = -1.0;
        const long one = 1, unitSet = 0;
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg_, &obj, &one, &id, &value, &unitSet, code);
        return value;
    }

    long pkg_ = -1;
};

TEST_P(ImpossibleValues, AreNeverAnsweredWithCodeZero)
{
    const ImpossibleCase& c = GetParam();
    std::vector<double> values(c.ids.size(), -1.0);
    std::vector<long> codes(c.ids.size(), -1);
    long obj = -1;
    if (c.where == At::kObject) {
        obj = Define(c.phaseTypeOrPosition, c.T);
        for (size_t k = 0; k < c.ids.size(); ++k) values[k] = Read(obj, c.ids[k], &codes[k]);
    } else {
        const long feed = Define(6, c.T);
        std::vector<long> phases(static_cast<size_t>(1 + c.liquids));
        for (long& phase : phases) phase = Define(6, c.T);
        std::vector<double> fractions(phases.size(), -1.0);
        const long init = 0, kind = 0, withSolid = 0, others = 0;
        long code = -1;
        TovEquilibriumObjectFlash(&pkg_, &init, &kind, &c.liquids, &withSolid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        // A flash whose result is no equilibrium refuses it, and one whose feed
        // holds a compound without a constant its phases need is refused by
        // name before it runs: then nothing is read.
        if (code < 0) {
            const std::string message = Message();
            EXPECT_TRUE(message.find("no usable one") != std::string::npos ||
                        message.find(" has no ") != std::string::npos)
                << c.label << ": " << message;
            return;
        }
        for (size_t k = 0; k < c.ids.size(); ++k) {
            if (c.where == At::kBulk) {
                const long one = 1, unitSet = 0;
                TovGetMultipleBulkObjectDoubleValues(&pkg_, &c.liquids, &withSolid, &others, &feed, phases.data(),
                                                     fractions.data(), &one, &c.ids[k], &values[k], &unitSet,
                                                     &codes[k]);
            } else {
                obj = c.phaseTypeOrPosition == 0 ? feed : phases[static_cast<size_t>(c.phaseTypeOrPosition - 1)];
                values[k] = Read(obj, c.ids[k], &codes[k]);
            }
        }
    }
    double cp = 0.0, cv = 0.0;
    bool haveCp = false, haveCv = false;
    for (size_t k = 0; k < c.ids.size(); ++k) {
        const long id = c.ids[k];
        if (codes[k] != 0) {
            // A refusal is an answer; a positive code would need its own rule.
            EXPECT_LT(codes[k], 0) << c.label << ", id " << id;
            continue;
        }
        EXPECT_TRUE(std::isfinite(values[k])) << c.label << ", id " << id;
        EXPECT_NE(values[k], -12321.0) << c.label << ", id " << id;
        if (ImpossibleUnlessPositive(id)) {
            EXPECT_GT(values[k], 0.0) << c.label << ", id " << id;
        }
        EXPECT_LT(std::fabs(values[k]), 1e9) << c.label << ", id " << id;
        // Denser than any liquid (mercury is 13,546 kg/m3).
        if (id == 3 || id == 40) {
            EXPECT_LT(values[k], 2e4) << c.label << ", id " << id;
        }
        if (id == kImpossibleCp) haveCp = true, cp = values[k];
        if (id == kImpossibleCv) haveCv = true, cv = values[k];
    }
    if (haveCp && haveCv) {
        EXPECT_GE(cp, cv * (1.0 - 1e-9)) << c.label;
    }
    if (c.slope && haveCp) {
        const double dT = 0.5;
        long code = -1;
        const double up = Read(Define(c.phaseTypeOrPosition, c.T + dT), 8, &code);
        ASSERT_EQ(code, 0) << Message();
        const double down = Read(Define(c.phaseTypeOrPosition, c.T - dT), 8, &code);
        ASSERT_EQ(code, 0) << Message();
        EXPECT_NEAR(cp, (up - down) / (2.0 * dT), 1e-3 * std::fabs(cp)) << c.label << ": Cp = dH/dT";
    }
}

// Cp is judged against Cv and the other way round whichever a host reads
// first: each read alone on a fresh object answers as it does after its
// partner, code and bits.
TEST_P(ImpossibleValues, HeatCapacitiesReadAloneAnswerAsAfterTheirPartner)
{
    const ImpossibleCase& c = GetParam();
    const bool both = std::count(c.ids.begin(), c.ids.end(), kImpossibleCp) > 0 &&
                      std::count(c.ids.begin(), c.ids.end(), kImpossibleCv) > 0;
    if (c.where != At::kObject || !both) GTEST_SKIP() << "no Cp and Cv of an object";
    for (const auto& [id, partner] : {std::pair{kImpossibleCp, kImpossibleCv}, std::pair{kImpossibleCv, kImpossibleCp}}) {
        long alone = -1, after = -1, partnerCode = -1;
        const double first = Read(Define(c.phaseTypeOrPosition, c.T), id, &alone);
        const long obj = Define(c.phaseTypeOrPosition, c.T);
        Read(obj, partner, &partnerCode);
        const double second = Read(obj, id, &after);
        EXPECT_EQ(alone, after) << c.label << ", id " << id << ": " << first << " alone, " << second << " after "
                                << partner;
        EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0)
            << c.label << ", id " << id << ": " << first << " alone, " << second << " after " << partner;
    }
}

INSTANTIATE_TEST_SUITE_P(SweepStates, ImpossibleValues, ::testing::ValuesIn(kImpossibleCases),
                         [](const ::testing::TestParamInfo<ImpossibleCase>& info) {
                             std::string name = info.param.label;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Liquid water's ranges in the gasification formation data end at 600 K;
// above that and above its critical temperature a condensed phase of it has
// no value of its own (extrapolating the ranges gave Cp near 136,000
// kJ/(kmol K) at 1200 K), so it takes the ideal gas's enthalpy, entropy and
// Cp together; inside its ranges it keeps the liquid's.
TEST(Gasification2010Water, AboveItsLiquidRangesAndCriticalPointTakesTheIdealGasValues)
{
    long pkg = -1, code = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Gasification_2010", &pkg));
    TovAddCompound(&pkg, "Water", &code);
    ASSERT_EQ(code, 0) << Message();
    const std::vector<long> ids{8, 9, 10, 12, 13, 14};  // H, S, Cp and their ideal-gas values
    for (const double T : {500.0, 700.0, 1200.0}) {
        long obj = -1;
        const long liquid = 1, unitSet = 0;
        const double P = 2000.0, z = 1.0;
        TovDefineObject(&pkg, &obj, &liquid, &P, &T, &z, &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
        std::vector<double> v(ids.size());
        const long n = static_cast<long>(ids.size());
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), v.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << T << " K: " << Message();
        if (T < 600.0) {
            EXPECT_GT(v[2], 1.5 * v[5]) << "the liquid's Cp at " << T << " K";
            continue;
        }
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(v[k], v[k + 3], 1e-9 * std::fabs(v[k + 3])) << T << " K, id " << ids[k];
    }
    hosttest::Terminate();
}

// The inert-solid package models solids: a volume from each compound's solid
// density. A fluid has none, so it is refused when added; a solid given with
// its density is taken.
TEST(InertSolidPackage, RefusesFluidsAndTakesSolids)
{
    long pkg = -1, code = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("SimpleSolid", &pkg));
    for (const char* fluid : {"Methane", "n-Hexane", "Water"}) {
        TovAddCompound(&pkg, fluid, &code);
        EXPECT_LT(code, 0) << fluid;
        const std::string message = Message();
        EXPECT_NE(message.find(fluid), std::string::npos) << message;
        EXPECT_NE(message.find("SolidDensity"), std::string::npos) << message;
    }
    const char* textNames[] = {"Name", "CASN"};
    const char* textValues[] = {"Silica", "7631-86-9"};
    const char* realNames[] = {"MolecularWeight", "SolidDensity", "SolidHeatCapacityA", "SolidHeatCapacityB",
                               "SolidHeatCapacityC"};
    const double reals[] = {60.08, 2650.0, 44.6, 0.0, 0.0};
    const long nText = 2, nInteger = 0, nReal = 5;
    TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                          nullptr, nullptr, &nReal, const_cast<char**>(realNames), reals, &code);
    ASSERT_EQ(code, 0) << Message();

    // The refused fluids left nothing behind: the solid is the package's only compound.
    long obj = -1;
    const long solid = 4, unitSet = 0;
    const double T = 300.0, P = 30000.0, z = 1.0;
    TovDefineObject(&pkg, &obj, &solid, &P, &T, &z, &unitSet, &code);
    ASSERT_EQ(code, 0) << Message();
    const std::vector<long> ids{2, 3, 1};
    std::vector<double> values(ids.size());
    const long n = static_cast<long>(ids.size());
    TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), values.data(), &unitSet, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_NEAR(values[0], 60.08 / 2650.0, 1e-12);
    EXPECT_NEAR(values[1], 2650.0, 1e-9);
    EXPECT_NEAR(values[2], P * values[0] / (8.31439 * T), 1e-12);
    hosttest::Terminate();
}

}  // namespace
