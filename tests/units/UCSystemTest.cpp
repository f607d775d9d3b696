/*
 * Loads small unit tables from temporary folders into a UCSystem and checks loading, printing,
 * conversions and look-ups against exact values, codes and message texts. The loading tests write
 * their own tables to provoke one irregularity at a time, while the remaining tests share a
 * fixture that is loaded before each of them. Control runs from text files through Initialize to
 * the tables, which the look-ups and conversions then read. Initialize must succeed before
 * look-ups answer; until then they return the load status and conversions hand the value back.
 * Message() holds the latest text, so it has to be checked before the next call replaces it.
 */
#include "units/UCSystem.h"
#include "units/UnitTestMessages.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "units/UnitTestFolder.h"

namespace uc_system_test {

using unittest::kNotLoaded;

// Gives each test a freshly loaded system. The expected ids in the tests come from this table set:
// items 1 kPa, 2 bar, 3 K, 4 C, 5 psig and 6 fixed, and sets 1 Tovpp, 3 Metric, 4 Alpha and 5
// Zeta. Changing SmallUnitTables therefore changes numbers in many tests here and in the export
// tests.
class UCSystemSmall : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on half-loaded
    // tables.
    void SetUp() override { ASSERT_EQ(units.Initialize(folder.Path()), 0) << units.Message(); }

    UnitTestFolder folder{SmallUnitTables()};
    UCSystem units;
};

// Checks the return code with a non-fatal expectation, because ASSERT macros cannot be used in a
// function that returns a value. The text comes back even when the print reports an error.
std::string Printed(UCSystem& units)
{
    std::ostringstream out;
    EXPECT_EQ(units.PrintUCTable(out), 0);
    return out.str();
}

// ---- Loading ---------------------------------------------------------------

TEST(UCSystemLoad, FolderWithoutUnitTablesIsReportedAndRefusesLookUps)
{
    UnitTestFolder empty;
    UnitTestFolder headingOnly({{"UnitItem.txt", "Id UnitType Name Scale Offset Operation Note\n"},
                                {"UnitType.txt", "Id Name Base\n1 Pressure 1\n"}});
    const std::string missing = empty.Path() + "/does-not-exist";
    // Four ways of having no usable tables share one status: a path that does not exist, a folder
    // without files, an item file with only its heading line, and an empty path.
    for (const std::string& path : {missing, empty.Path(), headingOnly.Path(), std::string()}) {
        SCOPED_TRACE(path);
        UCSystem units;
        EXPECT_EQ(units.Initialize(path), UCSystem::kNoUnitTables);
        EXPECT_EQ(units.Status(), UCSystem::kNoUnitTables);
        // The load message has to be read here, since the refused look-up below replaces it with
        // the shared not-loaded text.
        EXPECT_NE(units.Message().find(path), std::string::npos);
        // The odd start value shows that a refused look-up leaves the caller's count alone instead
        // of setting it to 0.
        long count = -5;
        EXPECT_EQ(units.GetUnitItems(&count, nullptr, 0), UCSystem::kNoUnitTables);
        EXPECT_EQ(units.Message(), kNotLoaded);
        EXPECT_EQ(count, -5);
        // Exact comparison is right here: without tables no arithmetic is done and the input comes
        // back as it is.
        EXPECT_EQ(units.ConvertItemToItem(12.5, "C", "K"), 12.5);
        EXPECT_EQ(units.ConvertSetToSet(12.5, 1, 1, 2), 12.5);
    }
}

// Before the first Initialize the status is -99 while the message still reads OK. The first
// refused look-up returns that status as its code and only then sets the message, so the two
// message checks depend on their order.
TEST(UCSystemLoad, NeverLoadedRefusesWithStatusMinus99)
{
    UCSystem units;
    EXPECT_EQ(units.Status(), -99);
    EXPECT_EQ(units.Message(), "OK");
    long count = 0;
    EXPECT_EQ(units.GetUnitTypes(&count, nullptr, 0), -99);
    EXPECT_EQ(units.Message(), kNotLoaded);
    std::ostringstream out;
    EXPECT_EQ(units.PrintUCTable(out), -99);
    EXPECT_TRUE(out.str().empty());
}

// Slots run from 0 to the highest id, so ids 1, 3, 4 and 5 give 5 + 1 = 6 slots, with 0 and 2
// empty. Callers that walk the slots must expect null entries, whereas GetUnitSets counts only the
// four real records.
TEST_F(UCSystemSmall, SetsGetEnumeratedIdsThenAutomaticIdsInNameOrder)
{
    // setEnum.txt: Tovpp 1, Metric 3 (the pair spans a line break); files
    // Alpha.set and Zeta.set follow the highest slot.
    ASSERT_EQ(units.SetSlotCount(), 6);
    EXPECT_EQ(units.Set(0), nullptr);
    EXPECT_EQ(units.Set(2), nullptr);
    const std::pair<long, const char*> expected[] = {{1, "Tovpp"}, {3, "Metric"}, {4, "Alpha"}, {5, "Zeta"}};
    for (const auto& [id, name] : expected) {
        ASSERT_NE(units.Set(id), nullptr) << name;
        EXPECT_EQ(units.Set(id)->name, name);
        EXPECT_EQ(units.FindUnitSet(name)->id, id);
    }
    long count = 0;
    EXPECT_EQ(units.GetUnitSets(&count, nullptr, 0), 0);
    EXPECT_EQ(count, 4);  // records, not slots
}

// An id of 0 or below in setEnum.txt counts as not given. The listed names are still numbered
// first, in file order, giving Metric 1 and Tovpp 2, and the set files that are not listed follow
// with Alpha 3 and Zeta 4.
TEST(UCSystemLoad, EnumeratedIdOfZeroOrBelowIsAutomatic)
{
    auto files = SmallUnitTables();
    UnitTestFolder folder(files);
    // The enumeration is written before Initialize, which is the call that reads the folder.
    folder.Write("setEnum.txt", "Metric 0 Tovpp -5\n");
    UCSystem units;
    ASSERT_EQ(units.Initialize(folder.Path()), 0);
    EXPECT_EQ(units.FindUnitSet("Metric")->id, 1);
    EXPECT_EQ(units.FindUnitSet("Tovpp")->id, 2);
    EXPECT_EQ(units.FindUnitSet("Alpha")->id, 3);
    EXPECT_EQ(units.FindUnitSet("Zeta")->id, 4);
}

// A listed name without a .set file still gets a record at its id, with an empty item list.
// Converting from it treats the value as being in base units, so 3.0 from set 7 to Tovpp, whose
// pressure item is the base unit kPa, stays 3.0.
TEST(UCSystemLoad, EnumeratedSetWithoutFileStaysRegisteredWithoutItems)
{
    UnitTestFolder folder(SmallUnitTables());
    folder.Write("setEnum.txt", "Tovpp 1 Ghost 7\n");
    UCSystem units;
    ASSERT_EQ(units.Initialize(folder.Path()), 0);
    ASSERT_NE(units.Set(7), nullptr);
    EXPECT_TRUE(units.Set(7)->items.empty());
    EXPECT_EQ(units.ConvertSetToSet(3.0, 1, 7, 1), 3.0);
}

// The name search settles on the lowest matching line, and conversions by name follow the same
// choice: 1 bar through item 2 gives 1 * 100 = 100 kPa.
TEST_F(UCSystemSmall, DuplicateNameFindsTheEarlierLine)
{
    EXPECT_EQ(units.FindUnitItem("bar")->id, 2);
    long id = 0;
    EXPECT_EQ(units.GetUnitItemIdFromName("bar", &id), 0);
    EXPECT_EQ(id, 2);
    EXPECT_DOUBLE_EQ(units.ConvertItemToItem(1.0, "bar", "kPa"), 100.0);
}

// Unlike the type file, the item file does not skip blank lines. Such a line reads as id 0, type 0
// and an empty name, and since no type 0 exists the load ends with -1. The records stay readable
// through Item(), but the list look-ups refuse with the load status.
TEST(UCSystemLoad, BlankItemLineDefinesItemZeroAndFailsTheCheck)
{
    auto files = SmallUnitTables();
    // The first entry of the table list is the text of the item file; the tests below append their
    // extra item lines to it in the same way.
    files[0].second += "\n";
    UnitTestFolder folder(files);
    UCSystem units;
    EXPECT_EQ(units.Initialize(folder.Path()), -1);
    EXPECT_EQ(units.Status(), -1);
    ASSERT_NE(units.Item(0), nullptr);
    EXPECT_EQ(units.Item(0)->name, "");
    EXPECT_EQ(units.Item(0)->operationType, 0);
    EXPECT_EQ(units.Item(0)->scale, 0.0);
    // The text ends in a blank because the item's name, which is appended last, is empty.
    EXPECT_EQ(units.Message(), "Unknown unit type (Id = 0) for unit item ");
    long count = 0;
    EXPECT_EQ(units.GetUnitItems(&count, nullptr, 0), -1);
    EXPECT_EQ(units.Message(), kNotLoaded);
}

// A bad item does not stop the check: both 77 and 78 are unknown types, and the message of the
// later item overwrites that of the earlier one. The return code alone does not tell how many
// items are wrong.
TEST(UCSystemLoad, UnknownTypeMessageNamesTheLastBadItem)
{
    auto files = SmallUnitTables();
    files[0].second += "8 77 first 1 0 1 x\n9 78 second 1 0 1 x\n";
    UnitTestFolder folder(files);
    UCSystem units;
    EXPECT_EQ(units.Initialize(folder.Path()), -1);
    EXPECT_EQ(units.Message(), "Unknown unit type (Id = 78) for unit item second");
}

// Item fields are read in the order id, type, name, scale, offset, operation, note, and each one
// that is absent becomes zero or empty. A short line is not an error, so the load still returns 0.
// The note is a single word, which is why only Internal remains of the longer text.
TEST(UCSystemLoad, ShortItemLinesTakeZerosAndTextAfterTheNoteIsIgnored)
{
    UnitTestFolder folder({{"UnitItem.txt", "heading\n1 1 kPa 1 0 1 Internal extra words\n2 1 half\n3 1 bad x 5\n"},
                           {"UnitType.txt", "heading\n1 Pressure 1\n"}});
    UCSystem units;
    ASSERT_EQ(units.Initialize(folder.Path()), 0);
    EXPECT_EQ(units.Item(1)->note, "Internal");
    const UnitItem* half = units.Item(2);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->scale, 0.0);
    EXPECT_EQ(half->operationType, 0);
    EXPECT_EQ(half->note, "");
    const UnitItem* bad = units.Item(3);  // the scan stops at the first field that does not convert
    EXPECT_EQ(bad->scale, 0.0);
    // The 5 after the x is not taken as the offset, because nothing behind the failed field is
    // read.
    EXPECT_EQ(bad->offset, 0.0);
}

TEST(UCSystemLoad, TypeLinesKeepThePreviousNumbersAndBlankLinesAreSkipped)
{
    UnitTestFolder folder({{"UnitItem.txt", "heading\n1 1 kPa 1 0 1 a\n2 2 K 1 0 1 a\n"},
                           {"UnitType.txt", "heading\n1 Pressure 1\n2 Temperature\n\n   \n"}});
    UCSystem units;
    ASSERT_EQ(units.Initialize(folder.Path()), 0);
    // The base id of line 2 is kept from line 1.
    EXPECT_EQ(units.Type(2)->baseItem, units.Item(1));
    // Trailing blank lines do not re-create type 2 without a name.
    EXPECT_EQ(units.Type(2)->name, "Temperature");
    // Each type has a set definition under the same id, with the same name and a pointer back to
    // the type.
    EXPECT_EQ(units.SetDef(2)->name, "Temperature");
    EXPECT_EQ(units.SetDef(2)->unitType, units.Type(2));
}

// When two lines share an id, the later one replaces the record, which is the reverse of two lines
// sharing a name, where the earlier one is found. The name look-up must forget the replaced name:
// old is unknown afterwards, so its conversion returns 1.0 unchanged, while new uses its scale of
// 3.
TEST(UCSystemLoad, ReplacedItemIsNoLongerFoundByItsOldName)
{
    UnitTestFolder folder({{"UnitItem.txt", "heading\n1 1 kPa 1 0 1 a\n2 1 old 2 0 1 a\n2 1 new 3 0 1 a\n"},
                           {"UnitType.txt", "heading\n1 Pressure 1\n"}});
    UCSystem units;
    ASSERT_EQ(units.Initialize(folder.Path()), 0);
    EXPECT_EQ(units.FindUnitItem("old"), nullptr);
    EXPECT_EQ(units.FindUnitItem("new"), units.Item(2));
    EXPECT_EQ(units.ConvertItemToItem(1.0, "old", "kPa"), 1.0);
    EXPECT_EQ(units.ConvertItemToItem(1.0, "new", "kPa"), 3.0);
}

// Negative and huge ids are dropped without failing the load, so they neither index outside the
// tables nor force a giant allocation. With only id 1 accepted, two slots remain, 0 and 1.
TEST(UCSystemLoad, OutOfRangeIdsAndMalformedSetLinesAreSkipped)
{
    UnitTestFolder folder({{"UnitItem.txt", "heading\n1 1 kPa 1 0 1 a\n-4 1 neg 1 0 1 a\n999999999 1 huge 1 0 1 a\n"},
                           {"UnitType.txt", "heading\n1 Pressure 1\n-2 Minus 1\n"},
                           {"setEnum.txt", "S 1\n"},
                           {"S.set", "1 1\nnot numbers\n-3 1\n888888888 1\n"}});
    UCSystem units;
    ASSERT_EQ(units.Initialize(folder.Path()), 0);
    EXPECT_EQ(units.ItemSlotCount(), 2);
    EXPECT_EQ(units.TypeSlotCount(), 2);
    // Items of a set are indexed by unit type: the one valid line, for type 1, gives slots 0 and
    // 1, and the other three lines add nothing.
    EXPECT_EQ(units.Set(1)->items.size(), 2u);
}

// The last field of a line is the one at risk from a carriage return, so the note, the set name
// and a set line's item id are covered. File names are matched without regard to case on every
// platform.
TEST(UCSystemLoad, WindowsLineEndsAndFileNameCaseAreTolerated)
{
    UnitTestFolder folder({{"unititem.TXT", "heading\r\n1 1 kPa 1 0 1 Internal\r\n2 1 bar 100 0 1 Metric\r\n"},
                           {"UNITTYPE.txt", "heading\r\n1 Pressure 1\r\n"},
                           {"SetEnum.TXT", "Metric 2\r\n"},
                           {"Metric.SET", "1 2\r\n"}});
    UCSystem units;
    ASSERT_EQ(units.Initialize(folder.Path()), 0) << units.Message();
    EXPECT_EQ(units.Item(1)->note, "Internal");
    EXPECT_EQ(units.Type(1)->name, "Pressure");
    ASSERT_NE(units.Set(2), nullptr);
    EXPECT_EQ(units.Set(2)->name, "Metric");
    EXPECT_DOUBLE_EQ(units.ConvertSetToSet(1.0, 1, 2, 0), 100.0);
}

// Loading the same folder again succeeds but only sets a notice, so a return of 0 does not mean
// that the files were read again. A different folder replaces everything: 8 item slots shrink to
// 2, and the sets vanish because the second folder has none.
TEST(UCSystemLoad, SecondLoadOfTheSameFolderIsIgnoredAnotherFolderReplacesTheTables)
{
    UnitTestFolder small(SmallUnitTables());
    UnitTestFolder other({{"UnitItem.txt", "heading\n1 1 Pa 1 0 1 a\n"}, {"UnitType.txt", "heading\n1 Pressure 1\n"}});
    UCSystem units;
    ASSERT_EQ(units.Initialize(small.Path()), 0);
    EXPECT_EQ(units.Initialize(small.Path()), 0);
    EXPECT_EQ(units.Message(), "UCSystem has already been initialized.  This path is ignored.");
    EXPECT_EQ(units.ItemSlotCount(), 8);

    ASSERT_EQ(units.Initialize(other.Path()), 0);
    EXPECT_EQ(units.Folder(), other.Path());
    EXPECT_EQ(units.ItemSlotCount(), 2);
    EXPECT_EQ(units.SetSlotCount(), 0);
    EXPECT_EQ(units.FindUnitItem("kPa"), nullptr);
}

// A failed load leaves records behind, so the next one has to clear them first. Item 8 exists only
// in the broken folder; finding it afterwards would mean that old and new tables were mixed.
TEST(UCSystemLoad, ReloadAfterAFailedLoadStartsFromEmptyTables)
{
    auto files = SmallUnitTables();
    files[0].second += "8 77 orphan 1 0 1 x\n";
    UnitTestFolder broken(files);
    UnitTestFolder good(SmallUnitTables());
    UCSystem units;
    ASSERT_EQ(units.Initialize(broken.Path()), -1);
    ASSERT_EQ(units.Initialize(good.Path()), 0);
    EXPECT_EQ(units.Item(8), nullptr);
    // The sets are those of the second folder, pointing at its items.
    EXPECT_EQ(units.Set(1)->ItemForType(1), units.Item(1));
    // Metric measures pressure in bar and Tovpp in kPa, so 2 bar gives 2 * 100 = 200.
    EXPECT_DOUBLE_EQ(units.ConvertSetToSet(2.0, 1, 3, 1), 200.0);
}

// ---- Printing --------------------------------------------------------------

TEST_F(UCSystemSmall, PrintableTableCountsSlotsAndMarksMissingItems)
{
    const std::string text = Printed(units);
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with check. The percent sign is part of the expected text, and the 8 counts slots,
    // one more than the seven items.
    EXPECT_EQ(text.rfind("\n\n\n %8 Unit Items\n Id\n Unit Type\n Unit Item\n Scale\n Offset\n Operation\n Note", 0),
              0u);
    EXPECT_NE(text.find("\n4\t Temperature\t C\t 1\t 273.15\t BaseUnit = scale * UnitItem + offset  Metric"),
              std::string::npos);
    EXPECT_NE(text.find("\n6\t Fixed\t fixed\t 0\t 42\t ConstValue = offset  Constant"), std::string::npos);
    EXPECT_NE(text.find("\n\n\n 5 Unit Types\n Id\n Unit Type\n Base Unit Item\n1, Pressure\t kPa"),
              std::string::npos);
    // Both numbers here are slot counts as well: six set slots for four sets and five type slots
    // for four types. The empty slots 0 and 2 get no column.
    EXPECT_NE(text.find("\n\n\n 6 Unit Sets and 5 items in each set\n   Id\t Unit Name\t Tovpp\t Metric\t Alpha\t Zeta"),
              std::string::npos);
    // Alpha's pressure item (id 99) does not exist; Metric has no item for type 3.
    EXPECT_NE(text.find("\n1\t Pressure\t kPa\t bar\t  ***** \t psig"), std::string::npos);
    EXPECT_NE(text.find("\n3\t Fixed\t fixed\t  ***** \t  ***** \t  ***** "), std::string::npos);
}

// ---- Conversions -----------------------------------------------------------

TEST_F(UCSystemSmall, ConversionsByNameAndById)
{
    struct Case {
        const char* what;
        double got;
        double expected;
    };
    // All conversions run while this array is built, and the loop then compares them. For Metric
    // to Zeta, 1 bar becomes 100 kPa, and (100 - 101.325) / 6.894757 gives about -0.192175 psig. A
    // set id of 0 stands for base units, and an unknown name, set or id takes no part in the
    // conversion.
    const Case cases[] = {
        {"item to item", units.ConvertItemToItem(25.0, "C", "K"), 298.15},
        {"item to set", units.ConvertItemToSet("Pressure", "kPa", 250.0, "Metric"), 2.5},
        {"set to item", units.ConvertSetToItem("Temperature", "Metric", 25.0, "K"), 298.15},
        {"set to set by name", units.ConvertSetToSetByName("Pressure", "Metric", 1.0, "Zeta"), -0.19217500249252764},
        {"item to item by id", units.ConvertItemToItemFromId(1.0, 2, 1), 100.0},
        {"item to set by id", units.ConvertItemToSetFromId(298.15, 2, 3, 3), 25.0},
        {"set to item by id", units.ConvertSetToItemFromId(2.0, 1, 3, 1), 200.0},
        {"set to set by id", units.ConvertSetToSet(0.0, 2, 3, 1), 273.15},
        {"unknown names", units.ConvertItemToItem(7.0, "nope", "none"), 7.0},
        {"unknown set", units.ConvertSetToSetByName("Pressure", "Nowhere", 7.0, "Tovpp"), 7.0},
        {"set without item for the type stays in the base unit", units.ConvertSetToSet(5.0, 3, 3, 0), 5.0},
        {"set id 0 passes in base units", units.ConvertSetToSet(1.0, 1, 3, 0), 100.0},
        {"set id 0 at both ends", units.ConvertSetToSet(1.0, 1, 0, 0), 1.0},
        {"id outside the tables", units.ConvertItemToItemFromId(1.0, -1, 99), 1.0},
    };
    // Adding 1 to the magnitude keeps an absolute floor of 1e-12 for results near zero, while
    // 298.15 is allowed about 3e-10.
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-12 * (1.0 + std::abs(c.expected))) << c.what;
}

// Only equal ids take the shortcut. Equal names still go to the base unit and back, where adding
// and subtracting 273.15 loses the last digits of 0.1.
TEST_F(UCSystemSmall, EqualIdsReturnTheValueExactly)
{
    // Through the base unit 0.1 C does not come back exactly.
    EXPECT_NE(units.ConvertItemToItem(0.1, "C", "C"), 0.1);
    EXPECT_EQ(units.ConvertItemToItemFromId(0.1, 4, 4), 0.1);
}

// A constant item ignores the value passed in and stands for its offset, here 42. By name, fixed
// to fixed yields 42 and not 123, as equal names do not short-circuit.
TEST_F(UCSystemSmall, ConstantItemsAndUnitConstants)
{
    // From a constant item: the target's conversion of its offset.
    EXPECT_EQ(units.ConvertItemToItem(123.0, "fixed", "fixed"), 42.0);
    EXPECT_EQ(units.ConvertSetToSet(-1.0, 3, 1, 0), 42.0);
    // Into a constant item: its offset.
    EXPECT_EQ(units.ConvertItemToItemFromId(5.0, 1, 6), 42.0);
    EXPECT_EQ(units.GetUnitConstant("Fixed", "Tovpp"), 42.0);
    EXPECT_EQ(units.GetUnitConstantFromId(3, 1), 42.0);
    // The unit constant is the offset of the set's item for that type, also when the item is an
    // ordinary one, as C is here. When the set, or its item for the type, does not exist, the
    // answer is -32767.
    EXPECT_EQ(units.GetUnitConstant("Temperature", "Metric"), 273.15);
    EXPECT_EQ(units.GetUnitConstant("Fixed", "Metric"), -32767.0);
    EXPECT_EQ(units.GetUnitConstant("Fixed", "Nowhere"), -32767.0);
    EXPECT_EQ(units.GetUnitConstantFromId(3, 2), -32767.0);
}

// Two values mark missing data and must pass through unchanged. The test for them has to come
// before constant items are handled, otherwise a missing value going into or out of fixed would
// turn into 42.
TEST_F(UCSystemSmall, MissingMarkersSurviveEveryConversion)
{
    for (double marker : {-32767.0, -12321.0}) {
        EXPECT_EQ(units.ConvertItemToItem(marker, "C", "psig"), marker);
        EXPECT_EQ(units.ConvertItemToItem(marker, "fixed", "K"), marker);
        EXPECT_EQ(units.ConvertItemToItemFromId(marker, 1, 6), marker);
        EXPECT_EQ(units.ConvertSetToSet(marker, 2, 3, 1), marker);
        EXPECT_EQ(units.ConvertSetToSet(marker, 3, 1, 0), marker);
    }
}

// ---- Look-ups --------------------------------------------------------------

TEST_F(UCSystemSmall, ListsCountRecordsAndFillUpToTheCapacity)
{
    long count = -1;
    EXPECT_EQ(units.GetUnitItems(&count, nullptr, 0), 0);
    EXPECT_EQ(count, 7);
    long ids[3] = {-1, -1, -1};
    EXPECT_EQ(units.GetUnitItems(&count, ids, 2), 0);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 2);
    // The third entry keeps its start value, which shows that the capacity limits what is written
    // while the count still reports all seven.
    EXPECT_EQ(ids[2], -1);
    // A null array with a capacity is taken as no room.
    EXPECT_EQ(units.GetUnitTypes(&count, nullptr, 10), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(units.GetUnitSetDefs(&count, nullptr, 0), 0);
    EXPECT_EQ(count, 4);
    long pressure[5] = {};
    EXPECT_EQ(units.GetUnitItemsFromType(1, &count, pressure, 5), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::vector<long>(pressure, pressure + 4), (std::vector<long>{1, 2, 5, 7}));
}

TEST_F(UCSystemSmall, ItemLookUps)
{
    long type = 0, operation = 0, id = 0;
    double scale = 0, offset = 0;
    std::string name, note;
    EXPECT_EQ(units.GetUnitItemFromId(4, &type, name, &scale, &offset, &operation, note), 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(name, "C");
    EXPECT_EQ(offset, 273.15);
    EXPECT_EQ(note, "Metric");

    // A failed look-up by id leaves the numeric outputs alone, so callers have to check the return
    // code before using them.
    scale = -1;
    EXPECT_EQ(units.GetUnitItemFromId(40, &type, name, &scale, &offset, &operation, note), -1);
    EXPECT_EQ(units.Message(), "Unit item with id = 40 does not exist");
    EXPECT_EQ(scale, -1);

    EXPECT_EQ(units.GetUnitItemFromName("psig", &id, &type, &scale, &offset, &operation, note), 0);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(offset, 101.325);
    // Unit names are case-sensitive, unlike the names of the table files.
    EXPECT_EQ(units.GetUnitItemFromName("Psig", &id, &type, &scale, &offset, &operation, note), -1);
    EXPECT_EQ(units.Message(), "Unit item Psig does not exist");

    EXPECT_EQ(units.GetUnitItemOperationType(6, &operation), 0);
    EXPECT_EQ(operation, 5);
    EXPECT_EQ(units.GetUnitItemOperationType(60, &operation), -1);
    // An unknown id yields operation type 7 along with the error code, so this output is
    // overwritten on failure.
    EXPECT_EQ(operation, 7);
    EXPECT_EQ(units.Message(), "Cannot locate any item with id = 60.");
    EXPECT_EQ(units.GetUnitItemNameFromId(-3, name), -1);
    EXPECT_EQ(name, "Unknown");
    // This text has no full stop while the one for the operation type has; both are compared in
    // full, so the punctuation counts.
    EXPECT_EQ(units.Message(), "Cannot locate any item with id = -3");
}

TEST_F(UCSystemSmall, TypeSetAndDefinitionLookUps)
{
    std::string name;
    long base = -1, id = -1, type = -1;
    EXPECT_EQ(units.GetUnitTypeFromId(2, name, &base), 0);
    EXPECT_EQ(name, "Temperature");
    EXPECT_EQ(base, 3);
    // A type without a base item has its own code, -2. Its name is still delivered and the base id
    // becomes 0, which tells it apart from an unknown type with -1.
    EXPECT_EQ(units.GetUnitTypeFromId(4, name, &base), -2);
    EXPECT_EQ(name, "NoBase");
    EXPECT_EQ(base, 0);
    EXPECT_EQ(units.Message(), "Unit type NoBase does not have a valid base item");
    EXPECT_EQ(units.GetUnitTypeFromId(9, name, &base), -1);
    EXPECT_EQ(units.Message(), "Unit type with id = 9 does not exist");
    EXPECT_EQ(units.GetUnitTypeFromName("Fixed", &id, &base), 0);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(base, 6);
    EXPECT_EQ(units.GetUnitTypeFromName("pressure", &id, &base), -1);
    EXPECT_EQ(units.Message(), "Unit type pressure does not exist");

    EXPECT_EQ(units.GetUnitSetDefFromId(1, name, &type), 0);
    EXPECT_EQ(name, "Pressure");
    EXPECT_EQ(type, 1);
    EXPECT_EQ(units.GetUnitSetDefFromId(8, name, &type), -1);
    EXPECT_EQ(units.Message(), "Unit set definition with id = 8 does not exist.");

    long count = 0;
    // The two arrays run in parallel: entry i holds an item id and the set definition it belongs
    // to, so Tovpp yields the pairs 1/1, 3/2 and 6/3.
    long items[4] = {}, defs[4] = {};
    EXPECT_EQ(units.GetUnitSetFromId(1, name, &count, items, defs, 4), 0);
    EXPECT_EQ(name, "Tovpp");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::vector<long>(items, items + 3), (std::vector<long>{1, 3, 6}));
    EXPECT_EQ(std::vector<long>(defs, defs + 3), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(units.GetUnitSetFromId(1, name, &count, items, defs, 1), 0);
    EXPECT_EQ(count, 3);  // counted beyond the capacity
    // Id 2 lies inside the slot range but its slot is empty, and that is reported like an id that
    // does not exist.
    EXPECT_EQ(units.GetUnitSetFromId(2, name, &count, items, defs, 4), -1);
    EXPECT_EQ(units.Message(), "Cannot locate any unit set with id = 2.");
}

// The arguments are the set id followed by the definition id, so 3 and 2 ask for Metric's
// temperature item, C.
TEST_F(UCSystemSmall, ItemOfASetDefinition)
{
    std::string name = "before";
    long id = -1;
    EXPECT_EQ(units.GetUnitItemFromSetDef(3, 2, &id, name), 0);
    EXPECT_EQ(name, "C");
    EXPECT_EQ(id, 4);

    const struct {
        long set, def;
        const char* message;
    } failures[] = {
        {3, 9, "Unit set definition with id = 9 does not exist."},
        {2, 1, "Cannot locate any unit set with id = 2"},
        {3, 3, "Unit set Metric has no unit item for Fixed"},
    };
    for (const auto& f : failures) {
        // Both outputs are refilled before each call, so the checks below prove that every failure
        // clears them, in contrast to GetUnitItemFromId, which leaves its numbers.
        name = "before";
        id = -1;
        EXPECT_EQ(units.GetUnitItemFromSetDef(f.set, f.def, &id, name), -1);
        EXPECT_EQ(units.Message(), f.message);
        EXPECT_EQ(name, "");
        EXPECT_EQ(id, 0);
    }
}

// Both queries return 0 even for unknown ids, and the answer lies in the type output. Two items of
// one type give that type and otherwise 0; an item tested against a given type gives that type and
// otherwise -1.
TEST_F(UCSystemSmall, TypeComparisons)
{
    long type = -9;
    EXPECT_EQ(units.UnitItemsAreSameType(1, 5, &type), 0);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(units.UnitItemsAreSameType(1, 3, &type), 0);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(units.UnitItemsAreSameType(1, 50, &type), 0);
    EXPECT_EQ(type, 0);

    EXPECT_EQ(units.UnitItemInTypeDef(4, 2, &type), 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(units.UnitItemInTypeDef(4, 1, &type), 0);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(units.UnitItemInTypeDef(40, 1, &type), 0);
    EXPECT_EQ(type, -1);
}

}  // namespace uc_system_test
