// The main flash entry, with a probe flash in a flash slot so what the entry
// hands the flash and what it does with the flash's code can be seen.
#include "interface/exports/FlashExports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "flash/BasicFlashObject.h"
#include "flash/FlashFluid.h"
#include "flash/FlashSettings.h"
#include "foundation/Logger.h"
#include "interface/FlashEntryTestSupport.h"
#include "interface/PackageSystemTestSupport.h"
#include "interface/exports/ExportFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "properties/framework/FlashPhase.h"

namespace {

// In this set-up the calculation of this value fails, which the test of the property list relies
// on.
constexpr long kLnFugacityCoefficient = 4;
constexpr long kMoleWeight = 5;
using flashentrytest::FlashEntryTest;
using flashentrytest::kEnthalpy;
using flashentrytest::kPressureVapourFractionKind;
using flashentrytest::kSentinel;

TEST_F(FlashEntryTest, VapourFractionSpecificationReadsTheVapourSlot)
{
    // The fractions follow the order of the phase handles: the solid first if there is one, then
    // vapour, liquid and the further object. The vapour's slot is therefore index 0 without a
    // solid and index 1 with one.
    struct Case {
        const char* what;
        long withSolid;
        long others;
        std::vector<double> fractions;
        long stringMode;
        double expected;
    };
    const Case cases[] = {
        {"no solid", 0, 0, {0.3, 0.0}, 0, 0.3},
        {"solid 0.5 scales", 1, 0, {0.0, 0.3, 0.0}, 0, 0.6},
        {"string mode 1 does not scale", 1, 0, {0.0, 0.3, 0.0}, 1, 0.3},
        // A liquid's or a further object's slot is never read as the vapour's.
        {"liquid slot ignored", 0, 0, {0.3, 0.9}, 0, 0.3},
        {"further object's slot ignored", 0, 1, {0.3, 0.0, 0.9}, 0, 0.3},
        {"solid and further object", 1, 1, {0.0, 0.3, 0.0, 0.9}, 0, 0.6},
    };
    for (const Case& c : cases) {
        // The scaling uses the fraction stored in the solid object, not the solid's slot in the
        // array, which is 0.0 in these rows. With 0.5 solid, a vapour fraction of 0.3 becomes 0.3
        // / (1 - 0.5) = 0.6 of the fluid.
        Object(solid).SetFraction(0.5);
        StringMode = c.stringMode;
        Call call;
        call.withSolid = c.withSolid;
        call.others = c.others;
        call.fractions = c.fractions;
        std::vector<double> values;
        EXPECT_EQ(Run(call, values), 0) << c.what << ": " << message;
        EXPECT_NEAR(probe->seenVapourFraction, c.expected, 1e-12) << c.what;
        StringMode = 0;
    }
}

TEST_F(FlashEntryTest, ResultGoesToThePhaseObjects)
{
    Call call;
    // The flash must see 1, not 5: the entry passes on only whether the flag is set.
    call.init = 5;
    std::vector<double> values;
    ASSERT_EQ(Run(call, values), 0) << message;
    EXPECT_EQ(probe->seenInit, 1);
    // The array serves both ways: the slots that carried the specification in now hold the probe's
    // split of 0.4 and 0.6.
    EXPECT_DOUBLE_EQ(call.fractions[0], 0.4);
    EXPECT_DOUBLE_EQ(call.fractions[1], 0.6);
    EXPECT_DOUBLE_EQ(Object(feed).Fraction(), 1.0);
    EXPECT_EQ(Object(feed).PhaseType(), 6);
    // The probe sets pressure, temperature, composition and fraction but no phase type, so the
    // types checked here are not its doing.
    EXPECT_EQ(Object(vapour).PhaseType(), 0);
    EXPECT_EQ(Object(liquid).PhaseType(), 1);
    EXPECT_DOUBLE_EQ(Object(liquid).Fraction(), 0.6);
    // The view of the host's objects ends with the call.
    EXPECT_EQ(fluidContainer->Fluid()->Phase(FlashFluid::kFeed), nullptr);
}

TEST_F(FlashEntryTest, FlashCodesDecideMessageAndProperties)
{
    struct Case {
        const char* what;
        int flashCode;
        int acceptedCode;  // joins the flash's accepted list when not 0
        long expected;
        bool valuesComputed;
    };
    const Case cases[] = {
        {"iteration limit keeps properties", kFlashIterationLimit, 0, kFlashIterationLimit, true},
        {"failure gives none", kFlashFailed, 0, kFlashFailed, false},
        {"accepted failure is success", kFlashFailed, kFlashFailed, 0, true},
    };
    for (const Case& c : cases) {
        probe->code = c.flashCode;
        // One probe serves all the rows, so its accepted codes are set up anew for each.
        probe->Settings().EditAcceptedCodes(0);
        if (c.acceptedCode != 0) probe->Settings().EditAcceptedCodes(c.acceptedCode);
        message = "before";
        Call call;
        call.ids = {kEnthalpy};
        std::vector<double> values;
        EXPECT_EQ(Run(call, values), c.expected) << c.what;
        // Run fills the values with the sentinel beforehand, so a sentinel still there means that
        // the property was not written.
        EXPECT_EQ(values[0] != kSentinel, c.valuesComputed) << c.what;
        if (c.expected == 0) {
            // Success leaves the caller's message alone instead of clearing it.
            EXPECT_EQ(message, "before") << c.what;
        } else {
            const std::string head = probe->ReturnCodeText(c.flashCode) + "\nFeed Fluid Feed: ";
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the text of the code and the feed's name.
            EXPECT_EQ(message.rfind(head, 0), 0u) << c.what << ": " << message;
            // The conditions are those of the feed as defined in SetUp, followed by the flash
            // kind, the init flag and the text the probe set itself.
            EXPECT_NE(message.find("Error @ P = 1500, T = 250, flash type = 1(init=0)\nprobe error text"),
                      std::string::npos)
                << message;
        }
    }
}

TEST_F(FlashEntryTest, CodeMinus2CountsAsSuccessUnderTheProcessFlag)
{
    probe->code = kFlashUnstableAtPhaseLimit;
    Call call;
    std::vector<double> values;
    EXPECT_EQ(Run(call, values), kFlashUnstableAtPhaseLimit);
    // A process-wide option; the fixture's reset takes it back, so it does not reach other tests.
    FlashOptions().acceptMinus2 = 1;
    EXPECT_EQ(Run(call, values), 0);
}

TEST_F(FlashEntryTest, ABulkFailureEndsThePropertyList)
{
    Call call;
    call.ids = {kEnthalpy, kLnFugacityCoefficient, kMoleWeight};
    std::vector<double> values;
    // The flash itself succeeded, so this code comes from the property step alone.
    EXPECT_EQ(Run(call, values), -1);
    EXPECT_EQ(message, "Error in Mixing one or more bulk Properties");
    // Values are computed in the order of the ids: the enthalpy before the failing one is kept,
    // and the mole weight after it is never reached. The failing slot itself is left unchecked.
    EXPECT_NE(values[0], kSentinel);
    EXPECT_EQ(values[2], kSentinel);
}

TEST_F(FlashEntryTest, RefusedCallsLeaveTheObjectsAlone)
{
    // 0.25 differs from the 0.7 handed in and from the probe's 0.4, so a write from either source
    // would show.
    Object(vapour).SetFraction(0.25);
    const int vapourType = Object(vapour).PhaseType();
    struct Case {
        const char* what;
        long kind;
        std::vector<long> phases;
        bool deletePackage;
        const char* text;
    };
    // Kind 0 is the slot that SetUp emptied, and 99 is a handle that was never registered. The row
    // that deletes the package must stay last, as the others need it.
    const Case cases[] = {
        {"kind 22", 22, {}, false, "\n*** Flash type is not supported ***\n"},
        {"empty slot", 0, {}, false, "\n*** Flash type is not supported ***\n"},
        {"unknown phase handle", 1, {vapour, 99}, false, "undefined object"},
        {"deleted package", 1, {}, true, "No property package is associated with the handle"},
    };
    for (const Case& c : cases) {
        if (c.deletePackage) {
            ASSERT_EQ(Api().TovDeletePkg(pkg, message), 0);
        }
        Call call;
        call.kind = c.kind;
        call.phases = c.phases;
        call.fractions = {0.7, 0.0};
        std::vector<double> values;
        EXPECT_EQ(Run(call, values), TOV_E_FAIL) << c.what;
        EXPECT_EQ(message, c.text) << c.what;
        // The container owns the probe and the phase objects, so once the package is deleted
        // neither may be touched.
        if (!c.deletePackage) {
            EXPECT_EQ(probe->runs, 0) << c.what;
            EXPECT_DOUBLE_EQ(Object(vapour).Fraction(), 0.25) << c.what;
            EXPECT_EQ(Object(vapour).PhaseType(), vapourType) << c.what;
        }
    }
}

TEST_F(FlashEntryTest, AThrowingFlashFailsCleanly)
{
    probe->throwOnRun = true;
    Call call;
    std::vector<double> values;
    EXPECT_EQ(Run(call, values), kFlashFailed);
    // The exception is turned into a failure code, and its text must survive in the message for
    // the caller.
    EXPECT_NE(message.find("probe exploded"), std::string::npos) << message;
    // The view of the host's objects has to end on this path too, or the fluid would keep
    // referring to them after the call.
    EXPECT_EQ(fluidContainer->Fluid()->Phase(FlashFluid::kFeed), nullptr);
}

TEST_F(FlashEntryTest, FlashLogIndexLogsOnlyThatFlash)
{
    FlashOptions().logFlashIndex = 3;
    // The index counts flash calls from 1, so with the count at zero the third run below is the
    // one logged.
    Api().flashCallCount = 0;
    const int before = probe->GetLogger()->Mask();
    std::vector<int> masks;
    for (int k = 0; k < 4; ++k) {
        Call call;
        std::vector<double> values;
        Run(call, values);
        masks.push_back(probe->seenLogMask);
        // The full mask applies only while the flash runs; the probe records it from inside, and
        // out here it is already back.
        EXPECT_EQ(probe->GetLogger()->Mask(), before);
    }
    EXPECT_EQ(masks, (std::vector<int>{before, before, kLogAll, before}));
}

TEST_F(FlashEntryTest, HandedOverSettingsApplyForOneRun)
{
    // Ids and values are parallel arrays. Id 2 is the iteration limit: the probe sees 7 during the
    // run, and its own limit is back afterwards.
    long ids[] = {2, 40};
    double values[] = {7.0, 1.0};
    Api().flashOptionList = FlashOptionList{2, ids, values};
    const int limit = probe->Settings().iterationLimit;
    Call call;
    std::vector<double> props;
    EXPECT_EQ(Run(call, props), 0);
    // The list refers to the local arrays above, so it is emptied before they go out of scope;
    // otherwise a later flash would read through dead pointers.
    Api().flashOptionList = FlashOptionList{};
    EXPECT_EQ(probe->seenIterationLimit, 7);
    EXPECT_EQ(probe->Settings().iterationLimit, limit);
    EXPECT_DOUBLE_EQ(values[0], 7.0);  // the caller's array gets its own values back
}

TEST_F(FlashEntryTest, VectorFormSizesItsResults)
{
    std::vector<double> fractions;
    std::vector<double> values;
    // This form takes the vapour fraction as a single number instead of an array slot. Both result
    // vectors arrive empty and are sized by the call: two fractions for the two phases and one
    // value for the one id.
    const long code = tov::TovEquilibriumObjectFlashWithProps(pkg, 0, kPressureVapourFractionKind, 1, 0, 0, feed,
                                                              {vapour, liquid}, 0.35, fractions, {kEnthalpy},
                                                              values, 0, message);
    EXPECT_EQ(code, 0) << message;
    EXPECT_NEAR(probe->seenVapourFraction, 0.35, 1e-12);
    EXPECT_EQ(fractions.size(), 2u);
    EXPECT_EQ(values.size(), 1u);
}

}  // namespace
