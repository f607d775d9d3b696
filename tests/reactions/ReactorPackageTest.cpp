/*
 * Tests reactions at the level of a whole property package read from definition text. One test
 * runs 2 A = B through FlashPkgAccess with two reactor classes and checks the product against the
 * mass-action law, using the package's own activity coefficients. The other feeds faulty reaction
 * blocks and expects reading to throw with a particular return code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "compounds/TOVPureComponent.h"
#include "foundation/KYRException.h"
#include "foundation/WordReader.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "IdealReactingPackage.h"

namespace {

using reacttest::AddCompound;
using reacttest::kDimerBlock;
using reacttest::PackageText;
using reacttest::Read;

// Replaces the first upper-case REACTOR; the search is case-sensitive, so the leading keyword
// Reactor stays. The block must contain the placeholder, because replace throws when find fails.
std::string WithReactor(const char* block, const std::string& reactor)
{
    std::string text = block;
    text.replace(text.find("REACTOR"), 7, reactor);
    return text;
}

class ReactingIdealLiquid : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Reactors, ReactingIdealLiquid, ::testing::Values("FlashReactor", "FlashReactor0"));

TEST_P(ReactingIdealLiquid, ReactsThroughThePackageAccess)
{
    TOVPropertyPackage package;
    Read(package, PackageText(GetParam(), WithReactor(kDimerBlock, GetParam())));
    ASSERT_NE(package.GetReactor(), nullptr);
    EXPECT_EQ(package.GetReactor()->GetReactionDesc(0), "-2A : 1B");
    AddCompound(package, "A", "9001-00-1", 6.0);
    AddCompound(package, "B", "9001-00-2", 5.0);

    FlashPkgAccess access(&package);
    const double T = 350.0, P = 120.0;
    const double x[] = {0.8, 0.2};
    double y[2] = {0.0, 0.0};
    // y receives amounts per mole of feed, not fractions. They are about 0.295 and 0.4525, so the
    // total is 0.7475 and the A count stays 0.295 + 0.905 = 1.2.
    const double total = access.React(y, 0, 1.0, P, T, x);
    EXPECT_NEAR(total, y[0] + y[1], 1e-14);
    EXPECT_LT(total, 1.0) << "two moles make one";
    EXPECT_NEAR(y[0] + 2.0 * y[1], x[0] + 2.0 * x[1], 1e-9);

    // The mass-action law with the package's own activity coefficients at the reacted composition.
    const double reacted[] = {y[0] / total, y[1] / total};
    package.SetTemperature(T);
    package.SetPressure(P);
    package.SetPhaseType(1);
    package.SetComposition(reacted);
    const double* lnGamma = package.GetStdProperty(kStdLnActivityCoefficient)->CalculateVector();
    ASSERT_NE(lnGamma, nullptr);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(lnGamma[i], 0.0, 1e-10) << "an ideal solution";
    const double lnK = 300.0 / T + 0.5;
    // Activities are gamma times x, so moving the gamma terms across leaves a law in mole
    // fractions alone.
    const double lnKPrime = lnK - (lnGamma[1] - 2.0 * lnGamma[0]);
    EXPECT_NEAR(std::log(reacted[1]) - 2.0 * std::log(reacted[0]), lnKPrime,
                std::string(GetParam()) == "FlashReactor" ? 1e-8 : 1e-5);
}

TEST(ReactionDefinitionText, FaultyBlocksFailThePackage)
{
    struct Case {
        std::string block;
        std::string code;
    };
    // In order: reaction number 0 given twice, a property that is not a reactor, and a block
    // without its closing word.
    const Case cases[] = {
        {"Reactor FlashReactor Rxn 0 1 2 3 4 A -1 Rxn 0 1 2 3 4 B 1 EndReactionDefinition", "-10"},
        {"Reactor TovLnNoPoynting EndReactionDefinition", "-3"},
        {"Reactor FlashReactor Rxn 0 1 2 3 4 A -1", "-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // A new package for each case keeps one failed read from affecting the next.
        TOVPropertyPackage package;
        try {
            Read(package, PackageText("FlashReactor", c.block));
            ADD_FAILURE() << "accepted";
        } catch (const KYRException& e) {
            EXPECT_NE(std::string(e.what()).find("Error in 'BeginReactionDefinition' section. return code = " + c.code),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
