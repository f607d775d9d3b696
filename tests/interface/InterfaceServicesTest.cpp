// Interface tables, stored command texts, the amine constants and the
// callback sender, inside the test process.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/Logger.h"
#include "interface/PackageSystemTestSupport.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/InterfaceTables.h"
#include "interface/objects/StoreRecall.h"
#include "tovpkg.h"

namespace {

using pstest::RunningSystemTest;

TEST(InterfaceTables, CapeOpenLookUpIsExactAndEndsAtQuit)
{
    const auto& table = tov::CapeOpenConstantTable();
    EXPECT_STREQ(table.back().capeOpenName, "quit");
    EXPECT_STREQ(table.back().databaseName, "quit");
    // The closing row is part of the table, yet the look-up answers -1 for its name, so no caller
    // can be handed the end marker as a constant.
    EXPECT_EQ(tov::FindCapeOpenConstant("quit"), -1);
    EXPECT_EQ(tov::FindCapeOpenConstant("acentricFactor"), 0);
    // Case counts: a capital first letter is enough to turn index 0 into -1.
    EXPECT_EQ(tov::FindCapeOpenConstant("AcentricFactor"), -1);
    EXPECT_EQ(tov::FindCapeOpenConstant("vanderwaalsVolume"), 38);
    EXPECT_STREQ(table[static_cast<size_t>(tov::FindCapeOpenConstant("parachor"))].databaseName, "KYRParachor");
    int unavailable = 0;
    std::set<std::string> names;
    for (const auto& row : table) {
        ASSERT_NE(row.capeOpenName, nullptr);
        ASSERT_NE(row.databaseName, nullptr);
        names.insert(row.capeOpenName);
        // A database name of "-12321" is counted as unavailable. Such a row keeps its place in the
        // table, so the index found for a name still selects its own row.
        if (std::string(row.databaseName) == "-12321") ++unavailable;
    }
    // A set drops repeats, so equal sizes prove that no Cape-Open name, "quit" included, stands in
    // the table twice.
    EXPECT_EQ(names.size(), table.size());
    EXPECT_EQ(unavailable, 17);
}

TEST(InterfaceTables, PropertyKeywordsSitAtTheirIds)
{
    const auto& keywords = tov::PropertyTableKeywords();
    int filled = 0;
    for (const char* word : keywords) {
        ASSERT_NE(word, nullptr);
        // Unused ids are held by empty words rather than null pointers, so the list can be walked
        // without a null check; only the other 32 count as keywords.
        if (*word != '\0') ++filled;
    }
    EXPECT_EQ(filled, 32);
    // Ids start at -2, so -1 is a genuine answer (PRESSURE) and cannot mean "not found"; that is
    // -12321. The look-up is case-sensitive, and an empty word does not match one of the empty
    // places.
    const std::pair<const char*, int> cases[] = {
        {"TEMPERATURE", -2}, {"PRESSURE", -1},  {"MOLECULARWEIGHT", 0}, {"ENTHALPY", 8},  {"DPDVT", 24},
        {"IGFORMATION", 26}, {"DVDTP", 29},     {"PH", 39},             {"STDLIQDENSITY", 40},
        {"STDLIQVOLUME", 50}, {"VF", 53},       {"enthalpy", -12321},   {"", -12321},
    };
    for (const auto& [word, id] : cases) EXPECT_EQ(tov::FindPropertyTableKeyword(word), id) << word;
}

TEST(InterfaceTables, LightHydrocarbonListAndGibbsReactorLogger)
{
    const auto& cas = tov::LightHydrocarbonCasNumbers();
    EXPECT_STREQ(cas.front(), "74-82-8");
    EXPECT_STREQ(cas.back(), "78-78-4");
    EXPECT_EQ(std::set<std::string>(cas.begin(), cas.end()).size(), cas.size());
    ASSERT_NE(tov::GibbsReactorLogger(), nullptr);
    EXPECT_EQ(tov::GibbsReactorLogger()->Name(), "kyrthermo.GibbsReactor");
}

TEST(StoreRecallTexts, EntriesPerHandleInArrivalOrder)
{
    StoreRecall store;
    EXPECT_EQ(store.Get(0), "");
    store.Add(0, "KYRThermo", "KYRThermo A 1");
    store.Add(1, "KYRThermo", "KYRThermo X");
    store.Add(0, "KYRThermo", "KYRThermo B;2");
    // Each entry comes back as its first text, a blank, its second text and a semicolon. The
    // semicolon inside "B;2" passes through unchanged, and the entry of handle 1 that arrived in
    // between does not show.
    EXPECT_EQ(store.Get(0), "KYRThermo KYRThermo A 1;KYRThermo KYRThermo B;2;");
    store.Remove(0);
    // Handle 7 never had an entry; removing it must be harmless and leave handle 1 alone.
    store.Remove(7);
    EXPECT_EQ(store.Get(0), "");
    EXPECT_EQ(store.Get(1), "KYRThermo KYRThermo X;");
}

// The callback is a plain function and cannot capture locals, so its answer and the code it saw
// live at file level.
long gAnswer = 0;
long gSeen = 0;
long Answering(long* code)
{
    // Read before the overwrite below, so the test can check the code going in (10) and the one
    // coming back (55) separately.
    gSeen = *code;
    *code = 55;
    return gAnswer;
}

TEST(HostCallbackSender, WithoutACallbackNothingIsSent)
{
    CAPIInstance& api = TheAPIInstance();
    api.InitializeCallback(nullptr);
    LastMessage = "before";
    long code = 10;
    EXPECT_EQ(api.SendCallbackMessage("Starting calculations", &code), -1);
    EXPECT_EQ(LastMessage, "before");

    gAnswer = 3;
    gSeen = 0;
    api.InitializeCallback(&Answering);
    // Installing the callback must not call it.
    EXPECT_EQ(gSeen, 0);
    EXPECT_EQ(LastMessage, "before");
    // The callback receives only the code; the text is left in LastMessage, and the callback's own
    // answer becomes the return value.
    EXPECT_EQ(api.SendCallbackMessage("Starting calculations", &code), 3);
    EXPECT_EQ(gSeen, 10);
    EXPECT_EQ(code, 55);
    EXPECT_EQ(LastMessage, "Starting calculations");
    // The instance is shared by the whole process, so a callback left installed would still be
    // called in later tests.
    api.InitializeCallback(nullptr);
}

class AmineConstants : public RunningSystemTest {};

TEST_F(AmineConstants, SetTogetherAndRestored)
{
    const long pkg = Add();
    tov::AmineMassTransferConstants& amine = tov::AmineMassTransfer();
    long handled = -1;
    // Blanks before, between and after the two numbers are accepted.
    ASSERT_EQ(Api().TovSendKyrMessage(pkg, "USER", "AMINEMTCP", " 3.0   -0.1 ", handled, message), 0) << message;
    EXPECT_EQ(amine.first, 3.0);
    EXPECT_EQ(amine.second, -0.1);
    EXPECT_EQ(handled, 0);
    // Exactly two numbers are needed. "4.0 x" is the telling case: its first number is good, so
    // storing it before checking the second would leave first at 4.0.
    for (const char* bad : {"4.0", "4.0 x", "4.0 5.0 6.0", ""}) {
        EXPECT_EQ(Api().TovSendKyrMessage(pkg, "USER", "AMINEMTCP", bad, handled, message), TOV_E_FAIL) << bad;
        EXPECT_EQ(amine.first, 3.0) << bad;
        EXPECT_EQ(amine.second, -0.1) << bad;
    }
    // The keys are compared exactly.
    EXPECT_EQ(Api().TovSendKyrMessage(pkg, "user", "AMINEMTCPRESTORE", "", handled, message), 0);
    // The call with the lower-case key returned 0 but restored nothing, so a zero code alone does
    // not prove that a message took effect.
    EXPECT_EQ(amine.first, 3.0);
    ASSERT_EQ(Api().TovSendKyrMessage(pkg, "USER", "AMINEMTCPRESTORE", "", handled, message), 0);
    EXPECT_EQ(amine.first, 2.46);
    EXPECT_EQ(amine.second, -0.09538);
    EXPECT_EQ(handled, 0);
}

}  // namespace
