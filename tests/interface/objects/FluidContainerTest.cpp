// The fluid container over the built-in Peng-Robinson package and the
// compound database the build writes beside the library.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "flash/BasicFlashObject.h"
#include "flash/FlashCatalogue.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashFluid.h"
#include "interface/ThermoContainerTestSupport.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/InterfaceSettings.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

using tctest::GeneratedDataPreferences;
using tctest::Globals;

// Each test gets its own container with a Peng-Robinson package and no compounds yet. Tests add
// compounds, register phase objects, bind them to the fluid's slots and then play the part of the
// flash by setting fractions themselves.
class FluidContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the helpers below may
        // dereference the package without a check.
        ASSERT_EQ(container.SetUpPackage("Peng-Robinson", &Globals(), -2, nullptr, message), 0) << message;
        ASSERT_NE(container.Package(), nullptr);
    }

    // A failed assertion leaves this helper but not the calling test, so later checks still run
    // with fewer compounds.
    void Add(std::initializer_list<const char*> names)
    {
        for (const char* name : names) ASSERT_EQ(container.AddCompound(name, message), 0) << name << ": " << message;
    }

    // Marks compound i solid-only; the package takes the flag at its next
    // compound change.
    void MakeSolidOnly(int i) { Package().GetCompoundAt(i)->SetStringValueByName("ChemicalFamily", "TOV1"); }

    // Stores the composition exactly as given, without normalising, which lets a test register a
    // feed that sums to 2. All objects share 1000.0 and 250.0 as their state, so a changed
    // temperature can be traced to the call under test. Registration must succeed, since the
    // handle is dereferenced straight away.
    long Register(const std::string& name, std::vector<double> x, double fraction = 0.0)
    {
        long handle = -1;
        EXPECT_EQ(Thermo().RegisterObject(message, name, handle), 0) << message;
        FlashPhase& object = *Thermo().GetObject(handle);
        object.Composition() = std::move(x);
        object.SetPressure(1000.0);
        object.SetTemperature(250.0);
        object.SetFraction(fraction);
        return handle;
    }

    FlashPhase& Object(long handle) { return *Thermo().GetObject(handle); }
    TovThermoContainer& Thermo() { return *container.ThermoContainer(); }
    TOVPropertyPackage& Package() { return *container.Package(); }
    FlashFluid& Fluid() { return *container.Fluid(); }

    // Declared ahead of the container, the preferences are constructed before it and destroyed
    // after it.
    GeneratedDataPreferences preferences;
    FluidContainer container{0};
    std::string message;
};

TEST_F(FluidContainerTest, EveryFlashTypeHasASlotFilledWhereAClassExists)
{
    ASSERT_EQ(container.FlashObjectCount(), 22);
    // The package's option 5 picks the row of the flash class table, so the expected classes
    // follow the package rather than a fixed row.
    const int version = Package().GetPackageSpecificOption(5);
    for (int type = 0; type < 22; ++type) {
        // The expectation is worked out from the table and the class registry: a slot must be
        // filled exactly when its entry is a flash class id and a class is registered under it. An
        // unregistered class therefore calls for an empty slot, not a failure.
        const int32_t classId = FlashTypeTableEntry(version, type);
        int32_t found = 0;
        const bool exists =
            IsFlashClassId(classId) && CObjectFactoryRegistry::Instance().FindLatestById(classId, found) != nullptr;
        BasicFlashObject* flash = container.FlashObject(type);
        EXPECT_EQ(flash != nullptr, exists) << type;
        if (flash != nullptr) {
            // An object in the wrong slot would still be non-null, so its own type is compared
            // with the slot number.
            EXPECT_EQ(flash->FlashType(), type);
        }
    }
    // Kind 0 is the n-phase PT flash and kind 4 the PH flash; their slots
    // fill as soon as the classes are registered.
    ASSERT_NE(FlashClassName(FlashTypeTableEntry(version, 0)), nullptr);
    ASSERT_NE(FlashClassName(FlashTypeTableEntry(version, 4)), nullptr);
    EXPECT_STREQ(FlashClassName(FlashTypeTableEntry(version, 0)), "FlashPTn");
    EXPECT_STREQ(FlashClassName(FlashTypeTableEntry(version, 4)), "v2_FlashPHn");
    ASSERT_NE(container.FlashObject(0), nullptr);
    EXPECT_EQ(container.FlashObject(0)->GetOwnName(), "FlashPTn");
    ASSERT_NE(container.FlashObject(4), nullptr);
    EXPECT_EQ(container.FlashObject(4)->GetOwnName(), "v2_FlashPHn");
    // The PH flash carries a second flash object as its backup, and this one must be of the
    // bisection class.
    ASSERT_NE(container.FlashObject(4)->BackupFlash(), nullptr);
    EXPECT_EQ(container.FlashObject(4)->BackupFlash()->GetOwnName(), "BisectionPHn");
    // 22 is one past the last slot and -1 lies before the first; both give null, so a caller can
    // probe any number.
    EXPECT_EQ(container.FlashObject(22), nullptr);
    EXPECT_EQ(container.FlashObject(-1), nullptr);
    // The package's liquid-phase limit reaches the shared settings.
    EXPECT_EQ(container.SharedSettings().stability.MaxLiquids, Package().GetMaxFluidPhases());
}

TEST_F(FluidContainerTest, FlashVersion385FillsRowOneWithTheOlderGeneration)
{
    // The version is a process-wide setting read while the package is set up. It goes back to 0
    // before anything is asserted, because a failed assertion leaves the test and would pass 385
    // on to later tests.
    tov::SetProcessFlashVersion(385);
    FluidContainer legacy{0};
    std::string text;
    const int setUp = legacy.SetUpPackage("Peng-Robinson", &Globals(), -2, nullptr, text);
    tov::SetProcessFlashVersion(0);
    ASSERT_EQ(setUp, 0) << text;
    const struct {
        int kind;
        const char* name;
        int32_t classId;
    } cases[] = {
        {0, "v385_FlashPTn", 30019},   {1, "v385_BisectionPV", 30020}, {5, "v385_BisectionTV", 30024},
        {6, "v385_FlashPBo", 30025},   {7, "v385_FlashPDo", 30026},    {19, "v385_FlashPT2", 30037},
    };
    // By now the process version is 0 again, so these names also show that existing flash objects
    // keep the classes they were made with.
    for (const auto& c : cases) {
        BasicFlashObject* flash = legacy.FlashObject(c.kind);
        ASSERT_NE(flash, nullptr) << c.kind;
        EXPECT_EQ(flash->GetOwnName(), c.name);
        EXPECT_EQ(flash->GetClassId(), c.classId);
    }
    // A package made under the default version keeps the current classes.
    EXPECT_EQ(container.FlashObject(0)->GetOwnName(), "FlashPTn");
    EXPECT_EQ(container.FlashObject(4)->GetOwnName(), "v2_FlashPHn");
}

TEST_F(FluidContainerTest, CompoundChangesReachTheFlashObjects)
{
    // The flash objects were created in SetUp, before any compound existed, so a count of 2 shows
    // that the change was passed on to them.
    Add({"Methane", "Ethane"});
    for (int type = 0; type < 22; ++type)
        if (BasicFlashObject* flash = container.FlashObject(type)) {
            EXPECT_EQ(flash->CompoundCount(), 2) << type;
        }
    // Flash objects made again on request are bound at once.
    container.CreateFlashObjects();
    for (int type = 0; type < 22; ++type)
        if (BasicFlashObject* flash = container.FlashObject(type)) {
            EXPECT_EQ(flash->CompoundCount(), 2) << type;
            EXPECT_EQ(flash->PkgAccess(), container.PackageAccess()) << type;
        }
    // The simple two-phase flash is not one of the 22 slots, so its work length and its
    // critical-property rows are checked separately.
    EXPECT_EQ(container.Simple2PhaseFlash().Solver().WorkLength(), 2);
    EXPECT_GE(container.Simple2PhaseFlash().CriticalTemperatureRow(), 0);
    EXPECT_GE(container.Simple2PhaseFlash().CriticalPressureRow(), 0);

    // A replacement keeps the compounds and gives bound flash objects again.
    EXPECT_EQ(container.ReplacePackage(nullptr, "Peng-Robinson", message, -2), 0) << message;
    EXPECT_EQ(Package().GetCompoundCount(), 2);
    for (int type = 0; type < 22; ++type)
        if (BasicFlashObject* flash = container.FlashObject(type)) {
            EXPECT_EQ(flash->CompoundCount(), 2) << type;
        }

    // A name the database lacks is refused before the package changes, so the count stays at 2.
    EXPECT_EQ(container.AddCompound("NoSuchCompound", message), TOV_E_FAIL);
    EXPECT_EQ(Package().GetCompoundCount(), 2);
}

TEST_F(FluidContainerTest, FlashSettingsReachSharedAndOwnRecords)
{
    // Id 0 is the composition tolerance. It must reach the container's shared settings and also
    // the separate record in each flash object; updating just one would leave them in
    // disagreement.
    container.LetFlashSetting(0, 1e-6);
    EXPECT_EQ(container.SharedSettings().compositionTolerance, 1e-6);
    for (int type = 0; type < 22; ++type)
        if (BasicFlashObject* flash = container.FlashObject(type)) {
            EXPECT_EQ(flash->Settings().compositionTolerance, 1e-6) << type;
        }
    // An id outside the settings changes nothing.
    container.LetFlashSetting(19, 5.0);
    EXPECT_EQ(container.SharedSettings().compositionTolerance, 1e-6);

    BasicFlashObject* flash = nullptr;
    // Which slots are filled depends on the registered classes, so the first filled one is used,
    // and the checks are skipped if there is none.
    for (int type = 0; type < 22 && flash == nullptr; ++type) flash = container.FlashObject(type);
    if (flash != nullptr) {
        // The call returns the value it replaces: the first stores 50.0 and gives back 400.0, the
        // second restores 400.0 and gives back 50.0. An unknown id or a null object gives -12321.0
        // instead.
        EXPECT_EQ(LetFlashObjectSetting(2, 50.0, flash), 400.0);
        EXPECT_EQ(LetFlashObjectSetting(2, 400.0, flash), 50.0);
        EXPECT_EQ(LetFlashObjectSetting(19, 1.0, flash), -12321.0);
    }
    EXPECT_EQ(LetFlashObjectSetting(2, 1.0, nullptr), -12321.0);

    // A container without a package has no flash objects to change.
    FluidContainer bare(1);
    bare.LetFlashSetting(0, 1e-3);
    // The tolerance still has its default of 1e-10, so without a package the call leaves even the
    // shared settings untouched.
    EXPECT_EQ(bare.SharedSettings().compositionTolerance, 1e-10);
    EXPECT_EQ(bare.FlashObjectCount(), 0);
}

TEST_F(FluidContainerTest, FlashVersionChangesAreRefusedWithoutAFlashClass)
{
    // The address is kept to show that a refused change leaves the existing object in place
    // instead of making an equal one. It is not compared again after type 2 is really replaced
    // further down.
    BasicFlashObject* before = container.FlashObject(2);
    // Each refusal has its own code: -1 for a type outside the slots, -2 for a version below 1 and
    // -3 when the table gives no class for that version.
    const struct {
        int type;
        int version;
        long result;
    } cases[] = {
        {1, 0, -2},   // version below 1
        {22, 1, -1},  // no such type
        {-1, 1, -1},
        {2, 4, -3},   // a version beyond the table has no classes
        {3, 4, -3},
    };
    for (const auto& c : cases) EXPECT_EQ(container.LetFlashVersion(c.type, c.version), c.result) << c.type;
    EXPECT_EQ(container.FlashObject(2), before);
    // Row 1's vapour-fraction flash replaces the object of its kind.
    ASSERT_EQ(container.LetFlashVersion(1, 1), 0);
    EXPECT_EQ(container.FlashObject(1)->GetOwnName(), "v385_BisectionPV");
    ASSERT_EQ(container.LetFlashVersion(2, 1), 0);
    EXPECT_EQ(container.FlashObject(2)->GetOwnName(), "v385_FlashTB3");

    FluidContainer bare(1);
    // Without a package there are no slots, so even type 0 counts as unknown and gives -1.
    EXPECT_EQ(bare.LetFlashVersion(0, 1), -1);
}

TEST_F(FluidContainerTest, BindingViewsTheRegisteredObjects)
{
    Add({"Methane", "Ethane"});
    const long feed = Register("Feed", {0.4, 0.6});
    const long vapour = Register("Vapour", {0.5, 0.5});
    const long liquid = Register("Liquid", {0.5, 0.5});
    const long products[] = {vapour, liquid, 99};
    // The slots are 0 for the feed, 1 for the solid, 2 for the vapour and from 3 on for the
    // liquids. Two liquids thus make five phases. The second argument is 0, so no solid is passed
    // and the product list starts at slot 2, not slot 1.
    EXPECT_EQ(container.BindPhaseObjects(2, 0, 0, feed, products, 3, 1), 0);
    EXPECT_EQ(Fluid().PhaseCount(), 5);
    EXPECT_EQ(Fluid().Phase(0), &Object(feed));
    EXPECT_EQ(Fluid().Phase(1), nullptr);
    EXPECT_EQ(Fluid().Phase(2), &Object(vapour));
    EXPECT_EQ(Fluid().Phase(3), &Object(liquid));
    EXPECT_EQ(Fluid().Phase(4), nullptr);  // a handle naming no object
    // Binding also stamps the phase type from the slot: 6 for the feed, 0 for the vapour and 1 for
    // a liquid.
    EXPECT_EQ(Object(feed).PhaseType(), 6);
    EXPECT_EQ(Object(vapour).PhaseType(), 0);
    EXPECT_EQ(Object(liquid).PhaseType(), 1);

    // Fewer product handles than slots: the rest stay empty.
    EXPECT_EQ(container.BindPhaseObjects(2, 0, 1, feed, products, 1, 1), 0);
    EXPECT_EQ(Fluid().Phase(2), &Object(vapour));
    // The first binding put the liquid here, so null shows that a new binding clears old entries
    // and no object lingers from an earlier call.
    EXPECT_EQ(Fluid().Phase(3), nullptr);
    EXPECT_EQ(Fluid().Phase(5), nullptr);
    // A null product list is accepted together with a count of 0.
    EXPECT_EQ(container.BindPhaseObjects(1, 0, 0, feed, nullptr, 0, 1), 0);
    EXPECT_EQ(Fluid().Phase(2), nullptr);
}

TEST_F(FluidContainerTest, WithoutSolidOnlyCompoundsTheSolidGetsAPlaceholder)
{
    Add({"Methane", "Ethane", "Propane"});
    // The feed sums to 2, so its normalised copy is 0.6 / 2 = 0.3 and 1.4 / 2 = 0.7. The solid
    // starts with a fraction of 0.3 so that its reset to 0 can be seen.
    const long feed = Register("Feed", {0.6, 1.4, 0.0});
    const long solid = Register("Solid", {0.0, 0.0, 0.0}, 0.3);
    const long vapour = Register("Vapour", {0.5, 0.5, 0.0});
    const long liquid = Register("Liquid", {0.5, 0.5, 0.0});
    const long products[] = {solid, vapour, liquid};
    EXPECT_EQ(container.BindPhaseObjects(1, 1, 0, feed, products, 3, 1), 0);
    // The return value is the share of the feed that went to the solid. With none, the solid's
    // fraction drops to 0 and its all-zero composition is replaced by one that sums to 1.
    EXPECT_EQ(container.SeparateSolidOnlyCompounds(), 0.0);
    EXPECT_EQ(Object(solid).Fraction(), 0.0);
    EXPECT_EQ(Object(solid).Composition(), (std::vector<double>{0.5, 0.5, 0.0}));
    // The flash works on the copy; the registered feed keeps its values.
    ASSERT_NE(Fluid().Phase(0), &Object(feed));
    EXPECT_EQ(Fluid().Phase(0)->Composition(), (std::vector<double>{0.3, 0.7, 0.0}));
    EXPECT_EQ(Object(feed).Composition(), (std::vector<double>{0.6, 1.4, 0.0}));
}

TEST_F(FluidContainerTest, SolidOnlyCompoundsGoToTheSolidAndComeBackInTheFractions)
{
    Add({"Methane", "Ethane"});
    // Propane is added after the flag is set, because the package rereads the flags on a compound
    // change. Without a later change, Ethane would still count as an ordinary compound.
    MakeSolidOnly(1);
    Add({"Propane"});
    ASSERT_TRUE(Package().GetChemicalFamilyFlags()[1]);
    const long feed = Register("Feed", {0.5, 0.25, 0.25});
    const long solid = Register("Solid", {0.0, 0.0, 0.0});
    const long vapour = Register("Vapour", {0.6, 0.0, 0.4});
    const long liquid = Register("Liquid", {0.2, 0.0, 0.8});
    const long products[] = {solid, vapour, liquid};
    EXPECT_EQ(container.BindPhaseObjects(1, 1, 0, feed, products, 3, 1), 0);
    // Ethane is solid-only, so its 0.25 of the feed becomes the solid, made of pure Ethane. What
    // remains is 0.75, and the working feed is rescaled by it: 0.5 / 0.75 and 0.25 / 0.75. Binding
    // does this itself, as its last argument is 1.
    EXPECT_DOUBLE_EQ(Object(solid).Fraction(), 0.25);
    EXPECT_EQ(Object(solid).Composition(), (std::vector<double>{0.0, 1.0, 0.0}));
    const std::vector<double>& work = Fluid().Phase(0)->Composition();
    EXPECT_DOUBLE_EQ(work[0], 0.5 / 0.75);
    EXPECT_EQ(work[1], 0.0);
    EXPECT_DOUBLE_EQ(work[2], 0.25 / 0.75);
    EXPECT_EQ(Object(feed).Composition(), (std::vector<double>{0.5, 0.25, 0.25}));

    // The flash splits the rest 0.6 / 0.4; the solid's share scales it down.
    Object(vapour).SetFraction(0.6);
    Object(liquid).SetFraction(0.4);
    // The temperature is changed on the working copy, the object the flash sees. The checks below
    // show that ArrangeResultPhases carries it to the registered feed and the solid.
    Fluid().Phase(0)->SetTemperature(260.0);
    // The array has one entry more than the capacity passed below, and all start at -1.0, so a
    // write past the third would show.
    double fractions[4] = {-1.0, -1.0, -1.0, -1.0};
    EXPECT_EQ(container.ArrangeResultPhases(1, fractions, 3), 0);
    // The remaining share is 1 - 0.25 = 0.75, giving 0.6 * 0.75 = 0.45 for the vapour and 0.4 *
    // 0.75 = 0.3 for the liquid. The three then add up to 1 again.
    EXPECT_DOUBLE_EQ(fractions[0], 0.25);
    EXPECT_DOUBLE_EQ(fractions[1], 0.45);
    EXPECT_DOUBLE_EQ(fractions[2], 0.3);
    EXPECT_EQ(fractions[3], -1.0);  // beyond the given capacity
    // Feed and solid take the state the flash ended at.
    EXPECT_EQ(Object(feed).Temperature(), 260.0);
    EXPECT_EQ(Object(solid).Temperature(), 260.0);

    // Without a solid object such a feed cannot be flashed.
    const long noSolid[] = {vapour, liquid};
    // The last argument asks for the separation. With 1 the binding fails, as Ethane has nowhere
    // to go; with 0 the same objects bind without complaint.
    EXPECT_EQ(container.BindPhaseObjects(1, 0, 0, feed, noSolid, 2, 1), -1);
    EXPECT_EQ(container.BindPhaseObjects(1, 0, 0, feed, noSolid, 2, 0), 0);
}

TEST_F(FluidContainerTest, AnAllSolidFeedLeavesTheOtherPhasesEmpty)
{
    Add({"Methane", "Ethane"});
    MakeSolidOnly(1);
    Add({"Propane"});
    const long feed = Register("Feed", {0.0, 1.0, 0.0});
    const long solid = Register("Solid", {0.0, 0.0, 0.0});
    const long vapour = Register("Vapour", {0.6, 0.0, 0.4});
    const long liquid = Register("Liquid", {0.2, 0.0, 0.8});
    const long products[] = {solid, vapour, liquid};
    EXPECT_EQ(container.BindPhaseObjects(1, 1, 0, feed, products, 3, 1), 0);
    // The whole feed is Ethane, so nothing is left to rescale by. This is the case in which
    // dividing by the remaining share would mean dividing by zero.
    EXPECT_EQ(container.SeparateSolidOnlyCompounds(), 1.0);
    EXPECT_EQ(Object(solid).Fraction(), 1.0);

    // Fractions that look like a real split are set on purpose; the rearrangement must override
    // them, as the solid already holds everything.
    Object(vapour).SetFraction(0.5);
    Object(liquid).SetFraction(0.5);
    double fractions[3] = {};
    EXPECT_EQ(container.ArrangeResultPhases(1, fractions, 3), 0);
    EXPECT_EQ(fractions[0], 1.0);
    for (long handle : {vapour, liquid}) {
        EXPECT_EQ(Object(handle).Fraction(), 0.0) << handle;
        // Although both phases are empty, they receive the feed's composition, so they never hold
        // values left from an earlier flash.
        EXPECT_EQ(Object(handle).Composition(), Object(feed).Composition()) << handle;
    }

    const long noSolid[] = {vapour, liquid};
    EXPECT_EQ(container.BindPhaseObjects(1, 0, 0, feed, noSolid, 2, 1), -1);
}

TEST_F(FluidContainerTest, AnEmptyFirstLiquidGivesWayToAPresentOne)
{
    Add({"Methane", "Ethane"});
    const long feed = Register("Feed", {0.5, 0.5});
    const long vapour = Register("Vapour", {0.9, 0.1}, 0.6);
    const long first = Register("Liquid1", {0.3, 0.7}, 0.0);
    const long second = Register("Liquid2", {0.1, 0.9}, 0.4);
    const long products[] = {vapour, first, second};
    ASSERT_EQ(container.BindPhaseObjects(2, 0, 0, feed, products, 3, 0), 0);
    // The vapour is in slot 2 and the liquids in 3 and 4, so the reference phase is the second
    // liquid, the one that is present.
    Fluid().myRefPhase = 4;
    double fractions[3] = {};
    EXPECT_EQ(container.ArrangeResultPhases(0, fractions, 3), 0);
    // The present liquid moves to the first liquid's object, fraction and composition together,
    // and the emptied one takes its place. The reference phase has to follow from slot 4 to 3, or
    // it would point at the empty liquid.
    EXPECT_EQ(Object(first).Fraction(), 0.4);
    EXPECT_EQ(Object(first).Composition(), (std::vector<double>{0.1, 0.9}));
    EXPECT_EQ(Object(second).Fraction(), 0.0);
    EXPECT_EQ(Fluid().myRefPhase, 3);
    EXPECT_EQ(fractions[0], 0.6);
    EXPECT_EQ(fractions[1], 0.4);
    EXPECT_EQ(fractions[2], 0.0);
}

TEST_F(FluidContainerTest, BulkValues)
{
    Add({"Methane", "Ethane"});
    const long feed = Register("Feed", {0.5, 0.5});
    const long vapour = Register("Vapour", {0.9, 0.1}, 0.5);
    const long liquid = Register("Liquid", {0.1, 0.9}, 0.5);
    // The type set here does not last: binding stamps the feed with 6, which is what item -3
    // returns in the table below.
    Object(feed).SetPhaseType(1);
    const long products[] = {vapour, liquid};
    ASSERT_EQ(container.BindPhaseObjects(1, 0, 0, feed, products, 2, 0), 0);
    Object(vapour).SetFraction(0.5);

    // A refused item always stores -32767.0, so the code tells the cases apart: -1 for the
    // per-compound items -4 and 4, and -2 for -10, 60 and 81. Items -1 and -2 are the feed's
    // pressure and temperature, and -6 is the vapour's share of 0.5.
    const struct {
        int id;
        double value;
        long result;
    } cases[] = {
        // The composition is per compound and -10 names nothing: no bulk value, never a marker with 0.
        {-9, 1.0, 0},     {-5, 1.0, 0},    {-6, 0.5, 0},        {-4, -32767.0, -1}, {-3, 6.0, 0},
        {-2, 250.0, 0},   {-1, 1000.0, 0}, {-10, -32767.0, -2}, {4, -32767.0, -1},  {60, -32767.0, -2},
        {81, -32767.0, -2},
    };
    for (const auto& c : cases) {
        double value = 0.0;
        EXPECT_EQ(container.GetBulkPropertyValue(c.id, value), c.result) << c.id;
        EXPECT_EQ(value, c.value) << c.id;
    }

    // The vapour takes most of the volume and, being lighter, less of the mass.
    double volumeShare = 0.0;
    double massShare = 0.0;
    EXPECT_EQ(container.GetBulkPropertyValue(-8, volumeShare), 0);
    // Per mole the vapour weighs about 0.9 * 16.043 + 0.1 * 30.07 = 17.4 and the liquid about
    // 28.7. With equal mole amounts the vapour's mass share is near 17.4 / 46.1 = 0.38, below one
    // half.
    EXPECT_EQ(container.GetBulkPropertyValue(-7, massShare), 0);
    EXPECT_GT(volumeShare, 0.9);
    EXPECT_LT(volumeShare, 1.0);
    EXPECT_GT(massShare, 0.0);
    EXPECT_LT(massShare, 0.5);

    // A value the host specified wins; a computed one is kept in the feed.
    Object(feed).SetSpecifiedValue(8, 1234.0);
    double value = 0.0;
    EXPECT_EQ(container.GetBulkPropertyValue(8, value), 0);
    EXPECT_EQ(value, 1234.0);
    EXPECT_EQ(container.GetBulkPropertyValue(0, value), 0);
    // The mean is 23.06; the tolerance of 0.05 leaves room for the database's molecular weights to
    // differ slightly from the rounded ones here.
    EXPECT_NEAR(value, 0.5 * 16.043 + 0.5 * 30.07, 0.05);
    // State 1 marks a calculated value, in contrast to a specified one, so the feed can drop it
    // when its state changes.
    EXPECT_EQ(Object(feed).Record(0)->State(), 1);
    EXPECT_EQ(Object(feed).Record(0)->GetDouble(), value);
}

// A plain test rather than one on the fixture, because the fixture's SetUp insists on a working
// package.
TEST(FluidContainerSetUp, WithoutGlobalDatabasesNothingIsBuilt)
{
    GeneratedDataPreferences preferences;
    FluidContainer container(0);
    std::string message;
    EXPECT_EQ(container.SetUpPackage("Peng-Robinson", nullptr, -2, nullptr, message), TOV_E_FAIL);
    EXPECT_EQ(container.Package(), nullptr);
    EXPECT_EQ(container.FlashObjectCount(), 0);
    EXPECT_EQ(container.PackageAccess(), nullptr);
    double value = 0.0;
    // The code -3 means there is no package, which keeps it apart from the -1 and -2 given for
    // unsuitable items.
    EXPECT_EQ(container.GetBulkPropertyValue(0, value), -3);
    // Binding has nothing to work on here, yet it reports success rather than an error.
    EXPECT_EQ(container.BindPhaseObjects(1, 1, 0, 1, nullptr, 0, 1), 0);
}

}  // namespace
