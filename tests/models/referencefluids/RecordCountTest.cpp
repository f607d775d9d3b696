// Counts in equation-form sections are written as numbers of any kind; one
// that is no whole number within the form's range (3e33 once reached an
// out-of-range cast) refuses the section with a message naming it, in the
// compact records and in the fluid files alike.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "models/referencefluids/PureBWR.h"
#include "models/referencefluids/PureCPP.h"
#include "models/referencefluids/PureECS.h"
#include "models/referencefluids/PureFEQ.h"

namespace {

struct BadCount {
    const char* written;
    const char* refusal;  // the value as the message gives it, and the rule
};
// The message prints the parsed number and not its text, so 3e33 comes back as 3e+33. The four
// entries reach three rules: ceiling, sign and wholeness. A nan compares false with both a ceiling
// and 0, and is expected under the wholeness rule.
constexpr BadCount kBadCounts[] = {
    {"3e33", "3e+33 is above the ceiling"},
    {"-1", "-1 must not be negative"},
    {"2.5", "2.5 must be a whole number"},
    {"nan", "nan must be a whole number"},
};

using Counts = std::vector<std::string>;

// The counts of a section with the one at position replaced.
Counts WithCount(Counts counts, size_t position, const char* value)
{
    // A position past the end leaves the list unchanged, so a wrong position would test the good
    // section instead of a bad count.
    if (position < counts.size()) counts[position] = value;
    return counts;
}

// The text ends with a blank as well, so the record builders can append the next number directly
// after the last count.
std::string Joined(const Counts& counts)
{
    std::string text;
    for (const std::string& c : counts) text += c + " ";
    return text;
}

// Each section reads one term when its counts are left as they are.
const Counts kFeqCounts{"1", "5", "0", "0", "0", "0"};
const Counts kCppCounts{"1", "0", "0", "0", "0", "0", "0"};
const Counts kBwrCount{"32"};
const Counts kEcsCounts{"1", "0", "0", "0"};

// The counts go in right after 8.314, and the five numbers behind them are the one term. That text
// stays fixed when a count is replaced, so the count is the sole difference from the accepted
// record.
std::string FeqRecord(const std::string& counts)
{
    return "100. 500. 1000. 30. CPP 10. 100. 1. 20. 200. 0.1 300. 5000. 10. 300. 10. 8.314 " + counts +
           "0.25 1. 1. 0. 1.";
}

std::string CppRecord(const std::string& counts) { return "100. 1000. 0. 0. 1. 8.31451 " + counts + "4. 0."; }

// Holds the numbers of FeqRecord in the same order, laid out in labelled lines. The blank that
// Joined leaves at the end separates the last count from its label.
std::string FeqFile(const std::string& counts)
{
    return "#EOS\nFEQ\n100. !Tmin\n500. !Tmax\n1000. !Pmax\n30. !Dmax\nCPP !Cp0\n10. !M\n100. !Ttp\n1. !Ptp\n"
           "20. !Dtp\n200. !Tnbp\n0.1 !w\n300. 5000. 10. !Tc Pc Dc\n300. 10. !reducing\n8.314 !R\n" +
           counts + "!counts\n0.25 1. 1. 0. 1.\n";
}

std::string BwrFile(const std::string& count)
{
    std::string text = "#EOS\nBWR\n160. !Tmin\n600. !Tmax\n40000. !Pmax\n12. !Dmax\nCPP !Cp0\n120.0 !M\n160. !Ttp\n"
                       "0.01 !Ptp\n11. !Dtp\n280. !Tnbp\n0.25 !w\n430. 4000. 4.5 !Tc Pc Dc\n430. 4.5 !reducing\n"
                       "4.5 !gamma\n0.0831451 !R\n" +
                       count + " 1 !terms\n";
    // Writes kTerms coefficients, four to a line, whatever the count says, so a replaced count
    // does not change the rest of the file.
    for (int k = 0; k < PureBWR::kTerms; ++k) text += (k % 4 == 3 ? "1e-3\n" : "1e-3 ");
    return text;
}

std::string CppFile(const std::string& counts)
{
    return "#AUX\nCPP\n100. !Tmin\n1000. !Tmax\n0. !spare\n0. !spare\n1. 8.31451 !Tred Cred\n" + counts +
           "!terms\n4. 0.\n";
}

// The four term groups of a corresponding-states section, each count
// followed by its terms: one term in the first group.
std::string EcsTerms(const Counts& counts, const char* separator)
{
    std::string text;
    // Just the first group gets a term, whatever its count says. With a blank as separator the
    // counts 1 0 0 0 give 1 1. 0. 0 0 0.
    for (size_t g = 0; g < counts.size(); ++g) text += counts[g] + separator + (g == 0 ? "1. 0." + std::string(separator) : "");
    return text;
}

std::string EcsRecord(const Counts& counts)
{
    return "173.76 500. 60000. 11.4275 CPP 76131 R113.fld FEQ 0.25253 0.280191 0.252 353.1 3120. 3.96914 " +
           EcsTerms(counts, " ");
}

std::string EcsFile(const Counts& counts)
{
    return "#EOS\nECS\n173.76 !Tmin\n500. !Tmax\n60000. !Pmax\n11.4275 !Dmax\nCPP !Cp0\nR113.fld !reference\n"
           "FEQ !its form\n0.25253\n0.280191\n0.252\n353.1\n3120.\n3.96914\n" +
           EcsTerms(counts, "\n");
}

class RecordCount : public ::testing::Test {
protected:
    // ReadFile of the text, as the form's reader sees a fluid file.
    int ReadFile(BasicEOS& form, const std::string& text)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the form opens it. A named stream could still hold unwritten text at
        // that point.
        std::ofstream(path_, std::ios::binary) << text;
        return form.ReadFile(path_.c_str());
    }
    void TearDown() override { std::remove(path_.c_str()); }

private:
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    std::string path_ = ::testing::TempDir() + std::to_string(::getpid()) + "_record_count.fld";
};

TEST_F(RecordCount, EveryCountThatIsNoWholeNumberInRangeRefusesTheSection)
{
    // These readers return true for a refusal. Here a result without exactly one term counts as a
    // refusal too, so false on the good counts shows both a zero status and the term read.
    auto feqRecord = [](const Counts& counts, std::string& message) {
        PureFEQ form;
        form.ReadRecord(FeqRecord(Joined(counts)).c_str());
        message = form.readMessage;
        return form.readStatus != 0 || form.nTerms != 1;
    };
    auto feqFile = [this](const Counts& counts, std::string& message) {
        PureFEQ form;
        const int code = ReadFile(form, FeqFile(Joined(counts)));
        message = form.readMessage;
        EXPECT_EQ(code != 0, form.readStatus != 0);
        return code != 0 || form.nTerms != 1;
    };
    auto bwrFile = [this](const Counts& counts, std::string& message) {
        PureBWR form;
        const int code = ReadFile(form, BwrFile(Joined(counts)));
        message = form.readMessage;
        return code != 0;
    };
    auto cppRecord = [](const Counts& counts, std::string& message) {
        PureCPP form;
        form.ReadRecord(CppRecord(Joined(counts)).c_str());
        message = form.readMessage;
        return form.readStatus != 0 || form.counts[0] != 1;
    };
    auto cppFile = [this](const Counts& counts, std::string& message) {
        PureCPP form;
        const int code = ReadFile(form, CppFile(Joined(counts)));
        message = form.readMessage;
        EXPECT_EQ(code != 0, form.readStatus != 0);
        return code != 0 || form.counts[0] != 1;
    };
    auto ecsRecord = [](const Counts& counts, std::string& message) {
        PureECS form;
        form.ReadRecord(EcsRecord(counts).c_str());
        message = form.readMessage;
        return form.readStatus != 0 || form.nf != 1;
    };
    auto ecsFile = [this](const Counts& counts, std::string& message) {
        PureECS form;
        const int code = ReadFile(form, EcsFile(counts));
        message = form.readMessage;
        EXPECT_EQ(code != 0, form.readStatus != 0);
        return code != 0 || form.nf != 1;
    };
    const struct {
        const char* name;
        const Counts& counts;
        size_t positions;  // the counts the reader reads
        std::function<bool(const Counts&, std::string&)> refused;
    } readers[] = {
        {"FEQ record", kFeqCounts, 6, feqRecord}, {"FEQ file", kFeqCounts, 6, feqFile},
        {"BWR file", kBwrCount, 1, bwrFile},      {"CPP record", kCppCounts, 7, cppRecord},
        {"CPP file", kCppCounts, 2, cppFile},     {"ECS record", kEcsCounts, 4, ecsRecord},
        {"ECS file", kEcsCounts, 4, ecsFile},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        std::string message;
        // The unchanged section must be accepted first, otherwise a refusal below could come from
        // something other than the replaced count. A failure here ends the test.
        ASSERT_FALSE(r.refused(r.counts, message)) << message;
        EXPECT_EQ(message, "");
        for (size_t position = 0; position < r.positions; ++position)
            for (const BadCount& bad : kBadCounts) {
                SCOPED_TRACE(std::to_string(position) + ": " + bad.written);
                EXPECT_TRUE(r.refused(WithCount(r.counts, position, bad.written), message));
                // The first four characters of the reader's name are the form word and a blank,
                // and the message must begin with them. A new table row needs a name of that
                // shape.
                EXPECT_EQ(message.compare(0, 4, std::string(r.name, 4)), 0) << message;
                EXPECT_NE(message.find(bad.refusal), std::string::npos) << message;
            }
    }
}

// A count above the form's capacity: the message names the count, the value
// and the capacity.
TEST_F(RecordCount, TheMessageNamesTheCountAndItsCeiling)
{
    // Positions count from 0, so 2 is the third FEQ count, 6 the seventh CPP count and 3 the
    // fourth ECS count. Each value is one above its ceiling, the smallest whole number to be
    // refused.
    PureFEQ feq;
    feq.ReadRecord(FeqRecord(Joined(WithCount(kFeqCounts, 2, "21"))).c_str());
    EXPECT_EQ(feq.readMessage, "FEQ critical-region term count 21 is above the ceiling 20");
    PureCPP cpp;
    cpp.ReadRecord(CppRecord(Joined(WithCount(kCppCounts, 6, "21"))).c_str());
    EXPECT_EQ(cpp.readMessage, "CPP seventh count 21 is above the ceiling 20");
    PureBWR bwr;
    EXPECT_EQ(ReadFile(bwr, BwrFile("33")), kFileSectionRefused);
    EXPECT_EQ(bwr.readMessage, "BWR coefficient count 33 is above the ceiling 32");
    PureECS ecs;
    ecs.ReadRecord(EcsRecord(WithCount(kEcsCounts, 3, "3")).c_str());
    EXPECT_EQ(ecs.readMessage, "ECS phiD term count 3 is above the ceiling 2");
}

}  // namespace
