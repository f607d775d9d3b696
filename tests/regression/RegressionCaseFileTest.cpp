// The case-file reader and the run driver on the small case files of
// tests/data/regression and on in-memory snippets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/xml/SaxReader.h"
#include "properties/framework/InterfaceSettings.h"
#include "regression/FitCorrelation.h"
#include "regression/KYRCorrelationModel.h"
#include "regression/KYRDataHandler.h"
#include "regression/KYRRegressionCase.h"
#include "regression/KYRRegressionRun.h"
#include "regression/RegressionSystem.h"
#include "regression/RegressionText.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using regressiontest::ReadText;

// Looks for the file below $TOVPKG_TEST_DATA/regression. With the variable unset, the path is
// relative to the working directory, so the tests must then start from the folder that holds
// tests/data.
fs::path DataFile(const std::string& name)
{
    const char* root = std::getenv("TOVPKG_TEST_DATA");
    return fs::path(root != nullptr ? root : "tests/data") / "regression" / name;
}

// The data file with @FOLDER@ and @STYLE@ filled in, written into folder.
std::string Instantiate(const std::string& name, const fs::path& folder, const std::string& style = "text")
{
    std::string text = ReadText(DataFile(name));
    EXPECT_FALSE(text.empty()) << "missing data file " << name;
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"@FOLDER@", folder.string()},
                                     std::pair<std::string, std::string>{"@STYLE@", style}}) {
        // The search resumes behind the inserted value, so a value that itself contains the key is
        // not replaced again. An empty value, as with style "", just removes the key, and the loop
        // still ends because the text gets shorter.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    }
    const fs::path path = folder / name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before its path is returned. Binary mode keeps the line endings of the data
    // file.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// The reader alone over a document in memory, in blocks of blockSize bytes.
struct Parsed {
    // Must stay declared before the handler, which is constructed from a reference to it; members
    // are initialised in this order and destroyed in reverse.
    KYRRegressionCase regressionCase;
    KYRDataHandler handler{regressionCase};
    bool ok = false;
};

// Returns the case and its handler together on the heap, so that neither changes its address after
// the handler was bound to the case. The default of 7 bytes a block cuts tags and texts at awkward
// places, which makes every caller test reading across block borders as well.
std::unique_ptr<Parsed> ParseText(const std::string& document, std::size_t blockSize = 7)
{
    auto parsed = std::make_unique<Parsed>();
    // A document type makes the parse fail. The outcome is only stored here, and the caller
    // decides whether failure is expected.
    parsed->ok = tov::xml::ParseBuffer(document, parsed->handler, blockSize, nullptr, nullptr,
                                        tov::xml::kRefuseDoctype);
    return parsed;
}

TEST(RegressionCaseReader, VariablesFixedValuesAndTargets)
{
    KYRRegressionCase c;
    ParseRegressionFile(c, DataFile("variables.xml").string());
    EXPECT_EQ(c.message, "");
    // The size checks before an index are ASSERTs, so a reader that delivers too little ends the
    // test here instead of reading past the vector.
    ASSERT_EQ(c.propertySets.size(), 1u);
    const KYRPropertySet& set = *c.propertySets[0];
    ASSERT_EQ(set.variables.size(), 3u);
    const KYRRegressionVariable& first = *set.variables[0];
    EXPECT_EQ(first.i, 0);  // no attribute reads 0, not -12321
    EXPECT_EQ(first.j, 1);
    EXPECT_EQ(first.k, 0);
    EXPECT_EQ(first.m, -12321);
    EXPECT_TRUE(first.symmetric);
    EXPECT_EQ(first.name, "kij methane-propane");
    EXPECT_EQ(first.type, 2);
    EXPECT_DOUBLE_EQ(first.initialValue, 0.001);
    EXPECT_DOUBLE_EQ(first.normalizationFactor, 10.0);
    EXPECT_TRUE(first.activeConstraint);
    EXPECT_DOUBLE_EQ(first.minimum, -0.2);
    EXPECT_DOUBLE_EQ(first.maximum, 0.2);
    EXPECT_EQ(first.realPropertyValues, std::vector<double>{2.5});
    EXPECT_EQ(first.integerPropertyValues, std::vector<int32_t>{7});
    // Letters and a decimal comma are no numbers.
    EXPECT_EQ(set.variables[1]->initialValue, -12321.0);
    EXPECT_EQ(set.variables[1]->k, 2);
    EXPECT_EQ(set.variables[2]->initialValue, -12321.0);
    EXPECT_EQ(set.variables[2]->type, 0);

    ASSERT_EQ(set.fixedValues.size(), 1u);
    EXPECT_DOUBLE_EQ(set.fixedValues[0]->initialValue, 0.12);
    EXPECT_DOUBLE_EQ(set.fixedValues[0]->finalValue, 0.12);
    EXPECT_EQ(set.fixedValues[0]->name, "fixed bij");

    // Targets of TargetKYRThermo are appended twice; a variable's property
    // only when new.
    EXPECT_EQ(set.propertyTargets, (std::vector<std::string>{"Kij", "Kij", "Aij", "Bij"}));
    EXPECT_EQ(set.comparePackages, (std::vector<std::string>{"Peng-Robinson", "Peng-Robinson"}));
    EXPECT_EQ(set.OptimizationMethod, "Box");
    EXPECT_DOUBLE_EQ(set.OptimizationVariableTolerance, 1e-5);
    EXPECT_DOUBLE_EQ(set.OptimizationFunctionTolerance, 0.0001);
    EXPECT_EQ(set.MaximumNumberOfIterations, 250);
    EXPECT_EQ(set.schedule, 3);
}

TEST(RegressionCaseReader, DataSetTextsFieldsPointsAndRows)
{
    KYRRegressionCase c;
    ParseRegressionFile(c, DataFile("datasets.xml").string());
    ASSERT_EQ(c.propertySets.size(), 1u);
    ASSERT_EQ(c.propertySets[0]->dataSets.size(), 1u);
    KYRDataSet& data = *c.propertySets[0]->dataSets[0];
    // Entities are part of the text; the markup characters become '_'.
    EXPECT_EQ(data.Name, "a_b");
    EXPECT_EQ(data.Author, "A _ B _quoted_");
    EXPECT_DOUBLE_EQ(data.Weight, 2.5);
    ASSERT_EQ(data.fields.size(), 4u);
    EXPECT_EQ(data.fields[0].kind, "s");
    EXPECT_EQ(data.fields[2].kind, "v");
    EXPECT_EQ(data.fields[3].name, "Gamma");
    EXPECT_EQ(data.fields[3].kind, "v");
    EXPECT_EQ(data.ComponentVector, (std::vector<std::string>{"METHANE", "PROPANE", "ETHANE"}));
    EXPECT_EQ(data.ActiveGasVector, std::vector<std::string>{"ETHANE"});
    EXPECT_EQ(data.ObjectiveFunction, "MinimizePX");
    EXPECT_EQ(data.modifier, "relative");
    EXPECT_EQ(data.phase, "vapour");
    EXPECT_FALSE(data.penalizeUnconverged);
    EXPECT_TRUE(data.penalizeIncorrectPhases);
    ASSERT_EQ(data.filters.size(), 1u);
    EXPECT_DOUBLE_EQ(data.filters[0].min, 10.0);
    // The filter has a lower bound only: the bound that was not given keeps -12321 rather than
    // becoming 0.
    EXPECT_EQ(data.filters[0].max, -12321.0);

    ASSERT_EQ(data.points.size(), 2u);
    EXPECT_EQ(data.points[0]->size(), 2u);
    EXPECT_EQ(PointValue(*data.points[1], "x"), -12321.0);  // empty attribute omitted
    EXPECT_DOUBLE_EQ(PointValue(*data.points[1], "uy"), 0.5);

    // Temperature, Pressure, molefractionL1 over three compounds, listed 0 and 2.
    ASSERT_EQ(data.MixturePoint.size(), 2u);
    // Drops the fourth field, Gamma, so that the rows are parsed against temperature, pressure and
    // the liquid fractions alone.
    data.fields.resize(3);
    // The two fractions in a row belong to compounds 0 and 2 of the three in ComponentVector.
    // Compound 1 is not listed, so its slot takes the fill value passed as the last argument.
    data.componentIndices = {0, 2};
    // Slot 0 is the temperature and slot 1 the pressure; slots 2 to 4 are the fractions of the
    // three compounds, with the fill value 0.0 in slot 3. Four numbers in the row thus give five
    // slots.
    const std::vector<double> expected = {300, 101.3, 0.4, 0.0, 0.6};
    for (const std::string& row : data.MixturePoint) {
        const KYRMixturePointRecord r = ParseMixturePointRow(data, row, 0.0);
        EXPECT_EQ(r.slots, expected) << row;
        EXPECT_EQ(r.temperature, 0);
        EXPECT_EQ(r.pressure, 1);
        EXPECT_EQ(r.liquid1Start, 2);
        // No vapour fractions are among the fields, so their start index stays at -12321.
        EXPECT_EQ(r.vapourStart, -12321);
    }
    // Tabs separate the numbers too, and a fill value of 1.0 shows up in slot 3 only.
    EXPECT_EQ(ParseMixturePointRow(data, "300\t101.3\t0.4\t0.6", 1.0).slots,
              (std::vector<double>{300, 101.3, 0.4, 1.0, 0.6}));
}

TEST(RegressionCaseReader, SnippetsOfOneElementEach)
{
    // The variable element is already closed when the inner text follows, so the value has to
    // reach the variable most recently added to the set, not an enclosing one.
    const auto variable = [](const std::string& inner) {
        return "<c><PropertySet><Variable/>" + inner + "</PropertySet></c>";
    };
    struct Case {
        std::string document;
        double initialValue;
    } cases[] = {
        {variable("<VarInitialValue>1e-3</VarInitialValue>"), 0.001},
        {variable("<VarInitialValue>-2.5E+1</VarInitialValue>"), -25.0},
        {variable("<VarInitialValue>abc</VarInitialValue>"), -12321.0},
        {variable("<VarInitialValue>1,5</VarInitialValue>"), -12321.0},
        {variable("<VarInitialValue> 1</VarInitialValue>"), -12321.0},
        // An empty element delivers no text: the default stays.
        {variable("<VarInitialValue></VarInitialValue>"), -12321.0},
        // Text after a child element is not the parent's.
        {variable("<VarInitialValue><b/>7</VarInitialValue>"), -12321.0},
    };
    for (const Case& c : cases) {
        // One byte at a time, a few bytes, and a block larger than any of these documents: the
        // value read must not depend on where its text is cut.
        for (const std::size_t block : {1u, 7u, 4096u}) {
            auto parsed = ParseText(c.document, block);
            ASSERT_TRUE(parsed->ok) << c.document;
            const auto& vars = parsed->regressionCase.propertySets.at(0)->variables;
            ASSERT_EQ(vars.size(), 1u);
            // Compared exactly, without a tolerance: the parsed text has to give the same double
            // as the literal in the table.
            EXPECT_EQ(vars[0]->initialValue, c.initialValue) << c.document << " block " << block;
        }
    }
}

// A count n spreads the positions evenly from 0 to 1, in steps of 1/(n-1): 5 gives steps of 0.25.
// A count of 1 has no step and gives the single position 0, and zero or a negative count gives
// none.
TEST(RegressionCaseReader, DataPointPositions)
{
    struct Case {
        const char* text;
        std::vector<double> positions;
    } cases[] = {
        {"5", {0, 0.25, 0.5, 0.75, 1}},
        {"1", {0}},
        {"0", {}},
        {"-3", {}},
    };
    for (const Case& c : cases) {
        auto parsed = ParseText(std::string("<c><Experiment/><DataPoint>") + c.text + "</DataPoint></c>");
        ASSERT_TRUE(parsed->ok);
        ASSERT_NE(parsed->handler.Experiment(), nullptr);
        const std::vector<double>& got = parsed->handler.Experiment()->positions;
        ASSERT_EQ(got.size(), c.positions.size()) << c.text;
        for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.positions[k], 1e-12) << c.text;
    }
    // Two fluids come out of this document. The temperature, pressure and composition follow the
    // ending fluid's element and belong to the second one, so the first keeps an empty
    // specification list. A line break separates composition values just as a blank does.
    auto parsed = ParseText(
        "<c><Experiment/><Calculate>x</Calculate><EndingFluid>x</EndingFluid><T>300</T><P>101.3</P>"
        "<Composition>0.25 0.75\n0.5</Composition><Interpolate>0 0.5 1</Interpolate></c>");
    const KYRExperiment& x = *parsed->handler.Experiment();
    ASSERT_EQ(x.fluids.size(), 2u);
    EXPECT_TRUE(x.fluids[0].specificationIds.empty());
    EXPECT_EQ(x.fluids[1].specificationIds, (std::vector<int32_t>{-2, -1}));
    EXPECT_EQ(x.fluids[1].composition, (std::vector<double>{0.25, 0.75, 0.5}));
    // There is no DataPoint element here; the count comes from the three numbers of Interpolate.
    EXPECT_EQ(x.pointCount, 3);
}

// Elements that arrive before the record they would fill are dropped without failing the parse.
// The second VarName has a property set but still no variable in it, so it is dropped as well.
TEST(RegressionCaseReader, ElementsWithoutTheirRecordAreIgnored)
{
    auto parsed = ParseText(
        "<c><DataSet/><Point x='1'/><Name>n</Name><VarName>v</VarName><Variable/><DataPoint>3</DataPoint>"
        "<T>1</T><PropertySet/><VarName>w</VarName></c>");
    EXPECT_TRUE(parsed->ok);
    // Only the explicit PropertySet element creates a set; the earlier DataSet and Variable
    // elements do not bring one into being.
    ASSERT_EQ(parsed->regressionCase.propertySets.size(), 1u);
    EXPECT_TRUE(parsed->regressionCase.propertySets[0]->dataSets.empty());
}

TEST(RegressionCaseReader, DocumentTypesAreRefusedBeforeAnythingIsRead)
{
    // One file for an external document type and one for entity expansion. Both must end in the
    // same message, with the name and the sets untouched, which shows that no element reached the
    // case.
    for (const char* name : {"doctype_external.xml", "entity_expansion.xml"}) {
        KYRRegressionCase c;
        ParseRegressionFile(c, DataFile(name).string());
        EXPECT_EQ(c.message, "xml error") << name;
        EXPECT_EQ(c.RegressionCaseName, "Regression Case") << name;
        EXPECT_TRUE(c.propertySets.empty()) << name;
    }
}

TEST(RegressionCaseReader, ManyPropertySetsAreEachDestroyedOnce)
{
    // The sets point back at their case while it is torn down; under the
    // sanitizers a set destroyed twice or after its case shows here.
    auto c = std::make_unique<KYRRegressionCase>();
    for (int i = 0; i < 60000; ++i) c->propertySets.push_back(std::make_unique<KYRPropertySet>(c.get()));
    // The teardown is what this test exercises: destroying the case destroys all 60000 sets, each
    // of which was given the raw pointer to that case.
    c.reset();
    EXPECT_EQ(c, nullptr);
}

// GoogleTest builds a new fixture object for each test, so every test has its own folder_ for the
// instantiated case files and the reports they write.
class RegressionRun : public ::testing::Test {
protected:
    tov::test::TempFolder folder_{"tovpkg-regression"};
};

// A parse error does not roll back: the name and the component read ahead of it stay in the case.
// The run does not follow, however, so no report file appears.
TEST_F(RegressionRun, MalformedDocumentKeepsWhatWasRead)
{
    KYRRegressionCase c;
    ParseRegressionFile(c, Instantiate("malformed.xml", folder_.Path()));
    EXPECT_EQ(c.message, "xml error");
    EXPECT_EQ(c.RegressionCaseName, "Half a case");
    ASSERT_EQ(c.propertySets.size(), 1u);
    EXPECT_EQ(c.propertySets[0]->components, std::vector<std::string>{"WATER"});
    EXPECT_FALSE(fs::exists(folder_.Path() / "malformed.txt"));
}

TEST_F(RegressionRun, UnreadableFileAndCaseWithoutActions)
{
    KYRRegressionCase missing;
    const std::string name = (folder_.Path() / "absent.xml").string();
    ParseRegressionFile(missing, name);
    // The two blanks before the file name are part of the message and are compared literally.
    EXPECT_EQ(missing.message, "Error processing  " + name);

    KYRRegressionCase quiet;
    ParseRegressionFile(quiet, Instantiate("no_run.xml", folder_.Path()));
    EXPECT_EQ(quiet.message, "");
    ASSERT_EQ(quiet.propertySets.size(), 1u);
    // The correlation model exists only once a run has made it; reading the case alone leaves the
    // pointer null.
    EXPECT_EQ(quiet.propertySets[0]->correlationModel, nullptr);
    EXPECT_FALSE(fs::exists(folder_.Path() / "never.txt"));
}

TEST_F(RegressionRun, ReportsFollowTheScriptOrder)
{
    KYRRegressionCase c;
    ParseRegressionFile(c, Instantiate("script_order.xml", folder_.Path()));
    // The report into a folder that does not exist is not written, the
    // script goes on, and the case has failed.
    const std::string unopened =
        "The report file " + (folder_.Path() / "no such folder" / "missing.txt").string() + " cannot be opened";
    // The failures are joined by a line break in the order in which they occurred: first the
    // report that could not be opened, then the property set without a package. The second one
    // shows that the script went on after the first.
    EXPECT_EQ(c.message, unopened + "\nThe property set names no package to regress (TargetKYRThermo is missing)");
    EXPECT_EQ(c.failure, c.message);

    // Before Run: the unfitted state, header and basis only.
    const std::string before = ReadText(folder_.Path() / "before.txt");
    EXPECT_NE(before.find("Halvorn Group Data Modeling System Version 2.0 - "), std::string::npos);
    EXPECT_NE(before.find("Property - Density\n"), std::string::npos);
    EXPECT_EQ(before.find("Model Coefficients"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder_.Path() / "no such folder"));

    // After Run: the report text of each property set holds both its reports.
    const std::string after = ReadText(folder_.Path() / "after.txt");
    // Counts report headers by their banner text, which gives the number of reports held in one
    // file.
    const auto banners = [](const std::string& text) {
        int n = 0;
        for (size_t at = text.find("Halvorn Group"); at != std::string::npos; at = text.find("Halvorn Group", at + 1))
            ++n;
        return n;
    };
    // The case has two property sets, so the first file holds 2 banners. The later file repeats
    // the earlier reports and adds new ones, 2 sets times 2 reports, which makes 4.
    EXPECT_EQ(banners(before), 2);
    EXPECT_EQ(banners(after), 4);
    EXPECT_NE(after.find("Model                  : KYRPolynomial (Y = c0 + c1X)"), std::string::npos);
    EXPECT_NE(after.find("\nGoodness of fit is belieavable"), std::string::npos);
    const KYRPropertySet& fit = *c.propertySets[0];
    ASSERT_NE(fit.correlationModel, nullptr);
    // The data lie on the line Y = 1 + 2X, so the fit has to return these coefficients up to
    // rounding.
    EXPECT_NEAR(fit.correlationModel->function->Coefficient(0), 1.0, 1e-12);
    EXPECT_NEAR(fit.correlationModel->function->Coefficient(1), 2.0, 1e-12);
}

// The style is compared with case: only the exact text "xml" selects the XML form, while "XML" and
// an empty style both give plain text.
TEST_F(RegressionRun, ReportStyleSelectsTheForm)
{
    struct Case {
        const char* style;
        bool xml;
    } cases[] = {{"xml", true}, {"XML", false}, {"", false}};
    // Each pass reuses the same folder and report name. Since the XML style comes first, a report
    // left over from it would fail the check of the second pass.
    for (const Case& s : cases) {
        KYRRegressionCase c;
        ParseRegressionFile(c, Instantiate("water_antoine.xml", folder_.Path(), s.style));
        const std::string report = ReadText(folder_.Path() / "water.txt");
        ASSERT_FALSE(report.empty()) << s.style;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(report.rfind("<?xml", 0) == 0, s.xml) << s.style;
        if (!s.xml) continue;
        // The fixed head of the report is matched up to the opening of the time stamp, whose
        // content changes from run to run.
        EXPECT_NE(report.find("\n<KYRRegressionOutput>\n   <KYRCLVersion>2.0</KYRCLVersion>\n"
                              "   <KYRCLBuild>80806</KYRCLBuild>\n   <TimeStamp>"),
                  std::string::npos);
        EXPECT_NE(report.find("\n   <Property>VapourPressure</Property>\n"), std::string::npos);
        EXPECT_NE(report.find("\n   <Component Alias = \"H2O\">WATER</Component>\n"), std::string::npos);
        const std::string end = "</KYRRegressionOutput>";
        // Keeps the subtraction below from wrapping around when the report is shorter than its
        // closing tag.
        ASSERT_GE(report.size(), end.size());
        // Nothing may follow the closing tag, not even a line break.
        EXPECT_EQ(report.substr(report.size() - end.size()), end);

        // The report is a document an XML reader accepts.
        struct Count : tov::xml::SaxHandler {
            int elements = 0;
            void StartElement(const char*, const char**) override { ++elements; }
            void EndElement(const char*) override {}
            void Characters(const char*, int) override {}
        } count;
        EXPECT_TRUE(tov::xml::ParseBuffer(report, count));
        // The root, the version, the build, the time stamp, the property and the one component
        // make six elements.
        EXPECT_EQ(count.elements, 6);
    }
}

// Kept at namespace scope because the host callback is a plain function and can capture nothing.
std::vector<std::pair<long, std::string>> progressSeen;

// The host gets the code through the pointer, while the text travels in the global LastMessage.
// The text is copied on each call, since the next message replaces it.
long RecordProgress(long* code)
{
    progressSeen.emplace_back(*code, LastMessage);
    return 1;  // the answer is ignored
}

TEST_F(RegressionRun, ProgressReachesTheHostCallbackOnlyWhenOneIsRegistered)
{
    // A marker text: if it survives the parse, no progress message was stored while no callback
    // was registered.
    LastMessage = "untouched";
    KYRRegressionCase quiet;
    ParseRegressionFile(quiet, DataFile("variables.xml").string());
    EXPECT_EQ(LastMessage, "untouched");

    progressSeen.clear();
    tov::SetHostCallback(RecordProgress);
    KYRRegressionCase told;
    ParseRegressionFile(told, DataFile("variables.xml").string());
    // Unregistered straight after the parse and before the checks, so that later tests in the same
    // process do not report into progressSeen.
    tov::SetHostCallback(nullptr);
    // The whole list is compared, so an additional message, a missing one or a changed order fails
    // as well.
    EXPECT_EQ(progressSeen, (std::vector<std::pair<long, std::string>>{{3, "Initializing regression package"},
                                                                       {3, "Parsing data file"}}));
    EXPECT_EQ(told.propertySets.size(), 1u);
}

}  // namespace
