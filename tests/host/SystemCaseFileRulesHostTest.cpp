// Case files as a hostile host writes them, through TovRegressionFromFile:
// document types and entities, deep nesting, a 50 MB text node, numbers that
// break their rules, missing records and a report folder that does not
// exist. Each case checks the code, the message and which report files the
// script wrote: a refused value ends the script before the elements after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

namespace fs = std::filesystem;

// Runs XML case files through TovRegressionFromFile and judges each run by its code, its message
// and the report files left on disk. The suite owns one temporary folder, made before the first
// test and removed after the last, which holds the documents and the reports. Script wraps a
// test's elements between two reports, Path places names in the folder and RunFile makes the call.
// The session is started and ended around each test, while the rows of the table test share one
// session and the same two report names.
class HostCaseFileRules : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps two runs of this program at the same time out of each other's
        // folder.
        folder_ = new fs::path(fs::temp_directory_path() / ("tovpkg_case_rules_" + std::to_string(getpid())));
        fs::create_directories(*folder_);
        // One 50 MB text node, written once for the suite: a count of 50
        // million digits.
        std::ofstream out(*folder_ / "big.xml", std::ios::binary);
        // The report location comes first and the Report element last, after the number, so
        // big.txt can appear only if the script gets past DataPoint.
        out << "<c><ReportLocation>" << (*folder_ / "big.txt").string() << "</ReportLocation><Experiment/><DataPoint>";
        const std::string block(1 << 20, '7');
        // Writing one block of 1048576 digits 50 times gives 52428800 digits without holding the
        // whole text in memory here.
        for (int i = 0; i < 50; ++i) out << block;
        out << "</DataPoint><Report/></c>";
    }
    static void TearDownTestSuite()
    {
        // The overload taking an error code does not throw on a file system error, so a folder
        // that cannot be removed does not fail the suite.
        std::error_code ignored;
        fs::remove_all(*folder_, ignored);
        delete folder_;
        folder_ = nullptr;
    }
    // A fatal failure inside the helper would by itself only leave the helper; the macro makes it
    // end SetUp too, and the test body is then skipped.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh()); }
    void TearDown() override { hosttest::Terminate(); }

    // Valid only between the suite's set-up and tear-down, since folder_ is null outside them.
    static std::string Path(const std::string& name) { return (*folder_ / name).string(); }

    // The body between a report named before.txt, written first, and one
    // named after.txt, written last.
    static std::string Script(const std::string& body, const std::string& prolog = "")
    {
        // The prolog stands before the root element because a document type declaration is not
        // allowed after it. The body goes in unescaped, so a case can supply elements and entity
        // references.
        return prolog + "<c><ReportLocation>" + Path("before.txt") + "</ReportLocation><Report/>" + body +
               "<ReportLocation>" + Path("after.txt") + "</ReportLocation><Report/></c>";
    }

    static long RunFile(const std::string& name)
    {
        // 12345 is a code no case expects, so a call that never sets it cannot pass for a success
        // or for TOV_E_FAIL.
        long pkg = 0, code = 12345;
        const long returned = TovRegressionFromFile(&pkg, Path(name).c_str(), &code);
        // The result comes back twice, as return value and through the pointer, and the two must
        // agree.
        EXPECT_EQ(returned, code) << name;
        return code;
    }

    static fs::path* folder_;
};

fs::path* HostCaseFileRules::folder_ = nullptr;

TEST_F(HostCaseFileRules, BadNumbersAndMissingRecordsFailTheCall)
{
    // 100000 nested elements around one case name. The document is well formed, so depth alone
    // must not fail it: the row expects code 0 and after.txt.
    const std::string deep = [] {
        std::string open, close;
        for (int i = 0; i < 100000; ++i) {
            open += "<n>";
            close += "</n>";
        }
        return open + "<RegressionCaseName>deep</RegressionCaseName>" + close;
    }();
    const struct Case {
        // Also the document's file name, so it must be unique and must not be "big", which would
        // overwrite the suite's large document.
        const char* name;
        std::string document;
        long code;
        std::string message;  // the message, or its first part for "xml error: "
        // Independent of the code: a refused value stops the script, but an action lacking its
        // records, as in no_experiment, fails the call and still lets the later report be written.
        bool afterWritten;
    } cases[] = {
        {"entities", Script("<RegressionCaseName>&b;</RegressionCaseName>",
                            "<!DOCTYPE c [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"),
         TOV_E_FAIL, "xml error: ", false},
        {"doctype", Script("", "<!DOCTYPE c SYSTEM \"/etc/passwd\">"), TOV_E_FAIL, "xml error: ", false},
        {"truncated", Script("<PropertySet>").substr(0, 60), TOV_E_FAIL, "xml error: ", false},
        {"deep", Script(deep), 0, "OK", true},
        {"datapoints", Script("<Experiment/><DataPoint>2147483647</DataPoint>"), TOV_E_FAIL,
         "DataPoint 2147483647 is above the ceiling 1000000", false},
        {"iterations_nan", Script("<PropertySet><SetOptimizer numberOfIterations=\"nan\"/></PropertySet>"),
         TOV_E_FAIL, "SetOptimizer numberOfIterations nan must be a number within 0 and 1000000", false},
        {"iterations_huge", Script("<PropertySet><SetOptimizer numberOfIterations=\"1e12\"/></PropertySet>"),
         TOV_E_FAIL, "SetOptimizer numberOfIterations 1e12 must be a number within 0 and 1000000", false},
        {"tolerance_inf", Script("<PropertySet><SetOptimizer variableTolerance=\"inf\"/></PropertySet>"),
         TOV_E_FAIL, "SetOptimizer variableTolerance inf must be a finite number", false},
        {"curve_points", Script("<PropertySet><GenerateCurve points=\"99999999999\"/></PropertySet>"), TOV_E_FAIL,
         "GenerateCurve points 99999999999 is above the ceiling 1000000", false},
        {"curve_temperature", Script("<PropertySet><GenerateCurve temperature=\"-0\"/></PropertySet>"), TOV_E_FAIL,
         "GenerateCurve temperature -0 must be a finite number above 0 and at most 1e+06 K", false},
        {"index", Script("<PropertySet><Variable i=\"-99999999999\"/></PropertySet>"), TOV_E_FAIL,
         "Variable i -99999999999 must lie within -2147483648 and 2147483647", false},
        {"initial_value", Script("<PropertySet><Variable/><VarInitialValue>1e999</VarInitialValue></PropertySet>"),
         TOV_E_FAIL, "VarInitialValue 1e999 must be a finite number", false},
        // A fixed parameter's value is its value attribute: written as the
        // element's text it read as 0 and the fit ran.
        {"fixed_text", Script("<PropertySet><SetParameterValue i=\"0\" j=\"1\">0.3</SetParameterValue></PropertySet>"),
         TOV_E_FAIL,
         "SetParameterValue value (missing) must be given as the value attribute, as in <SetParameterValue ... "
         "value=\"0.3\"/>",
         false},
        {"fixed_word", Script("<PropertySet><SetParameterValue value=\"0.3x\"/></PropertySet>"), TOV_E_FAIL,
         "SetParameterValue value 0.3x is not a number", false},
        {"fixed_nan", Script("<PropertySet><SetParameterValue value=\"nan\"/></PropertySet>"), TOV_E_FAIL,
         "SetParameterValue value nan must be a finite number", false},
        {"fixed_value", Script("<PropertySet><SetParameterValue value=\" 0.3 \"/></PropertySet>"), 0, "OK", true},
        {"point", Script("<PropertySet><DataSet><Point x=\"inf\" y=\"1\"/></DataSet></PropertySet>"), TOV_E_FAIL,
         "Point x inf must be a finite number", false},
        {"positions", Script("<Experiment/><Interpolate>0 nan 1</Interpolate>"), TOV_E_FAIL,
         "Interpolate value nan must be a finite number", false},
        {"fluid_temperature",
         Script("<Experiment/><Calculate>x</Calculate><StartingFluid>x</StartingFluid><T>1e-400</T>"), TOV_E_FAIL,
         "T 1e-400 must be a finite number above 0 and at most 1e+06 K", false},
        // Records the elements need are missing: ignored where nothing was
        // asked, a failure where an action was.
        {"orphans", Script("<DataSet/><VarName>w</VarName><Point x=\"1\"/><Experiment/><T>300</T>"), 0, "OK", true},
        {"no_experiment", Script("<CalculateExperiment/>"), TOV_E_FAIL,
         "No experiment to calculate (the Experiment element is missing)", true},
        {"no_package",
         Script("<PropertySet><Component>METHANE</Component><Component>PROPANE</Component></PropertySet><Run/>"),
         TOV_E_FAIL, "The property set names no package to regress (TargetKYRThermo is missing)", true},
        {"no_folder",
         Script("<ReportLocation>" + Path("no such folder") + "/r.txt</ReportLocation><Report/><CompareReport/>"),
         TOV_E_FAIL,
         "The report file " + Path("no such folder") + "/r.txt cannot be opened\nThe report file " +
             Path("no such folder") + "/r.txt cannot be opened",
         true},
    };
    // For the row datapoints, before.txt is written, 2147483647 exceeds 1000000 and the call
    // fails, so after.txt must be absent.
    for (const Case& c : cases) {
        // The rows share these two names; a report left by an earlier row would be taken for this
        // one's.
        for (const char* report : {"before.txt", "after.txt"}) fs::remove(Path(report));
        const std::string file = std::string(c.name) + ".xml";
        // The temporary stream closes at the end of this statement, so the document is complete on
        // disk before RunFile opens it.
        std::ofstream(Path(file), std::ios::binary) << c.document;
        EXPECT_EQ(RunFile(file), c.code) << c.name;
        const std::string message = hosttest::Message();
        // Only the prefix is compared for parse errors, which leaves the parser's own wording
        // free; other messages must match in full.
        if (c.message == "xml error: ")
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.name << ": " << message;
        else
            EXPECT_EQ(message, c.message) << c.name;
        // The script ran up to the refused element and no further.
        EXPECT_EQ(fs::exists(Path("before.txt")), c.message.rfind("xml error", 0) != 0) << c.name;
        EXPECT_EQ(fs::exists(Path("after.txt")), c.afterWritten) << c.name;
    }
    // A report that cannot be opened must not cause its missing folder to be created.
    EXPECT_FALSE(fs::exists(Path("no such folder")));
}

TEST_F(HostCaseFileRules, FiftyMegabyteTextNodeIsReadOnceAndRefused)
{
    EXPECT_EQ(RunFile("big.xml"), TOV_E_FAIL);
    // The message quotes the first 40 digits and then "...", so its length does not grow with the
    // refused text.
    EXPECT_EQ(hosttest::Message(), "DataPoint " + std::string(40, '7') + "... is above the ceiling 1000000");
    EXPECT_FALSE(fs::exists(Path("big.txt")));
}

}  // namespace
