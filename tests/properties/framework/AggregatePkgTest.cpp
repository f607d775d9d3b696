/*
 * Exercises the aggregate package, whose standard properties pass each calculation to the property
 * linked for the current phase, and the script that describes its members. The set-up tests
 * compare an aggregate with a plainly built package of the same type. The fixture tests link
 * constant properties by hand, choose a phase with SetPhaseType and read the outcome through the
 * aggregate. The script tests feed short texts to a plain package and check what each row adds to
 * it.
 */
#include "properties/framework/AggregatePkg.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "compounds/TOVVariables.h"
#include "foundation/Constants.h"
#include "foundation/WordReader.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PackageDefinitionReader.h"

namespace {

// Stands in for a member with a known result. The temperature derivative is twice the value, so a
// test can tell which of the two calls the aggregate passed on: a value of 1.0 gives 2.0.
class FixedProperty : public TOVProperty {
public:
    FixedProperty(TOVPropertyPackage* package, const std::string& name, double value)
        : TOVProperty(package, name), value_(value)
    {
    }
    // Sets the inherited scalarResult_ as well as returning the value, so both ways of reading the
    // result agree.
    double CalculateScalar() override { return scalarResult_ = value_; }
    double CalculateScalarDT() override { return value_ * 2.0; }
    double* CalculateVector() override { return values_.get(); }

private:
    double value_;
};

// A member table in which each slot is -1, meaning no member. Tests overwrite single slots, and
// the table has to be kTableLength long because SetupAggregatePackage gets only a bare pointer.
std::vector<long> NoMembers() { return std::vector<long>(AggregatePkg::kTableLength, -1L); }

// The row says which phase the script belongs to: row 0 is reported as Vapour and row 1 as Liquid.
// The reader refers to the local stream, so the whole script has to be read before this returns.
void ReadScript(TOVPropertyPackage& package, const char* text, int row)
{
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    ReadAlternatePkgScript(reader, package, row);
}

TEST(AggregatePkg, WithoutMembersEveryStandardPropertyWrapsTheOwnOne)
{
    // 79 is "IdealGasDimer", whose text needs no data files.
    TOVPropertyPackage plain;
    SetupPropertyPackage(plain, "IdealGasDimer", 79);
    AggregatePkg package;
    const std::vector<long> members = NoMembers();
    package.SetupAggregatePackage("", 79, members.data());
    // The aggregate keeps its own properties and adds one wrapper for each standard property,
    // hence the sum.
    EXPECT_EQ(package.GetPropertyCount(), plain.GetPropertyCount() + TOVPropertyPackage::kStdPropertyCount);
    EXPECT_EQ(package.GetPropertyPackageName(), "Aggregate Pkg");
    EXPECT_EQ(package.GetPropertyPackageType(), "Dual");
    EXPECT_FALSE(package.IsEquationOfState());
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
        TOVProperty* aggregate = package.GetStdProperty(id);
        ASSERT_NE(aggregate, nullptr) << id;
        EXPECT_EQ(aggregate->Name(), "Aggregate-" + GetStdPropertyName(id));
        TOVProperty* own = plain.GetStdProperty(id);
        TOVProperty* vapour = aggregate->GetPhaseLink(TOVProperty::kVapourPhase);
        // A wrapper exists even where the package has no such property; then its vapour link is
        // null too.
        EXPECT_EQ(vapour == nullptr, own == nullptr) << id;
        if (own != nullptr && vapour != nullptr) {
            // Names are compared because the two packages hold separate objects, so the pointers
            // would differ.
            EXPECT_EQ(vapour->Name(), own->Name()) << id;
        }
        // Without members, vapour and liquid share the one own property, and the aqueous phase
        // gets no link.
        EXPECT_EQ(aggregate->GetPhaseLink(TOVProperty::kLiquidPhase), vapour);
        EXPECT_EQ(aggregate->GetPhaseLink(TOVProperty::kAqueousPhase), nullptr);
    }
}

TEST(AggregatePkg, MemberFailuresNameTheMember)
{
    struct Case {
        long member;
        const char* text;
    };
    // 17 is "YawsPhysical", registered without a definition text.
    const Case cases[] = {{990, "Unknown property package with Id = 990"},
                          {17, "Definition text of package YawsPhysical is not available: "
                               "this build does not provide the package (its model is not part of this library)"}};
    for (const Case& c : cases) {
        AggregatePkg package;
        std::vector<long> members = NoMembers();
        members[0] = c.member;
        try {
            package.SetupAggregatePackage("", 79, members.data());
            // Records the missing exception without leaving the loop, so the other case still
            // runs.
            ADD_FAILURE() << c.member;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
}

// Links an aggregate to a vapour value of 1.0 and a liquid value of 1.05, near enough to be
// blended. The third value, 1.2, starts unlinked and is too far from 1.0 to blend.
class AggregatePropertyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vapour = new FixedProperty(&package, "V", 1.0);
        liquid = new FixedProperty(&package, "L", 1.05);
        far = new FixedProperty(&package, "Far", 1.2);
        aggregate = new AggregateProperty(&package, "Aggregate-ZFactor");
        // The casts give the braced list one element type, without which it could not be deduced.
        // The test deletes none of these objects after appending them to the package.
        for (TOVProperty* p : {static_cast<TOVProperty*>(vapour), static_cast<TOVProperty*>(liquid),
                               static_cast<TOVProperty*>(far), static_cast<TOVProperty*>(aggregate)})
            package.AppendProperty(p);
        aggregate->SetPhaseLink(TOVProperty::kVapourPhase, vapour);
        aggregate->SetPhaseLink(TOVProperty::kLiquidPhase, liquid);
    }

    TOVPropertyPackage package;
    FixedProperty* vapour = nullptr;
    FixedProperty* liquid = nullptr;
    FixedProperty* far = nullptr;
    AggregateProperty* aggregate = nullptr;
};

// Phase 0 reads the vapour link alone. Phase 6 needs both links to agree: 1.0 and 1.05 give their
// mean, 1.025, while 1.0 and 1.2 give kUndefinedValue. With the liquid link cleared there is
// nothing to compare, and the vapour value is returned as it is.
TEST_F(AggregatePropertyTest, UndefinedPhaseBlendsCloseVapourAndLiquidValues)
{
    package.SetPhaseType(0);
    EXPECT_EQ(aggregate->CalculateScalar(), 1.0);
    EXPECT_EQ(aggregate->CalculateScalarDT(), 2.0);
    package.SetPhaseType(6);
    EXPECT_DOUBLE_EQ(aggregate->CalculateScalar(), 1.025);
    aggregate->SetPhaseLink(TOVProperty::kLiquidPhase, far);
    EXPECT_EQ(aggregate->CalculateScalar(), kUndefinedValue);
    aggregate->SetPhaseLink(TOVProperty::kLiquidPhase, nullptr);
    EXPECT_EQ(aggregate->CalculateScalar(), 1.0);
}

// The fixture sets no link for phase 3. Scalar calls then answer kUndefinedValue and vector calls
// a null pointer, so callers must check for null before reading elements. Phase 99 is treated in
// the same way and is not an error.
TEST_F(AggregatePropertyTest, PhaseWithoutMemberGivesMissingValues)
{
    package.SetPhaseType(3);
    EXPECT_EQ(aggregate->CalculateScalar(), kUndefinedValue);
    EXPECT_EQ(aggregate->CalculateScalarDT(), kUndefinedValue);
    EXPECT_EQ(aggregate->CalculateScalarDT2(), kUndefinedValue);
    EXPECT_EQ(aggregate->CalculateScalarDP(), kUndefinedValue);
    EXPECT_EQ(aggregate->CalculateScalarDP2(), kUndefinedValue);
    EXPECT_EQ(aggregate->CalculateVector(), nullptr);
    EXPECT_EQ(aggregate->CalculateVectorDT(), nullptr);
    EXPECT_EQ(aggregate->CalculateVectorDT2(), nullptr);
    EXPECT_EQ(aggregate->CalculateVectorDP(), nullptr);
    EXPECT_EQ(aggregate->CalculateVectorDP2(), nullptr);
    package.SetPhaseType(99);
    EXPECT_EQ(aggregate->CalculateScalar(), kUndefinedValue);
}

// Switching the aggregate off reaches both linked properties, while its own flag stays set.
TEST_F(AggregatePropertyTest, ActiveFlagGoesToTheMembersOnly)
{
    aggregate->SetActive(0);
    EXPECT_FALSE(vapour->IsActive());
    EXPECT_FALSE(liquid->IsActive());
    EXPECT_TRUE(aggregate->IsActive());
}

// Scripts add to the package and do not replace what is there. Both give a database for
// StandardUNIFAC and the first one wins, so "Second" is dropped and only "Other" is new, which
// makes two entries. The differing spelling of the data source keyword shows that its letter case
// is ignored.
TEST(AlternatePkgScript, DataSourcesAndEstimatorMappingsOfMembers)
{
    TOVPropertyPackage package;
    package.SetDataSource("Own");
    ReadScript(package,
               "DataSource A BeginStdEstimatorDatabaseMapping StandardUNIFAC First EndStdEstimatorDatabaseMapping END",
               0);
    ReadScript(package,
               "DATASOURCE B BeginStdEstimatorDatabaseMapping StandardUNIFAC Second Other Third "
               "EndStdEstimatorDatabaseMapping END",
               1);
    EXPECT_EQ(package.GetDataSource(), "Own & A(Vapour) & B(Liquid)");
    ASSERT_EQ(package.GetEstimatorDatabaseCount(), 2);
    EXPECT_EQ(package.GetStdEstimatorDatabaseIndex("StandardUNIFAC"), 0);
    EXPECT_EQ(package.GetEstimatorDatabaseAt(0)->value, "First");
    EXPECT_EQ(package.GetStdEstimatorDatabaseIndex("Other"), 1);
}

// The message names the class twice: inside a mapping the class name is itself the keyword being
// read, so it is also the prefix of the error.
TEST(AlternatePkgScript, UnknownClassIsAnErrorOfItsKeyword)
{
    TOVPropertyPackage package;
    try {
        ReadScript(package, "BeginPropertyMapping NoSuchPropertyClass EndPropertyMapping END", 0);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Error in 'NoSuchPropertyClass': Class factory for property 'NoSuchPropertyClass' is not found");
    }
}

TEST(AlternatePkgScript, PhaseLinkNames)
{
    const char* const names[] = {"Vapour", "Liquid", "HeavyLiquid", "Aqueous", "Solid", "Stable", "Undefined",
                                 "Undefined"};
    // Index 7 and the negative index have no phase of their own and still give a usable name.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(GetPhaseLinkName(r), names[r]);
    EXPECT_EQ(GetPhaseLinkName(-1), "Undefined");
}

}  // namespace
