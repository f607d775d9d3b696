#include "properties/framework/PackageDefinitionReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "compounds/TOVVariables.h"
#include "foundation/KYRException.h"
#include "foundation/Logger.h"
#include "foundation/PkgPreferences.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace fs = std::filesystem;

// The property classes of the built-in texts come with their model families;
// registering stand-ins for them in the process-wide factory registry would
// shadow (or be shadowed by) the real classes in this test binary. The test
// package therefore overrides the package's creation hooks: its classes are
// a local table of names, each made as a plain property under that name, and
// its matrices load without a database.

namespace {

// Every class the Peng-Robinson text names: its 78 mapped classes and the 8
// excess-property classes only its standard associations name.
const char* const kPengRobinsonClasses[] = {
    "TovPRMechanicalCompressibility", "TovStdPengRobinsonAlpha", "TovStdPengRobinsonZFactor",
    "TovStdPengRobinsonVolume", "TovStdPengRobinsonLnFugCoef", "TovStdPengRobinsonThermal",
    "TovStdPengRobinsonEntropy", "TovStdPengRobinsonEnthalpy", "TovStdPengRobinsonCp", "TovStdPengRobinsonCv",
    "TovStdPengRobinsonLnActCoef", "TovStdPengRobinsondPdVt", "TovStdPengRobinsonSpeedOfSound",
    "TovStdPengRobinsonIsothermalCompressibility", "TovStdPengRobinsonLnFug", "TovStdPengRobinsonLnStdStateFug",
    "TovStdPengRobinsonMechanicalPc", "TovStdPengRobinsonMechanicalVc", "TovStdPengRobinsonMechanicalTc",
    "TovStdPengRobinsonMechanicalProperties", "TovLohrenzViscosity", "TovHaddenSurfaceTension",
    "TovAPINonPolarTCond", "TOVStdSurTen", "TovStartPhaseSplit", "TOVStdViscosity", "TOVStdTConductivity",
    "TovIdealGasPolyProps", "TOVPolyEnthalpy", "TOVPolyEntropy", "TOVPolyCp", "TovStdMolWeight",
    "TovStdMolWeightVector", "TovStdMassDensity", "TovStdEnthalpy", "TovStdEntropy", "TovStdCp", "TovStdCv",
    "TovStdCpCv", "TovStdMechanicalPhaseIdentity", "TOVPolyIghf", "TOVPolyIggf", "TovStdPengRobinsondVdTp",
    "TovLnAntoine5VapourPressure", "TovSimplePoynting", "TovStandardStateLnSatFugacity", "TovStdMassFraction",
    "TovStdIdealVolumeFraction", "TovGibbsFreeEnergy", "TovHelmholtzEnergy", "TovInternalEnergy",
    "TovWilsonIdealKFactor", "TovUnknownpH", "TovRackettIdealDensity", "TovRackettIdealVolume",
    "TovIdealGasPolyRxnOffset", "TovKinematicViscosity", "KYRLowHeatingValue", "KYRHighHeatingValue",
    "KYRLowWobbeIndex", "KYRHighWobbeIndex", "KYRRONClear", "KYRMONClear", "KYRJT", "KYRStdLiqVolFraction",
    "KYRStdLiqVolumePerCmp", "KYRPseudoTc", "KYRPseudoPc", "KYRPseudoVc", "KYREnvelopeComponent",
    "TovRackettVolume", "TovStdMassEnthalpy", "TovStdMassEntropy", "TovStdMassCp", "TovStdMassCv",
    "KYRZFactorFromDensity", "KYRExergy", "TovStdPartialPressure",
    // created by association
    "KYRStdExcessEnthalpy", "KYRStdExcessEntropy", "KYRStdExcessCp", "KYRStdExcessCv", "KYRStdExcessGibbs",
    "KYRStdExcessHelmholtz", "KYRStdExcessInternalEnergy", "KYRStdExcessVolume"};

// Adds nothing to the base beyond a public constructor, so a test can tell two properties apart by
// name or by address, but not by any calculation.
class StandInProperty : public TOVProperty {
public:
    StandInProperty(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
};

// One log serves the matrices of one TestPackage: the test fills failing before reading a text,
// and the matrices fill the other two fields while it is read.
struct MatrixLog {
    std::vector<std::string> loads;  // data set and echo file of every load
    std::set<std::string> failing;   // data sets that do not load
    int destroyed = 0;
};

// Replaces the load from a database with an entry in the log. Whether a load succeeds is decided
// by the data set name alone, so a test can provoke a failure without preparing any data.
class TestMatrix : public TOVInteractionMatrix {
public:
    TestMatrix(TOVPropertyPackage* package, MatrixLog& log) : TOVInteractionMatrix(package, nullptr, nullptr), log_(log)
    {
    }
    // Counting destructions lets a test see that a matrix whose load failed was deleted and not
    // merely left out of the package.
    ~TestMatrix() override { ++log_.destroyed; }
    bool ReadMatrix(const std::string& dataSetName, const std::string& echoFile) override
    {
        // The entry is made before the result is decided, so failed loads are logged too. A load
        // of SetOne with echo1.txt becomes "SetOne echo1.txt". The lookup in failing is
        // case-sensitive, so a test must enter the name exactly as its text spells it.
        log_.loads.push_back(dataSetName + " " + echoFile);
        return log_.failing.count(dataSetName) == 0;
    }

private:
    MatrixLog& log_;
};

// Overrides the two creation hooks that the reader reaches through the package. A property class
// exists for this package exactly when its name is in classes, which makes a missing factory a
// matter of removing one string.
class TestPackage : public TOVPropertyPackage {
public:
    TestPackage()
    {
        // The table is copied into a member so that Forget changes one package and leaves the
        // shared array, which other tests use as the expected order, untouched.
        for (const char* name : kPengRobinsonClasses) classes.emplace_back(name);
        for (const char* name : {"ClassA", "ClassB", "ClassC", "VapourClass", "LiquidClass", "SolidClass",
                                 "StableClass", "AqueousClass"})
            classes.emplace_back(name);
    }

    // Matches without regard to case but names the object after the table entry, so a text saying
    // "classa" yields a property called "ClassA". Null stands for a class without a factory; the
    // reader turns that into an error in a property mapping, but tolerates it in a standard
    // association.
    TOVProperty* CreatePropertyObject(const std::string& className) override
    {
        for (const std::string& name : classes)
            if (EqualNoCase(name, className)) return new StandInProperty(this, name);
        return nullptr;
    }
    // Passing the package's own log by reference is what gathers the loads of several matrices
    // into one list, in load order.
    TOVInteractionMatrix* NewInteractionMatrix() override { return new TestMatrix(this, matrices); }

    void Forget(const std::string& className)
    {
        // This comparison is exact, unlike the one in CreatePropertyObject. A name given in
        // another case would remove nothing, and the test would then see the class being created
        // as usual.
        classes.erase(std::remove(classes.begin(), classes.end(), className), classes.end());
    }

    std::vector<std::string> classes;
    MatrixLog matrices;
};

// Calls the reader directly at nesting depth 0, the depth of an outermost text.
// SetupPropertyPackage is bypassed, so errors seen through this helper lack the leading "Failed to
// read pkg file" part, and no estimator creator is expected to run.
void ReadText(TOVPropertyPackage& package, const std::string& text)
{
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    package.TOVReadPropertyPackage(reader, 0);
}

// Runs f and returns the KYRException text it throws ("" when none).
template <class F>
std::string ErrorOf(F f)
{
    // Exceptions of other types are not caught here and reach the test framework, which reports
    // them as a failure. An expected error therefore has to be a KYRException as well as carry the
    // right text.
    try {
        f();
    } catch (const KYRException& e) {
        return e.what();
    }
    return "";
}

// Extension packages are entered in a registry that outlives a single test, so each name must be
// new. The process id and a running number give, for stem Base in process 4711,
// "H15ReaderBase4711_1" on the first call; the number goes on rising across stems.
std::string UniqueName(const std::string& stem)
{
    static int serial = 0;
    return "H15Reader" + stem + std::to_string(::getpid()) + "_" + std::to_string(++serial);
}

// Turning null into "(none)" lets a missing property show up as a readable mismatch instead of
// ending the test run with a null dereference, and lets tables of expectations state that a link
// is absent.
std::string NameOf(const TOVProperty* property) { return property != nullptr ? property->Name() : "(none)"; }

// A property class registered in the process-wide registry under a name no
// model uses, for the paths that go through the object factory.
class H15ReaderFactoryProperty : public TOVProperty {
public:
    H15ReaderFactoryProperty(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
};
// The registration takes place while static objects are initialised, before the tests run, so the
// class can be found by CreatePropertyByClassName and by definition files without any step in a
// fixture.
TOV_REGISTER_CLASS(H15ReaderFactoryProperty, TOVProperty, TOVPropertyPackage, 0, 0);

// A flash-class factory: never a property, whatever a text says.
int flashLikeCreations = 0;
// Returns null and only counts, because the point is whether it gets called.
// FactoryPathCreatesRegisteredPropertyClassesOnly expects the counter to be 0 after asking for
// this class name.
void* CreateFlashLike(void*, const std::string&)
{
    ++flashLikeCreations;
    return nullptr;
}
CObjectFactory flashLikeFactory("H15ReaderFlashLikeClass", &CreateFlashLike, 30990, 0, 1);

}  // namespace

// A registered package without a definition text, refused the same way by
// every path that sets one up.
#define YAWS_NOT_PROVIDED                                                \
    "Definition text of package YawsPhysical is not available: this build " \
    "does not provide the package (its model is not part of this library)"
// The text is a macro because adjacent string literals are joined at compile time, while a
// constexpr pointer cannot be pasted onto a literal. The two constants below rely on this to put
// their prefix in front of the same wording.
constexpr const char* kYawsNotProvided = YAWS_NOT_PROVIDED;
constexpr const char* kYawsByName = "Failed to read pkg file YawsPhysical - " YAWS_NOT_PROVIDED;
constexpr const char* kYawsById = "Failed to read Aggregate pkg file - " YAWS_NOT_PROVIDED;
#undef YAWS_NOT_PROVIDED

// Gives each test an empty log folder and a logger that writes debug and error lines, so a test
// can search the log for what the reader reported. The previous folder and mask are kept and put
// back, since both are global to the test binary.
class PackageDefinitionReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test binaries running at the same time apart. Tests within one
        // process reuse the same path, which is why the folder is removed first: log lines of an
        // earlier test would otherwise satisfy a later search.
        folder_ = fs::temp_directory_path() / ("tovpkg-h15-reader-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "logger");
        // Must be read before SetLogFolder overwrites it, just as the mask is read before
        // SetLoggerLevels; otherwise TearDown would restore the test's own settings.
        savedFolder_ = GetLogFolder();
        logger_ = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TOVPropertyPackage");
        savedMask_ = logger_->Mask();
        SetLogFolder(folder_.string());
        SetLoggerLevels(kLogDebug | kLogError, kOrdinaryLogger);
    }
    // Logging is pointed away from the temporary folder before that folder is deleted, so nothing
    // is directed to a path that is about to vanish.
    void TearDown() override
    {
        SetLoggerLevels(savedMask_, kOrdinaryLogger);
        SetLogFolder(savedFolder_);
        fs::remove_all(folder_);
    }
    // Reads the whole file at the moment of the call. If the file cannot be opened the result is
    // an empty string, so a check that some line is absent means little by itself and is best
    // paired with one that finds a line.
    std::string Log() const
    {
        std::ifstream in(folder_ / logger_->FileName());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder_;
    std::string savedFolder_;
    // Obtained from the logger registry in SetUp and not deleted by the fixture; it supplies the
    // mask to save and the name of the file that Log opens.
    Logger* logger_ = nullptr;
    int savedMask_ = 0;
};

// --- the Peng-Robinson definition -------------------------------------------

TEST_F(PackageDefinitionReader, PengRobinsonTextBuildsTheWholePackage)
{
    // Reads the built-in text from end to end and checks each kind of section it contains:
    // classes, header words, standard associations, estimator database, compound mapping and
    // matrix.
    TestPackage package;
    SetupPropertyPackage(package, "Peng-Robinson", 1);

    // An assertion that ends the test, because the loop below indexes up to 85. Positions are part
    // of the expectation: mapped classes take 0 to 77 in the order of the text, and those created
    // by the associations follow at 78 to 85.
    ASSERT_EQ(package.GetPropertyCount(), 86);
    for (int i = 0; i < 86; ++i) EXPECT_EQ(NameOf(package.GetPropertyAt(i)), kPengRobinsonClasses[i]) << i;

    EXPECT_EQ(package.GetPropertyPackageName(), "Peng-Robinson");
    EXPECT_EQ(package.GetDataSource(), "PengRobinson");
    EXPECT_EQ(package.GetPropertyPackageType(), "EquationOfState");
    EXPECT_TRUE(package.IsEquationOfState());
    // The trailing blank belongs to the value: the reader puts one blank after each word of a
    // description, the last one included.
    EXPECT_EQ(package.GetPropertyPackageDescription(), "Standard Peng-Robinson Equation of State ");
    EXPECT_EQ(package.GetPropertyPackagePhaseApplicability(), "VL");

    // Standard properties: every id but 25, 41 and 60.
    for (int id = 0; id <= 80; ++id) {
        // Comparing two booleans checks both directions at once: an id that should be set but is
        // missing fails, and so does one of the three that unexpectedly has a property. Of the 81
        // ids, 78 must be set.
        const bool unset = id == 25 || id == 41 || id == 60;
        EXPECT_EQ(package.GetStdPropertyIndex(id) == TOVPropertyPackage::kNotFound, unset) << id;
    }
    // Three unset ids are enough to make the set incomplete, yet the setup above did not throw:
    // gaps in the standard table are logged, not refused.
    EXPECT_FALSE(package.StandardPropertiesComplete());
    const struct {
        int id;
        const char* className;
    } served[] = {
        {kStdMolecularWeight, "TovStdMolWeight"},        {kStdZFactor, "TovStdPengRobinsonZFactor"},
        {kStdLnFugacityCoefficient, "TovStdPengRobinsonLnFugCoef"},
        {kStdViscosity, "TovLohrenzViscosity"},          {kStdTowerViscosity, "TovLohrenzViscosity"},
        {kStdPH, "TovUnknownpH"},                        {kStdEnvelopeCmp, "KYREnvelopeComponent"},
        {kStdGibbsFreeEnergy, "TovGibbsFreeEnergy"},     {kStdExcessEnthalpy, "KYRStdExcessEnthalpy"},
        {kStdExcessVolume, "KYRStdExcessVolume"},        {kStdMechanicalZFactor, "TovPRMechanicalCompressibility"},
        {kStdIdealGasCp, "TOVPolyCp"},
    };
    for (const auto& entry : served) EXPECT_EQ(NameOf(package.GetStdProperty(entry.id)), entry.className) << entry.id;
    // Equal names would also be satisfied by two separate objects of one class. Comparing the
    // indexes shows that both viscosity ids lead to the same object.
    EXPECT_EQ(package.GetStdPropertyIndex(kStdViscosity), package.GetStdPropertyIndex(kStdTowerViscosity));

    // Estimator database, compound mapping and the matrix.
    ASSERT_EQ(package.GetEstimatorDatabaseCount(), 1);
    EXPECT_EQ(package.GetEstimatorDatabaseAt(0)->name, "StandardUNIFAC");
    EXPECT_EQ(package.GetEstimatorDatabaseAt(0)->value, "StandardUNIFAC");
    const TOVPureComponent* mapping = package.GetCompoundMapping();
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetDataSource(), "kyrpure");
    EXPECT_EQ(mapping->GetAlternateDataSource(), "dechemaVI");
    EXPECT_EQ(mapping->StringCount(), 8);
    EXPECT_EQ(mapping->LongCount(), 1);
    EXPECT_EQ(mapping->DoubleCount(), 55);
    // Index 0 and index 54 are the first and last of the 55 double variables, so these two checks
    // also pin the order in which the section's words were stored.
    EXPECT_EQ(mapping->GetDoubleIndex("ComponentType"), 0);
    EXPECT_EQ(mapping->GetDoubleIndex("MON"), 54);
    ASSERT_EQ(package.GetMatrixCount(), 1);
    EXPECT_EQ(package.GetMatrixAt(0)->GetDataSetName(), "KYRPR");
    // Exactly one load is expected, whatever number of properties the text associates with the
    // data set. The entry holds the data set name and the echo file name.
    EXPECT_EQ(package.matrices.loads, std::vector<std::string>{"KYRPR AijEcho.txt"});
    EXPECT_EQ(package.GetStdProperty(kStdZFactor)->GetMatrix(), package.GetMatrixAt(0));

    // The log is read once, after the setup has finished, and the same copy is searched for each
    // line.
    const std::string log = Log();
    for (const char* line : {"Entering SetupPropertyPackage(\"Peng-Robinson\")", "Calling TOVReadPropertyPackage",
                             "Entering TOVReadPropertyPackage", "input = BeginPropertyMapping",
                             "Standard Property 25 not loaded.", "Standard Property 41 not loaded.",
                             "Standard Property 60 not loaded.", "Some standard props not loaded",
                             "Normal exit TOVReadPropertyPackage", "Calling InitializePropertyPackage",
                             "Calling newTOVPureComponentEstimator"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // Id 24 does have a property, so it must not be reported. This shows the messages above depend
    // on the entry and are not written for each id.
    EXPECT_EQ(log.find("Standard Property 24 not loaded."), std::string::npos);
}

TEST_F(PackageDefinitionReader, SetUpFindsTheEntryByIdFirstThenByName)
{
    // With id 0 the entry is found by its name, here in lower case, so that comparison ignores
    // case. In the second half id 1 wins although the name given is that of another package.
    TestPackage byName;
    SetupPropertyPackage(byName, "peng-robinson", 0);
    EXPECT_EQ(byName.GetPropertyCount(), 86);

    // The id decides; the name only appears in messages.
    TestPackage byId;
    SetupPropertyPackage(byId, "SRK", 1);
    EXPECT_EQ(byId.GetPropertyPackageName(), "Peng-Robinson");
}

TEST_F(PackageDefinitionReader, MissingFactoryNamesPackageAndClass)
{
    // Removes one class from the middle of the mapping to show where reading stops and how the
    // message is built: first the package, then the word being read, then the cause.
    TestPackage package;
    package.Forget("TovLohrenzViscosity");
    EXPECT_EQ(ErrorOf([&] { SetupPropertyPackage(package, "Peng-Robinson", 1); }),
              "Failed to read pkg file Peng-Robinson - Error in 'TovLohrenzViscosity': "
              "Factory for property TovLohrenzViscosity is not found");
    // What was made before the error stays.
    EXPECT_EQ(package.GetPropertyCount(), 20);
    // The failure has to reach the log as well as the caller, both as the bare cause and in its
    // wrapped form.
    const std::string log = Log();
    EXPECT_NE(log.find("Factory for property TovLohrenzViscosity is not found"), std::string::npos);
    EXPECT_NE(log.find("Failed to read pkg file Peng-Robinson - Error in 'TovLohrenzViscosity'"), std::string::npos);
}

TEST_F(PackageDefinitionReader, SetUpRefusesPackagesItCannotBuild)
{
    // Two different refusals: an id or name with no registry entry gives "Unknown prop pkg"
    // followed by the name and id as passed, whereas an entry that exists but has no definition
    // text gives the "not available" wording.
    const struct {
        const char* name;
        int id;
        const char* message;
    } cases[] = {
        {"NoSuchPackage", 0, "Unknown prop pkg: NoSuchPackage 0"},
        {"Whatever", 8, "Unknown prop pkg: Whatever 8"},
        // An entry this build does not provide.
        {"YawsPhysical", 0, kYawsByName},
        {"", 17, kYawsById},
    };
    for (const auto& c : cases) {
        // A fresh package for each case keeps the count below meaningful: 0 shows that the refusal
        // came before any property was made.
        TestPackage package;
        EXPECT_EQ(ErrorOf([&] { SetupPropertyPackage(package, c.name, c.id); }), c.message);
        EXPECT_EQ(package.GetPropertyCount(), 0);
    }
}

TEST_F(PackageDefinitionReader, EstimatorCreatorRunsLastOncePerSetUp)
{
    // Static because a lambda without captures can still use such variables. They keep their
    // values if the test is repeated in one process, hence the reset to 0 before use.
    static int calls = 0;
    static int propertiesSeen = 0;
    calls = 0;
    // The setter returns the creator it replaces, which must be kept to put it back later. The
    // replacement hands back an empty owner, as this test needs no estimator, and notes how many
    // properties existed when it ran.
    const PureComponentEstimatorCreator installed = SetPureComponentEstimatorCreator([](TOVPropertyPackage& package) {
        ++calls;
        propertiesSeen = package.GetPropertyCount();
        return tov::Owned<TOVPureComponentEstimator>();
    });
    TestPackage package;
    SetupPropertyPackage(package, "Peng-Robinson", 1);
    TestPackage failing;
    // This class is the next to last one mapped, so the setup fails late, after nearly the whole
    // mapping is done. Even then the creator must not run, so calls stays at 1.
    failing.Forget("KYRExergy");
    EXPECT_NE(ErrorOf([&] { SetupPropertyPackage(failing, "Peng-Robinson", 1); }), "");
    // The library's own creator goes back: later packages need their estimator.
    SetPureComponentEstimatorCreator(installed);
    // Checked after the original creator is back. The value 86 shows the creator ran when the
    // properties were complete, including the 8 made by associations.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(propertiesSeen, 86);
}

// --- the reader, word by word --------------------------------------------------

TEST_F(PackageDefinitionReader, EndStopsReadingAndEndOfTextIsANormalExit)
{
    // The words after END would rename the package and add ClassB, so the name First and a count
    // of 1 show that they were not processed.
    TestPackage ended;
    ReadText(ended, "PropertyPackageName First BeginPropertyMapping ClassA EndPropertyMapping END "
                    "PropertyPackageName Second BeginPropertyMapping ClassB EndPropertyMapping");
    EXPECT_EQ(ended.GetPropertyPackageName(), "First");
    EXPECT_EQ(ended.GetPropertyCount(), 1);

    // Covers two kinds of leniency: an unknown word at the top level is skipped, and a text that
    // ends inside a section keeps what that section has already created.
    TestPackage open;
    ReadText(open, "SomethingUnknown PropertyPackageName Open BeginPropertyMapping ClassA ClassB");
    EXPECT_EQ(open.GetPropertyPackageName(), "Open");
    EXPECT_EQ(open.GetPropertyCount(), 2);
    EXPECT_NE(Log().find("Normal exit TOVReadPropertyPackage"), std::string::npos);
}

TEST_F(PackageDefinitionReader, TypeWordSetsTheEquationOfStateFlagForGood)
{
    // The type is an ordinary value that the latest word replaces, but the flag is set by
    // EquationOfState and not cleared by a later type. After the second text the package reports
    // Activity and still counts as an equation of state.
    TestPackage package;
    EXPECT_FALSE(package.IsEquationOfState());
    ReadText(package, "PropertyPackageType EquationOfState");
    EXPECT_TRUE(package.IsEquationOfState());
    ReadText(package, "PropertyPackageType Activity");
    EXPECT_EQ(package.GetPropertyPackageType(), "Activity");
    EXPECT_TRUE(package.IsEquationOfState());

    TestPackage otherCase;
    ReadText(otherCase, "PropertyPackageType eQuAtIoNoFsTaTe");
    EXPECT_TRUE(otherCase.IsEquationOfState());
}

TEST_F(PackageDefinitionReader, IncludeExtendsThePackageButKeepsTheOuterIdentity)
{
    // The included text tries to change each header word, and the outer text sets them before the
    // Include. An overwrite would therefore show up as an Inner value in the checks below.
    const std::string included = UniqueName("Base");
    ASSERT_NE(RegisterExtensionPackage(included,
                                       "DataSource InnerSource PropertyPackageName InnerName "
                                       "PropertyPackageType EquationOfState "
                                       "PropertyPackageDescription inner words EndPkgDescription "
                                       "PropertyPackagePhaseApplicability V "
                                       "BeginComponentMapping BeginDoubleVariable MinT EndDoubleVariable "
                                       "EndComponentMapping "
                                       "BeginPropertyMapping ClassB EndPropertyMapping "
                                       "BeginStdPropertyAssociation TovZFactor ClassB EndStdPropertyAssociation END"),
              nullptr);
    TestPackage package;
    ReadText(package, "DataSource OuterSource PropertyPackageName OuterName PropertyPackageType Activity "
                      "PropertyPackageDescription outer EndPkgDescription PropertyPackagePhaseApplicability VLL "
                      "BeginComponentMapping BeginDoubleVariable MaxT EndDoubleVariable EndComponentMapping "
                      "BeginStdPropertyAssociation TovVolume ClassA EndStdPropertyAssociation "
                      "Include " + included + " BeginPropertyMapping ClassC EndPropertyMapping END");
    EXPECT_EQ(package.GetDataSource(), "OuterSource");
    EXPECT_EQ(package.GetPropertyPackageName(), "OuterName");
    EXPECT_EQ(package.GetPropertyPackageDescription(), "outer ");
    EXPECT_EQ(package.GetPropertyPackagePhaseApplicability(), "VLL");
    // The type is the exception among the header words: the included text replaces Activity with
    // EquationOfState and sets the flag along with it.
    EXPECT_EQ(package.GetPropertyPackageType(), "EquationOfState");
    EXPECT_TRUE(package.IsEquationOfState());
    // ClassA comes first because the outer association creates it, ClassB is added by the included
    // mapping, and ClassC by the outer mapping that resumes after the Include.
    ASSERT_EQ(package.GetPropertyCount(), 3);
    EXPECT_EQ(NameOf(package.GetPropertyAt(1)), "ClassB");
    // The included text adds to the standard table instead of clearing it.
    EXPECT_EQ(NameOf(package.GetStdProperty(kStdVolume)), "ClassA");
    // This entry was set by the included text, so associations from both levels end up in one
    // table. Clearing it is reserved for a read at depth 0.
    EXPECT_EQ(NameOf(package.GetStdProperty(kStdZFactor)), "ClassB");
    // Both mappings went into one template.
    ASSERT_NE(package.GetCompoundMapping(), nullptr);
    EXPECT_EQ(package.GetCompoundMapping()->DoubleCount(), 2);
    // MaxT from the outer text took index 0 and MinT from the included one was appended after it.
    EXPECT_EQ(package.GetCompoundMapping()->GetDoubleIndex("MinT"), 1);
}

TEST_F(PackageDefinitionReader, IncludeErrorsAreWrappedOncePerLevel)
{
    // Registers one text that fails at a class and one that includes itself. Each Include adds an
    // "Error in" prefix with the included name, so the message reads from the outermost text down
    // to the cause.
    const std::string inner = UniqueName("Inner");
    ASSERT_NE(RegisterExtensionPackage(inner, "BeginPropertyMapping NoFactory EndPropertyMapping"), nullptr);
    const std::string self = UniqueName("Self");
    ASSERT_NE(RegisterExtensionPackage(self, "Include " + self), nullptr);

    TestPackage nested;
    EXPECT_EQ(ErrorOf([&] { ReadText(nested, "Include " + inner); }),
              "Error in '" + inner + "': Error in 'NoFactory': Factory for property NoFactory is not found");

    // A text that includes itself stops at the nesting limit.
    TestPackage looping;
    const std::string error = ErrorOf([&] { ReadText(looping, "Include " + self); });
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The exact number of repeated prefixes is left open; two of them show that wrapping happens
    // again at each level.
    EXPECT_EQ(error.rfind("Error in '" + self + "': Error in '" + self + "': ", 0), 0u) << error;
    EXPECT_NE(error.find("Include nested deeper than 8 levels"), std::string::npos) << error;

    // An include that would silently add nothing is refused.
    TestPackage unknown;
    EXPECT_EQ(ErrorOf([&] { ReadText(unknown, "Include NoSuchPackage"); }),
              "Error in 'NoSuchPackage': Included package NoSuchPackage is not registered");
    // The name is found without regard to case, so the package counts as registered but without a
    // text. The prefix keeps the spelling of the including text, while the cause uses the
    // registered one.
    TestPackage notComposed;
    EXPECT_EQ(ErrorOf([&] { ReadText(notComposed, "Include yawsphysical"); }),
              std::string("Error in 'yawsphysical': ") + kYawsNotProvided);
}

TEST_F(PackageDefinitionReader, MappedAndAssociatedClassIsOneObject)
{
    // The association section is read in pairs of standard name and class. The text covers a class
    // already mapped, a class created on demand, a name that is not standard, and a class without
    // a factory.
    TestPackage package;
    ReadText(package, "BeginPropertyMapping ClassA classa CLASSA EndPropertyMapping "
                      "BeginStdPropertyAssociation TovZFactor classA TovVolume ClassB TovCp ClassB "
                      "NotAStandardName ClassC TovLnFugacity NoFactoryAnywhere EndStdPropertyAssociation");
    // Three spellings of ClassA give one object, and ClassB is made once although two standard
    // names use it, hence 2.
    ASSERT_EQ(package.GetPropertyCount(), 2);
    EXPECT_EQ(NameOf(package.GetPropertyAt(0)), "ClassA");
    EXPECT_EQ(package.GetStdPropertyIndex(kStdZFactor), 0);
    // Created by the association, once for both uses.
    EXPECT_EQ(NameOf(package.GetPropertyAt(1)), "ClassB");
    EXPECT_EQ(package.GetStdPropertyIndex(kStdVolume), 1);
    EXPECT_EQ(package.GetStdPropertyIndex(kStdCp), 1);
    // A word that names no standard property consumes its partner.
    EXPECT_EQ(package.GetPropertyIndex("ClassC"), TOVPropertyPackage::kNotFound);
    // A class without factory leaves the entry unset and reading goes on.
    EXPECT_EQ(package.GetStdPropertyIndex(kStdLnFugacity), TOVPropertyPackage::kNotFound);
    EXPECT_NE(Log().find("Some standard props not loaded"), std::string::npos);
}

TEST_F(PackageDefinitionReader, PhaseConnectionLinksThePhasesItKnows)
{
    // Phase connections are pairs of phase word and class, attached to the class named just before
    // the section. The second section names liquidclass in lower case to show that an existing
    // property is found and reused.
    TestPackage package;
    ReadText(package, "BeginPropertyMapping ClassA BeginPhaseConnection Vapour VapourClass Liquid LiquidClass "
                      "Solid SolidClass Stable StableClass Aqueous AqueousClass EndPhaseConnection "
                      "ClassB BeginPhaseConnection Liquid liquidclass EndPhaseConnection EndPropertyMapping");
    const TOVProperty* a = package.GetPropertyByName("ClassA");
    const TOVProperty* b = package.GetPropertyByName("ClassB");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const struct {
        int link;
        const char* className;
    } links[] = {{TOVProperty::kVapourPhase, "VapourClass"}, {TOVProperty::kLiquidPhase, "LiquidClass"},
                 {TOVProperty::kHeavyLiquidPhase, "(none)"}, {TOVProperty::kAqueousPhase, "(none)"},
                 {TOVProperty::kSolidPhase, "SolidClass"},   {TOVProperty::kStablePhase, "StableClass"},
                 {TOVProperty::kUndefinedPhase, "(none)"}};
    for (const auto& link : links) EXPECT_EQ(NameOf(a->GetPhaseLink(link.link)), link.className) << link.link;
    // An unknown phase word still creates its property.
    EXPECT_NE(package.GetPropertyByName("AqueousClass"), nullptr);
    // The link applies to the latest class; a linked class is shared.
    EXPECT_EQ(b->GetPhaseLink(TOVProperty::kLiquidPhase), a->GetPhaseLink(TOVProperty::kLiquidPhase));
    EXPECT_EQ(b->GetPhaseLink(TOVProperty::kVapourPhase), nullptr);
    // ClassA, the five classes named in its phase connection, and ClassB. The second mention of
    // the liquid class adds none.
    EXPECT_EQ(package.GetPropertyCount(), 7);
}

TEST_F(PackageDefinitionReader, PropertyMappingErrors)
{
    // The first two cases open a subsection while no class has been named, so there is nothing to
    // attach it to. In the other two the class has no factory; the quoted word is then the class,
    // not the section.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"BeginPropertyMapping BeginPhaseConnection Vapour VapourClass EndPhaseConnection EndPropertyMapping",
         "Error in 'BeginPhaseConnection': BeginPhaseConnection comes before any property class name"},
        {"BeginPropertyMapping BeginDependency X EndDependency EndPropertyMapping",
         "Error in 'BeginDependency': BeginDependency comes before any property class name"},
        {"BeginPropertyMapping ClassA BeginPhaseConnection Liquid NoSuchClass EndPhaseConnection",
         "Error in 'NoSuchClass': Factory for property NoSuchClass is not found"},
        {"BeginPropertyMapping ClassA Unknown1 EndPropertyMapping",
         "Error in 'Unknown1': Factory for property Unknown1 is not found"},
    };
    for (const auto& c : cases) {
        TestPackage package;
        EXPECT_EQ(ErrorOf([&] { ReadText(package, c.text); }), c.message) << c.text;
    }
}

TEST_F(PackageDefinitionReader, DependencyNamesGoToTheCurrentProperty)
{
    // Dependency words are stored as plain names in the order given. They create no properties, so
    // First and Second need no entry in the class table, and they go to ClassB because it is the
    // latest class.
    TestPackage package;
    ReadText(package, "BeginPropertyMapping ClassA ClassB BeginDependency First Second EndDependency "
                      "EndPropertyMapping");
    TOVProperty* b = package.GetPropertyByName("ClassB");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->GetNameCount(), 2);
    EXPECT_EQ(b->GetName(0), "First");
    EXPECT_EQ(b->GetName(1), "Second");
    EXPECT_EQ(package.GetPropertyByName("ClassA")->GetNameCount(), 0);
}

TEST_F(PackageDefinitionReader, MatrixDataSetIsLoadedOnceAndShared)
{
    // The section is read in threes: property class, data set, echo file. The second entry says
    // setone, which matches the loaded SetOne without regard to case, so its echo2.txt is never
    // used.
    TestPackage package;
    ReadText(package, "BeginPropertyMapping ClassA EndPropertyMapping BeginMatrixAssociation "
                      "ClassA SetOne echo1.txt ClassB setone echo2.txt ClassC SetTwo echo3.txt "
                      "EndMatrixAssociation PropertyPackageName After");
    EXPECT_EQ(package.matrices.loads, (std::vector<std::string>{"SetOne echo1.txt", "SetTwo echo3.txt"}));
    ASSERT_EQ(package.GetMatrixCount(), 2);
    EXPECT_EQ(package.GetMatrixAt(0)->GetDataSetName(), "SetOne");
    EXPECT_EQ(package.GetPropertyByName("ClassA")->GetMatrix(), package.GetMatrixAt(0));
    // Created for the association, and given the already loaded set.
    EXPECT_EQ(package.GetPropertyByName("ClassB")->GetMatrix(), package.GetMatrixAt(0));
    EXPECT_EQ(package.GetPropertyByName("ClassC")->GetMatrix(), package.GetMatrixAt(1));
    // Every third word was consumed: reading went on after the section.
    EXPECT_EQ(package.GetPropertyPackageName(), "After");
}

TEST_F(PackageDefinitionReader, MatrixAssociationErrors)
{
    // The load fails after the association has already created ClassA. That property stays in the
    // package without a matrix, while the matrix object is deleted and not appended.
    TestPackage unloadable;
    unloadable.matrices.failing.insert("Missing");
    EXPECT_EQ(ErrorOf([&] {
                  ReadText(unloadable, "BeginMatrixAssociation ClassA Missing echo.txt EndMatrixAssociation");
              }),
              "Error in 'echo.txt': Matrix Missing requested for aij attachment is not found");
    EXPECT_EQ(unloadable.GetMatrixCount(), 0);
    EXPECT_EQ(unloadable.matrices.destroyed, 1);
    EXPECT_EQ(unloadable.GetPropertyByName("ClassA")->GetMatrix(), nullptr);

    // An unknown class is reported with the data set as the quoted word, whereas a failed load
    // quotes the echo file. The property is thus settled before the echo file name is read, and no
    // load is attempted.
    TestPackage noProperty;
    EXPECT_EQ(ErrorOf([&] {
                  ReadText(noProperty, "BeginMatrixAssociation Nope SetOne echo.txt EndMatrixAssociation");
              }),
              "Error in 'SetOne': Property Nope requested for aij attachment is not found");
    EXPECT_TRUE(noProperty.matrices.loads.empty());
}

TEST_F(PackageDefinitionReader, ReactionSectionFailuresCarryTheReturnCode)
{
    // The code tells how far the section got. A first word other than Reactor gives -1; ClassB
    // could be created but is not mapped, which gives -2; ClassA is mapped, passes that check
    // despite its spelling, and fails later with -3.
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"BeginReactionDefinition NotReactor ClassA EndReactionDefinition", -1},
        {"BeginPropertyMapping ClassA EndPropertyMapping BeginReactionDefinition Reactor ClassB", -2},
        {"BeginPropertyMapping ClassA EndPropertyMapping BeginReactionDefinition Reactor classa", -3},
    };
    for (const auto& c : cases) {
        TestPackage package;
        EXPECT_EQ(ErrorOf([&] { ReadText(package, c.text); }),
                  "Error in 'BeginReactionDefinition': Error in 'BeginReactionDefinition' section. return code = " +
                      std::to_string(c.code))
            << c.text;
        EXPECT_EQ(package.GetReactorProperty(), nullptr);
    }
}

TEST_F(PackageDefinitionReader, HeaderWordsAndMappingsAtDepthZero)
{
    // Uses the header and mapping sections without any property class. Repeated blanks between
    // description words collapse to one, because the reader works word by word and adds its own
    // blank after each.
    TestPackage package;
    ReadText(package, "DataSource Src PropertyPackagePhaseApplicability V "
                      "PropertyPackageDescription  several   words EndPkgDescription "
                      "BeginStdEstimatorDatabaseMapping StandardUNIFAC Source1 Other Source2 "
                      "EndStdEstimatorDatabaseMapping "
                      "BeginComponentMapping BeginStringVariable Name EndStringVariable EndComponentMapping "
                      "BeginComponentMapping BeginStringVariable Name CASN EndStringVariable EndComponentMapping");
    EXPECT_EQ(package.GetDataSource(), "Src");
    EXPECT_EQ(package.GetPropertyPackagePhaseApplicability(), "V");
    EXPECT_EQ(package.GetPropertyPackageDescription(), "several words ");
    ASSERT_EQ(package.GetEstimatorDatabaseCount(), 2);
    EXPECT_EQ(package.GetEstimatorDatabaseAt(1)->name, "Other");
    EXPECT_EQ(package.GetEstimatorDatabaseAt(1)->value, "Source2");
    // The second section appends to the first.
    ASSERT_NE(package.GetCompoundMapping(), nullptr);
    // One variable from the first section and two from the second make 3, so a repeated Name is
    // appended again and not merged.
    EXPECT_EQ(package.GetCompoundMapping()->StringCount(), 3);
    // Standard properties were cleared at depth 0 and the text sets none.
    EXPECT_EQ(package.GetStdPropertyIndex(0), TOVPropertyPackage::kNotFound);
}

// --- the object factory and definition files -----------------------------------

TEST_F(PackageDefinitionReader, FactoryPathCreatesRegisteredPropertyClassesOnly)
{
    // A plain package, not a TestPackage, so creation goes through the process-wide object
    // factory. The call returns the property's index, and asking again under another spelling
    // returns the same 0 instead of adding a second object.
    TOVPropertyPackage package;
    EXPECT_EQ(CreatePropertyByClassName(package, "h15readerfactoryproperty"), 0);
    ASSERT_EQ(package.GetPropertyCount(), 1);
    // The factory's own name, whatever the text's spelling.
    EXPECT_EQ(package.GetPropertyAt(0)->Name(), "H15ReaderFactoryProperty");
    EXPECT_EQ(CreatePropertyByClassName(package, "H15ReaderFactoryProperty"), 0);

    // The name belongs to a factory that does not make properties. It has to be rejected before
    // its creation function runs, which the counter on the next line confirms.
    EXPECT_EQ(CreatePropertyByClassName(package, "H15ReaderFlashLikeClass"), TOVPropertyPackage::kNotFound);
    EXPECT_EQ(flashLikeCreations, 0);
    EXPECT_EQ(CreatePropertyByClassName(package, "H15NoSuchClassAnywhere"), TOVPropertyPackage::kNotFound);
    EXPECT_EQ(CreatePropertyByClassName(package, ""), TOVPropertyPackage::kNotFound);
    EXPECT_EQ(package.GetPropertyCount(), 1);
}

// Adds a data folder and a kyr.ini that points DBPath at it, so that constructing a package by
// name finds the .dsc files a test writes there.
class PackageDefinitionFile : public PackageDefinitionReader {
protected:
    void SetUp() override
    {
        // Must come first: it creates folder_, in which the data folder and the ini file are
        // placed.
        PackageDefinitionReader::SetUp();
        data_ = folder_ / "data";
        fs::create_directories(data_);
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before ReadPrfData opens it. The definition files in the tests below depend
        // on the same effect.
        std::ofstream(folder_ / "kyr.ini") << "DBPath \"" << data_.string() << "\"\n";
        // Preferences are global to the process, so values from an earlier test are dropped before
        // the new ini file is read.
        ResetPreferencesForTesting();
        ASSERT_EQ(ReadPrfData(folder_.string()), 0);
    }
    void TearDown() override
    {
        // Drops the preferences while the folder they name still exists; the base class then
        // deletes it.
        ResetPreferencesForTesting();
        PackageDefinitionReader::TearDown();
    }
    fs::path data_;
};

TEST_F(PackageDefinitionFile, DefinitionFileIsFoundWithoutRegardToCase)
{
    // The file has CRLF line ends, which must count as blanks between words and not become part of
    // a name: a stray carriage return would spoil the comparison with FromFile. The class comes
    // from the object factory, since a plain package is built.
    std::ofstream(data_ / "H15FilePkg.dsc") << "DataSource FileSource\r\nPropertyPackageName FromFile\r\n"
                                               "BeginPropertyMapping H15ReaderFactoryProperty EndPropertyMapping\r\n"
                                               "END\r\n";
    TOVPropertyPackage package("h15filepkg");
    EXPECT_EQ(package.GetPropertyPackageName(), "FromFile");
    EXPECT_EQ(package.GetDataSource(), "FileSource");
    EXPECT_EQ(package.GetPropertyCount(), 1);
}

TEST_F(PackageDefinitionFile, DefinitionFileErrorsFailTheConstruction)
{
    std::ofstream(data_ / "H15BadPkg.dsc") << "BeginPropertyMapping H15NoSuchClassAnywhere EndPropertyMapping";
    // The constructor itself throws, so the package never exists and the error can only be caught
    // around the construction. The message has the same three parts as one from
    // SetupPropertyPackage.
    EXPECT_EQ(ErrorOf([] { TOVPropertyPackage package("H15BadPkg"); }),
              "Failed to read pkg file H15BadPkg - Error in 'H15NoSuchClassAnywhere': "
              "Factory for property H15NoSuchClassAnywhere is not found");

    const std::string missing = ErrorOf([] { TOVPropertyPackage package("H15MissingPkg"); });
    // Compares only the beginning of the message and leaves its remainder open; the whole text is
    // printed if the check fails.
    EXPECT_EQ(missing.rfind("Failed to read pkg file H15MissingPkg - Cannot open package definition file ", 0), 0u)
        << missing;
    // A name that leads out of the data folder is refused as a name, with a message different from
    // that for a file that cannot be opened.
    EXPECT_EQ(ErrorOf([] { TOVPropertyPackage package("../H15BadPkg"); }),
              "Failed to read pkg file ../H15BadPkg - Invalid package definition file name");
}

TEST_F(PackageDefinitionFile, ConstructorWithIdSetsUpFromTheRegistry)
{
    // With an id the constructor goes to the registry instead of a file and reports the same texts
    // as SetupPropertyPackage: one for an entry without a definition, one for an id that has no
    // entry.
    EXPECT_EQ(ErrorOf([] { TOVPropertyPackage package("YawsPhysical", 17); }), kYawsByName);
    EXPECT_EQ(ErrorOf([] { TOVPropertyPackage package("Nothing", 8); }), "Unknown prop pkg: Nothing 8");
}
