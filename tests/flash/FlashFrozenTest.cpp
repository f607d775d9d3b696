// Frozen flashes on a fake package: the derivative each class uses, and a
// run without a usable derivative.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "FakeFlashPkgAccess.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashFrozen.h"
#include "flash/FlashSettings.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// Supplies a feed at 300 K and pressure 100 split evenly into a vapour and a liquid of the same
// composition. With equal phases the mixture value equals the value set in the fake package, which
// keeps the expected steps easy to work out by hand.
class FrozenFlash : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFlashOptionsForTesting();
        fluid = std::make_unique<FlashFluid>(1, 0, 2);
        FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
        feed->Composition() = {0.5, 0.5};
        feed->SetPressure(100.0);
        feed->SetTemperature(300.0);
        for (int slot : {FlashFluid::kVapour, FlashFluid::kFirstLiquid}) {
            FlashPhase* p = fluid->Phase(slot);
            p->Composition() = {0.5, 0.5};
            p->SetFraction(0.5);
            p->SetPhaseType(slot == FlashFluid::kVapour ? 0 : 1);
            p->SetTemperature(300.0);
        }
        fluid->myEqmVLPhases = 2;
    }
    // The fixture owns the created flash and the caller gets a borrowed pointer, valid until the
    // next Make. The result is null if the factory gives a class that is not a FlashFrozen.
    FlashFrozen* Make(int kind)
    {
        flash.reset(CreateFlashObject(0, kind, nullptr));
        flash->Prepare(&access);
        return dynamic_cast<FlashFrozen*>(flash.get());
    }
    FakeFlashPkgAccess access;
    std::unique_ptr<FlashFluid> fluid;
    std::unique_ptr<BasicFlashObject> flash;
};

TEST_F(FrozenFlash, PressureEnthalpyStepsWithTheHeatCapacity)
{
    access.Set(300.0, kStdEnthalpy, 100.0);
    access.Set(300.0, kStdCp, 2.0);
    // The step is (110 - 100) / 2 = 5 K. At 305 K the enthalpy matches the specified 110, so the
    // flash converges there while the phase fractions stay at 0.5.
    access.Set(305.0, kStdEnthalpy, 110.0);
    access.Set(305.0, kStdCp, 2.0);
    FlashFrozen* frozen = Make(14);
    ASSERT_NE(frozen, nullptr);
    fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, 110.0);
    EXPECT_EQ(frozen->Flash(*fluid, 0), 0);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFeed)->Temperature(), 305.0);
    EXPECT_EQ(fluid->Phase(FlashFluid::kVapour)->Fraction(), 0.5);
    EXPECT_EQ(fluid->Phase(FlashFluid::kFirstLiquid)->Temperature(), 305.0);
}

TEST_F(FrozenFlash, PressureEntropyDifferencesOver005K)
{
    access.Set(300.0, kStdEntropy, 10.0);
    // The slope is (10.1 - 10) / 0.05 = 2 per kelvin, so a target of 11 moves the temperature by 1
    // / 2 to 300.5 K.
    access.Set(300.05, kStdEntropy, 10.1);
    FlashFrozen* frozen = Make(15);
    ASSERT_NE(frozen, nullptr);
    // One iteration makes the single step visible: the run stops at 300.5 K with -3 rather than
    // going on to converge.
    frozen->Settings().iterationLimit = 1;
    fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEntropy, 11.0);
    EXPECT_EQ(frozen->Flash(*fluid, 0), -3);
    EXPECT_NEAR(frozen->MixtureDerivative(), 2.0, 1e-9);
    EXPECT_NEAR(fluid->Phase(FlashFluid::kFeed)->Temperature(), 300.5, 1e-9);
    bool stepped = false;
    for (const auto& call : access.calls) stepped = stepped || call.temperature == 300.05;
    EXPECT_TRUE(stepped);
}

TEST_F(FrozenFlash, WithoutAUsableDerivativeTheInputComesBack)
{
    // Zero cannot be divided by, NaN would spread into the temperature, and infinity would give a
    // step of zero that never gets nearer to the target.
    const double bad[] = {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double cp : bad) {
        SCOPED_TRACE(cp);
        // Rebuilds the fluid so that each value starts again from 300 K. The fake package is not
        // rebuilt, which is why both of its values are set again in each pass.
        SetUp();
        access.Set(300.0, kStdEnthalpy, 100.0);
        access.Set(300.0, kStdCp, cp);
        FlashFrozen* frozen = Make(14);
        fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, 110.0);
        EXPECT_EQ(frozen->Flash(*fluid, 0), FlashFrozen::kNoDerivative);
        EXPECT_EQ(fluid->Phase(FlashFluid::kFeed)->Temperature(), 300.0);
        // The record of requested values, reset during the run, is the input's again.
        EXPECT_EQ(fluid->Phase(FlashFluid::kFeed)->Record(kStdEnthalpy)->GetDouble(), 110.0);
    }
}

TEST_F(FrozenFlash, AFluidBeyondTheSevenPhaseSlotsIsRefused)
{
    // Six liquids besides feed, solid and vapour already need nine slots, more than the seven the
    // flash works with.
    FlashFluid large(6, 0, 2);
    large.Phase(FlashFluid::kFeed)->Composition() = {0.5, 0.5};
    EXPECT_EQ(Make(14)->Flash(large, 0), -6);
}

}  // namespace
