// Every built-in package, driven as a host drives it, held to the identities
// its model obeys: ln phi independent of compound order and of earlier
// calls, Gibbs-Duhem, residual enthalpy and Z from the derivatives of ln phi,
// Cp = dH/dT and dH = T dS along an isobar, and a two-phase flash with equal
// fugacities, closed mass balance and a Gibbs energy no higher than the
// feed's single phase. Which identity applies depends on the model family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// These ids go to Scalars in ExpectResidualFromLnPhi, where the order they are listed in decides
// which element of the result is which.
constexpr long kZFactorId = 1, kResidualEnthalpyId = 15;
// Must stay in kJ/(kmol K), because it turns a dimensionless ln phi derivative into the enthalpy
// compared with the package's own. A constant such as 8.31446 differs by about 1e-5 relative, far
// inside the 1e-3 tolerance of that comparison.
constexpr double kClassGasConstant = 8.31439;  // kJ/(kmol K), the gas constant of the property classes

// The identities, as bits of what a case checks.
enum Identity : unsigned {
    kOrder = 1,        // ln phi independent of compound order and earlier calls
    kGibbsDuhem = 2,   // sum x_i d ln phi_i = 0 at fixed T and P
    kResidual = 4,     // H_res and Z - 1 from d ln phi / dT and d ln phi / dP
    kCpIdentity = 8,           // Cp = dH/dT at fixed P
    kEntropyIdentity = 16,     // dH = T dS at fixed P
    kFlash = 32,       // two-phase PT flash in equilibrium, mass balance, Gibbs energy
    // The sum 1 + 2 + 4 + 8 + 16 + 32. A new identity needs the next free power of two, and this
    // value must grow with it, or kEos and kActivity would not include it.
    kAll = 63,
};

// Equation-of-state models obey every identity; the activity, K-value and
// Chao-Seader/Grayson-Streed liquids have an empirical residual enthalpy and
// a Rackett volume that no ln phi derivative gives.
constexpr unsigned kEos = kAll;
// Clears one bit: 63 - 4 = 59, so order, Gibbs-Duhem, Cp, entropy and flash stay on.
constexpr unsigned kActivity = kAll & ~kResidual;

// Three compounds, the states the suite visits (K, kPa) and a two-phase
// state of the equimolar feed.
struct CompoundSet {
    // The first name also goes into Label and the generated test name, so two cases of one package
    // need sets that differ in compounds[0].
    const char* compounds[3];
    // States() visits this state as phase 0 and the liquid one below as phase 1; the split state
    // is used by the flash check alone.
    double vapourT, vapourP;
    double liquidT, liquidP;
    double splitT, splitP;
};

// The values follow the struct's field order, temperature before pressure in each pair: vapour at
// 360 K and 150 kPa, liquid at 300 K and 3000 kPa, split at 330 K and 750 kPa.
const CompoundSet kHydrocarbons{{"Propane", "n-Butane", "n-Pentane"}, 360.0, 150.0, 300.0, 3000.0, 330.0, 750.0};
const CompoundSet kAmmoniaWater{{"Ammonia", "Water", "Methane"}, 500.0, 200.0, 300.0, 3000.0, 350.0, 2000.0};
// Steam with two light gases: only water condenses.
const CompoundSet kWetGas{{"Water", "Nitrogen", "Methane"}, 420.0, 100.0, 300.0, 500.0, 350.0, 200.0};
// Gas over methanol-inhibited water: the water-methanol pair the natural-gas
// package ships is in every state.
const CompoundSet kInhibitedWater{{"Water", "Methanol", "Methane"}, 420.0, 100.0, 300.0, 3000.0, 300.0, 3000.0};
// The Braun K10 charts boil the hydrocarbon feed at a lower pressure.
const CompoundSet kHydrocarbonsLowSplit{{"Propane", "n-Butane", "n-Pentane"}, 360.0, 150.0, 300.0, 3000.0, 330.0, 600.0};

// One row of kCases. An identity is checked when its bit is in identities and not in skipped, so a
// known exception stays visible beside the model family's full claim instead of silently shrinking
// it.
struct Case {
    const char* package;
    const CompoundSet* set;
    unsigned identities;  // what the model makes true
    unsigned skipped;     // of those, what this package's model does not hold, and why
    // Reaches the test output only when identities is 0 and the case is skipped as a whole; for a
    // partial skip it serves the reader of the table.
    const char* why;
};

std::string Label(const Case& c) { return std::string(c.package) + " with " + c.set->compounds[0]; }

// A started system with the case's package, compounds in the given order.
class Session {
public:
    // Stops at the first call that fails and keeps the library's message at once, since later
    // calls could replace it. The caller must test Ok() before using the session. The case is held
    // by reference, so it has to outlive the session.
    Session(const Case& c, bool reversed) : case_(c)
    {
        long code = 0;
        TovAddPkgFromName(c.package, &pkg_, &code);
        ok_ = code == 0;
        for (int k = 0; k < 3 && ok_; ++k) {
            const int i = reversed ? 2 - k : k;
            // Package position k holds set compound i. Reversed, order_ becomes {2, 1, 0}; LnPhi
            // and Scalars use this map so callers can always work in set order.
            order_[k] = i;
            TovAddCompound(&pkg_, c.set->compounds[i], &code);
            ok_ = code == 0;
        }
        if (!ok_) message_ = Message();
    }
    // pkg_ is still -1 if no package was created, and then there is nothing to delete. Sessions
    // are locals of the test body, so this runs before the fixture's TearDown terminates the
    // system.
    ~Session()
    {
        long code = 0;
        if (pkg_ >= 0) TovDeletePkg(&pkg_, &code);
    }
    // A copy would hold the same handle, and both destructors would delete that one package.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool Ok() const { return ok_; }
    const std::string& Failure() const { return message_; }

    // ln phi of the compound set's compounds (set order) at a state.
    std::vector<double> LnPhi(long phase, double T, double P, const std::vector<double>& x) const
    {
        // The composition is permuted into package order before the call and the result permuted
        // back after it. With the reversed session, x = {0.5, 0.3, 0.2} is sent as {0.2, 0.3,
        // 0.5}. The derivative arrays are only there to receive output; dN has room for 3 x 3
        // values.
        std::vector<double> z(3), lnPhi(3, 0.0), dT(3), dP(3), dN(9);
        for (int k = 0; k < 3; ++k) z[static_cast<size_t>(k)] = x[static_cast<size_t>(order_[k])];
        const long flags = 0, size = 9;
        long code = 0;
        TovGetFugacityCoeff(&pkg_, &flags, &P, &T, &phase, z.data(), lnPhi.data(), dT.data(), dP.data(), dN.data(),
                            &size, &code);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the caller goes on with whatever lnPhi holds, so
        // follow-on mismatches may be reported too.
        EXPECT_EQ(code, 0) << Label(case_) << ": " << Message();
        std::vector<double> out(3);
        // The inverse of the mapping above: the value at package position k goes back to set
        // position order_[k].
        for (int k = 0; k < 3; ++k) out[static_cast<size_t>(order_[k])] = lnPhi[static_cast<size_t>(k)];
        return out;
    }

    // Scalar values of one phase object at a state.
    std::vector<double> Scalars(long phase, double T, double P, const std::vector<double>& x,
                                const std::vector<long>& ids)
    {
        // Defines the phase object at the given state, then reads all ids in one call; values[i]
        // belongs to ids[i]. The method is not const because obj_ is passed for the library to
        // fill and is kept for the next call.
        long code = 0;
        const long unitSet = 0;
        std::vector<double> z(3);
        for (int k = 0; k < 3; ++k) z[static_cast<size_t>(k)] = x[static_cast<size_t>(order_[k])];
        TovDefineObject(&pkg_, &obj_, &phase, &P, &T, z.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Label(case_) << ": " << Message();
        // Prefilled so that an entry the call leaves unwritten shows up as an obvious number and
        // not as a plausible zero.
        std::vector<double> values(ids.size(), -12321.0);
        const long n = static_cast<long>(ids.size());
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg_, &obj_, &n, ids.data(), values.data(), &unitSet, &code);
        // Unlike the define call, this one accepts a positive code; only a negative code counts as
        // failure.
        EXPECT_GE(code, 0) << Label(case_) << ": " << Message();
        return values;
    }

    // For calls the class does not wrap, such as the flash. The session still owns the package, so
    // the caller must not delete it.
    long Handle() const { return pkg_; }

private:
    const Case& case_;
    long pkg_ = -1, obj_ = -1;
    int order_[3] = {0, 1, 2};
    bool ok_ = false;
    std::string message_;
};

// With mole fractions as a and ln phi as b this gives sum x ln phi, the residual Gibbs energy over
// RT. b must be at least as long as a, as the loop runs over a's size.
double Dot(const std::vector<double>& a, const std::vector<double>& b)
{
    double s = 0.0;
    for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
    return s;
}

const std::vector<double> kFeed{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0};
// An uneven composition, so that no symmetry hides an error.
const std::vector<double> kUneven{0.5, 0.3, 0.2};

// Gives each case a freshly initialised system, so that no package or setting left by one case can
// influence the next.
class PackageConsistency : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // Ends any system an earlier test left running, so that the initialisation below starts
        // from a known state.
        hosttest::Terminate();
        // Starts as a failure value, so a call that never writes the code cannot pass the
        // assertion.
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override { hosttest::Terminate(); }

    // Example: APRLK has identities 63 and skipped 4, so Checks(kResidual) is false while
    // Checks(kCpIdentity) is true.
    bool Checks(Identity id) const { return (GetParam().identities & id) != 0 && (GetParam().skipped & id) == 0; }

    struct State {
        long phase;
        double T, P;
    };
    // Phase 0 is the vapour and phase 1 the liquid, the codes passed unchanged to the library.
    // Every per-phase check loops over this list, so a state added here is covered by all of them.
    std::vector<State> States() const
    {
        const CompoundSet& s = *GetParam().set;
        return {{0, s.vapourT, s.vapourP}, {1, s.liquidT, s.liquidP}};
    }

    void ExpectOrderIndependent(const Session& a, const Session& b);
    void ExpectGibbsDuhem(const Session& a);
    // This check and the thermal one take a non-const session because Scalars updates its object
    // handle.
    void ExpectResidualFromLnPhi(Session& a);
    void ExpectThermalIdentities(Session& a, bool cp, bool entropy);
    void ExpectTwoPhaseEquilibrium(Session& a);
};

// The second session has the compounds in reverse order and visits the
// states in reverse order: every value must come out the same.
void PackageConsistency::ExpectOrderIndependent(const Session& a, const Session& b)
{
    const std::vector<State> states = States();
    // second is sized in advance because it is filled from the last state to the first, while
    // first simply grows in order.
    std::vector<std::vector<double>> first, second(states.size());
    for (const State& s : states) first.push_back(a.LnPhi(s.phase, s.T, s.P, kUneven));
    // The test k-- > 0 compares before it decrements, so with two states k takes 1 and then 0 and
    // the unsigned index never wraps within the body. Session b thus meets the liquid state first,
    // which would expose values that depend on an earlier call.
    for (size_t k = states.size(); k-- > 0;) second[k] = b.LnPhi(states[k].phase, states[k].T, states[k].P, kUneven);
    // Both results are already in set order, so index i is the same compound in each. The
    // tolerance is absolute below 1 and relative above it: an ln phi of -5 may differ by 5e-9.
    for (size_t k = 0; k < states.size(); ++k)
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(second[k][i], first[k][i], 1e-9 * std::max(1.0, std::fabs(first[k][i])))
                << Label(GetParam()) << " phase " << states[k].phase << " compound " << i;
}

void PackageConsistency::ExpectGibbsDuhem(const Session& a)
{
    // A compromise for the central difference below: noise in ln phi is divided by 2e-5, so an
    // error of 1e-10 in the weighted difference already gives 5e-6, half of the tolerance.
    const double e = 1e-5;
    for (const State& s : States()) {
        // Each direction sums to zero, so the shifted mole fractions still sum to one: the first
        // gives {0.50001, 0.3, 0.19999}. The two directions together span every composition change
        // open to three compounds.
        for (const std::vector<double>& d : {std::vector<double>{1, 0, -1}, std::vector<double>{0, 1, -1}}) {
            std::vector<double> up(3), down(3);
            for (size_t i = 0; i < 3; ++i) {
                up[i] = kUneven[i] + e * d[i];
                down[i] = kUneven[i] - e * d[i];
            }
            const std::vector<double> hi = a.LnPhi(s.phase, s.T, s.P, up), lo = a.LnPhi(s.phase, s.T, s.P, down);
            double sum = 0.0;
            // The weights are the unshifted fractions, the midpoint of up and down, which makes
            // the error of the difference second order in e.
            for (size_t i = 0; i < 3; ++i) sum += kUneven[i] * (hi[i] - lo[i]) / (2.0 * e);
            EXPECT_NEAR(sum, 0.0, 1e-5) << Label(GetParam()) << " phase " << s.phase;
        }
    }
}

void PackageConsistency::ExpectResidualFromLnPhi(Session& a)
{
    for (const State& s : States()) {
        // Steps scale with the state: at 360 K and 150 kPa they are 0.36 K and 0.015 kPa.
        const double dT = 1e-3 * s.T, dP = 1e-4 * s.P;
        // At fixed composition, sum x ln phi is the residual Gibbs energy over RT, so its T and P
        // derivatives carry the residual enthalpy and volume. Both are central differences around
        // the state that Scalars is asked for below.
        const double dlnPhidT = (Dot(kUneven, a.LnPhi(s.phase, s.T + dT, s.P, kUneven)) -
                                 Dot(kUneven, a.LnPhi(s.phase, s.T - dT, s.P, kUneven))) / (2.0 * dT);
        const double dlnPhidP = (Dot(kUneven, a.LnPhi(s.phase, s.T, s.P + dP, kUneven)) -
                                 Dot(kUneven, a.LnPhi(s.phase, s.T, s.P - dP, kUneven))) / (2.0 * dP);
        // v[0] is the residual enthalpy and v[1] is Z, in the order of the id list.
        const std::vector<double> v = a.Scalars(s.phase, s.T, s.P, kUneven, {kResidualEnthalpyId, kZFactorId});
        // Gibbs-Helmholtz: H_res = -R T^2 d(G_res/RT)/dT, in kJ/kmol.
        const double hres = -kClassGasConstant * s.T * s.T * dlnPhidT;
        // The fixed 1 kJ/kmol keeps the test meaningful when the residual is near zero, as in a
        // thin vapour. For -10000 kJ/kmol the allowance is 10 + 1 = 11.
        EXPECT_NEAR(v[0], hres, 1e-3 * std::fabs(hres) + 1.0) << Label(GetParam()) << " phase " << s.phase;
        // Z - 1 = P d(sum x ln phi)/dP. For Z = 0.95 the allowance is 5e-5 + 1e-5 = 6e-5.
        EXPECT_NEAR(v[1] - 1.0, s.P * dlnPhidP, 1e-3 * std::fabs(v[1] - 1.0) + 1e-5)
            << Label(GetParam()) << " phase " << s.phase;
    }
}

// Both identities use the same three evaluations, and the flags choose which are asserted, since
// some packages hold one and not the other: Urea50LM skips Cp but keeps dH = T dS.
void PackageConsistency::ExpectThermalIdentities(Session& a, bool cp, bool entropy)
{
    for (const State& s : States()) {
        // Half the temperature interval in K, so dH below spans 0.02 K.
        const double d = 0.01;
        // Fixes the indices used below: 0 is enthalpy, 1 entropy, 2 Cp. From the middle state only
        // Cp is read.
        const std::vector<long> ids{hosttest::kEnthalpy, hosttest::kEntropy, hosttest::kCp};
        const std::vector<double> mid = a.Scalars(s.phase, s.T, s.P, kUneven, ids);
        const std::vector<double> hi = a.Scalars(s.phase, s.T + d, s.P, kUneven, ids);
        const std::vector<double> lo = a.Scalars(s.phase, s.T - d, s.P, kUneven, ids);
        const double dH = hi[0] - lo[0];
        if (cp) {
            // For a Cp of 100 the allowance is 0.01 + 0.001 = 0.011.
            EXPECT_NEAR(dH / (2.0 * d), mid[2], 1e-4 * std::fabs(mid[2]) + 1e-3)
                << Label(GetParam()) << " Cp = dH/dT, phase " << s.phase;
        }
        if (entropy) {
            // T is the midpoint of the interval, so the finite differences agree to second order
            // in d. With a Cp of 100, dH is about 2 and the allowance 3e-4.
            EXPECT_NEAR(dH, s.T * (hi[1] - lo[1]), 1e-4 * std::fabs(dH) + 1e-4)
                << Label(GetParam()) << " dH = T dS, phase " << s.phase;
        }
    }
}

// Flashes the equimolar feed into one vapour and one liquid, then tests the result with the
// library's own ln phi. It relies on the session holding the compounds in set order, as the test
// body's first session does, because compositions are passed and read here without any mapping.
void PackageConsistency::ExpectTwoPhaseEquilibrium(Session& a)
{
    const CompoundSet& s = *GetParam().set;
    const long pkg = a.Handle();
    long feed = -1, code = 0;
    // Contiguous, because the flash receives the two phase objects as one array: index 0 is the
    // vapour, 1 the liquid, as in fractions.
    std::vector<long> phases{-1, -1};
    const long mixed = 6, unitSet = 0;
    // The two phase objects are defined with the feed's state and composition too; the flash then
    // gives them their own.
    for (long* obj : {&feed, &phases[0], &phases[1]}) {
        TovDefineObject(&pkg, obj, &mixed, &s.splitP, &s.splitT, kFeed.data(), &unitSet, &code);
        // A fatal assertion leaves only this method, not the test body that called it.
        ASSERT_EQ(code, 0) << Message();
    }
    const long init = 0, kind = 0, liqCount = 1, withSolid = 0, others = 0;
    // Negative start values make the fraction checks below fail if the flash writes nothing.
    double fractions[2] = {-1.0, -1.0};
    TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases.data(), fractions,
                              &code);
    ASSERT_GE(code, 0) << Label(GetParam()) << ": " << Message();
    // Both phases must really exist: with a vanishing phase the fugacity and Gibbs checks would
    // say nothing about a split. A failure here means that the set's split state does not suit the
    // package.
    ASSERT_GT(fractions[0], 1e-6) << Label(GetParam()) << " stays liquid";
    ASSERT_GT(fractions[1], 1e-6) << Label(GetParam()) << " stays vapour";

    // The phase objects hold the package's compound order; ln f from each
    // phase's ln phi, the property the flash itself balances.
    std::vector<std::vector<double>> x(2, std::vector<double>(3)), lnF(2, std::vector<double>(3));
    for (size_t p = 0; p < 2; ++p) {
        const long n = 3, keep = 0, composition = -4, lnPhi = 4;
        TovGetObjectDoubleArrayValue2(&pkg, &phases[p], &composition, x[p].data(), &n, &keep, &code);
        ASSERT_GE(code, 0) << Message();
        // lnF receives ln phi first and is turned into ln f in place by the loop below.
        TovGetObjectDoubleArrayValue2(&pkg, &phases[p], &lnPhi, lnF[p].data(), &n, &keep, &code);
        ASSERT_GE(code, 0) << Message();
        // ln f = ln phi + ln x + ln P. For x = 0 the logarithm is minus infinity, which is why the
        // loops below test the fraction before using lnF.
        for (size_t i = 0; i < 3; ++i) lnF[p][i] += std::log(x[p][i]) + std::log(s.splitP);
    }
    // Collects G/RT of the split per mole of feed, summing fraction times x times ln f over both
    // phases. The pure-compound reference terms are left out, as they are the same for the single
    // phase and cancel in the comparison.
    double gSplit = 0.0;
    for (size_t i = 0; i < 3; ++i) {
        // A compound that one phase does not take has no fugacity to match.
        if (x[0][i] > 0.0 && x[1][i] > 0.0) {
            EXPECT_NEAR(lnF[0][i], lnF[1][i], 1e-6) << Label(GetParam()) << " ln f of compound " << i;
        }
        // Holds for a compound missing from one phase as well, so it stands outside the condition
        // above.
        EXPECT_NEAR(fractions[0] * x[0][i] + fractions[1] * x[1][i], kFeed[i], 1e-10) << Label(GetParam());
        // x ln f tends to zero with x, but 0 times minus infinity would be NaN and spoil the whole
        // sum, so absent compounds are passed over.
        for (size_t p = 0; p < 2; ++p)
            if (x[p][i] > 0.0) gSplit += fractions[p] * x[p][i] * lnF[p][i];
    }
    // G / RT of the feed as one vapour or one liquid, from the same ln f.
    for (long phase : {0L, 1L}) {
        std::vector<double> lnPhi(3), dT(3), dP(3), dN(9);
        const long flags = 0, size = 9;
        // Called directly and not through Session::LnPhi, which would record any nonzero code as a
        // failure, while here one particular error is acceptable.
        TovGetFugacityCoeff(&pkg, &flags, &s.splitP, &s.splitT, &phase, kFeed.data(), lnPhi.data(), dT.data(),
                            dP.data(), dN.data(), &size, &code);
        // A model without a root of that type at the state has no single phase to compare.
        if (code < 0 && Message().find("the phase has no root there") != std::string::npos) continue;
        // Any other error still fails, so the exception above covers just the missing root.
        ASSERT_EQ(code, 0) << Message();
        double gSingle = 0.0;
        for (size_t i = 0; i < 3; ++i) gSingle += kFeed[i] * (lnPhi[i] + std::log(kFeed[i]) + std::log(s.splitP));
        // The split may equal the single phase but not lie above it; 1e-9 leaves room for
        // rounding. A higher value would mean that the flash had settled on a split less stable
        // than the undivided feed.
        EXPECT_LE(gSplit, gSingle + 1e-9) << Label(GetParam()) << " single phase " << phase;
    }
}

TEST_P(PackageConsistency, HoldsTheIdentitiesOfItsModel)
{
    // Comes before any session is made, because these packages cannot be built with the set's
    // compounds on the test machine.
    if (GetParam().identities == 0) GTEST_SKIP() << GetParam().package << ": " << GetParam().why;
    // Kept for the whole test in set order, so each later check also runs on a package that has
    // already answered other calls.
    Session a(GetParam(), false);
    ASSERT_TRUE(a.Ok()) << Label(GetParam()) << ": " << a.Failure();
    if (Checks(kOrder)) {
        // Lives only inside this block, so both packages exist side by side during the comparison
        // and the second is gone before the other checks.
        Session b(GetParam(), true);
        ASSERT_TRUE(b.Ok()) << b.Failure();
        ExpectOrderIndependent(a, b);
    }
    if (Checks(kGibbsDuhem)) ExpectGibbsDuhem(a);
    if (Checks(kResidual)) ExpectResidualFromLnPhi(a);
    // One call for both identities, so that the three states are evaluated once per phase.
    if (Checks(kCpIdentity) || Checks(kEntropyIdentity)) ExpectThermalIdentities(a, Checks(kCpIdentity), Checks(kEntropyIdentity));
    if (Checks(kFlash)) ExpectTwoPhaseEquilibrium(a);
}

// Why a model does not hold an identity (each reason applies to the
// packages that name it).
constexpr const char* kPitzerEntropy =
    "the liquid's residual entropy is its heat of vaporisation over T plus a pressure term, whose "
    "T-derivative is not Cp/T";
// Goes with the rows that skip Gibbs-Duhem as well as entropy; every compound set here has three
// compounds, one more than the binary forms allow.
constexpr const char* kPitzerEntropyAndBinaryForms =
    "the liquid's residual entropy is its heat of vaporisation over T (not Cp/T on differentiating), and "
    "the multicomponent Margules and van Laar sums are the binary forms added up, which obey Gibbs-Duhem "
    "only for two compounds";
// Enthalpy and entropy share one source, so the Cp and entropy checks stay on and only the link to
// ln phi is skipped.
constexpr const char* kLeeKeslerCalorics =
    "enthalpy and entropy come from Lee-Kesler while ln phi comes from the cubic";
// Skips just the flash; the other checks still ask these packages for both states, phase 1
// included.
constexpr const char* kVapourOnly = "a vapour model: no liquid forms";
// The four urea rows differ in what they skip: Urea40 alone leaves out the flash, Urea50LM keeps
// the entropy check, and Urea6 skips nothing with the hydrocarbon set.
constexpr const char* kUreaForms =
    "the urea models' liquid ln phi are fixed values (-38 for non-volatile species, gas terms) and soft-limited "
    "reference correlations, not derivatives of one excess Gibbs energy; their vapour Cp is the Peng-Robinson "
    "departure Cp alone; their liquid entropy is ideal gas plus the Peng-Robinson departure while the liquid "
    "enthalpy uses the model's own references; and the Urea40 two-phase Gibbs energy is not the reacting "
    "system's minimum on the apparent basis";
constexpr const char* kSolidsOnly =
    "an inert-solid model, which refuses a compound without a solid density: no database compound has one "
    "(a host gives solids as general compounds; the inert-solid host test holds its values)";
constexpr const char* kSplitThermal =
    "the liquid enthalpy and Cp are the speciation model's, the entropy the Peng-Robinson one";
// Leaves order, Gibbs-Duhem and flash in force for ZSRK, as these use ln phi alone.
constexpr const char* kFittedCoVolume =
    "the fitted co-volume b(T) of the table compounds enters Z but neither the fugacity's b_i nor the "
    "temperature derivatives of the thermal classes";
constexpr const char* kGasificationLiquid =
    "the condensed-phase entropy is the phase-wise sum without mixing or pressure terms, whose temperature "
    "derivative at fixed pressure is Cp/T only compound by compound";
constexpr const char* kExternalLibrary =
    "every property comes from an external property library, which the test machine does not have";
// Applies only to the ammonia-water row; the hydrocarbon row of the same package skips nothing.
constexpr const char* kKalinaBlends =
    "Z weighs the ammonia-water pair's Z with the Peng-Robinson one by the pair fraction, while ln phi blends "
    "only the pair compounds' own coefficients, so Z - 1 is not P d(sum x ln phi)/dP; that blend of two "
    "models is no composition derivative of one Gibbs energy once a third compound is present";
constexpr const char* kNoLiquidThermal =
    "the liquid has no thermal model (its residual enthalpy, entropy and Cp are the missing marker); the "
    "vapour's thermal identities are held by the gas-water host tests";
// In ExpectGibbsDuhem the direction {1, 0, -1} evaluates water at 0.50001 and 0.49999, one point
// on each side of the threshold, and the jump is then divided by 2e-5.
constexpr const char* kSecondSolveAtHalfWater =
    "the uneven composition has water at 0.5, the threshold above which a vapour lighter than 300 kg/m3 is "
    "solved again with the fixed pair set: ln phi jumps across it (Gibbs-Duhem holds on each side)";
constexpr const char* kSourLiquidEntropy =
    "the liquid enthalpy is the ideal gas's less a heat of vaporisation, the entropy the Peng-Robinson one";

const Case kCases[] = {
    {"Peng-Robinson", &kHydrocarbons, kEos, 0, ""},
    {"Advanced_Peng-Robinson", &kHydrocarbons, kEos, 0, ""},
    {"Ge_Peng-Robinson", &kHydrocarbons, kEos, 0, ""},
    {"UNIQUAC/Ideal", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"UNIQUAC/Ideal/HC", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"Wilson/Ideal/HC", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"NRTL/Ideal/HC", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"Margules/Ideal/HC", &kHydrocarbons, kActivity, kEntropyIdentity | kGibbsDuhem, kPitzerEntropyAndBinaryForms},
    {"vanLaar/Ideal/HC", &kHydrocarbons, kActivity, kEntropyIdentity | kGibbsDuhem, kPitzerEntropyAndBinaryForms},
    {"SimpleSolid", &kHydrocarbons, 0, 0, kSolidsOnly},
    {"TKWilson/Ideal/HC", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"IdealLiquid/Ideal/HC", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"SRK", &kHydrocarbons, kEos, 0, ""},
    {"RefinerySRK", &kHydrocarbons, kEos, 0, ""},
    {"RK", &kHydrocarbons, kEos, 0, ""},
    {"HaydenOConnell", &kHydrocarbons, kEos, kFlash, kVapourOnly},
    {"Margules4/Ideal/HC", &kHydrocarbons, kActivity, kEntropyIdentity | kGibbsDuhem, kPitzerEntropyAndBinaryForms},
    {"PSRK", &kHydrocarbons, kEos, 0, ""},
    {"ZSRK", &kHydrocarbons, kEos, kResidual | kCpIdentity | kEntropyIdentity, kFittedCoVolume},
    {"NGLPR", &kHydrocarbons, kEos, 0, ""},
    {"UNIFAC/Ideal/HC", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"Sour", &kHydrocarbons, kActivity, kEntropyIdentity, kSourLiquidEntropy},
    {"Steam95", &kWetGas, kActivity, 0, ""},
    {"MargulesSOUR", &kHydrocarbons, kActivity, kEntropyIdentity | kGibbsDuhem, kPitzerEntropyAndBinaryForms},
    {"MargulesU5", &kHydrocarbons, kActivity, kEntropyIdentity | kGibbsDuhem, kPitzerEntropyAndBinaryForms},
    {"FATTY", &kHydrocarbons, kActivity, kEntropyIdentity | kGibbsDuhem, kPitzerEntropyAndBinaryForms},
    {"ChaoSeader", &kHydrocarbons, kActivity, 0, ""},
    {"GraysonStreed", &kHydrocarbons, kActivity, 0, ""},
    {"Benfield", &kHydrocarbons, kActivity, 0, ""},
    {"Amine", &kHydrocarbons, kActivity, kEntropyIdentity, kSplitThermal},
    {"MaxwellBonell", &kHydrocarbons, kActivity, 0, ""},
    {"DIPA", &kHydrocarbons, kActivity, 0, ""},
    {"MDEA", &kHydrocarbons, kActivity, 0, ""},
    {"IdealLiquid/Ideal/Chemical", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"Margules/Ideal/Chemical", &kHydrocarbons, kActivity, kEntropyIdentity | kGibbsDuhem, kPitzerEntropyAndBinaryForms},
    {"vanLaar/Ideal/Chemical", &kHydrocarbons, kActivity, kEntropyIdentity | kGibbsDuhem, kPitzerEntropyAndBinaryForms},
    {"Margules4/Ideal/Chemical", &kHydrocarbons, kActivity, kEntropyIdentity | kGibbsDuhem, kPitzerEntropyAndBinaryForms},
    {"Wilson/Ideal/Chemical", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"TKWilson/Ideal/Chemical", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"NRTL/Ideal/Chemical", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"UNIQUAC/Ideal/Chemical", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"UNIFAC/Ideal/Chemical", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"Urea6", &kHydrocarbons, kActivity, 0, ""},
    {"Urea40", &kAmmoniaWater, kActivity, kGibbsDuhem | kCpIdentity | kEntropyIdentity | kFlash, kUreaForms},
    {"Urea50", &kAmmoniaWater, kActivity, kGibbsDuhem | kCpIdentity | kEntropyIdentity, kUreaForms},
    {"Urea50LM", &kAmmoniaWater, kActivity, kGibbsDuhem | kCpIdentity, kUreaForms},
    {"APRNGL", &kHydrocarbons, kEos, 0, ""},
    {"APRNGL", &kInhibitedWater, kEos, kGibbsDuhem, kSecondSolveAtHalfWater},
    {"BWRS", &kHydrocarbons, kEos, 0, ""},
    {"BWR", &kHydrocarbons, kEos, 0, ""},
    {"LKP", &kHydrocarbons, kEos, 0, ""},
    {"LK", &kHydrocarbons, kEos, 0, ""},
    {"APRLK", &kHydrocarbons, kEos, kResidual, kLeeKeslerCalorics},
    {"RefinerySRKLK", &kHydrocarbons, kEos, kResidual, kLeeKeslerCalorics},
    {"MSRKExp", &kHydrocarbons, kEos, 0, ""},
    {"ESRK", &kHydrocarbons, kEos, 0, ""},
    {"Claus", &kHydrocarbons, kActivity, kEntropyIdentity | kGibbsDuhem, kPitzerEntropyAndBinaryForms},
    {"Kalina", &kHydrocarbons, kEos, 0, ""},
    {"PhysicalSolvent", &kHydrocarbons, kEos, 0, ""},
    {"TRAPP", &kHydrocarbons, kEos, 0, ""},
    {"Amine2", &kHydrocarbons, kActivity, kEntropyIdentity, kSplitThermal},
    {"IdealGasDimer", &kHydrocarbons, kEos, kFlash, kVapourOnly},
    {"KYRNRTLExtraction", &kHydrocarbons, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"NH3FlueGasTreating", &kHydrocarbons, kActivity, kEntropyIdentity, kSplitThermal},
    {"Gasification", &kHydrocarbons, kActivity, kEntropyIdentity, kGasificationLiquid},
    {"ZADEvoreVI2", &kHydrocarbons, kEos, 0, ""},
    {"BK10", &kHydrocarbonsLowSplit, kActivity, 0, ""},
    {"SARARegularSolution", &kHydrocarbons, kActivity, 0, ""},
    {"APRHOB", &kHydrocarbons, kEos, 0, ""},
    {"Gasification_2010", &kHydrocarbons, kActivity, kEntropyIdentity, kGasificationLiquid},
    {"KabadiDannerTwu", &kHydrocarbons, kEos, 0, ""},
    {"Steam97", &kWetGas, kActivity, 0, ""},
    {"KYRRefprop", &kHydrocarbons, 0, 0, kExternalLibrary},
    {"Kalina", &kAmmoniaWater, kEos, kResidual | kGibbsDuhem, kKalinaBlends},
    {"APRD", &kHydrocarbons, kEos, 0, ""},
    {"RefineryAPR", &kHydrocarbons, kEos, 0, ""},
    {"GasWater", &kWetGas, kActivity, 0, ""},
    {"GasWaterMK2", &kWetGas, kActivity, kCpIdentity | kEntropyIdentity, kNoLiquidThermal},
    {"S2", &kWetGas, kActivity, kEntropyIdentity, kPitzerEntropy},
    {"SULFON", &kHydrocarbons, kActivity, 0, ""},
};

// A package definition added later joins the suite, or this case fails.
TEST(PackageConsistencyCoverage, EveryCreatablePackageIsACase)
{
    // A plain TEST has no fixture, so it does the same start and end of the system by hand.
    hosttest::Terminate();
    long code = -1;
    TovInitializePkg(&code);
    ASSERT_EQ(code, 0) << Message();
    const long capacity = 200, length = 128;
    // storage owns the character arrays and buffers only points into them, so storage must not
    // change size once the pointers are taken.
    std::vector<std::vector<char>> storage(capacity, std::vector<char>(length, '\0'));
    std::vector<char*> buffers;
    for (auto& b : storage) buffers.push_back(b.data());
    long count = 0;
    TovGetPkgNames(buffers.data(), &capacity, &length, &count, &code);
    ASSERT_EQ(code, 0) << Message();
    // Must come before the loop, which indexes buffers up to count.
    ASSERT_LE(count, capacity);
    // A set, since a package may have several rows; its count is therefore 0 or 1.
    std::set<std::string> covered;
    for (const Case& c : kCases) covered.insert(c.package);
    for (long k = 0; k < count; ++k) {
        long handle = -1;
        TovAddPkgFromName(buffers[static_cast<size_t>(k)], &handle, &code);
        // A listed name that cannot be created needs no case, so it is passed over and not
        // reported.
        if (code != 0) continue;
        // The match is exact, including case and punctuation. Being non-fatal, it names every
        // uncovered package in one run.
        EXPECT_EQ(covered.count(buffers[static_cast<size_t>(k)]), 1u) << buffers[static_cast<size_t>(k)];
        // Frees each package before the next is made, so the loop never holds more than one.
        TovDeletePkg(&handle, &code);
    }
    hosttest::Terminate();
}

// Test names may hold only letters, digits and underscores, so "UNIQUAC/Ideal/HC" with propane
// becomes UNIQUAC_Ideal_HC_Propane. The results must be unique: the first compound keeps
// APRNGL_Propane and APRNGL_Water apart, but package names that differ only in punctuation would
// clash.
INSTANTIATE_TEST_SUITE_P(BuiltIn, PackageConsistency, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = std::string(info.param.package) + "_" + info.param.set->compounds[0];
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
