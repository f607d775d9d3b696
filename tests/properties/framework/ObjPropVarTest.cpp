/*
 * Checks the table of standard properties: finding ids by name, names by id, and the blending rule
 * and unit type attached to each variable. Its second part runs the bulk value calculation, which
 * picks between the variable's own rule, a rule set by the package, and the plain feed value. The
 * bulk fixture gives two properties the same phase values, so the number that comes back tells
 * which path was taken.
 */
#include "properties/framework/ObjPropVar.h"

#include "flash/FakeFlashPkgAccess.h"
#include "properties/framework/MixedProp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kNoSecondaryId = MixedProp::kNoSecondary;

// One leading "Tov" in any case is cut before the lookup. "ToVolume" therefore becomes "olume" and
// is not found, while "TowerViscosity" does not start with the prefix and keeps its full name. A
// trailing blank is not trimmed. "UnknownProperty", the text given for ids without a name, does
// not lead back to an id.
TEST(ObjPropVar, FindStdPropertyIdIgnoresCaseAndOneProductPrefix)
{
    struct Case {
        const char* name;
        int id;
    } cases[] = {
        {"enthalpy", 8},         {"ENTHALPY", 8},       {"TovEnthalpy", 8},        {"tOVenthalpy", 8},
        {"TovTovEnthalpy", -1},  {"TOV", -1},           {"", -1},                  {"Enthalpy ", -1},
        {"PhaseDeterminant", -9}, {"pressure", -1},     {"TowerViscosity", 80},    {"dpdvt", 24},
        {"ToVolume", -1},        {"Volume", 2},         {"UnknownProperty", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(FindStdPropertyId(c.name), c.id) << c.name;
}

TEST(ObjPropVar, GetStdPropertyNameOfEveryIdRoundTrips)
{
    // 60 is a gap inside the range, and -10 and 81 lie just beyond its ends. All share one
    // fallback name.
    for (int id : {60, -10, 81, 1000, -1000}) EXPECT_EQ(GetStdPropertyName(id), "UnknownProperty") << id;
    EXPECT_EQ(GetStdPropertyName(-9), "PhaseDeterminant");
    EXPECT_EQ(GetStdPropertyName(80), "TowerViscosity");
    int variables = 0;
    for (int id = kStdPropertyMinId; id <= kStdPropertyMaxId; ++id) {
        const ObjPropVar* var = GetStdPropertyVar(id);
        // Callers that walk the range must expect a null variable at this id.
        if (id == 60) {
            EXPECT_EQ(var, nullptr);
            continue;
        }
        ASSERT_NE(var, nullptr) << id;
        ++variables;
        EXPECT_EQ(var->Id(), id);
        // Names are unique ignoring case, so each finds its own id.
        EXPECT_EQ(FindStdPropertyId(var->GetName()), id) << var->GetName();
    }
    // The ids -9 to 80 make 90 places, less the gap at 60.
    EXPECT_EQ(variables, 89);
}

TEST(ObjPropVar, BlendedVariablesReadTheIdsOtherPartsRelyOn)
{
    // The property read by a rule need not be the variable's own. Both densities divide by a
    // volume (ids 2 and 50), and the tower viscosity reads id 19 just as the plain viscosity does.
    struct Case {
        int id, code, propertyId, secondaryId;
        double parameter;
        int unitType;
    } cases[] = {
        {kStdMassDensity, 1005, 0, 2, 1.0, 4},
        {kStdStdLiqDensity, 1005, 0, 50, 1.0, 4},
        {kStdTowerViscosity, 1009, 19, kNoSecondaryId, 0.25, 10},
        {kStdViscosity, 1009, 19, kNoSecondaryId, 0.25, 10},
        {kStdThermalConductivity, 1010, 20, 0, 1.0, 25},
        {kStdCpCv, 1008, 10, 11, 1.0, 0},
        {kStdMassEnthalpy, 1002, 70, 0, 1.0, 17},
        {kStdKinematicViscosity, 1003, 52, kNoSecondaryId, 0.25, 38},
        {kStdSurfaceTension, 1006, 21, kNoSecondaryId, 1.0, 26},
        {kStdSpeedOfSound, 1007, 22, kNoSecondaryId, 1.0, 30},
        {kStdPhaseDeterminant, 1001, -9, kNoSecondaryId, 1.0, 0},
        {kStdEnthalpy, 1001, 8, kNoSecondaryId, 1.0, 20},
    };
    for (const auto& c : cases) {
        const ObjPropVar* var = GetStdPropertyVar(c.id);
        ASSERT_NE(var, nullptr);
        const MixedProp* rule = var->MixingRule();
        ASSERT_NE(rule, nullptr) << c.id;
        EXPECT_EQ(rule->Code(), c.code) << c.id;
        EXPECT_EQ(rule->PropertyId(), c.propertyId) << c.id;
        EXPECT_EQ(rule->SecondaryId(), c.secondaryId) << c.id;
        EXPECT_EQ(rule->Parameter(), c.parameter) << c.id;
        EXPECT_EQ(var->UnitType(), c.unitType) << c.id;
        EXPECT_EQ(var->PerCompound(), 0) << c.id;
    }
    // Per-compound values, state values, identities and critical values are
    // not blended.
    for (int id : {-8, -5, -4, -2, -1, 4, 25, 30, 39, 57, 62, 63, 74, 77, 79}) {
        EXPECT_EQ(GetStdPropertyVar(id)->MixingRule(), nullptr) << id;
    }
    EXPECT_EQ(GetStdPropertyVar(kStdLnFugacity)->PerCompound(), 1);
    EXPECT_EQ(GetStdPropertyVar(kStdPartialPressure)->UnitType(), 1);
}

class ObjPropVarBulk : public ::testing::Test {
protected:
    void SetUp() override
    {
        phases.Place(0, 1.0, TestPhaseSet::kFeedType);
        phases.Place(2, 0.25, 0);
        phases.Place(3, 0.75, 1);
        // Enthalpy has a blending rule and the phase identity has none. With the same values,
        // -1250 means the mole mean, 1000 the maximum and 7 the feed.
        for (int id : {kStdEnthalpy, kStdPhaseIdentity}) {
            phases.Cached(0, id, 7.0);
            phases.Cached(2, id, 1000.0);
            phases.Cached(3, id, -2000.0);
        }
    }
    double Bulk(int id) { return ObjPropVar::GetBulkValue(*GetStdPropertyVar(id), access, phases.Set()); }

    TestPhaseSet phases;
    FakeFlashPkgAccess access;
};

TEST_F(ObjPropVarBulk, OwnRuleUnlessThePackageOverridesIt)
{
    EXPECT_DOUBLE_EQ(Bulk(kStdEnthalpy), -1250.0);
    // The override is stored under the property id and takes precedence over the variable's own
    // rule.
    access.overrides[kStdEnthalpy] = CreateMixingRule(MixedProp::kMaxPhaseValue, kStdEnthalpy, kNoSecondaryId, 1.0);
    EXPECT_DOUBLE_EQ(Bulk(kStdEnthalpy), 1000.0);
}

TEST_F(ObjPropVarBulk, WithoutRuleTheFeedValueEvenWhenOverridden)
{
    // An override does not make an unblended variable blended: the maximum would be 1000, but the
    // feed's 7 is returned.
    access.overrides[kStdPhaseIdentity] = CreateMixingRule(MixedProp::kMaxPhaseValue, kStdPhaseIdentity, kNoSecondaryId, 1.0);
    EXPECT_DOUBLE_EQ(Bulk(kStdPhaseIdentity), 7.0);
    // The feed of type 6 is evaluated liquid-like.
    access.Set(TestPhaseSet::Temperature(0), kStdPseudoTc, 500.0, 1);
    EXPECT_DOUBLE_EQ(Bulk(kStdPseudoTc), 500.0);
    // Without phases there is no feed to read, so the marker value comes back.
    phases.SetCount(0);
    EXPECT_EQ(Bulk(kStdPhaseIdentity), -32767.0);
}

TEST_F(ObjPropVarBulk, PerCompoundVariablesHaveNoBulkValue)
{
    EXPECT_EQ(Bulk(kStdLnFugacity), -32767.0);
    // The variable is turned down before the package is asked, so nothing is evaluated.
    EXPECT_TRUE(access.calls.empty());
}

}  // namespace
