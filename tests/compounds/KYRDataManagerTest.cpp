#include "compounds/KYRDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compounds/DatabaseWriter.h"
#include "foundation/DataFileText.h"
#include "foundation/Logger.h"
#include "support/TempFolder.h"
#include "support/TempLogFolder.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

const char kReaderFormatXml[] =
    "<?xml version=\"1.0\"?><Fields>"
    "<ReaderFormat><Position>0</Position><TovKeyword>Name</TovKeyword><Field>CompName</Field>"
    "<Format>VT_BSTR</Format></ReaderFormat>"
    "<ReaderFormat><Position>1</Position><TovKeyword>CASN</TovKeyword><Field>CASNumber</Field>"
    "<Format>VT_BSTR</Format></ReaderFormat>"
    "<ReaderFormat><Position>2</Position><TovKeyword>Formula</TovKeyword><Field>Formula</Field>"
    "<Format>VT_BSTR</Format></ReaderFormat>"
    "<ReaderFormat><Position>3</Position><TovKeyword>Alias</TovKeyword><Field>Synonym</Field>"
    "<Format>VT_BSTR</Format></ReaderFormat>"
    "<ReaderFormat><Position>4</Position><TovKeyword>IdentificationNumber</TovKeyword><Field>ID</Field>"
    "<Format>VT_I4</Format></ReaderFormat>"
    "<ReaderFormat><Position>5</Position><TovKeyword>MolecularWeight</TovKeyword><Field>MW</Field>"
    "<Format>VT_R8</Format><Unit>kg/kmol</Unit><UnitType>MolarMass</UnitType></ReaderFormat>"
    "<ReaderFormat><Position>6</Position><TovKeyword>Odd</TovKeyword><Field>OddField</Field>"
    "<Format>VT_DATE</Format></ReaderFormat>"
    "<ReaderFormat><Position>x7</Position><TovKeyword>Garbled</TovKeyword><Field>G</Field></ReaderFormat>"
    "<ReaderFormat><Position>8</Position><TovKeyword>Name</TovKeyword><Field>OtherName</Field>"
    "<Format>VT_R8</Format></ReaderFormat>"
    "</Fields>";

class KYRDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SetLoggerLevels(kLogAll, kOrdinaryLogger); }

    std::string PathOf(const std::string& relative) const { return (folder_.Path() / relative).string(); }

    std::string WriteFile(const std::string& relative, const std::string& bytes) const
    {
        const fs::path path = folder_.Path() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::string Log() const { return logs_.Read(KYRDataManager::DataLogger()); }

    bool Process(const std::string& path, const char* kind, bool keyed = false)
    {
        manager_.SetRecordKind(kind);
        manager_.SetKeyed(keyed);
        return ProcessXMLFile(manager_, path);
    }

    void LoadFieldDictionary() { ASSERT_TRUE(Process(WriteFile("ReaderFormat.bin", kReaderFormatXml), "ReaderFormat")); }

    tov::test::TempLogFolder logs_{kOrdinaryLogger, KYRDataManager::DataLogger()->Mask()};
    tov::test::TempFolder folder_;
    KYRDataManager manager_;
};

// ---- helpers of keyed files

TEST(KYRDataManagerHelpers, StripDirectoryAndXorFold)
{
    EXPECT_EQ(StripDirectory("C:\\db\\sub/file.bin"), "file.bin");
    EXPECT_EQ(StripDirectory("a/b\\file.bin"), "file.bin");
    EXPECT_EQ(StripDirectory("file.bin"), "file.bin");
    EXPECT_EQ(StripDirectory("folder/"), "");
    EXPECT_EQ(XorFoldString(0x41, ""), 0x41);
    EXPECT_EQ(XorFoldString(0x41, "\x01\x02"), 0x41 ^ 0x03);
    EXPECT_EQ(XorFoldString(0x41, "kk"), 0x41);  // equal key bytes cancel
}

// ---- constants file

TEST_F(KYRDataManagerTest, WrittenConstantsFileReadsBack)
{
    const Entries entries = {{"PureComp.bin", "k3y-One"}, {"C:\\data\\ReaderFormat.bin", "second key"},
                             {"Empty.bin", ""}, {std::string(100, 'n'), std::string(150, 'v')}};
    const std::string path = PathOf("PhysCtes.bin");
    ASSERT_TRUE(WritePhysCtesFile(path, entries));
    ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile(path, manager_));
    ASSERT_EQ(manager_.KeyTable().size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(manager_.KeyTable()[i].name, entries[i].first);
        EXPECT_EQ(manager_.KeyTable()[i].value, entries[i].second);
    }
    // A second read appends.
    ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile(path, manager_));
    EXPECT_EQ(manager_.KeyTable().size(), 2 * entries.size());
}

TEST_F(KYRDataManagerTest, WriterRefusesRecordsTooLongForTheFormat)
{
    EXPECT_FALSE(WritePhysCtesFile(PathOf("PhysCtes.bin"), {{"name", std::string(400, 'v')}}));
    EXPECT_FALSE(fs::exists(PathOf("PhysCtes.bin")));
}

TEST_F(KYRDataManagerTest, EndMarkersEndTheConstantsFile)
{
    const std::string zeros(4, '\0');
    EXPECT_TRUE(KYRDataManager::ReadPhysCtesFile(WriteFile("zero.bin", zeros), manager_));
    EXPECT_TRUE(manager_.KeyTable().empty());

    // One entry, then a negative name length in place of the zero marker.
    const std::string path = PathOf("neg.bin");
    ASSERT_TRUE(WritePhysCtesFile(path, {{"a.bin", "key"}}));
    std::string bytes = ReadBytes(path);
    bytes.replace(bytes.size() - 4, 4, "\x10\x00\x00\x80", 4);
    WriteFile("neg.bin", bytes);
    EXPECT_TRUE(KYRDataManager::ReadPhysCtesFile(path, manager_));
    ASSERT_EQ(manager_.KeyTable().size(), 1u);
    EXPECT_EQ(manager_.KeyTable()[0].value, "key");
}

TEST_F(KYRDataManagerTest, ConstantsFileWithoutEndMarkerFailsButKeepsEntries)
{
    const std::string path = PathOf("PhysCtes.bin");
    ASSERT_TRUE(WritePhysCtesFile(path, {{"a.bin", "ka"}, {"b.bin", "kb"}}));
    const std::string bytes = ReadBytes(path);
    WriteFile("PhysCtes.bin", bytes.substr(0, bytes.size() - 4));
    EXPECT_FALSE(KYRDataManager::ReadPhysCtesFile(path, manager_));
    ASSERT_EQ(manager_.KeyTable().size(), 2u);
    EXPECT_EQ(manager_.KeyTable()[1].value, "kb");
    EXPECT_NE(Log().find("Failure while reading " + path), std::string::npos);
}

TEST_F(KYRDataManagerTest, RecordLongerThanTheRestOfTheFileFails)
{
    const std::string path = PathOf("PhysCtes.bin");
    ASSERT_TRUE(WritePhysCtesFile(path, {{"a.bin", "ka"}}));
    std::string bytes = ReadBytes(path);
    bytes.resize(bytes.size() - 4);
    // Only the low byte counts: 0x7fffff20 is a 32-byte record, of which 3 are there.
    bytes += std::string("\x20\xff\xff\x7f", 4) + "abc";
    WriteFile("PhysCtes.bin", bytes);
    EXPECT_FALSE(KYRDataManager::ReadPhysCtesFile(path, manager_));
    EXPECT_EQ(manager_.KeyTable().size(), 1u);
    EXPECT_NE(Log().find("Failure while reading " + path), std::string::npos);
}

TEST_F(KYRDataManagerTest, MissingConstantsFileIsReported)
{
    const std::string path = PathOf("none.bin");
    EXPECT_FALSE(KYRDataManager::ReadPhysCtesFile(path, manager_));
    EXPECT_TRUE(manager_.KeyTable().empty());
    EXPECT_NE(Log().find("Unable to open " + path), std::string::npos);
}

TEST_F(KYRDataManagerTest, FileKeyComparesFileNamesOnly)
{
    manager_.KeyTable() = {{"C:\\db\\Pure.bin", "first"}, {"other/Pure.bin", "second"}, {"x/Binary.bin", "kb"}};
    const struct {
        const char* file;
        const char* key;
    } cases[] = {
        {"Pure.bin", "first"}, {"/any/where/Pure.bin", "first"}, {"D:\\Binary.bin", "kb"},
        {"pure.bin", ""},      {"Missing.bin", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(manager_.GetFileKey(c.file), c.key) << c.file;
}

// ---- keyed XML files

TEST_F(KYRDataManagerTest, KeyedFileFoundOnlyUnderEncodedIsReadWithItsKey)
{
    manager_.KeyTable() = {{"C:\\install\\ReaderFormat.bin", "s3cr"}};
    fs::create_directories(folder_.Path() / "Encoded");
    ASSERT_TRUE(WriteKeyedXmlFile(PathOf("Encoded/ReaderFormat.bin"), kReaderFormatXml, "s3cr"));
    EXPECT_TRUE(Process(PathOf("ReaderFormat.bin"), "ReaderFormat", true));
    EXPECT_EQ(manager_.GetFieldId("MolecularWeight"), 5);
    ASSERT_FALSE(manager_.FieldDictionary().empty());
    EXPECT_EQ(manager_.FieldDictionary()[5].Unit, "kg/kmol");
}

TEST_F(KYRDataManagerTest, KeyedFileNameIsMatchedWithoutCaseOnDisk)
{
    manager_.KeyTable() = {{"ReaderFormat.bin", "s3cr"}};
    fs::create_directories(folder_.Path() / "encoded");
    ASSERT_TRUE(WriteKeyedXmlFile(PathOf("encoded/readerformat.BIN"), kReaderFormatXml, "s3cr"));
    EXPECT_TRUE(Process(PathOf("ReaderFormat.bin"), "ReaderFormat", true));
    EXPECT_EQ(manager_.GetFieldId("CASN"), 1);
}

TEST_F(KYRDataManagerTest, FilesWithoutKeyOrFlagAreParsedAsTheyStand)
{
    manager_.KeyTable() = {{"Other.bin", "s3cr"}};
    WriteFile("ReaderFormat.bin", kReaderFormatXml);
    EXPECT_TRUE(Process(PathOf("ReaderFormat.bin"), "ReaderFormat", true));  // no key for it
    manager_.KeyTable() = {{"ReaderFormat.bin", "s3cr"}};
    EXPECT_TRUE(Process(PathOf("ReaderFormat.bin"), "ReaderFormat", false));  // key, flag off
    EXPECT_EQ(manager_.FieldDictionary().size(), 18u);
}

TEST_F(KYRDataManagerTest, MissingXmlFileIsReported)
{
    const std::string path = PathOf("None.bin");
    EXPECT_FALSE(Process(path, "Component"));
    EXPECT_NE(Log().find("Could not open " + path + " for reading"), std::string::npos);
}

TEST_F(KYRDataManagerTest, MalformedFileLeavesNoRecords)
{
    LoadFieldDictionary();
    const std::string good = WriteFile("good.xml", "<Db><Component><CompName>Water</CompName></Component></Db>");
    ASSERT_TRUE(KYRDataManager::LoadPureDatabase(good, manager_, false));
    const std::string bad = WriteFile("bad.xml",
                                      "<Db><Component><CompName>Ethane</CompName></Component>\n"
                                      "<Component><CompName>Propane</Wrong></Component></Db>");
    EXPECT_FALSE(KYRDataManager::LoadPureDatabase(bad, manager_, false));
    ASSERT_EQ(manager_.Compounds().size(), 1u);
    EXPECT_EQ(manager_.Compounds()[0].GetFieldText(0), "Water");
    EXPECT_FALSE(manager_.LastErrorText().empty());
    EXPECT_EQ(manager_.LastErrorLine(), 2);
    EXPECT_EQ(manager_.Databases().size(), 1u);
    EXPECT_EQ(manager_.ComponentDatabaseCount(), 1);
    const std::string log = Log();
    EXPECT_NE(log.find("ProcessXMLFile for " + bad + ":" + manager_.LastErrorText()), std::string::npos);
    EXPECT_NE(log.find("Unable to read pure component database " + bad), std::string::npos);

    // A broken field dictionary leaves no entries either.
    KYRDataManager other;
    other.SetRecordKind("ReaderFormat");
    other.SetKeyed(false);
    EXPECT_FALSE(ProcessXMLFile(other, WriteFile("rf.xml", std::string(kReaderFormatXml) + "<extra/>")));
    EXPECT_TRUE(other.FieldDictionary().empty());
    EXPECT_EQ(other.GetFieldId("Name"), -1);
}

TEST_F(KYRDataManagerTest, FileSizeAMultipleOfTheBlockSucceeds)
{
    std::string xml = "<Db><Component><CompName>Water</CompName></Component></Db>";
    xml.resize(1024, '\n');
    LoadFieldDictionary();
    EXPECT_TRUE(KYRDataManager::LoadPureDatabase(WriteFile("exact.xml", xml), manager_, false));
    EXPECT_EQ(manager_.Compounds().size(), 1u);
}

TEST_F(KYRDataManagerTest, TextSplitAcrossBlocksIsJoined)
{
    const std::string longName(1500, 'q');
    LoadFieldDictionary();
    manager_.KeyTable() = {{"long.xml", "\x13"}};
    ASSERT_TRUE(WriteKeyedXmlFile(PathOf("long.xml"),
                                  "<Db><Component><CompName>" + longName + "</CompName></Component></Db>", "\x13"));
    EXPECT_TRUE(KYRDataManager::LoadPureDatabase(PathOf("long.xml"), manager_, true));
    ASSERT_EQ(manager_.Compounds().size(), 1u);
    EXPECT_EQ(manager_.Compounds()[0].GetFieldText(0), longName);
    EXPECT_EQ(manager_.Databases()[0].kind, "Pure");
}

// ---- field dictionary

TEST_F(KYRDataManagerTest, FieldIdsAndTypesComeFromTheDictionary)
{
    EXPECT_EQ(manager_.GetFieldId("Name"), -1);  // no dictionary yet
    LoadFieldDictionary();
    const struct {
        const char* name;
        int id;
        int type;
    } cases[] = {
        {"Name", 0, 0},          // first of two entries
        {"CASN", 1, 0},
        {"Formula", 2, 0},
        {"Alias", 3, 0},
        {"IdentificationNumber", 4, 1},
        {"MolecularWeight", 5, 2},
        {"Odd", 6, -1},          // unknown format
        {"Garbled", 0, -1},      // non-numeric position, no format
        {"name", -1, -1},        // case differs
        {"Missing", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager_.GetFieldId(c.name), c.id) << c.name;
        EXPECT_EQ(manager_.GetFieldType(c.name), c.type) << c.name;
    }
}

// ---- compound databases

TEST_F(KYRDataManagerTest, CompoundRecordsKeepMappedFieldsInFileOrder)
{
    LoadFieldDictionary();
    const std::string first = WriteFile("user1.xml",
                                        "<Db><Header><CompName>ignored</CompName></Header>"
                                        "<Component><CompName>Methane</CompName><Unknown>lost</Unknown>"
                                        "<Synonym>Marsh gas</Synonym><Synonym>R-50</Synonym><MW>16.04</MW>"
                                        "</Component></Db>");
    const std::string second = WriteFile("user2.xml", "<Db><Component><CompName>Ethane</CompName></Component></Db>");
    ASSERT_TRUE(KYRDataManager::LoadPureDatabase(first, manager_, false));
    ASSERT_TRUE(KYRDataManager::LoadPureDatabase(second, manager_, false));

    ASSERT_EQ(manager_.Compounds().size(), 2u);
    const ComponentRecord& methane = manager_.Compounds()[0];
    ASSERT_EQ(methane.fields.size(), 4u);
    EXPECT_EQ(methane.fields[1].id, "3");
    EXPECT_EQ(methane.fields[2].value, "R-50");
    EXPECT_EQ(methane.GetFieldText(3), "Marsh gas");  // first of the repeated field
    EXPECT_EQ(methane.GetFieldText(5), "16.04");
    EXPECT_EQ(methane.GetFieldText(1), "");
    EXPECT_EQ(methane.sourceOrdinal, 0);
    EXPECT_EQ(manager_.Compounds()[1].sourceOrdinal, 1);
    EXPECT_EQ(manager_.ComponentDatabaseCount(), 2);
    ASSERT_EQ(manager_.Databases().size(), 2u);
    EXPECT_EQ(manager_.Databases()[1].kind, "PureUser");
    EXPECT_EQ(manager_.Databases()[1].path, second);
}

// ---- binary-pair databases

TEST_F(KYRDataManagerTest, BinaryDatabaseReadsDefinitionThenPairs)
{
    const std::string path = WriteFile("kij.xml",
                                       "<Db><KijDefinition><Name>PR kij</Name><NumbPanes>2</NumbPanes>"
                                       "<PaneName1>kij</PaneName1><PaneName2>kji</PaneName2><SymType2>1</SymType2><SymType3></SymType3>"
                                       "</KijDefinition>"
                                       "<Binary><ID>7</ID><Name1>A</Name1><Name2>B</Name2><aij>0.1</aij>"
                                       "<dij>x</dij><Alphaij>0.3</Alphaij><betaji>0.4</betaji><Other>z</Other>"
                                       "</Binary></Db>");
    ASSERT_TRUE(KYRDataManager::LoadBinaryDatabase(false, manager_, path));
    ASSERT_EQ(manager_.KijDefinitions().size(), 1u);
    const KijDefinitionRecord& definition = manager_.KijDefinitions()[0];
    EXPECT_EQ(definition.PaneNames, "kijkji");
    EXPECT_EQ(definition.SymType1, "0");
    EXPECT_EQ(definition.SymType2, "1");  // the file's text replaces the default
    EXPECT_EQ(definition.SymType3, "");
    EXPECT_EQ(definition.sourceOrdinal, 0);
    ASSERT_EQ(manager_.Binaries().size(), 1u);
    const BinaryRecord& pair = manager_.Binaries()[0];
    EXPECT_EQ(pair.ID, "7");
    EXPECT_EQ(pair.aij, "0.1");
    EXPECT_EQ(pair.dij, "x0.3");
    EXPECT_EQ(pair.dji, "0.4");
    EXPECT_EQ(manager_.BinaryDatabaseCount(), 1);
    ASSERT_EQ(manager_.Databases().size(), 1u);
    EXPECT_EQ(manager_.Databases()[0].kind, "BinaryUserUser");

    ASSERT_TRUE(KYRDataManager::LoadBinaryDatabase(true, manager_, path));
    EXPECT_EQ(manager_.Binaries()[1].sourceOrdinal, 1);
    EXPECT_EQ(manager_.Databases()[1].kind, "Binary");
}

// ---- group files and critical data

TEST_F(KYRDataManagerTest, GroupDatabasesLoadInOrderAndStopAtFirstFailure)
{
    manager_.KeyTable() = {{"grp-aw.bin", "e"}, {"grp-ag.bin", "g"}, {"grp-u5.bin", "u"}};
    WriteKeyedXmlFile(PathOf("grp-aw.bin"), "<D><Element><ID>1</ID><Symbol>H</Symbol></Element></D>", "e");
    WriteKeyedXmlFile(PathOf("grp-ag.bin"), "<D><UnifacGroups><ID>1</ID></UnifacGroups></D>", "g");
    WriteKeyedXmlFile(PathOf("grp-u5.bin"), "<D><UnifacBinary><id1>1</id1><id2>2</id2></UnifacBinary></D>", "u");
    EXPECT_FALSE(KYRDataManager::LoadGroupDatabases(manager_, PathOf("grp")));
    EXPECT_EQ(manager_.Elements().size(), 1u);  // "-jo.bin" is missing: nothing after it
    EXPECT_TRUE(manager_.UnifacGroups().empty());

    WriteFile("grp-jo.bin", "<D><Joback><JobackID>3</JobackID><Tc>0.0141</Tc></Joback></D>");  // no key: plain
    EXPECT_TRUE(KYRDataManager::LoadGroupDatabases(manager_, PathOf("grp")));
    ASSERT_EQ(manager_.Elements().size(), 2u);
    EXPECT_EQ(manager_.Elements()[1].Symbol, "H");
    ASSERT_EQ(manager_.JobackGroups().size(), 1u);
    EXPECT_EQ(manager_.JobackGroups()[0].Tc, "0.0141");
    ASSERT_EQ(manager_.UnifacGroups().size(), 1u);
    ASSERT_EQ(manager_.UnifacBinaries().size(), 1u);
    EXPECT_EQ(manager_.UnifacBinaries()[0].Name2, "2");
    EXPECT_EQ(manager_.UnifacBinaries()[0].sourceOrdinal, -1);
    EXPECT_TRUE(manager_.Databases().empty());
}

TEST_F(KYRDataManagerTest, CriticalDataTable)
{
    manager_.KeyTable() = {{"dc.bin", "dk"}};
    WriteKeyedXmlFile(PathOf("dc.bin"),
                      "<D><DC><CASN>74-82-8</CASN><CriticalTemperature>190.56</CriticalTemperature></DC></D>", "dk");
    ASSERT_TRUE(KYRDataManager::LoadCriticalDataTable(manager_, PathOf("dc.bin")));
    ASSERT_EQ(manager_.CriticalData().size(), 1u);
    EXPECT_EQ(manager_.CriticalData()[0].CASN, "74-82-8");
    EXPECT_EQ(manager_.CriticalData()[0].CriticalTemperature, "190.56");
}

}  // namespace
