// Bulk values of a feed split into phase objects through the C interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kMetricSet;
using hosttest::kEnthalpy;
using hosttest::kEntropy;
using hosttest::kLnFugacityCoefficient;
using hosttest::kSentinel;

// Checks how the bulk call combines phase objects that already exist: no flash runs, and each test
// hands over the phases with their fractions itself. The fixture defines a feed, a vapour and a
// liquid at one temperature and pressure. A test describes the slots in a Call, sends it through
// Bulk, and compares the returned values with single reads of the same objects. The call also
// writes to the objects it is given (type, fraction, kept values), so the order of reads and calls
// within a test matters.
class HostBulkValues : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        hosttest::PackageSession::SetUp();
        feed = Register("Feed");
        vapour = Register("Vapour");
        liquid = Register("Liquid");
        // Type 6 marks the overall feed, 0 a vapour and 1 a liquid. The compositions need not
        // balance: at a vapour fraction of 0.3 the phases hold 0.3 * 0.8 + 0.7 * 0.2 = 0.38 of the
        // first compound, against 0.5 in the feed. Expected bulk values must therefore come from
        // the phases and their fractions.
        ASSERT_EQ(Define(feed, 6, 1500.0, 250.0, {0.5, 0.3, 0.2}), 0) << Message();
        ASSERT_EQ(Define(vapour, 0, 1500.0, 250.0, {0.8, 0.15, 0.05}), 0) << Message();
        ASSERT_EQ(Define(liquid, 1, 1500.0, 250.0, {0.2, 0.3, 0.5}), 0) << Message();
    }

    // The slots run solid (if withSolid), vapour, liquids, others. The C call gets no array
    // lengths, so phases and fractions each need withSolid + 1 + liqCount + othersCount entries;
    // the defaults make two.
    struct Call {
        long liqCount = 1;
        long withSolid = 0;
        long othersCount = 0;
        std::vector<long> phases;
        std::vector<double> fractions;
    };

    // Sentinel-filled values, one per id.
    std::vector<double> Bulk(const Call& c, const std::vector<long>& ids, long* code, long unitSet = 0,
                             long pkgHandle = -100)
    {
        // -100 stands for the fixture's own package. It cannot be -1, because RefusedCalls passes
        // that as a bad handle.
        if (pkgHandle == -100) pkgHandle = pkg;
        std::vector<double> values(ids.size(), kSentinel);
        const long n = static_cast<long>(ids.size());
        // Empty fractions go in as an explicit null, since data() of an empty vector may be
        // non-null. The feed is read from the member at call time, so a test can swap it.
        TovGetMultipleBulkObjectDoubleValues(&pkgHandle, &c.liqCount, &c.withSolid, &c.othersCount, &feed,
                                             c.phases.data(), c.fractions.empty() ? nullptr : c.fractions.data(),
                                             &n, ids.data(), values.data(), &unitSet, code);
        return values;
    }
    Call TwoPhases(double vapourFraction) const
    {
        return Call{1, 0, 0, {vapour, liquid}, {vapourFraction, 1.0 - vapourFraction}};
    }

    long feed = 0;
    long vapour = 0;
    long liquid = 0;
};

TEST_F(HostBulkValues, StateItemsAndVapourShares)
{
    // Starts at 1, so a call that never writes its code fails the check for 0.
    long code = 1;
    const std::vector<double> values = Bulk(TwoPhases(0.3), {-9, -5, -6, -3, -2, -1, -7, -8}, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(values[0], 1.0);
    // Id -5 is the object's own share, 1 for the whole feed; -6 is the vapour's mole share of it.
    EXPECT_EQ(values[1], 1.0);
    EXPECT_DOUBLE_EQ(values[2], 0.3);
    EXPECT_EQ(values[3], 6.0);
    EXPECT_EQ(values[4], 250.0);
    EXPECT_EQ(values[5], 1500.0);

    // Mass and volume shares weigh the mole fractions by each phase's
    // molecular weight and molar volume.
    const double mwV = ReadOne(vapour, 0);
    const double mwL = ReadOne(liquid, 0);
    const double vV = ReadOne(vapour, 2);
    const double vL = ReadOne(liquid, 2);
    EXPECT_NEAR(values[6], 0.3 * mwV / (0.3 * mwV + 0.7 * mwL), 1e-12);
    EXPECT_NEAR(values[7], 0.3 * vV / (0.3 * vV + 0.7 * vL), 1e-12);
    EXPECT_GT(values[7], values[2]);  // the vapour takes more room than its moles
}

TEST_F(HostBulkValues, ScalarPropertiesMixOverThePhases)
{
    long code = 1;
    const std::vector<double> values = Bulk(TwoPhases(0.3), {kEnthalpy, kEntropy}, &code);
    ASSERT_EQ(code, 0) << Message();
    // Plain mole-fraction weighting, for entropy too: no further term is added for the split.
    EXPECT_NEAR(values[0], 0.3 * ReadOne(vapour, kEnthalpy) + 0.7 * ReadOne(liquid, kEnthalpy), 1e-6);
    EXPECT_NEAR(values[1], 0.3 * ReadOne(vapour, kEntropy) + 0.7 * ReadOne(liquid, kEntropy), 1e-9);

    // The bulk value is kept in the feed.
    EXPECT_DOUBLE_EQ(ReadOne(feed, kEnthalpy), values[0]);
}

TEST_F(HostBulkValues, SpecifiedFeedValueWins)
{
    // A value set on the feed is returned as it stands, not mixed from the phases, hence the exact
    // comparison.
    ASSERT_EQ(Let(feed, {kEnthalpy}, {123.0}), 0);
    long code = 1;
    EXPECT_EQ(Bulk(TwoPhases(0.4), {kEnthalpy}, &code)[0], 123.0);
    EXPECT_EQ(code, 0);
}

TEST_F(HostBulkValues, ValuesInAUnitSet)
{
    long code = 1;
    const std::vector<double> values = Bulk(TwoPhases(0.3), {-2, -1, -6}, &code, kMetricSet);
    ASSERT_EQ(code, 0) << Message();
    // The set changes temperature to 250 - 273.15 = -23.15 and divides pressure by 100, 1500 to
    // 15; the vapour fraction has no unit and stays 0.3.
    EXPECT_NEAR(values[0], 250.0 - 273.15, 1e-9);
    EXPECT_NEAR(values[1], 15.0, 1e-12);
    EXPECT_DOUBLE_EQ(values[2], 0.3);
}

TEST_F(HostBulkValues, PhaseOrderSetsPhaseTypes)
{
    const long solid = Register("Solid");
    const long other = Register("Other");
    // Every object starts as something else than the slot it is bound to.
    for (long object : {vapour, liquid, solid, other}) ASSERT_EQ(Let(object, {-3}, {6.0}), 0);
    // The feed starts as a liquid, so reading 6 afterwards shows that the call set its type.
    ASSERT_EQ(Let(feed, {-3}, {1.0}), 0);

    const Call c{1, 1, 1, {solid, vapour, liquid, other}, {0.1, 0.2, 0.3, 0.4}};
    long code = 1;
    const std::vector<double> values = Bulk(c, {-6, -3}, &code);
    ASSERT_EQ(code, 0) << Message();
    // The solid takes the first slot, so the vapour fraction is the second entry, 0.2.
    EXPECT_DOUBLE_EQ(values[0], 0.2);
    EXPECT_EQ(values[1], 6.0);

    struct Expected {
        long object;
        double type;
        double fraction;
    };
    // A fraction of -1 skips the fraction check, here for the feed. Objects in the others slots
    // get type 99.
    for (const Expected& e : {Expected{feed, 6, -1}, Expected{solid, 4, 0.1}, Expected{vapour, 0, 0.2},
                              Expected{liquid, 1, 0.3}, Expected{other, 99, 0.4}}) {
        EXPECT_EQ(ReadOne(e.object, -3), e.type) << e.object;
        if (e.fraction >= 0.0) {
            EXPECT_DOUBLE_EQ(ReadOne(e.object, -5), e.fraction) << e.object;
        }
    }
}

// A flash may leave a dense vapour on its vapour root in a liquid slot (and
// a liquid in the vapour slot): a bulk read over such phases keeps each one's
// type, so its own reads after the bulk read answer as before it.
TEST_F(HostBulkValues, AVapourOrLiquidObjectKeepsItsTypeInTheOtherSlot)
{
    const std::vector<long> ids{-3, 1, 8};
    const auto own = [&](long object) {
        std::vector<double> v;
        for (long id : ids) v.push_back(ReadOne(object, id));
        return v;
    };
    // Read before the bulk call and compared exactly afterwards, so a changed type or a value from
    // another root shows up.
    const std::vector<double> vapourBefore = own(vapour), liquidBefore = own(liquid);
    const Call swapped{1, 0, 0, {liquid, vapour}, {0.3, 0.7}};
    long code = 1;
    Bulk(swapped, {8, 1}, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_EQ(own(vapour), vapourBefore);
    EXPECT_EQ(own(liquid), liquidBefore);
}

TEST_F(HostBulkValues, FailingIdStopsTheLoop)
{
    struct Case {
        std::vector<long> ids;
        long code;
        const char* message;
    };
    // The bad id sits between two good ones: the value before it is filled, while its own and the
    // one after keep the sentinel. Ids that hold arrays answer -1, unsupported ones -2.
    const Case cases[] = {
        {{kEnthalpy, kLnFugacityCoefficient, kEntropy}, -1,
         "Specify property is not scalar, please use ObjectDoubleArrayValue method instead."},
        // The composition is per compound: no bulk value, never the marker with code 0.
        {{kEnthalpy, -4, kEntropy}, -1,
         "Specify property is not scalar, please use ObjectDoubleArrayValue method instead."},
        {{kEnthalpy, -10, kEntropy}, -2,
         "One or more of the specify properties are not supported in the property package."},
        {{kEnthalpy, 60, kEntropy}, -2,
         "One or more of the specify properties are not supported in the property package."},
        {{kEnthalpy, 500, kEntropy}, -2,
         "One or more of the specify properties are not supported in the property package."},
    };
    for (const Case& c : cases) {
        long code = 1;
        const std::vector<double> values = Bulk(TwoPhases(0.3), c.ids, &code);
        EXPECT_EQ(code, c.code) << c.message;
        EXPECT_EQ(Message(), c.message);
        EXPECT_NE(values[0], kSentinel);
        EXPECT_EQ(values[1], kSentinel);
        EXPECT_EQ(values[2], kSentinel);
    }
}

TEST_F(HostBulkValues, SuccessKeepsTheLastMessage)
{
    long code = 0;
    long engine = 5;
    // A refused call leaves a known message. The successful bulk read does not clear it, so a host
    // must look at the code before the message.
    TovLetObjectConfigEngine(&pkg, &feed, &engine, &code);
    ASSERT_EQ(code, TOV_E_FAIL);
    Bulk(TwoPhases(0.3), {-6}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Message(), "The configEngine was not recognized");
}

TEST_F(HostBulkValues, RefusedCalls)
{
    long code = 0;
    Call noFractions = TwoPhases(0.3);
    noFractions.fractions.clear();
    Bulk(noFractions, {-6}, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "No object fractions specified");

    // A phase slot without a live object is refused before anything is bound.
    ASSERT_EQ(Let(vapour, {-3}, {1.0}), 0);
    // Handle 40 belongs to no object registered here. The live vapour comes first in the list, so
    // its unchanged type is read back below.
    const Call deadPhase{1, 0, 0, {vapour, 40}, {0.5, 0.5}};
    const std::vector<double> values = Bulk(deadPhase, {-6}, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "undefined object");
    EXPECT_EQ(values[0], kSentinel);
    EXPECT_EQ(ReadOne(vapour, -3), 1.0);

    // Bulk passes the member itself, so the dead handle is put in for one call and the real one
    // restored for those that follow.
    const long savedFeed = feed;
    feed = 40;
    Bulk(TwoPhases(0.3), {-6}, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "undefined object");
    feed = savedFeed;

    for (long badPackage : {pkg + 3, -1L}) {
        Bulk(TwoPhases(0.3), {-6}, &code, 0, badPackage);
        EXPECT_EQ(code, TOV_E_FAIL) << badPackage;
        EXPECT_EQ(Message(), "No property package is associated with the handle") << badPackage;
    }

    // Must stay last: ending the session turns the handle that worked above into an unknown one,
    // with the same refusal.
    hosttest::Terminate();
    Bulk(TwoPhases(0.3), {-6}, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "No property package is associated with the handle");
}

}  // namespace
