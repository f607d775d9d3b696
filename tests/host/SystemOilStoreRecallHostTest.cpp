// An oil stored and recalled through the oil export is the oil that was
// stored: the same text when stored again, the same pseudo-components in the
// recalling package, the same flash. Older texts with seven-decimal reals
// still read. A text cut short, or one whose install fails, recalls nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "OilHostSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;
using hosttest::OilReply;
using hosttest::SplitText;

// Plain scans, not <regex>: GCC 12 warns inside <regex> in the sanitizer build.

// A real as the writer gives it, d.dddddddddddddddde+ddd, starting at at.
bool IsLongRealAt(const std::string& text, size_t at)
{
    auto digits = [&](size_t from, size_t count) {
        for (size_t k = from; k < from + count; ++k)
            if (k >= text.size() || !std::isdigit(static_cast<unsigned char>(text[k]))) return false;
        return true;
    };
    return digits(at, 1) && at + 22 < text.size() && text[at + 1] == '.' && digits(at + 2, 16) &&
           text[at + 18] == 'e' && (text[at + 19] == '+' || text[at + 19] == '-') && digits(at + 20, 3);
}

constexpr size_t kLongRealLength = 23;

// Every such real cut to seven decimals, as the earlier writer gave them.
std::string WithSevenDecimalReals(const std::string& text)
{
    std::string cut;
    for (size_t at = 0; at < text.size();) {
        if (IsLongRealAt(text, at)) {
            cut += text.substr(at, 9) + text.substr(at + 18, 5);
            at += kLongRealLength;
        } else {
            cut += text[at++];
        }
    }
    return cut;
}

long LongRealCount(const std::string& text)
{
    long count = 0;
    for (size_t at = 0; at < text.size();) {
        if (IsLongRealAt(text, at)) {
            ++count;
            at += kLongRealLength;
        } else {
            ++at;
        }
    }
    return count;
}

// The text less everything from the first begin marker to the last end
// marker of its line, both markers included, with one blank for it.
std::string WithoutSpan(const std::string& text, const std::string& begin, const std::string& end)
{
    const size_t from = text.find(begin);
    if (from == std::string::npos) return text;
    const size_t line = text.find('\n', from);
    const size_t to = text.rfind(end, line == std::string::npos ? std::string::npos : line - 1);
    if (to == std::string::npos || to < from + begin.size()) return text;
    return text.substr(0, from) + " " + text.substr(to + end.size());
}

class OilStoreRecallHost : public hosttest::OilSession {
protected:
    // A second package with the session's compounds.
    long AddPackage()
    {
        long handle = -1, code = -1;
        TovAddPkgFromName("Peng-Robinson", &handle, &code);
        EXPECT_EQ(code, 0) << Message();
        for (const char* name : {"Methane", "Ethane", "Propane"}) {
            TovAddCompound(&handle, name, &code);
            EXPECT_EQ(code, 0) << name << ": " << Message();
        }
        return handle;
    }

    std::string SendOn(long handle, const std::string& command, const std::string& input = "")
    {
        const OilReply r = OilOn(handle, command, input);
        EXPECT_EQ(r.code, 0) << command << ": " << r.text << " / " << r.status << " / " << Message();
        return r.text;
    }

    std::vector<std::string> NamesOf(long handle)
    {
        long count = -1, code = -1;
        TovGetSelectedCompoundCount(&handle, &count, &code);
        std::vector<std::string> names;
        for (long i = 0; i < count; ++i) {
            char buffer[256] = {};
            const long size = sizeof buffer;
            TovSelectedCompoundStringProperty(&handle, &i, "Name", buffer, &size, &code);
            EXPECT_EQ(code, 0) << Message();
            names.emplace_back(buffer);
        }
        return names;
    }

    // Phase fractions of a PT flash (one liquid) of z on the package.
    std::vector<double> Flash(long handle, const std::vector<double>& z, double T, double P)
    {
        long code = -1;
        std::vector<long> objects(3, -1);
        const long overall = 6, unitSet = 0;
        for (long& obj : objects) {
            TovRegisterObject(&handle, "x", &obj, &code);
            EXPECT_EQ(code, 0) << Message();
            TovDefineObject(&handle, &obj, &overall, &P, &T, z.data(), &unitSet, &code);
            EXPECT_EQ(code, 0) << Message();
        }
        const long init = 0, kind = 0, liquids = 1, solid = 0, others = 0;
        std::vector<double> fractions(2, -1.0);
        TovEquilibriumObjectFlash(&handle, &init, &kind, &liquids, &solid, &others, &objects[0], &objects[1],
                                  fractions.data(), &code);
        EXPECT_GE(code, 0) << Message();
        return fractions;
    }

    // The session's oil: one assay of the test crude (LD60 845, MW 240,
    // default range set) with a user distribution, cut and installed.
    void InstallCrude()
    {
        Send("AddOil Crude1");
        Send("AddAssay Crude1 A1");
        Send("CreateDistribution Crude1 A1 Sulfur");
        for (const char* point : {"0 0.1", "50 0.8", "100 2.5"})
            Send(std::string("EditDistribution Crude1 A1 Sulfur AddPoint ") + point);
        Send("EditDistribution Crude1 A1 Sulfur e1 0.3333333333333333");
        CutAssay("Crude1", "A1", {"LD60 845", "MW 240"});
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(CutNames("Crude1", "A1").size(), 20u);
        Send("InstallOil Crude1 A1");
    }

    long CountOf(long handle)
    {
        long count = -1, code = -1;
        TovGetSelectedCompoundCount(&handle, &count, &code);
        EXPECT_EQ(code, 0) << Message();
        return count;
    }

    // InstallCrude plus a second oil with its own cut and installed assay.
    void InstallTwoCrudes()
    {
        InstallCrude();
        ASSERT_FALSE(HasFatalFailure());
        CutAssay("Crude2", "B1", {"MW 300"});
        ASSERT_FALSE(HasFatalFailure());
        Send("InstallOil Crude2 B1");
    }

    // An oil of its own on another package: the test crude, cut, and
    // installed when asked.
    void InstallOwnOil(long handle, const std::string& oil, const std::string& assay, bool install)
    {
        SendOn(handle, "AddOil " + oil);
        SendOn(handle, "AddAssay " + oil + " " + assay);
        SendOn(handle, "AssayBulkValue " + oil + " " + assay + " LD60 870");
        for (const hosttest::TbpPoint& p : hosttest::kCrudeTbp)
            SendOn(handle, "AddDistillationCurve " + oil + " " + assay + " " + std::to_string(p.percent) + " " +
                               std::to_string(p.kelvin));
        SendOn(handle, "Cut " + oil + " " + assay);
        if (install) SendOn(handle, "InstallOil " + oil + " " + assay);
    }

    // The oil manager's stored collection without the reply and status of
    // the command before the store.
    std::string Collection(long handle)
    {
        const std::string text = SendOn(handle, "Store");
        return WithoutSpan(text, " BeginOilCollectionResults ", " EndOilCollectionStatus ");
    }

    std::string DistributionNames(long handle)
    {
        std::vector<char> names(1 << 16);
        const long size = static_cast<long>(names.size());
        long code = -1;
        TovGetUserDistributionNames(&handle, names.data(), &size, &code);
        EXPECT_EQ(code, 0) << Message();
        return names.data();
    }

    // The oil's composition with a share of methane: two phases at 450 K, 500 kPa.
    std::vector<double> Feed()
    {
        std::vector<double> z = Composition("Crude1", "A1");
        z.at(0) += 0.4;
        double sum = 0.0;
        for (double v : z) sum += v;
        for (double& v : z) v /= sum;
        return z;
    }
};

// Where two texts part, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    const size_t from = k < 60 ? 0 : k - 60;
    return "at " + std::to_string(k) + ":\n  " + a.substr(from, 120) + "\n  " + b.substr(from, 120);
}

TEST_F(OilStoreRecallHost, StoreRecallStoreGivesTheSameTextPackageAndFlash)
{
    InstallCrude();
    ASSERT_FALSE(HasFatalFailure());
    const std::string first = Send("Store");
    // The assay report is a free text with runs of blanks.
    ASSERT_NE(first.find("   "), std::string::npos);

    const long second = AddPackage();
    const OilReply recalled = OilOn(second, "Recall", first);
    ASSERT_EQ(recalled.code, 0) << recalled.text << " / " << Message();
    EXPECT_EQ(NamesOf(second), NamesOf(pkg));
    const std::string again = SendOn(second, "Store");
    EXPECT_EQ(again.size(), first.size());
    EXPECT_TRUE(again == first) << FirstDifference(first, again);
    // And the cycle stays put.
    const long third = AddPackage();
    SendOn(third, "Recall", again);
    EXPECT_TRUE(SendOn(third, "Store") == first);

    // The recalled package holds the same compounds with the same values,
    // the same distribution, and flashes alike.
    for (const char* command : {"GetOilComposition Crude1 A1", "PseudoList Crude1 A1"})
        EXPECT_EQ(SendOn(second, command), Send(command)) << command;
    std::vector<char> original(8192), copy(8192);
    const long size = 8192;
    long code = -1;
    TovGetUserDistributionData(&pkg, original.data(), &size, "Crude1", "A1", "Sulfur", &code);
    EXPECT_EQ(code, 0) << Message();
    TovGetUserDistributionData(&second, copy.data(), &size, "Crude1", "A1", "Sulfur", &code);
    EXPECT_EQ(code, 0) << Message();
    EXPECT_STREQ(copy.data(), original.data());
    EXPECT_GT(std::string(original.data()).size(), 100u);

    const std::vector<double> z = Feed();
    const std::vector<double> expected = Flash(pkg, z, 450.0, 500.0);
    ASSERT_GT(expected[0], 0.01);
    ASSERT_LT(expected[0], 0.99);
    const std::vector<double> got = Flash(second, z, 450.0, 500.0);
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-12) << k;
}

TEST_F(OilStoreRecallHost, ATextWithSevenDecimalRealsStillReads)
{
    InstallCrude();
    ASSERT_FALSE(HasFatalFailure());
    const std::string stored = Send("Store");
    // The reals as the earlier writer gave them: seven decimals.
    const std::string old = WithSevenDecimalReals(stored);
    ASSERT_LT(old.size(), stored.size());

    const long second = AddPackage();
    const OilReply recalled = OilOn(second, "Recall", old);
    ASSERT_EQ(recalled.code, 0) << recalled.text << " / " << Message();
    EXPECT_EQ(NamesOf(second), NamesOf(pkg));
    const std::vector<double> z = Feed();
    const std::vector<double> expected = Flash(pkg, z, 450.0, 500.0);
    const std::vector<double> got = Flash(second, z, 450.0, 500.0);
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-5) << k;
    // Stored again, every real is written in the long form.
    const std::string restored = SendOn(second, "Store");
    EXPECT_GT(LongRealCount(stored), 0);
    EXPECT_EQ(LongRealCount(restored), LongRealCount(stored));
}

// Store puts the reply before it into the text, but never a text it stored
// itself: stores in a row, with a size query between, and a store after a
// recall all give one text.
TEST_F(OilStoreRecallHost, StoresInARowAndAfterARecallGiveOneText)
{
    InstallTwoCrudes();
    ASSERT_FALSE(HasFatalFailure());
    const std::string first = Send("Store");
    EXPECT_TRUE(Send("Store") == first) << FirstDifference(first, Send("Store"));
    Send("SizeOfResults");
    Send("RestoreResultsAfterGettingSize");
    const std::string third = Send("Store");
    EXPECT_EQ(third.size(), first.size());
    EXPECT_TRUE(third == first) << FirstDifference(first, third);

    const long second = AddPackage();
    ASSERT_EQ(OilOn(second, "Recall", first).code, 0) << Message();
    const std::string recalled = SendOn(second, "Store");
    EXPECT_TRUE(recalled == first) << FirstDifference(first, recalled);
    EXPECT_TRUE(SendOn(second, "Store") == first);
}

// A text that ends before its closing words is refused with the code of a
// text that is no oil, and the package and its oils stay as they were: no
// compound added, no oil half read. The cut points sample the whole text,
// inside words and values too, and the last words.
TEST_F(OilStoreRecallHost, ATextCutShortRecallsNothing)
{
    InstallTwoCrudes();
    ASSERT_FALSE(HasFatalFailure());
    const std::string stored = Send("Store");
    ASSERT_EQ(stored.compare(stored.size() - 18, 18, " EndOilCollection "), 0);
    const long whole = CountOf(pkg);
    ASSERT_GT(whole, 40);

    std::vector<size_t> cuts;
    const size_t step = stored.size() / 97;
    for (size_t k = 1; k < stored.size() - 2; k += step) cuts.push_back(k);
    for (size_t back : {2, 3, 17, 18, 19, 26}) cuts.push_back(stored.size() - back);
    const size_t lastAssayEnd = stored.rfind("EndAssay");
    cuts.push_back(lastAssayEnd + 3);
    cuts.push_back(stored.rfind("EndOil ") + 7);  // after the last oil: only the collection's end is missing

    const long target = AddPackage();
    for (size_t cut : cuts) {
        const OilReply r = OilOn(target, "Recall", stored.substr(0, cut));
        EXPECT_EQ(r.code, TOV_S_OIL_REPORTED_FAILURE) << cut << ": " << r.text;
        EXPECT_EQ(r.status, "Error") << cut;
        EXPECT_EQ(CountOf(target), 3) << cut;
        EXPECT_EQ(SendOn(target, "GetNumberOfOils"), "0") << cut;
    }
    // Whole, the same text recalls both oils and their compounds.
    const OilReply r = OilOn(target, "Recall", stored);
    EXPECT_EQ(r.code, 0) << r.text << " / " << Message();
    EXPECT_EQ(CountOf(target), whole);
    EXPECT_EQ(SendOn(target, "GetNumberOfOils"), "2");
}

// An installed assay that cannot be installed again ends the recall with
// the install's message: here a text whose cuts were taken out.
TEST_F(OilStoreRecallHost, AnAssayThatCannotBeInstalledAgainFailsTheRecall)
{
    InstallCrude();
    ASSERT_FALSE(HasFatalFailure());
    std::string stored = Send("Store");
    const size_t from = stored.find(" BegincmpSize ");
    const size_t to = stored.find(" BegincurveSize ", from);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    stored.replace(from, to - from, " BegincmpSize  0  EndcmpSize ");

    const long second = AddPackage();
    const OilReply r = OilOn(second, "Recall", stored);
    EXPECT_EQ(r.code, TOV_E_FAIL);
    EXPECT_EQ(r.status, "Error");
    EXPECT_EQ(r.text, "Error installing the recalled assay A1 of oil Crude1: Error processing Install oil command. "
                      "Oil has not been cut");
    EXPECT_EQ(Message(), r.text);
    EXPECT_EQ(NamesOf(second).size(), 3u);  // the package's own compounds only
    EXPECT_EQ(SendOn(second, "GetNumberOfOils"), "0");
}

// An install that fails after the whole text was read undoes the recall:
// the compounds and distributions of the assays installed before the
// failing one go, the recalled oils go, and the package's own oil, its
// compounds and its composition stay as they were. A reference-fluid
// package refuses every cut; a text whose second oil lost its cuts fails
// after the first oil's compounds were added.
TEST_F(OilStoreRecallHost, ARecallWhoseInstallFailsLeavesThePackageAsItWas)
{
    InstallTwoCrudes();
    ASSERT_FALSE(HasFatalFailure());
    const std::string stored = Send("Store");
    std::string uncut = stored;
    const size_t from = uncut.find(" BegincmpSize ", uncut.find("BeginOilName Crude2"));
    const size_t to = uncut.find(" BegincurveSize ", from);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    uncut.replace(from, to - from, " BegincmpSize  0  EndcmpSize ");

    struct Case {
        const char* package;
        const std::string& text;
        bool installsOwnOil;
        const char* failure;
    };
    const Case cases[] = {
        {"KYRRefprop", stored, false,
         "Error installing the recalled assay A1 of oil Crude1: Hypothetical compounds and oils not allowed in "
         "KYRRefProp"},
        {"Peng-Robinson", uncut, true,
         "Error installing the recalled assay B1 of oil Crude2: Error processing Install oil command. Oil has not "
         "been cut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        long target = -1, code = -1;
        TovAddPkgFromName(c.package, &target, &code);
        ASSERT_EQ(code, 0) << Message();
        if (c.installsOwnOil)
            for (const char* name : {"Methane", "Ethane", "Propane"}) {
                TovAddCompound(&target, name, &code);
                ASSERT_EQ(code, 0) << name << ": " << Message();
            }
        InstallOwnOil(target, "Own", "O1", c.installsOwnOil);
        const std::vector<std::string> names = NamesOf(target);
        const std::string collection = Collection(target);
        const std::string composition = c.installsOwnOil ? SendOn(target, "GetOilComposition Own O1") : "";
        const std::string distributions = DistributionNames(target);

        const OilReply r = OilOn(target, "Recall", c.text);
        EXPECT_EQ(r.code, TOV_E_FAIL);
        EXPECT_EQ(r.status, "Error");
        EXPECT_EQ(r.text, c.failure);
        EXPECT_EQ(NamesOf(target), names);
        EXPECT_EQ(SendOn(target, "GetOilNames"), "Own;");
        const std::string after = Collection(target);
        EXPECT_TRUE(after == collection) << FirstDifference(collection, after);
        if (c.installsOwnOil) {
            EXPECT_EQ(SendOn(target, "GetOilComposition Own O1"), composition);
        }
        EXPECT_EQ(DistributionNames(target), distributions);
        if (!c.installsOwnOil) continue;

        // The whole text then recalls both oils beside the package's own.
        const OilReply whole = OilOn(target, "Recall", stored);
        EXPECT_EQ(whole.code, 0) << whole.text << " / " << Message();
        EXPECT_EQ(CountOf(target), static_cast<long>(names.size()) + CountOf(pkg) - 3);
        EXPECT_EQ(SendOn(target, "GetOilNames"), "Own;Crude1;Crude2;");
        EXPECT_NE(DistributionNames(target), distributions);
    }
}

// A refused command leaves its reply and status, which name the command as
// failed, for the next store to keep in its text. That text still recalls
// the whole collection (oil, cut assay, blend, distribution, installed
// compounds), and a store, recall and store gives it back unchanged, also
// when the refused command named a closing word of the text.
TEST_F(OilStoreRecallHost, AStoreAfterARefusedCommandRecallsTheSameCollection)
{
    InstallCrude();
    ASSERT_FALSE(HasFatalFailure());
    Send("AddBlend Crude1 Mix 1 A1");
    for (const char* refused :
         {"CalculateBlend Crude1 NoSuchBlend", "AddRangeToRangeSet Crude1 NoSet X", "AssayBulkValue Crude1 A1 LD60 nan",
          "CalculateBlend Crude1 EndOilCollectionResults", "CalculateBlend Crude1 EndOilCollectionStatus"}) {
        SCOPED_TRACE(refused);
        // The stored case is what the collection is: a refusal between two
        // stores leaves no reply or status of its own in the second.
        const std::string before = Send("Store");
        EXPECT_EQ(Oil(refused).code, TOV_E_FAIL);
        const std::string stored = Send("Store");
        EXPECT_EQ(stored.find("Exception found executing command"), std::string::npos);
        EXPECT_TRUE(stored == before) << FirstDifference(before, stored);

        long second = AddPackage();
        const OilReply r = OilOn(second, "Recall", stored);
        ASSERT_EQ(r.code, 0) << r.text << " / " << r.status;
        const std::string again = SendOn(second, "Store");
        EXPECT_TRUE(again == stored) << FirstDifference(stored, again);
        long third = AddPackage();
        ASSERT_EQ(OilOn(third, "Recall", again).code, 0);
        EXPECT_TRUE(SendOn(third, "Store") == stored);
        EXPECT_EQ(SendOn(second, "GetOilNames"), "Crude1;");
        EXPECT_EQ(NamesOf(second), NamesOf(pkg));
        EXPECT_EQ(DistributionNames(second), DistributionNames(pkg));
        long code = -1;
        for (long* handle : {&second, &third}) TovDeletePkg(handle, &code);
    }
}

// A word the reader does not know, in the collection, in an oil or after
// the collection's end, is data of a writer this reader cannot keep: the
// recall takes what it knows and answers the warning code with the skipped
// word named in the status, a long word shortened.
TEST_F(OilStoreRecallHost, ARecallNamesTheWordsItSkips)
{
    InstallCrude();
    ASSERT_FALSE(HasFatalFailure());
    const std::string stored = Send("Store");
    const std::string head = " BeginOilVersion  1  EndOilVersion  BeginOilCollection ";
    const std::string longWord(100000, 'W');
    std::string inOil = stored;
    const size_t name = inOil.find(" EndOilName ");
    ASSERT_NE(name, std::string::npos);
    inOil.insert(name + 12, " Frob ");
    const struct {
        const char* what;
        std::string text;
        std::string reply, named;
        long oils;
    } cases[] = {
        {"in an empty collection", head + " Frob  EndOilCollection ", "Empty Oil", "Frob", 0},
        {"a 100 kB word", head + " " + longWord + "  EndOilCollection ", "Empty Oil", longWord.substr(0, 40) + "...",
         0},
        {"before the collection", " BeginOilVersion  1  EndOilVersion  Frob  BeginOilCollection  EndOilCollection ",
         "Empty Oil", "Frob", 0},
        {"in an oil", inOil, "", "Frob", 1},
        {"after the collection", stored + " Frob ", "", "Frob", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const long target = AddPackage();
        const OilReply r = OilOn(target, "Recall", c.text);
        EXPECT_EQ(r.code, TOV_S_OIL_SKIPPED_WORDS);
        EXPECT_EQ(r.text.substr(0, c.reply.size()), c.reply);
        EXPECT_NE(r.status.find("1 word it does not know: " + c.named), std::string::npos) << r.status;
        EXPECT_LT(r.status.size(), 200u);
        EXPECT_EQ(Message(), r.status);
        EXPECT_EQ(SendOn(target, "GetNumberOfOils"), std::to_string(c.oils));
        if (c.oils > 0) {
            EXPECT_EQ(NamesOf(target), NamesOf(pkg));
        }
        long code = -1;
        TovDeletePkg(&target, &code);
    }
}

// A recalled oil named as one the package holds gives its assays to the
// first oil of that name beside an empty second one; a recall refused as cut
// short takes everything back, the assays it gave to the package's own oil
// too, so the next store is the store before it.
TEST_F(OilStoreRecallHost, ARecallIntoAPackageHoldingTheSameOilIsWholeOrNothing)
{
    InstallCrude();
    ASSERT_FALSE(HasFatalFailure());
    const std::string stored = Send("Store");
    const long compounds = CountOf(pkg);
    const std::vector<std::string> assays = SplitText(Send("GetAssayNames Crude1"));
    for (const size_t cut : {stored.size() / 2, stored.rfind("EndAssay") + 3, stored.rfind("EndOil ") + 7}) {
        SCOPED_TRACE(cut);
        const std::string before = Send("Store");
        const OilReply r = Oil("Recall", stored.substr(0, cut));
        EXPECT_EQ(r.code, TOV_S_OIL_REPORTED_FAILURE) << r.text;
        const std::string again = Send("Store");
        EXPECT_TRUE(again == before) << FirstDifference(before, again);
        EXPECT_EQ(SplitText(Send("GetAssayNames Crude1")), assays);
        EXPECT_EQ(CountOf(pkg), compounds);
    }
    const OilReply whole = Oil("Recall", stored);
    EXPECT_EQ(whole.code, 0) << whole.text << " / " << whole.status;
    EXPECT_EQ(Send("GetOilNames"), "Crude1;Crude1;");
    EXPECT_GT(SplitText(Send("GetAssayNames Crude1")).size(), assays.size());
}

}  // namespace
