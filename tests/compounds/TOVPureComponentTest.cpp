/*
 * Exercises the pure-component record, which keeps its long, string, double and structure
 * variables in four counted tables that are read and written by index or by name. The tests pin
 * down what happens at the edges: -12321 and "Unknown" stand for missing data, bad indexes and
 * absent names are ignored, and a changed flag is raised by some writers but not by others. Later
 * tests cover table growth, copying a layout from a template, the temperature and pressure limits,
 * which count only after UpdateLimits, and registration under a package token, whose variables
 * stay bound to the record's own values.
 */
#include "compounds/TOVPureComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tov_pure_component_test {

// A record with the layout most package mappings start with.
class TOVPureComponentRecord : public ::testing::Test {
protected:
    // The append order fixes the positions that the tests use as plain numbers: strings are Name
    // 0, Formula 1 and CASN 2, doubles run from MinT 0 to CriticalTemperature 4, and the long and
    // the structure both sit at 0. Appending a variable earlier in a table shifts these positions
    // and breaks the tests that rely on them. The appends leave the changed flag down, which
    // several tests depend on.
    void SetUp() override
    {
        for (const char* name : {"Name", "Formula", "CASN"}) record.AppendStringVariable(TOVFSStringVariable(name));
        record.AppendLongVariable(TOVFSLongVariable("IdentificationNumber"));
        for (const char* name : {"MinT", "MaxT", "MinP", "MaxP", "CriticalTemperature"})
            record.AppendDoubleVariable(TOVFSDoubleVariable(name));
        record.AppendStructureVariable(TOVFSStructureVariable("Groups"));
    }
    // GoogleTest builds a new fixture object for each test, so no values or flags carry over from
    // one test to the next.
    TOVPureComponent record;
};

// Lets a test write a structure variable with its groups as one expression. The source and comment
// keep the defaults of a new variable.
TOVFSStructureVariable Structure(const std::string& name, std::vector<TOVStructureGroup> groups)
{
    TOVFSStructureVariable variable(name);
    variable.groups = std::move(groups);
    return variable;
}

TEST(TOVPureComponentVariables, NewVariablesCarryMissingValues)
{
    const TOVFSLongVariable l;
    const TOVFSDoubleVariable d;
    const TOVFSStringVariable s;
    const TOVFSStructureVariable g;
    // The base pointers allow one loop to check the three text members that the four variable
    // kinds share; the value members differ in type and are checked one by one below.
    for (const TOVVariable* v : std::vector<const TOVVariable*>{&l, &d, &s, &g}) {
        EXPECT_EQ(v->name, "Unknown");
        EXPECT_EQ(v->source, "Unknown");
        EXPECT_EQ(v->comment, "Unknown");
    }
    EXPECT_EQ(l.value, -12321);
    EXPECT_DOUBLE_EQ(d.value, -12321.0);
    for (int i = 0; i < TOVFSLongVariable::kExtraCount; ++i) EXPECT_EQ(l.extra[i], -12321);
    for (int i = 0; i < TOVFSDoubleVariable::kExtraCount; ++i) EXPECT_DOUBLE_EQ(d.extra[i], -12321.0);
    EXPECT_EQ(s.value, "Unknown");
    EXPECT_TRUE(g.groups.empty());

    // With two arguments the second one becomes the value, not the source or the comment.
    const TOVFSStringVariable mapping("StandardUNIFAC", "KYRPure");
    EXPECT_EQ(mapping.name, "StandardUNIFAC");
    EXPECT_EQ(mapping.value, "KYRPure");
}

TEST(TOVPureComponentRecordState, EmptyRecordReservesRoomAndHasNoLimits)
{
    const TOVPureComponent record;
    EXPECT_STREQ(record.RuntimeClassName(), "TOVPureComponent");
    EXPECT_EQ(record.LongCount(), 0);
    EXPECT_EQ(record.StringCount(), 0);
    EXPECT_EQ(record.DoubleCount(), 0);
    EXPECT_EQ(record.StructureCount(), 0);
    // Capacity is the room reserved, not the number of variables, so it is nonzero here although
    // the counts are 0. The structure table starts with no room and gets its first on a resize.
    EXPECT_EQ(record.TableCapacity(kLongVariableTable), 20);
    EXPECT_EQ(record.TableCapacity(kStringVariableTable), 20);
    EXPECT_EQ(record.TableCapacity(kDoubleVariableTable), 100);
    EXPECT_EQ(record.TableCapacity(kStructureVariableTable), 0);
    // An id that matches no table reports capacity 0 instead of failing.
    EXPECT_EQ(record.TableCapacity(7), 0);
    EXPECT_EQ(record.GrowthStep(), 20);
    EXPECT_EQ(record.specialCompoundIndex, -1);
    EXPECT_FALSE(record.changed);
    EXPECT_FALSE(record.GetMarker());
    EXPECT_FALSE(record.rangeCheckExempt);
    EXPECT_EQ(record.GetCreationSpec(), nullptr);
    EXPECT_EQ(record.GetDataSource(), "");
    EXPECT_EQ(record.GetAlternateDataSource(), "");
    EXPECT_EQ(record.GetComponentType(), "");
    EXPECT_EQ(record.estimationReport, "");
    // The cached limits start at -1, which differs from the -12321 used for a missing variable
    // value.
    for (double limit : {record.MinT, record.MaxT, record.MinP, record.MaxP}) EXPECT_DOUBLE_EQ(limit, -1.0);
}

TEST_F(TOVPureComponentRecord, AbsentNamesAreNotFoundAndByNameSettersDoNothing)
{
    // The not-found result is the same -12321 that marks a missing value. Being negative, it can
    // never be a real position, so passing it on to an indexed setter has no effect.
    EXPECT_EQ(record.GetDoubleIndex("NormalBoilingPoint"), -12321);
    EXPECT_EQ(record.GetStringIndex("name"), -12321);  // case matters
    EXPECT_EQ(record.GetLongIndex("Name"), -12321);    // other table
    EXPECT_EQ(record.GetStructureIndex("groups"), -12321);

    record.SetDoubleValueByName("NormalBoilingPoint", 111.0);
    record.SetStringValueByName("name", "Methane");
    record.SetLongValueByName("Missing", 3);
    // The variable's own name "x" plays no part in the lookup; the first argument selects the
    // entry.
    record.SetStructureValueByName("Missing", Structure("x", {{1, 1}}));
    EXPECT_FALSE(record.changed);
    // Checks the whole table, so a write that landed on some other entry after the failed lookup
    // would also be caught.
    for (int i = 0; i < record.DoubleCount(); ++i) EXPECT_DOUBLE_EQ(record.DoublePropertyAt(i).value, -12321.0);
    EXPECT_EQ(record.GetStringValueByName("Name"), "Unknown");

    // Starting from true shows that a failed lookup does not clear the flag either; the check
    // above could only show that it does not set it.
    record.changed = true;
    record.SetDoubleValueByName("NormalBoilingPoint", 111.0);
    EXPECT_TRUE(record.changed);  // left as it was
}

// Each case pairs a by-name write with a read by position, so the check does not go through the
// same name lookup as the write. Formula, for example, must turn up at string position 1.
TEST_F(TOVPureComponentRecord, ByNameSettersSetTheValueAndMarkTheRecordChanged)
{
    struct Case {
        const char* what;
        std::function<void(TOVPureComponent&)> set;
        std::function<bool(const TOVPureComponent&)> check;
    };
    const std::vector<Case> cases = {
        {"string", [](TOVPureComponent& r) { r.SetStringValueByName("Formula", "CH4"); },
         [](const TOVPureComponent& r) { return r.StringPropertyAt(1).value == "CH4"; }},
        {"long", [](TOVPureComponent& r) { r.SetLongValueByName("IdentificationNumber", 7); },
         [](const TOVPureComponent& r) { return r.LongPropertyAt(0).value == 7; }},
        {"double", [](TOVPureComponent& r) { r.SetDoubleValueByName("CriticalTemperature", 190.56); },
         [](const TOVPureComponent& r) { return r.DoublePropertyAt(4).value == 190.56; }},
        {"structure", [](TOVPureComponent& r) { r.SetStructureValueByName("Groups", Structure("x", {{1, 2}})); },
         [](const TOVPureComponent& r) {
             return r.StructurePropertyAt(0).groups == std::vector<TOVStructureGroup>{{1, 2}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag is lowered before each case; otherwise the first setter would leave it raised
        // and the later ones would pass without marking anything.
        record.changed = false;
        c.set(record);
        EXPECT_TRUE(record.changed);
        EXPECT_TRUE(c.check(record));
    }
}

TEST_F(TOVPureComponentRecord, IndexedOperationsIgnoreIndexesOutsideTheTable)
{
    // The distinctive name makes a wrong replacement visible: if one of the calls below stored a
    // variable, the lookup of "Intruder" in the double or long table would find it.
    TOVFSDoubleVariable d("Intruder");
    d.value = 1.0;
    TOVFSLongVariable l("Intruder");
    l.value = 1;
    TOVFSStringVariable s("Intruder", "x");
    const TOVFSStructureVariable g = Structure("Intruder", {{3, 3}});

    // 5 is the double count and lies past every other table's end too.
    for (int index : {-1, -12321, 5, 1000000}) {
        SCOPED_TRACE(index);
        record.SetLongValue(index, 5);
        record.SetStringValue(index, "x");
        record.SetDoubleValue(index, 5.0);
        record.SetStructureValue(index, g);
        record.SetLongSource(index, "User");
        record.SetStringSource(index, "User");
        record.SetDoubleSource(index, "User");
        record.SetStructureSource(index, "User");
        record.StoreDoubleValue(index, 5.0);
        record.ReplaceLongVariable(index, l);
        record.ReplaceDoubleVariable(index, d);
        record.ReplaceStringVariable(index, s);
        record.ReplaceStructureVariable(index, g);
    }
    // An index equal to each table's own count.
    record.SetLongValue(record.LongCount(), 5);
    // The double table needs no line in this group, because its count of 5 was already among the
    // indexes of the loop above.
    record.SetStringValue(record.StringCount(), "x");
    record.SetStructureValue(record.StructureCount(), g);
    record.ReplaceLongVariable(record.LongCount(), l);
    record.ReplaceStringVariable(record.StringCount(), s);
    record.ReplaceStructureVariable(record.StructureCount(), g);
    // An ignored write must not mark the record as changed, even though the value setters were
    // called many times.
    EXPECT_FALSE(record.changed);
    EXPECT_EQ(record.LongCount(), 1);
    EXPECT_EQ(record.StringCount(), 3);
    EXPECT_EQ(record.DoubleCount(), 5);
    EXPECT_EQ(record.StructureCount(), 1);
    EXPECT_EQ(record.GetDoubleIndex("Intruder"), -12321);
    EXPECT_EQ(record.GetLongIndex("Intruder"), -12321);
    EXPECT_EQ(record.LongPropertyAt(0).value, -12321);
    EXPECT_EQ(record.LongPropertyAt(0).source, "Unknown");
    for (int i = 0; i < record.DoubleCount(); ++i) EXPECT_DOUBLE_EQ(record.DoublePropertyAt(i).value, -12321.0);

    // An index equal to the count reaches no stale entry behind the count either.
    record.ResizeVariables(kLongVariableTable, 0);
    record.SetLongValue(0, 9);
    // The table still has its old capacity, so growing back to 1 uncovers the same slot instead of
    // a new one. Had the write at index 0 slipped past a count of 0, the 9 would appear here.
    record.ResizeVariables(kLongVariableTable, 1);
    EXPECT_EQ(record.LongPropertyAt(0).value, -12321);
}

TEST_F(TOVPureComponentRecord, ReadersByIndexFallBackToTheDefaultVariable)
{
    record.SetStringValue(0, "Methane");
    // The index lists hold one value below the range, the table's exact count and one far beyond
    // it: the count is 3 for strings, 5 for doubles and 1 for longs and structures.
    for (int index : {-1, 3, 99}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(record.StringPropertyAt(index).name, "Unknown");
        EXPECT_EQ(record.StringPropertyAt(index).value, "Unknown");
    }
    for (int index : {-1, 5, 99}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(record.DoublePropertyAt(index).name, "Unknown");
        EXPECT_DOUBLE_EQ(record.DoublePropertyAt(index).value, -12321.0);
    }
    for (int index : {-1, 1, 99}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(record.LongPropertyAt(index).name, "Unknown");
        EXPECT_EQ(record.LongPropertyAt(index).value, -12321);
        EXPECT_EQ(record.StructurePropertyAt(index).name, "Unknown");
        EXPECT_TRUE(record.StructurePropertyAt(index).groups.empty());
    }
    EXPECT_EQ(record.StringPropertyAt(0).value, "Methane");
    EXPECT_EQ(record.GetStringValueByName("Name"), "Methane");
    // An absent name reads as "Unknown", the same text an existing but unset string holds, so the
    // value alone cannot tell the two apart. GetStringIndex can.
    EXPECT_EQ(record.GetStringValueByName("Notes"), "Unknown");
}

// Names need not be unique: appending a second MinT is accepted and puts it at position 5. By-name
// access stops at the first match, so a later duplicate can be reached only by its index.
TEST_F(TOVPureComponentRecord, RepeatedNamesAreFoundAtTheirFirstPosition)
{
    record.AppendDoubleVariable(TOVFSDoubleVariable("MinT"));
    record.AppendStringVariable(TOVFSStringVariable("Name"));
    ASSERT_EQ(record.DoubleCount(), 6);
    EXPECT_EQ(record.GetDoubleIndex("MinT"), 0);
    EXPECT_EQ(record.GetStringIndex("Name"), 0);

    record.SetDoubleValueByName("MinT", 90.0);
    EXPECT_DOUBLE_EQ(record.DoublePropertyAt(0).value, 90.0);
    EXPECT_DOUBLE_EQ(record.DoublePropertyAt(5).value, -12321.0);
    // Position 3 is the second Name. Writing it leaves the by-name read on position 0, which is
    // still unset.
    record.SetStringValue(3, "Second");
    EXPECT_EQ(record.GetStringValueByName("Name"), "Unknown");
    EXPECT_DOUBLE_EQ(record.GetDoubleVariable("MinT").value, 90.0);
}

// This writer stores the value like the other double setters but leaves the flag alone, so a
// caller that needs the record marked as changed has to use SetDoubleValueByName or set the flag
// itself.
TEST_F(TOVPureComponentRecord, StoreDoubleValueDoesNotMarkTheRecordChanged)
{
    record.StoreDoubleValue(4, 190.56);
    EXPECT_DOUBLE_EQ(record.DoublePropertyAt(4).value, 190.56);
    EXPECT_FALSE(record.changed);
}

TEST_F(TOVPureComponentRecord, ReplaceCopiesEveryMemberAndSetValueOnlyTheValue)
{
    TOVFSDoubleVariable d("Tc");
    d.value = 1.5;
    d.source = "DB";
    d.comment = "note";
    d.extra[4] = 2.5;
    // Replacing overwrites the name too, so the entry that was CriticalTemperature is now found as
    // "Tc". As the check on the flag below shows, it does not mark the record as changed.
    record.ReplaceDoubleVariable(4, d);
    const TOVFSDoubleVariable& stored = record.DoublePropertyAt(4);
    EXPECT_EQ(stored.name, "Tc");
    EXPECT_EQ(stored.source, "DB");
    EXPECT_EQ(stored.comment, "note");
    EXPECT_DOUBLE_EQ(stored.value, 1.5);
    EXPECT_DOUBLE_EQ(stored.extra[4], 2.5);
    EXPECT_FALSE(record.changed);

    TOVFSLongVariable l("Id");
    l.value = 4;
    l.extra[0] = 8;
    record.ReplaceLongVariable(0, l);
    EXPECT_EQ(record.LongPropertyAt(0).name, "Id");
    EXPECT_EQ(record.LongPropertyAt(0).extra[0], 8);

    record.ReplaceStringVariable(2, TOVFSStringVariable("CAS", "74-82-8"));
    EXPECT_EQ(record.StringPropertyAt(2).name, "CAS");
    EXPECT_EQ(record.StringPropertyAt(2).value, "74-82-8");

    TOVFSStructureVariable given = Structure("Other", {{1, 2}, {15, 1}});
    given.source = "User";
    // Setting the value takes over the groups alone: the entry is still called Groups and its
    // source is still "Unknown", although the given variable has "Other" and "User". The
    // replacement that follows copies these as well.
    record.SetStructureValue(0, given);
    EXPECT_EQ(record.StructurePropertyAt(0).name, "Groups");
    EXPECT_EQ(record.StructurePropertyAt(0).source, "Unknown");
    EXPECT_EQ(record.StructurePropertyAt(0).groups, given.groups);
    record.ReplaceStructureVariable(0, given);
    EXPECT_EQ(record.StructurePropertyAt(0).name, "Other");
    EXPECT_EQ(record.StructurePropertyAt(0).source, "User");

    record.SetDoubleSource(3, "User");
    record.SetLongSource(0, "User");
    record.SetStringSource(1, "User");
    // The entry already has the source "User" from the replacement above, so a different word is
    // needed to show that this call took effect.
    record.SetStructureSource(0, "Estimated");
    EXPECT_EQ(record.DoublePropertyAt(3).source, "User");
    EXPECT_EQ(record.LongPropertyAt(0).source, "User");
    EXPECT_EQ(record.StringPropertyAt(1).source, "User");
    EXPECT_EQ(record.StructurePropertyAt(0).source, "Estimated");
}

TEST_F(TOVPureComponentRecord, VariablesByNameAreCopiesOrFreshVariables)
{
    record.SetStructureValue(0, Structure("x", {{2, 3}}));
    TOVFSStructureVariable copy = record.GetStructureVariable("Groups");
    EXPECT_EQ(copy.groups, (std::vector<TOVStructureGroup>{{2, 3}}));
    // Emptying the returned variable must leave the record's entry with its one group. A caller
    // who wants to alter the record has to write the variable back.
    copy.groups.clear();
    EXPECT_EQ(record.StructurePropertyAt(0).groups.size(), 1u);

    const TOVFSStructureVariable absent = record.GetStructureVariable("NoSuch");
    EXPECT_EQ(absent.name, "Unknown");
    EXPECT_TRUE(absent.groups.empty());
    const TOVFSDoubleVariable absentDouble = record.GetDoubleVariable("NoSuch");
    EXPECT_EQ(absentDouble.name, "Unknown");
    EXPECT_DOUBLE_EQ(absentDouble.value, -12321.0);
}

// One record runs through all the cases, so their order matters: each expected capacity depends on
// the ones before. A count of n needs room for n + 1 entries. From 20, n = 19 needs 20 and fits,
// while n = 20 needs 21 and gives 20 * (21 / 20 + 1) = 40. The later n = 10 keeps the 60 reached
// by n = 40.
TEST(TOVPureComponentGrowth, TablesGrowInStepsOfTwentyAndNeverShrink)
{
    struct Case {
        int n;
        int capacity;
    };
    // Capacity 20 * ((n + 1) / 20 + 1) once the capacity is below n + 1.
    const std::vector<Case> cases = {{0, 20}, {18, 20}, {19, 20}, {20, 40}, {39, 40}, {40, 60}, {10, 60}, {100, 120}};
    TOVPureComponent record;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        record.ResizeVariables(kStructureVariableTable, c.n);
        EXPECT_EQ(record.StructureCount(), c.n);
        EXPECT_EQ(record.TableCapacity(kStructureVariableTable), c.capacity);
    }
    // A negative count is taken as 0.
    record.ResizeVariables(kStructureVariableTable, -5);
    EXPECT_EQ(record.StructureCount(), 0);
}

// What an entry holds after the count goes down and up again depends on whether the table had to
// regrow in between. Within the capacity, old contents reappear; on regrowth, entries beyond the
// count at that moment come back as new variables.
TEST(TOVPureComponentGrowth, GrowingKeepsTheCountedVariablesAndRenewsTheRest)
{
    TOVPureComponent record;
    for (int i = 0; i < 19; ++i) record.AppendLongVariable(TOVFSLongVariable("L" + std::to_string(i)));
    record.SetLongValue(18, 18);
    record.ResizeVariables(kLongVariableTable, 10);  // entries 10..18 now lie beyond the count
    record.ResizeVariables(kLongVariableTable, 19);  // within capacity: they keep what they held
    EXPECT_EQ(record.LongPropertyAt(18).name, "L18");
    EXPECT_EQ(record.LongPropertyAt(18).value, 18);

    record.ResizeVariables(kLongVariableTable, 10);
    // 25 variables need room for 26, more than the 20 available, so the capacity becomes 20 * (26
    // / 20 + 1) = 40. The count is 10 at this point, which is why L9 is kept and L18 is lost.
    record.ResizeVariables(kLongVariableTable, 25);  // regrowth: only the first 10 survive
    EXPECT_EQ(record.TableCapacity(kLongVariableTable), 40);
    EXPECT_EQ(record.LongPropertyAt(9).name, "L9");
    EXPECT_EQ(record.LongPropertyAt(18).name, "Unknown");
    EXPECT_EQ(record.LongPropertyAt(18).value, -12321);
}

// The record's own variables are dropped, not merged: kinds the template lacks end up with a count
// of 0, and MinT can no longer be found. Values come along with the names, as the 4.5 at position
// 29 shows.
TEST_F(TOVPureComponentRecord, CopyLayoutFromReplacesEveryVariableWithTheTemplates)
{
    TOVPureComponent tmpl;
    tmpl.SetDataSource("KYRPure");
    tmpl.SetAlternateDataSource("dechemaVI");
    tmpl.SetComponentType("Type");
    tmpl.AppendStringVariable(TOVFSStringVariable("Name"));
    for (int i = 0; i < 30; ++i) tmpl.AppendDoubleVariable(TOVFSDoubleVariable("D" + std::to_string(i)));
    tmpl.StoreDoubleValue(29, 4.5);

    record.SetStringValue(0, "Old");
    record.CopyLayoutFrom(tmpl);
    EXPECT_EQ(record.StringCount(), 1);
    EXPECT_EQ(record.LongCount(), 0);
    EXPECT_EQ(record.DoubleCount(), 30);
    EXPECT_EQ(record.StructureCount(), 0);
    EXPECT_EQ(record.StringPropertyAt(0).value, "Unknown");
    EXPECT_EQ(record.DoublePropertyAt(0).name, "D0");
    EXPECT_DOUBLE_EQ(record.DoublePropertyAt(29).value, 4.5);
    EXPECT_EQ(record.GetDoubleIndex("MinT"), -12321);
    EXPECT_EQ(record.GetDataSource(), "KYRPure");
    EXPECT_EQ(record.GetComponentType(), "Type");
    // The alternate data source is not part of the layout, so the template's "dechemaVI" does not
    // arrive here.
    EXPECT_EQ(record.GetAlternateDataSource(), "");

    // Source and target are the same object, so a copy that emptied the target first would lose
    // everything it was about to read.
    record.CopyLayoutFrom(record);  // copying onto itself keeps the layout
    EXPECT_EQ(record.DoubleCount(), 30);
}

TEST_F(TOVPureComponentRecord, HypotheticalCompoundCopiesTheTemplateButNotItsStructures)
{
    record.SetDataSource("KYRPure");
    record.SetAlternateDataSource("dechemaVI");
    record.SetComponentType("Type");
    record.SetStringValue(0, "Template");
    record.SetStructureValue(0, Structure("x", {{1, 1}}));

    // The pairs are kept as a creation spec and are not applied to the variables. Name therefore
    // still reads "Template" rather than "X", and "Tb", which the template does not have, adds no
    // sixth double.
    const TOVPureComponent hypo(record, {{"Name", "X"}}, {{"IdentificationNumber", 5}}, {{"Tb", 300.0}});
    EXPECT_EQ(hypo.StructureCount(), 0);
    EXPECT_EQ(hypo.StringCount(), 3);
    EXPECT_EQ(hypo.LongCount(), 1);
    EXPECT_EQ(hypo.DoubleCount(), 5);
    EXPECT_EQ(hypo.StringPropertyAt(0).value, "Template");
    EXPECT_EQ(hypo.GetDataSource(), "KYRPure");
    EXPECT_EQ(hypo.GetComponentType(), "Type");
    EXPECT_EQ(hypo.GetAlternateDataSource(), "");
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(hypo.GetCreationSpec(), nullptr);
    EXPECT_EQ(hypo.GetCreationSpec()->textPairs.at(0).second, "X");
    EXPECT_EQ(hypo.GetCreationSpec()->longPairs.at(0).second, 5);
    EXPECT_DOUBLE_EQ(hypo.GetCreationSpec()->doublePairs.at(0).second, 300.0);
    EXPECT_FALSE(hypo.changed);
}

TEST_F(TOVPureComponentRecord, LimitsComeFromTheLimitVariablesAtUpdateTime)
{
    record.SetDoubleValueByName("MinT", 90.0);
    record.SetDoubleValueByName("MaxT", 600.0);
    record.SetDoubleValueByName("MinP", 10.0);
    record.SetDoubleValueByName("MaxP", 5000.0);
    // The range check reads the cached limits, not the variables. They are still -1 here, so a
    // point well inside the new range is refused until UpdateLimits copies the values over.
    EXPECT_FALSE(record.IsWithinLimits(101.325, 300.0));  // not refreshed yet
    record.UpdateLimits();

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double P, T;
        bool within;
    };
    // Both ends of each range belong to it: 10 and 5000 pass for the pressure, 90 and 600 for the
    // temperature. NaN must fail, and since every ordered comparison with NaN is false, a check
    // rewritten as "not below and not above" would wrongly let it through.
    const std::vector<Case> cases = {
        {101.325, 300.0, true}, {10.0, 300.0, true},  {5000.0, 300.0, true}, {101.325, 90.0, true},
        {101.325, 600.0, true}, {9.99, 300.0, false}, {5000.1, 300, false},  {101.325, 89.0, false},
        {101.325, 601, false},  {nan, 300.0, false},  {101.325, nan, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.P << " kPa " << c.T << " K");
        EXPECT_EQ(record.IsWithinLimits(c.P, c.T), c.within);
    }
}

TEST(TOVPureComponentLimits, MissingLimitsFailTheCheckUnlessTheCompoundIsExempt)
{
    struct Case {
        const char* cas;
        bool exempt;
    };
    // The CASN text has to match as a whole: "7732-18-50" begins with an exempt number but is not
    // exempt.
    const std::vector<Case> cases = {
        {"7732-18-5", true}, {"7783-06-4", true}, {"64-17-5", true}, {"71-43-2", true},
        {"67-56-1", true},   {"74-82-8", false},  {"7732-18-50", false}, {"Unknown", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cas);
        TOVPureComponent record;
        record.AppendStringVariable(TOVFSStringVariable("CASN", c.cas));
        record.UpdateLimits();
        // With no MinT variable in the record the cached limit stays at -1; it does not take the
        // -12321 of a missing variable.
        EXPECT_DOUBLE_EQ(record.MinT, -1.0);
        EXPECT_EQ(record.rangeCheckExempt, c.exempt);
        EXPECT_EQ(record.IsWithinLimits(101.325, 300.0), c.exempt);
        // For an exempt compound the limits are not applied at all, so even this extreme point
        // passes.
        EXPECT_EQ(record.IsWithinLimits(1e9, 1e6), c.exempt);
    }
    TOVPureComponent noCas;
    noCas.UpdateLimits();
    EXPECT_FALSE(noCas.IsWithinLimits(101.325, 300.0));
}

TEST(TOVPureComponentToken, RegisteredCompoundExposesItsValuesUnderThePackage)
{
    TokenObj package("TOVPropertyPackage", "Pkg");
    TOVPureComponent compound;
    compound.AppendStringVariable(TOVFSStringVariable("Name", "Methane"));
    compound.AppendLongVariable(TOVFSLongVariable("IdentificationNumber"));
    compound.AppendDoubleVariable(TOVFSDoubleVariable("CriticalTemperature"));
    compound.AppendStructureVariable(TOVFSStructureVariable("Groups"));

    EXPECT_EQ(TOVPureComponent::RegisterCompoundAsTokenObj(&compound, &package), 0);
    // The compound is filed under the value of its Name variable, so that value has to be set
    // before the registration.
    EXPECT_EQ(package.FindChild("Methane"), &compound);
    EXPECT_EQ(compound.GetClassName(), "TOVPureComponent");
    // The string, the long and the double each get a token variable; the structure gets none,
    // which is why Groups cannot be found.
    EXPECT_EQ(compound.Variables().size(), 3u);
    EXPECT_EQ(compound.FindVariable("Groups"), nullptr);

    TokenVar* tc = compound.FindVariable("CriticalTemperature");
    ASSERT_NE(tc, nullptr);
    // The binding works in both directions: a write through the token variable shows in the
    // record, and the record's setter below shows through the token variable.
    tc->SetDouble(190.56, 0, 0);
    EXPECT_DOUBLE_EQ(compound.DoublePropertyAt(0).value, 190.56);
    compound.SetLongValue(0, 42);
    EXPECT_EQ(compound.FindVariable("IdentificationNumber")->GetLong(0, 0), 42);
    EXPECT_EQ(compound.FindVariable("Name")->GetText(0, 0), "Methane");

    // The bound values stay in place while the tables grow or take a new layout.
    for (int i = 0; i < 250; ++i) compound.AppendDoubleVariable(TOVFSDoubleVariable("D" + std::to_string(i)));
    tc->SetDouble(200.0, 0, 0);
    EXPECT_DOUBLE_EQ(compound.DoublePropertyAt(0).value, 200.0);
    TOVPureComponent tmpl;
    for (int i = 0; i < 300; ++i) tmpl.AppendDoubleVariable(TOVFSDoubleVariable("T" + std::to_string(i)));
    compound.CopyLayoutFrom(tmpl);
    // The binding follows the position, not the name: position 0 now holds the template's T0, and
    // the variable obtained as CriticalTemperature writes to it.
    tc->SetDouble(5.0, 0, 0);
    EXPECT_DOUBLE_EQ(compound.DoublePropertyAt(0).value, 5.0);

    EXPECT_EQ(TOVPureComponent::RegisterCompoundAsTokenObj(nullptr, &package), -1);
    EXPECT_EQ(TOVPureComponent::RegisterCompoundAsTokenObj(&compound, nullptr), -1);
}

TEST(TOVPureComponentToken, CompoundWithoutNameRegistersAsUnknown)
{
    TokenObj package("TOVPropertyPackage", "Pkg");
    TOVPureComponent compound;
    // Without a Name variable the lookup yields "Unknown", and this becomes the child's name. An
    // empty record still registers successfully, with no token variables.
    EXPECT_EQ(TOVPureComponent::RegisterCompoundAsTokenObj(&compound, &package), 0);
    EXPECT_EQ(package.FindChild("Unknown"), &compound);
    EXPECT_TRUE(compound.Variables().empty());
}

}  // namespace tov_pure_component_test
