/*
 * Drives the container through set-up, compound lookup, compound edits and package replacement,
 * and checks return codes, message texts and the state left behind. The ContainerTest fixture
 * supplies a container, a message and helpers such as Add, Register and Package, while the set-up
 * and lookup tests build containers of their own. Edits go through the container, which has to
 * keep the package and the registered objects in step, so the checks look at both sides. The
 * reference-fluid tests swap a static set-up function for a fake whose static fields hold the
 * scripted result and the recorded call, and they put the former function back afterwards.
 */
#include "interface/objects/TovThermoContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "interface/ThermoContainerTestSupport.h"
#include "platform/RefPropLibrary.h"
#include "properties/framework/FlashPhase.h"
#include "tovpkg.h"

namespace {

using tctest::ContainerTest;
using tctest::Globals;
using tctest::GeneratedDataPreferences;

TEST(TovThermoContainerSetUp, ASecondSetUpIsRefusedAndTheListsFollowTheMapping)
{
    GeneratedDataPreferences preferences;
    TovThermoContainer container;
    std::string message;
    ASSERT_EQ(container.SetUp("Peng-Robinson", &Globals(), -2, nullptr, message), 0) << message;
    EXPECT_EQ(message, "OK");
    const TOVPureComponent* mapping = container.Package()->GetCompoundMapping();
    ASSERT_NE(mapping, nullptr);
    // The three lists take their lengths from the string, long and double counts of the package's
    // mapping, so a mapping with more variables must lengthen the lists as well.
    EXPECT_EQ(container.CompoundTexts().size(), static_cast<size_t>(mapping->StringCount()));
    EXPECT_EQ(container.CompoundIntegers().size(), static_cast<size_t>(mapping->LongCount()));
    EXPECT_EQ(container.CompoundReals().size(), static_cast<size_t>(mapping->DoubleCount()));

    TOVPropertyPackage* first = container.Package();
    // The refusal has to come before anything is built or released: the pointer taken above must
    // still be the container's package after the failed call.
    EXPECT_EQ(container.SetupThermoC(nullptr, "Peng-Robinson", -2, message), TOV_E_FAIL);
    EXPECT_EQ(message, "SetUp has already been called.  Switching databases is not allowed.");
    EXPECT_EQ(container.Package(), first);
}

TEST(TovThermoContainerSetUp, FailuresLeaveNoPackageBehind)
{
    // The aggregate flag decides whether the zero-filled id array or a null pointer goes to SetUp.
    // The second row therefore names a valid package and still fails, because the ids are what
    // gets looked up.
    struct Case {
        const char* definition;
        long type;
        bool aggregate;
        const char* messagePart;
    } cases[] = {
        {"No Such Package", -2, false, "Unknown prop pkg"},
        // Every slot 0: a member id no package has.
        {"Peng-Robinson", -2, true, "Unknown property package with Id = 0"},
        {"../outside", -1, false, "Invalid package definition file name"},
    };
    const long ids[TovThermoContainer::kAggregateListLength] = {};
    GeneratedDataPreferences preferences;
    for (const Case& c : cases) {
        // A new container for each row, since the successful set-up at the end of the loop body
        // would make the next row fail as a second set-up.
        TovThermoContainer container;
        std::string message;
        EXPECT_EQ(container.SetUp(c.definition, &Globals(), c.type, c.aggregate ? ids : nullptr, message), TOV_E_FAIL)
            << c.definition;
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        EXPECT_EQ(container.Package(), nullptr);
        // Nothing was set up, so a later set-up is not "already called".
        EXPECT_EQ(container.SetUp("Peng-Robinson", &Globals(), -2, nullptr, message), 0) << message;
    }
    TovThermoContainer container;
    std::string message;
    EXPECT_EQ(container.SetUpWithoutGlobals(message), TOV_E_FAIL);
    EXPECT_EQ(container.Package(), nullptr);
}

TEST(TovThermoContainerCompounds, DatabaseSuffixSelectsOrRefuses)
{
    GeneratedDataPreferences preferences;
    TovThermoContainer container;
    std::string message;
    ASSERT_EQ(container.SetUp("Peng-Robinson", &Globals(2), -2, nullptr, message), 0) << message;
    // A result of 0 or more is the index of the database. In these rows -1 means that one side of
    // the '@' is empty, and the name then comes back whole; -2 means that the suffix selects
    // neither of the two databases, and the name comes back without it; -3 means that a name
    // without suffix was not found. "Methane@-1" gives 1, the same as "Methane@1", while
    // "Methane@-2" is already out of range.
    struct Case {
        const char* name;
        long database;
        const char* bare;
    } cases[] = {
        {"Methane", 0, "Methane"},
        {"74-82-8", 0, "74-82-8"},  // a CAS number is found across databases too
        {"Methane@0", 0, "Methane"},
        {"Methane@1", 1, "Methane"},
        {"Methane@-1", 1, "Methane"},
        {"Methane@", -1, "Methane@"},
        {"@0", -1, "@0"},
        {"Methane@2", -2, "Methane"},
        {"Methane@7", -2, "Methane"},
        {"Methane@-2", -2, "Methane"},
        {"Methane@x", -2, "Methane"},
        {"Methane@1x", -2, "Methane"},
        {"No Such Compound", -3, "No Such Compound"},
    };
    for (const Case& c : cases) {
        std::string bare;
        EXPECT_EQ(container.FindDatabaseOfCompound(c.name, bare), c.database) << c.name;
        EXPECT_EQ(bare, c.bare) << c.name;
    }
}

TEST_F(ContainerTest, AddingByNameCasOrSuffixTakesTheDatabaseRecord)
{
    // Registered while the package is still empty, so the count of 3 at the end shows that
    // additions reach an object that existed before them.
    const long handle = Register();
    // One compound by name with suffix, one in capitals and one by CAS number. The names read back
    // are those of the records, so "ETHANE" becomes "Ethane" and "74-98-6" becomes "Propane".
    Add({"Methane@0", "ETHANE", "74-98-6"});
    ASSERT_EQ(Package().GetCompoundCount(), 3);
    EXPECT_EQ(CompoundName(0), "Methane");
    EXPECT_EQ(CompoundName(1), "Ethane");
    EXPECT_EQ(CompoundName(2), "Propane");
    EXPECT_NEAR(Package().CriticalTemperatures()[0], 190.56, 0.1);
    EXPECT_EQ(container.GetObject(handle)->CompoundCount(), 3);
}

TEST_F(ContainerTest, UnknownNamesAreRefusedWithoutTouchingObjects)
{
    Add({"Methane"});
    const long handle = Register();
    // Names with a faulty or unknown suffix get the longer text ending in "or comp not in
    // databases"; a plain name that is not found gets the short one. The quoted name is the whole
    // input, suffix included.
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"Methane@", "Unrecognized comp Name'Methane@' or comp not in databases"},
        {"@0", "Unrecognized comp Name'@0' or comp not in databases"},
        {"Methane@7", "Unrecognized comp Name'Methane@7' or comp not in databases"},
        {"No Such Compound", "Unrecognized comp Name'No Such Compound'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(container.AddCompound(message, c.name), TOV_E_FAIL) << c.name;
        EXPECT_EQ(message, c.message);
        // Both counts stay at 1: a refusal must come before the package or an object is changed,
        // or the two would disagree about the number of compounds.
        EXPECT_EQ(Package().GetCompoundCount(), 1);
        EXPECT_EQ(container.GetObject(handle)->CompoundCount(), 1);
    }
}

TEST_F(ContainerTest, CompoundIndexCheck)
{
    Add({"Methane", "Ethane", "Propane"});
    struct Case {
        long index;
        long result;
        const char* message;
    } cases[] = {
        {0, 0, "OK"},
        {2, 0, "OK"},
        {3, TOV_E_INVALIDARG, "\n Invalid Component Index 3 (valid range : 0 <= i <= 2)"},
        {-1, TOV_E_INVALIDARG, "\n Invalid Component Index -1 (valid range : 0 <= i <= 2)"},
    };
    for (const Case& c : cases) {
        // Put back before each call, so a refused index has to write its own text, and an accepted
        // one passes whether it writes "OK" or leaves the message alone.
        message = "OK";
        EXPECT_EQ(container.CheckCompoundIndex(c.index, message), c.result) << c.index;
        EXPECT_EQ(message, c.message);
    }
    // A container that was never set up reports the absent package with TOV_E_FAIL. That differs
    // from the TOV_E_INVALIDARG of a bad index, although index 0 would be invalid here too.
    TovThermoContainer empty;
    EXPECT_EQ(empty.CheckCompoundIndex(0, message), TOV_E_FAIL);
    EXPECT_EQ(message, "No property package");
    EXPECT_EQ(empty.AddCompound(message, "Methane"), TOV_E_FAIL);
    EXPECT_EQ(message, "No property package");
}

TEST_F(ContainerTest, CompoundChangesReachEveryObject)
{
    Add({"Methane", "Ethane", "Propane"});
    const long a = Register("A");
    const long b = Register("B");
    // Three different fractions, so the position of each value tells which compound it belongs to
    // after a reordering.
    const double x[] = {0.2, 0.3, 0.5};
    ASSERT_EQ(container.DefineObject(a, x, 0, message, 100.0, 300.0, 0), 0) << message;
    ASSERT_EQ(container.DefineObject(b, x, 0, message, 100.0, 300.0, 0), 0) << message;

    // Each change drops what the objects computed for the old compound list.
    struct Change {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; container
        // and message come in as arguments.
        long (*apply)(TovThermoContainer&, std::string&);
    };
    // The order matters. Exchanging 0 with 0 alters no position and must still drop the results.
    // The move leaves Ethane, Methane, Propane; the addition puts n-Butane at index 3, and the
    // deletion takes that same index away again.
    const Change changes[] = {
        {"exchange", [](TovThermoContainer& c, std::string& m) { return c.ExchangeCompounds(m, 0, 0); }},
        {"move", [](TovThermoContainer& c, std::string& m) { return c.MoveCompound(m, 1, 0); }},
        {"add", [](TovThermoContainer& c, std::string& m) { return c.AddCompound(m, "n-Butane"); }},
        {"delete", [](TovThermoContainer& c, std::string& m) { return c.DeleteCompound(m, 3); }},
    };
    for (const Change& change : changes) {
        // Stored anew for each change, because the change before it has already dropped the value
        // and the check would otherwise pass without testing anything.
        container.GetObject(a)->StoreCalculatedValue(8, 5.0, 1);
        ASSERT_EQ(change.apply(container, message), 0) << change.what << ": " << message;
        EXPECT_FALSE(container.GetObject(a)->Record(8)->IsComputed()) << change.what;
    }
    ASSERT_EQ(container.MoveCompound(message, 1, 0), 0) << message;  // back to the order above

    // Swapping the ends turns the fractions 0.2, 0.3, 0.5 into 0.5, 0.3, 0.2, so values travel
    // with their compounds.
    ASSERT_EQ(container.ExchangeCompounds(message, 0, 2), 0) << message;
    EXPECT_EQ(CompoundName(0), "Propane");
    EXPECT_EQ(CompoundName(2), "Methane");
    EXPECT_EQ(container.GetObject(a)->Composition(), (std::vector<double>{0.5, 0.3, 0.2}));

    // Moving forward puts the compound just before the one at the target;
    // the objects must end in the same order as the package.
    ASSERT_EQ(container.MoveCompound(message, 0, 2), 0) << message;
    EXPECT_EQ(CompoundName(0), "Ethane");
    EXPECT_EQ(CompoundName(1), "Propane");
    EXPECT_EQ(CompoundName(2), "Methane");
    EXPECT_EQ(container.GetObject(b)->Composition(), (std::vector<double>{0.3, 0.5, 0.2}));
    // Moving backward puts the compound at the target index itself: Methane goes from 2 to 0 and
    // the others shift up by one, which restores the first order and its fractions.
    ASSERT_EQ(container.MoveCompound(message, 2, 0), 0) << message;
    EXPECT_EQ(CompoundName(0), "Methane");
    EXPECT_EQ(container.GetObject(b)->Composition(), (std::vector<double>{0.2, 0.3, 0.5}));

    ASSERT_EQ(container.DeleteCompound(message, 2), 0) << message;
    ASSERT_EQ(Package().GetCompoundCount(), 2);
    // The remaining fractions are scaled to a sum of 1 again: 0.2 and 0.3 add up to 0.5, giving
    // 0.4 and 0.6. The division is why these are compared with a tolerance.
    const std::vector<double>& left = container.GetObject(a)->Composition();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NEAR(left[0], 0.4, 1e-12);
    EXPECT_NEAR(left[1], 0.6, 1e-12);

    // Bad indices change nothing.
    EXPECT_EQ(container.ExchangeCompounds(message, 0, 2), TOV_E_INVALIDARG);
    // With two compounds left the valid indices are 0 and 1, so 2 is the first one refused. It was
    // valid before the deletion.
    EXPECT_EQ(container.MoveCompound(message, 5, 0), TOV_E_INVALIDARG);
    EXPECT_EQ(container.DeleteCompound(message, 2), TOV_E_INVALIDARG);
    EXPECT_EQ(Package().GetCompoundCount(), 2);
    EXPECT_EQ(CompoundName(0), "Methane");
    EXPECT_EQ(container.GetObject(b)->CompoundCount(), 2);
}

TEST_F(ContainerTest, ReplacementKeepsCompoundsObjectsAndGeneralCompounds)
{
    Add({"Methane", "Ethane"});
    // A compound the host described itself, with its creation record.
    const TOVPureComponent& mapping = *Package().GetCompoundMapping();
    // The last three arguments form the creation record, and the setters below fill in the
    // compound's own values separately. The molecular weight is set on the compound but is not in
    // the record.
    auto* own = new TOVPureComponent(mapping, {{"Name", "MyOil"}}, {}, {{"CriticalTemperature", 600.0}});
    own->SetStringValueByName("Name", "MyOil");
    own->SetDoubleValueByName("CriticalTemperature", 600.0);
    own->SetDoubleValueByName("MolecularWeight", 150.0);
    Package().AppendCompound(own);
    // Appending and adding are two steps: the compound is appended first and then added by its
    // index, 2, after Methane at 0 and Ethane at 1.
    Package().AddCompound(2);
    const long handle = Register("Feed");
    const double x[] = {0.5, 0.3, 0.2};
    ASSERT_EQ(container.DefineObject(handle, x, 0, message, 500.0, 320.0, 1), 0);

    // Property 8 holds a computed value and property 9 a specified one; the replacement has to
    // treat the two differently.
    container.GetObject(handle)->StoreCalculatedValue(8, 5.0, 1);
    container.GetObject(handle)->SetSpecifiedValue(9, 6.0);

    // Kept for comparing addresses. It must not be followed after the replacement, since the old
    // package is gone by then.
    TOVPropertyPackage* old = &Package();
    ASSERT_EQ(container.ReplacePackage(nullptr, "Peng-Robinson", message, -2), 0) << message;
    EXPECT_NE(&Package(), old);
    ASSERT_EQ(Package().GetCompoundCount(), 3);
    EXPECT_EQ(CompoundName(0), "Methane");
    EXPECT_EQ(CompoundName(1), "Ethane");
    EXPECT_EQ(CompoundName(2), "MyOil");
    EXPECT_NE(Package().GetCompoundAt(2)->GetCreationSpec(), nullptr);
    EXPECT_DOUBLE_EQ(Package().CriticalTemperatures()[2], 600.0);
    // The objects keep their values and hang under the new package.
    ASSERT_NE(container.GetObject(handle), nullptr);
    EXPECT_EQ(container.GetObject(handle)->Composition(), (std::vector<double>{0.5, 0.3, 0.2}));
    // The lookup by name has to give the very object the handle gives, not a copy with equal
    // values.
    EXPECT_EQ(Package().FindChild("Feed"), container.GetObject(handle));
    // What the old model computed is gone; what the host specified stays.
    EXPECT_FALSE(container.GetObject(handle)->Record(8)->IsComputed());
    EXPECT_EQ(container.GetObject(handle)->Record(9)->GetDouble(), 6.0);

    // A replacement that cannot be built keeps the package in place.
    TOVPropertyPackage* current = &Package();
    // The new package has to be built completely before the current one is let go; otherwise this
    // failure would leave the container without a package.
    EXPECT_EQ(container.ReplacePackage(nullptr, "No Such Package", message, -2), TOV_E_FAIL);
    EXPECT_EQ(&Package(), current);
    EXPECT_EQ(Package().GetCompoundCount(), 3);
    // The layout is the current package's: the first package, and its
    // layout with it, went with the first replacement.
    EXPECT_EQ(container.CompoundTexts().size(), static_cast<size_t>(Package().GetCompoundMapping()->StringCount()));
}

// --- the reference-fluid package ------------------------------------------------

struct FakeRefProp {
    // The container calls the set-up through a plain function pointer, which carries no state, so
    // the scripted result and the record of the call are static. They keep their values from one
    // test to the next unless they are reset.
    static inline long code = 0;
    static inline int calls = 0;
    static inline std::vector<tov::RefPropFluid> last;
    static long Setup(const std::vector<tov::RefPropFluid>& fluids, const std::string&)
    {
        ++calls;
        // A copy, so a test can look at the fluids after the caller's list has gone.
        last = fluids;
        return code;
    }
};

// Makes the fixture's package pass for the reference-fluid package by giving it that name, and
// routes the mixture set-up to the fake, so these tests run without the outside library.
class RefPropContainerTest : public ContainerTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, because the next line already needs a package to
        // rename.
        ContainerTest::SetUp();
        Package().SetPropertyPackageName(TovThermoContainer::kRefPropPackageName);
        previous_ = TovThermoContainer::SetRefPropSetupFunction(&FakeRefProp::Setup);
        FakeRefProp::code = 0;
        FakeRefProp::calls = 0;
    }
    // The function is set for the class, not for one container, so a fake left in place would also
    // serve the tests that run later.
    void TearDown() override { TovThermoContainer::SetRefPropSetupFunction(previous_); }

private:
    TovThermoContainer::RefPropSetupFunction previous_ = nullptr;
};

TEST_F(RefPropContainerTest, AddRunsTheMixtureSetUpWithTheNewCompound)
{
    Add({"Methane"});
    ASSERT_EQ(FakeRefProp::calls, 1);
    ASSERT_EQ(FakeRefProp::last.size(), 1u);
    EXPECT_EQ(FakeRefProp::last[0].casNumber, "74-82-8");

    // The code comes from the fake and the container turns it into text. Codes -191 and 4242 share
    // the general message.
    struct Case {
        long code;
        const char* message;
    } cases[] = {
        {777, "Component not included in RefProp"},
        {-191, "Unknown error from RefProp"},
        {101, "Error in opening file from RefProp"},
        {4242, "Unknown error from RefProp"},
    };
    for (const Case& c : cases) {
        FakeRefProp::code = c.code;
        EXPECT_EQ(container.AddCompound(message, "Ethane"), TOV_E_FAIL) << c.code;
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(Package().GetCompoundCount(), 1);
        // Two fluids although the package holds one: the set-up is tried with Methane and the
        // candidate Ethane before Ethane is taken in, which is why a failure has nothing to undo.
        EXPECT_EQ(FakeRefProp::last.size(), 2u);
    }
    // A compound that is not found never reaches the set-up.
    const int calls = FakeRefProp::calls;
    EXPECT_EQ(container.AddCompound(message, "No Such Compound"), TOV_E_FAIL);
    EXPECT_EQ(FakeRefProp::calls, calls);
}

TEST_F(RefPropContainerTest, TwentyCompoundsAtMost)
{
    // Twenty different compounds: a database record is added once only.
    Add({"Methane", "Propane", "n-Butane", "n-Pentane", "n-Hexane", "Nitrogen", "Oxygen", "Argon", "Helium", "Neon",
         "Krypton", "Xenon", "Hydrogen", "Water", "Carbon Monoxide", "Carbon Dioxide", "Hydrogen Sulfide",
         "Sulfur Dioxide", "Ammonia", "Chlorine"});
    ASSERT_EQ(Package().GetCompoundCount(), TovThermoContainer::kRefPropCompoundLimit);
    // Ethane is missing from the list above on purpose of the check: a compound already present
    // could be refused for another reason than the limit.
    EXPECT_EQ(container.AddCompound(message, "Ethane"), TOV_E_FAIL);
    EXPECT_EQ(message, "KYRRefProp does not support more than 20 components");
    EXPECT_EQ(Package().GetCompoundCount(), 20);
}

TEST_F(RefPropContainerTest, DeleteAndMoveRerunTheSetUp)
{
    Add({"Methane", "Ethane"});
    // The two additions have already called the set-up, so the count restarts here to show the
    // call made by the move alone.
    FakeRefProp::calls = 0;
    ASSERT_EQ(container.MoveCompound(message, 1, 0), 0) << message;
    EXPECT_EQ(FakeRefProp::calls, 1);
    // 74-84-0 is ethane, moved from index 1 to 0, so the set-up sees the new order and not the old
    // one.
    EXPECT_EQ(FakeRefProp::last[0].casNumber, "74-84-0");

    // A failing set-up is reported, but the delete has happened.
    FakeRefProp::code = 777;
    EXPECT_EQ(container.DeleteCompound(message, 0), TOV_E_FAIL);
    EXPECT_NE(message.find("Estimation of mixing parameters is not possible"), std::string::npos);
    EXPECT_EQ(Package().GetCompoundCount(), 1);

    FakeRefProp::code = -191;  // nothing left to set up
    EXPECT_EQ(container.DeleteCompound(message, 0), 0) << message;
    EXPECT_EQ(Package().GetCompoundCount(), 0);
}

TEST_F(ContainerTest, ReplacingByTheReferenceFluidPackageKeepsTheOldOneOnRefusal)
{
    // This test uses the plain fixture, so it installs the fake itself and has to restore the
    // former function itself.
    const auto previous = TovThermoContainer::SetRefPropSetupFunction(&FakeRefProp::Setup);
    Add({"Methane"});
    TOVPropertyPackage* old = &Package();

    FakeRefProp::code = 102;
    EXPECT_EQ(container.ReplacePackage(nullptr, "KYRRefProp", message, -2), TOV_E_FAIL);
    EXPECT_EQ(message, "Error in file or premature end of file from RefProp");
    EXPECT_EQ(&Package(), old);

    auto* own = new TOVPureComponent(*Package().GetCompoundMapping(), {{"Name", "MyOil"}}, {}, {});
    Package().AppendCompound(own);
    Package().AddCompound(1);
    // With code 0 the fake accepts any mixture, so the refusal that follows must come from the
    // container's own check for hypothetical compounds.
    FakeRefProp::code = 0;
    EXPECT_EQ(container.ReplacePackage(nullptr, "KYRRefProp", message, -2), TOV_E_FAIL);
    EXPECT_EQ(message, "Hypothetical compounds not allowed in KYRRefProp");
    EXPECT_EQ(&Package(), old);
    EXPECT_EQ(Package().GetCompoundCount(), 2);
    // Has to come before the last part, which needs the former function, and it also keeps the
    // fake out of later tests.
    TovThermoContainer::SetRefPropSetupFunction(previous);

    // With the real set-up the hypothetical compound has no fluid file.
    Package().SetPropertyPackageName("KYRRefProp");
    // MyOil is still in the package, so the list handed over contains it. The text names the
    // component and not the absent library.
    EXPECT_EQ(container.AddCompound(message, "Ethane"), TOV_E_FAIL);
    EXPECT_EQ(message, "Component not included in RefProp");
}

// Without the outside library every addition is refused, and the message
// names the reason with the path looked at.
TEST_F(ContainerTest, AbsentReferenceFluidLibraryNamesTheReason)
{
    Package().SetPropertyPackageName("KYRRefProp");
    EXPECT_EQ(container.AddCompound(message, "Methane"), TOV_E_FAIL);
    EXPECT_EQ(message, tov::RefPropRefusal());
    // Searching backward from position 0 can match at the start only, so this is a prefix test
    // that leaves the path free to vary.
    EXPECT_EQ(message.rfind("REFPROP library not", 0), 0u) << message;
    EXPECT_EQ(Package().GetCompoundCount(), 0);
}

TEST(RefPropLibrary, ReportsTheLibraryAsMissing)
{
    // An empty list is answered before the library matters: the same folder gives a different code
    // once there is a fluid to set up.
    EXPECT_EQ(tov::SetupRefPropMixture({}, "/nowhere"), tov::kRefPropNothingToSetUp);
    EXPECT_EQ(tov::SetupRefPropMixture({{"74-82-8", "Methane"}}, "/nowhere"), tov::kRefPropLibraryUnavailable);
    // The text reflects the attempt just made, with the folder passed there as the start of the
    // path, so the order of these calls counts.
    EXPECT_EQ(tov::RefPropRefusal(), "REFPROP library not found at /nowhere/RefProp/librefprop.so");
}

}  // namespace
