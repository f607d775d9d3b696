#include "flash/FlashClassTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "flash/FlashSettings.h"
#include "properties/framework/CObjectFactory.h"
#include "support/TempFolder.h"

namespace {

// Stand-ins for flash classes under the ids the catalogue leaves free, so
// they never take the place of a real flash class.
constexpr int32_t kFakeA = 30031;
constexpr int32_t kFakeB = 30034;
constexpr int32_t kFakeC = 30036;

struct FakeFlash {
    FlashCreationContext context;
    std::string name;
};

void* CreateFake(void* context, const std::string& name)
{
    return new FakeFlash{*static_cast<FlashCreationContext*>(context), name};
}

CObjectFactory fakeA("TestOnlyFlashA", &CreateFake, kFakeA, 0, 1);
CObjectFactory fakeB("TestOnlyFlashB", &CreateFake, kFakeB, 0, 1);
CObjectFactory fakeC("TestOnlyFlashC", &CreateFake, kFakeC, 0, 1);

// The flash object as the fake made it; null stays null.
std::unique_ptr<FakeFlash> AsFake(BasicFlashObject* flash)
{
    return std::unique_ptr<FakeFlash>(static_cast<FakeFlash*>(static_cast<void*>(flash)));
}

class FlashClassTableTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ResetFlashTypeTables();
        ResetFlashOptionsForTesting();
    }

    std::string Write(const std::string& text)
    {
        const std::string path = (folder_.Path() / "key.txt").string();
        std::ofstream(path) << text;
        return path;
    }

    tov::test::TempFolder folder_;
};

TEST_F(FlashClassTableTest, BuiltInTablesAreThereFromLoad)
{
    EXPECT_EQ(FlashTypeTableEntry(0, 0), 30000);
    EXPECT_EQ(FlashTypeTableEntry(0, 4), 30039);
    EXPECT_EQ(FlashTypeTableEntry(1, 4), 30023);
    EXPECT_EQ(FlashTypeTableEntry(2, 4), 30004);
    EXPECT_EQ(FlashTypeTableEntry(3, 21), 30041);
    EXPECT_EQ(FlashTypeTableEntry(1, 19), 30037);
    EXPECT_EQ(FlashTypeTableEntry(4, 0), kNoFlashClass);
    EXPECT_EQ(FlashTypeTableEntry(0, 22), kNoFlashClass);
    EXPECT_EQ(BackupFlashClass(30000), 30040);
}

TEST_F(FlashClassTableTest, MissingFileGivesTheNineBuiltInBackupPairs)
{
    LoadFlashTypeTables((folder_.Path() / "absent.txt").string());
    const int32_t pairs[][2] = {{30000, 30040}, {30040, 30000}, {30039, 30004}, {30004, 30039}, {30033, 30032},
                                {30002, 30001}, {30003, 30001}, {30021, 30020}, {30022, 30020}};
    int withBackup = 0;
    for (int32_t id = kFirstFlashClassId; id <= kLastFlashClassId; ++id)
        if (BackupFlashClass(id) != -1) ++withBackup;
    EXPECT_EQ(withBackup, 9);
    for (const auto& p : pairs) EXPECT_EQ(BackupFlashClass(p[0]), p[1]) << p[0];
    EXPECT_EQ(FlashTypeTableEntry(3, 4), 30039);
}

TEST_F(FlashClassTableTest, FileEntriesByName)
{
    LoadFlashTypeTables(Write("title line\n1 3 2 0\n"
                              "PT TestOnlyFlashA TestOnlyFlashB NoSuchFlashClass\n"
                              "PV -32767 TestOnlyFlashC TestOnlyFlashA\n"));
    EXPECT_EQ(FlashTypeTableEntry(0, 0), kFakeA);
    EXPECT_EQ(FlashTypeTableEntry(1, 0), kFakeB);
    EXPECT_EQ(FlashTypeTableEntry(2, 0), kFakeA);  // unknown name: the row's version-0 class
    EXPECT_EQ(FlashTypeTableEntry(3, 0), kFakeA);  // beyond the announced columns
    EXPECT_EQ(FlashTypeTableEntry(0, 1), 30001);  // "-32767" is no class name here: fallback
    EXPECT_EQ(FlashTypeTableEntry(1, 1), kFakeC);
    EXPECT_EQ(FlashTypeTableEntry(0, 2), 30002);  // rows not in the file keep the built-in classes
    EXPECT_EQ(BackupFlashClass(30000), -1);        // a file without pairs: no backups
}

TEST_F(FlashClassTableTest, FileEntriesByNumber)
{
    LoadFlashTypeTables(Write("title\n0 1 3 0\n"
                              "PT 30031\n"
                              "PV -32767\n"
                              "BubT -5\n"));
    for (int version = 0; version < kFlashVersionCount; ++version) {
        EXPECT_EQ(FlashTypeTableEntry(version, 0), kFakeA) << version;  // one column fills all four
        EXPECT_EQ(FlashTypeTableEntry(version, 1), kNoFlashClass) << version;
        EXPECT_EQ(FlashTypeTableEntry(version, 2), 30002) << version;
    }
}

// A class id of 0 or a property-class name would make the factory build a
// property object and hand it out as a flash.
TEST_F(FlashClassTableTest, EntriesThatAreNoFlashClassFallBack)
{
    LoadFlashTypeTables(Write("title\n0 2 1 0\nPT 0 12\n"));
    EXPECT_EQ(FlashTypeTableEntry(0, 0), 30000);
    EXPECT_EQ(FlashTypeTableEntry(1, 0), 30000);
    LoadFlashTypeTables(Write("title\n1 1 1 0\nPT TovStdPengRobinsonLnFugCoef\n"));
    EXPECT_EQ(FlashTypeTableEntry(0, 0), 30000);
}

TEST_F(FlashClassTableTest, BackupPairs)
{
    LoadFlashTypeTables(Write("title\n0 1 0 5\n30000 30000\n29999 30001\n5 30001\n30031 30034\n30044 30001\n"));
    EXPECT_EQ(BackupFlashClass(30000), -1);
    EXPECT_EQ(BackupFlashClass(30001), -1);
    EXPECT_EQ(BackupFlashClass(30005), 30001);
    EXPECT_EQ(BackupFlashClass(kFakeA), kFakeB);
    EXPECT_EQ(FlashTypeTableEntry(0, 0), 30000);

    LoadFlashTypeTables(Write("title\n1 0 0 1\nTestOnlyFlashB TestOnlyFlashC\n"));
    EXPECT_EQ(BackupFlashClass(kFakeB), kFakeC);
    EXPECT_EQ(BackupFlashClass(kFakeA), -1);  // nothing of the previous file stays
}

TEST_F(FlashClassTableTest, DamagedFilesKeepTheBuiltInTypesWithoutBackups)
{
    for (const char* text : {"", "title only\n", "title\n1 2 x 0\n"}) {
        LoadFlashTypeTables(Write(text));
        EXPECT_EQ(FlashTypeTableEntry(0, 0), 30000) << text;
        EXPECT_EQ(FlashTypeTableEntry(1, 0), 30019) << text;
        EXPECT_EQ(BackupFlashClass(30000), -1) << text;
    }
    // Counts past any real table are refused with the header; the reads
    // would otherwise count out the announced rows long after the end.
    for (const char* text : {"x\n0 0 99999999999999 0\n", "x\n0 99999999999999 1 0\nPT 30031\n",
                             "x\n0 1 1 99999999999999\nPT 30031\n", "x\n0 1 1025 0\nPT 30031\n",
                             "x\n0 1 1 99999999999999999999999\nPT 30031\n"}) {
        LoadFlashTypeTables(Write(text));
        EXPECT_EQ(FlashTypeTableEntry(0, 0), 30000) << text;
        EXPECT_EQ(FlashTypeTableEntry(1, 0), 30019) << text;
        EXPECT_EQ(BackupFlashClass(30000), -1) << text;
    }
    // A short file: rows and pairs that are not there are skipped.
    LoadFlashTypeTables(Write("title\n0 2 5 3\nPT 30031"));
    EXPECT_EQ(FlashTypeTableEntry(0, 0), kFakeA);
    EXPECT_EQ(FlashTypeTableEntry(1, 0), 30019);
    EXPECT_EQ(FlashTypeTableEntry(0, 1), 30001);
    // Counts within the ceiling that the file does not hold: the load ends
    // at the end of the file with what it read.
    LoadFlashTypeTables(Write("title\n0 1 1024 1024\nPT 30031\nPV 30034\n30000"));
    EXPECT_EQ(FlashTypeTableEntry(0, 0), kFakeA);
    EXPECT_EQ(FlashTypeTableEntry(3, 0), kFakeA);
    EXPECT_EQ(FlashTypeTableEntry(0, 1), kFakeB);
    EXPECT_EQ(FlashTypeTableEntry(0, 2), 30002);
    EXPECT_EQ(BackupFlashClass(30000), -1);
}

TEST_F(FlashClassTableTest, CreationByTypeVersionAndClassId)
{
    LoadFlashTypeTables(Write("title\n0 2 2 1\nPT 30034 30031\nPV -32767 30036\n30031 30036\n"));
    int parentMarker = 0;
    auto* parent = static_cast<BasicFlashObject*>(static_cast<void*>(&parentMarker));

    auto a = AsFake(CreateFlashObject(1, 0, parent));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "TestOnlyFlashA");
    EXPECT_EQ(a->context.type, 0);
    EXPECT_EQ(a->context.version, 1);
    EXPECT_EQ(a->context.parent, parent);

    // A version outside 0 .. 3 takes the process default, read at each call.
    FlashOptions().defaultFlashVersion = 1;
    auto fromDefault = AsFake(CreateFlashObject(7, 0, nullptr));
    ASSERT_NE(fromDefault, nullptr);
    EXPECT_EQ(fromDefault->name, "TestOnlyFlashA");
    EXPECT_EQ(fromDefault->context.version, 1);
    FlashOptions().defaultFlashVersion = 9;  // nonsense default: version 0
    auto fromBadDefault = AsFake(CreateFlashObject(-1, 0, nullptr));
    ASSERT_NE(fromBadDefault, nullptr);
    EXPECT_EQ(fromBadDefault->name, "TestOnlyFlashB");

    // A class id as the type, whatever the table says.
    auto direct = AsFake(CreateFlashObject(0, kFakeC, nullptr));
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->name, "TestOnlyFlashC");
    EXPECT_EQ(direct->context.type, kFakeC);

    EXPECT_EQ(CreateFlashObject(0, 1, nullptr), nullptr);      // no flash for the type
    EXPECT_EQ(CreateFlashObject(0, 30050, nullptr), nullptr);  // not a flash class id
    EXPECT_EQ(CreateFlashObject(0, 25, nullptr), nullptr);
    EXPECT_EQ(CreateFlashObject(0, -3, nullptr), nullptr);

    auto backup = AsFake(CreateBackupFlashObject(kFakeA, 0, 1, parent));
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->name, "TestOnlyFlashC");
    EXPECT_EQ(backup->context.type, 0);
    EXPECT_EQ(backup->context.version, 1);
    EXPECT_EQ(backup->context.parent, parent);
    EXPECT_EQ(CreateBackupFlashObject(kFakeB, 0, 0, nullptr), nullptr);  // no backup
    EXPECT_EQ(CreateBackupFlashObject(12, 0, 0, nullptr), nullptr);
}

TEST(PowInt, Values)
{
    struct Case {
        double x;
        int n;
        double expected;
    } cases[] = {{2.0, -3, 0.125}, {7.5, 0, 1.0}, {0.0, 0, 1.0}, {3.0, 5, 243.0}, {-2.0, 3, -8.0}, {10.0, -1, 0.1},
                 {1.0000001, 1 << 20, std::pow(1.0000001, 1 << 20)}};
    for (const Case& c : cases)
        EXPECT_NEAR(PowInt(c.x, c.n), c.expected, 1e-9 * std::fabs(c.expected)) << c.x << "^" << c.n;
}

}  // namespace
