#include <gtest/gtest.h>

#include <memory>

#include "envelopes/FlashEnvelop.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashFluid.h"
#include "properties/framework/FlashPhase.h"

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

}  // namespace
