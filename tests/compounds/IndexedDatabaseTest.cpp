/*
 * Tests a compound database kept in two files: an index (.i) with the identifying texts of the
 * compounds, and a details file (.d) with their remaining fields. Loading the index creates
 * records holding five texts plus a position into the details, and the details are read when a
 * compound is looked up or LoadIndexedRecord is called. Well-formed pairs come from
 * WriteIndexedDatabase, while the damage tests assemble raw bytes to control counts and positions
 * exactly. The key handling and its masking in preference listings are tested as well.
 */
#include "compounds/KYRIndexedDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compounds/DatabaseWriter.h"
#include "compounds/KYRDataManager.h"
#include "foundation/CodecSettings.h"
#include "foundation/Logger.h"
#include "foundation/PkgPreferences.h"
#include "support/TempFolder.h"
#include "support/TempLogFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kRecordMolecularWeightId = 5;
constexpr std::int32_t kRecordSynonymId = 20;

// Writes four bytes, lowest first, whatever the byte order of the host. Going through an unsigned
// type keeps the bit pattern of negative values, so -5 becomes FB FF FF FF.
void AppendInt(std::string& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFFu));
}

// An index text of an unscrambled file (the tests that write raw bytes use
// an empty key).
void AppendIndexText(std::string& out, std::int32_t count, const std::string& bytes)
{
    // The count is passed apart from the bytes so that a test can make the two disagree. A second
    // integer, zero here, stands between the count and the text.
    AppendInt(out, count);
    AppendInt(out, 0);
    out += bytes;
}

class IndexedDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLoggerLevels(kLogAll, kOrdinaryLogger);
        // The dictionary gives the indexed keywords other positions; the
        // load must replace them.
        const char* const keywords[][2] = {{"Name", "10"},    {"CASN", "11"},    {"Formula", "12"},
                                           {"Alias", "13"},   {"IdentificationNumber", "14"},
                                           {"Name", "15"},    {"MolecularWeight", "5"}, {"Synonym", "20"}};
        for (const auto& [keyword, position] : keywords) {
            ReaderFormatEntry entry;
            entry.TovKeyword = keyword;
            entry.Position = position;
            manager_.FieldDictionary().push_back(entry);
        }
    }

    std::string Base() const { return (folder_.Path() / "KYRPure").string(); }

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a load opens it. Binary mode keeps the bytes from being translated on Windows.
    void WriteRaw(const std::string& suffix, const std::string& bytes) const
    {
        std::ofstream(Base() + suffix, std::ios::binary) << bytes;
    }

    // Methane carries the special cases: a detail with id 0, which the index already supplies as
    // the name, and two details sharing the synonym id. Ethane is the plain second entry, whose
    // details start at a non-zero position.
    static std::vector<IndexedCompoundEntry> TwoCompounds()
    {
        return {{"Methane", "74-82-8", "CH4", "C1", "1",
                 {{kRecordMolecularWeightId, "16.043"},
                  {0, "Not a name"},
                  {kRecordSynonymId, "Marsh gas"},
                  {kRecordSynonymId, "R-50"}}},
                {"Ethane", "74-84-0", "C2H6", "C2", "2", {{kRecordMolecularWeightId, "30.07"}}}};
    }

    bool Load(const std::string& key = "") { return KYRDataManager::LoadIndexedDatabase(key, manager_, Base()); }

    tov::test::TempLogFolder logs_{kOrdinaryLogger, KYRDataManager::DataLogger()->Mask()};
    tov::test::TempFolder folder_;
    KYRDataManager manager_;
};

TEST(IndexedDatabaseKey, DescrambleFoldsTheWholeKey)
{
    EXPECT_EQ(DescrambleText("AB", ""), "AB");
    // The key bytes are XORed into one value, 0x01 ^ 0x02 = 0x03, and that value is applied to the
    // text: 'A' (0x41) becomes 'B' (0x42). An empty key therefore leaves text unchanged, which the
    // raw-byte tests depend on.
    EXPECT_EQ(DescrambleText("A", "\x01\x02"), std::string(1, static_cast<char>('A' ^ 0x03)));
    // XOR with the same value undoes itself, so the one function both scrambles and descrambles.
    EXPECT_EQ(DescrambleText(DescrambleText("text", "k3y"), "k3y"), "text");
}

TEST(IndexedDatabaseKey, BuiltKeyAndItsPreferencesStaySecret)
{
    const std::string key = BuildDatabaseKey();
    EXPECT_EQ(key.size(), 17u);
    const CodecSettings defaults = DefaultCodecSettings();
    EXPECT_EQ(defaults.databaseKeyText.size(), 19u);
    EXPECT_EQ(defaults.databaseKeyCipher.size(), 23u);
    for (const char* name : {"DatabaseKeyText", "databasekeycipher"}) EXPECT_TRUE(IsSecretPrfKey(name)) << name;

    // The preference file may give other texts; their values are masked.
    CodecSettings& settings = GetCodecSettings();
    // GetCodecSettings returns a reference to state shared with other tests, so a copy is kept
    // here and written back at the end, together with a second reset of the preferences.
    const CodecSettings saved = settings;
    tov::test::TempFolder folder("tovpkg-dbkey");
    ResetPreferencesForTesting();
    std::ofstream(folder.Path() / "kyr.ini", std::ios::binary)
        << "DatabaseKeyText \"1234567.89012345678\"\nDatabaseKeyCipher \"\"\n";
    ASSERT_EQ(ReadPrfData(folder.Path().string()), 0);
    ApplyCodecPreferences();
    EXPECT_EQ(settings.databaseKeyText, "1234567.89012345678");
    EXPECT_EQ(settings.databaseKeyCipher, defaults.databaseKeyCipher);  // an empty value keeps the built-in one
    EXPECT_NE(BuildDatabaseKey(), key);
    std::vector<std::string> lines;
    ListPrfValues(lines);
    bool listed = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("1234567"), std::string::npos) << line;
        // Requires the masked entry to be present; without this the loop would also pass on a list
        // that leaves the key out altogether.
        listed = listed || line.find("DatabaseKeyText = ********") != std::string::npos;
    }
    EXPECT_TRUE(listed);
    settings = saved;
    ResetPreferencesForTesting();
}

TEST_F(IndexedDatabaseTest, IndexBecomesRecordsWithoutDetails)
{
    const std::string key = BuildDatabaseKey();
    ASSERT_TRUE(WriteIndexedDatabase(Base(), TwoCompounds(), key));
    std::stringstream raw;
    raw << std::ifstream(Base() + ".i", std::ios::binary).rdbuf();
    EXPECT_EQ(raw.str().find("Methane"), std::string::npos) << "index must be scrambled";

    ASSERT_TRUE(Load(key));
    ASSERT_EQ(manager_.Compounds().size(), 2u);
    const ComponentRecord& ethane = manager_.Compounds()[1];
    EXPECT_EQ(ethane.sourceOrdinal, 0);
    EXPECT_EQ(ethane.detailsLoaded, 0);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"0", "Ethane"}, {"1", "74-84-0"}, {"2", "C2H6"}, {"3", "C2"}, {"4", "2"}};
    // Five identifying texts plus one extra pair, checked below, make six fields before any
    // details are read.
    ASSERT_EQ(ethane.fields.size(), 6u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ethane.fields[i].id, expected[i].first);
        EXPECT_EQ(ethane.fields[i].value, expected[i].second);
    }
    // The pair with id -1 holds the position of the compound's details in the .d file, stored as
    // text.
    EXPECT_EQ(ethane.fields[5].id, "-1");
    EXPECT_NE(ethane.fields[5].value, "0");  // Methane's details come first

    const char* const keywords[] = {"Name", "CASN", "Formula", "Alias", "IdentificationNumber"};
    // The load renumbers these keywords from 10 to 14 in the dictionary to 0 to 4, matching the
    // ids given to the index fields.
    for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(manager_.GetFieldId(keywords[i]), i) << keywords[i];
    EXPECT_EQ(manager_.FieldDictionary()[5].Position, "15");  // only the first "Name" entry is renumbered
    for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(manager_.indexedFieldIds[i], i);

    ASSERT_EQ(manager_.Databases().size(), 1u);
    EXPECT_EQ(manager_.Databases()[0].kind, "PureIndexed");
    EXPECT_EQ(manager_.Databases()[0].path, Base());
    EXPECT_EQ(manager_.Databases()[0].key, key);
    EXPECT_EQ(manager_.ComponentDatabaseCount(), 1);
}

TEST_F(IndexedDatabaseTest, IndexOfOnlyTheMarkerLoadsEmpty)
{
    // A file of just the four marker bytes is a valid empty index, and it still counts as a loaded
    // database.
    std::string bytes;
    AppendInt(bytes, kIndexedEndMarker);
    WriteRaw(".i", bytes);
    ASSERT_TRUE(Load());
    EXPECT_TRUE(manager_.Compounds().empty());
    EXPECT_EQ(manager_.ComponentDatabaseCount(), 1);
}

TEST_F(IndexedDatabaseTest, MissingIndexFileFails)
{
    // Capturing has to start before the load, because the failure message is printed during the
    // call.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Load());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n failure opening index file");
    EXPECT_TRUE(manager_.Databases().empty());
    EXPECT_EQ(manager_.ComponentDatabaseCount(), 0);
}

TEST_F(IndexedDatabaseTest, DetailsAreReadOnceAndSkipIndexedIds)
{
    const std::string key = "details-key";
    ASSERT_TRUE(WriteIndexedDatabase(Base(), TwoCompounds(), key));
    ASSERT_TRUE(Load(key));
    // The lookup by name is what triggers reading the details, so the checks below need no
    // explicit LoadIndexedRecord call.
    ASSERT_EQ(manager_.FindCompound("Methane"), 0);
    const ComponentRecord& methane = manager_.Compounds()[0];
    EXPECT_EQ(methane.detailsLoaded, 1);
    ASSERT_EQ(methane.fields.size(), 9u);  // 6 index pairs, MW, two synonyms; the "Name" id is not appended
    // The detail with id 0 said "Not a name"; the name from the index must win.
    EXPECT_EQ(manager_.GetCompoundString("Name", 0), "Methane");
    EXPECT_EQ(manager_.GetCompoundString("MolecularWeight", 0), "16.043");
    EXPECT_EQ(methane.fields[7].value, "Marsh gas");
    EXPECT_EQ(methane.fields[8].value, "R-50");
    EXPECT_EQ(manager_.Compounds()[1].detailsLoaded, 0);  // only the compound looked up

    // Details written anew are not read again for a compound already loaded.
    auto changed = TwoCompounds();
    changed[0].details = {{kRecordMolecularWeightId, "99"}};
    // Written under another base name so that only the .d file can be swapped afterwards, leaving
    // the original index in place. If the details were read again, the molecular weight would turn
    // into 99.
    ASSERT_TRUE(WriteIndexedDatabase((folder_.Path() / "Other").string(), changed, key));
    fs::copy_file(folder_.Path() / "Other.d", Base() + ".d", fs::copy_options::overwrite_existing);
    EXPECT_EQ(manager_.FindCompound("74-82-8"), 0);
    EXPECT_TRUE(manager_.LoadIndexedRecord(0, 0));
    EXPECT_EQ(methane.fields.size(), 9u);
    EXPECT_EQ(manager_.GetCompoundString("MolecularWeight", 0), "16.043");
}

TEST_F(IndexedDatabaseTest, MissingDetailsFileLeavesIdentifyingFieldsOnly)
{
    ASSERT_TRUE(WriteIndexedDatabase(Base(), TwoCompounds(), ""));
    ASSERT_TRUE(Load());
    // Removed after the index load but before the first lookup, which is when the details are
    // needed. The lookup itself must still succeed, since it matches on index fields.
    fs::remove(Base() + ".d");
    EXPECT_EQ(manager_.FindCompound("Ethane"), 1);
    EXPECT_FALSE(manager_.LoadIndexedRecord(1, 0));
    EXPECT_EQ(manager_.Compounds()[1].detailsLoaded, 0);
    EXPECT_EQ(manager_.GetCompoundString("CASN", 1), "74-84-0");
    EXPECT_EQ(manager_.GetCompoundString("MolecularWeight", 1), "");
    // With no value to convert, the numeric getter yields -12321.0, where the text getter above
    // yields an empty string.
    EXPECT_EQ(manager_.GetCompoundDouble("MolecularWeight", 1), -12321.0);
}

TEST_F(IndexedDatabaseTest, LoadIndexedRecordChecksItsIndices)
{
    ASSERT_TRUE(WriteIndexedDatabase(Base(), TwoCompounds(), ""));
    ASSERT_TRUE(Load());
    // The arguments are a compound index and a database index. Two compounds and one database are
    // loaded, so only 0 and 1 are valid for the first and only 0 for the second.
    EXPECT_FALSE(manager_.LoadIndexedRecord(-1, 0));
    EXPECT_FALSE(manager_.LoadIndexedRecord(2, 0));
    EXPECT_FALSE(manager_.LoadIndexedRecord(0, 1));
    EXPECT_FALSE(manager_.LoadIndexedRecord(0, -1));
    // A database of another kind has nothing to load.
    manager_.Databases().push_back({"Pure", "", "elsewhere.xml", ""});
    // The same arguments failed above; now database 1 exists, and having nothing to load counts as
    // success without marking the record as loaded.
    EXPECT_TRUE(manager_.LoadIndexedRecord(0, 1));
    EXPECT_EQ(manager_.Compounds()[0].detailsLoaded, 0);
}

// Counts come from the file: each must fit in what the file still holds
// before anything is allocated, and a file cut short keeps what was read.
TEST_F(IndexedDatabaseTest, DamagedIndexKeepsTheEntriesBeforeTheDamage)
{
    std::string good;
    for (const char* text : {"Water", "7732-18-5", "H2O", "W", "7"})
        AppendIndexText(good, static_cast<std::int32_t>(std::string(text).size()), text);
    // Completes the intact entry: five texts followed by its details position, 0. The cases append
    // their damage after it, so "Water" must survive in all of them.
    AppendInt(good, 0);

    struct Case {
        const char* name;
        std::string tail;
        std::size_t records;
    };
    std::string huge, negative, shortText, midEntry, noPosition;
    // Claims 2147483632 bytes where three follow, so trusting the count would mean a huge
    // allocation.
    AppendIndexText(huge, 0x7FFFFFF0, "abc");
    AppendIndexText(negative, -5, "");
    AppendInt(shortText, 40), AppendInt(shortText, 0), shortText += "Ice";
    // Damage in the second text comes after a name has been read, so the partial "Ice" entry is
    // kept and two records are expected. Damage in the first text yields no record for that entry.
    AppendIndexText(midEntry, 3, "Ice"), AppendIndexText(midEntry, 0x40000000, "");
    AppendIndexText(noPosition, 3, "Ice");
    // Four empty texts complete the five, and the file ends where the position should be.
    for (int i = 0; i < 4; ++i) AppendIndexText(noPosition, 0, "");
    const Case cases[] = {{"huge count", huge, 1},
                          {"negative count", negative, 1},
                          {"text past the end", shortText, 1},
                          {"huge count inside an entry", midEntry, 2},
                          {"entry without position", noPosition, 2},
                          {"no marker", "", 1}};
    for (const Case& c : cases) {
        // A new manager per case keeps the records of earlier cases out of the count.
        KYRDataManager manager;
        WriteRaw(".i", good + c.tail);
        ASSERT_TRUE(KYRDataManager::LoadIndexedDatabase("", manager, Base())) << c.name;
        ASSERT_EQ(manager.Compounds().size(), c.records) << c.name;
        EXPECT_EQ(manager.Compounds()[0].GetFieldText(0), "Water") << c.name;
        EXPECT_EQ(manager.Compounds()[0].GetFieldText(-1), "0") << c.name;
        // A record cut short has no position and so nothing to load.
        if (c.records == 2) {
            EXPECT_EQ(manager.Compounds()[1].GetFieldText(0), "Ice") << c.name;
            // No .d file is written in this test, so success here cannot come from reading
            // details.
            EXPECT_TRUE(manager.LoadIndexedRecord(1, 0)) << c.name;
        }
    }
}

TEST_F(IndexedDatabaseTest, DamagedDetailsKeepTheFieldsBeforeTheDamage)
{
    struct Case {
        const char* name;
        std::int32_t position;
        std::string details;
        std::size_t fields;  // after the load
        int loaded;
    };
    std::string mw;
    // A detail is an id, a byte count and the text, without the extra integer of the index texts;
    // 6 is the length of "18.015".
    AppendInt(mw, kRecordMolecularWeightId), AppendInt(mw, 6), mw += "18.015";
    std::string huge = mw, negative = mw, cut = mw, idOnly = mw;
    AppendInt(huge, kRecordSynonymId), AppendInt(huge, 0x7FFFFFF0), huge += "x";
    AppendInt(negative, kRecordSynonymId), AppendInt(negative, -3);
    // Announces nine bytes but supplies two; the partial text must be dropped, leaving the
    // molecular weight as the only added field.
    AppendInt(cut, kRecordSynonymId), AppendInt(cut, 9), cut += "Ic";
    AppendInt(idOnly, kRecordSynonymId);
    std::string complete = mw;
    AppendInt(complete, kIndexedEndMarker);
    // Six index fields plus the molecular weight give 7. The damaged streams count as loaded
    // because reading began at a valid position. The last two cases point outside the 18-byte
    // file, so the count stays at 6 and the record stays unloaded.
    const Case cases[] = {{"complete", 0, complete, 7, 1},
                          {"huge count", 0, huge, 7, 1},
                          {"negative count", 0, negative, 7, 1},
                          {"text past the end", 0, cut, 7, 1},
                          {"id without count", 0, idOnly, 7, 1},
                          {"position past the end", 1000, complete, 6, 0},
                          {"negative position", -8, complete, 6, 0}};
    for (const Case& c : cases) {
        std::string index;
        for (const char* text : {"Water", "7732-18-5", "H2O", "W", "7"})
            AppendIndexText(index, static_cast<std::int32_t>(std::string(text).size()), text);
        AppendInt(index, c.position);
        AppendInt(index, kIndexedEndMarker);
        WriteRaw(".i", index);
        WriteRaw(".d", c.details);
        KYRDataManager manager;
        ASSERT_TRUE(KYRDataManager::LoadIndexedDatabase("", manager, Base())) << c.name;
        ASSERT_EQ(manager.Compounds().size(), 1u) << c.name;
        // Returns true even for positions outside the file, so callers can tell whether details
        // arrived only from detailsLoaded, checked below.
        EXPECT_TRUE(manager.LoadIndexedRecord(0, 0)) << c.name;
        EXPECT_EQ(manager.Compounds()[0].fields.size(), c.fields) << c.name;
        EXPECT_EQ(manager.Compounds()[0].detailsLoaded, c.loaded) << c.name;
        if (c.fields == 7) {
            EXPECT_EQ(manager.Compounds()[0].GetFieldText(kRecordMolecularWeightId), "18.015") << c.name;
        }
    }
}

}  // namespace
