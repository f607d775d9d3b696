/*
 * Evaluates the KYRRefProp property classes by name, with a fake library folder in place of the
 * real one. A RefPropPackage adds its compounds under an accept-all set-up function and then
 * points the shared preferences at the folder; a test sets a state and reads Scalar or Vector
 * results. The fake behaves as an ideal gas, so expected values follow from T and P. Its controls
 * inject error codes, count calls and record the fluid files last configured, which shows when the
 * library was called and for which package.
 */
#include "models/refprop/KYRRefPropProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/PkgPreferences.h"
#include "models/OtherEosTestSupport.h"
#include "platform/RefPropLibrary.h"
#include "properties/framework/CObjectFactory.h"
#include "support/FakeRefPropFixture.h"

namespace {

using eostest::NamedPackage;
using refproptest::FakeRefPropFolder;

// Returns 0, the success code, so compounds can be added with no library present.
long AcceptEverySetup(const std::vector<tov::RefPropFluid>&, const std::string&) { return 0; }

// These give one number through Scalar, while the classes in kVectorClasses give a list through
// Vector. A name added to either list is covered by both the creation test and the absent-library
// test.
const char* const kScalarClasses[] = {"KYRRefPropZFactor", "KYRRefPropVolume", "KYRRefPropEnthalpy", "KYRRefPropEntropy",
                                      "KYRRefPropCv", "KYRRefPropCp", "KYRRefPropdPdVt", "KYRRefPropdVdTp",
                                      "KYRRefPropSpeedOfSound", "KYRRefPropIsothermalCompressibility", "KYRRefPropViscosity",
                                      "KYRRefPropThermalCond", "KYRRefPropSurfaceTension"};
const char* const kVectorClasses[] = {"KYRRefPropLnFugCoef", "KYRRefPropLnFug", "KYRRefPropLnActCoef", "KYRRefPropLnStdStateFug"};

// A "KYRRefProp" package over the generated compounds, their set-up
// accepted while they are added; evaluations then look for the library
// under dbPath.
struct RefPropPackage {
    // The set-up function is shared by all packages, so the previous one goes back right after
    // Add, and later evaluations set up through it. A failure is kept in added, which a test must
    // check before it uses the package.
    explicit RefPropPackage(const std::string& dbPath, std::initializer_list<const char*> names = {"Methane", "Ethane"})
    {
        const auto previous = TovThermoContainer::SetRefPropSetupFunction(&AcceptEverySetup);
        added = p.ok && p.Add(names);
        TovThermoContainer::SetRefPropSetupFunction(previous);
        path = dbPath;
        Point();
    }
    // The preferences are shared: every package points them at its own folder before use.
    void Point() { SetPrfDBPath(path); }
    NamedPackage p{"KYRRefProp"};
    bool added = false;
    std::string path;
};

}  // namespace

TEST(RefPropPackage, EveryClassIsMadeByNameAndThePackageBuildsFromItsText)
{
    NamedPackage p("KYRRefProp");
    ASSERT_TRUE(p.ok) << p.message;
    for (const char* name : kScalarClasses) EXPECT_NE(p.Property(name), nullptr) << name;
    for (const char* name : kVectorClasses) EXPECT_NE(p.Property(name), nullptr) << name;
    // Asks by kind of property instead of by class name, so it depends on what the package itself
    // has been given.
    EXPECT_EQ(p.Package().GetStdProperty(kStdViscosity) != nullptr, true);
}

TEST(RefPropProperties, AbsentLibraryGivesTheUndefinedMarker)
{
    FakeRefPropFolder empty(nullptr);
    RefPropPackage rp(empty.root);
    ASSERT_TRUE(rp.added);
    rp.p.SetState(300.0, 500.0, {0.4, 0.6}, 1);
    for (const char* name : kScalarClasses) EXPECT_EQ(rp.p.Scalar(name), kUndefinedValue) << name;
    for (const char* name : kVectorClasses)
        for (double v : rp.p.Vector(name)) EXPECT_EQ(v, kUndefinedValue) << name;
    EXPECT_FALSE(tov::RefPropLibraryLoaded());
    // The vapour surface tension stays 0 without a call.
    rp.p.SetState(300.0, 500.0, {0.4, 0.6}, 0);
    EXPECT_EQ(rp.p.Scalar("KYRRefPropSurfaceTension"), 0.0);
}

TEST(RefPropProperties, IdealGasStandIn)
{
    FakeRefPropFolder fixture;
    RefPropPackage rp(fixture.root);
    ASSERT_TRUE(rp.added);
    const double T = 300.0, P = 500.0;
    // The first compound is absent and the second pure, which reaches the zero-fraction branch
    // while the mixture results stay those of one ideal gas.
    rp.p.SetState(T, P, {0.0, 1.0}, 0);
    const double Z = rp.p.Scalar("KYRRefPropZFactor");
    EXPECT_NEAR(Z, 1.0, 1e-14);
    EXPECT_DOUBLE_EQ(rp.p.Scalar("KYRRefPropVolume"), Z * kGasConstant * T / P);
    EXPECT_DOUBLE_EQ(rp.p.Scalar("KYRRefPropViscosity"), 12.5e-6);
    EXPECT_DOUBLE_EQ(rp.p.Scalar("KYRRefPropThermalCond"), 0.025);
    EXPECT_DOUBLE_EQ(rp.p.Scalar("KYRRefPropSpeedOfSound"), 321.0);
    EXPECT_NEAR(rp.p.Scalar("KYRRefPropIsothermalCompressibility"), 1.0 / P, 1e-15);
    // For an ideal gas D = P/(RT) and dP/dD = RT, so -D^2 dP/dD becomes -P^2/(RT).
    EXPECT_NEAR(rp.p.Scalar("KYRRefPropdPdVt"), -P / (kGasConstant * T) * P, 1e-9);  // -D^2 dP/dD
    // An absent compound: ln phi = ln 1e-38 stand-in.
    const std::vector<double> lnPhi = rp.p.Vector("KYRRefPropLnFugCoef");
    // Compared exactly because the value is a fixed constant, already rounded, and not a logarithm
    // computed at run time.
    EXPECT_EQ(lnPhi[0], -87.49823353);
    EXPECT_NEAR(lnPhi[1], 0.0, 1e-12);
    const std::vector<double> lnF = rp.p.Vector("KYRRefPropLnFug");
    // The coefficient and the mole fraction are both 1, so ln f is ln P = ln 500, about 6.215.
    EXPECT_NEAR(lnF[1], std::log(P), 1e-12);
    // The vapour surface tension is 0 without a call; the liquid one asks the library.
    EXPECT_EQ(rp.p.Scalar("KYRRefPropSurfaceTension"), 0.0);
    rp.p.SetState(T, P, {0.0, 1.0}, 1);
    EXPECT_DOUBLE_EQ(rp.p.Scalar("KYRRefPropSurfaceTension"), 0.0123);
}

TEST(RefPropProperties, LibraryErrorsGiveTheUndefinedMarker)
{
    FakeRefPropFolder fixture;
    RefPropPackage rp(fixture.root);
    ASSERT_TRUE(rp.added);
    rp.p.SetState(300.0, 500.0, {0.5, 0.5}, 1);
    // A good result first shows that the library is working, so the undefined values below come
    // from the injected errors.
    ASSERT_NEAR(rp.p.Scalar("KYRRefPropZFactor"), 1.0, 1e-14);
    refproptest::FakeRefPropControls& c = fixture.Controls();
    c.tprhoError = 1;
    // Moves to 301 K so that the good Z found at 300 K cannot serve as the answer.
    rp.p.SetState(301.0, 500.0, {0.5, 0.5}, 1);
    EXPECT_EQ(rp.p.Scalar("KYRRefPropZFactor"), kUndefinedValue);
    EXPECT_EQ(rp.p.Scalar("KYRRefPropEnthalpy"), kUndefinedValue);
    for (double v : rp.p.Vector("KYRRefPropLnFugCoef")) EXPECT_EQ(v, kUndefinedValue);
    // The classes that take D from Z stop at an undefined Z: no call with D < 0.
    const int calls = c.tprhoCalls;
    EXPECT_EQ(rp.p.Scalar("KYRRefPropViscosity"), kUndefinedValue);
    EXPECT_EQ(rp.p.Scalar("KYRRefPropCp"), kUndefinedValue);
    EXPECT_EQ(c.tprhoCalls, calls + 2);  // only the Z factor's own density calls
    // No new SetState is needed: the two calls counted above show that an undefined Z is asked for
    // again at each evaluation. With the density error cleared, the transport and surface-tension
    // codes are what fail.
    c.tprhoError = 0;
    c.trnprpError = 3;
    c.surftError = 4;
    EXPECT_EQ(rp.p.Scalar("KYRRefPropViscosity"), kUndefinedValue);
    EXPECT_EQ(rp.p.Scalar("KYRRefPropThermalCond"), kUndefinedValue);
    EXPECT_EQ(rp.p.Scalar("KYRRefPropSurfaceTension"), kUndefinedValue);
}

TEST(RefPropProperties, ActivityCoefficientsRestoreTheComposition)
{
    FakeRefPropFolder fixture;
    RefPropPackage rp(fixture.root);
    ASSERT_TRUE(rp.added);
    rp.p.SetState(300.0, 500.0, {0.3, 0.7}, 1);
    // In an ideal gas the fugacity of compound 0 is 0.3 * 500 and its standard-state fugacity 500,
    // so gamma = 150 / (0.3 * 500) = 1 and its logarithm is 0.
    const std::vector<double> lnGamma = rp.p.Vector("KYRRefPropLnActCoef");
    // Read after the evaluation, so it shows the composition the calculation left behind. The
    // comparison is exact: the fractions must come back unchanged, not renormalised.
    const double* x = rp.p.Package().GetComposition();
    EXPECT_EQ(x[0], 0.3);
    EXPECT_EQ(x[1], 0.7);
    for (double v : lnGamma) EXPECT_NEAR(v, 0.0, 1e-12);  // ideal gas
    const std::vector<double> lnStd = rp.p.Vector("KYRRefPropLnStdStateFug");
    EXPECT_NEAR(lnStd[0], std::log(500.0), 1e-12);
    EXPECT_EQ(rp.p.Package().GetComposition()[0], 0.3);
}

// Two packages with equal compound counts each configure the library for
// their own fluids before they are evaluated, however close their creation.
TEST(RefPropProperties, EachPackageReconfiguresForItsOwnFluids)
{
    FakeRefPropFolder fixture;
    RefPropPackage first(fixture.root, {"Methane", "Ethane"});
    RefPropPackage second(fixture.root, {"Water", "Argon"});
    ASSERT_TRUE(first.added && second.added);
    refproptest::FakeRefPropControls& c = fixture.Controls();
    // Both states are set before either package is evaluated, so the switch of fluids has to
    // happen during evaluation. Both packages use the same folder, so Point need not be called
    // again.
    first.p.SetState(300.0, 500.0, {0.5, 0.5}, 0);
    second.p.SetState(300.0, 500.0, {0.5, 0.5}, 0);
    // The value is ignored; the call is made for the set-up it triggers.
    first.p.Scalar("KYRRefPropZFactor");
    EXPECT_NE(std::string(c.lastFiles).find("methane.fld"), std::string::npos);
    second.p.Scalar("KYRRefPropZFactor");
    EXPECT_NE(std::string(c.lastFiles).find("water.fld"), std::string::npos);
    const int setups = c.setupCalls;
    // The new temperature calls for a fresh evaluation, so an unchanged set-up count means that
    // the configuration was reused.
    second.p.SetState(310.0, 500.0, {0.5, 0.5}, 0);
    second.p.Scalar("KYRRefPropZFactor");
    EXPECT_EQ(c.setupCalls, setups);  // the same package again: no new set-up
    first.p.SetState(310.0, 500.0, {0.5, 0.5}, 0);
    first.p.Scalar("KYRRefPropZFactor");
    EXPECT_EQ(c.setupCalls, setups + 1);
    // This is a substring search, and "ethane.fld" also occurs inside "methane.fld". Either match
    // shows that the first package's files have replaced water and argon.
    EXPECT_NE(std::string(c.lastFiles).find("ethane.fld"), std::string::npos);
}
