/*
 * Drives the text and code based commands of a property package: options by package name,
 * splitting a command into words, oil commands and overrides of blending rules. Commands report
 * through reference arguments, which serve as input, output or both, so the cases check what is
 * written and what stays untouched. The blending part runs on one package, with later steps
 * relying on the overrides set earlier.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/KYRException.h"
#include "properties/framework/MixedProp.h"
#include "properties/framework/PackageTestSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

TEST(PackageCommandsOptions, OptionsByPackageName)
{
    struct Case {
        const char* name;
        int code;
        int expected;
    };
    // Name matching differs by code: code 5 ignores case, while code 0 accepts "ZADEvoreVI2" but
    // not its lower-case form. Code 4 is 0 for that package and 1 for Peng-Robinson. Code 3 gives
    // -1 when the package has no compounds, and codes outside 0 to 5 give -12321.
    const Case cases[] = {
        {"amine", 5, 2},       {"AMINE2", 5, 2},      {"nh3fluegastreating", 5, 2}, {"Claus", 5, 2},
        {"ZADEvoreVI2", 0, 1}, {"zadevorevi2", 0, 0}, {"ZADEvoreVI2", 1, 1},        {"Peng-Robinson", 1, 0},
        {"claus", 2, 0},       {"Amine2", 2, 1},      {"ZADEvoreVI2", 4, 0},        {"Peng-Robinson", 4, 1},
        {"Peng-Robinson", 3, -1}, {"Amine", 6, -12321}, {"Amine", -1, -12321},
    };
    for (const Case& k : cases) {
        TOVPropertyPackage package;
        package.SetPropertyPackageName(k.name);
        EXPECT_EQ(package.GetPackageSpecificOption(k.code), k.expected) << k.name << " " << k.code;
    }
}

TEST(PackageCommandsOptions, CarbonDioxidePositionIsFoundOnce)
{
    TOVPropertyPackage package;
    package.SetPropertyPackageName("ZADEvoreVI2");
    package.SetCompoundMapping(tovtest::MakeMapping());
    tovtest::AddCompound(package, {"A", "74-82-8", "AA", 16.0});
    // 124-38-9 is the CAS number of carbon dioxide. The name "B" gives no hint, so the name cannot
    // be what finds it. Positions count from zero, hence 1.
    tovtest::AddCompound(package, {"B", "124-38-9", "AA", 44.0});
    EXPECT_EQ(package.GetPackageSpecificOption(3), 1);
    EXPECT_EQ(package.GetCachedCO2Index(), 1);
}

TEST(PackageCommandsWords, TokenizeDropsEmptyRunsAndRefusesEmptyText)
{
    TOVPropertyPackage package;
    package.TokenizeCommand("  a  b ", " ");
    ASSERT_EQ(package.GetCommandWords().size(), 2u);
    EXPECT_EQ(package.GetCommandWords()[0], "a");
    EXPECT_EQ(package.GetCommandWords()[1], "b");
    EXPECT_THROW(package.TokenizeCommand("", " "), KYRException);
}

TEST(PackageCommandsOil, InterfaceCommandsOnlySetTheAction)
{
    struct Case {
        const char* text;
        const char* action;
    };
    // These words are only recognised and passed back as an action for the caller to carry out.
    // The output text is left alone.
    for (const Case& k : {Case{"InstallOil MyOil", "Install"}, Case{"DeletePseudos x", "Delete"},
                          Case{"PseudoList", "PseudoList"}, Case{"UpdateOil x", "Update"},
                          Case{"GetOilComposition x", "GetCompleteComposition"}}) {
        TOVPropertyPackage package;
        std::string out = "untouched", action;
        EXPECT_EQ(package.OilCommand(k.text, out, action), 0);
        EXPECT_EQ(action, k.action);
        EXPECT_EQ(out, "untouched");
    }
    TOVPropertyPackage package;
    std::string out, action;
    EXPECT_EQ(package.OilCommand("installoil x", out, action), -1);  // exact words only; the manager refuses
    EXPECT_EQ(package.OilCommand("", out, action), -1);               // empty text never throws out
}

TEST(PackageCommandsBlend, OverridesAreBuiltQueriedAndBounded)
{
    TOVPropertyPackage package;
    // A code of -1 asks for the current override instead of setting one, and the answer comes back
    // in the same variable.
    int code = -1;
    package.PhaseBlendRule(code, 7, 0, nullptr);
    EXPECT_EQ(code, 0);  // no override yet

    // Ids arrive as doubles and are rounded by adding 0.4 and cutting off, so 2.6 becomes 3.
    double p[2] = {5.6, 2.6};
    code = MixedProp::kMoleDivisionMixing;
    package.PhaseBlendRule(code, 7, 2, p);
    const MixedProp* rule = package.GetPhaseBlendOverride(7);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->PropertyId(), 6);  // 5.6 + 0.4 truncates to 6
    EXPECT_EQ(rule->SecondaryId(), 3);

    code = MixedProp::kViscosityFlexMixing;
    // Only the mode is rounded, 3.7 + 0.4 to 4. The second value is kept as it is, and the
    // exponent 0.25 does not come from the caller.
    double v[2] = {3.7, 0.5};
    package.PhaseBlendRule(code, 8, 2, v);
    const auto* flex = dynamic_cast<const ViscosityFlexMixing*>(package.GetPhaseBlendOverride(8));
    ASSERT_NE(flex, nullptr);
    EXPECT_EQ(flex->Mode(), 4);
    EXPECT_DOUBLE_EQ(flex->SecondParameter(), 0.5);
    EXPECT_DOUBLE_EQ(flex->Parameter(), 0.25);

    code = -1;
    double out[2] = {0.0, 0.0};
    package.PhaseBlendRule(code, 7, 2, out);
    EXPECT_EQ(code, MixedProp::kMoleDivisionMixing);

    // A valid code is used here, so it is the property id alone that causes the call to be
    // ignored.
    code = MixedProp::kMassMixing;
    package.PhaseBlendRule(code, 90, 0, nullptr);   // out of range: nothing
    package.PhaseBlendRule(code, -1, 0, nullptr);
    code = 9999;
    package.PhaseBlendRule(code, 7, 0, nullptr);    // no such rule: override removed
    EXPECT_EQ(package.GetPhaseBlendOverride(7), nullptr);
}

}  // namespace
