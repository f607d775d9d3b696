/*
 * Exercises a container of phases addressed by slot: feed at 0, solid at 1, vapour at 2, then the
 * liquids and any other phases. The container either creates its own phases or only points at
 * objects owned elsewhere, which reach it through BindObjects or AttachPhases, and several tests
 * turn on that difference. The rest cover work across slots: bulk writing and reading of
 * fractions, presence, the all-solid case and copying between fluids of different size. Phase(i)
 * gives null for an empty slot as well as for an index out of range, so callers have to test the
 * pointer.
 */
#include "flash/FlashFluid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Vec = std::vector<double>;

TEST(FlashFluidOwning, SlotLayoutAndTypes)
{
    FlashFluid fluid(2, 1, 3);
    EXPECT_TRUE(fluid.OwnsPhases());
    EXPECT_EQ(fluid.PhaseCount(), 7);
    EXPECT_EQ(fluid.myRefPhase, FlashFluid::kNoReferencePhase);
    EXPECT_EQ(fluid.GetReferencePhase(), nullptr);
    EXPECT_EQ(fluid.myMaxLiqPhases, 2);
    EXPECT_EQ(fluid.OtherSlotCount(), 1);
    EXPECT_EQ(fluid.myEqmVLPhases, 0);
    // Types by slot for two liquids and one other phase: feed 6, solid 4, vapour 0, liquids 1 and
    // 1. The last two slots both carry 99, although OtherSlotCount reports 1.
    const int types[] = {6, 4, 0, 1, 1, 99, 99};
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(fluid.Phase(i), nullptr) << i;
        EXPECT_EQ(fluid.Phase(i)->PhaseType(), types[i]) << i;
        EXPECT_EQ(fluid.Phase(i)->CompoundCount(), 3);
        EXPECT_EQ(fluid.Phase(i)->GetObjectName(), "Internal");
        EXPECT_EQ(fluid.Phase(i)->ObjectId(), FlashPhase::kInternalObjectId);
    }
    // The nearest indices on either side of the valid range 0 to 6.
    for (int i : {-1, 7}) EXPECT_EQ(fluid.Phase(i), nullptr);
    EXPECT_FALSE(fluid.SetPhase(2, nullptr)) << "an owning fluid keeps its phases";
}

// Six registered objects (handles 1..6) as the object table holds them.
class FlashFluidBinding : public ::testing::Test {
protected:
    FlashFluidBinding()
    {
        for (int i = 0; i < 6; ++i) {
            objects.push_back(std::make_unique<FlashPhase>(2, i + 1, "obj" + std::to_string(i), 1));
            // The table holds plain pointers to the objects. They stay valid while the objects
            // vector grows, because only the unique_ptrs move and not the phases they own.
            table.push_back(objects.back().get());
        }
    }
    FlashPhase* Object(int i) { return objects[static_cast<size_t>(i)].get(); }
    std::vector<std::unique_ptr<FlashPhase>> objects;
    std::vector<FlashPhase*> table;
};

TEST_F(FlashFluidBinding, WithoutSolidSlotOneStaysEmpty)
{
    Object(1)->SetPhaseType(1);
    // Gives the object a calculated value under type 1, so that the change to type 0 on binding
    // has something to drop.
    Object(1)->StoreCalculatedValue(8, -5.0, 0);
    // Products are indices into the table, not handles. With no solid they fill the slots from 2
    // on: object 1 becomes the vapour, objects 2 and 3 the liquids in slots 3 and 4.
    const int products[] = {1, 2, 3};
    FlashFluid fluid(1, 0, 2);  // owned phases go first
    fluid.BindObjects(2, 0, 0, 0, products, table.data(), static_cast<int>(table.size()));
    EXPECT_FALSE(fluid.OwnsPhases());
    EXPECT_EQ(fluid.PhaseCount(), 5);
    EXPECT_EQ(fluid.myEqmVLPhases, 3);
    EXPECT_EQ(fluid.myRefPhase, 3);
    EXPECT_EQ(fluid.Phase(1), nullptr);
    EXPECT_EQ(fluid.Phase(0), Object(0));
    EXPECT_EQ(fluid.Phase(2), Object(1));
    EXPECT_EQ(fluid.Phase(4), Object(3));
    EXPECT_EQ(Object(0)->PhaseType(), 6);
    EXPECT_EQ(Object(1)->PhaseType(), 0);
    EXPECT_FALSE(Object(1)->Record(8)->IsComputed()) << "the type change dropped the calculated value";
    EXPECT_EQ(Object(3)->PhaseType(), 1);
}

TEST_F(FlashFluidBinding, WithSolidAndOthersAndIndicesNamingNoObject)
{
    // With a solid the first product goes to slot 1, so object 4 takes type 4 and objects 1 and 2
    // follow in slots 2 and 3. The indices 99 and -1 lie outside the six-entry table and leave
    // slots 4 and 5 null, yet both slots still count.
    const int products[] = {4, 1, 2, 99, -1};
    FlashFluid fluid;
    fluid.BindObjects(2, 1, 1, 0, products, table.data(), static_cast<int>(table.size()));
    EXPECT_EQ(fluid.PhaseCount(), 6);
    EXPECT_EQ(fluid.Phase(1), Object(4));
    EXPECT_EQ(Object(4)->PhaseType(), 4);
    EXPECT_EQ(fluid.Phase(2), Object(1));
    EXPECT_EQ(fluid.Phase(3), Object(2));
    EXPECT_EQ(fluid.Phase(4), nullptr);
    EXPECT_EQ(fluid.Phase(5), nullptr);
    EXPECT_EQ(fluid.OtherSlotCount(), 1);

    const int feedless[] = {1, 2};
    // Feed index 6 is one past the end of the table, so slot 0 becomes null. Binding again also
    // replaces the earlier layout: one liquid and no solid leave four slots.
    fluid.BindObjects(1, 0, 0, 6, feedless, table.data(), static_cast<int>(table.size()));
    EXPECT_EQ(fluid.Phase(0), nullptr);
    EXPECT_EQ(fluid.PhaseCount(), 4);
}

TEST(FlashFluidFractions, WrittenFromSlotOneAndReadBackScaledNearOne)
{
    FlashFluid fluid(2, 0, 1);  // slots 0..5
    const double written[] = {0.1, 0.2, 0.3, 0.4, 0.5};
    // The last argument 0 starts the writing at slot 2, so 0.1 to 0.4 land in slots 2 to 5 and the
    // fifth value finds no slot.
    fluid.SetPhaseFractions(written, 5, 0);  // the solid slot is skipped
    EXPECT_EQ(fluid.Phase(1)->Fraction(), 0.0);
    EXPECT_EQ(fluid.Phase(2)->Fraction(), 0.1);
    EXPECT_EQ(fluid.Phase(5)->Fraction(), 0.4);
    fluid.Phase(3)->SetPresenceState(FlashPhase::kPresent);
    // With a last argument of 1 the writing starts at the solid, and a count of 1 ends it there.
    fluid.SetPhaseFractions(written, 1, 1);
    EXPECT_EQ(fluid.Phase(1)->Fraction(), 0.1);
    EXPECT_EQ(fluid.Phase(2)->Fraction(), 0.1) << "only count values are read";

    const struct {
        Vec fractions;  // slots 2..5
        // The sums are 1 - 5e-7, 0.99 and 1 + 1e-7. Only a sum very close to one is scaled to
        // exactly one; 0.99 is too far off, and its values must come back unchanged.
        bool scaled;
    } cases[] = {{{0.5, 0.25, 0.25 - 5e-7, 0.0}, true}, {{0.5, 0.25, 0.24, 0.0}, false}, {{0.6, 0.4, 1e-7, 0.0}, true}};
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) fluid.Phase(i + 2)->SetFraction(c.fractions[static_cast<size_t>(i)]);
        double read[8] = {};
        ASSERT_EQ(fluid.GetPhaseFractions(0, read, 8), 4);
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) sum += read[i];
        if (c.scaled) {
            EXPECT_DOUBLE_EQ(sum, 1.0);
        } else {
            for (int i = 0; i < 4; ++i) EXPECT_EQ(read[i], c.fractions[static_cast<size_t>(i)]);
        }
    }
    double small[2] = {-1.0, -1.0};
    EXPECT_EQ(fluid.GetPhaseFractions(1, small, 2), 2) << "never past the caller's count";
}

TEST(FlashFluidFractions, PresenceFollowsStateAndFraction)
{
    FlashFluid fluid(1, 0, 1);
    FlashPhase& liquid = *fluid.Phase(3);
    const struct {
        int state;
        double fraction;
        // State 1 is present even at fraction 0, state 2 is present only with a positive fraction,
        // and state 0 is absent even at 0.5.
        bool present;
    } cases[] = {{1, 0.0, true}, {2, 0.1, true}, {2, 0.0, false}, {0, 0.5, false}};
    for (const auto& c : cases) {
        liquid.SetPresenceState(c.state);
        liquid.SetFraction(c.fraction);
        EXPECT_EQ(fluid.PresentPhase(3) != nullptr, c.present) << c.state << "/" << c.fraction;
    }
    EXPECT_EQ(fluid.PresentPhase(40), nullptr);
}

TEST(FlashFluidCompounds, OwningFluidForwardsAViewDoesNot)
{
    FlashFluid owning(1, 0, 1);
    EXPECT_EQ(owning.AddCompound(), 1);
    // The added compound enters each phase with amount zero, so the composition {1.0} becomes
    // {1.0, 0.0} and its sum is kept.
    for (int i = 0; i < owning.PhaseCount(); ++i) EXPECT_EQ(owning.Phase(i)->Composition(), (Vec{1.0, 0.0}));
    EXPECT_EQ(owning.ExchangeCompounds(0, 1), 1);
    EXPECT_EQ(owning.Phase(2)->Composition(), (Vec{0.0, 1.0}));
    // Index 5 does not exist among two compounds, so the owning fluid reports 0.
    EXPECT_EQ(owning.ExchangeCompounds(0, 5), 0);

    FlashPhase feed(1, 1, "f", 1);
    FlashPhase vapour(1, 2, "v", 1);
    FlashPhase liquid(1, 3, "l", 1);
    FlashFluid view;
    view.AttachPhases(&feed, &vapour, &liquid);
    EXPECT_EQ(view.PhaseCount(), 4);
    EXPECT_EQ(view.Phase(1), nullptr);
    EXPECT_EQ(view.GetReferencePhase(), &liquid);
    EXPECT_EQ(view.AddCompound(), 1);
    // The view returns 1 even for this index, because it passes nothing on to its phases.
    EXPECT_EQ(view.ExchangeCompounds(0, 5), 1);
    EXPECT_EQ(feed.CompoundCount(), 1) << "the owner notifies its objects";
}

TEST(FlashFluidSolid, AllSolidFeedMovesEveryOtherPhaseToTheFeedState)
{
    FlashFluid fluid(1, 0, 1);
    fluid.Phase(0)->SetPressure(500.0);
    fluid.Phase(0)->SetTemperature(250.0);
    fluid.Phase(1)->SetFraction(0.999);
    // A solid fraction of 0.999 does not count as all solid, so the call returns 0. Only the 1.0
    // set next triggers the move.
    EXPECT_EQ(fluid.ApplyAllSolid(), 0);
    fluid.Phase(1)->SetFraction(1.0);
    fluid.Phase(2)->SetFraction(0.3);
    fluid.Phase(2)->SetPresenceState(1);
    fluid.Phase(3)->StoreCalculatedValue(8, 4.0, 0);
    EXPECT_EQ(fluid.ApplyAllSolid(), 1);
    // Starts at slot 2, since the feed supplies the state and the solid keeps the material. State
    // 2 with fraction 0 makes each of these phases absent.
    for (int i = 2; i < fluid.PhaseCount(); ++i) {
        EXPECT_EQ(fluid.Phase(i)->Pressure(), 500.0);
        EXPECT_EQ(fluid.Phase(i)->Temperature(), 250.0);
        EXPECT_EQ(fluid.Phase(i)->Fraction(), 0.0);
        EXPECT_EQ(fluid.Phase(i)->PresenceState(), 2);
    }
    EXPECT_FALSE(fluid.Phase(3)->Record(8)->IsComputed());
}

TEST(FlashFluidCopy, SlotBySlotAsFarAsBothReach)
{
    FlashFluid source(2, 0, 2);  // 6 slots
    source.myRefPhase = 4;
    source.myEqmVLPhases = 3;
    for (int i = 0; i < source.PhaseCount(); ++i) source.Phase(i)->SetFraction(0.1 * i);
    // One liquid fewer than the source, so the source's slot 5 has no counterpart here. The copy
    // keeps the target's five slots but takes over the source's reference phase and phase counts.
    FlashFluid target(1, 0, 2);  // 5 slots
    target.CopyFrom(source);
    EXPECT_EQ(target.PhaseCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(target.Phase(i)->Fraction(), 0.1 * i);
    EXPECT_EQ(target.myRefPhase, 4);
    EXPECT_EQ(target.myMaxLiqPhases, 2);
    EXPECT_EQ(target.myEqmVLPhases, 3);

    for (int i = 0; i < target.PhaseCount(); ++i) target.Phase(i)->StoreCalculatedValue(2, 1.0, 0);
    target.ResetAllCachedValues();
    for (int i = 0; i < target.PhaseCount(); ++i) EXPECT_FALSE(target.Phase(i)->Record(2)->IsComputed());
}

}  // namespace
