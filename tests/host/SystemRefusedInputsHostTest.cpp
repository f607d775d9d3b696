// Counts and values a host may get wrong: each is refused with a failure
// code and a message, and nothing the call could have changed has changed.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kNaN;
using hosttest::kInf;
using hosttest::kMetricSet;
using hosttest::kPhaseType;
using hosttest::kTemperature;
using hosttest::kPressure;
using hosttest::kEnthalpy;
using hosttest::kComposition;
using hosttest::kOverall;

// Gives the tests a session package with a defined feed and two registered phase objects. The
// feed's state is the witness: a test takes it with State(), makes the refused calls and expects
// it back unchanged.
class HostRefusedInputs : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        // Must come first: Register and Define work on the package that the base class sets up.
        hosttest::PackageSession::SetUp();
        feed = Register("Feed");
        // The order of registration matters. The liquid is the last object registered, and the
        // test of refused definitions expects the tail of the object list and the next handles to
        // follow from phases[1].
        phases = {Register("Vapour"), Register("Liquid")};
        ASSERT_EQ(Define(feed, kOverall, 2000.0, 250.0, z), 0) << Message();
    }

    // Returns six numbers: phase type, temperature, pressure, then the three fractions. Read
    // without a unit set, they come in the library's own units, so two snapshots can be compared
    // with == and a single changed bit shows.
    std::vector<double> State()
    {
        long code = 0;
        std::vector<double> state = Read(feed, {kPhaseType, kTemperature, kPressure}, &code);
        EXPECT_GE(code, 0) << Message();
        // Filled with -1.0, which is no valid fraction, so entries that the call does not write
        // stand out.
        std::vector<double> x(z.size(), -1.0);
        const long id = kComposition, capacity = static_cast<long>(x.size()), keep = 0;
        TovGetObjectDoubleArrayValue2(&pkg, &feed, &id, x.data(), &capacity, &keep, &code);
        EXPECT_GE(code, 0) << Message();
        state.insert(state.end(), x.begin(), x.end());
        return state;
    }

    // Its three entries match the compounds of the session package: methane, ethane and propane.
    const std::vector<double> z{0.6, 0.3, 0.1};
    long feed = 0;
    std::vector<long> phases;
};

// Every export that takes a count or a capacity from the caller.
TEST_F(HostRefusedInputs, NegativeCountsAndCapacitiesAreInvalidArguments)
{
    // Real storage stands behind the array arguments, so the count under test is what is wrong
    // with a call, and a missing refusal is less likely to end in a crash than in a failed
    // expectation.
    char text[64][64] = {};
    char* buffers[64];
    for (int k = 0; k < 64; ++k) buffers[k] = text[k];
    long ids[64] = {};
    long more[64] = {};
    double values[64] = {};
    double fractions[2] = {0.5, 0.5};
    long out = 0, code = 0;
    long handle = -1;
    const long size = 64, zero = 0, one = 1, pressureType = 1, enthalpy = kEnthalpy, x = kComposition;
    const std::vector<double> before = State();
    // LONG_MIN joins -1 because it has no positive counterpart in a long: a check that negates the
    // count or multiplies it before looking at its sign could overflow and let it through.
    for (const long bad : {-1L, LONG_MIN}) {
        const long* n = &bad;
        // The lambdas hold references to the locals and to the loop's bad value, so the list is
        // built anew for each value and must be used inside this loop body.
        const std::vector<std::pair<const char*, std::function<void()>>> calls = {
            {"TovAddAggregatePkgFromId", [&] { TovAddAggregatePkgFromId(ids, &handle, n, &code); }},
            {"TovReplaceAggregatePkgFromId", [&] { TovReplaceAggregatePkgFromId(ids, &pkg, n, &code); }},
            {"TovGetPkgNames", [&] { TovGetPkgNames(buffers, n, &size, &out, &code); }},
            {"TovGetCompoundNames", [&] { TovGetCompoundNames(buffers, n, &size, &code); }},
            {"TovGetCompoundNamesFromCriteria", [&] { TovGetCompoundNamesFromCriteria(0, "", buffers, n, &size, &code); }},
            {"TovSelectedCompoundNames", [&] { TovSelectedCompoundNames(&pkg, buffers, n, &size, &out, &code); }},
            {"TovGetUnitItems", [&] { TovGetUnitItems(&out, ids, n, &code); }},
            {"TovGetUnitItemsFromType", [&] { TovGetUnitItemsFromType(&pressureType, &out, ids, n, &code); }},
            {"TovGetUnitTypes", [&] { TovGetUnitTypes(&out, ids, n, &code); }},
            {"TovGetUnitSets", [&] { TovGetUnitSets(&out, ids, n, &code); }},
            {"TovGetUnitSetDefs", [&] { TovGetUnitSetDefs(&out, ids, n, &code); }},
            {"TovGetUnitSetFromId", [&] { TovGetUnitSetFromId(&one, text[0], &out, ids, more, n, &code); }},
            {"TovGetObjectPropertyTable",
             [&] {
                 // This call takes its count through a pointer to non-const, so it gets a copy of
                 // its own and cannot alter the value the other calls use.
                 long count = bad;
                 TovGetObjectPropertyTable(&count, ids, buffers, buffers, &size, &size, &code);
             }},
            {"TovGetObjectPropertyTableWithUnit",
             [&] {
                 long count = bad;
                 TovGetObjectPropertyTableWithUnit(&zero, &count, ids, buffers, buffers, buffers, &size, &size, &size,
                                                   &code);
             }},
            {"TovGetMultipleObjectDoubleValues",
             [&] { TovGetMultipleObjectDoubleValues(&pkg, &feed, n, &enthalpy, values, &code); }},
            {"TovGetMultipleObjectDoubleValuesWithUnit",
             [&] { TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, n, &enthalpy, values, &zero, &code); }},
            {"TovLetMultipleObjectDoubleValues",
             [&] { TovLetMultipleObjectDoubleValues(&pkg, &feed, n, &enthalpy, values, &code); }},
            {"TovLetMultipleObjectDoubleValuesWithUnit",
             [&] { TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, n, &enthalpy, values, &zero, &code); }},
            {"TovGetObjectDoubleArrayValue2",
             [&] { TovGetObjectDoubleArrayValue2(&pkg, &feed, &x, values, n, &zero, &code); }},
            {"TovLetObjectDoubleArrayValue2", [&] { TovLetObjectDoubleArrayValue2(&pkg, &feed, &x, values, n, &code); }},
            {"TovGetMultipleBulkObjectDoubleValues liquids",
             [&] {
                 // The bulk call has three caller-supplied counts that are tested one at a time:
                 // liquids here, other phases and ids in the next two entries. The remaining
                 // counts stay valid, so the refusal must come from the negative one.
                 TovGetMultipleBulkObjectDoubleValues(&pkg, n, &zero, &zero, &feed, phases.data(), fractions, &one,
                                                      &enthalpy, values, &zero, &code);
             }},
            {"TovGetMultipleBulkObjectDoubleValues others",
             [&] {
                 TovGetMultipleBulkObjectDoubleValues(&pkg, &one, &zero, n, &feed, phases.data(), fractions, &one,
                                                      &enthalpy, values, &zero, &code);
             }},
            {"TovGetMultipleBulkObjectDoubleValues ids",
             [&] {
                 TovGetMultipleBulkObjectDoubleValues(&pkg, &one, &zero, &zero, &feed, phases.data(), fractions, n,
                                                      &enthalpy, values, &zero, &code);
             }},
            {"TovEquilibriumObjectFlashWithProps liquids",
             [&] {
                 // The same scheme for the flash with properties: first the liquids, then the
                 // other phases, then the number of properties.
                 TovEquilibriumObjectFlashWithProps(&pkg, &zero, &zero, n, &zero, &zero, &feed, phases.data(),
                                                    fractions, &one, &enthalpy, values, &zero, &code);
             }},
            {"TovEquilibriumObjectFlashWithProps others",
             [&] {
                 TovEquilibriumObjectFlashWithProps(&pkg, &zero, &zero, &one, &zero, n, &feed, phases.data(),
                                                    fractions, &one, &enthalpy, values, &zero, &code);
             }},
            {"TovEquilibriumObjectFlashWithProps properties",
             [&] {
                 TovEquilibriumObjectFlashWithProps(&pkg, &zero, &zero, &one, &zero, &zero, &feed, phases.data(),
                                                    fractions, n, &enthalpy, values, &zero, &code);
             }},
            {"TovEquilibriumObjectFlash others",
             [&] {
                 TovEquilibriumObjectFlash(&pkg, &zero, &zero, &one, &zero, n, &feed, phases.data(), fractions,
                                           &code);
             }},
        };
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(std::string(name) + " with " + std::to_string(bad));
            // Reset before each call, so that the refusal of the previous one cannot pass for this
            // one's.
            code = 0;
            call();
            EXPECT_EQ(code, TOV_E_INVALIDARG);
            // The code has to arrive in two places, in the caller's variable and in the library's
            // record of the last call.
            EXPECT_EQ(hosttest::LastCode(), TOV_E_INVALIDARG);
            const std::string message = Message();
            // Two wordings are accepted because the aggregate calls may word their refusal in
            // their own way.
            EXPECT_TRUE(message.find("must not be negative") != std::string::npos ||
                        message.find("Invalid aggregate package id count") != std::string::npos)
                << message;
        }
    }
    // Checked once after all calls. The writing calls in the list were offered zeros for the
    // enthalpy and the composition, so a write that got through would show here.
    EXPECT_EQ(State(), before);
}

TEST_F(HostRefusedInputs, CountsPastWhatTheLibraryCanUse)
{
    long code = 0;
    // Large and positive, yet within a 32-bit long, so it passes a check for the sign and has to
    // be caught by a limit.
    const long huge = 1000000000;
    TovLetCompoundBufferSize(&pkg, &huge, &code);
    EXPECT_EQ(code, TOV_E_INVALIDARG);
    EXPECT_NE(Message().find("above the largest supported"), std::string::npos);
    // The same call with a sensible size succeeds, which shows that the refusal above was about
    // the number.
    const long fine = 50;
    TovLetCompoundBufferSize(&pkg, &fine, &code);
    EXPECT_EQ(code, 0) << Message();

    // One id behind a count of 1e9: the call fails and reads no further
    // (the sanitizer build sees any read past the array).
    const long oneId[1] = {0};
    // Starts as a plausible handle so that the -1 expected below can come only from the call
    // itself.
    long handle = 7;
    TovAddAggregatePkgFromId(oneId, &handle, &huge, &code);
    EXPECT_LT(code, 0);
    EXPECT_EQ(handle, -1);
    TovReplaceAggregatePkgFromId(oneId, &pkg, &huge, &code);
    EXPECT_LT(code, 0);
    // The failed replacement must leave the package whole, so its three compounds are still there
    // in their order.
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Methane", "Ethane", "Propane"}));
}

TEST_F(HostRefusedInputs, DefinitionsWithImpossibleStatesLeaveTheObjectAsItWas)
{
    // The fields beside the label are the arguments of Define, and in each case a single one of
    // them is out of range.
    struct Case {
        const char* what;
        long phaseType;
        double pressure;
        double temperature;
        long unitSet;
    };
    const Case cases[] = {
        {"NaN temperature", kOverall, 2000.0, kNaN, 0},
        {"infinite temperature", kOverall, 2000.0, kInf, 0},
        {"zero temperature", kOverall, 2000.0, 0.0, 0},
        {"negative temperature", kOverall, 2000.0, -1.0, 0},
        {"NaN pressure", kOverall, kNaN, 250.0, 0},
        {"infinite pressure", kOverall, kInf, 250.0, 0},
        {"minus infinite pressure", kOverall, -kInf, 250.0, 0},
        {"zero pressure", kOverall, 0.0, 250.0, 0},
        {"negative pressure", kOverall, -1.0, 250.0, 0},
        {"absolute zero in Celsius", kOverall, 20.0, -273.15, kMetricSet},
        {"below absolute zero in Celsius", kOverall, 20.0, -300.0, kMetricSet},
        {"unknown phase type", 7, 2000.0, 250.0, 0},
        {"negative phase type", -1, 2000.0, 250.0, 0},
        {"unknown unit set", kOverall, 2000.0, 250.0, 9999},
    };
    const std::vector<double> before = State();
    // Differs from the feed's own composition, so a define that stored the fractions before it
    // refused the state would show in State().
    const std::vector<double> other{0.2, 0.2, 0.6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pressure and temperature limits hold after conversion of units: -273.15 in the
        // metric set is 0 K and is refused just like 0.0 in the default set.
        EXPECT_EQ(Define(feed, c.phaseType, c.pressure, c.temperature, other, c.unitSet), TOV_E_FAIL);
        EXPECT_NE(Message(), "OK");
        EXPECT_EQ(State(), before);
    }
    // The same state in range is taken.
    EXPECT_EQ(Define(feed, 1, 20.0, -20.0, other, kMetricSet), 0) << Message();
    // The snapshot is in the default units although the definition was metric: -20 degrees becomes
    // -20 + 273.15 = 253.15 K, and a pressure of 20 becomes 2000.
    const std::vector<double> after = State();
    EXPECT_EQ(after[0], 1.0);
    EXPECT_NEAR(after[1], 253.15, 1e-9);
    EXPECT_NEAR(after[2], 2000.0, 1e-9);
    // The entries after the first three are the fractions. They are compared exactly, as a
    // composition that already adds up to 1 is expected back untouched.
    EXPECT_EQ(std::vector<double>(after.begin() + 3, after.end()), other);
}

// An object without a composition to flash: one defined with all-zero
// fractions (a define takes them), or a fresh one whose define was refused.
// The flash fails saying so and writes neither fractions nor values.
TEST_F(HostRefusedInputs, FlashOfAnObjectWithoutCompositionFailsAndWritesNothing)
{
    // defineCode is what Define itself must answer. An empty z marks the case that skips Define
    // altogether, and its pressure and code are then not used.
    struct Case {
        const char* what;
        std::vector<double> z;
        double pressure;
        long defineCode;
    };
    const Case cases[] = {
        {"all-zero composition", {0.0, 0.0, 0.0}, 2000.0, 0},
        {"refused NaN fraction", {0.5, kNaN, 0.5}, 2000.0, -200001},
        {"refused negative fraction", {0.5, -0.1, 0.6}, 2000.0, -200001},
        {"refused pressure", {0.6, 0.3, 0.1}, 2e9, TOV_E_FAIL},
        {"never defined", {}, 0.0, 0},
    };
    const long init = 0, kind = hosttest::kPT, liqCount = 1, none = 0, nProps = 2, unitSet = 0;
    const long ids[2] = {kEnthalpy, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so no composition from the case before it can be found on
        // it.
        long object = Register(c.what);
        if (!c.z.empty()) {
            EXPECT_EQ(Define(object, kOverall, c.pressure, 250.0, c.z), c.defineCode) << Message();
        }
        // The sentinel shows whether a flash wrote to the caller's arrays; a zero could be
        // mistaken for a result.
        double fractions[2] = {hosttest::kSentinel, hosttest::kSentinel};
        double values[2] = {hosttest::kSentinel, hosttest::kSentinel};
        long code = 0;
        TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liqCount, &none, &none, &object, phases.data(),
                                           fractions, &nProps, ids, values, &unitSet, &code);
        EXPECT_EQ(code, TOV_E_FAIL);
        EXPECT_NE(Message().find("has no composition"), std::string::npos) << Message();
        for (double f : fractions) EXPECT_EQ(f, hosttest::kSentinel);
        for (double v : values) EXPECT_EQ(v, hosttest::kSentinel);
        // The plain flash has to refuse the same object. It gets the same fractions array, which
        // still holds the sentinels if the first call kept its hands off.
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &none, &none, &object, phases.data(), fractions,
                                  &code);
        EXPECT_EQ(code, TOV_E_FAIL);
        for (double f : fractions) EXPECT_EQ(f, hosttest::kSentinel);
    }
    // The phase objects were never bound: still of no phase type.
    long code = 0;
    // The two phase objects went through ten refused flashes, two for each of five cases. Type 99
    // is what an object without a phase reports.
    EXPECT_EQ(Read(phases[0], {kPhaseType}, &code)[0], 99.0);
    // The session's feed has a state and flashes.
    double fractions[2] = {-1.0, -1.0};
    // The counterpart with a good feed: the same arguments apart from the object now succeed, so
    // the refusals came from the missing composition.
    TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &none, &none, &feed, phases.data(), fractions, &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_NEAR(fractions[0] + fractions[1], 1.0, 1e-12);
}

// Every flash export with every refusal it passes through: a failed flash
// writes none of the caller's outputs (fractions, bulk values, moles after
// reaction).
TEST_F(HostRefusedInputs, RefusedFlashesOfEveryExportWriteNoOutput)
{
    // Zero fractions are accepted by Define, so this object has a state but nothing to flash, and
    // the refusal has to come from the flash.
    long empty = Register("Empty");
    ASSERT_EQ(Define(empty, kOverall, 2000.0, 250.0, {0.0, 0.0, 0.0}), 0) << Message();
    struct Refusal {
        const char* what;
        long pkg, kind, feed;
        std::vector<long> phases;
    };
    // Each row spoils one argument and keeps the others valid, so that one refusal cannot hide
    // another.
    const Refusal refusals[] = {
        {"feed without composition", pkg, hosttest::kPT, empty, phases},
        {"unknown package", pkg + 1000, hosttest::kPT, feed, phases},
        {"unsupported flash kind", pkg, 22, feed, phases},
        {"unknown phase object", pkg, hosttest::kPT, feed, {phases[0], 9999}},
    };
    using Export = std::function<long(const Refusal&, double* fractions, double* outputs)>;
    const long init = 0, liq = 1, none = 0, nProps = 2, unitSet = 0, settings = 1;
    const long ids[2] = {kEnthalpy, 0};
    const long settingIds[1] = {20};
    const double settingValues[1] = {0.0};
    // Wraps the four exports in one signature, so that each can be run against each refusal,
    // sixteen combinations in all. The wrappers leave out the outputs argument where an export has
    // no second array.
    const std::vector<std::pair<const char*, Export>> exports = {
        {"TovEquilibriumObjectFlashWithProps",
         [&](const Refusal& r, double* fractions, double* outputs) {
             long code = 0;
             TovEquilibriumObjectFlashWithProps(&r.pkg, &init, &r.kind, &liq, &none, &none, &r.feed, r.phases.data(),
                                                fractions, &nProps, ids, outputs, &unitSet, &code);
             return code;
         }},
        {"TovEquilibriumObjectFlash",
         [&](const Refusal& r, double* fractions, double*) {
             long code = 0;
             TovEquilibriumObjectFlash(&r.pkg, &init, &r.kind, &liq, &none, &none, &r.feed, r.phases.data(), fractions,
                                       &code);
             return code;
         }},
        {"TovEquilibriumObjectRxnFlash",
         [&](const Refusal& r, double* fractions, double* outputs) {
             long code = 0;
             TovEquilibriumObjectRxnFlash(&r.pkg, &init, &r.kind, &liq, &none, &none, &r.feed, r.phases.data(),
                                          fractions, outputs, &code);
             return code;
         }},
        {"TovEquilibriumFlash",
         [&](const Refusal& r, double* fractions, double*) {
             long code = 0;
             // This export takes its settings as a count with parallel arrays of ids and values,
             // and here it gets one such pair.
             TovEquilibriumFlash(&r.pkg, &r.kind, &liq, &none, &none, &r.feed, r.phases.data(), fractions, &settings,
                                 settingIds, settingValues, &code);
             return code;
         }},
    };
    for (const Refusal& r : refusals)
        for (const auto& [name, call] : exports) {
            SCOPED_TRACE(std::string(name) + ", " + r.what);
            // Fresh sentinels for each combination, so a write is charged to the call that made
            // it.
            double fractions[2] = {hosttest::kSentinel, hosttest::kSentinel};
            double outputs[2] = {hosttest::kSentinel, hosttest::kSentinel};
            // Any negative code will do, since the refusals arise in different places and need not
            // share a code.
            EXPECT_LT(call(r, fractions, outputs), 0);
            EXPECT_FALSE(Message().empty());
            for (double f : fractions) EXPECT_EQ(f, hosttest::kSentinel);
            for (double v : outputs) EXPECT_EQ(v, hosttest::kSentinel);
        }
    // The session's feed flashes through each and fills what it asks for.
    const Refusal good{"valid feed", pkg, hosttest::kPT, feed, phases};
    // Proves that the wrappers pass usable arguments. If one of them were wired wrongly, it would
    // fail on each refusal above and seem to pass.
    for (const auto& [name, call] : exports) {
        SCOPED_TRACE(name);
        double fractions[2] = {hosttest::kSentinel, hosttest::kSentinel};
        double outputs[2] = {hosttest::kSentinel, hosttest::kSentinel};
        EXPECT_EQ(call(good, fractions, outputs), 0) << Message();
        EXPECT_NEAR(fractions[0] + fractions[1], 1.0, 1e-12);
    }
}

TEST_F(HostRefusedInputs, NonFinitePhaseFractionsAreRefusedByTheBulkValues)
{
    const long liqCount = 1, none = 0, n = 1, id = kEnthalpy;
    // The first fraction stays at a valid 0.4, so the check must look past it to the second one.
    // Infinity is tried with both signs because a test for negative values alone would stop just
    // one of them.
    for (const double bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        const double fractions[2] = {0.4, bad};
        double value = -1.0;
        long code = 0;
        TovGetMultipleBulkObjectDoubleValues(&pkg, &liqCount, &none, &none, &feed, phases.data(), fractions, &n, &id,
                                             &value, &none, &code);
        EXPECT_EQ(code, TOV_E_FAIL);
        EXPECT_EQ(Message(), "Phase fractions must be finite numbers");
        // The value handed in is still there, so the refusal came before the sum over the phases
        // was stored.
        EXPECT_EQ(value, -1.0);
    }
}

// A refused write changes nothing: every pair is judged before any is
// written, whichever of them is refused.
TEST_F(HostRefusedInputs, WritingIdsThatNameNoValueFailsAndWritesNone)
{
    // The enthalpy is taken as well as the temperature, because the writes below offer new values
    // for both.
    const double t = ReadOne(feed, kTemperature), h = ReadOne(feed, kEnthalpy);
    // The valid temperature stands before the unsupported id 500. Code that wrote while it checked
    // would leave 260.5 behind, which the reads below would find.
    EXPECT_EQ(Let(feed, {kTemperature, 500, 9}, {260.5, 1.0, 42.0}), TOV_E_FAIL);
    EXPECT_EQ(Message(), "Property 500 is not supported in LetMultipleObjectDoubleValues()");
    EXPECT_EQ(Let(feed, {kEnthalpy, 9999}, {-1234.5, 1.0}), TOV_E_FAIL);
    // Here both ids are valid and the second value is the bad one, so values have to be judged
    // before the first write just as ids are.
    EXPECT_EQ(Let(feed, {kEnthalpy, kTemperature}, {-1234.5, hosttest::kNaN}), TOV_E_FAIL);
    EXPECT_EQ(ReadOne(feed, kTemperature), t);
    EXPECT_EQ(ReadOne(feed, kEnthalpy), h);
    // The two pairs that stood around id 500 are now accepted, which shows that they were held
    // back on account of it.
    EXPECT_EQ(Let(feed, {kTemperature, 9}, {260.5, 42.0}), 0) << Message();
    EXPECT_EQ(ReadOne(feed, kTemperature), 260.5);
    EXPECT_EQ(ReadOne(feed, 9), 42.0);
    // With a unit set there is a conversion to look up for the id, and an unknown id must fail on
    // that path too.
    EXPECT_EQ(Let(feed, {-100}, {1.0}, kMetricSet), TOV_E_FAIL);
    // A negative number is fine here: -10 in the metric set is 263.15 K, so the sign must be
    // judged after conversion.
    EXPECT_EQ(Let(feed, {kTemperature}, {-10.0}, kMetricSet), 0) << Message();
}

// A definition that is refused registers nothing: a negative handle asks
// for a new object, which exists only once the definition is taken.
TEST_F(HostRefusedInputs, ARefusedDefinitionOfANewObjectRegistersNothing)
{
    struct Case {
        const char* what;
        double pressure;
        std::vector<double> z;
    };
    // The fractions 1.2, -0.5 and 0.3 add up to 1, so a check of the sum would let them pass and
    // the sign itself has to be tested.
    const Case cases[] = {{"pressure NaN", kNaN, z}, {"a fraction -0.5", 2000.0, {1.2, -0.5, 0.3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Define may write a new handle into this variable, so it has to start negative for each
        // case and must still be -1 after a refusal.
        long obj = -1;
        EXPECT_LT(Define(obj, kOverall, c.pressure, 250.0, c.z), 0);
        EXPECT_EQ(obj, -1);
        EXPECT_NE(Message(), "OK");
        long tail = -1, code = 0;
        TovObjectGetTail(&pkg, &tail, &code);
        // The liquid registered in SetUp is still the last object, so no half-made object was left
        // in the list.
        EXPECT_EQ(tail, phases[1]);
    }
    long obj = -1;
    ASSERT_EQ(Define(obj, kOverall, 2000.0, 250.0, z), 0) << Message();
    // Handles are given out in sequence. After two refused tries the new object still gets the
    // very next number, which shows that a refusal uses none up.
    EXPECT_EQ(obj, phases[1] + 1);
    EXPECT_EQ(Register("Next"), phases[1] + 2);
}

// Tracing an envelope reads the feed: afterwards it is as it was, and a
// trace with no room for a point is refused.
TEST_F(HostRefusedInputs, AnEnvelopeLeavesTheFeedAsItWas)
{
    const std::vector<double> before = State();
    const double h = ReadOne(feed, kEnthalpy);
    const long none = 0;
    const double half = 0.5;
    // rows works both ways: it goes in as the room for points and comes back as the number of
    // points traced.
    long items = 6, rows = 200, code = 0;
    // Six numbers for each of up to 200 points, 1200 in all. The size is fixed here, before the
    // call changes rows.
    std::vector<double> points(static_cast<size_t>(items * rows), 0.0);
    TovEnvelop(&pkg, &feed, &none, nullptr, &half, &items, &rows, points.data(), &code);
    ASSERT_GE(code, 0) << Message();
    EXPECT_GT(rows, 2);
    EXPECT_EQ(State(), before);
    // The enthalpy is compared as well as the state, so a property value that tracing left at
    // another temperature or pressure would be noticed.
    EXPECT_EQ(ReadOne(feed, kEnthalpy), h);
    // Has to be set anew, since rows now holds the number of points from the first trace. Zero
    // means there is no room at all.
    rows = 0;
    TovEnvelop(&pkg, &feed, &none, nullptr, &half, &items, &rows, points.data(), &code);
    EXPECT_EQ(code, TOV_E_INVALIDARG);
    // rfind with position 0 can match only at the start of the text, so this asks whether the
    // message begins with the given words.
    EXPECT_EQ(Message().rfind("TovEnvelop: the maximum number of points", 0), 0u) << Message();
}

// A mixing fraction and the shares of a split are parts of a whole, 0 to
// 1, and a split's K-values are not negative: beyond, the products would
// hold negative amounts, so the call is refused and they stay as they were.
TEST_F(HostRefusedInputs, SharesOutsideZeroToOneAreRefused)
{
    // Reuses the liquid phase object as the second feed. It is also the second product of the
    // splits below, so a split that wrote in spite of its refusal would damage it.
    long second = phases[1];
    ASSERT_EQ(Define(second, kOverall, 2000.0, 250.0, {0.1, 0.2, 0.7}), 0) << Message();
    long product = Register("Product");
    // A composition unlike that of either feed, so that any write to the product can be seen.
    ASSERT_EQ(Define(product, kOverall, 1000.0, 300.0, {0.3, 0.3, 0.4}), 0) << Message();
    const auto composition = [&](long obj) {
        std::vector<double> x(3, -1.0);
        long code = 0;
        const long id = kComposition, capacity = 3, keep = 0;
        TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, x.data(), &capacity, &keep, &code);
        return x;
    };
    const std::vector<double> kept = composition(product);
    const long zero = 0, kValues = 1;
    long code = 0;
    // The last value lies just above 1 and is refused like the others, so the limit has no slack
    // of that size.
    for (const double fraction : {1.5, -2.0, 1.0000001}) {
        SCOPED_TRACE(fraction);
        TovMixTwoObjects(&pkg, &product, &feed, &second, &fraction, &zero, nullptr, &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG);
        EXPECT_EQ(Message().rfind("TovMixTwoObjects: the fraction", 0), 0u) << Message();
    }
    // what is the start of the expected message. It names the compound by its position counted
    // from zero, which ties the refusal to the very entry that is wrong.
    struct Split {
        long mode;
        std::vector<double> values;
        const char* what;
    };
    // The mode decides what the numbers mean. As shares they must lie between 0 and 1. As K-values
    // the 2.0 in the last row is allowed, so the refusal must name position 2 with its -0.1.
    const Split splits[] = {{zero, {0.5, -3.0, 0.5}, "TovSplitObject: the share of compound 1"},
                            {zero, {1.5, 0.5, 0.5}, "TovSplitObject: the share of compound 0"},
                            {kValues, {2.0, 1.0, -0.1}, "TovSplitObject: the K-value of compound 2"}};
    for (const Split& split : splits) {
        SCOPED_TRACE(split.what);
        double first = -1.0;
        TovSplitObject(&pkg, &feed, &product, &second, split.values.data(), &split.mode, &first, &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG);
        EXPECT_EQ(Message().rfind(split.what, 0), 0u) << Message();
    }
    EXPECT_EQ(composition(product), kept);
    const double half = 0.5;
    TovMixTwoObjects(&pkg, &product, &feed, &second, &half, &zero, nullptr, &code);
    EXPECT_EQ(code, 0) << Message();
    // Half of the feed's 0.1 and half of the second object's 0.7 give 0.05 + 0.35 = 0.4. The
    // result also shows that the second object came through the refused splits with its
    // composition intact.
    EXPECT_NEAR(composition(product)[2], 0.4, 1e-12);
}

// A call that takes nothing of what it was given says so with a failure
// code: a matrix the package lacks, a pane count the matrix lacks.
TEST_F(HostRefusedInputs, PairCallsThatTakeNothingFail)
{
    const long zero = 0, one = 1, three = 3, seven = 7;
    const double value = 0.05;
    long code = 0;
    TovLetBinaryCoeff(&pkg, "NoSuchMatrix", &zero, &one, &zero, &value, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "TovLetBinaryCoeff: the package has no interaction matrix named 'NoSuchMatrix'");
    // The second form of the call, with one more text argument, has to refuse the unknown matrix
    // in the same way.
    TovLetBinaryCoeff2(&pkg, "NoSuchMatrix", &zero, &one, &zero, &value, "mine", &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    // Three rows of three cells for the three compounds. The rows are pointers into one block, so
    // cells must not be resized while they are in use.
    std::vector<double> cells(9, 0.0);
    std::vector<double*> rows = {&cells[0], &cells[3], &cells[6]};
    // Seven panes that all point at the same rows. The shape of each pane is right, so the number
    // of panes is what does not match.
    std::vector<double**> panes(7, rows.data());
    TovLetInteractionMatrixAll(&pkg, &zero, "KYRPR", panes.data(), nullptr, &three, &seven, nullptr, &code);
    EXPECT_EQ(code, TOV_E_INVALIDARG);
    EXPECT_EQ(Message(), "TovLetInteractionMatrixAll: Failed because the number of panes does not match.");
    // Reading is held to the same rule as writing: a wrong number of panes is refused instead of
    // filling some of them.
    TovGetInteractionMatrixAll(&pkg, "KYRPR", panes.data(), nullptr, &three, &seven, &three, &code);
    EXPECT_EQ(code, TOV_E_INVALIDARG) << Message();
}

// A flash refuses a unit set that names none and a feed also given as one
// of its phases (it would read the feed while writing it), naming the
// argument, and leaves the feed as it was.
TEST_F(HostRefusedInputs, AFlashRefusesAnUnknownUnitSetAndTheFeedAsAPhase)
{
    const std::vector<double> before = State();
    const long zero = 0, one = 1, nProps = 1, enthalpy = kEnthalpy;
    // One call checks both kinds of refusal. Each case has either a wrong unit set or a wrong
    // phase list, with the other one valid.
    struct Case {
        long unitSet;
        std::vector<long> objects;
        const char* message;
    };
    // The feed is tried in both phase positions, and the message has to give the position, so a
    // check of the first phase alone would fail the third case.
    const Case cases[] = {
        {999, phases, "TovEquilibriumObjectFlashWithProps: the unit set id 999 names no unit set"},
        {0, {feed, phases[1]}, "TovEquilibriumObjectFlashWithProps: the phase object 0 is the feed"},
        {0, {phases[0], feed}, "TovEquilibriumObjectFlashWithProps: the phase object 1 is the feed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        double fractions[2] = {0.0, 0.0}, h = -1.0;
        long code = 0;
        TovEquilibriumObjectFlashWithProps(&pkg, &zero, &zero, &one, &zero, &zero, &feed, c.objects.data(),
                                           fractions, &nProps, &enthalpy, &h, &c.unitSet, &code);
        EXPECT_EQ(code, TOV_E_INVALIDARG);
        // Compares the start of the message only, so the library may add detail after the words
        // given here.
        EXPECT_EQ(Message().rfind(c.message, 0), 0u) << Message();
        EXPECT_EQ(h, -1.0);
        EXPECT_EQ(State(), before);
    }
}

}  // namespace
