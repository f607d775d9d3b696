/*
 * Checks how the envelope flash, type 17 of the flash factory, is built and how it answers when
 * its helper flashes are absent. Each test creates the object through CreateFlashObject, casts it
 * to FlashEnvelop and looks at its helper slots. Two of them then run Flash on a one-compound
 * fluid and expect kFlashHelperMissing. The table test swaps the global flash tables, so it must
 * restore them for the tests that follow.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "envelopes/FlashEnvelop.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashFluid.h"
#include "properties/framework/FlashPhase.h"
#include "support/TempFolder.h"

namespace {

TEST(FlashEnvelop, IsTheFlashOfTypeSeventeenWithItsFourHelpers)
{
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, 17, nullptr));
    auto* envelope = dynamic_cast<FlashEnvelop*>(flash.get());
    ASSERT_NE(envelope, nullptr);
    EXPECT_EQ(envelope->GetClassId(), 30017);
    for (int i = 0; i < 4; ++i) EXPECT_NE(envelope->HelperFlash(i), nullptr) << i;
    EXPECT_EQ(envelope->HelperFlash(FlashEnvelop::kBubbleTwoPhase)->StabilityMode(), 0);
}

TEST(FlashEnvelop, UnderAnAncestorOfItsNameHasNoHelpersAndAnswersMinusEight)
{
    std::unique_ptr<BasicFlashObject> parent(CreateFlashObject(0, 17, nullptr));
    ASSERT_NE(parent, nullptr);
    // The parent is itself a type 17 flash, so the child creates no helpers. Declared first, the
    // parent is destroyed after the child that was given its pointer.
    std::unique_ptr<BasicFlashObject> child(CreateFlashObject(0, 17, parent.get()));
    auto* envelope = dynamic_cast<FlashEnvelop*>(child.get());
    ASSERT_NE(envelope, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(envelope->HelperFlash(i), nullptr) << i;

    FlashFluid fluid(1, 0, 2);
    for (double beta : {0.0, 0.5, 1.0}) {
        fluid.Phase(FlashFluid::kVapour)->SetFraction(beta);
        EXPECT_EQ(envelope->Flash(fluid, 0), kFlashHelperMissing) << beta;
        EXPECT_EQ(envelope->ReturnCode(), kFlashHelperMissing);
    }
}

TEST(FlashEnvelop, BubbleStartWithoutItsFallbackFlashAnswersMinusEight)
{
    // A flash version whose table has no bubble-temperature flash (type 2).
    tov::test::TempFolder folder;
    const std::string path = (folder.Path() / "tables.txt").string();
    std::ofstream(path) << "title\n0 1 3 0\nPT 30000\nPV 30001\nBubT -32767\n";
    LoadFlashTypeTables(path);
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, 17, nullptr));
    // The flash is already built from the short table. Resetting before the first ASSERT keeps an
    // early return from leaving that table loaded.
    ResetFlashTypeTables();
    auto* envelope = dynamic_cast<FlashEnvelop*>(flash.get());
    ASSERT_NE(envelope, nullptr);
    ASSERT_NE(envelope->HelperFlash(FlashEnvelop::kBubbleTwoPhase), nullptr);
    ASSERT_EQ(envelope->HelperFlash(FlashEnvelop::kBubble), nullptr);

    // A feed at no pressure: the two-phase bubble flash refuses it.
    FlashFluid fluid(1, 0, 2);
    fluid.Phase(FlashFluid::kVapour)->SetFraction(0.0);
    EXPECT_EQ(envelope->Flash(fluid, 0), kFlashHelperMissing);
}

}  // namespace
