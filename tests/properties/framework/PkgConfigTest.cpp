/*
 * Exercises a table of 21 named settings held by global engines, of type 0 or 2, and by child
 * engines that can inherit from them. The fixture's helpers write and read settings as text, and
 * the tests compare that text with what the typed getters answer. Many tests write on one link of
 * the chain and read on another, which pins down when a write stays local, when it goes up to the
 * parent and which dependent settings it resets. The last test works on the process-wide engines
 * instead of the fixture's own and checks that a reset keeps existing children valid.
 */
#include "properties/framework/PkgConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Logger.h"

namespace pkg_config_test {

// A fresh chain per test: global engines of both types and one package's
// child of each, so nothing leaks between tests through the process-wide
// engines.
class PkgConfigChain : public ::testing::Test {
protected:
    // A failed read is reported but does not stop the test, so the returned text may be
    // meaningless after a failure. The flag written through inherited is -1 when the value came
    // from the parent and 0 when the engine holds it itself.
    std::string Get(PkgConfig& engine, const std::string& name, long* inherited = nullptr)
    {
        std::string value, message;
        long flag = 0;
        const long status = engine.GetPkgConfigCommand(name, value, flag, message);
        EXPECT_EQ(status, 0) << name << ": " << message;
        EXPECT_EQ(message, "OK");
        if (inherited != nullptr) *inherited = flag;
        return value;
    }
    // Hands the status back unchecked, since many tests expect an error code. lastMessage_ is
    // cleared first so that text left by an earlier call cannot satisfy a later check. An inherit
    // of 0 is a plain write, while 1 and -1 ask for Inherit.
    long Let(PkgConfig& engine, const std::string& name, const std::string& value, long inherit = 0)
    {
        lastMessage_.clear();
        return engine.LetPkgConfigCommand(name, value, inherit, lastMessage_);
    }
    // Serves as a snapshot: comparing two results shows whether any setting changed. The inherit
    // flags are dropped, so an inherited value and an equal own value look the same here.
    std::vector<std::string> Values(PkgConfig& engine)
    {
        std::string message;
        std::vector<std::string> names, values;
        std::vector<long> flags;
        EXPECT_EQ(engine.GetListPkgConfigCommands(message, names, values, flags), 0) << message;
        return values;
    }

    // The globals must stay declared before the children, which take their addresses. Members are
    // destroyed in reverse order, so the children also go first.
    PkgConfig global0_{0};
    PkgConfig global2_{2};
    PkgConfig child0_{&global0_, nullptr};
    PkgConfig child2_{&global2_, nullptr};
    std::string lastMessage_;
};

TEST_F(PkgConfigChain, DefaultsOfEachEngineKind)
{
    // The values stand in table order. Reals are written with 14 decimals and a leading blank
    // where a minus sign would go, so 0.35 reads as " 3.50000000000000e-01"; the blank is part of
    // the expected text.
    const std::vector<std::string> type0 = {
        "Standard", "Compressibility", " 3.50000000000000e-01", "Standard", "MassDensity", "Standard", "MassDensity",
        "Standard", "MassDensity", "Standard", "0", "Enable", "Enable", "Standard", "Enable",
        " 1.00000000000000e+00", " 1.00000000000000e+00", " 1.00000000000000e+00", " 1.00000000000000e+00",
        "Standard", "Off"};
    std::vector<std::string> type2 = type0;
    // Type 2 departs from type 0 in these five entries only, so a changed common default needs an
    // edit in the type0 list alone.
    type2[0] = "SingleProp";
    type2[3] = "SingleProp";
    type2[5] = "HydrocarbonAqueous";
    type2[11] = "Disable";
    type2[12] = "Disable";
    EXPECT_EQ(Values(global0_), type0);
    EXPECT_EQ(Values(global2_), type2);
    // A new child answers with its parent's values, all but the logger level
    // marked inherited.
    std::string message;
    std::vector<std::string> names, values;
    std::vector<long> flags;
    ASSERT_EQ(child2_.GetListPkgConfigCommands(message, names, values, flags), 0);
    EXPECT_EQ(message, "OK");
    EXPECT_EQ(values, type2);
    // Fatal on purpose: the loop and the back() calls below rely on a full list, and back() on an
    // empty vector is undefined.
    ASSERT_EQ(flags.size(), 21u);
    for (size_t i = 0; i + 1 < flags.size(); ++i) EXPECT_EQ(flags[i], -1) << names[i];
    EXPECT_EQ(names.back(), "LoggerFlag");
    EXPECT_EQ(flags.back(), 0);

    EXPECT_EQ(child2_.EngineType(), 2);
    EXPECT_FALSE(child2_.IsGlobal());
    // A type other than 0 or 2 falls back to 0, as 5 does here.
    EXPECT_EQ(PkgConfig(5).EngineType(), 0);
    EXPECT_EQ(child0_.SettingCount(), 21);
}

TEST_F(PkgConfigChain, SettingTableGroupsAndSinglePropFlags)
{
    // The enumerators are positions in this table, so inserting or moving a setting without moving
    // its enumerator breaks these look-ups.
    const auto& table = PkgConfig::SettingTable();
    ASSERT_EQ(table.size(), 21u);
    EXPECT_EQ(table[PkgConfig::kVolRootPseudoMethod].name, "VolRootPseudoMethod");
    EXPECT_EQ(table[PkgConfig::kVolRootPseudoMethod].group, 501);
    EXPECT_EQ(table[PkgConfig::kHeatOfReactionMultiplierVal4].group, 801);
    EXPECT_EQ(table[PkgConfig::kAsme97].group, 602);
    // Adding up the flag counts the settings that carry it.
    int singleProp = 0;
    for (const auto& s : table) singleProp += s.singleProp;
    EXPECT_EQ(singleProp, 4);
    const auto* entries = table[PkgConfig::kStabTestInitFlag].enumeration;
    ASSERT_NE(entries, nullptr);
    // Name and description are separate texts: the name is one word, the description may hold a
    // blank.
    EXPECT_EQ((*entries)[1].name, "WorkingSaving");
    EXPECT_EQ((*entries)[1].description, "Work Saving");
    EXPECT_EQ((*entries)[1].group, -101);
}

TEST_F(PkgConfigChain, PhaseIdResetsItsSinglePropertyPair)
{
    // Moves the property off its default while PhaseId is still Standard. Without this the reset
    // to Compressibility below would not show.
    ASSERT_EQ(Let(global0_, "PhaseIdSinglePropEnum", "MassDensity"), 0);
    ASSERT_EQ(Let(global0_, "PhaseId", "singleprop"), 0) << lastMessage_;
    EXPECT_EQ(lastMessage_, "OK");
    // Tokens are matched without regard to case but read back in the table's spelling, so
    // "singleprop" comes back as "SingleProp".
    EXPECT_EQ(Get(global0_, "PhaseId"), "SingleProp");
    EXPECT_EQ(Get(global0_, "PhaseIdSinglePropEnum"), "Compressibility");
    EXPECT_DOUBLE_EQ(global0_.GetPhaseIdSinglePropVal(), 0.35);

    struct Case {
        const char* entry;
        int id;
        double threshold;
    } cases[] = {{"MassDensity", 3, 500.0}, {"IsothermalCompressibility", 23, 1e-05}, {"Compressibility", 1, 0.35}};
    // Every entry differs from the one stored before it, so each write is a real change and loads
    // that property's own threshold, for example 500 for MassDensity. The typed getter gives the
    // entry's id, not its position in a list.
    for (const auto& c : cases) {
        ASSERT_EQ(Let(global0_, "PhaseIdSinglePropEnum", c.entry), 0) << c.entry;
        EXPECT_EQ(global0_.GetPhaseIdSinglePropEnum(), c.id) << c.entry;
        EXPECT_DOUBLE_EQ(global0_.GetPhaseIdSinglePropVal(), c.threshold) << c.entry;
    }
    ASSERT_EQ(Let(global0_, "PhaseIdSinglePropEnum", "MassDensity"), 0);
    EXPECT_EQ(Get(global0_, "PhaseIdSinglePropVal"), " 5.00000000000000e+02");
}

TEST_F(PkgConfigChain, WritingTheSameValueResetsNoDependant)
{
    // Parents come before dependants: PhaseId resets the property and the property resets the
    // threshold, so any other order would wipe the setup. The values chosen differ from what a
    // reset would give, such as 720.5 against 500 and 3 against 1.
    ASSERT_EQ(Let(global0_, "PhaseId", "SingleProp"), 0);
    ASSERT_EQ(Let(global0_, "PhaseIdSinglePropEnum", "MassDensity"), 0);
    ASSERT_EQ(Let(global0_, "PhaseIdSinglePropVal", "720.5"), 0);
    ASSERT_EQ(Let(global0_, "VapOrderSinglePropEnum", "Compressibility"), 0);
    ASSERT_EQ(Let(global0_, "HeatOfReactionMultiplierVal2", "3"), 0);

    // Names are matched without regard to case as well, and a value that differs only in case
    // counts as the same value.
    ASSERT_EQ(Let(global0_, "PHASEID", "SingleProp"), 0);
    ASSERT_EQ(Let(global0_, "PhaseIdSinglePropEnum", "massdensity"), 0);
    ASSERT_EQ(Let(global0_, "VapOrder", "Standard"), 0);
    ASSERT_EQ(Let(global0_, "HeatOfReactionMultipliers", "Enable"), 0);
    EXPECT_EQ(global0_.GetPhaseIdSinglePropEnum(), 3);
    EXPECT_DOUBLE_EQ(global0_.GetPhaseIdSinglePropVal(), 720.5);
    EXPECT_EQ(global0_.GetVapOrderSinglePropEnum(), 1);
    EXPECT_DOUBLE_EQ(global0_.GetHeatOfReactionMultiplier2(), 3.0);

    // A real change does reset them.
    ASSERT_EQ(Let(global0_, "VapOrder", "SingleProp"), 0);
    ASSERT_EQ(Let(global0_, "HeatOfReactionMultipliers", "Disable"), 0);
    // The property returns from 1 (Compressibility) to 3 (MassDensity), and the multiplier below
    // from 3 to 1.
    EXPECT_EQ(global0_.GetVapOrderSinglePropEnum(), 3);
    EXPECT_DOUBLE_EQ(global0_.GetHeatOfReactionMultiplier2(), 1.0);
    EXPECT_FALSE(global0_.HeatOfReactionMultipliersEnabled());
}

TEST_F(PkgConfigChain, HeatOfReactionZeroReadsAsStandard)
{
    // The write succeeds, yet the text read back is another token. Callers cannot rely on a read
    // returning the name that was written.
    ASSERT_EQ(Let(global0_, "HeatOfReactionMethod", "GasPurificationFifthEdition"), 0);
    EXPECT_EQ(Get(global0_, "HeatOfReactionMethod"), "Standard");
    ASSERT_EQ(Let(global0_, "HeatOfReactionMethod", "GasPurificationSecondEdition"), 0);
    EXPECT_EQ(Get(global0_, "HeatOfReactionMethod"), "GasPurificationSecondEdition");
    // The child has set nothing itself, so its typed getter answers with the id stored in the
    // global engine.
    EXPECT_EQ(child0_.GetHeatOfReactionMethod(), 1);
}

TEST_F(PkgConfigChain, PseudoRootMethodAcceptsOnlyZeroOrOne)
{
    // A number outside the range has its own code, -20009, distinct from the -20004 given for an
    // unknown token.
    EXPECT_EQ(Let(global0_, "VolRootPseudoMethod", "2"), -20009);
    EXPECT_EQ(lastMessage_, "VolRootPseudoMethod must be between 0 and 1");
    EXPECT_EQ(Let(global0_, "VolRootPseudoMethod", "-1"), -20009);
    // This needs more than 64 bits. It must be refused as out of range and not wrap round to a
    // number that happens to be allowed.
    EXPECT_EQ(Let(global0_, "VolRootPseudoMethod", "99999999999999999999"), -20009);
    EXPECT_EQ(Get(global0_, "VolRootPseudoMethod"), "0");

    ASSERT_EQ(Let(global0_, "VolRootPseudoMethod", "1"), 0);
    EXPECT_EQ(Get(global0_, "VolRootPseudoMethod"), "1");
    EXPECT_FALSE(global0_.UsesPseudoRoot());  // VolRoot is still Standard

    // UsesPseudoRoot needs both VolRoot set to PseudoMethod and the method at 1. The method was
    // already 1, so this write completes the pair, for the inheriting child too.
    ASSERT_EQ(Let(global0_, "VolRoot", "PseudoMethod"), 0);
    EXPECT_TRUE(global0_.UsesPseudoRoot());
    EXPECT_TRUE(child0_.UsesPseudoRoot());
    // VolRoot stays at PseudoMethod here; clearing the method alone is enough to switch the pseudo
    // root off.
    ASSERT_EQ(Let(global0_, "VolRootPseudoMethod", "0"), 0);
    EXPECT_FALSE(global0_.UsesPseudoRoot());

    // Changing VolRoot sets the method to match it.
    ASSERT_EQ(Let(global0_, "VolRoot", "Standard"), 0);
    // The method was left at 0 above, so the 1 read next can only come from this write. The step
    // through Standard is needed because writing PseudoMethod over itself would change nothing.
    ASSERT_EQ(Let(global0_, "VolRoot", "PseudoMethod"), 0);
    EXPECT_EQ(Get(global0_, "VolRootPseudoMethod"), "1");
    ASSERT_EQ(Let(global0_, "VolRoot", "Standard"), 0);
    EXPECT_EQ(Get(global0_, "VolRootPseudoMethod"), "0");
}

TEST_F(PkgConfigChain, GlobalEngineRefusesInherit)
{
    // Inherit can be asked for by the flag, 1 or -1, or by the word itself in any case. A global
    // engine has no parent to fall back on, so both routes are refused, even when the flag comes
    // with a valid value.
    struct Case {
        const char* name;
        const char* value;
        long flag;
    } cases[] = {{"PhaseId", "Standard", 1},          {"PhaseId", "Standard", -1},
                 {"PhaseId", "inherit", 0},           {"VapOrderSinglePropEnum", "MassDensity", 1},
                 {"Asme95", "INHERIT", 0},            {"PhaseIdSinglePropVal", "0.5", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Let(global0_, c.name, c.value, c.flag), -20006) << c.name << " " << c.value;
        EXPECT_EQ(lastMessage_, "Global package cannot be set to inherit please check input");
    }
    // An untouched engine of the same type is the yardstick: the refused writes must not have
    // altered a single value.
    PkgConfig fresh(0);
    EXPECT_EQ(Values(global0_), Values(fresh));
    // Only 1 and -1 ask for Inherit.
    EXPECT_EQ(Let(global0_, "PhaseId", "SingleProp", 2), 0);
    // The flag 2 was ignored and the value stored, with 1 as the id of SingleProp.
    EXPECT_EQ(global0_.GetPhaseId(), 1);
}

TEST_F(PkgConfigChain, ChildCanBeSetToInheritAgain)
{
    ASSERT_EQ(Let(child0_, "PhaseId", "SingleProp"), 0);
    // Starts at a value no read returns, so the 0 checked below must have been written by the
    // call.
    long inherited = 5;
    EXPECT_EQ(Get(child0_, "PhaseId", &inherited), "SingleProp");
    EXPECT_EQ(inherited, 0);

    // The flag wins over the value sent with it: SingleProp is dropped and the child answers
    // Standard, the parent's value, again.
    ASSERT_EQ(Let(child0_, "PhaseId", "SingleProp", 1), 0) << lastMessage_;
    EXPECT_EQ(Get(child0_, "PhaseId", &inherited), "Standard");
    EXPECT_EQ(inherited, -1);
    EXPECT_EQ(child0_.GetPhaseId(), 0);
}

TEST_F(PkgConfigChain, NewPackageReadsInheritedValues)
{
    long inherited = 0;
    EXPECT_EQ(Get(child2_, "VapOrder", &inherited), "SingleProp");
    EXPECT_EQ(inherited, -1);
    // The typed getters resolve inheritance just as the text command does: 1 is the parent's
    // SingleProp, not the child's own marker.
    EXPECT_EQ(child2_.GetVapOrder(), 1);
    EXPECT_FALSE(child2_.Asme95Enabled());
    EXPECT_TRUE(child0_.Asme95Enabled());
    EXPECT_EQ(child2_.GetLiqOrder(), 3);
    EXPECT_EQ(child0_.GetStabTestInitFlag(), 5);

    // Members of an inherited group come from the parent too.
    ASSERT_EQ(Let(global2_, "PhaseIdSinglePropVal", "0.25"), 0);
    // PhaseId heads this group and the child still inherits it, so the threshold is looked up in
    // the parent at the time of reading; a later write there shows at once.
    EXPECT_EQ(Get(child2_, "PhaseIdSinglePropVal", &inherited), " 2.50000000000000e-01");
    EXPECT_EQ(inherited, -1);
    EXPECT_DOUBLE_EQ(child2_.GetPhaseIdSinglePropVal(), 0.25);
}

TEST_F(PkgConfigChain, GroupMemberWriteReachesTheParentWhileTheHeadInherits)
{
    // A second child of the same parent shows that the write really landed in the shared engine
    // and was not merely kept in child0_.
    PkgConfig sibling(&global0_, nullptr);
    ASSERT_EQ(Let(child0_, "VapOrderSinglePropEnum", "Compressibility"), 0) << lastMessage_;
    EXPECT_EQ(Get(global0_, "VapOrderSinglePropEnum"), "Compressibility");
    long inherited = 0;
    EXPECT_EQ(Get(sibling, "VapOrderSinglePropEnum", &inherited), "Compressibility");
    EXPECT_EQ(inherited, -1);

    // Once the child owns its group the write stays local.
    ASSERT_EQ(Let(child0_, "VapOrder", "SingleProp"), 0);
    // Writing VapOrder, the head of the group, made the child its owner. The head must be written
    // first, or this write would go to the parent like the one above.
    ASSERT_EQ(Let(child0_, "VapOrderSinglePropEnum", "IsothermalCompressibility"), 0);
    EXPECT_EQ(Get(child0_, "VapOrderSinglePropEnum"), "IsothermalCompressibility");
    EXPECT_EQ(Get(global0_, "VapOrderSinglePropEnum"), "Compressibility");

    // ... unless the inherit flag asks for the parent as well.
    ASSERT_EQ(Let(child0_, "VapOrderSinglePropEnum", "MassDensity", 1), 0);
    // On a group member the flag 1 stores the value in both engines. On a head such as PhaseId the
    // same flag makes the child inherit and discards the value.
    EXPECT_EQ(Get(child0_, "VapOrderSinglePropEnum"), "MassDensity");
    EXPECT_EQ(Get(global0_, "VapOrderSinglePropEnum"), "MassDensity");
}

TEST_F(PkgConfigChain, ParentFailureLeavesTheChildUnchanged)
{
    // The head inherits, so the write goes to the global engine first, which
    // refuses Inherit.
    EXPECT_EQ(Let(child0_, "PhaseIdSinglePropVal", "Inherit"), -20006);
    // The child passes on its parent's code and message unchanged, so the text speaks of a global
    // package although the call was made on a child.
    EXPECT_EQ(lastMessage_, "Global package cannot be set to inherit please check input");
    EXPECT_EQ(Let(child0_, "VolRootPseudoMethod", "2"), -20009);
    EXPECT_EQ(lastMessage_, "VolRootPseudoMethod must be between 0 and 1");
    // Taking ownership of PhaseId makes the getter below read the child's own threshold instead of
    // the parent's.
    ASSERT_EQ(Let(child0_, "PhaseId", "Standard"), 0);
    EXPECT_DOUBLE_EQ(child0_.GetPhaseIdSinglePropVal(), 0.35);
    EXPECT_EQ(Get(child0_, "VolRootPseudoMethod"), "0");
}

TEST_F(PkgConfigChain, PhaseOrderingAccessorsMoveWithPhaseId)
{
    // PhaseId decides where the ordering getters look. While it is inherited GetVapOrder gives the
    // parent's 1; once the child owns it they return the child's own fields as stored, even when
    // such a field says Inherit.
    ASSERT_EQ(Let(child2_, "PhaseId", "Standard"), 0);
    EXPECT_EQ(child2_.GetPhaseId(), 0);
    EXPECT_EQ(child2_.GetVapOrder(), -1);  // the child's own, still Inherit
    EXPECT_EQ(child2_.GetVapOrderSinglePropEnum(), 3);
    // The child still answers 3 after this change, which shows that its getter no longer consults
    // the parent.
    ASSERT_EQ(Let(global2_, "SolOrderSinglePropEnum", "Compressibility"), 0);
    EXPECT_EQ(child2_.GetSolOrderSinglePropEnum(), 3);
    EXPECT_EQ(global2_.GetSolOrderSinglePropEnum(), 1);
}

TEST_F(PkgConfigChain, MultipliersFollowTheirSwitch)
{
    ASSERT_EQ(Let(global0_, "HeatOfReactionMultiplierVal1", "2.5"), 0);
    ASSERT_EQ(Let(child0_, "HeatOfReactionMultiplierVal3", "4"), 0);  // reaches the global engine too
    EXPECT_DOUBLE_EQ(child0_.GetHeatOfReactionMultiplier1(), 2.5);
    EXPECT_DOUBLE_EQ(child0_.GetHeatOfReactionMultiplier3(), 4.0);
    EXPECT_TRUE(child0_.HeatOfReactionMultipliersEnabled());

    // Owning the switch gives the child its own set of multipliers, which stand at 1. The 2.5 kept
    // by the global engine is neither used by the child nor altered.
    ASSERT_EQ(Let(child0_, "HeatOfReactionMultipliers", "Disable"), 0);
    EXPECT_FALSE(child0_.HeatOfReactionMultipliersEnabled());
    EXPECT_DOUBLE_EQ(child0_.GetHeatOfReactionMultiplier1(), 1.0);
    EXPECT_DOUBLE_EQ(global0_.GetHeatOfReactionMultiplier1(), 2.5);
}

TEST_F(PkgConfigChain, RealValuesTakeTheLeadingDecimalNumber)
{
    // Parsing skips leading blanks, takes an optional sign, digits and a complete exponent, and
    // ignores the rest. "1e" gives 1 because no digits follow the e, and "0x10" gives 0 because
    // reading stops at the x. Unlike strtod it knows no hexadecimal, inf or nan. Text without a
    // number is no error but stores 0.
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"1.5e3xyz", 1500.0}, {"  -2.5", -2.5}, {"abc", 0.0}, {"inf", 0.0},  {"nan", 0.0},
                 {"0x10", 0.0},        {"1e", 1.0},      {"+.5", 0.5},  {"7.e-1", 0.7}, {"-", 0.0}};
    for (const auto& c : cases) {
        ASSERT_EQ(Let(global0_, "PhaseIdSinglePropVal", c.text), 0) << c.text;
        EXPECT_DOUBLE_EQ(global0_.GetPhaseIdSinglePropVal(), c.value) << c.text;
    }
}

TEST_F(PkgConfigChain, ErrorsReportTheirCodeAndLeaveValuesAlone)
{
    const std::vector<std::string> before = Values(global0_);
    // An empty name or value gives -20001, an unknown one -20004. The message quotes whichever
    // token failed, so the first column of a case or its second may appear in it.
    struct Case {
        const char* name;
        const char* value;
        long status;
        const char* message;
    } cases[] = {
        {"", "Standard", -20001, "Insufficient name tokens please check input"},
        {"PhaseIdentification", "Standard", -20004, "Token PhaseIdentification was not found please check input"},
        {"PhaseId", "", -20001, "Insufficient name tokens please check input"},
        {"PhaseId", "Single Property", -20004, "Token Single Property was not found please check input"},
        {"LoggerFlag", "Warn", -20004, "Token Warn was not found please check input"},
        {"VapOrderSinglePropEnum", "Density", -20004, "Token Density was not found please check input"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Let(global0_, c.name, c.value), c.status) << c.name << " " << c.value;
        EXPECT_EQ(lastMessage_, c.message);
    }
    EXPECT_EQ(Values(global0_), before);

    // Both outputs start with leftovers to show that a failed read clears them instead of leaving
    // the caller with old data.
    std::string value = "stale", message;
    long inherited = 9;
    EXPECT_EQ(global0_.GetPkgConfigCommand("NoSuchSetting", value, inherited, message), -20004);
    EXPECT_EQ(message, "Token NoSuchSetting was not found please check input");
    EXPECT_EQ(value, "");
    EXPECT_EQ(inherited, 0);
    EXPECT_EQ(global0_.GetPkgConfigCommand("", value, inherited, message), -20001);
    EXPECT_EQ(message, "Insufficient name tokens please check input");
}

TEST_F(PkgConfigChain, ListWriteStopsAtTheShortestList)
{
    // The third name has no partner in values. Only two writes take place, and the surplus name is
    // no error.
    const std::vector<std::string> names = {"PhaseId", "Asme95", "StabTestInitFlag"};
    const std::vector<std::string> values = {"SingleProp", "Disable"};
    const std::vector<long> flags = {0, 0, 0};
    std::string message;
    ASSERT_EQ(global0_.LetListPkgConfigCommands(flags, names, values, message), 0);
    EXPECT_EQ(message, "OK");
    EXPECT_EQ(global0_.GetPhaseId(), 1);
    EXPECT_FALSE(global0_.Asme95Enabled());
    EXPECT_EQ(global0_.GetStabTestInitFlag(), 5);
}

TEST_F(PkgConfigChain, ListWriteGoesOnPastErrorsAndReportsTheLast)
{
    // Two bad entries are mixed with two good ones, and the final entry is good, so a success
    // after a failure must not clear the error.
    const std::vector<std::string> names = {"Bogus", "Asme97", "VolRootPseudoMethod", "StabTestInitFlag"};
    const std::vector<std::string> values = {"x", "Disable", "5", "ORRIN2"};
    const std::vector<long> flags = {0, 0, 0, 0};
    std::string message;
    // The -20004 of the unknown name is replaced by the later -20009; only one error survives a
    // list write.
    EXPECT_EQ(global0_.LetListPkgConfigCommands(flags, names, values, message), -20009);
    EXPECT_EQ(message, "VolRootPseudoMethod must be between 0 and 1");
    EXPECT_FALSE(global0_.Asme97Enabled());
    EXPECT_EQ(global0_.GetStabTestInitFlag(), 3);
}

TEST_F(PkgConfigChain, LoggerFlagRelevelsEveryOrdinaryLogger)
{
    // Created before the write, and unrelated to the engine, so a changed mask proves that
    // existing loggers are reached as well.
    Logger* other = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.test.PkgConfigProbe");
    // Written on a child, yet the effect covers the whole process, since logger levels do not
    // belong to an engine.
    ASSERT_EQ(Let(child0_, "LoggerFlag", "Warning"), 0);
    EXPECT_EQ(other->Mask(), 2);
    EXPECT_EQ(Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.PkgConfig")->Mask(), 2);
    EXPECT_EQ(Get(child0_, "LoggerFlag"), "Warning");
    ASSERT_EQ(Let(child0_, "LoggerFlag", "off"), 0);
    EXPECT_EQ(other->Mask(), 0);
    // Levels outlive the fixture, so the test puts the ordinary loggers to 0 explicitly for the
    // tests that follow.
    SetLoggerLevels(0, kOrdinaryLogger);
}

TEST(PkgConfigGlobal, EnginesByTypeKeepTheirAddressAcrossReset)
{
    PkgConfig& e0 = GetGlobalPkgConfig(0);
    PkgConfig& e2 = GetGlobalPkgConfig(2);
    EXPECT_EQ(e0.EngineType(), 0);
    EXPECT_EQ(e2.EngineType(), 2);
    EXPECT_TRUE(e0.IsGlobal());
    // An unknown type yields the type 0 engine itself, not a new one.
    EXPECT_EQ(&GetGlobalPkgConfig(7), &e0);

    PkgConfig child(&e2, nullptr);
    std::string message;
    // Type 2 has this setting disabled by default, so enabling it gives the reset something
    // visible to undo.
    ASSERT_EQ(e2.LetPkgConfigCommand("Asme95", "Enable", 0, message), 0);
    EXPECT_TRUE(child.Asme95Enabled());
    // The reset must restore the engines in place. Children hold a plain pointer to them, and
    // replacing the objects would leave that pointer dangling.
    ResetGlobalPkgConfigs();
    EXPECT_EQ(&GetGlobalPkgConfig(2), &e2);
    EXPECT_FALSE(child.Asme95Enabled());
    EXPECT_EQ(child.Parent(), &e2);
}

}  // namespace pkg_config_test
