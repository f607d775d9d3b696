/*
 * Exercises the thermo container's registered objects from their handles to the values they hold.
 * Registering gives a handle, DefineObject sets composition, pressure, temperature and phase type,
 * and reads then return either state items or properties kept in one record per id. Such a record
 * is specified by the caller or calculated; calculated ones are dropped when the state changes,
 * specified ones stay. Most checks of a refused call also look at the object or the output, to
 * show what was left untouched.
 */
#include "interface/objects/RegisteredObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "interface/ThermoContainerTestSupport.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/TOVProperty.h"
#include "tovpkg.h"
#include "units/TovUnitSystem.h"

namespace {

using tctest::ContainerTest;
using tctest::Globals;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// --- the object table -----------------------------------------------------------

TEST_F(ContainerTest, FreedSlotsAreReusedAndTheWalksSkipThem)
{
    // Handles start at 1, so 0 is free to mean that there is no object, and the message gives the
    // reason.
    EXPECT_EQ(container.ObjectGetHead(message), 0);
    EXPECT_EQ(message, "no registered object");
    EXPECT_EQ(container.ObjectGetTail(message), 0);
    EXPECT_EQ(message, "no registered object");

    EXPECT_EQ(Register("A"), 1);
    EXPECT_EQ(Register("B"), 2);
    EXPECT_EQ(Register("C"), 3);
    // Freeing slot 2 leaves a gap that both walks step over. The next registration fills it, so
    // "D" gets handle 2 rather than 4. A handle kept after unregistering may thus come to name a
    // different object.
    EXPECT_EQ(container.UnregisterObject(message, 2), 0);
    EXPECT_EQ(container.ObjectGetNext(message, 1), 3);
    EXPECT_EQ(container.ObjectGetPrev(message, 3), 1);
    EXPECT_EQ(Register("D"), 2);
    EXPECT_EQ(container.ObjectGetNext(message, 1), 2);
    EXPECT_EQ(container.GetObjectName(2), "D");
    EXPECT_EQ(container.GetObject(2)->ObjectId(), 2);

    EXPECT_EQ(container.ObjectGetNext(message, 3), 0);
    EXPECT_EQ(message, "current obj is the last object");
    EXPECT_EQ(container.ObjectGetPrev(message, 1), 0);
    EXPECT_EQ(message, "current obj is the first object");

    // Emptied slots at both ends.
    EXPECT_EQ(container.UnregisterObject(message, 1), 0);
    EXPECT_EQ(container.UnregisterObject(message, 3), 0);
    EXPECT_EQ(container.ObjectGetHead(message), 2);
    EXPECT_EQ(container.ObjectGetTail(message), 2);
    EXPECT_EQ(container.UnregisterObject(message, 2), 0);
    EXPECT_EQ(container.ObjectGetHead(message), 0);
    // All objects are gone but the three slots remain; the table does not shrink, it waits for
    // reuse.
    EXPECT_EQ(container.ObjectSlotCount(), 3);
}

TEST_F(ContainerTest, HandlesThatNameNoObject)
{
    Register("A");
    Register("B");
    container.UnregisterObject(message, 2);
    // These are zero, a negative number, an emptied slot, the first number past the table and one
    // far beyond it.
    for (long handle : {0L, -1L, 2L, 3L, 1000L}) {
        EXPECT_FALSE(container.IsValidObjectHandle(handle)) << handle;
        EXPECT_EQ(container.GetObject(handle), nullptr);
        EXPECT_EQ(container.GetObjectName(handle), "Unknown");
        // The refusal shows in the return value alone, as the message still reads "OK"; a caller
        // has to test the result.
        EXPECT_EQ(container.UnregisterObject(message, handle), TOV_E_INVALIDARG);
        EXPECT_EQ(message, "OK");
        EXPECT_EQ(container.ObjectGetNext(message, handle), 0);
        EXPECT_EQ(container.ObjectGetPrev(message, handle), 0);
        // This call reports a bad handle with -1, unlike the TOV_E_ codes of the calls around it.
        EXPECT_EQ(container.ResetObjectCachedValues(message, handle, 2), -1);
        long engine = -5;
        EXPECT_EQ(container.GetObjectConfigEngine(message, handle, engine), TOV_E_FAIL);
        EXPECT_EQ(message, "undefined object");
        // The null composition is harmless to pass here because the handle is checked before it.
        EXPECT_EQ(container.DefineObject(handle, nullptr, 0, message, 1.0, 1.0, 0), TOV_E_FAIL);
        EXPECT_EQ(message, "undefined object");
        const long ids[] = {-1};
        double value = 0.0;
        EXPECT_EQ(GetMultipleObjectDoubleValues(container, handle, 1, ids, &value, 0, message), TOV_E_FAIL);
        EXPECT_EQ(message, "undefined object");
    }
    EXPECT_TRUE(container.IsValidObjectHandle(1));
    EXPECT_EQ(container.ResetObjectCachedValues(message, 1, 2), 0);
}

TEST(RegisteredObjects, RegistrationNeedsAPackage)
{
    // A container made directly has no package, which the fixture's container would have.
    TovThermoContainer container;
    std::string message;
    long handle = -7;
    EXPECT_EQ(container.RegisterObject(message, "A", handle), TOV_E_FAIL);
    EXPECT_EQ(message, "No property package");
    // A failed registration leaves the caller's handle variable as it was, so it must not be taken
    // for a new handle.
    EXPECT_EQ(handle, -7);
}

TEST_F(ContainerTest, UnregisteringRemovesThatObjectFromThePackageTree)
{
    // Two objects of one name: the tree keeps them under distinct keys.
    const long first = Register("Feed");
    const long second = Register("Feed");
    FlashPhase* firstObject = container.GetObject(first);
    ASSERT_EQ(Package().FindChild("Feed"), firstObject);
    // The second object of the name gets the key "Feed(1)", while both were registered as "Feed".
    ASSERT_NE(Package().FindChild("Feed(1)"), nullptr);

    // The second is removed first: a removal that went by the registered name would take out the
    // first object instead, and the next check would fail.
    ASSERT_EQ(container.UnregisterObject(message, second), 0);
    EXPECT_EQ(Package().FindChild("Feed"), firstObject);
    EXPECT_EQ(Package().FindChild("Feed(1)"), nullptr);
    ASSERT_EQ(container.UnregisterObject(message, first), 0);
    EXPECT_EQ(Package().FindChild("Feed"), nullptr);
}

// --- the composition test ---------------------------------------------------------

TEST(CompositionTest, RefusesCutsTracesAndNormalises)
{
    // An empty container is enough, since this test of a composition needs neither package nor
    // compounds.
    TovThermoContainer container;
    const std::string refused = "Cannot set compositions as at least one of the compositions is negative.";
    const std::string trace =
        "At least one of the compositions had a negative trace, negative values were truncated to zero.";
    const std::string zero = "Composition was set successfully, but summation was essentially zero";
    // A clearly negative value such as -0.1 is refused with a negative code. A trace such as
    // -1e-14 is cut to zero and reported with a positive one, so the composition is still usable.
    // Otherwise values are divided by their sum: 1, 1, 2 sum to 4 and give 0.25, 0.25, 0.5. When
    // the sum is practically zero, that message replaces the one about a trace and the result is
    // 0.
    struct Case {
        std::vector<double> source;
        long result;
        std::vector<double> target;
        std::string message;
    } cases[] = {
        {{0.5, -0.1, 0.6}, -200001, {7.0, 7.0, 7.0}, refused},  // a refusal writes nothing
        {{0.5, -1e-15, 0.5}, 200001, {0.5, 0.0, 0.5}, trace},
        {{0.5, -1e-14, 0.5}, 200001, {0.5, 0.0, 0.5}, trace},
        {{0.0, 0.0, 0.0}, 0, {0.0, 0.0, 0.0}, zero},
        {{1e-200, 0.0, -1e-15}, 0, {0.0, 0.0, 0.0}, zero},
        {{1.0, 1.0, 2.0}, 0, {0.25, 0.25, 0.5}, "OK"},
        {{0.2, 0.3, 0.5}, 0, {0.2, 0.3, 0.5}, "OK"},
        {{0.2, kNaN, 0.5}, -200001, {7.0, 7.0, 7.0},
         "Cannot set compositions as at least one of the compositions is not finite."},
    };
    for (const Case& c : cases) {
        // The target starts at 7.0, a value no normalised composition contains, so a refused call
        // that wrote anything would be noticed.
        std::vector<double> target(3, 7.0);
        std::string message;
        EXPECT_EQ(TestNegativeAndNormalizeComposition(target.data(), 3, container, c.source.data(), message),
                  c.result)
            << c.source[1];
        EXPECT_EQ(message, c.message);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(target[i], c.target[i], 1e-15) << c.source[1] << " " << i;
    }
}

// --- definition --------------------------------------------------------------------

// Methane and ethane at a vapour state.
class ObjectValuesTest : public ContainerTest {
protected:
    void SetUp() override
    {
        // An override replaces the base version, so that one is called by hand, and first. The
        // compounds come before the object, as its composition of two entries has to match their
        // number.
        ContainerTest::SetUp();
        Add({"Methane", "Ethane"});
        handle = Register("Gas");
        const double x[] = {0.8, 0.2};
        ASSERT_EQ(container.DefineObject(handle, x, 0, message, 1000.0, 300.0, 0), 0) << message;
    }

    FlashPhase& Object() { return *container.GetObject(handle); }

    // A unit set other than the internal one in which pressure and
    // temperature both convert; 0 when the unit tables have none.
    static long ForeignUnitSet()
    {
        const TovUnitSystem* units = Globals().UnitSystem();
        // Counting starts at 1 because 0 is the return value for no match and, passed as a unit
        // set, leaves values in internal units.
        for (long set = 1; units != nullptr && set < units->SetSlotCount(); ++set) {
            if (units->Set(set) == nullptr || set == units->InternalSetId()) continue;
            // A set counts as converting an item when 100.0 comes back changed. Both items are
            // tested, since a set that alters just one could not reveal a mix-up of their ids.
            if (units->ConvertToInternal(100.0, set, -1) != 100.0 && units->ConvertToInternal(100.0, set, -2) != 100.0)
                return set;
        }
        return 0;
    }

    long handle = 0;
};

TEST_F(ObjectValuesTest, DefinitionStoresTheStateAndDropsCalculatedValues)
{
    // One calculated and one specified value are placed in the records beforehand, because the new
    // definition has to treat them differently.
    Object().StoreCalculatedValue(8, 5.0, 1);
    Object().SetSpecifiedValue(9, 6.0);
    const double x[] = {1.0, 3.0};
    EXPECT_EQ(container.DefineObject(handle, x, 0, message, 2000.0, 350.0, 1), 0);
    EXPECT_EQ(message, "OK");
    EXPECT_EQ(Object().Pressure(), 2000.0);
    EXPECT_EQ(Object().Temperature(), 350.0);
    EXPECT_EQ(Object().PhaseType(), 1);
    // The given 1.0 and 3.0 sum to 4, so they are stored as 0.25 and 0.75.
    EXPECT_EQ(Object().Composition(), (std::vector<double>{0.25, 0.75}));
    EXPECT_FALSE(Object().Record(8)->IsComputed());
    EXPECT_EQ(Object().Record(9)->GetDouble(), 6.0);  // specified values stay
    EXPECT_FALSE(container.ObjectCompositionIsEmpty(handle));
}

TEST_F(ObjectValuesTest, ARefusedCompositionLeavesTheObjectAsItWas)
{
    // The calculated value serves as a witness: had the refused call cleared the records before
    // testing the composition, it would be gone.
    Object().StoreCalculatedValue(8, 5.0, 1);
    const double x[] = {0.5, -0.1};
    EXPECT_EQ(container.DefineObject(handle, x, 0, message, 2000.0, 350.0, 1), -200001);
    EXPECT_EQ(message, "Cannot set compositions as at least one of the compositions is negative.");
    EXPECT_EQ(Object().Pressure(), 1000.0);
    EXPECT_EQ(Object().Temperature(), 300.0);
    EXPECT_EQ(Object().PhaseType(), 0);
    EXPECT_EQ(Object().Composition(), (std::vector<double>{0.8, 0.2}));
    EXPECT_EQ(Object().Record(8)->GetDouble(), 5.0);

    // Mole fractions under -4 and mass fractions under 33 pass the same test for negative entries
    // as a definition does, and leave the object alone too.
    EXPECT_EQ(container.LetObjectDoubleArrayValue2(handle, -4, x, 2, message), -200001);
    EXPECT_EQ(container.LetObjectDoubleArrayValue2(handle, 33, x, 2, message), -200001);
    EXPECT_EQ(Object().Composition(), (std::vector<double>{0.8, 0.2}));
}

TEST_F(ObjectValuesTest, AnAllZeroCompositionIsAcceptedButMarked)
{
    const double zeros[] = {0.0, 0.0};
    // The result is 0, so a caller learns of the empty composition just from the message or from
    // ObjectCompositionIsEmpty.
    EXPECT_EQ(container.DefineObject(handle, zeros, 0, message, 1000.0, 300.0, 0), 0);
    EXPECT_EQ(message, "Composition was set successfully, but summation was essentially zero");
    EXPECT_TRUE(container.ObjectCompositionIsEmpty(handle));
    // An unknown handle gives false, so false alone does not prove that an object with a
    // composition exists.
    EXPECT_FALSE(container.ObjectCompositionIsEmpty(handle + 1));
}

TEST_F(ObjectValuesTest, UnitSetsConvertPressureAndTemperatureByTheirOwnIds)
{
    const long set = ForeignUnitSet();
    if (set == 0) GTEST_SKIP() << "no unit set converts both pressure and temperature";
    const TovUnitSystem& units = *Globals().UnitSystem();
    const double x[] = {0.8, 0.2};
    ASSERT_EQ(container.DefineObject(handle, x, set, message, 100.0, 100.0, 0), 0) << message;
    // Both inputs are 100.0, so using the pressure conversion for the temperature, or the other
    // way round, would show up in one of the two results.
    EXPECT_DOUBLE_EQ(Object().Pressure(), units.ConvertToInternal(100.0, set, -1));
    EXPECT_DOUBLE_EQ(Object().Temperature(), units.ConvertToInternal(100.0, set, -2));

    // Reads convert back; a missing value stays the missing marker, and the
    // code says it is one (an id the read does not know).
    const long ids[] = {-1, -2, 500};
    double values[3] = {};
    // One unknown id makes the whole call return a failure, although the other two values are read
    // and converted.
    EXPECT_EQ(GetMultipleObjectDoubleValues(container, handle, 3, ids, values, set, message), TOV_E_FAIL);
    EXPECT_NEAR(values[0], 100.0, 1e-9);
    EXPECT_NEAR(values[1], 100.0, 1e-9);
    // The marker must not pass through the unit conversion, or a caller could no longer recognise
    // it.
    EXPECT_EQ(values[2], -32767.0);
}

// --- reading values ----------------------------------------------------------------------

TEST_F(ObjectValuesTest, MultipleValuesProcessEveryIdAndReportFailure)
{
    // The unsupported id sits in the middle, so a value for the last one shows that the loop
    // carried on after the failure.
    const long ids[] = {-1, -4, 8};
    double values[3] = {};
    EXPECT_EQ(GetMultipleObjectDoubleValues(container, handle, 3, ids, values, 0, message), TOV_E_FAIL);
    EXPECT_EQ(values[0], 1000.0);
    EXPECT_EQ(values[1], -32767.0);
    // The later success with id 8 does not replace the message, so it still names the id that
    // failed.
    EXPECT_EQ(message, "Property -4 is not supported in GetMultipleObjectDoubleValues()");
    EXPECT_TRUE(std::isfinite(values[2]));
    EXPECT_NE(values[2], -32767.0);
    EXPECT_EQ(Object().Record(8)->State(), CachedPropValue::kComputed);
    EXPECT_EQ(Object().Record(8)->GetDouble(), values[2]);
}

TEST_F(ObjectValuesTest, StateItems)
{
    // Fraction and auxiliary fraction get different values, so that reading one for the other
    // would be caught.
    Object().SetFraction(0.4);
    Object().SetAuxiliaryFraction(0.125);
    struct Case {
        long id;
        int phaseType;
        // Items -8 and -6 follow the phase type: 1.0 for a vapour, type 0, and 0.0 for type 1.
        // Item -5 is the object's fraction, -9 the auxiliary one and -3 the type itself.
        double value;
    } cases[] = {
        {-9, 0, 0.125}, {-8, 0, 1.0}, {-7, 0, 1.0}, {-6, 0, 1.0}, {-6, 1, 0.0}, {-8, 1, 0.0},
        {-5, 0, 0.4},   {-3, 1, 1.0}, {-2, 0, 300.0}, {-1, 0, 1000.0},
    };
    for (const Case& c : cases) {
        Object().SetPhaseType(c.phaseType);
        double value = 0.0;
        EXPECT_EQ(GetMultipleObjectDoubleValues(container, handle, 1, &c.id, &value, 0, message), 0) << c.id;
        EXPECT_EQ(value, c.value) << c.id;
    }
    // These two ids lie just outside the known range on either side; both give the marker, not the
    // 0.0 the variable starts with.
    for (long id : {-10L, 81L}) {
        double value = 0.0;
        EXPECT_EQ(GetMultipleObjectDoubleValues(container, handle, 1, &id, &value, 0, message), TOV_E_FAIL);
        EXPECT_EQ(value, -32767.0);
    }
}

TEST_F(ObjectValuesTest, AComputedValueIsServedFromTheRecordUntilTheStateChanges)
{
    const long id = 8;
    double first = 0.0;
    ASSERT_EQ(GetMultipleObjectDoubleValues(container, handle, 1, &id, &first, 0, message), 0) << message;
    // A recomputation would not give this value back.
    Object().StoreCalculatedValue(8, 42.0, 1);
    double second = 0.0;
    ASSERT_EQ(GetMultipleObjectDoubleValues(container, handle, 1, &id, &second, 0, message), 0);
    EXPECT_EQ(second, 42.0);

    const double x[] = {0.8, 0.2};
    // Only the temperature differs from the first definition, by 10 degrees, and that is enough to
    // discard the planted 42.0.
    ASSERT_EQ(container.DefineObject(handle, x, 0, message, 1000.0, 310.0, 0), 0);
    double third = 0.0;
    ASSERT_EQ(GetMultipleObjectDoubleValues(container, handle, 1, &id, &third, 0, message), 0);
    EXPECT_NE(third, 42.0);
    EXPECT_GT(third, first);  // warmer gas, higher enthalpy
}

TEST_F(ObjectValuesTest, APropertyThePackageLacksGivesTheMissingMarker)
{
    long missing = -1;
    // Which property is lacking depends on the package, so the first one without an entry is
    // searched for instead of being fixed here.
    for (long id = 0; id <= 80 && missing < 0; ++id)
        if (Package().GetStdProperty(static_cast<int>(id)) == nullptr) missing = id;
    if (missing < 0) GTEST_SKIP() << "the package serves every standard property";
    double value = 0.0;
    EXPECT_EQ(GetMultipleObjectDoubleValues(container, handle, 1, &missing, &value, 0, message), TOV_E_FAIL);
    EXPECT_EQ(value, -32767.0);
    EXPECT_NE(message.find("is not available for this package"), std::string::npos);
    double derivative = 0.0;
    long count = 0;
    // The id is passed as text because the derivative calls take a number or a name in string
    // form.
    EXPECT_EQ(container.GetObjectDoubleValuedT(handle, std::to_string(missing), count, derivative, nullptr, message),
              TOV_E_FAIL);
}

TEST_F(ObjectValuesTest, ScalarDerivativesByIdOrName)
{
    // An item may be an id in digits or a name in any case, but "8x" is neither. "-1" does parse,
    // yet it is a state item and has no derivative here, which gives a different message. A
    // dimension above 0 is refused, while 0 or less is accepted and comes back as 0.
    struct Case {
        const char* item;
        long dimension;
        long result;
        const char* message;
    } cases[] = {
        {"8", 0, 0, "OK"},
        {"ENTHALPY", -3, 0, "OK"},
        {"enthalpy", 0, 0, "OK"},
        {"Bogus", 0, TOV_E_INVALIDARG, "Unrecognized item type"},
        {"8x", 0, TOV_E_INVALIDARG, "Unrecognized item type"},
        {"8", 1, TOV_E_FAIL, "Incorrect variable dimension"},
        {"-1", 0, TOV_E_INVALIDARG, "Incorrect item type"},
    };
    for (const Case& c : cases) {
        long dimension = c.dimension;
        long count = 0;
        double value = 0.0;
        EXPECT_EQ(container.GetObjectDoubleValuedT(handle, c.item, count, value, &dimension, message), c.result)
            << c.item;
        EXPECT_EQ(message, c.message) << c.item;
        if (c.result == 0) {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(dimension, 0);
        }
    }
    long count = 0;
    double value = 0.0;
    // Item 4 holds one value per compound, so it has no single derivative to return. The dimension
    // pointer may be null.
    EXPECT_EQ(container.GetObjectDoubleValuedP(handle, "4", count, value, nullptr, message), TOV_E_FAIL);

    // dH/dT at constant pressure is the heat capacity; dH/dP is something else.
    double dHdT = 0.0;
    double dHdP = 0.0;
    ASSERT_EQ(container.GetObjectDoubleValuedT(handle, "8", count, dHdT, nullptr, message), 0);
    ASSERT_EQ(container.GetObjectDoubleValuedP(handle, "8", count, dHdP, nullptr, message), 0);
    const long cpId = 10;
    double cp = 0.0;
    ASSERT_EQ(GetMultipleObjectDoubleValues(container, handle, 1, &cpId, &cp, 0, message), 0) << message;
    // Id 10 is read as an independent value for the same quantity; one percent allows for
    // differences between the two calculations.
    EXPECT_NEAR(dHdT, cp, 0.01 * std::fabs(cp));
    // If both derivative calls took the same variable, the two results would agree, and this check
    // would fail.
    EXPECT_GT(std::fabs(dHdT - dHdP), 0.01 * std::fabs(cp));
}

TEST_F(ObjectValuesTest, ArrayReads)
{
    double values[3] = {9.0, 9.0, 9.0};
    // One entry is too small for two compounds, and the size is checked before anything is
    // written, so the 9.0 survives.
    EXPECT_EQ(container.GetObjectDoubleArrayValue2(handle, 4, values, 1, 1, message), TOV_E_FAIL);
    EXPECT_EQ(message, "Incorrect double array size");
    EXPECT_EQ(values[0], 9.0);

    ASSERT_EQ(container.GetObjectDoubleArrayValue2(handle, -4, values, 3, 0, message), 0);
    EXPECT_EQ(values[0], 0.8);
    EXPECT_EQ(values[1], 0.2);
    EXPECT_EQ(values[2], 9.0);  // only the compounds are written

    EXPECT_EQ(container.GetObjectDoubleArrayValue2(handle, 200, values, 2, 0, message), TOV_E_FAIL);
    // A failed array read fills the output with -12321.0, unlike the -32767.0 used for single
    // values.
    EXPECT_EQ(values[0], -12321.0);

    // ln phi, not cached, then cached.
    ASSERT_EQ(container.GetObjectDoubleArrayValue2(handle, 4, values, 2, 0, message), 0) << message;
    EXPECT_FALSE(Object().Record(4)->IsComputed());
    EXPECT_LT(values[0], 0.0);  // a compressed gas
    const double lnPhi0 = values[0];
    ASSERT_EQ(container.GetObjectDoubleArrayValue2(handle, 4, values, 2, 1, message), 0);
    ASSERT_NE(Object().Record(4)->Array(), nullptr);
    EXPECT_EQ(Object().Record(4)->Array()[0], lnPhi0);

    // Derivatives: the composition has none.
    ASSERT_EQ(container.GetObjectDoubleArrayValuedT(handle, -4, values, 2, message), 0);
    // Asking for the composition's derivative is not an error; the answer is success with zeros.
    EXPECT_EQ(values[0], 0.0);
    ASSERT_EQ(container.GetObjectDoubleArrayValuedP(handle, 4, values, 2, message), 0) << message;
    EXPECT_TRUE(std::isfinite(values[0]));
    EXPECT_EQ(container.GetObjectDoubleArrayValuedP(handle, 200, values, 2, message), TOV_E_FAIL);
}

// --- writing values ------------------------------------------------------------------------

TEST_F(ObjectValuesTest, LettingSeveralValues)
{
    Object().StoreCalculatedValue(8, 5.0, 1);
    // The first call passes all four ids and fails on 500, the last, after three good ones. The
    // unchanged pressure shows that the ids are checked before any value is written. The second
    // call passes a count of 3 and leaves 500 out.
    const long ids[] = {-3, -1, 9, 500};
    const double values[] = {0.6, 1500.0, 77.0, 1.0};
    // An id that names nothing refuses the call, and nothing is written.
    const double pressure = Object().Pressure();
    ASSERT_EQ(container.LetMultipleObjectDoubleValues(values, handle, 4, ids, 0, message), TOV_E_FAIL);
    EXPECT_EQ(message, "Property 500 is not supported in LetMultipleObjectDoubleValues()");
    EXPECT_EQ(Object().Pressure(), pressure);
    EXPECT_TRUE(Object().Record(8)->IsComputed());
    ASSERT_EQ(container.LetMultipleObjectDoubleValues(values, handle, 3, ids, 0, message), 0) << message;
    // The 0.6 given for item -3 is stored as phase type 1, so the number is not simply cut to 0.
    EXPECT_EQ(Object().PhaseType(), 1);
    EXPECT_EQ(Object().Pressure(), 1500.0);
    // State 0 marks a specified value, while the calculated value for 8 is dropped because the
    // pressure changed.
    EXPECT_EQ(Object().Record(9)->State(), 0);
    EXPECT_EQ(Object().Record(9)->GetDouble(), 77.0);
    EXPECT_FALSE(Object().Record(8)->IsComputed());

    const long more[] = {-2, -1};
    const double bad[] = {320.0, kNaN};
    const double temperature = Object().Temperature();
    EXPECT_EQ(container.LetMultipleObjectDoubleValues(bad, handle, 2, more, 0, message), TOV_E_FAIL);
    // The spec number counts from 0, so 1 means the second value, the pressure. The valid
    // temperature before it is not written either.
    EXPECT_EQ(message, "Quit passing values as the double value was not finite for spec = 1");
    EXPECT_EQ(Object().Temperature(), temperature);
    EXPECT_EQ(Object().Pressure(), 1500.0);
}

TEST_F(ObjectValuesTest, LettingArrays)
{
    const double tooFew[] = {0.5};
    EXPECT_EQ(container.LetObjectDoubleArrayValue2(handle, -4, tooFew, 1, message), TOV_E_FAIL);
    EXPECT_EQ(message, "Incorrect double array size");
    const double notFinite[] = {0.5, kNaN};
    EXPECT_EQ(container.LetObjectDoubleArrayValue2(handle, 4, notFinite, 2, message), TOV_E_FAIL);
    EXPECT_EQ(message, "Failed as at least one of the double values were not finite.");

    // Mass fractions become mole fractions through the molecular weights.
    const double mass[] = {0.5, 0.5};
    // With weights of about 16.04 and 30.07, equal masses give 0.0312 and 0.0166 moles, so the
    // mole fraction of Methane is about 0.65. Dividing by the sum is what makes the two add up to
    // 1.
    ASSERT_EQ(container.LetObjectDoubleArrayValue2(handle, 33, mass, 2, message), 0) << message;
    const double* mw = Package().MolecularWeights();
    const double moles0 = 0.5 / mw[0];
    const double moles1 = 0.5 / mw[1];
    EXPECT_NEAR(Object().Composition()[0], moles0 / (moles0 + moles1), 1e-12);
    EXPECT_NEAR(Object().Composition()[1], moles1 / (moles0 + moles1), 1e-12);

    // A specified array is what a later read returns.
    const double lnPhi[] = {-0.25, -0.5};
    ASSERT_EQ(container.LetObjectDoubleArrayValue2(handle, 4, lnPhi, 2, message), 0);
    EXPECT_EQ(Object().Record(4)->State(), 0);
    double values[2] = {};
    // Caching is requested here, yet the read must return the specified numbers and not overwrite
    // them with calculated ones.
    ASSERT_EQ(container.GetObjectDoubleArrayValue2(handle, 4, values, 2, 1, message), 0);
    EXPECT_EQ(values[0], -0.25);
    EXPECT_EQ(values[1], -0.5);

    // A single-valued item such as the pressure is an invalid argument for an array write, a
    // different code from a wrong size.
    EXPECT_EQ(container.LetObjectDoubleArrayValue2(handle, -1, lnPhi, 2, message), TOV_E_INVALIDARG);
}

TEST_F(ObjectValuesTest, ConfigurationEngine)
{
    // Engine 2 is stored as given and the other numbers tried here become 0. The call still
    // succeeds, so a caller who needs to know which engine is in force has to read it back.
    struct Case {
        long given;
        long stored;
    } cases[] = {{2, 2}, {1, 0}, {0, 0}, {5, 0}, {-2, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(container.LetObjectConfigEngine(message, c.given, handle), 0);
        long engine = -1;
        ASSERT_EQ(container.GetObjectConfigEngine(message, handle, engine), 0);
        EXPECT_EQ(engine, c.stored) << c.given;
    }
    EXPECT_EQ(container.LetObjectConfigEngine(message, 2, handle + 1), TOV_E_FAIL);
    EXPECT_EQ(message, "undefined object");
}

}  // namespace
