// The ammonia-water package on pure ammonia: its volume and density are the
// ones of its ammonia reference equation, formed with that equation's own
// gas constant, and a thermal conductivity its transport class cannot give
// fails the read instead of reading as 0. At either pure end its ln phi, the
// fugacity export and their derivatives come from the reference equations,
// continuous into the mixture, and a bubble pressure is the equation's own
// saturation pressure or a failure. Past ammonia's liquid spinodal a liquid
// read has no root, and a flash's H and S stay smooth there.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace ammoniawaterhost {

using hosttest::Message;

constexpr long kMolecularWeight = 0, kZ = 1, kVolume = 2, kMassDensity = 3;
constexpr long kViscosity = 19, kConductivity = 20;
// The gas constant of the ammonia reference equation, kJ/(kmol K); the
// package's other models use 8.31439.
constexpr double kAmmoniaR = 8.314471;

// A fresh "Kalina" package of ammonia and water with the named objects.
class KalinaSession : public ::testing::Test {
protected:
    void Start(std::initializer_list<const char*> objectNames)
    {
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Kalina", &pkg));
        long code = -1;
        for (const char* name : {"Ammonia", "Water"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        for (const char* name : objectNames) {
            long obj = -1;
            TovRegisterObject(&pkg, name, &obj, &code);
            ASSERT_EQ(code, 0) << Message();
            objects.push_back(obj);
        }
    }
    void TearDown() override { hosttest::Terminate(); }

    long pkg = -1;
    std::vector<long> objects;
};

class KalinaAmmonia : public KalinaSession {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start({"NH3"}));
        obj = objects[0];
    }

    struct Reading {
        std::vector<double> values;
        long code = -1;
        std::string message;
    };

    // Pure ammonia of the phase type at (T, P): the values of ids, internal units.
    Reading Read(long phaseType, double T, double P, const std::vector<long>& ids)
    {
        const std::vector<double> z{1.0, 0.0};
        const long unitSet = 0;
        long code = -1;
        TovDefineObject(&pkg, &obj, &phaseType, &P, &T, z.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        Reading r;
        r.values.assign(ids.size(), hosttest::kSentinel);
        const long n = static_cast<long>(ids.size());
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), r.values.data(), &unitSet, &r.code);
        r.message = Message();
        return r;
    }

    long obj = -1;
};

struct State {
    const char* name;
    long phaseType;  // 1 liquid-like root, 0 vapour-like
    double T, P;     // K, kPa
};
// Liquid, gas and supercritical (Tc 405.4 K, Pc 11333 kPa) states.
constexpr State kStates[] = {
    {"cold liquid", 1, 243.3, 227.3},     {"liquid", 1, 300.0, 2000.0},     {"gas", 0, 300.0, 100.0},
    {"warm gas", 0, 400.0, 1000.0},       {"dense supercritical", 1, 450.0, 20000.0},
    {"supercritical", 0, 420.0, 15000.0}, {"light supercritical", 0, 600.0, 12000.0},
};

// V = Z R T/P with the R of the equation Z came from, and the mass density
// is M/V: the reference equation's density to rounding.
TEST_F(KalinaAmmonia, VolumeAndDensityAreTheReferenceEquations)
{
    for (const State& s : kStates) {
        const Reading r = Read(s.phaseType, s.T, s.P, {kMolecularWeight, kZ, kVolume, kMassDensity});
        ASSERT_EQ(r.code, 0) << s.name << ": " << r.message;
        const double M = r.values[0], Z = r.values[1], V = r.values[2], rho = r.values[3];
        EXPECT_NEAR(V * s.P / (Z * s.T) / kAmmoniaR, 1.0, 1e-12) << s.name;
        EXPECT_NEAR(rho * V / M, 1.0, 1e-12) << s.name;
        // The root asked for: below Tc a liquid density well above the gas's.
        if (s.phaseType == 1 && s.T < 405.4) {
            EXPECT_GT(rho, 400.0) << s.name;
        } else if (s.P <= 1000.0) {
            EXPECT_LT(rho, 10.0) << s.name;
        }
    }
}

// The liquid conductivity correlation has no value at or above a
// compound's critical temperature; the read then fails with a message and
// the marker, and subcritical states and the gas still read.
TEST_F(KalinaAmmonia, AConductivityTheTransportClassCannotGiveFailsTheRead)
{
    for (const State& s : kStates) {
        const Reading r = Read(s.phaseType, s.T, s.P, {kViscosity, kConductivity});
        const bool beyondLiquidCorrelation = s.phaseType == 1 && s.T >= 405.4;
        if (beyondLiquidCorrelation) {
            EXPECT_EQ(r.code, TOV_E_FAIL) << s.name;
            EXPECT_EQ(r.values[1], hosttest::kMissing) << s.name;
            EXPECT_NE(r.message.find("Property 20 could not be computed"), std::string::npos) << r.message;
        } else {
            EXPECT_EQ(r.code, 0) << s.name << ": " << r.message;
            EXPECT_GT(r.values[1], 0.0) << s.name;
        }
        EXPECT_GT(r.values[0], 0.0) << s.name;  // the viscosity always reads
    }
}

// Ammonia's liquid has a root only above its spinodal pressure, which
// passes 1332.53 kPa at 374.16 K (1504 kPa at 374.6 K): the liquid read
// takes the root up to there and fails at every step above, never a
// density on the unstable branch between the spinodals.
TEST_F(KalinaAmmonia, ALiquidReadPastItsSpinodalFailsAtEveryTemperature)
{
    constexpr double P = 1332.53;
    double previous = 0.0;
    for (int step = 0; step <= 30; ++step) {
        const double T = 373.5 + 0.05 * step;
        const Reading r = Read(1, T, P, {kZ, hosttest::kEnthalpy});
        if (T < 374.1) {
            ASSERT_EQ(r.code, 0) << T << " K: " << r.message;
            EXPECT_LT(r.values[0], 0.05) << T << " K";
            if (step > 0) {
                EXPECT_GT(r.values[1], previous) << T << " K";
            }
            previous = r.values[1];
        } else if (T > 374.2) {
            EXPECT_LT(r.code, 0) << T << " K reads Z " << r.values[0] << ", H " << r.values[1];
        }
    }
}

// Both pure ends, the mixture next to them, and flashes of pure feeds.
class KalinaPureEnds : public KalinaSession {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start({"Feed", "Vapour", "Liquid"})); }

    long Define(long obj, long phaseType, double T, double P, double ammonia)
    {
        const std::vector<double> z{ammonia, 1.0 - ammonia};
        const long unitSet = 0;
        long code = -1;
        TovDefineObject(&pkg, &obj, &phaseType, &P, &T, z.data(), &unitSet, &code);
        return code;
    }
    std::vector<double> LnPhi(long obj)
    {
        std::vector<double> v(2, hosttest::kSentinel);
        const long id = 4, capacity = 2, keep = 0;
        long code = -1;
        TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, v.data(), &capacity, &keep, &code);
        EXPECT_EQ(code, 0) << Message();
        return v;
    }
    std::vector<double> Scalars(long obj, const std::vector<long>& ids)
    {
        std::vector<double> v(ids.size(), hosttest::kSentinel);
        const long n = static_cast<long>(ids.size()), unitSet = 0;
        long code = -1;
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), v.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        return v;
    }
    // ln phi of compound i in the liquid minus the vapour at (T, P), and the
    // same from the Gibbs energies H - T S of the two reads.
    struct Split {
        double lnPhi, gibbs, zV, zL;
    };
    Split LiquidOverVapour(int i, double T, double P, double ammonia)
    {
        const long vapour = objects[1], liquid = objects[2];
        EXPECT_EQ(Define(vapour, 0, T, P, ammonia), 0) << Message();
        EXPECT_EQ(Define(liquid, 1, T, P, ammonia), 0) << Message();
        const std::vector<double> v = Scalars(vapour, {hosttest::kEnthalpy, hosttest::kEntropy, kZ});
        const std::vector<double> l = Scalars(liquid, {hosttest::kEnthalpy, hosttest::kEntropy, kZ});
        const double gV = v[0] - T * v[1], gL = l[0] - T * l[1];
        return {LnPhi(liquid)[i] - LnPhi(vapour)[i], (gL - gV) / (kAmmoniaR * T), v[2], l[2]};
    }
    // A bubble-pressure flash of the feed at T: its code and pressure.
    std::pair<long, double> BubblePressure(double T, double ammonia)
    {
        EXPECT_EQ(Define(objects[0], hosttest::kOverall, T, 1000.0, ammonia), 0) << Message();
        const long kind = 6, init = 0, liqCount = 1, withSolid = 0, others = 0, unitSet = 0, n = 1;
        const long ids[1] = {hosttest::kPressure};
        double fractions[2] = {0.0, 1.0}, P = hosttest::kSentinel;
        long code = 12345;
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liqCount, &withSolid, &others, &objects[0], &objects[1],
                                           fractions, &n, ids, &P, &unitSet, &code);
        return {code, P};
    }
    // A saturation flash of a pure-water feed: kind 3 (dew temperature at P)
    // or 6 (bubble pressure at T); its code and the temperature and pressure.
    struct Saturation {
        long code;
        double T, P;
    };
    Saturation SaturationFlash(long kind, double T, double P)
    {
        EXPECT_EQ(Define(objects[0], hosttest::kOverall, T, P, 0.0), 0) << Message();
        const long init = 0, liqCount = 1, withSolid = 0, others = 0, unitSet = 0, n = 2;
        const long ids[2] = {hosttest::kTemperature, hosttest::kPressure};
        double fractions[2] = {kind == 3 ? 1.0 : 0.0, kind == 3 ? 0.0 : 1.0};
        double values[2] = {hosttest::kSentinel, hosttest::kSentinel};
        long code = 12345;
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liqCount, &withSolid, &others, &objects[0], &objects[1],
                                           fractions, &n, ids, values, &unitSet, &code);
        return {code, values[0], values[1]};
    }

};

// Ammonia's fraction at the water end (0) and at the ammonia end (1).
struct End {
    const char* name;
    double pure;      // the ammonia fraction of the pure compound
    long phaseType;
    double T, P;
};
constexpr End kEnds[] = {
    {"water liquid", 0.0, 1, 400.0, 1000.0},   {"water vapour", 0.0, 0, 500.0, 100.0},
    {"ammonia liquid", 1.0, 1, 283.892, 630.96}, {"ammonia vapour", 1.0, 0, 400.0, 100.0},
};

// A trace of the other compound leaves the present compound's ln phi where
// it is and brings the trace's ln phi to its infinite-dilution value. The
// departure function's x^1.52 term gives dilute ammonia a slope like
// x^0.52: about 1e-6 at 1e-12, 1e-4 at 1e-9.
TEST_F(KalinaPureEnds, LnPhiIsContinuousAtEitherPureEnd)
{
    for (const End& e : kEnds) {
        const int present = e.pure == 1.0 ? 0 : 1, trace = 1 - present;
        ASSERT_EQ(Define(objects[0], e.phaseType, e.T, e.P, e.pure), 0) << Message();
        const std::vector<double> pure = LnPhi(objects[0]);
        double previous = 1.0;
        for (const double x : {1e-9, 1e-12}) {
            ASSERT_EQ(Define(objects[0], e.phaseType, e.T, e.P, e.pure == 1.0 ? 1.0 - x : x), 0) << Message();
            const std::vector<double> near = LnPhi(objects[0]);
            EXPECT_NEAR(near[present], pure[present], 1e-9) << e.name << " at " << x;
            const double step = std::fabs(near[trace] - pure[trace]);
            EXPECT_LT(step, 300.0 * std::sqrt(x)) << e.name << " at " << x;
            EXPECT_LE(step, previous) << e.name << " at " << x;
            previous = step;
        }
    }
}

// At a pure end ln phi of the compound is its equation's residual Gibbs
// energy over RT: between the two roots at one (T, P), ln phi_L - ln phi_V
// is (G_L - G_V)/RT of the package's own enthalpy and entropy, which come
// from the same equation (R of the ammonia-water formulation).
TEST_F(KalinaPureEnds, PureLnPhiIsTheEquationsResidualGibbsEnergy)
{
    struct State {
        double pure, T, P;
    };
    const State states[] = {{1.0, 283.892, 630.96}, {1.0, 300.0, 1000.0}, {1.0, 380.0, 6000.0},
                            {0.0, 450.0, 932.2},   {0.0, 600.0, 12000.0}, {0.0, 373.124, 101.325}};
    for (const State& s : states) {
        const int present = s.pure == 1.0 ? 0 : 1;
        const Split d = LiquidOverVapour(present, s.T, s.P, s.pure);
        ASSERT_GT(d.zV - d.zL, 0.1) << s.T << " " << s.P;  // two roots
        EXPECT_NEAR(d.lnPhi, d.gibbs, 1e-8) << s.pure << " " << s.T << " " << s.P;
    }
}

// The bubble pressure of a pure feed is its equation's saturation pressure:
// liquid and vapour of equal Gibbs energy. Pure water's equation is
// IAPWS-95 with the formulation's gas constant, so its pressures are the
// IAPWS-95 ones times 8.314471/8.3143713575874 (1.2e-5 above).
TEST_F(KalinaPureEnds, BubblePressureOfAPureFeedIsItsEquationsSaturation)
{
    constexpr double kIapwsR = 8.3143713575874;
    struct Case {
        double pure, T;
        double iapws95;  // kPa, IAPWS-95 release table 8; 0 for ammonia
    };
    const Case cases[] = {{0.0, 275.0, 0.698451167}, {0.0, 450.0, 932.203564}, {0.0, 625.0, 16908.2693},
                          {0.0, 627.68312, 0.0},       {1.0, 283.892, 0.0},      {1.0, 230.0, 0.0},
                          {1.0, 380.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pure) + " at " + std::to_string(c.T));
        const auto [code, P] = BubblePressure(c.T, c.pure);
        ASSERT_EQ(code, 0) << Message();
        const Split d = LiquidOverVapour(c.pure == 1.0 ? 0 : 1, c.T, P, c.pure);
        EXPECT_GT(d.zV - d.zL, 0.05);
        EXPECT_NEAR(d.gibbs, 0.0, 1e-8);
        EXPECT_NEAR(d.lnPhi, 0.0, 1e-8);
        if (c.iapws95 > 0.0) {
            EXPECT_NEAR(P / (c.iapws95 * kAmmoniaR / kIapwsR), 1.0, 1e-8);
        }
    }
}

// Close below a critical point a bubble pressure of a pure feed gives its
// saturation pressure or fails; one root reported as liquid and vapour is
// the trivial solution, never a result.
TEST_F(KalinaPureEnds, NearTheCriticalPointABubblePressureIsRightOrFails)
{
    struct Case {
        double pure, T;  // water's Tc 647.096 K, ammonia's 405.4 K
    };
    for (const Case c : {Case{0.0, 640.0}, Case{0.0, 646.0}, Case{0.0, 647.0}, Case{1.0, 403.0}, Case{1.0, 405.0}}) {
        SCOPED_TRACE(std::to_string(c.pure) + " at " + std::to_string(c.T));
        const auto [code, P] = BubblePressure(c.T, c.pure);
        if (code < 0) {
            EXPECT_EQ(code, -10) << Message();
            continue;
        }
        const Split d = LiquidOverVapour(c.pure == 1.0 ? 0 : 1, c.T, P, c.pure);
        EXPECT_GT(d.zV - d.zL, 1e-3);
        EXPECT_NEAR(d.gibbs, 0.0, 1e-8);
    }
}

// Close to water's critical point (647.096 K, 22,064 kPa) a dew temperature
// and a bubble pressure of pure water are its equation's saturation: two
// roots of equal Gibbs energy, on the IAPWS saturation line (the auxiliary
// equation of the 1986 supplementary release reproduces IAPWS-95 there to
// a few mK and 3e-5 in pressure).
TEST_F(KalinaPureEnds, NearTheCriticalPointWaterSaturatesOnItsEquation)
{
    struct Case {
        long kind;
        double T, P;  // the given one and the saturation line's other (K, kPa)
    };
    const Case cases[] = {{3, 638.89718, 20000.0}, {3, 642.97569, 21000.0}, {3, 646.85584, 22000.0},
                          {6, 638.0, 19786.197},   {6, 643.0, 21006.105},   {6, 646.0, 21774.545}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.kind == 3 ? c.P : c.T));
        const Saturation s = SaturationFlash(c.kind, c.kind == 3 ? 600.0 : c.T, c.kind == 3 ? c.P : 1000.0);
        ASSERT_EQ(s.code, 0) << Message();
        EXPECT_NEAR(s.T, c.T, 0.01);
        EXPECT_NEAR(s.P / c.P, 1.0, 1e-4);
        const Split d = LiquidOverVapour(1, s.T, s.P, 0.0);
        EXPECT_GT(d.zV - d.zL, 1e-3);
        EXPECT_NEAR(d.gibbs, 0.0, 1e-8);
    }
}

// Near water's critical point a forced root that pure water's equation does
// not have at the state fails every read of the object, ln phi included, in
// place of another model's value for it; the stable type reads the root
// that exists. 646 K is above the saturation temperature at 21,689 kPa (no
// liquid); 640 K below it at 21,000 kPa (no vapour).
TEST_F(KalinaPureEnds, AReadOfARootTheEquationDoesNotHaveFails)
{
    struct Case {
        double T, P;
        long missing, existing;  // the phase types without and with a root
    };
    const std::vector<long> ids{kZ, kVolume, kMassDensity, hosttest::kEnthalpy, hosttest::kEntropy, 10, 11};
    for (const Case& c : {Case{646.0, 21689.0, 1, 0}, Case{640.0, 21000.0, 0, 1}, Case{645.0, 21689.0, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.T) + " K, " + std::to_string(c.P) + " kPa");
        const long obj = objects[0];
        ASSERT_EQ(Define(obj, c.missing, c.T, c.P, 0.0), 0) << Message();
        for (const long id : ids) {
            double v = hosttest::kSentinel;
            const long one = 1, unitSet = 0;
            long code = 12345;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &one, &id, &v, &unitSet, &code);
            EXPECT_LT(code, 0) << "id " << id << " reads " << v;
        }
        std::vector<double> lnPhi(2, hosttest::kSentinel);
        const long lnPhiId = 4, capacity = 2, keep = 0;
        long code = 12345;
        TovGetObjectDoubleArrayValue2(&pkg, &obj, &lnPhiId, lnPhi.data(), &capacity, &keep, &code);
        EXPECT_LT(code, 0) << "ln phi reads " << lnPhi[0] << " " << lnPhi[1];

        ASSERT_EQ(Define(obj, c.existing, c.T, c.P, 0.0), 0) << Message();
        const std::vector<double> forced = Scalars(obj, ids);
        const std::vector<double> forcedLnPhi = LnPhi(obj);
        EXPECT_GT(forced[0], 0.0);
        EXPECT_LT(forced[0], 1.0);
        // The stable type and a feed take the root there is.
        for (const long type : {5L, 6L}) {
            ASSERT_EQ(Define(obj, type, c.T, c.P, 0.0), 0) << Message();
            const std::vector<double> read = Scalars(obj, ids), readLnPhi = LnPhi(obj);
            for (size_t k = 0; k < ids.size(); ++k) EXPECT_DOUBLE_EQ(read[k], forced[k]) << type << " id " << ids[k];
            for (size_t i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(readLnPhi[i], forcedLnPhi[i]) << type << " ln phi " << i;
        }
    }
}

// A PT flash where a phase's composition has no root of the pair: water in
// a gas far below its boiling point has no vapour root of its own, yet
// beside methane the gas is a phase (water and methane at 300 K and 100 kPa
// split into liquid water and a gas holding water at about its vapour
// pressure, 3.54 kPa); an ammonia-rich gas at 550 K and 100 kPa has no
// liquid root at the liquid compositions a flash tries, and stays all vapour.
TEST(KalinaMixture, APhaseWithoutThePairsRootTakesNothingAndTheOtherStays)
{
    struct Case {
        std::vector<double> z;  // ammonia, water, methane
        double T, P, vapourFraction, waterInVapour;
    };
    const Case cases[] = {{{0.0, 0.9, 0.1}, 300.0, 100.0, 0.1037, 0.0354}, {{0.7, 0.3, 0.0}, 550.0, 100.0, 1.0, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.T) + " K, " + std::to_string(c.z[0]) + " ammonia");
        long pkg = -1, code = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackage("Kalina", &pkg));
        for (const char* name : {"Ammonia", "Water", "Methane"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        const long feed = hosttest::Object(pkg, "Feed");
        const long phases[2] = {hosttest::Object(pkg, "Vapour"), hosttest::Object(pkg, "Liquid")};
        ASSERT_EQ(hosttest::Define(pkg, feed, hosttest::kOverall, c.P, c.T, c.z), 0) << Message();
        const long init = 0, kind = 0, liqCount = 1, withSolid = 0, others = 0;
        double fractions[2] = {-1.0, -1.0};
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases, fractions,
                                  &code);
        ASSERT_EQ(code, 0) << Message();
        EXPECT_NEAR(fractions[0], c.vapourFraction, 0.005);
        std::vector<double> y(3, hosttest::kSentinel);
        const long composition = -4, n = 3, keep = 0;
        TovGetObjectDoubleArrayValue2(&pkg, &phases[0], &composition, y.data(), &n, &keep, &code);
        ASSERT_EQ(code, 0) << Message();
        EXPECT_NEAR(y[1], c.waterInVapour, 0.004);
    }
    hosttest::Terminate();
}

// TovGetFugacityCoeff gives the object's ln phi and the object's own
// derivative arrays, which are the slopes of the object's ln phi in T and P.
TEST_F(KalinaPureEnds, FugacityExportAndDerivativesAreTheObjectReads)
{
    struct State {
        double ammonia;
        long phaseType;
        double T, P;
    };
    const State states[] = {{1.0, 1, 283.892, 630.96}, {0.0, 1, 400.0, 1000.0}, {0.3, 0, 400.0, 100.0},
                            {0.3, 1, 350.0, 1000.0},   {0.0, 0, 500.0, 100.0}};
    const long feed = objects[0];
    for (const State& s : states) {
        SCOPED_TRACE(std::to_string(s.ammonia) + " " + std::to_string(s.phaseType) + " " + std::to_string(s.T));
        ASSERT_EQ(Define(feed, s.phaseType, s.T, s.P, s.ammonia), 0) << Message();
        const std::vector<double> read = LnPhi(feed);
        std::vector<double> dT(2, hosttest::kSentinel), dP(2, hosttest::kSentinel);
        const long id = 4, count = 2;
        long code = -1;
        TovGetObjectDoubleArrayValuedT(&pkg, &feed, &id, dT.data(), &count, &code);
        ASSERT_EQ(code, 0) << Message();
        TovGetObjectDoubleArrayValuedP(&pkg, &feed, &id, dP.data(), &count, &code);
        ASSERT_EQ(code, 0) << Message();

        const long flags = 0, size = 2;
        const double z[2] = {s.ammonia, 1.0 - s.ammonia};
        double lnPhi[2], eT[2], eP[2];
        TovGetFugacityCoeff(&pkg, &flags, &s.P, &s.T, &s.phaseType, z, lnPhi, eT, eP, nullptr, &size, &code);
        ASSERT_EQ(code, 0) << Message();

        // Central differences of the object's own reads.
        const double hT = 0.01, hP = 1e-4 * s.P;
        auto at = [&](double T, double P) {
            EXPECT_EQ(Define(feed, s.phaseType, T, P, s.ammonia), 0) << Message();
            return LnPhi(feed);
        };
        const std::vector<double> tUp = at(s.T + hT, s.P), tDown = at(s.T - hT, s.P);
        const std::vector<double> pUp = at(s.T, s.P + hP), pDown = at(s.T, s.P - hP);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(lnPhi[i], read[i], 1e-12) << i;
            EXPECT_NEAR(eT[i], dT[i], 1e-12 + 1e-9 * std::fabs(dT[i])) << i;
            EXPECT_NEAR(eP[i], dP[i], 1e-12 + 1e-9 * std::fabs(dP[i])) << i;
            const double fT = (tUp[i] - tDown[i]) / (2.0 * hT), fP = (pUp[i] - pDown[i]) / (2.0 * hP);
            EXPECT_NEAR(dT[i], fT, 1e-9 + 1e-5 * std::fabs(fT)) << i;
            EXPECT_NEAR(dP[i], fP, 1e-12 + 1e-5 * std::fabs(fP)) << i;
        }
    }
}

// A PT flash of a few per cent ammonia beside light gases and solvents at
// 1332.53 kPa: the gas-rich phase in the liquid slot is beyond ammonia's
// liquid spinodal at 374.6-375 K, so its pair part takes the fall-back at
// every step. The equilibrium H and S rise smoothly with T and each phase's
// Cp is the slope of its H at its own composition and phase type.
TEST(KalinaMixture, HAndSOfAFlashAreSmoothWhereThePairHasNoLiquidRoot)
{
    const std::vector<const char*> names{"Carbon Monoxide", "Hydrogen Sulfide", "Triethylene Glycol",
                                         "Toluene",         "Ammonia",          "Methyldiethanolamine"};
    const std::vector<double> z{0.172315, 0.268598, 0.107878, 0.22405, 0.0337747, 0.193385};
    constexpr double P = 1332.53;
    long pkg = -1, code = -1;
    ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith("Kalina", names, &pkg));
    const long feed = hosttest::Object(pkg, "Feed"), probe = hosttest::Object(pkg, "Probe");
    const long phases[3] = {hosttest::Object(pkg, "Vapour"), hosttest::Object(pkg, "Liquid1"),
                            hosttest::Object(pkg, "Liquid2")};
    const long n = static_cast<long>(z.size());
    const auto scalar = [&](long obj, long id) {
        double v = hosttest::kSentinel;
        const long one = 1;
        long c = -1;
        TovGetMultipleObjectDoubleValues(&pkg, &obj, &one, &id, &v, &c);
        EXPECT_EQ(c, 0) << Message();
        return v;
    };
    std::vector<double> H, S;
    for (int step = 0; step <= 8; ++step) {
        const double T = 374.6 + 0.05 * step;
        SCOPED_TRACE(std::to_string(T) + " K");
        ASSERT_EQ(hosttest::Define(pkg, feed, hosttest::kOverall, P, T, z), 0) << Message();
        const long init = 0, kind = hosttest::kPT, liqCount = 2, withSolid = 0, others = 0;
        double fractions[3] = {0.0, 0.0, 0.0};
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases, fractions,
                                  &code);
        ASSERT_EQ(code, 0) << Message();
        const long ids[2] = {hosttest::kEnthalpy, hosttest::kEntropy}, two = 2, unitSet = 0;
        double bulk[2] = {hosttest::kSentinel, hosttest::kSentinel};
        TovGetMultipleBulkObjectDoubleValues(&pkg, &liqCount, &withSolid, &others, &feed, phases, fractions, &two, ids,
                                             bulk, &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
        H.push_back(bulk[0]);
        S.push_back(bulk[1]);
        for (int k = 0; k < 3; ++k) {
            if (fractions[k] <= 0.0) continue;
            const double cp = scalar(phases[k], hosttest::kCp);
            const long type = static_cast<long>(scalar(phases[k], hosttest::kPhaseType));
            const std::vector<double> x = hosttest::Array(pkg, phases[k], hosttest::kComposition, n, &code);
            ASSERT_EQ(code, 0) << Message();
            const double dT = 1e-4 * T;
            ASSERT_EQ(hosttest::Define(pkg, probe, type, P, T + dT, x), 0) << Message();
            const double up = scalar(probe, hosttest::kEnthalpy);
            ASSERT_EQ(hosttest::Define(pkg, probe, type, P, T - dT, x), 0) << Message();
            const double down = scalar(probe, hosttest::kEnthalpy);
            const double slope = (up - down) / (2.0 * dT);
            EXPECT_NEAR(cp, slope, 0.01 * std::fabs(slope)) << "slot " << k << ", phase type " << type;
        }
    }
    // Equal steps of T: each rise of H and S within 5 % of the mean rise.
    for (const std::vector<double>* v : {&H, &S}) {
        const double mean = (v->back() - v->front()) / static_cast<double>(v->size() - 1);
        EXPECT_GT(mean, 0.0);
        for (size_t i = 1; i < v->size(); ++i)
            EXPECT_NEAR((*v)[i] - (*v)[i - 1], mean, 0.05 * mean) << (v == &H ? "H" : "S") << " step " << i;
    }
    hosttest::Terminate();
}

}  // namespace ammoniawaterhost
