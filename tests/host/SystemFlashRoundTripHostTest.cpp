// The road a host takes through the C interface: a seven-compound natural gas
// is defined, flashed at pressure and temperature, and flashed back at the
// same pressure and the enthalpy the first flash gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kMetricSet;
using hosttest::kPT;
using hosttest::kComposition;
using hosttest::kPhaseType;
using hosttest::kTemperature;
using hosttest::kPressure;
using hosttest::kLnFugacityCoefficient;
using hosttest::kLnFugacity;
using hosttest::kEnthalpy;
using hosttest::kEntropy;
constexpr long kPH = 4;
// Negative numbers here name properties of the object itself, read through the same calls as the
// thermodynamic ones. The cases below expect 1 for the feed and the flash's own fraction for a
// phase.
constexpr long kPhaseFraction = -5;

// Methane, ethane, propane (the session's three), then these.
// Rich enough in propane and heavier to drop a liquid at 50 bar and -40 C.
const std::vector<double>& kRoundTripGas = hosttest::kNaturalGas;
// The unit test defines its feed as 50 bar and -40 C and expects to read this pair back (50 * 100
// = 5000 kPa, -40 + 273.15 = 233.15 K), so a change here must be made there too.
constexpr double kTwoPhaseP = 5000.0;  // kPa
constexpr double kTwoPhaseT = 233.15;  // K
constexpr double kGasT = 353.15;       // K, well above the cricondentherm

// Every case runs on each equation-of-state package named here.
class HostFlashRoundTrip : public hosttest::NaturalGasSession, public ::testing::WithParamInterface<const char*> {
protected:
    const char* PackageName() const override { return GetParam(); }

    void SetUp() override
    {
        hosttest::NaturalGasSession::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so without this check
        // objects would be registered on a session that did not start.
        if (HasFatalFailure()) return;
        feed = Register("Feed");
        // The order matters: entry 0 is the vapour slot and entry 1 the liquid slot, and
        // fractions[k] belongs to phases[k] after a flash.
        phases = {Register("Vapour"), Register("Liquid")};
    }

    // P and T are in the units of unitSet: kPa and K for 0, bar and C for kMetricSet.
    long DefineFeed(double P, double T, long unitSet = 0) { return Define(feed, 6, P, T, kRoundTripGas, unitSet); }

    // One vapour and one liquid object; fractions and requested values come
    // back in the members.
    long Flash(long kind, const std::vector<long>& ids = {}, long unitSet = 0, long pkgHandle = -100,
               std::vector<long> objects = {})
    {
        // A default argument cannot name a member, so -100 stands for the session's package and an
        // empty list for the session's phases. Both are looked up at the call, which lets a case
        // change pkg or feed first. An empty object list itself can therefore not be tested
        // through this helper.
        if (pkgHandle == -100) pkgHandle = pkg;
        if (objects.empty()) objects = phases;
        // One liquid beside the vapour makes two phase objects, so a list passed in objects needs
        // two entries.
        const long init = 0, liqCount = 1, withSolid = 0, others = 0;
        const long n = static_cast<long>(ids.size());
        // Filling with -1, and the code with 12345, keeps a value the flash never wrote from
        // passing for an answer. It also wipes the results of the flash before, so a case that
        // compares two flashes must copy the members first.
        fractions.assign(objects.size(), -1.0);
        values.assign(ids.size(), -1.0);
        long code = 12345;
        // With no property asked for, n is 0 and both lists go in as null. Otherwise values[i]
        // answers ids[i], in the order the caller gave.
        TovEquilibriumObjectFlashWithProps(&pkgHandle, &init, &kind, &liqCount, &withSolid, &others, &feed,
                                           objects.data(), fractions.data(), &n, ids.empty() ? nullptr : ids.data(),
                                           ids.empty() ? nullptr : values.data(), &unitSet, &code);
        return code;
    }

    // Reads one value per compound. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value; after a failed read the caller goes on with whatever the
    // buffer holds.
    std::vector<double> Array(long obj, long id)
    {
        std::vector<double> result(kRoundTripGas.size(), -1.0);
        const long capacity = static_cast<long>(result.size());
        const long keep = 0;
        long code = 12345;
        TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, result.data(), &capacity, &keep, &code);
        EXPECT_GE(code, 0) << id << ": " << Message();
        return result;
    }

    // ln f_i = ln phi_i + ln x_i + ln P of a phase object.
    std::vector<double> LnFugacities(long obj)
    {
        const std::vector<double> lnPhi = Array(obj, kLnFugacityCoefficient);
        const std::vector<double> x = Array(obj, kComposition);
        const double P = ReadOne(obj, kPressure);
        std::vector<double> lnF(x.size());
        // The unit of P adds the same constant to both phases when their pressures agree, so it
        // cancels in the comparison. A compound with x = 0 would give minus infinity, so this
        // suits only phases that hold all seven compounds.
        for (size_t i = 0; i < x.size(); ++i) lnF[i] = lnPhi[i] + std::log(x[i]) + std::log(P);
        return lnF;
    }

    // Checks V * y + L * x = z for each compound. Both compositions must be readable even when one
    // fraction is 0; that phase then adds nothing and the other one must equal the feed.
    void ExpectMassBalance()
    {
        const std::vector<double> y = Array(phases[0], kComposition);
        const std::vector<double> x = Array(phases[1], kComposition);
        for (size_t i = 0; i < kRoundTripGas.size(); ++i)
            EXPECT_NEAR(fractions[0] * y[i] + fractions[1] * x[i], kRoundTripGas[i], 1e-10) << "compound " << i;
    }

    long feed = 0;
    std::vector<long> phases;
    std::vector<double> fractions;
    std::vector<double> values;
};

TEST_P(HostFlashRoundTrip, PtFlashSplitsTheGasIntoTwoPhasesInEquilibrium)
{
    ASSERT_EQ(DefineFeed(kTwoPhaseP, kTwoPhaseT), 0) << Message();
    const long code = Flash(kPT, {kTemperature, kPressure, kEnthalpy});
    ASSERT_GE(code, 0) << Message();

    ASSERT_EQ(fractions.size(), 2u);
    // Both slots must be filled, or the equilibrium checks below would say nothing about a split.
    EXPECT_GT(fractions[0], 0.0);
    EXPECT_GT(fractions[1], 0.0);
    EXPECT_DOUBLE_EQ(fractions[0] + fractions[1], 1.0);
    EXPECT_EQ(ReadOne(phases[0], kPhaseType), 0.0);
    EXPECT_EQ(ReadOne(phases[1], kPhaseType), 1.0);
    // The flash leaves the feed object whole; only the phase objects carry the split.
    EXPECT_EQ(ReadOne(feed, kPhaseFraction), 1.0);
    EXPECT_NEAR(ReadOne(phases[0], kPhaseFraction), fractions[0], 1e-15);
    EXPECT_NEAR(values[0], kTwoPhaseT, 1e-12);
    EXPECT_NEAR(values[1], kTwoPhaseP, 1e-12);
    for (long obj : phases) {
        EXPECT_NEAR(ReadOne(obj, kTemperature), kTwoPhaseT, 1e-9);
        EXPECT_NEAR(ReadOne(obj, kPressure), kTwoPhaseP, 1e-9);
    }
    ExpectMassBalance();

    const std::vector<double> vapour = LnFugacities(phases[0]);
    const std::vector<double> liquid = LnFugacities(phases[1]);
    for (size_t i = 0; i < kRoundTripGas.size(); ++i) EXPECT_NEAR(vapour[i], liquid[i], 1e-6) << "compound " << i;
    // The package's own ln fugacity agrees, where it computes one.
    const std::vector<double> vapourLnF = Array(phases[0], kLnFugacity);
    const std::vector<double> liquidLnF = Array(phases[1], kLnFugacity);
    // A package without this property marks it undefined; the first entry is taken to speak for
    // the whole array.
    if (vapourLnF[0] != TOV_UNDEFINED_VALUE) {
        for (size_t i = 0; i < kRoundTripGas.size(); ++i) EXPECT_NEAR(vapourLnF[i], liquidLnF[i], 1e-6) << "compound " << i;
    }

    // The bulk enthalpy is the phases' enthalpies mixed by their fractions.
    const double mixed =
        fractions[0] * ReadOne(phases[0], kEnthalpy) + fractions[1] * ReadOne(phases[1], kEnthalpy);
    // The absolute term keeps the bound from shrinking to nothing when the mixed enthalpy is close
    // to 0.
    EXPECT_NEAR(values[2], mixed, 1e-8 * std::fabs(mixed) + 1e-8);
}

TEST_P(HostFlashRoundTrip, PhFlashAtThePtEnthalpyReturnsThePtState)
{
    ASSERT_EQ(DefineFeed(kTwoPhaseP, kTwoPhaseT), 0) << Message();
    ASSERT_GE(Flash(kPT, {kEnthalpy}), 0) << Message();
    // Copied out now, as the second flash overwrites values and fractions, and the liquid's object
    // as well.
    const double H = values[0];
    const std::vector<double> ptFractions = fractions;
    const std::vector<double> ptLiquid = Array(phases[1], kComposition);

    // Start the PH flash away from the answer so that it has to find it.
    ASSERT_EQ(Let(feed, {kTemperature, kEnthalpy}, {kTwoPhaseT + 15.0, H}), 0) << Message();
    const long code = Flash(kPH, {kTemperature, kEnthalpy});
    ASSERT_GE(code, 0) << Message();

    // The temperature is now a search result rather than an input, so the bounds are wider than
    // the 1e-9 of the PT case.
    for (long obj : phases) EXPECT_NEAR(ReadOne(obj, kTemperature), kTwoPhaseT, 1e-3);
    EXPECT_NEAR(values[0], kTwoPhaseT, 1e-3);
    EXPECT_NEAR(values[1], H, 1e-6 * std::fabs(H));
    EXPECT_DOUBLE_EQ(fractions[0] + fractions[1], 1.0);
    EXPECT_NEAR(fractions[0], ptFractions[0], 1e-5);
    const std::vector<double> liquid = Array(phases[1], kComposition);
    for (size_t i = 0; i < kRoundTripGas.size(); ++i) EXPECT_NEAR(liquid[i], ptLiquid[i], 1e-5) << "compound " << i;
    ExpectMassBalance();
}

TEST_P(HostFlashRoundTrip, BarAndCelsiusValuesAreTheInternalValuesConverted)
{
    ASSERT_EQ(DefineFeed(50.0, -40.0, kMetricSet), 0) << Message();
    EXPECT_NEAR(ReadOne(feed, kPressure), kTwoPhaseP, 1e-9);
    EXPECT_NEAR(ReadOne(feed, kTemperature), kTwoPhaseT, 1e-9);

    const std::vector<long> ids{kTemperature, kPressure, kEnthalpy, kEntropy};
    ASSERT_GE(Flash(kPT, ids, kMetricSet), 0) << Message();
    // The next call of Flash refills values, so the metric answers are kept in a copy.
    const std::vector<double> metric = values;
    ASSERT_GE(Flash(kPT, ids, 0), 0) << Message();
    const std::vector<double> internal = values;
    EXPECT_NEAR(metric[0], internal[0] - 273.15, 1e-9);
    EXPECT_NEAR(metric[1], internal[1] / 100.0, 1e-12);
    // Metric energies are kJ/kmol and kJ/(kmol C): the internal units.
    EXPECT_NEAR(metric[2], internal[2], 1e-9 * std::fabs(internal[2]));
    // Entropy needs no shift by 273.15: a degree C and a kelvin are the same step.
    EXPECT_NEAR(metric[3], internal[3], 1e-9 * std::fabs(internal[3]));

    // The conversion is checked again on reads of the phase objects, which take the unit set on
    // their own call rather than from the flash.
    for (long obj : phases) {
        long code = 0;
        const std::vector<double> m = Read(obj, ids, &code, kMetricSet);
        ASSERT_GE(code, 0) << Message();
        const std::vector<double> k = Read(obj, ids, &code, 0);
        ASSERT_GE(code, 0) << Message();
        EXPECT_NEAR(m[0], k[0] - 273.15, 1e-9);
        EXPECT_NEAR(m[1], k[1] / 100.0, 1e-12);
        EXPECT_NEAR(m[2], k[2], 1e-9 * std::fabs(k[2]));
    }
}

TEST_P(HostFlashRoundTrip, SinglePhaseGasHasVapourFractionOne)
{
    ASSERT_EQ(DefineFeed(kTwoPhaseP, kGasT), 0) << Message();
    ASSERT_GE(Flash(kPT), 0) << Message();
    // Compared exactly: an absent liquid is to have fraction 0, not a small remainder.
    EXPECT_EQ(fractions[0], 1.0);
    EXPECT_EQ(fractions[1], 0.0);
    EXPECT_EQ(ReadOne(phases[0], kPhaseType), 0.0);
}

// All of the feed is vapour, so the vapour must hold the feed's composition.
// Disabled while the two-phase PT flash leaves the vapour at the last
// iterate's composition (1.6e-9 off) when it settles on the trivial solution.
TEST_P(HostFlashRoundTrip, SinglePhaseVapourHoldsTheFeedComposition)
{
    ASSERT_EQ(DefineFeed(kTwoPhaseP, kGasT), 0) << Message();
    ASSERT_GE(Flash(kPT), 0) << Message();
    // With fractions 1 and 0 the balance reduces to y = z within 1e-10, tight enough to catch a
    // drift of 1.6e-9.
    ExpectMassBalance();
}

// Pressure and vapour fraction 0: the temperature at which the liquid feed
// starts to boil, the vapour in equilibrium with it.
TEST_P(HostFlashRoundTrip, BubbleTemperatureFlashRuns)
{
    constexpr long kBubbleT = 2;
    ASSERT_EQ(DefineFeed(kTwoPhaseP, kTwoPhaseT), 0) << Message();
    const long code = Flash(kBubbleT, {kTemperature});
    ASSERT_GE(code, 0) << Message();
    const double T = values[0];
    EXPECT_GT(T, 150.0);
    // The feed is already partly vapour at kTwoPhaseT, so at the same pressure its bubble point
    // must lie below that.
    EXPECT_LT(T, kTwoPhaseT);
    // Flash sends -1 in the fractions, so the 0 comes from the flash kind and not from the caller.
    EXPECT_NEAR(fractions[0], 0.0, 1e-12);
    // The vapour slot has no amount here, yet its object must hold the composition of the first
    // bubble for this comparison to work.
    const std::vector<double> vapour = LnFugacities(phases[0]);
    const std::vector<double> liquid = LnFugacities(phases[1]);
    // Equal to the bubble-point search's own tolerance.
    for (size_t i = 0; i < kRoundTripGas.size(); ++i) EXPECT_NEAR(vapour[i], liquid[i], 1e-4) << "compound " << i;
    const std::vector<double> x = Array(phases[1], kComposition);
    for (size_t i = 0; i < kRoundTripGas.size(); ++i) EXPECT_NEAR(x[i], kRoundTripGas[i], 1e-9) << "compound " << i;
}

// What a failed call leaves: state and composition of the three objects.
struct ObjectState {
    std::vector<double> scalars;
    std::vector<double> composition;
    // Member by member and exact, with no tolerance: a refused flash may not even rewrite a value
    // with a rounded one.
    bool operator==(const ObjectState&) const = default;
};

TEST_P(HostFlashRoundTrip, RefusedFlashesLeaveTheObjectsAlone)
{
    ASSERT_EQ(DefineFeed(kTwoPhaseP, kTwoPhaseT), 0) << Message();
    long vapour = phases[0];
    long liquid = phases[1];
    // The two phases get different types, states and pure compositions, unlike each other and the
    // feed, so a partial write or a swap would show in the snapshot.
    ASSERT_EQ(Define(vapour, 1, 1000.0, 300.0, {1, 0, 0, 0, 0, 0, 0}), 0) << Message();
    ASSERT_EQ(Define(liquid, 0, 2000.0, 310.0, {0, 0, 0, 0, 1, 0, 0}), 0) << Message();

    auto snapshot = [&] {
        std::vector<ObjectState> states;
        for (long obj : {feed, vapour, liquid}) {
            long code = 0;
            states.push_back({Read(obj, {kPhaseType, kTemperature, kPressure, kPhaseFraction}, &code),
                              Array(obj, kComposition)});
            EXPECT_GE(code, 0) << Message();
        }
        return states;
    };

    // The cases run in this order on one session. The one that deletes the package must stay last,
    // since the others need it and snapshots cannot be read afterwards.
    const struct {
        const char* what;
        std::function<long()> call;
        const char* message;
        bool objectsReadable;
    } cases[] = {
        {"unsupported flash kind", [&] { return Flash(22); }, "\n*** Flash type is not supported ***\n", true},
        {"unknown phase object", [&] { return Flash(kPT, {}, 0, -100, {vapour, 99}); }, "undefined object", true},
        {"unknown feed object",
         [&] {
             // Flash takes the feed from the member, so the bad handle is swapped in for one call
             // and put back before the second snapshot reads the feed.
             const long saved = feed;
             feed = 99;
             const long code = Flash(kPT);
             feed = saved;
             return code;
         },
         "undefined object", true},
        {"deleted package",
         [&] {
             long code = 0;
             TovDeletePkg(&pkg, &code);
             EXPECT_EQ(code, 0);
             return Flash(kPT);
         },
         "No property package is associated with the handle", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the call, so it still works for the case that deletes the package.
        const std::vector<ObjectState> before = snapshot();
        EXPECT_EQ(c.call(), TOV_E_FAIL);
        EXPECT_EQ(Message(), c.message);
        if (c.objectsReadable) {
            EXPECT_TRUE(snapshot() == before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, HostFlashRoundTrip,
                         ::testing::Values("Peng-Robinson", "SRK", "NGLPR", "RefinerySRK", "ZSRK", "RefinerySRKLK"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "Peng-Robinson" becomes "PengRobinson". A new package
                             // name with a space or slash would need that removed too, and the
                             // results must stay distinct.
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace
