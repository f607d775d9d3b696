/*
 * Checks that the SRK, RK and Kabadi-Danner-Twu families are registered, built from their package
 * texts and bound as complete property packages. Class names are formed from a family prefix and a
 * suffix, looked up in the factory registry, and then compared with what a package built from its
 * text contains. Binding takes effect once the package holds a compound, so tests that read values
 * add compounds first. The texts themselves are checked for the right family lines and for
 * leftovers of Peng-Robinson.
 */
#include <gtest/gtest.h>

#include <string>

#include "CubicPackageTestSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/texts/BuiltinPackageTexts.h"

namespace {

// Each suffix joined to a family prefix must be a registered class name, so a class missing from
// one family fails the factory test.
const char* const kSuffixes[] = {"ZFactor",
                                 "Alpha",
                                 "LnFugCoef",
                                 "LnFug",
                                 "LnActCoef",
                                 "LnStdStateFug",
                                 "Volume",
                                 "Thermal",
                                 "Enthalpy",
                                 "Entropy",
                                 "Cp",
                                 "Cv",
                                 "dPdVt",
                                 "IsothermalCompressibility",
                                 "SpeedOfSound",
                                 "dVdTp",
                                 "PhaseId",
                                 "MechanicalProperties",
                                 "MechanicalPc",
                                 "MechanicalVc",
                                 "MechanicalTc",
                                 "MechanicalLnFugCoefc"};

// Both names are needed because the prefix does not follow from the package name: RK uses TovRK,
// while SRK uses TovStdSRK.
struct Family {
    const char* package;
    const char* prefix;
};
const Family kFamilies[] = {{"SRK", "TovStdSRK"}, {"RK", "TovRK"}, {"KabadiDannerTwu", "TovStdKabadiDannerTwu"}};

TEST(CubicFamilyRegistration, EveryClassIsCreatedByTheFactory)
{
    // Guards the list itself: a dropped suffix stops the build instead of quietly shrinking the
    // test.
    static_assert(std::size(kSuffixes) == 22);
    TOVPropertyPackage package;
    for (const Family& f : kFamilies)
        for (const char* suffix : kSuffixes) {
            const std::string name = std::string(f.prefix) + suffix;
            CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
            ASSERT_NE(factory, nullptr) << name;
            EXPECT_EQ(factory->Name(), name);
            EXPECT_EQ(factory->TypeId(), 0) << name;
            EXPECT_EQ(factory->Version(), 0) << name;
            EXPECT_TRUE(factory->IsStatic()) << name;
            // The instance is created directly, not by a package text, so the test owns it and
            // deletes it. With no compounds in the package it must still be unbound.
            auto* made = static_cast<TOVProperty*>(factory->CreateInstance(&package));
            ASSERT_NE(made, nullptr) << name;
            EXPECT_EQ(made->Name(), name);
            EXPECT_FALSE(made->IsBound());
            delete made;
        }
}

TEST(CubicFamilyRegistration, PackagesBuildFromTheirTextsAndBindEveryMappedProperty)
{
    for (const Family& f : kFamilies) {
        cubictest::FamilyPackage p(f.package, f.prefix);
        ASSERT_TRUE(p.ok) << f.package << ": " << p.message;
        ASSERT_TRUE(p.Add({"Methane", "Water"}));
        EXPECT_GT(p.ExpectMappedPropertiesBound(f.package), 60) << f.package;
        // The family's own classes serve the model properties.
        for (const char* suffix : {"ZFactor", "LnFugCoef", "Volume", "Enthalpy", "MechanicalTc"})
            EXPECT_NE(p.Property(suffix), nullptr) << f.package << " " << suffix;
        // Standard property 4 must be the very object that the support class returns as LnPhi, not
        // merely one of the same kind.
        EXPECT_EQ(p.Package().GetStdProperty(4), p.LnPhi()) << f.package;
        // Nothing of the Peng-Robinson family is created.
        EXPECT_EQ(p.Package().GetPropertyByName("TovStdPengRobinsonZFactor"), nullptr) << f.package;
        ASSERT_NE(p.Matrix(), nullptr) << f.package;
        EXPECT_EQ(p.Matrix()->GetMatrixCount(), 3) << f.package;
    }
}

TEST(CubicFamilyRegistration, TextsCarryTheFamilyRowsBesideThoseOfEntryOne)
{
    const struct {
        const char* package;
        const char* rows[4];
    } cases[] = {
        {"SRK", {"SRK_ac", "SRK_sqrtac", "SRK_b", "SRK_fw"}},
        {"RK", {"SRK_ac", "SRK_sqrtac", "SRK_b", "SRK_fw"}},
        {"KabadiDannerTwu",
         {"KabadiDannerTwu_ac", "KabadiDannerTwu_sqrtac", "KabadiDannerTwu_b", "KabadiDannerTwu_fw"}},
    };
    for (const auto& c : cases) {
        // The prefix is left empty because this test reads package rows and looks up no family
        // class.
        cubictest::FamilyPackage p(c.package, "");
        ASSERT_NE(p.container.Package(), nullptr) << p.message;
        // A row that exists has an index from 0 up. RK has no rows of its own and is expected to
        // carry those of SRK.
        for (const char* row : c.rows) EXPECT_GE(p.Package().FindCompoundDoublePropIndex(row), 0) << row;
        EXPECT_GE(p.Package().FindCompoundDoublePropIndex("PengRobinson_b"), 0) << c.package;
    }
}

TEST(CubicFamilyRegistration, TextsNameTheFamilyClassesAndMatrix)
{
    const struct {
        const char* text;
        const char* header;
        const char* matrixLine;
    } cases[] = {
        {SrkPackageText(), "DataSource SRK\nPropertyPackageName SRK\n", "  TovStdSRKZFactor KYRStdSRK AijEcho.txt\n"},
        {RedlichKwongPackageText(), "DataSource RK\nPropertyPackageName RK\n", "  TovRKZFactor KYRStdRK AijEcho.txt\n"},
        {KabadiDannerTwuPackageText(), "DataSource KabadiDannerTwu\nPropertyPackageName KabadiDannerTwu\n",
         "  TovStdKabadiDannerTwuZFactor KYRStdSRK AijEcho.txt\n"},
    };
    const std::string pr = PengRobinsonPackageText();
    for (const auto& c : cases) {
        const std::string text = c.text;
        // rfind with position 0 can match only at the start, so this tests that the text begins
        // with the header.
        EXPECT_EQ(text.rfind(c.header, 0), 0u) << text.substr(0, 80);
        EXPECT_NE(text.find(c.matrixLine), std::string::npos) << c.header;
        // The family texts share most lines with Peng-Robinson, so a line that was not switched
        // over would show up as one of these names.
        EXPECT_EQ(text.find("TovStdPengRobinson"), std::string::npos) << c.header;
        EXPECT_EQ(text.find("TovPRMechanicalCompressibility"), std::string::npos) << c.header;
        EXPECT_NE(text.find("TovMechanicalZFactor TovSRKMechanicalCompressibility"), std::string::npos);
        // The common classes of entry 1 are all there: the texts differ only in their family lines.
        for (const char* common : {"TovLohrenzViscosity", "TOVPolyEnthalpy", "KYRExergy", "TovStdMassCp",
                                   "TovMechanicalPhaseIdentity TovStdMechanicalPhaseIdentity", "END"})
            EXPECT_NE(text.find(common), std::string::npos) << common;
    }
    // The reverse check: the Peng-Robinson text must not have picked up lines of the SRK family.
    EXPECT_EQ(pr.find("SRK"), std::string::npos);
}

TEST(CubicFamilyRegistration, RepeatedBindingBeforeTheFirstCompoundKeepsTheNamedResults)
{
    cubictest::FamilyPackage p("SRK", "TovStdSRK");
    ASSERT_TRUE(p.ok) << p.message;
    CubicZFactor* z = p.Z();
    EXPECT_FALSE(z->IsBound());
    // The address is kept to show that repeated binding leaves the root record in place, since
    // other objects may hold a pointer to it.
    const CubicZWork* before = &z->RootRecord();
    for (int k = 0; k < 3; ++k) {
        p.Package().InitializePropertyPackage();
        z->Bind();
    }
    EXPECT_EQ(&z->RootRecord(), before);
    // Four bindings' worth of names would make the count grow if each Bind appended its six
    // results again; they must keep their number and their index.
    ASSERT_EQ(z->GetExtraResultCount(), 6);
    const char* names[] = {"amix", "bmix", "AStar", "BStar", "smix", "SqrtAlpha"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(z->FindExtraResult(names[k]), k) << names[k];
    ASSERT_TRUE(p.Add({"Methane"}));
    EXPECT_TRUE(z->IsBound());
    p.SetState(300.0, 5000.0, {1.0});
    // Has to run before the extra results are read, since it is this calculation that fills them.
    const double Zv = z->CalculateScalar();
    EXPECT_GT(Zv, 0.0);
    EXPECT_GT(z->GetExtraResult(0), 0.0);
    // Index 4 is smix, an array: its values are reached through the data pointer, and the scalar
    // access returns the undefined marker. Index 0, amix, is a plain number.
    EXPECT_NE(z->GetExtraResultData(4), nullptr);
    EXPECT_EQ(z->GetExtraResult(4), -12321.0);  // arrays carry no value
}

}  // namespace
