#include "flash/PhaseIdentifierRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeFlashPkgAccess.h"
#include "flash/FlashFluid.h"
#include "properties/framework/PackageTestSupport.h"
#include "properties/framework/PkgConfig.h"

namespace {

// A package for its configuration engines and "CASN" texts; property values
// come from the fake by phase temperature (each slot gets 300 + slot).
class RuleAccess : public FakeFlashPkgAccess {
public:
    TOVPropertyPackage* package = nullptr;
    TOVPropertyPackage* GetPackage() const override { return package; }
};

class PhaseIdentifierRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteAllPhaseIdentifierRules();
        ResetGlobalPkgConfigs();
        package.SetCompoundMapping(tovtest::MakeMapping());
        tovtest::AddCompound(package, {"METHANE", "74-82-8", "", 16.0});
        tovtest::AddCompound(package, {"WATER", "7732-18-5", "", 18.0});
        package.CreatePkgConfigs(GetGlobalPkgConfig(0), GetGlobalPkgConfig(2));
        access.package = &package;
        access.names = {"METHANE", "WATER"};
        NewFluid(3);
    }
    // Slots 0 .. liquids + 3, each at its own temperature.
    void NewFluid(int liquids)
    {
        fluid = std::make_unique<FlashFluid>(liquids, 0, 2);
        for (int s = 0; s < fluid->PhaseCount(); ++s) fluid->Phase(s)->SetTemperature(300.0 + s);
    }
    void TearDown() override
    {
        DeleteAllPhaseIdentifierRules();
        ResetGlobalPkgConfigs();
    }

    // Equilibrium phase i (slot i + 2) with a methane fraction as its mark.
    void Phase(int i, double fraction, double methane)
    {
        FlashPhase* p = fluid->Phase(i + 2);
        p->SetFraction(fraction);
        p->Composition() = {methane, 1.0 - methane};
    }
    double Methane(int i) const { return fluid->Phase(i + 2)->Composition()[0]; }
    void Config(int engine, const char* name, const char* value)
    {
        std::string message;
        ASSERT_EQ(package.GetPkgConfig(engine)->LetPkgConfigCommand(name, value, 0, message), 0) << message;
    }
    // The fake's value of a standard id for the phase now in slot i + 2.
    void Value(int i, int id, double v) { access.Set(300.0 + i + 2, id, v); }

    TOVPropertyPackage package;
    RuleAccess access;
    std::unique_ptr<FlashFluid> fluid;
};

TEST_F(PhaseIdentifierRulesTest, PackageFilterSelectsTheHandles)
{
    struct Case {
        int filter, handle;
        bool applies;
    } cases[] = {{-1, 0, true}, {-1, 7, true}, {2, 2, true}, {2, 0, false}, {2, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.filter) + " on " + std::to_string(c.handle));
        DeleteAllPhaseIdentifierRules();
        Phase(1, 0.5, 0.1);
        Phase(2, 0.5, 0.9);
        // Liquid slot 1 should hold the methane-rich phase.
        ASSERT_EQ(SetPhaseIdentifierRule(c.filter, 2, 1, 0.5, 1, "METHANE", -1), 1);
        EXPECT_EQ(ApplyPhaseIdentifierRules(c.handle, *fluid, access), c.applies ? 1 : 0);
        EXPECT_EQ(Methane(1), c.applies ? 0.9 : 0.1);
    }
}

TEST_F(PhaseIdentifierRulesTest, UseLimitsAndRemoval)
{
    SetPhaseIdentifierRule(-1, 1, 2, 0.5, 1, "WATER", 1);
    SetPhaseIdentifierRule(-1, 1, 2, 0.5, 1, "WATER", -1);
    SetPhaseIdentifierRule(3, 1, 2, 0.5, 1, "WATER", -1);
    SetPhaseIdentifierRule(-1, 0, 0, 0.0, 2, "", -1);
    EXPECT_EQ(PhaseIdentifierRuleCount(), 4);
    ApplyPhaseIdentifierRules(0, *fluid, access);
    EXPECT_EQ(PhaseIdentifierRuleCount(), 3);  // the limit-1 rule ran once and went
    ApplyPhaseIdentifierRules(0, *fluid, access);
    EXPECT_EQ(PhaseIdentifierRuleCount(), 3);  // -1 stays
    EXPECT_EQ(FlashPhaseIdentifier::Head()->UseCount(), 0);

    // Removal takes the first rule of that type and filter only.
    EXPECT_EQ(SetPhaseIdentifierRule(-1, 0, 0, 0.0, 1, "", 0), 1);
    ASSERT_EQ(PhaseIdentifierRuleCount(), 2);
    EXPECT_EQ(FlashPhaseIdentifier::Head()->PackageFilter(), 3);
    EXPECT_EQ(FlashPhaseIdentifier::Tail()->RuleType(), 2);
    EXPECT_EQ(SetPhaseIdentifierRule(5, 0, 0, 0.0, 1, "", 0), 0);  // no match
    EXPECT_EQ(SetPhaseIdentifierRule(-1, 0, 0, 0.0, 9, "", 1), 0);  // unknown type
    EXPECT_EQ(PhaseIdentifierRuleCount(), 2);
    // A list unlinked in the middle keeps its ends joined.
    EXPECT_EQ(FlashPhaseIdentifier::Head()->Next(), FlashPhaseIdentifier::Tail());
    EXPECT_EQ(FlashPhaseIdentifier::Tail()->Previous(), FlashPhaseIdentifier::Head());
}

TEST_F(PhaseIdentifierRulesTest, KeyCompoundRuleExchangesOnlyWhenTheOtherSlotIsPoorer)
{
    struct Case {
        const char* name;
        double fA, xA, fB, xB;
        const char* key;
        int phaseA;
        bool swapped;
    } cases[] = {
        {"B absent, A above threshold", 0.5, 0.6, 0.0, 0.1, "WATER", 1, true},
        {"B absent, A at threshold", 0.5, 0.5, 0.0, 0.1, "WATER", 1, false},
        {"both present, B poorer", 0.5, 0.6, 0.5, 0.4, "WATER", 1, true},
        {"both present, B richer", 0.5, 0.4, 0.5, 0.6, "WATER", 1, false},
        {"A absent", 0.0, 0.9, 0.5, 0.1, "WATER", 1, false},
        {"lower-case key matches", 0.5, 0.6, 0.5, 0.4, "water", 1, true},
        {"unknown key", 0.5, 0.6, 0.5, 0.4, "ETHANE", 1, false},
        {"slot outside the fluid", 0.5, 0.6, 0.5, 0.4, "WATER", 7, false},
        {"negative index never reaches the feed", 0.5, 0.6, 0.5, 0.4, "WATER", -2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteAllPhaseIdentifierRules();
        Phase(1, c.fA, 1.0 - c.xA);
        Phase(2, c.fB, 1.0 - c.xB);
        fluid->Phase(0)->Composition() = {0.25, 0.75};
        SetPhaseIdentifierRule(-1, c.phaseA, 2, 0.5, 1, c.key, -1);
        EXPECT_EQ(ApplyPhaseIdentifierRules(0, *fluid, access), c.swapped ? 1 : 0);
        // Slot B holds the water-rich phase afterwards when exchanged.
        EXPECT_NEAR(1.0 - Methane(2), c.swapped ? c.xA : c.xB, 1e-15);
        EXPECT_EQ(fluid->Phase(0)->Composition()[0], 0.25);
    }
}

TEST_F(PhaseIdentifierRulesTest, StandardConfigurationLeavesThePhases)
{
    Phase(0, 0.5, 0.1);
    Phase(1, 0.5, 0.9);
    SetPhaseIdentifierRule(-1, 0, 0, 0.0, 2, "", -1);
    EXPECT_EQ(ApplyPhaseIdentifierRules(0, *fluid, access), 0);
    EXPECT_EQ(Methane(0), 0.1);
    EXPECT_EQ(access.calls.size(), 0u);
}

struct ClassificationCase {
    const char* name;
    const char* propertyName;
    int id;
    double vapourSlotValue, liquidSlotValue;
    bool exchanged;
};

// The phase-identification property decides which phase is vapour-like:
// compressibility above its threshold, mass density below it.
TEST_F(PhaseIdentifierRulesTest, SinglePropertyClassificationPutsTheVapourLikePhaseFirst)
{
    const ClassificationCase cases[] = {
        {"Z 0.36 in a liquid slot is vapour-like", "Compressibility", 1, 0.30, 0.36, true},
        {"Z 0.34 is liquid-like", "Compressibility", 1, 0.36, 0.34, false},
        {"499 kg/m3 in a liquid slot is vapour-like", "MassDensity", 3, 600.0, 499.0, true},
        {"501 kg/m3 is liquid-like", "MassDensity", 3, 499.0, 501.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteAllPhaseIdentifierRules();
        NewFluid(3);
        Config(0, "PhaseId", "SingleProp");
        Config(0, "PhaseIdSinglePropEnum", c.propertyName);
        Phase(0, 0.4, 0.2);
        Phase(1, 0.6, 0.8);
        for (int i = 2; i < 5; ++i) Phase(i, 0.0, 0.0);
        Value(0, c.id, c.vapourSlotValue);
        Value(1, c.id, c.liquidSlotValue);
        for (int i = 2; i < 5; ++i) Value(i, c.id, c.id == 3 ? 900.0 : 0.01);
        for (int i = 0; i < 5; ++i)
            if (c.id != 3) Value(i, 3, 700.0 + i);
        SetPhaseIdentifierRule(-1, 0, 0, 0.0, 2, "", -1);
        EXPECT_EQ(ApplyPhaseIdentifierRules(0, *fluid, access), c.exchanged ? 1 : 0);
        EXPECT_EQ(Methane(0), c.exchanged ? 0.8 : 0.2);
        EXPECT_EQ(fluid->Phase(2)->PhaseType(), 0);
        for (int s = 3; s < fluid->PhaseCount(); ++s) EXPECT_EQ(fluid->Phase(s)->PhaseType(), 1) << s;
    }
}

TEST_F(PhaseIdentifierRulesTest, WithoutVapourLikePhasesAnAbsentLiquidTakesTheVapourSlot)
{
    Config(0, "PhaseId", "SingleProp");  // compressibility above 0.35
    Phase(0, 0.5, 0.3);
    Phase(1, 0.5, 0.7);
    Phase(2, 0.0, 0.5);
    Phase(3, 0.0, 0.6);
    Phase(4, 0.0, 0.4);
    for (int i = 0; i < 5; ++i) {
        Value(i, 1, 0.05);
        Value(i, 3, 800.0 + 10 * i);
    }
    SetPhaseIdentifierRule(-1, 0, 0, 0.0, 2, "", -1);
    EXPECT_EQ(ApplyPhaseIdentifierRules(0, *fluid, access), 1);
    // The absent phase of lowest density (first of the absent ones) is in the
    // vapour slot; both present liquids stay in the first liquid slots.
    EXPECT_EQ(fluid->Phase(2)->Fraction(), 0.0);
    EXPECT_EQ(Methane(0), 0.5);
    // The liquids follow by density: the displaced phase (800) before 810.
    EXPECT_EQ(Methane(1), 0.3);
    EXPECT_EQ(Methane(2), 0.7);
    EXPECT_EQ(fluid->Phase(3)->Fraction(), 0.5);
    EXPECT_EQ(fluid->Phase(4)->Fraction(), 0.5);
}

// Liquids are ordered by the liquid-order property after a vapour exchange:
// the value table follows the phases it was read from.
TEST_F(PhaseIdentifierRulesTest, LiquidsAreOrderedByTheirOwnValues)
{
    Config(0, "PhaseId", "SingleProp");
    Config(0, "LiqOrder", "SingleProp");  // mass density, ascending
    Phase(0, 0.3, 0.11);  // liquid-like, dense
    Phase(1, 0.3, 0.22);  // liquid-like, light
    Phase(2, 0.4, 0.33);  // vapour-like
    Phase(3, 0.0, 0.44);
    Phase(4, 0.0, 0.55);
    const double z[] = {0.2, 0.2, 0.5, 0.1, 0.1};
    const double rho[] = {900.0, 600.0, 50.0, 700.0, 800.0};
    for (int i = 0; i < 5; ++i) {
        Value(i, 1, z[i]);
        Value(i, 3, rho[i]);
    }
    SetPhaseIdentifierRule(-1, 0, 0, 0.0, 2, "", -1);
    EXPECT_EQ(ApplyPhaseIdentifierRules(0, *fluid, access), 1);
    EXPECT_EQ(Methane(0), 0.33);
    EXPECT_EQ(Methane(1), 0.22);  // 600 before 900
    EXPECT_EQ(Methane(2), 0.11);
    EXPECT_EQ(Methane(3), 0.44);  // absent ones after, 700 before 800
    EXPECT_EQ(Methane(4), 0.55);
}

TEST_F(PhaseIdentifierRulesTest, HydrocarbonAqueousSendsTheWaterRichLiquidLast)
{
    NewFluid(2);  // slots 0 .. 5
    fluid->Phase(0)->SetConfiguration(2);  // the second engine: HydrocarbonAqueous liquids
    Phase(0, 0.2, 0.95);
    Phase(1, 0.4, 0.1);  // water 0.9
    Phase(2, 0.4, 0.7);  // water 0.3
    Phase(3, 0.0, 0.5);
    const double z[] = {0.9, 0.1, 0.1, 0.1};
    for (int i = 0; i < 4; ++i) {
        Value(i, 1, z[i]);
        Value(i, 3, i == 0 ? 20.0 : 700.0);
    }
    SetPhaseIdentifierRule(-1, 0, 0, 0.0, 2, "", -1);
    EXPECT_EQ(ApplyPhaseIdentifierRules(0, *fluid, access), 1);
    EXPECT_EQ(package.GetActiveConfiguration(), 2);
    EXPECT_EQ(Methane(0), 0.95);
    // Three phases besides the vapour: slots 3 .. 5; the last present order
    // is hydrocarbon then water; the water-rich phase goes to slot 5.
    EXPECT_EQ(Methane(3), 0.1);
}

TEST_F(PhaseIdentifierRulesTest, RulesGiveUpOnFluidsTheyCannotHandle)
{
    SetPhaseIdentifierRule(-1, 0, 0, 0.0, 2, "", -1);
    Config(0, "PhaseId", "SingleProp");
    // More than seven slots.
    FlashFluid big(4, 0, 2);
    EXPECT_EQ(ApplyPhaseIdentifierRules(0, big, access), 0);
    // No package.
    access.package = nullptr;
    EXPECT_EQ(ApplyPhaseIdentifierRules(0, *fluid, access), 0);
    // A property that throws.
    access.package = &package;
    access.throwing.insert(1);
    Phase(0, 0.5, 0.3);
    Phase(1, 0.5, 0.7);
    EXPECT_EQ(ApplyPhaseIdentifierRules(0, *fluid, access), 0);
    EXPECT_EQ(Methane(0), 0.3);
}

}  // namespace
