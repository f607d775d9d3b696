/*
 * Exercises the splitting of quoted word lists and the object that opens the compound databases
 * named in such a list. The fixture turns file names in TOVDB_LIBRARY_FOLDER into quoted paths,
 * and the constructed object is then asked for counts, names, a text dump, menu rows and a field
 * listing. Record counts and number texts are compared literally, so different database contents
 * or another output format fails these tests.
 */
#include "interface/objects/ThermoCGlobals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compounds/KYRDataManager.h"
#include "support/TempFolder.h"
#include "units/TovUnitSystem.h"

namespace {

using Items = std::vector<std::string>;

TEST(SplitQuotedWordList, QuotedItemsAndComments)
{
    // Each row fixes one rule of the splitter: a run of blanks inside quotes shrinks to one, an
    // unclosed quote runs to the end of the text, and braced text yields no item. In the last row
    // the quote after tail is an ordinary character because it does not open the word, while a
    // quoted nothing still counts as an item.
    struct Case {
        const char* text;
        Items expected;
    } cases[] = {
        {"", {}},
        {"a b", {"a", "b"}},
        {"\"my data\\user db.xml\" \"C:\\x\\kyrpure\"", {"my data\\user db.xml", "C:\\x\\kyrpure"}},
        {"one \"two  three\" four", {"one", "two three", "four"}},
        {"x \"open item here", {"x", "open item here"}},
        {"{a comment} a {more words} b", {"a", "b"}},
        {"tail\" \"\"", {"tail\"", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitQuotedWordList(c.text), c.expected) << c.text;
}

TEST(SplitQuotedWordList, ItemOutsideTheListIsEmpty)
{
    const Items list{"a", "b"};
    EXPECT_EQ(GetListItem(1, list), "b");
    // Index 2 equals the list size, the first position past the end. An empty result does not
    // prove the index was wrong, since a list can hold empty items.
    EXPECT_EQ(GetListItem(2, list), "");
    EXPECT_EQ(GetListItem(-1, list), "");
}

// The database files the build writes beside the library.
class ThermoCGlobalsTest : public ::testing::Test {
protected:
    static std::string Lib(const std::string& name) { return std::string(TOVDB_LIBRARY_FOLDER) + "/" + name; }
    // The quotes keep a path with blanks together as one list item; "no such user.xml" below
    // depends on that.
    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

    ThermoCGlobals Make(const std::string& list)
    {
        return ThermoCGlobals(list, Lib("TovUnit"), Lib("PhysCtes.bin"), Lib("ReaderFormat.bin"));
    }
};

TEST_F(ThermoCGlobalsTest, WithoutDatabasesOnlyTheUnitSystem)
{
    ThermoCGlobals globals("", Lib("TovUnit"));
    EXPECT_EQ(globals.DatabaseCount(), 0);
    EXPECT_EQ(globals.GlobalCompCount(), 0);
    EXPECT_EQ(globals.GetDefaultStructure(), "");
    EXPECT_NE(globals.UnitSystem(), nullptr);
    // With no database open even index 0 gives null, so a caller has to check before
    // dereferencing.
    EXPECT_EQ(globals.Database(0), nullptr);
}

TEST_F(ThermoCGlobalsTest, MainDatabaseIsRecognisedInAnyCase)
{
    ThermoCGlobals globals("", Lib("TovUnit"));
    for (const char* spelling : {"kyrpure", "KyrPure"}) {
        // The file is "kyrpure"; the reader resolves the spelling of the name.
        SetGlobalsDBs(Lib("PhysCtes.bin"), Lib("ReaderFormat.bin"), &globals, Quoted(Lib(spelling)));
        // The same object is set twice, and the count is still 1 on the second pass: a new list
        // replaces the earlier databases and does not append to them.
        ASSERT_EQ(globals.DatabaseCount(), 1) << spelling;
        EXPECT_EQ(globals.Database(0)->Compounds().size(), 209u) << spelling;
    }
}

TEST_F(ThermoCGlobalsTest, UnreadableDatabasesStayEmptyAndTheOthersLoad)
{
    ThermoCGlobals globals = Make(Quoted(Lib("no such user.xml")) + " " + Quoted(Lib("kyrpure")));
    // An unreadable file keeps its slot, so database indices still follow the order of the list.
    ASSERT_EQ(globals.DatabaseCount(), 2);
    EXPECT_TRUE(globals.Database(0)->Compounds().empty());
    EXPECT_EQ(globals.GlobalCompCount(), 209);
    const Items names = globals.GetAllCompoundNames();
    ASSERT_EQ(names.size(), 209u);
    EXPECT_EQ(names[0], "Water");
    EXPECT_EQ(names[1], "Hydrogen");

    // Missing constants or field-definition files leave every database empty.
    ThermoCGlobals noConstants(Quoted(Lib("kyrpure")), Lib("TovUnit"), Lib("absent.bin"), Lib("ReaderFormat.bin"));
    // The slot exists although nothing was loaded into it; a database count above zero does not
    // mean there are compounds.
    EXPECT_EQ(noConstants.DatabaseCount(), 1);
    EXPECT_EQ(noConstants.GlobalCompCount(), 0);
    ThermoCGlobals noFormat(Quoted(Lib("kyrpure")), Lib("TovUnit"), Lib("PhysCtes.bin"), Lib("absent.bin"));
    EXPECT_EQ(noFormat.GlobalCompCount(), 0);
}

TEST_F(ThermoCGlobalsTest, WrittenDumpHasALinePerCompound)
{
    ThermoCGlobals globals = Make(Quoted(Lib("kyrpure")));
    tov::test::TempFolder folder;
    const std::string path = (folder.Path() / "dump.txt").string();
    ASSERT_EQ(globals.WritePureComponentDB("Name MolecularWeight NoSuchField", path), 0);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    // The 28 characters are the newline, "Water" in its quotes, a comma, a blank, the 11-character
    // number, a comma and -12321, which is written for the unknown field.
    EXPECT_EQ(text.substr(0, 28), "\n\"Water\", 1.80153e+01,-12321");
    // The newline comes before each record and not after it, which is why the text starts with an
    // empty line and has none at the end.
    EXPECT_NE(text.back(), '\n');
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    std::getline(lines, line);  // the empty first line
    EXPECT_EQ(line, "");
    while (std::getline(lines, line)) ++count;
    EXPECT_EQ(count, 209);

    // The folder "no" was not created, so the file cannot be opened and the call reports 1.
    EXPECT_EQ(globals.WritePureComponentDB("Name", (folder.Path() / "no" / "dir.txt").string()), 1);
}

TEST_F(ThermoCGlobalsTest, MenuStopsAtTheLimitAndTheRowWidth)
{
    ThermoCGlobals globals = Make(Quoted(Lib("kyrpure")));
    char storage[5][16];
    // The filler makes a row that was not written recognisable afterwards.
    for (auto& row : storage) std::fill(std::begin(row), std::end(row), '#');
    char* rows[5] = {storage[0], storage[1], storage[2], storage[3], storage[4]};
    // The width of 16 includes the terminating zero, leaving 15 characters: "Water;H2O;-12321" has
    // 16 and loses its last digit.
    EXPECT_EQ(globals.MakeCustomMenu(rows, 16, "Name Formula NoSuchField", 3), 3);
    EXPECT_STREQ(storage[0], "Water;H2O;-1232");
    EXPECT_STREQ(storage[1], "Hydrogen;H2;-12");
    // The limit of 3 ends the filling before the fourth row, though the array has five.
    EXPECT_EQ(storage[3][0], '#');
    EXPECT_EQ(globals.MakeCustomMenu(rows, 40, "Name", 0), 0);
    EXPECT_EQ(globals.MakeCustomMenu(rows, 0, "Name", 3), 0);
    EXPECT_EQ(globals.MakeCustomMenu(nullptr, 16, "Name", 3), 0);
}

TEST_F(ThermoCGlobalsTest, DefaultStructureListsTheFieldDefinitions)
{
    ThermoCGlobals globals = Make(Quoted(Lib("kyrpure")));
    const std::string text = globals.GetDefaultStructure();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '(');
    EXPECT_EQ(text.back(), ')');
    EXPECT_NE(text.find("(Name,"), std::string::npos);
    // A second call must return the same text, not add the definitions to it again.
    EXPECT_EQ(globals.GetDefaultStructure(), text);
}

}  // namespace
