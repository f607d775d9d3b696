/*
 * Checks how a property package turns a phase and a standard property id into a class name, going
 * from the id to a position in the property list and from there to the property linked for that
 * phase, and what it lists when it holds no matrix.
 */
#include <gtest/gtest.h>

#include <string>

#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// A standard property served by a dispatcher with vapour and liquid classes,
// and one served by a class of its own.
TEST(PackageListing, DescriptionNamesTheClassServingThePhase)
{
    TOVPropertyPackage package;
    auto* dispatch = new TOVProperty(&package, "TovDispatch");
    auto* vapour = new TOVProperty(&package, "TovVapourClass");
    auto* liquid = new TOVProperty(&package, "TovLiquidClass");
    auto* plain = new TOVProperty(&package, "TovPlain");
    for (TOVProperty* p : {dispatch, vapour, liquid, plain}) package.AppendProperty(p);
    dispatch->SetPhaseLink(TOVProperty::kVapourPhase, vapour);
    dispatch->SetPhaseLink(TOVProperty::kLiquidPhase, liquid);
    // The second argument is a position in append order: 0 is the dispatcher and 3 the plain
    // property, so the loop above must keep its order.
    ASSERT_TRUE(package.SetStdPropertyIndex(8, 0));
    ASSERT_TRUE(package.SetStdPropertyIndex(9, 3));

    // Phase 4 has no link and gives the dispatcher's own name; id 10 passes the range check but
    // was not assigned.
    const struct {
        int phase, id;
        const char* expected;
    } cases[] = {
        {0, 8, "TovVapourClass"},
        {1, 8, "TovLiquidClass"},
        {4, 8, "TovDispatch"},
        {1, 9, "TovPlain"},
        {1, 10, "<NOT DEFINED>"},
        {2, 8, "<Improper Phase Index - should be Vapour, Liquid or Solid>"},
        {0, 81, "<Improper Property Index - Check the TovProps Enumeration for valid values>"},
        {0, -1, "<Improper Property Index - Check the TovProps Enumeration for valid values>"},
    };
    for (const auto& c : cases) EXPECT_EQ(package.GetPropertyDescription(c.phase, c.id), c.expected) << c.phase << " " << c.id;

    EXPECT_EQ(package.DescribeMatrices(), "");
    // Preset so the checks prove that the call clears both strings.
    std::string names = "stale", details = "stale";
    package.GetMatrixNames(names, details);
    EXPECT_EQ(names, "");
    EXPECT_EQ(details, "");
    package.PrintPackage("/nonexistent-folder/listing.txt");  // cannot open: writes nothing, no throw
}

}  // namespace
