/*
 * Checks the list of flash classes from three sides: the list itself, the objects created from its
 * ids, and the loggers that belong to flash classes. Names and ids must map to each other both
 * ways, and ids that no class carries must give null. Creation depends on which classes are
 * registered in the test program, so those checks pass over a class that cannot be built. The
 * severity of return codes is tested here too.
 */
#include "flash/FlashCatalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "foundation/Logger.h"

namespace {

TEST(FlashReturnCodeSeverity, UsableFailuresAreTwo)
{
    // Zero and positive codes count as no failure. Of the negative codes tried, -2 and -3 give 2
    // and the others give 1.
    const struct {
        int code, severity;
    } cases[] = {{5, 0}, {0, 0}, {1, 0}, {-2, 2}, {-3, 2}, {-1, 1}, {-24, 1}, {-4, 1}, {-25, 1}};
    for (const auto& c : cases) EXPECT_EQ(FlashReturnCodeSeverity(c.code), c.severity) << c.code;
}

TEST(FlashCatalogue, NamesAndIdsAreUniqueAndGapsStayEmpty)
{
    std::set<std::string> names;
    std::set<int32_t> ids;
    // Starting from 0 and requiring each id to be greater than the one before proves that the list
    // is sorted by id.
    int32_t previous = 0;
    for (const FlashClassEntry& entry : FlashClassCatalogue()) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_TRUE(ids.insert(entry.classId).second) << entry.classId;
        EXPECT_GT(entry.classId, previous);
        previous = entry.classId;
        EXPECT_TRUE(IsFlashClassId(entry.classId)) << entry.classId;
        EXPECT_EQ(FlashClassIdByName(entry.name), entry.classId);
    }
    // The ids run from 30000 to 30043, which is 44 numbers, and three of them (30031, 30034 and
    // 30036) are gaps: 44 - 3 = 41.
    EXPECT_EQ(FlashClassCatalogue().size(), 41u);
    const struct {
        int32_t id;
        const char* name;
    } known[] = {{30000, "FlashPTn"}, {30033, "FlashPT2"}, {30032, "Flash2PhasePT"}, {30040, "v2_FlashPTn"},
                 {30042, "FlashFixedKPT"}, {30043, "FlashRxnPT"}};
    for (const auto& k : known) EXPECT_STREQ(FlashClassName(k.id), k.name) << k.id;
    // Besides the inner gaps, this tries the ids just outside the range at both ends, 29999 and
    // 30044.
    for (int32_t gap : {30031, 30034, 30036, 30044, 29999}) EXPECT_EQ(FlashClassName(gap), nullptr) << gap;
    EXPECT_EQ(FlashClassIdByName("flashpt2"), -1) << "names are exact";
    EXPECT_EQ(FlashClassIdByName(nullptr), -1);
}

TEST(FlashCatalogue, CreationByClassId)
{
    // Ids no class carries give no flash (unless a test of the selection
    // table has put a stand-in there).
    for (int32_t gap : {30031, 30034, 30036}) {
        int32_t version = 0;
        if (CObjectFactoryRegistry::Instance().FindLatestById(gap, version) == nullptr) {
            EXPECT_EQ(CreateFlashObject(0, gap, nullptr), nullptr) << gap;
        }
    }
    EXPECT_EQ(CreateFlashObject(0, 30044, nullptr), nullptr);
    // Every registered flash class is built under its catalogued name.
    for (const FlashClassEntry& entry : FlashClassCatalogue()) {
        std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, entry.classId, nullptr));
        // Null here means that the class is not registered in this program, which is no failure.
        if (!flash) continue;
        EXPECT_EQ(flash->GetOwnName(), entry.name);
        EXPECT_EQ(flash->GetClassId(), entry.classId);
        // The reactive flashes of kinds 10, 11 and 13 fix their kind whatever they were asked for.
        const bool fixedKind = entry.classId == 30010 || entry.classId == 30011 || entry.classId == 30013;
        // A class built directly by id normally keeps that id as its type, so 30033 reports 30033.
        // The fixed kinds report the short number instead, so 30010 reports 10.
        EXPECT_EQ(flash->FlashType(), fixedKind ? entry.classId - 30000 : entry.classId);
    }
    int32_t version = 0;
    // The skip comes after the loops so that their checks still run when this class is absent.
    if (CObjectFactoryRegistry::Instance().FindLatestById(30033, version) == nullptr)
        GTEST_SKIP() << "the two-phase PT flash is not registered in this build";
    std::unique_ptr<BasicFlashObject> pt2(CreateFlashObject(0, 30033, nullptr));
    ASSERT_NE(pt2, nullptr);
    EXPECT_EQ(pt2->GetOwnName(), "FlashPT2");
}

TEST(FlashCatalogue, ClassLoggersExistFromLoad)
{
    const struct {
        FlashClassLogger which;
        const char* name;
    } cases[] = {{FlashClassLogger::kLocalPHModel, "kyrthermo.LocalPHModel"},
                 {FlashClassLogger::kFlashDynPH, "kyrthermo.FlashDynPH"},
                 {FlashClassLogger::kTransportModels, "kyrthermo.Flash.FlashHV.TransportModels"},
                 {FlashClassLogger::kLocalPhase, "kyrthermo.LocalPhase"},
                 {FlashClassLogger::kLocalModel, "kyrthermo.LocalModel"}};
    for (const auto& c : cases) {
        Logger* logger = GetFlashClassLogger(c.which);
        ASSERT_NE(logger, nullptr) << c.name;
        EXPECT_EQ(logger->Name(), c.name);
        EXPECT_EQ(logger->Type(), kOrdinaryLogger);
        // Comparing pointers shows that asking by name returns the logger that already exists, not
        // a second one with the same name.
        EXPECT_EQ(Logger::GetOrCreate(kFlashLogger, c.name), logger);
    }
}

}  // namespace
