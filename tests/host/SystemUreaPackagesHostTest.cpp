// The built-in urea packages as a host drives them: created by name, water,
// ammonia and carbon dioxide from the database, urea and the ions as general
// compounds; every standard value of a liquid and a vapour finite or the
// missing marker; a synthesis-loop PT flash that succeeds whatever the order
// the compounds were added in; and a two-phase recovery flash whose phases
// have equal fugacities.
#include <gtest/gtest.h>

#include <cctype>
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
using hosttest::kLnFugacity;

struct General {
    const char* name;
    const char* cas;
    double mw, Tc, Pc, Vc, omega, r, q;
    long charge;
};
// Test values with rounded literature magnitudes, not fitted data: the
// database's urea row has no critical constants and the ions are not in it.
// UNIQUAC r and q are the urea engine's species values; l follows from them
// (l = 5 (r - q) - (r - 1)), since a compound without it has no ln gamma.
const General kUreaGeneral[] = {{"Urea", "57-13-6", 60.06, 705.0, 9050.0, 0.218, 0.5, 2.16, 2.0, 0},
                                {"Carbamate ion", "KYR-38", 60.03, 700.0, 9000.0, 0.2, 0.5, 1.71, 1.58, -1},
                                {"Ammonium ion", "KYR-39", 18.04, 700.0, 9000.0, 0.1, 0.5, 0.91, 0.99, 1},
                                {"Bicarbonate ion", "KYR-40", 61.02, 700.0, 9000.0, 0.2, 0.5, 1.54, 1.44, -1}};

const std::vector<std::string> kUreaOrder = {"Water", "Ammonia", "Carbon Dioxide", "Urea",
                                             "Carbamate ion", "Ammonium ion", "Bicarbonate ion"};
const std::vector<std::string> kShuffled = {"Bicarbonate ion", "Carbon Dioxide", "Urea", "Ammonium ion",
                                            "Water", "Carbamate ion", "Ammonia"};

const char* const kPackages[] = {"Urea40", "Urea50", "Urea50LM"};

class UreaPackageSession : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        hosttest::Terminate();
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override { hosttest::Terminate(); }

    long Package(const std::vector<std::string>& order)
    {
        long pkg = -1, code = -1;
        TovAddPkgFromName(GetParam(), &pkg, &code);
        EXPECT_EQ(code, 0) << GetParam() << ": " << Message();
        for (const std::string& name : order) {
            const General* general = nullptr;
            for (const General& g : kUreaGeneral)
                if (name == g.name) general = &g;
            if (general == nullptr) {
                TovAddCompound(&pkg, name.c_str(), &code);
            } else {
                const char* textNames[] = {"Name", "CASN"};
                const char* textValues[] = {general->name, general->cas};
                const char* integerNames[] = {"ElectricCharge"};
                const long integers[] = {general->charge};
                const char* realNames[] = {"MolecularWeight", "CriticalTemperature", "CriticalPressure",
                                           "CriticalVolume", "AcentricFactor", "UNIQUACR", "UNIQUACQ", "UNIQUACL"};
                const double l = 5.0 * (general->r - general->q) - (general->r - 1.0);
                const double reals[] = {general->mw, general->Tc, general->Pc, general->Vc,
                                        general->omega, general->r, general->q, l};
                const long nText = 2, nInteger = 1, nReal = 8;
                TovAddGeneralCompound(&pkg, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues),
                                      &nInteger, const_cast<char**>(integerNames), const_cast<long*>(integers),
                                      &nReal, const_cast<char**>(realNames), reals, &code);
            }
            EXPECT_EQ(code, 0) << name << ": " << Message();
        }
        return pkg;
    }


    // A feed in the order of the package's compounds from (name, fraction) pairs.
    static std::vector<double> Feed(const std::vector<std::string>& order,
                                    const std::vector<std::pair<const char*, double>>& parts)
    {
        std::vector<double> z(order.size(), 0.0);
        for (const auto& [name, value] : parts)
            for (size_t i = 0; i < order.size(); ++i)
                if (order[i] == name) z[i] = value;
        return z;
    }

    // PT flash of the feed into a vapour and liq liquids; returns the code.
    static long Flash(long pkg, const std::vector<double>& z, double T, double P, long* phases, double* fractions,
                      long liq = 1)
    {
        const long feed = Object(pkg, "Feed");
        phases[0] = Object(pkg, "Vapour");
        for (long k = 1; k <= liq; ++k) phases[k] = Object(pkg, ("Liquid" + std::to_string(k)).c_str());
        const long code = Define(pkg, feed, 6, P, T, z);
        if (code != 0) return code;
        const long init = 0, kind = 0, solid = 0, others = 0;
        long result = -1;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liq, &solid, &others, &feed, phases, fractions, &result);
        return result;
    }
};

TEST_P(UreaPackageSession, EveryStandardValueIsFiniteOrMissing)
{
    const long pkg = Package(kUreaOrder);
    const long obj = Object(pkg, "Probe");
    const std::vector<double> x = {0.3, 0.35, 0.15, 0.1, 0.04, 0.04, 0.02};
    const long n = static_cast<long>(kUreaOrder.size());
    for (const auto& [T, P] : {std::pair{450.0, 14000.0}, std::pair{380.0, 300.0}}) {
        for (const long phaseType : {1L, 0L}) {
            ASSERT_EQ(Define(pkg, obj, phaseType, P, T, x), 0) << Message();
            for (long id = 0; id <= 80; ++id) {
                long code = 0;
                double value = -1.0;
                const long one = 1, unitSet = 0;
                TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &one, &id, &value, &unitSet, &code);
                if (code < 0) {
                    const auto v = Array(pkg, obj, id, n, &code);
                    if (code < 0) continue;
                    for (double e : v) EXPECT_TRUE(std::isfinite(e) || e == -12321.0) << T << " " << phaseType << " " << id;
                    continue;
                }
                EXPECT_TRUE(std::isfinite(value) || value == -12321.0) << T << " " << phaseType << " " << id << " " << value;
            }
        }
    }
}

TEST_P(UreaPackageSession, SynthesisFeedFlashesInAnyCompoundOrder)
{
    std::vector<std::vector<double>> liquids;
    for (const auto& order : {kUreaOrder, kShuffled}) {
        const long pkg = Package(order);
        // Without pair parameters the liquid may split: room for two liquids.
        long phases[3] = {-1, -1, -1};
        double fractions[3] = {-1.0, -1.0, -1.0};
        const auto z = Feed(order, {{"Ammonia", 0.45}, {"Carbon Dioxide", 0.2}, {"Water", 0.3}, {"Urea", 0.05}});
        ASSERT_EQ(Flash(pkg, z, 440.0, 14000.0, phases, fractions, 2), 0) << GetParam() << ": " << Message();
        long code = -1;
        const auto x = Array(pkg, phases[1], kComposition, static_cast<long>(order.size()), &code);
        ASSERT_GE(code, 0) << Message();
        std::vector<double> inOrder;
        for (const std::string& name : kUreaOrder)
            for (size_t i = 0; i < order.size(); ++i)
                if (order[i] == name) inOrder.push_back(x[i]);
        liquids.push_back(inOrder);
        long deleted = -1;
        TovDeletePkg(&pkg, &deleted);
    }
    for (size_t i = 0; i < kUreaOrder.size(); ++i) EXPECT_NEAR(liquids[0][i], liquids[1][i], 1e-8) << kUreaOrder[i];
}

TEST_P(UreaPackageSession, RecoveryFeedSplitsWithEqualFugacities)
{
    const long pkg = Package(kUreaOrder);
    long phases[2] = {-1, -1};
    double fractions[2] = {-1.0, -1.0};
    const auto z = Feed(kUreaOrder, {{"Ammonia", 0.3}, {"Carbon Dioxide", 0.1}, {"Water", 0.6}});
    ASSERT_EQ(Flash(pkg, z, 380.0, 300.0, phases, fractions), 0) << GetParam() << ": " << Message();
    EXPECT_GT(fractions[0], 0.0);
    EXPECT_LT(fractions[0], 1.0);
    long code = -1;
    const long n = static_cast<long>(kUreaOrder.size());
    const auto lnFv = Array(pkg, phases[0], kLnFugacity, n, &code);
    ASSERT_GE(code, 0) << Message();
    const auto lnFl = Array(pkg, phases[1], kLnFugacity, n, &code);
    ASSERT_GE(code, 0) << Message();
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(lnFv[i], lnFl[i], 1e-6) << kUreaOrder[i];
}

// The heat capacities hold the identities every phase obeys: Cp is the slope
// of the package's own enthalpy, and in the vapour, where one equation gives
// them all, Cp - Cv = T V alpha^2 / kappa_T with the package's own V,
// expansivity and compressibility (so Cp exceeds Cv).
TEST_P(UreaPackageSession, HeatCapacitiesMatchTheEnthalpyAndVolume)
{
    // Urea from the database, which gives its ideal-gas heat capacity.
    const long pkg = Package({"Water", "Ammonia", "Carbon Dioxide"});
    long added = -1;
    TovAddCompound(&pkg, "Urea", &added);
    ASSERT_EQ(added, 0) << Message();
    const long obj = Object(pkg, "Probe");
    const std::vector<double> x = {0.4, 0.3, 0.2, 0.1};
    struct Case {
        long phaseType;
        double T, P;
    };
    for (const Case& c : {Case{0, 440.0, 100.0}, Case{0, 400.0, 1000.0}, Case{1, 380.0, 14000.0}}) {
        const auto read = [&](double T, long id) {
            EXPECT_EQ(Define(pkg, obj, c.phaseType, c.P, T, x), 0) << Message();
            long code = -1;
            double value = 0.0;
            const long one = 1, unitSet = 0;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &one, &id, &value, &unitSet, &code);
            EXPECT_EQ(code, 0) << GetParam() << " id " << id << ": " << Message();
            return value;
        };
        const std::string where = std::string(GetParam()) + " type " + std::to_string(c.phaseType) + " at " +
                                  std::to_string(c.T) + " K";
        const double dT = 0.01;
        const double slope = (read(c.T + dT, kEnthalpy) - read(c.T - dT, kEnthalpy)) / (2.0 * dT);
        const double Cp = read(c.T, kCp);
        EXPECT_NEAR(Cp, slope, 1e-3 * std::fabs(slope)) << where;
        if (c.phaseType != 0) continue;
        const long kCv = 11, kVolume = 2, kCompressibility = 23, kExpansivity = 29;
        const double Cv = read(c.T, kCv), V = read(c.T, kVolume);
        const double alpha = read(c.T, kExpansivity), kappa = read(c.T, kCompressibility);
        EXPECT_GT(Cp, Cv) << where;
        // 1 %: the translated volume is not quite the one the derivatives are of.
        EXPECT_NEAR(Cp - Cv, c.T * V * alpha * alpha / kappa, 1e-2 * (Cp - Cv)) << where;
    }
}

// Outside the vapour the fourth generation's Cp is the slope of its own
// liquid enthalpy, and its Cv goes with that Cp and the phase's volume:
// Cp - Cv = T (dV/dT)^2 / (-dV/dP) from the host's own derivative reads, so
// Cp exceeds Cv. Where the volume's term exceeds the liquid's Cp (a dense,
// nitrogen-rich mixture at 30 MPa) there is no Cv: the read fails.
TEST(Urea40Liquid, CvFollowsItsCpAndVolume)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    struct Case {
        std::vector<const char*> compounds;
        std::vector<double> x;
        long phaseType;
        double T, P;
        bool hasCv;
    };
    const std::vector<const char*> kGases = {"Water", "Ammonia", "Carbon Dioxide", "Nitrogen"};
    const std::vector<double> kGasFeed = {1.0 / 11.0, 3.0 / 11.0, 5.0 / 11.0, 2.0 / 11.0};
    const Case cases[] = {
        {{"Water", "Ammonia", "Carbon Dioxide", "Urea"}, {0.4, 0.3, 0.2, 0.1}, 1, 380.0, 14000.0, true},
        {kGases, kGasFeed, 1, 320.0, 2000.0, true},
        {kGases, kGasFeed, 6, 700.0, 100.0, true},
        {kGases, kGasFeed, 1, 300.0, 30000.0, false},
    };
    for (const Case& c : cases) {
        long pkg = -1, code = -1;
        TovAddPkgFromName("Urea40", &pkg, &code);
        ASSERT_EQ(code, 0) << Message();
        for (const char* name : c.compounds) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        const long obj = Object(pkg, "Probe");
        const auto read = [&](double T, long id, long* readCode) {
            EXPECT_EQ(Define(pkg, obj, c.phaseType, c.P, T, c.x), 0) << Message();
            double value = 0.0;
            const long one = 1, unitSet = 0;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &one, &id, &value, &unitSet, readCode);
            return value;
        };
        const std::string where = "type " + std::to_string(c.phaseType) + " at " + std::to_string(c.T) + " K, " +
                                  std::to_string(c.P) + " kPa";
        const long kCv = 11;
        const double dT = 0.01;
        long upCode = -1, downCode = -1, cpCode = -1, cvCode = -1;
        const double slope = (read(c.T + dT, kEnthalpy, &upCode) - read(c.T - dT, kEnthalpy, &downCode)) / (2 * dT);
        const double Cp = read(c.T, kCp, &cpCode);
        ASSERT_EQ(upCode + downCode + cpCode, 0) << where << ": " << Message();
        EXPECT_NEAR(Cp, slope, 1e-3 * std::fabs(slope)) << where;
        const double Cv = read(c.T, kCv, &cvCode);
        if (!c.hasCv) {
            EXPECT_LT(cvCode, 0) << where << ": Cv " << Cv;
            EXPECT_NE(Message().find("has no Cv"), std::string::npos) << where;
            continue;
        }
        ASSERT_EQ(cvCode, 0) << where << ": " << Message();
        double dVdT = 0.0, dVdP = 0.0;
        TovGetObjectDoubleValuedT(&pkg, &obj, "Volume", &dVdT, &code);
        ASSERT_EQ(code, 0) << Message();
        TovGetObjectDoubleValuedP(&pkg, &obj, "Volume", &dVdP, &code);
        ASSERT_EQ(code, 0) << Message();
        EXPECT_GT(Cv, 0.0) << where;
        EXPECT_GT(Cp, Cv) << where;
        EXPECT_NEAR(Cp - Cv, c.T * dVdT * dVdT / -dVdP, 1e-6 * Cp) << where;
    }
    hosttest::Terminate();
}

// Where none of the model's own references, gas terms or fixed values
// stand, the fourth generation's liquid ln phi and S are the Peng-Robinson
// mixture's: its H must then be the one of that ln phi, H - H_ig =
// -R T^2 sum x_i d ln phi_i/dT, with Cp = dH/dT = T dS/dT. The liquid took
// each pure compound's departure, without the mixing enthalpy: the dense
// H2S-alkane fluid at 89.2 MPa read H 899 kJ/kmol below the H of its ln phi,
// Cp 154.89 against T dS/dT 153.91.
TEST(Urea40Liquid, HIsThatOfItsLnPhiAndSWhereThePengRobinsonOnesStand)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    struct Case {
        std::vector<const char*> compounds;
        std::vector<double> x;
        double T, P;
    };
    const Case cases[] = {
        {{"Hydrogen Sulfide", "n-Heptane", "Propane", "n-Tridecane"},
         {0.209295, 0.358527, 0.192035, 0.240143},
         161.3,
         89216.0},
        {{"Propane", "n-Heptane"}, {0.4, 0.6}, 250.0, 2000.0},
        {{"Hydrogen Sulfide", "Benzene", "n-Decane"}, {0.3, 0.3, 0.4}, 330.0, 5000.0},
    };
    const long kIdealGasEnthalpy = 12;
    constexpr double kR = 8.31439;  // kJ/(kmol K), the library's
    for (const Case& c : cases) {
        long pkg = -1, code = -1;
        TovAddPkgFromName("Urea40", &pkg, &code);
        ASSERT_EQ(code, 0) << Message();
        for (const char* name : c.compounds) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        const long obj = Object(pkg, "Liquid");
        const auto read = [&](double T, long id) {
            EXPECT_EQ(Define(pkg, obj, 1, c.P, T, c.x), 0) << Message();
            double value = 0.0;
            const long one = 1, unitSet = 0;
            long readCode = -1;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &one, &id, &value, &unitSet, &readCode);
            EXPECT_EQ(readCode, 0) << "id " << id << ": " << Message();
            return value;
        };
        const auto lnPhi = [&](double T) {
            EXPECT_EQ(Define(pkg, obj, 1, c.P, T, c.x), 0) << Message();
            long readCode = -1;
            const std::vector<double> v =
                Array(pkg, obj, hosttest::kLnFugacityCoefficient, static_cast<long>(c.x.size()), &readCode);
            EXPECT_EQ(readCode, 0) << Message();
            return v;
        };
        const std::string where = std::string(c.compounds[0]) + " ... at " + std::to_string(c.T) + " K, " +
                                  std::to_string(c.P) + " kPa";
        const double dT = 0.01;
        const std::vector<double> up = lnPhi(c.T + dT), down = lnPhi(c.T - dT);
        double slope = 0.0;
        for (size_t i = 0; i < c.x.size(); ++i) slope += c.x[i] * (up[i] - down[i]) / (2.0 * dT);
        const double H = read(c.T, kEnthalpy), Hig = read(c.T, kIdealGasEnthalpy);
        const double departure = -kR * c.T * c.T * slope;
        EXPECT_NEAR(H - Hig, departure, 1e-4 * std::fabs(departure) + 0.5) << where << ": H from d ln phi/dT";
        const double Cp = read(c.T, kCp);
        const double dHdT = (read(c.T + dT, kEnthalpy) - read(c.T - dT, kEnthalpy)) / (2.0 * dT);
        const double TdSdT = c.T * (read(c.T + dT, hosttest::kEntropy) - read(c.T - dT, hosttest::kEntropy)) / (2.0 * dT);
        EXPECT_NEAR(Cp, dHdT, 1e-4 * Cp) << where << ": Cp = dH/dT";
        EXPECT_NEAR(Cp, TdSdT, 1e-4 * Cp) << where << ": Cp = T dS/dT";
    }
    hosttest::Terminate();
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, UreaPackageSession, ::testing::ValuesIn(kPackages),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
