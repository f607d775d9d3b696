// Model faults found by sweeping compound sets and states the other cases do
// not visit. Each row is a state where a model once answered code 0 with a
// value a host cannot use: a difference with the marker in it, a sum over the
// residuals of compounds without a root, the default of an unconverged root.
// A read there refuses, or gives a value inside its property's domain; where
// the model has the value, the read gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// Where a row reads: an object defined at the state with the row's phase
// type, a phase object of a PT flash (two liquids) of a feed defined there (0
// the feed, 1 the vapour, 2 the first liquid), or the bulk value of that flash.
enum class MfWhere { kObject, kPhase, kBulk };

constexpr long kMfLnPhi = 4, kMfLnGamma = 5, kMfLnStdF = 6,
               kMfLnF = 7;

bool MfPerCompound(long id)
{
    return id == kMfLnPhi || id == kMfLnGamma || id == kMfLnStdF ||
           id == kMfLnF;
}

// The domain a usable value of the id lies in.
bool MfInDomain(long id, double v)
{
    if (!std::isfinite(v) || v == -12321.0 || v == -32767.0) return false;
    if (MfPerCompound(id)) return std::fabs(v) <= 700.0;
    switch (id) {
    case 3:
        return v > 0.0 && v < 2e4;  // no liquid is denser than 20,000 kg/m3 (mercury is 13,546)
    case 1: case 2: case 10: case 11: case 19: case 20: case 22: case 52:
        return v > 0.0;
    case 8: case 9: case 15: case 16:
        return std::fabs(v) < 1e9;
    default:
        return true;
    }
}

struct ModelFaultRow {
    std::string label;
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;
    MfWhere where;
    long typeOrPosition;
    std::vector<long> ids;
    bool answers = false;  // the model has these values: the read must give them
};

void PrintTo(const ModelFaultRow& row, std::ostream* os) { *os << row.label; }

const std::vector<const char*> kMfGas{"Methane", "Ethane", "Propane", "n-Butane", "n-Hexane", "Water"};
const std::vector<double> kMfGasFeed{0.3, 0.1, 0.1, 0.1, 0.2, 0.2};

std::vector<ModelFaultRow> MfRows()
{
    std::vector<ModelFaultRow> rows;
    // ln gamma of the SRK family subtracts each pure compound's ln phi, which
    // has no value at some of these states: -12320.97 once read with code 0.
    const struct {
        const char* package;
        double T;
    } srkFamily[] = {{"SRK", 320.0},          {"RK", 320.0},          {"ZSRK", 320.0},      {"PSRK", 320.0},
                     {"ESRK", 320.0},         {"KabadiDannerTwu", 320.0}, {"MSRKExp", 320.0}, {"RefinerySRK", 320.0},
                     {"RefinerySRKLK", 320.0}, {"NGLPR", 600.0}};
    for (const auto& f : srkFamily) {
        for (long type : {2L, 3L, 4L, 6L, 99L})
            rows.push_back({std::string(f.package) + " type " + std::to_string(type), f.package, kMfGas, kMfGasFeed,
                            f.T, 2000.0, MfWhere::kObject, type, {kMfLnGamma}});
        rows.push_back({std::string(f.package) + " feed", f.package, kMfGas, kMfGasFeed, f.T, 2000.0, MfWhere::kPhase,
                        0, {kMfLnGamma}});
    }
    // An unconverged vapour root gave Z -1 and density -0.0554.
    rows.push_back({"GasWaterMK2 salt vapour", "GasWaterMK2", {"Potassium Carbonate"}, {1.0}, 300.0, 1.0,
                    MfWhere::kObject, 0, {1, 2, 3, 8, 10, 11}});
    // GasWater's liquid is water, whose fits were evaluated outside their
    // range: Z -7.7e-5 and density -253,666 kg/m3 at 120 K, a conductivity
    // of -1.98 W/(m K) and a viscosity of 1.6e-46 Pa s at 1200 K.
    const std::vector<const char*> gas{"Methane", "Carbon Dioxide", "Nitrogen", "Water"};
    const std::vector<double> gasFeed{0.6, 0.1, 0.1, 0.2};
    for (const char* package : {"GasWater", "GasWaterMK2"})
        for (const double T : {120.0, 1200.0}) {
            const std::string name = std::string(package) + " liquid " + std::to_string(static_cast<int>(T)) + " K";
            rows.push_back({name, package, gas, gasFeed, T, 500.0, MfWhere::kObject, 1, {1, 2, 3, 8, 10, 19, 20}});
            rows.push_back({name + " flash", package, gas, gasFeed, T, 500.0, MfWhere::kPhase, 2, {1, 2, 3, 19, 20}});
        }
    // The urea packages blend the ammonia and water conductivities linearly in
    // the acentric factor; heavy alkanes carried it to -0.00191 W/(m K).
    for (const char* package : {"Urea40", "Urea50", "Urea50LM"})
        rows.push_back({std::string(package) + " heavy vapour", package,
                        {"Carbon Dioxide", "Hydrogen", "Nitrogen", "n-Eicosane", "n-Hexadecane"},
                        {0.2, 0.2, 0.2, 0.2, 0.2}, 300.0, 1.0, MfWhere::kObject, 0, {19, 20}});
    // ZSRK's fitted propane co-volume, carried to 1200 K, nearly vanished:
    // a liquid of 41,483 kg/m3.
    rows.push_back({"ZSRK propane liquid 1200 K", "ZSRK", {"Propane"}, {1.0}, 1200.0, 5000.0, MfWhere::kObject, 1,
                    {1, 2, 3}});
    return rows;
}

class ModelFaults : public ::testing::TestWithParam<ModelFaultRow> {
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

    long pkg_ = -1;
};

TEST_P(ModelFaults, ReadsRefuseOrAnswerInsideTheDomain)
{
    const ModelFaultRow& row = GetParam();
    const long n = static_cast<long>(row.compounds.size());
    const long liquids = 2, withSolid = 0, others = 0, unitSet = 0;
    long obj = -1;
    std::vector<long> phases{-1, -1, -1};
    std::vector<double> fractions(3, -1.0);
    if (row.where == MfWhere::kObject) {
        obj = hosttest::Object(pkg_, "state");
        ASSERT_EQ(hosttest::Define(pkg_, obj, row.typeOrPosition, row.P, row.T, row.z), 0) << Message();
    } else {
        const long feed = hosttest::Object(pkg_, "feed");
        ASSERT_EQ(hosttest::Define(pkg_, feed, 6, row.P, row.T, row.z), 0) << Message();
        phases = {hosttest::Object(pkg_, "vapour"), hosttest::Object(pkg_, "liquid"), hosttest::Object(pkg_, "heavy")};
        const long init = 0, kind = 0;
        long code = -1;
        TovEquilibriumObjectFlash(&pkg_, &init, &kind, &liquids, &withSolid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        if (code < 0) return;  // a refused flash leaves nothing to read
        for (const double f : fractions) {
            EXPECT_GE(f, 0.0);
            EXPECT_LE(f, 1.0);
        }
        obj = row.typeOrPosition == 0 ? feed : phases[static_cast<size_t>(row.typeOrPosition - 1)];
        obj = row.where == MfWhere::kBulk ? feed : obj;
    }
    for (const long id : row.ids) {
        long code = -1;
        std::vector<double> values;
        if (MfPerCompound(id)) {
            values = hosttest::Array(pkg_, obj, id, n, &code);
        } else if (row.where == MfWhere::kBulk) {
            values.assign(1, -1.0);
            const long one = 1;
            TovGetMultipleBulkObjectDoubleValues(&pkg_, &liquids, &withSolid, &others, &obj, phases.data(),
                                                 fractions.data(), &one, &id, values.data(), &unitSet, &code);
        } else {
            values.assign(1, -1.0);
            const long one = 1;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg_, &obj, &one, &id, values.data(), &unitSet, &code);
        }
        const std::string message = Message();
        if (row.answers) {
            EXPECT_EQ(code, 0) << "id " << id << ": " << message;
        }
        if (code < 0) continue;
        for (size_t k = 0; k < values.size(); ++k) {
            // A positive code names the entries it leaves without a value: the marker, nothing else.
            if (code > 0 && values[k] == -12321.0) continue;
            EXPECT_TRUE(MfInDomain(id, values[k])) << "id " << id << " entry " << k << ": " << values[k]
                                                 << " with code " << code;
        }
    }
}

// At 700 K and 100 kPa the steam packages' gas is one vapour. The feed's
// enthalpy once summed the residuals of compounds whose Z has no value for
// the feed's phase type (H -7.1e6 against the vapour's 56,862.7 kJ/kmol):
// the feed and a type-6 object give the vapour's values or none.
TEST(SteamFeedEnthalpy, IsTheVapoursOrNone)
{
    const std::vector<const char*> compounds{"Water", "Methane", "Carbon Dioxide"};
    const std::vector<double> z{0.9, 0.05, 0.05};
    const std::vector<long> ids{8, 10, 15};  // H, Cp, residual H
    const long n = static_cast<long>(ids.size()), unitSet = 0;
    for (const char* package : {"Steam95", "Steam97"}) {
        SCOPED_TRACE(package);
        long pkg = -1, code = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage(package, &pkg));
        for (const char* name : compounds) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        const long feed = hosttest::Object(pkg, "feed"), state = hosttest::Object(pkg, "state");
        std::vector<long> phases{hosttest::Object(pkg, "vapour"), hosttest::Object(pkg, "liquid")};
        std::vector<double> fractions(2, -1.0);
        ASSERT_EQ(hosttest::Define(pkg, feed, 6, 100.0, 700.0, z), 0) << Message();
        ASSERT_EQ(hosttest::Define(pkg, state, 6, 100.0, 700.0, z), 0) << Message();
        const long init = 0, kind = 0, liquids = 1, withSolid = 0, others = 0;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &withSolid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        ASSERT_EQ(code, 0) << Message();
        ASSERT_NEAR(fractions[0], 1.0, 1e-12);
        std::vector<double> vapour(ids.size()), bulk(ids.size());
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &phases[0], &n, ids.data(), vapour.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
        TovGetMultipleBulkObjectDoubleValues(&pkg, &liquids, &withSolid, &others, &feed, phases.data(),
                                             fractions.data(), &n, ids.data(), bulk.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
        for (size_t k = 0; k < ids.size(); ++k) EXPECT_NEAR(bulk[k], vapour[k], 1e-9 * std::fabs(vapour[k]));
        for (const long obj : {feed, state})
            for (size_t k = 0; k < ids.size(); ++k) {
                double v = -1.0;
                const long one = 1;
                TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &one, &ids[k], &v, &unitSet, &code);
                if (code == 0) {
                    EXPECT_NEAR(v, vapour[k], 1e-6 * std::fabs(vapour[k])) << "object " << obj << ", id " << ids[k];
                }
            }
        hosttest::Terminate();
    }
}

INSTANTIATE_TEST_SUITE_P(SweepStates, ModelFaults, ::testing::ValuesIn(MfRows()),
                         [](const ::testing::TestParamInfo<ModelFaultRow>& info) {
                             std::string name = info.param.label;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace

namespace {

// The Zudkevitch-Joffe SRK fits the co-volume of its light compounds as
// b(T): Cp, the expansivity and ln phi's slope must be those of its own H and
// V (Cp once read 81.1 against dH/dT 121.7 for liquid CO2). Each compound is
// also read with the plain SRK, where b is constant.
struct CoVolumeSlopeRow {
    const char* package;
    const char* compound;
    double T, P;
    long phaseType;
};

const CoVolumeSlopeRow kCoVolumeSlopeRows[] = {
    {"ZSRK", "Carbon Dioxide", 250.0, 5000.0, 1},   {"ZSRK", "Hydrogen Sulfide", 300.0, 5000.0, 1},
    {"ZSRK", "Propane", 300.0, 5000.0, 1},          {"ZSRK", "Propane", 400.0, 500.0, 0},
    {"ZSRK", "Carbon Dioxide", 320.0, 2000.0, 0},   {"ZSRK", "Propane", 440.0, 2000.0, 0},
    {"ZSRK", "Hydrogen Sulfide", 460.0, 5000.0, 0}, {"ZSRK", "Propane", 700.0, 5000.0, 0},
    {"SRK", "Carbon Dioxide", 250.0, 5000.0, 1},
    {"SRK", "Propane", 300.0, 5000.0, 1},
};

TEST(ZsrkFittedCoVolumes, HeatCapacityExpansivityAndLnPhiSlopeFollowHAndV)
{
    constexpr double kR = 8.31439, dT = 0.05;
    const std::vector<long> ids{8, 10, 11, 15, 2, 29};  // H, Cp, Cv, HR, V, (1/V) dV/dT; then ln phi
    for (const CoVolumeSlopeRow& row : kCoVolumeSlopeRows) {
        SCOPED_TRACE(std::string(row.package) + " " + row.compound + " " + std::to_string(row.T) + " K");
        long pkg = -1, code = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage(row.package, &pkg));
        TovAddCompound(&pkg, row.compound, &code);
        ASSERT_EQ(code, 0) << Message();
        const long obj = hosttest::Object(pkg, "state");
        const auto read = [&](double T) {
            EXPECT_EQ(hosttest::Define(pkg, obj, row.phaseType, row.P, T, {1.0}), 0) << Message();
            std::vector<double> v(ids.size(), -1.0);
            const long n = static_cast<long>(ids.size()), unitSet = 0;
            long readCode = -1;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), v.data(), &unitSet, &readCode);
            EXPECT_EQ(readCode, 0) << Message();
            v.push_back(hosttest::Array(pkg, obj, 4, 1, &readCode)[0]);
            EXPECT_EQ(readCode, 0) << Message();
            return v;
        };
        const std::vector<double> at = read(row.T), up = read(row.T + dT), down = read(row.T - dT);
        const double cp = at[1], cv = at[2], hr = at[3], V = at[4], expansivity = at[5];
        EXPECT_NEAR(cp, (up[0] - down[0]) / (2.0 * dT), 1e-2 * cp) << "Cp = dH/dT";
        EXPECT_GE(cp, cv);
        EXPECT_GT(cv, 0.0);
        EXPECT_NEAR(expansivity, (up[4] - down[4]) / (2.0 * dT * V), 1e-2 * std::fabs(expansivity))
            << "(1/V) dV/dT";
        // A pure compound's H^R = -R T^2 d ln phi / dT at constant P.
        const double slope = (up[6] - down[6]) / (2.0 * dT);
        EXPECT_NEAR(hr, -kR * row.T * row.T * slope, 1e-2 * std::fabs(hr) + 1.0) << "H from d ln phi/dT";
        hosttest::Terminate();
    }
}

}  // namespace

namespace {

// A read depends on the state alone, not on what was computed before it. The
// Lee-Kesler roots were kept per fluid for a reduced pressure within 1e-12 of
// the one asked: near 20 Pa (Pr 2.5e-6) a flash's last iterate was served, so
// the liquid's speed of sound after a T-V flash failed once and then read
// 2129.18 with code 0. Every read of a phase answers as a fresh object at the
// phase's own state does.
TEST(LeeKeslerReads, DependOnTheStateAloneAfterAFlash)
{
    const std::vector<long> ids{1, 2, 8, 10, 11, 22, 23, 24};
    const long n = static_cast<long>(ids.size()), unitSet = 0;
    for (const char* package : {"LK", "LKP"}) {
        SCOPED_TRACE(package);
        long pkg = -1, code = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage(package, &pkg));
        TovAddCompound(&pkg, "Ethylene Glycol", &code);
        ASSERT_EQ(code, 0) << Message();
        const long feed = hosttest::Object(pkg, "feed");
        std::vector<long> phases{hosttest::Object(pkg, "vapour"), hosttest::Object(pkg, "liquid")};
        std::vector<double> fractions{0.5, -1.0};
        ASSERT_EQ(hosttest::Define(pkg, feed, 6, 100.0, 300.0, {1.0}), 0) << Message();
        const long init = 0, kind = 5, liquids = 1, withSolid = 0, others = 0;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &withSolid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        ASSERT_EQ(code, 0) << Message();
        for (size_t p = 0; p < phases.size(); ++p) {
            SCOPED_TRACE(p == 0 ? "vapour" : "liquid");
            const long type = static_cast<long>(p);
            double T = -1.0, P = -1.0;
            const long tId = -2, pId = -1, one = 1;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &phases[p], &one, &tId, &T, &unitSet, &code);
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &phases[p], &one, &pId, &P, &unitSet, &code);
            std::vector<double> first(ids.size()), again(ids.size()), fresh(ids.size());
            std::vector<long> firstCodes(ids.size()), againCodes(ids.size());
            for (size_t k = 0; k < ids.size(); ++k)
                TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &phases[p], &one, &ids[k], &first[k], &unitSet,
                                                         &firstCodes[k]);
            for (size_t k = 0; k < ids.size(); ++k)
                TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &phases[p], &one, &ids[k], &again[k], &unitSet,
                                                         &againCodes[k]);
            const long obj = hosttest::Object(pkg, p == 0 ? "fresh vapour" : "fresh liquid");
            ASSERT_EQ(hosttest::Define(pkg, obj, type, P, T, {1.0}), 0) << Message();
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), fresh.data(), &unitSet, &code);
            for (size_t k = 0; k < ids.size(); ++k) {
                EXPECT_EQ(firstCodes[k], 0) << "id " << ids[k];
                EXPECT_EQ(againCodes[k], firstCodes[k]) << "id " << ids[k];
                EXPECT_EQ(again[k], first[k]) << "id " << ids[k];
                EXPECT_NEAR(fresh[k], first[k], 1e-9 * std::fabs(first[k])) << "id " << ids[k];
            }
        }
        hosttest::Terminate();
    }
}

}  // namespace

namespace {

// A compound added without a radius of gyration gets the estimate from its
// critical volume, which the fit takes in cm3/mol: in m3/kmol it gave 0 for
// every ordinary compound. The estimate is within 3 % of the shipped radii of
// compounds it suits.
TEST(RadiusOfGyrationEstimate, IsWithinThreePercentOfTheShippedRadii)
{
    long pkg = -1, code = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("HaydenOConnell", &pkg));
    const char* kNames = "MolecularWeight NormalBoilingPoint CriticalTemperature CriticalPressure CriticalVolume "
                         "AcentricFactor RadiusOfGyration";
    const char* realNames[] = {"MolecularWeight", "NormalBoilingPoint", "CriticalTemperature",
                               "CriticalPressure", "CriticalVolume",     "AcentricFactor"};
    long index = 0;
    for (const char* compound : {"Propane", "n-Butane", "n-Hexane", "Benzene"}) {
        SCOPED_TRACE(compound);
        double shipped[7] = {};
        const long count = 7;
        TovCompoundDoubleProperty1(&pkg, compound, kNames, shipped, &count, &code);
        ASSERT_EQ(code, 0) << Message();
        ASSERT_GT(shipped[6], 0.0);
        const std::string name = std::string("estimated ") + compound;
        const char* textNames[] = {"Name"};
        const char* textValues[] = {name.c_str()};
        const long nText = 1, nInteger = 0, nReal = 6;
        TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                              nullptr, nullptr, &nReal, const_cast<char**>(realNames), shipped, &code);
        ASSERT_GE(code, 0) << Message();
        double radius = -1.0;
        const long one = 1;
        TovSelectedCompoundDoubleProperty(&pkg, &index, "RadiusOfGyration", &radius, &one, &code);
        ASSERT_EQ(code, 0) << Message();
        EXPECT_NEAR(radius, shipped[6], 0.03 * shipped[6]);
        ++index;
    }
    hosttest::Terminate();
}

}  // namespace

namespace {

// Flashes that answered code 0 with a phase no equation of state has: a
// Lee-Kesler vapour blended from the simple fluid's vapour root and the
// reference fluid's liquid root (Z -0.171 after a T-H flash of n-decane,
// -0.117 after a P-V flash of ethylene glycol). A flash that answers gives
// phases with Z and density above 0, fractions in [0, 1]. So does the
// Steam97 bubble point of a mixture with carbon monoxide at 1 kPa, once found
// at 56.9 K with a liquid H of -4.83e13 kJ/kmol.
struct FlashPhaseRow {
    const char* package;
    std::vector<const char*> compounds;
    long kind;  // 16 T-H at the H of the gas at (T, P); 1 P-V and 2 bubble T at vapour fraction V
    double T, P, V;
};

const FlashPhaseRow kFlashPhaseRows[] = {
    {"LK", {"n-Decane"}, 16, 300.0, 1.0, 0.0},
    {"LKP", {"n-Decane"}, 16, 300.0, 1.0, 0.0},
    {"LKP", {"Ethylene Glycol"}, 1, 300.0, 500.0, 0.5},
    {"LK", {"Ethylene Glycol"}, 1, 300.0, 500.0, 0.5},
    {"Steam97",
     {"Toluene", "Methanol", "Ethylene Glycol", "Ammonia", "Water", "Carbon Monoxide"},
     2,
     300.0,
     1.0,
     0.0},
};

TEST(FlashPhases, HaveAPositiveZAndDensity)
{
    const long unitSet = 0;
    for (const FlashPhaseRow& row : kFlashPhaseRows) {
        SCOPED_TRACE(std::string(row.package) + " " + row.compounds[0] + " kind " + std::to_string(row.kind));
        long pkg = -1, code = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage(row.package, &pkg));
        for (const char* name : row.compounds) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        const std::vector<double> z(row.compounds.size(), 1.0 / static_cast<double>(row.compounds.size()));
        const long feed = hosttest::Object(pkg, "feed");
        std::vector<long> phases{hosttest::Object(pkg, "vapour"), hosttest::Object(pkg, "liquid")};
        std::vector<double> fractions{row.V, -1.0};
        ASSERT_EQ(hosttest::Define(pkg, feed, row.kind == 16 ? 0 : 6, row.P, row.T, z), 0) << Message();
        if (row.kind == 16) {
            double H = 0.0;
            const long one = 1, id = 8;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &one, &id, &H, &unitSet, &code);
            ASSERT_EQ(code, 0) << Message();
            TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &one, &id, &H, &unitSet, &code);
            ASSERT_EQ(code, 0) << Message();
        }
        const long init = 0, liquids = 1, withSolid = 0, others = 0;
        TovEquilibriumObjectFlash(&pkg, &init, &row.kind, &liquids, &withSolid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        if (code >= 0) {
            for (size_t p = 0; p < phases.size(); ++p) {
                EXPECT_GE(fractions[p], 0.0);
                EXPECT_LE(fractions[p], 1.0);
                if (!(fractions[p] > 0.0)) continue;
                for (const long id : {1L, 3L, 8L}) {
                    double v = -1.0;
                    const long one = 1;
                    long readCode = -1;
                    TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &phases[p], &one, &id, &v, &unitSet, &readCode);
                    EXPECT_EQ(readCode, 0) << "phase " << p << ", id " << id << ": " << Message();
                    if (id == 8) {
                        EXPECT_LT(std::fabs(v), 1e9) << "phase " << p << " enthalpy";
                    } else {
                        EXPECT_GT(v, 0.0) << "phase " << p << " (fraction " << fractions[p] << "), id " << id;
                    }
                }
            }
        }
        hosttest::Terminate();
    }
}

}  // namespace

namespace {

// A general compound the package takes without a constant its classes read
// (methane without an acentric factor, which the Peng-Robinson alpha needs
// and nothing given estimates) answered 0, and every later flash failed.
// The add names what will lack with the positive code; given whole, it is 0.
TEST(GeneralCompoundAdd, NamesAConstantThePackageWillLack)
{
    const struct {
        const char* label;
        std::vector<const char*> names;
        std::vector<double> values;
        long code;
    } rows[] = {
        {"critical constants alone",
         {"MolecularWeight", "CriticalTemperature", "CriticalPressure", "CriticalVolume"},
         {16.043, 190.56, 4599.0, 0.0986},
         TOV_S_MISSING_ENTRIES},
        {"with a boiling point and an acentric factor",
         {"MolecularWeight", "NormalBoilingPoint", "CriticalTemperature", "CriticalPressure", "CriticalVolume",
          "AcentricFactor"},
         {16.043, 111.66, 190.56, 4599.0, 0.0986, 0.011},
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        long pkg = -1, code = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Peng-Robinson", &pkg));
        const char* textNames[] = {"Name"};
        const char* textValues[] = {"My Methane"};
        const long nText = 1, nInteger = 0, nReal = static_cast<long>(row.names.size());
        TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                              nullptr, nullptr, &nReal, const_cast<char**>(row.names.data()), row.values.data(),
                              &code);
        const std::string message = Message();
        EXPECT_EQ(code, row.code) << message;
        if (row.code != 0) {
            EXPECT_NE(message.find("TovStdPengRobinsonAlpha: compound My Methane has no AcentricFactor"),
                      std::string::npos)
                << message;
        }
        long count = -1;
        TovGetSelectedCompoundCount(&pkg, &count, &code);
        EXPECT_EQ(count, 1) << "the compound is taken either way";
        hosttest::Terminate();
    }
}

}  // namespace

namespace {

// GasWater's vapour is a truncated second-virial gas. Potassium carbonate's
// estimated constants (negative acentric factor) give B P / (R T) near 195 at
// 3.5 MPa: H once read 4,284,116 kJ/kmol, falling with T, and the residual Cv
// -6.4e6, with code 0 after a PT flash, while Cp alone refused. Its gravity
// of 4.77 also gives a negative pseudo-critical pressure, whose Z root is a
// negative density (Z 2.73). Such a gas has none of these values; methane
// beside it keeps them.
struct VirialRangeRow {
    const char* compound;
    double T;
    bool answers;
};

const VirialRangeRow kVirialRangeRows[] = {
    {"Potassium Carbonate", 430.0, false},
    {"Potassium Carbonate", 700.0, false},
    {"Methane", 430.0, true},
};

TEST(GasWaterVirialVapour, ReadsFailWhereTheSeriesIsNoCorrection)
{
    constexpr double kP = 3505.69;
    const std::vector<long> ids{1, 2, 8, 9, 15, 16, 17, 18};  // Z, V, H, S and the residual H, S, Cp, Cv
    const long unitSet = 0, one = 1;
    for (const VirialRangeRow& row : kVirialRangeRows) {
        SCOPED_TRACE(std::string(row.compound) + " " + std::to_string(row.T) + " K");
        long pkg = -1, code = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("GasWater", &pkg));
        TovAddCompound(&pkg, row.compound, &code);
        ASSERT_EQ(code, 0) << Message();
        const auto expectRead = [&](long obj, long id, bool bulk, const std::vector<long>& phases,
                                    std::vector<double>& fractions) {
            double v = -1.0;
            long readCode = -1;
            const long liquids = 2, withSolid = 0, others = 0;
            if (bulk)
                TovGetMultipleBulkObjectDoubleValues(&pkg, &liquids, &withSolid, &others, &obj, phases.data(),
                                                     fractions.data(), &one, &id, &v, &unitSet, &readCode);
            else
                TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &one, &id, &v, &unitSet, &readCode);
            if (row.answers) {
                EXPECT_EQ(readCode, 0) << "id " << id << ": " << Message();
                EXPECT_TRUE(std::isfinite(v) && std::fabs(v) < 1e5) << "id " << id << ": " << v;
            } else {
                EXPECT_NE(readCode, 0) << "id " << id << " read " << v;
                if (readCode > 0) {
                    EXPECT_EQ(v, -12321.0) << "id " << id;
                }
            }
        };
        const long state = hosttest::Object(pkg, "state");
        ASSERT_EQ(hosttest::Define(pkg, state, 0, kP, row.T, {1.0}), 0) << Message();
        std::vector<long> phases{hosttest::Object(pkg, "vapour"), hosttest::Object(pkg, "liquid"),
                                 hosttest::Object(pkg, "heavy")};
        std::vector<double> fractions(3, -1.0);
        for (const long id : ids) expectRead(state, id, false, phases, fractions);
        const long feed = hosttest::Object(pkg, "feed");
        ASSERT_EQ(hosttest::Define(pkg, feed, 6, kP, row.T, {1.0}), 0) << Message();
        const long init = 0, kind = 0, liquids = 2, withSolid = 0, others = 0;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &withSolid, &others, &feed, phases.data(),
                                  fractions.data(), &code);
        if (row.answers) {
            ASSERT_EQ(code, 0) << Message();
        }
        if (code >= 0) {
            // A flash that answers leaves a vapour whose reads say what it lacks.
            ASSERT_NEAR(fractions[0], 1.0, 1e-12);
            for (const long id : ids) {
                expectRead(phases[0], id, false, phases, fractions);
                expectRead(feed, id, true, phases, fractions);
            }
        }
        hosttest::Terminate();
    }
}

}  // namespace
