// Per-compound arrays of an object through the C interface.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kComposition;
using hosttest::kLnFugacityCoefficient;
using hosttest::kLnActivityCoefficient;
using hosttest::kSentinel;
constexpr long kMassFraction = 33;
constexpr long kActualPhaseComposition = 41;  // not computed by this package
constexpr long kMolecularWeightArray = 67;

// Feed is given amounts 2, 1 and 1, which do not sum to one, so the expected fractions come from
// dividing by 4: 0.5, 0.25 and 0.25. The array helpers below work on three values, one per
// compound of the session's package.
class HostObjectArrays : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        hosttest::PackageSession::SetUp();
        obj = Register("Feed");
        ASSERT_EQ(Define(obj, 1, 1000.0, 300.0, {2.0, 1.0, 1.0}), 0) << Message();
    }

    // A sentinel-filled array of capacity values (at least 4 entries).
    std::vector<double> ReadArray(long object, long id, long* code, long keep = 0, long capacity = 3)
    {
        // The buffer holds at least four entries even when the call is told a smaller capacity. A
        // write past a stated capacity of 2 then lands in memory the test owns and shows as a
        // changed sentinel, not as a corrupted heap.
        std::vector<double> values(static_cast<size_t>(std::max(capacity, 4L)), kSentinel);
        TovGetObjectDoubleArrayValue2(&pkg, &object, &id, values.data(), &capacity, &keep, code);
        // Three entries are kept whatever the capacity was, so after a call with capacity 2 the
        // entry just beyond it can still be compared.
        values.resize(3);
        return values;
    }
    std::vector<double> ReadArrayOk(long id, long keep = 0)
    {
        // Starting from 1 makes a call that leaves the code unwritten fail the check below.
        long code = 1;
        std::vector<double> values = ReadArray(obj, id, &code, keep);
        EXPECT_EQ(code, 0) << id << ": " << Message();
        return values;
    }
    long LetArray(long object, long id, const std::vector<double>& values, long count = -1)
    {
        // A negative count stands for the length of values. A caller can pass another count to
        // state a length that differs from the data.
        if (count < 0) count = static_cast<long>(values.size());
        long code = 1;
        TovLetObjectDoubleArrayValue2(&pkg, &object, &id, values.data(), &count, &code);
        return code;
    }

    long obj = 0;
};

// A tolerance of 0.0 asks for equal values, and a NaN fails at whatever tolerance. The size
// assertion guards the indexing, but it returns from this helper alone: the calling test carries
// on after it.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

TEST_F(HostObjectArrays, CompositionOfTheDefinition)
{
    ExpectNear(ReadArrayOk(kComposition), {0.5, 0.25, 0.25}, 1e-15, "composition");
    EXPECT_EQ(Message(), "OK");
}

TEST_F(HostObjectArrays, ShortCapacityIsRefusedUntouched)
{
    // The ids are a stored array, a calculated one and 200, which the package cannot give even at
    // full size. The same message for the three shows that the size is judged before the id.
    for (long id : {kComposition, kLnFugacityCoefficient, 200L}) {
        long code = 0;
        const std::vector<double> values = ReadArray(obj, id, &code, 1, 2);
        EXPECT_EQ(code, TOV_E_FAIL) << id;
        EXPECT_EQ(Message(), "Incorrect double array size") << id;
        ExpectNear(values, {kSentinel, kSentinel, kSentinel}, 0.0, "untouched");
    }
    // A null array fails too, although its stated capacity of 3 is enough.
    long code = 0;
    const long id = kComposition;
    const long capacity = 3;
    const long keep = 0;
    TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, nullptr, &capacity, &keep, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
}

TEST_F(HostObjectArrays, IdsThePackageCannotComputeGiveUndefinedValues)
{
    // Markers in every entry, and a code that says none is to be used.
    for (long id : {kActualPhaseComposition, 200L, -7L, 81L}) {
        long code = 1;
        // Here the size is right, so the entries are overwritten with -12321. A refused size, by
        // contrast, leaves the caller's array as it was.
        ExpectNear(ReadArray(obj, id, &code), {-12321.0, -12321.0, -12321.0}, 0.0, std::to_string(id));
        EXPECT_EQ(code, TOV_E_FAIL) << id;
        EXPECT_NE(Message().find("not available"), std::string::npos) << Message();
    }
}

TEST_F(HostObjectArrays, KeptArrayLivesUntilTheStateChanges)
{
    // A kept array serves the reads at its state; a scalar read of the id
    // is refused (one number cannot stand for the array) and leaves it kept.
    const std::vector<double> first = ReadArrayOk(kLnFugacityCoefficient, 0);
    // Dropping the calculated values makes the next read work the array out again. It is compared
    // with tolerance 0.0, so asking to keep the array may not alter a digit of it.
    long result = 0;
    TovResetCalculatedObjectVariables(&pkg, &obj, &result);

    const std::vector<double> kept = ReadArrayOk(kLnFugacityCoefficient, 1);
    ExpectNear(kept, first, 0.0, "same state");
    long code = 0;
    EXPECT_EQ(Read(obj, {kLnFugacityCoefficient}, &code)[0], -12321.0);
    EXPECT_EQ(code, TOV_E_FAIL);
    ExpectNear(ReadArrayOk(kLnFugacityCoefficient, 1), kept, 0.0, "kept");

    // Id -2 is the temperature, moved here from 300 to 320. Had the kept array outlived this
    // write, the next read would return kept[0] and the last check would fail.
    ASSERT_EQ(Let(obj, {-2}, {320.0}), 0);
    const std::vector<double> warmer = ReadArrayOk(kLnFugacityCoefficient, 0);
    EXPECT_NE(warmer[0], kept[0]);
}

TEST_F(HostObjectArrays, MassFractionsBecomeMoleFractions)
{
    const std::vector<double> weights = ReadArrayOk(kMolecularWeightArray);
    ASSERT_GT(weights[1], weights[0]);

    struct Case {
        std::vector<double> massFractions;
    };
    // The first row sums to 1. The second sums to 4, so the input need not be normalised, and
    // reads back as 0.25, 0.5, 0.25. The third holds a single compound, whose fraction becomes 1
    // beside two zeros.
    const Case cases[] = {{{0.5, 0.5, 0.0}}, {{1.0, 2.0, 1.0}}, {{0.0, 0.0, 3.0}}};
    for (const Case& c : cases) {
        ASSERT_EQ(LetArray(obj, kMassFraction, c.massFractions), 0) << Message();
        double sum = 0.0;
        std::vector<double> expected(3);
        // Mass over molecular weight gives the moles of a compound. The sum is gathered in the
        // same statement and turns them into fractions on the next line.
        for (int i = 0; i < 3; ++i) sum += expected[i] = c.massFractions[i] / weights[i];
        for (double& x : expected) x /= sum;
        ExpectNear(ReadArrayOk(kComposition), expected, 1e-14, "mole fractions");

        double total = 0.0;
        for (double w : c.massFractions) total += w;
        std::vector<double> normalised = c.massFractions;
        for (double& w : normalised) w /= total;
        ExpectNear(ReadArrayOk(kMassFraction), normalised, 1e-12, "mass fractions back");
    }

    // Weights in the ratio 1:2 split equal masses 2:1 by moles.
    const double ratio = weights[1] / weights[0];
    // The second mass is 0.25 * ratio. Divided by weights[1] it leaves 0.25 / weights[0] moles,
    // against 0.5 / weights[0] for the first compound, hence 2/3 and 1/3 whatever the weights are.
    ASSERT_EQ(LetArray(obj, kMassFraction, {0.5, 0.5 * ratio / 2.0, 0.0}), 0);
    ExpectNear(ReadArrayOk(kComposition), {2.0 / 3.0, 1.0 / 3.0, 0.0}, 1e-14, "two to one");
}

TEST_F(HostObjectArrays, CompositionWritesAndTheirTest)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        long id;
        std::vector<double> values;
        long code;
        const char* message;
        std::vector<double> composition;
    };
    // The rows run in order on one object, and the last column is the composition after the row. A
    // refused row therefore repeats the one before it: 0.25, 0.25, 0.5 stands until the trace of
    // -1e-15 is cut to zero and accepted with a positive code. Moving a row changes what the later
    // ones must expect.
    const Case cases[] = {
        {kComposition, {1.0, 1.0, 2.0}, 0, "OK", {0.25, 0.25, 0.5}},
        {kComposition, {1.0, nan, 0.0}, TOV_E_FAIL, "Failed as at least one of the double values were not finite.",
         {0.25, 0.25, 0.5}},
        {kMassFraction, {inf, 1.0, 0.0}, TOV_E_FAIL, "Failed as at least one of the double values were not finite.",
         {0.25, 0.25, 0.5}},
        {kComposition, {0.5, -0.1, 0.6}, -200001,
         "Cannot set compositions as at least one of the compositions is negative.", {0.25, 0.25, 0.5}},
        {kComposition, {0.5, -1e-15, 0.5}, 200001,
         "At least one of the compositions had a negative trace, negative values were truncated to zero.",
         {0.5, 0.0, 0.5}},
        {kComposition, {0.2, 0.3}, TOV_E_FAIL, "Incorrect double array size", {0.5, 0.0, 0.5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LetArray(obj, c.id, c.values), c.code) << c.message;
        // The message is compared before the composition is read back, because a successful read
        // leaves "OK" as the message.
        EXPECT_EQ(Message(), c.message);
        ExpectNear(ReadArrayOk(kComposition), c.composition, 1e-15, c.message);
    }
}

TEST_F(HostObjectArrays, CompositionWriteDropsCalculatedValues)
{
    // Id 8 is the enthalpy. It is read once so that a calculated value exists before the
    // composition moves to the pure third compound; a value left over from the mixture would
    // compare equal below.
    const double before = ReadOne(obj, 8);
    ASSERT_EQ(LetArray(obj, kComposition, {0.0, 0.0, 1.0}), 0);
    EXPECT_NE(ReadOne(obj, 8), before);
}

TEST_F(HostObjectArrays, HostArraySurvivesStateChangesUntilResetAll)
{
    const std::vector<double> host = {0.1, -0.2, 0.3};
    ASSERT_EQ(LetArray(obj, kLnActivityCoefficient, host), 0) << Message();
    // Both temperature and pressure change, which would outdate a calculated array. This one was
    // written by the host, so it is returned as given.
    ASSERT_EQ(Let(obj, {-2, -1}, {350.0, 2000.0}), 0);
    ExpectNear(ReadArrayOk(kLnActivityCoefficient), host, 0.0, "specified");
    long result = 0;
    TovResetCalculatedObjectVariables(&pkg, &obj, &result);
    ExpectNear(ReadArrayOk(kLnActivityCoefficient), host, 0.0, "after the calculated reset");
    TovResetAllObjectVariables(&pkg, &obj, &result);
    // The read still has to succeed after the full reset, now with a value of the package's own in
    // place of 0.1.
    EXPECT_NE(ReadArrayOk(kLnActivityCoefficient)[0], host[0]);
}

TEST_F(HostObjectArrays, RefusedCalls)
{
    struct Case {
        long pkgHandle;
        long object;
        const char* message;
    };
    // The first two rows pair a good package with object handles that were not registered, the
    // last two a good object with package handles that are not in use. Reading and writing must
    // give the same message for a row.
    const Case cases[] = {
        {pkg, 40, "undefined object"},
        {pkg, 0, "undefined object"},
        {pkg + 4, obj, "No property package is associated with the handle"},
        {-2, obj, "No property package is associated with the handle"},
    };
    for (const Case& c : cases) {
        long code = 0;
        std::vector<double> values(3, kSentinel);
        const long id = kComposition;
        const long three = 3;
        const long keep = 0;
        TovGetObjectDoubleArrayValue2(&c.pkgHandle, &c.object, &id, values.data(), &three, &keep, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << c.message;
        EXPECT_EQ(Message(), c.message);
        // A refused handle leaves the output alone, unlike an unavailable id, which fills it with
        // -12321.
        EXPECT_EQ(values[0], kSentinel);
        TovLetObjectDoubleArrayValue2(&c.pkgHandle, &c.object, &id, values.data(), &three, &code);
        EXPECT_EQ(code, TOV_E_FAIL) << c.message;
        EXPECT_EQ(Message(), c.message);
    }

    // With the session ended, the handles that worked above are refused with a message about the
    // system, not about the package or the object.
    hosttest::Terminate();
    long code = 0;
    std::vector<double> values(3, kSentinel);
    const long id = kComposition;
    const long three = 3;
    const long keep = 0;
    TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, values.data(), &three, &keep, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Property package system has not been initialized");
    TovLetObjectDoubleArrayValue2(&pkg, &obj, &id, values.data(), &three, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Property package system has not been initialized");
}

}  // namespace
