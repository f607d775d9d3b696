/*
 * Checks how a package turns lists or named pairs of values into a compound, and how it replaces
 * the owner text of compounds it already holds. PackageCompoundCreation prepares a package with
 * the built-in layout, an estimator and a recording property; its tests add compounds and read
 * back the values, the estimation report and the recorded events. HypotheticalCompound extends
 * that fixture with a private log folder, so that the warnings of AddHypotheticalCompound can be
 * read too. The owner tests at the end build small packages of their own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compounds/CompoundExportText.h"
#include "compounds/EstimationCorrelations.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVPureComponentEstimator.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/Logger.h"
#include "foundation/WordReader.h"
#include "foundation/numerics/CorrelationForms.h"
#include "properties/framework/OwnedHandle.h"
#include "properties/framework/PackageTestSupport.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "properties/framework/texts/BuiltinPackageTexts.h"

namespace {

// The compound layout of the built-in Peng-Robinson definition.
TOVPureComponent* PengRobinsonMapping()
{
    const std::string text = PengRobinsonPackageText();
    const char* opener = "BeginComponentMapping";
    const size_t at = text.find(opener);
    // Reading starts right behind the opening keyword, because the TOVPureComponent constructor is
    // given the layout's content without the keyword. The text has to contain the keyword, as the
    // offset is counted from where it was found.
    std::istringstream in(text.substr(at + std::strlen(opener)));
    WordReader reader(in, nullptr);
    return new TOVPureComponent(reader);
}

// Throws before it touches the compound, so whatever the test finds afterwards is the package's
// own undoing of the steps it had taken up to then.
class ThrowingEstimator : public TOVPureComponentEstimator {
public:
    bool EstimateMissingProperties(TOVPureComponent&, const std::string&) override
    {
        throw KYRException("estimator failed");
    }
};

// Reports the template name it was run for.
class RecordingEstimator : public TOVPureComponentEstimator {
public:
    bool EstimateMissingProperties(TOVPureComponent& compound, const std::string& templateName) override
    {
        // Stored before the base class runs, so the name is known whatever the estimation does;
        // the base result is passed on unchanged.
        seen = templateName;
        return TOVPureComponentEstimator::EstimateMissingProperties(compound, templateName);
    }
    std::string seen;
};

class PackageCompoundCreation : public ::testing::Test {
protected:
    // The mapping goes in before the first compound, since new compounds take their variables from
    // it. The property is appended and bound here as well, so that its event list begins with
    // compound 0.
    void SetUp() override
    {
        package.SetPropertyPackageName("Peng-Robinson");
        package.SetCompoundMapping(PengRobinsonMapping());
        package.SetEstimator(tov::MakeOwned(new TOVPureComponentEstimator(package)));
        package.AppendProperty(property);
        property->Bind();
    }

    double Value(int c, const char* name) const
    {
        // Goes through the package by name, so the tests do not depend on layout positions and
        // check the value the package hands out.
        return package.CompoundDoubleValue(c, package.FindCompoundDoublePropIndex(name));
    }

    TOVPropertyPackage package;
    // Members are built in declaration order, so the package already exists when the property's
    // constructor receives its address.
    tovtest::RecordingProperty* property = new tovtest::RecordingProperty(&package, "Recorder");
};

TEST_F(PackageCompoundCreation, ValuesFillTheLayoutInOrderAndTheReportListsWhatStayedMissing)
{
    const TOVPureComponent& layout = *package.GetCompoundMapping();
    // The lists below are matched to the layout by position alone. These two names pin the
    // positions, so a changed layout stops the test here instead of showing up as odd value
    // mismatches.
    ASSERT_EQ(layout.StringPropertyAt(0).name, "Name");
    ASSERT_EQ(layout.DoublePropertyAt(7).name, "CriticalTemperature");

    // Strings Name Formula CASN ChemicalFamily; the long IdentificationNumber;
    // doubles ComponentType, the four limits (missing), NormalBoilingPoint,
    // MolecularWeight, CriticalTemperature, CriticalPressure.
    const std::vector<std::string> texts = {"Methane", "CH4", "74-82-8", "AA"};
    const std::vector<int32_t> integers = {7};
    // Index 7 holds 190.564 and the layout's double 7 is CriticalTemperature. The kUndefinedValue
    // entries at indices 1 to 4 count as missing although the list does supply them.
    const std::vector<double> doubles = {0.0, kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue, 111.66, 16.043, 190.564, 4599.2};
    ASSERT_TRUE(package.AddGeneralCompound(texts, integers, doubles));

    ASSERT_EQ(package.GetCompoundCount(), 1);
    const TOVPureComponent& c = *package.GetCompoundAt(0);
    for (size_t k = 0; k < texts.size(); ++k) EXPECT_EQ(c.StringPropertyAt(static_cast<int>(k)).value, texts[k]);
    EXPECT_EQ(c.GetStringValueByName("Notes"), "Unknown");  // beyond the list
    EXPECT_EQ(c.LongPropertyAt(0).value, 7);
    EXPECT_DOUBLE_EQ(Value(0, "NormalBoilingPoint"), 111.66);
    EXPECT_DOUBLE_EQ(Value(0, "CriticalTemperature"), 190.564);
    EXPECT_DOUBLE_EQ(Value(0, "CriticalPressure"), 4599.2);
    EXPECT_EQ(Value(0, "MinT"), kUndefinedValue);
    // One event with index 0: the property is told once, about the position the compound took in
    // the list.
    EXPECT_EQ(property->events, std::vector<std::string>{"add 0"});

    // The estimator's report: its name line first, then one line per double
    // that stayed missing, in layout order; never one for a given value.
    const std::string& report = c.estimationReport;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    ASSERT_EQ(report.rfind("\nMethane", 0), 0u) << report;
    // Collected as one block and searched for as a whole, which checks the order of the lines and
    // that nothing stands between them.
    std::string missingLines;
    for (int v = 0; v < c.DoubleCount(); ++v)
        if (c.DoublePropertyAt(v).value == kUndefinedValue)
            missingLines += "\nStandard Estimator Failed for property " + c.DoublePropertyAt(v).name;
    // An empty block would be found in any report, and the next check would then prove nothing.
    ASSERT_FALSE(missingLines.empty());
    EXPECT_NE(report.find(missingLines), std::string::npos) << report;
    // The closing line break makes the name match in full; without it a longer name that begins
    // with MinT would also do.
    EXPECT_NE(report.find("\nStandard Estimator Failed for property MinT\n"), std::string::npos);
    for (const char* given : {"NormalBoilingPoint", "CriticalTemperature", "CriticalPressure"})
        EXPECT_EQ(report.find(std::string("property ") + given + "\n"), std::string::npos) << given;

    // Entered in the token tree under its name.
    EXPECT_EQ(package.FindChild("Methane"), &c);
}

TEST_F(PackageCompoundCreation, ListsLongerThanTheLayoutAreCutAndEmptyListsLeaveEverythingMissing)
{
    const TOVPureComponent& layout = *package.GetCompoundMapping();
    // Five entries more than the layout has room for, in each of the three lists; the surplus has
    // to be dropped without adding variables to the compound.
    std::vector<std::string> texts(static_cast<size_t>(layout.StringCount()) + 5, "T");
    texts[0] = "Long";
    std::vector<int32_t> integers(static_cast<size_t>(layout.LongCount()) + 5, 3);
    std::vector<double> doubles(static_cast<size_t>(layout.DoubleCount()) + 5, 1.5);
    ASSERT_TRUE(package.AddGeneralCompound(texts, integers, doubles));
    const TOVPureComponent& c = *package.GetCompoundAt(0);
    EXPECT_EQ(c.StringCount(), layout.StringCount());
    EXPECT_EQ(c.DoubleCount(), layout.DoubleCount());
    // The last double is filled as well, so the cut comes exactly at the end of the layout and not
    // one entry early.
    EXPECT_DOUBLE_EQ(c.DoublePropertyAt(c.DoubleCount() - 1).value, 1.5);
    // With every double given there is nothing left to estimate, which the report counts as
    // success. The spelling is that of the report text and must match it.
    EXPECT_NE(c.estimationReport.find("\nEstimation Succesful"), std::string::npos) << c.estimationReport;

    ASSERT_TRUE(package.AddGeneralCompound({}, {}, {}));
    const TOVPureComponent& empty = *package.GetCompoundAt(1);
    // A string without a value reads "Unknown", while a double without one holds kUndefinedValue.
    EXPECT_EQ(empty.GetStringValueByName("Name"), "Unknown");
    EXPECT_EQ(empty.DoublePropertyAt(0).value, kUndefinedValue);
    // No boiling point and nothing to estimate one from: the compound is
    // still added, the report says why nothing was estimated.
    EXPECT_NE(empty.estimationReport.find("Missing Normal Boiling Point - fatal error"), std::string::npos);
    EXPECT_EQ(package.GetCompoundCount(), 2);
}

TEST_F(PackageCompoundCreation, EstimatorRunsForThePackageName)
{
    // The plain pointer stays usable after the package takes over the estimator, as long as no
    // other estimator is set; the test needs it to read what was recorded.
    auto* estimator = new RecordingEstimator();
    package.SetEstimator(tov::MakeOwned<TOVPureComponentEstimator>(estimator));
    package.SetPropertyPackageName("NGLPR");
    ASSERT_TRUE(package.AddGeneralCompound(std::vector<std::string>{"X"}, {}, {}));
    // The package was renamed after the estimator was set, so the name must be taken at the time
    // of the addition and not when the estimator is handed over.
    EXPECT_EQ(estimator->seen, "NGLPR");
    EXPECT_EQ(package.GetCompoundAt(0)->estimationReport, estimator->GetMessage());
}

TEST_F(PackageCompoundCreation, ThrowingEstimatorLeavesTheCompoundListAsItWas)
{
    // A first compound that succeeds, so the failure below has a list to damage.
    ASSERT_TRUE(package.AddGeneralCompound(std::vector<std::string>{"Kept"}, {}, std::vector<double>{0, 1, 2}));
    package.SetEstimator(tov::MakeOwned<TOVPureComponentEstimator>(new ThrowingEstimator()));
    EXPECT_THROW(package.AddGeneralCompound(std::vector<std::string>{"Lost"}, {}, {}), KYRException);
    // The new compound must be gone from the list, from the token tree and from the property's
    // view: the failed addition leaves no "add 1" event behind.
    ASSERT_EQ(package.GetCompoundCount(), 1);
    EXPECT_EQ(package.GetCompoundAt(0)->GetStringValueByName("Name"), "Kept");
    EXPECT_EQ(package.FindChild("Lost"), nullptr);
    EXPECT_EQ(property->events, std::vector<std::string>{"add 0"});

    // The next compound takes the freed place.
    package.SetEstimator(tov::Owned<TOVPureComponentEstimator>());
    // An empty handle removes the estimator, so this addition cannot throw as the last one did.
    ASSERT_TRUE(package.AddGeneralCompound(std::vector<std::string>{"Next"}, {}, std::vector<double>{5.0}));
    ASSERT_EQ(package.GetCompoundCount(), 2);
    EXPECT_EQ(package.GetStateArrayLength(), 2);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(property->events, (std::vector<std::string>{"add 0", "add 1"}));
    EXPECT_DOUBLE_EQ(Value(1, "ComponentType"), 5.0);
}

TEST_F(PackageCompoundCreation, PackageWithoutEstimatorAddsTheValuesAsGiven)
{
    package.SetEstimator(tov::Owned<TOVPureComponentEstimator>());
    // Only the first double is given. The others stay undefined and the report stays empty, since
    // no estimator has run to fill or list them.
    ASSERT_TRUE(package.AddGeneralCompound(std::vector<std::string>{"Plain"}, {}, std::vector<double>{4.0}));
    EXPECT_EQ(package.GetCompoundAt(0)->estimationReport, "");
    EXPECT_DOUBLE_EQ(Value(0, "ComponentType"), 4.0);
    EXPECT_EQ(Value(0, "NormalBoilingPoint"), kUndefinedValue);
}

// Hypothetical compounds: named values, extended-Antoine pairs, warnings.
class HypotheticalCompound : public PackageCompoundCreation {
protected:
    void SetUp() override
    {
        // This override hides the base version, so the package has to be set up by an explicit
        // call.
        PackageCompoundCreation::SetUp();
        // The process number keeps test processes that run side by side out of each other's
        // folders; a leftover folder with the same number is cleared first.
        folder_ = std::filesystem::temp_directory_path() / ("tovpkg-hypo-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "logger");
        savedFolder_ = GetLogFolder();
        logger_ = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TOVPropertyPackage");
        // The file is closed before the folder changes and the mask is read before the levels
        // change, so that TearDown has the former state to go back to.
        logger_->CloseFile();
        savedMask_ = logger_->Mask();
        SetLogFolder(folder_.string());
        SetLoggerLevels(kLogWarn, kOrdinaryLogger);
    }
    void TearDown() override
    {
        // The folder is deleted last, after the logger has closed its file and been pointed back
        // at the saved folder.
        SetLoggerLevels(savedMask_, kOrdinaryLogger);
        logger_->CloseFile();
        SetLogFolder(savedFolder_);
        std::filesystem::remove_all(folder_);
    }
    std::string Log() const
    {
        // A file that was not written gives an empty string, so a test that looks for the absence
        // of a text also passes when nothing was logged.
        std::ifstream in(folder_ / logger_->FileName());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Lee-Kesler extended Antoine of a C7 cut, as ExtAntoine0 ... ExtAntoine5,
    // with the range 380 K ... 520 K in ExtAntoine6 and ExtAntoine7.
    static std::vector<std::pair<std::string, double>> ExtendedPairs(std::vector<double>& lk)
    {
        const double* c = LeeKeslerVaporPressureCoefficients(540.0, 2657.6, 0.3387);
        // The six coefficients are copied into lk, followed by the two range limits, so lk[6] is
        // 380 and lk[7] is 520. The caller keeps lk to evaluate the original curve against the
        // converted one.
        lk.assign(c, c + 6);
        lk.push_back(380.0);
        lk.push_back(520.0);
        std::vector<std::pair<std::string, double>> pairs;
        for (int k = 0; k < 8; ++k) pairs.emplace_back("ExtAntoine" + std::to_string(k), lk[static_cast<size_t>(k)]);
        return pairs;
    }

    std::filesystem::path folder_;
    std::string savedFolder_;
    Logger* logger_ = nullptr;
    int savedMask_ = 0;
};

TEST_F(HypotheticalCompound, ExtendedAntoinePairsBecomeAntoine5LogOverTheirRange)
{
    std::vector<double> lk;
    CompoundCreationSpec spec;
    spec.textPairs = {{"Name", "Cut"}};
    spec.doublePairs = ExtendedPairs(lk);
    spec.doublePairs.emplace_back("NormalBoilingPoint", 371.6);
    ASSERT_TRUE(package.AddHypotheticalCompound(spec));
    EXPECT_DOUBLE_EQ(Value(0, "Antoine5LogTmin"), 380.0);
    EXPECT_DOUBLE_EQ(Value(0, "Antoine5LogTmax"), 520.0);
    double a5[5];
    const char* names[5] = {"Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD", "Antoine5LogE"};
    for (int k = 0; k < 5; ++k) a5[k] = Value(0, names[k]);
    // Both ends of the range and a point inside it. Five coefficients stand in for six, so the
    // curves are compared by their ratio, which may differ from 1 by at most a thousandth.
    for (double T : {380.0, 450.0, 520.0})
        EXPECT_NEAR(EvaluateCorrelationForm(a5, "Antoine5Log", -12321.0, T, 1.0, 1.0) /
                        EvaluateCorrelationForm(lk.data(), "ExtendedAntoine", -12321.0, T, 1.0, 1.0),
                    1.0, 1e-3)
            << T;
    // The compound keeps the request as it was given: eight extended pairs and the boiling point,
    // nine in all, even though the extended ones were converted.
    EXPECT_EQ(package.GetCompoundAt(0)->GetCreationSpec()->doublePairs.size(), spec.doublePairs.size());
}

TEST_F(HypotheticalCompound, AGivenAntoine5ValueBeforeTheExtendedPairsWins)
{
    std::vector<double> lk;
    CompoundCreationSpec spec;
    spec.textPairs = {{"Name", "Cut"}};
    // The name comes twice on purpose: the first value, 12.5, stays and 99 is ignored. As the set
    // then already has a value, the extended pairs that follow are not converted.
    spec.doublePairs = {{"Antoine5LogA", 12.5}, {"Antoine5LogA", 99.0}};
    for (const auto& pair : ExtendedPairs(lk)) spec.doublePairs.push_back(pair);
    spec.doublePairs.emplace_back("NormalBoilingPoint", 371.6);
    ASSERT_TRUE(package.AddHypotheticalCompound(spec));
    EXPECT_DOUBLE_EQ(Value(0, "Antoine5LogA"), 12.5);
    // Nothing converted: the rest of the set stays for the estimator, which
    // lacks the critical constants here.
    EXPECT_EQ(Value(0, "Antoine5LogTmin"), kUndefinedValue);
    // The unused pairs are passed over silently and are not reported as unknown properties.
    EXPECT_EQ(Log().find("ExtAntoine"), std::string::npos) << Log();
}

TEST_F(HypotheticalCompound, UnknownPairIsDiscardedWithAWarningAndCreationInfoIsKept)
{
    CompoundCreationSpec spec;
    // Notes is given twice to show that the first text wins for strings as it does for doubles.
    spec.textPairs = {{"Name", "Cut"}, {"CreationInfo", "made by hand"}, {"Notes", "first"}, {"Notes", "second"}};
    spec.longPairs = {{"IdentificationNumber", 42}};
    spec.doublePairs = {{"NoSuchProperty", 2.5}, {"NormalBoilingPoint", 371.6}};
    ASSERT_TRUE(package.AddHypotheticalCompound(spec));
    const TOVPureComponent& c = *package.GetCompoundAt(0);
    EXPECT_EQ(c.GetStringValueByName("CreationInfo"), "made by hand");
    EXPECT_EQ(c.GetStringValueByName("Notes"), "first");
    EXPECT_EQ(c.LongPropertyAt(c.GetLongIndex("IdentificationNumber")).value, 42);
    EXPECT_DOUBLE_EQ(Value(0, "NormalBoilingPoint"), 371.6);
    // An unknown name costs only its own pair: the boiling point listed after it is still stored,
    // and the log names the property and the lost value.
    EXPECT_NE(Log().find("Unrecognized property NoSuchProperty, value (2.5) discarded."), std::string::npos) << Log();
    EXPECT_EQ(package.FindChild("Cut"), &c);
    EXPECT_EQ(property->events, std::vector<std::string>{"add 0"});
}

TEST_F(HypotheticalCompound, WithoutCreationInfoTheBuiltTextIsStored)
{
    CompoundCreationSpec spec;
    spec.textPairs = {{"Name", "Cut"}};
    spec.doublePairs = {{"NormalBoilingPoint", 371.6}};
    ASSERT_TRUE(package.AddHypotheticalCompound(spec));
    // The expected text comes from the same builder applied to the same request, so the test does
    // not fix its wording.
    EXPECT_EQ(package.GetCompoundAt(0)->GetStringValueByName("CreationInfo"), BuildCreationInfoText(spec).text);
}

TEST(PackageCompoundOwner, OwnerTextIsReplacedOnlyWhereItEqualsTheOldOne)
{
    struct Case {
        const char* newOwner;
        const char* oldOwner;
        std::vector<std::string> owners;
    };
    // "oila" shows that case matters, and the two "OilA" entries show that the replacement does
    // not stop at the first match.
    const std::vector<std::string> start = {"OilA", "OilB", "OilA", "oila", "Unknown"};
    const Case cases[] = {
        {"OilC", "OilA", {"OilC", "OilB", "OilC", "oila", "Unknown"}},
        {"OilC", "Nobody", start},
        {"", "OilB", {"OilA", "", "OilA", "oila", "Unknown"}},
        {"Owned", "Unknown", {"OilA", "OilB", "OilA", "oila", "Owned"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.newOwner) + " for " + k.oldOwner);
        // A new package for each case, so that no replacement carries over into the next one.
        TOVPropertyPackage package;
        auto* mapping = new TOVPureComponent();
        mapping->AppendStringVariable(TOVFSStringVariable("Name"));
        mapping->AppendStringVariable(TOVFSStringVariable("Owner"));
        package.SetCompoundMapping(mapping);
        for (const std::string& owner : start) {
            TOVPureComponent* c = package.NewCompound();
            // Index 1 is Owner, the second variable appended above. Compounds meant to read
            // "Unknown" are left unset, so the last case shows that this default text can be
            // replaced like a given one.
            if (owner != "Unknown") c->SetStringValue(1, owner);
            package.AddCompound(package.GetCompoundCount() - 1);
        }
        package.ReplaceCompoundOwner(k.newOwner, k.oldOwner);
        std::vector<std::string> owners;
        for (int i = 0; i < package.GetCompoundCount(); ++i)
            owners.push_back(package.GetCompoundAt(i)->GetStringValueByName("Owner"));
        EXPECT_EQ(owners, k.owners);
    }
}

TEST(PackageCompoundOwner, LayoutWithoutOwnerChangesNothing)
{
    TOVPropertyPackage package;
    package.SetCompoundMapping(tovtest::MakeMapping());
    // The chemical family happens to read "Owner", the very text being replaced; it must survive
    // because the variable is chosen by its name and not by its content.
    tovtest::AddCompound(package, {"A", "74-82-8", "Owner", 16.0});
    package.ReplaceCompoundOwner("New", "Owner");
    EXPECT_EQ(package.GetCompoundAt(0)->GetStringValueByName("ChemicalFamily"), "Owner");
    TOVPropertyPackage bare;
    // A package with neither layout nor compounds must take the call without effect.
    bare.ReplaceCompoundOwner("New", "Old");
    EXPECT_EQ(bare.GetCompoundCount(), 0);
}

}  // namespace
