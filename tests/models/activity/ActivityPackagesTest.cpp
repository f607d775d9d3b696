// The built-in activity packages over the shipped databases: created by
// name with the real classes and fed real compounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interface/ThermoContainerTestSupport.h"
#include "models/activity/TovUNIQUACLnGammaCond.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PackageDefinitionReader.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

// GoogleTest builds a new fixture for each test, so the preferences member exists before the test
// body starts and is destroyed after it ends. Every SetUp call in a body therefore runs while that
// object is alive.
class ActivityPackage : public ::testing::Test {
protected:
    tctest::GeneratedDataPreferences preferences;
};

// Walks from package name to liquid model: SetUp builds the package, the ln fugacity coefficient
// is fetched by its standard id, and its liquid phase link must carry the class name in the table.
// Adding two compounds afterwards shows that the finished package also accepts real data.
TEST_F(ActivityPackage, EveryNewPackageIsCreatedByNameWithItsLiquidModel)
{
    // The HC and Chemical variants of a model expect the same liquid class, so the suffix makes no
    // difference to this check. The liquid can't always be derived from the package name: FATTY
    // expects the Margules class, and KYRNRTLExtraction is the name of both the package and its
    // liquid property. That is why each pair is written out.
    const struct {
        const char* name;
        const char* liquid;
    } cases[] = {{"NRTL/Ideal/HC", "TovNRTLLnFugCoef"},
                 {"Wilson/Ideal/HC", "TovWilsonLnFugCoef"},
                 {"TKWilson/Ideal/HC", "TovWilsonTKLnFugCoef"},
                 {"NRTL/Ideal/Chemical", "TovNRTLLnFugCoef"},
                 {"Wilson/Ideal/Chemical", "TovWilsonLnFugCoef"},
                 {"TKWilson/Ideal/Chemical", "TovWilsonTKLnFugCoef"},
                 {"IdealLiquid/Ideal/HC", "TovIdealGammaLnFugCoef"},
                 {"IdealLiquid/Ideal/Chemical", "TovIdealGammaLnFugCoef"},
                 {"KYRNRTLExtraction", "KYRNRTLExtraction"},
                 {"UNIQUAC/Ideal", "TovUNIQUACLnFugCoef"},
                 {"UNIQUAC/Ideal/HC", "TovUNIQUACLnFugCoef"},
                 {"UNIQUAC/Ideal/Chemical", "TovUNIQUACLnFugCoef"},
                 {"UNIFAC/Ideal/HC", "TovUNIFACLnFugCoef"},
                 {"UNIFAC/Ideal/Chemical", "TovUNIFACLnFugCoef"},
                 {"Margules/Ideal/HC", "TovMargulesLnFugCoef"},
                 {"Margules/Ideal/Chemical", "TovMargulesLnFugCoef"},
                 {"FATTY", "TovMargulesLnFugCoef"},
                 {"Margules4/Ideal/HC", "TovMargules4LnFugCoef"},
                 {"Margules4/Ideal/Chemical", "TovMargules4LnFugCoef"},
                 {"vanLaar/Ideal/HC", "TovvanLaarLnFugCoef"},
                 {"vanLaar/Ideal/Chemical", "TovvanLaarLnFugCoef"}};
    for (const auto& c : cases) {
        // A new container for each row keeps the compounds and properties of one package from
        // reaching the next.
        TovThermoContainer box;
        std::string m;
        // Zero means success, and m carries the reason otherwise. This has to be an ASSERT because
        // the next line dereferences the package; a failure ends the whole test, so later rows are
        // not tried.
        ASSERT_EQ(box.SetUp(c.name, &tctest::Globals(), -2, nullptr, m), 0) << c.name << ": " << m;
        TOVProperty* lnPhi = box.Package()->GetStdProperty(kStdLnFugacityCoefficient);
        ASSERT_NE(lnPhi, nullptr) << c.name;
        // The vapour side is the same ideal-gas class for every row, including the packages
        // without Ideal in their name.
        EXPECT_EQ(lnPhi->GetPhaseLink(TOVProperty::kVapourPhase)->Name(), "TovIdealGasLnFugacityCoefficient");
        EXPECT_EQ(lnPhi->GetPhaseLink(TOVProperty::kLiquidPhase)->Name(), c.liquid) << c.name;
        // Both adds must return 0, so the result is a status and not the compound's index. EXPECT
        // lets Ethanol be tried even when Water fails.
        EXPECT_EQ(box.AddCompound(m, "Water"), 0) << c.name << ": " << m;
        EXPECT_EQ(box.AddCompound(m, "Ethanol"), 0) << c.name << ": " << m;
    }
}

// Unlike the activity packages above, these are checked on the standard property itself and not
// through a phase link. One model stem has to supply four standard properties, which catches a
// package that mixes classes of different models.
TEST_F(ActivityPackage, EveryKValuePackageIsCreatedByNameWithItsModel)
{
    // The second column is a stem, not a full class name: KYRBK10 becomes KYRBK10LnFugCoef,
    // KYRBK10LnFug, KYRBK10LnActCoef and KYRBK10LnStdStateFug. SARARegularSolution maps to the
    // KYRYarranton stem, so the stem can't be formed from the package name.
    const struct {
        const char* name;
        const char* model;
    } cases[] = {{"ChaoSeader", "KYRChaoSeader"},       {"GraysonStreed", "KYRGraysonStreed"},
                 {"MaxwellBonell", "KYRMaxwellBonell"}, {"BK10", "KYRBK10"},
                 {"SARARegularSolution", "KYRYarranton"}};
    for (const auto& c : cases) {
        TovThermoContainer box;
        std::string m;
        ASSERT_EQ(box.SetUp(c.name, &tctest::Globals(), -2, nullptr, m), 0) << c.name << ": " << m;
        // Copied into a std::string because two C strings can't be joined with the plus operator
        // below.
        const std::string model = c.model;
        EXPECT_EQ(box.Package()->GetStdProperty(kStdLnFugacityCoefficient)->Name(), model + "LnFugCoef");
        EXPECT_EQ(box.Package()->GetStdProperty(kStdLnFugacity)->Name(), model + "LnFug");
        EXPECT_EQ(box.Package()->GetStdProperty(kStdLnActivityCoefficient)->Name(), model + "LnActCoef");
        EXPECT_EQ(box.Package()->GetStdProperty(kStdLnStandardStateFugacity)->Name(), model + "LnStdStateFug");
        EXPECT_EQ(box.AddCompound(m, "Water"), 0) << c.name << ": " << m;
        EXPECT_EQ(box.AddCompound(m, "n-Heptane"), 0) << c.name << ": " << m;
    }
}

// Needs no fixture, since the classes are created straight in a bare package with no container,
// database or compounds.
TEST(ActivityClasses, EveryNewClassIsRegisteredByName)
{
    // One package collects the property of every name in the loop. The lookup of TovSander after
    // the loop relies on this, so the package must stay outside it.
    TOVPropertyPackage package;
    for (const char* name : {"TovNRTLLnFugCoef", "TovNRTLLnFug", "KYRNRTLExtraction", "KYRNRTLExtractionLnFug",
                             "TovCondNRTLLnFugCoef", "TovCondNRTLLnGamma", "TovCondNRTLHE", "TovCondNRTLExcessVolume",
                             "TovCondNRTLExcessViscosity", "TovWilsonLnFugCoef", "TovWilsonLnFug",
                             "TovWilsonTKLnFugCoef", "TovWilsonTKLnFug", "TovIdealGammaLnFug",
                             "TovUNIQUACLnFugCoef", "TovUNIQUACLnFug", "TovUNIQUACVolumeFraction",
                             "TovUNIQUACAreaFraction", "TovUNIQUACPartialSum", "TovUNIQUACCombinatorialLnGamma",
                             "TovUNIQUACResidualLnGamma", "TovUNIQUACLnGamma", "TovUNIQUACLnGammaCond", "TovSander",
                             "TovUNIFACLnFugCoef", "TovUNIFACLnFug", "TovRegularSolutionLnGamma",
                             "TovvanLaarLnFugCoef", "TovvanLaarLnFug", "TovMargulesLnFugCoef", "TovMargulesLnFug",
                             "TovMargules4LnFugCoef", "TovMargules4LnFug", "TovCondMargules4LnGamma",
                             "TovZUQUNIQUACLnFugCoef", "TovZUQUNIQUACVLnFugCoef", "TovZUQUNIQUACLnFug",
                             "TovZUQUNIQUACVLnFug", "KYRChaoSeaderLnFugCoef", "KYRChaoSeaderLnActCoef",
                             "KYRChaoSeaderLnFug", "KYRChaoSeaderLnStdStateFug", "KYRGraysonStreedLnFugCoef",
                             "KYRGraysonStreedLnActCoef", "KYRGraysonStreedLnFug", "KYRGraysonStreedLnStdStateFug",
                             "KYRBK10LnFugCoef", "KYRBK10LnActCoef", "KYRBK10LnFug", "KYRBK10LnStdStateFug",
                             "KYRMaxwellBonellLnFugCoef", "KYRMaxwellBonellLnActCoef", "KYRMaxwellBonellLnFug",
                             "KYRMaxwellBonellLnStdStateFug", "KYRYarrantonLnFugCoef", "KYRYarrantonLnActCoef",
                             "KYRYarrantonLnFug", "KYRYarrantonLnStdStateFug"}) {
        // A negative index means the class could not be created, so it is ruled out before being
        // used to fetch the property. The fetched name must equal the requested one, which catches
        // a registration that builds another class.
        const int index = CreatePropertyByClassName(package, name);
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(package.GetPropertyAt(index)->Name(), name);
    }
    // The mole-fraction reactor takes its activity coefficients by this name.
    EXPECT_NE(dynamic_cast<TovSander*>(package.GetPropertyByName("TovSander")), nullptr);
}

}  // namespace
