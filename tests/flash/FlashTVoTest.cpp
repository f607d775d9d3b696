/*
 * Checks that the bubble and dew pressure flashes do little themselves: they test the feed, fix
 * the vapour slot and pass the fluid to a helper that solves at given temperature and vapour
 * fraction. A recording helper is put in place of the real one, so the tests see the fluid, flags
 * and settings exactly as they are handed over. The last two tests use the flashes as built, to
 * check when a helper is created and which one it is.
 */
#include "flash/FlashTVo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"

namespace {

// Records the vapour slot as the helper finds it.
class RecordingTV : public BasicFlashObject {
public:
    RecordingTV() : BasicFlashObject(nullptr, "RecordingTV") {}
    // Solves nothing: it notes what it was given and returns a fixed code, so whatever the fluid
    // holds afterwards was written by the calling flash.
    int Flash(FlashFluid& fluid, int initFlags) override
    {
        const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
        fractions.push_back(vapour->Fraction());
        states.push_back(vapour->PresenceState());
        flags.push_back(initFlags);
        retrograde.push_back(Settings().integerA);
        return code;
    }
    std::vector<double> fractions;
    std::vector<int> states;
    std::vector<int> flags;
    std::vector<int> retrograde;
    int code = 7;
};

template <class Base>
class WithRecorder : public Base {
public:
    // The helpers built by the base are deleted before the list is overwritten, since their
    // pointers would otherwise be lost. Both helpers_ and helper_ must name the recorder; leaving
    // helper_ alone would keep a pointer to a deleted object.
    explicit WithRecorder(const char* name) : Base(nullptr, name)
    {
        this->DeleteHelpers();
        recorder = new RecordingTV();
        this->helpers_.assign(1, recorder);
        this->helper_ = recorder;
    }
    RecordingTV* recorder = nullptr;
};

class FlashTVoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
        feed->Composition() = {0.5, 0.5};
        feed->SetPressure(0.0);  // the unknown: not checked
        feed->SetTemperature(300.0);
        // Neither 0 nor 1, so a write by either flash shows.
        fluid.Phase(FlashFluid::kVapour)->SetFraction(0.4);
        fluid.Phase(FlashFluid::kVapour)->SetPresenceState(FlashPhase::kPresent);
    }
    FlashFluid fluid{1, 0, 2};
};

TEST_F(FlashTVoTest, BubbleAndDewPressureFixTheVapourSlotBeforeTheHelperRuns)
{
    WithRecorder<FlashPBo> bubble("FlashPBo");
    WithRecorder<FlashPDo> dew("FlashPDo");
    bubble.Settings().integerA = 1;
    EXPECT_EQ(bubble.Flash(fluid, 1), 7);  // the helper's code unchanged
    // The same fluid is used again, so the dew flash has to raise the fraction from the 0 left by
    // the bubble flash to 1.
    EXPECT_EQ(dew.Flash(fluid, 0), 7);
    ASSERT_EQ(bubble.recorder->fractions.size(), 1u);
    ASSERT_EQ(dew.recorder->fractions.size(), 1u);
    EXPECT_EQ(bubble.recorder->fractions[0], 0.0);
    EXPECT_EQ(dew.recorder->fractions[0], 1.0);
    EXPECT_EQ(dew.recorder->states[0], FlashPhase::kPresentWhenFractionPositive);
    EXPECT_EQ(bubble.recorder->flags[0], 1);
    // The retrograde flag was set on the outer flash, so finding it here shows that the settings
    // reach the helper.
    EXPECT_EQ(bubble.recorder->retrograde[0], 1);
}

TEST_F(FlashTVoTest, FeedAtZeroKelvinStopsBeforeTheHelper)
{
    WithRecorder<FlashPDo> dew("FlashPDo");
    fluid.Phase(FlashFluid::kFeed)->SetTemperature(0.0);
    EXPECT_EQ(dew.Flash(fluid, 0), kFlashUnphysicalSpec);
    EXPECT_TRUE(dew.recorder->fractions.empty());
    // Still the value from SetUp: the feed is checked before the vapour slot is written, so a
    // refused flash leaves it as it was.
    EXPECT_EQ(fluid.Phase(FlashFluid::kVapour)->Fraction(), 0.4);
}

TEST_F(FlashTVoTest, BuiltBelowAnAncestorOfItsOwnNameItHasNoHelper)
{
    FlashPBo outer(nullptr, "FlashPBo");
    ASSERT_NE(outer.TVHelper(), nullptr);
    // Names outer as the parent of the flash built next. Inner has the same name as this ancestor
    // and therefore gets no helper, which ends the nesting; its Flash must report that and not
    // follow a null pointer.
    const FlashCreationContext context{6, 0, &outer};
    FlashPBo inner(&context, "FlashPBo");
    EXPECT_EQ(inner.TVHelper(), nullptr);
    EXPECT_EQ(inner.Flash(fluid, 0), kFlashHelperMissing);
}

TEST(FlashTVoTable, KindsSixAndSevenAreTheBubbleAndDewPressureFlashes)
{
    for (int kind : {6, 7}) {
        std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, kind, nullptr));
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->GetClassId(), kind == 6 ? FlashPBo::kClassId : FlashPDo::kClassId);
        auto* tvo = dynamic_cast<FlashTVo*>(flash.get());
        ASSERT_NE(tvo, nullptr);
        ASSERT_NE(tvo->TVHelper(), nullptr);
        EXPECT_EQ(tvo->TVHelper()->GetOwnName(), "BisectionTV");
    }
}

}  // namespace
