/*
 * Checks the ideal-gas model in which carboxylic acids pair up into dimers, against hand-worked
 * numbers and closed formulas. The acids are recognised by CAS number, and a dimerisation constant
 * K and a fraction e computed from T and P lead to Z and ln phi. The ln phi class in turn serves
 * ln gamma, which evaluates pure compounds by changing the package composition for a while.
 * Several tests therefore look at the composition afterwards, also when a partner throws. The last
 * test builds the whole package from its definition name instead of by hand.
 */
#include "models/idealgas/TovIdealGasDimerZFactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "IdealGasTestSupport.h"
#include "compounds/TOVPureComponent.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PackageDefinitionReader.h"

namespace {

// Gives ethane's data an acid's CAS number. The model goes by that number, so the remaining ethane
// data does not stop the compound from being treated as an acid.
igtest::Compound EthaneWithCas(const char* cas)
{
    igtest::Compound c = igtest::Ethane();
    c.cas = cas;
    return c;
}

class DimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        z = pkg.Append<TovIdealGasDimerZFactor>("TovIdealGasDimerZFactor", kStdZFactor);
        volume = pkg.Append<TovIdealGasDimerVolume>("TovIdealGasDimerVolume", kStdVolume);
        // A plain ideal-gas volume without a standard-property id, kept as the reference for the
        // dimer volume.
        idealVolume = pkg.Append<TovIdealGasVolume>("TovIdealGasVolume");
        lnPhi = pkg.Append<TovIdealGasDimerLnFugCoef>("TovIdealGasDimerLnFugCoef", kStdLnFugacityCoefficient);
        lnF = pkg.Append<TovIdealGasDimerLnFug>("TovIdealGasDimerLnFug", kStdLnFugacity);
        lnGamma = pkg.Append<TovIdealGasDimerLnActCoef>("TovIdealGasDimerLnActCoef", kStdLnActivityCoefficient);
        lnF0 = pkg.Append<TovIdealGasDimerLnStdStateFug>("TovIdealGasDimerLnStdStateFug",
                                                         kStdLnStandardStateFugacity);
        pkg.Bind();
    }

    igtest::Package pkg;
    TovIdealGasDimerZFactor* z = nullptr;
    TovIdealGasDimerVolume* volume = nullptr;
    TovIdealGasVolume* idealVolume = nullptr;
    TovIdealGasDimerLnFugCoef* lnPhi = nullptr;
    TovIdealGasDimerLnFug* lnF = nullptr;
    TovIdealGasDimerLnActCoef* lnGamma = nullptr;
    TovIdealGasDimerLnStdStateFug* lnF0 = nullptr;
};

TEST_F(DimerTest, PureAcidsAtFourHundredKelvin)
{
    pkg.Add(EthaneWithCas("64-18-6"));
    pkg.SetState(400.0, 101.325, {1.0});
    // K = exp(7082.1 / 400 - 21.63) = exp(-3.92475), about 0.019747.
    const double K = tov::DimerisationConstant(7082.1, 21.63, 400.0);
    EXPECT_NEAR(K, 0.01974707, 5e-9);
    // e = 1 / sqrt(1 + 4 K P). With K P = 2.00087 the root is about 3.0006 and e is 0.33327.
    const double e = tov::DimerFraction(K, 101.325);
    EXPECT_NEAR(e, 0.3332687, 5e-8);
    // Z = (2 - e) / 2 = 1.66673 / 2, and ln phi = ln((2 - 2e) / (2 - e)) = ln(1.33346 / 1.66673) =
    // -0.22309.
    EXPECT_NEAR(z->CalculateScalar(), 0.8333656, 5e-8);
    EXPECT_NEAR(lnPhi->CalculateVector()[0], -0.2230854, 5e-8);
    EXPECT_EQ(volume->CalculateScalar(), idealVolume->CalculateScalar());

    // Acetic acid: two pairs of constants.
    igtest::Package acetic;
    auto* az = acetic.Append<TovIdealGasDimerZFactor>("TovIdealGasDimerZFactor");
    auto* aphi = acetic.Append<TovIdealGasDimerLnFugCoef>("TovIdealGasDimerLnFugCoef");
    acetic.Bind();
    acetic.Add(EthaneWithCas("64-19-7"));
    acetic.SetState(400.0, 101.325, {1.0});
    // Z uses the first pair of constants and ln phi the second. At 400 K the two K values differ
    // by a factor of about 1400, so swapping the pairs cannot go unnoticed.
    const double kz = tov::DimerisationConstant(7040.956, 28.6212, 400.0);
    const double kphi = tov::DimerisationConstant(7081.6, 21.475, 400.0);
    EXPECT_NEAR(kz, 1.639e-5, 5e-9);
    EXPECT_NEAR(kphi, 0.02302902, 5e-9);
    EXPECT_DOUBLE_EQ(az->CalculateScalar(), 0.5 * (2.0 - tov::DimerFraction(kz, 101.325)));
    const double ephi = tov::DimerFraction(kphi, 101.325);
    EXPECT_DOUBLE_EQ(aphi->CalculateVector()[0], std::log((2.0 - 2.0 * ephi) / (2.0 - ephi)));
}

TEST_F(DimerTest, MixtureWithoutAcidsIsIdealGas)
{
    pkg.Add(igtest::Methane());
    pkg.Add(igtest::Ethane());
    // The fractions add up to 0.8 on purpose: Z must return that sum, which shows that it adds the
    // compounds' shares without normalising them.
    pkg.SetState(350.0, 300.0, {0.3, 0.5});
    EXPECT_DOUBLE_EQ(z->CalculateScalar(), 0.8);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lnPhi->CalculateVector()[i], 0.0);
        EXPECT_EQ(lnGamma->CalculateVector()[i], 0.0);
        // With ln phi at zero, the standard-state fugacity of a pure compound is simply the
        // pressure.
        EXPECT_DOUBLE_EQ(lnF0->CalculateVector()[i], std::log(300.0));
    }
    // The mixture fugacity carries the mole fraction as well: ln(P x phi) with phi = 1.
    EXPECT_DOUBLE_EQ(lnF->CalculateVector()[0], std::log(300.0 * 0.3));
}

TEST_F(DimerTest, VanishingDimerFactorIsFlooredAtMinus150)
{
    pkg.Add(EthaneWithCas("64-18-6"));
    // K underflows at a high temperature and a tiny pressure: e -> 1, f -> 0.
    pkg.SetState(5000.0, 1e-200, {1.0});
    // At e = 1 the ratio (2 - 2e) / (2 - e) becomes zero and its logarithm minus infinity. The
    // floor keeps the result finite for the classes that add to it.
    EXPECT_EQ(lnPhi->CalculateVector()[0], -150.0);
}

TEST_F(DimerTest, AcidsAreFoundAgainAfterTheListChanges)
{
    pkg.Add(igtest::Methane());
    pkg.Add(EthaneWithCas("64-18-6"));
    pkg.SetState(400.0, 101.325, {0.0, 1.0});
    // Read before ln phi has been calculated, so the acid's position must already be current
    // without a calculation.
    EXPECT_EQ(lnPhi->AcidIndex(TovIdealGasDimerAcids::kFormic), 1);
    const double acidPhi = lnPhi->CalculateVector()[1];
    // The acid moves from position 1 to 0. The composition is then swapped too, so it is still the
    // pure acid and its ln phi must match exactly, while methane at position 1 has to drop back to
    // zero.
    pkg.package.ExchangeCompounds(0, 1);
    pkg.SetState(400.0, 101.325, {1.0, 0.0});
    EXPECT_EQ(lnPhi->CalculateVector()[0], acidPhi);
    EXPECT_EQ(lnPhi->CalculateVector()[1], 0.0);
    EXPECT_EQ(z->AcidIndex(TovIdealGasDimerAcids::kFormic), 0);
}

TEST_F(DimerTest, PureCompoundEvaluationsRestoreTheComposition)
{
    pkg.Add(igtest::Methane());
    pkg.Add(EthaneWithCas("79-09-4"));
    pkg.SetState(420.0, 150.0, {0.6, 0.4});
    // ln gamma is the mixture's ln phi minus that of the pure compound, and getting the second
    // term means setting a pure composition in the package. The checks below catch a composition
    // that is not put back.
    const double* g = lnGamma->CalculateVector();
    const double* x = pkg.package.GetComposition();
    EXPECT_EQ(x[0], 0.6);
    EXPECT_EQ(x[1], 0.4);
    EXPECT_EQ(g[0], 0.0);
    // The acid's ln phi depends on T and P alone.
    EXPECT_DOUBLE_EQ(g[1], 0.0);
    // A nonzero value matters here: it shows that the zero ln gamma came from two equal terms
    // cancelling and not from an acid that was missed.
    const double mixPhi = lnPhi->CalculateVector()[1];
    EXPECT_NE(mixPhi, 0.0);
    // ln phi of the mixture is again the partner's stored vector.
    EXPECT_EQ(lnPhi->GetValueArray()[1], mixPhi);
    // The standard-state fugacity is another user of pure-compound values, so the composition is
    // checked after it as well.
    lnF0->CalculateVector();
    EXPECT_EQ(pkg.package.GetComposition()[0], 0.6);
}

// A partner that throws half-way leaves the composition as it was.
class ThrowingLnPhi : public TovIdealGasDimerLnFugCoef {
public:
    using TovIdealGasDimerLnFugCoef::TovIdealGasDimerLnFugCoef;
    double* CalculateVector() override
    {
        // The first evaluation succeeds and the second throws, so the failure comes when the
        // caller's work is already under way.
        if (++calls == 2) throw std::runtime_error("model failure");
        return TovIdealGasDimerLnFugCoef::CalculateVector();
    }
    int calls = 0;
};

TEST(DimerRestore, ExceptionInsideThePureCompoundLoopRestoresTheComposition)
{
    igtest::Package pkg;
    // Appended under the base class's name, because that is the name by which ln gamma finds its
    // partner.
    pkg.Append<ThrowingLnPhi>("TovIdealGasDimerLnFugCoef");
    auto* lnGamma = pkg.Append<TovIdealGasDimerLnActCoef>("TovIdealGasDimerLnActCoef");
    pkg.Bind();
    pkg.Add(igtest::Methane());
    pkg.Add(igtest::Ethane());
    // Neither fraction is 0 or 1, so a pure composition left behind by the loop would differ from
    // both.
    pkg.SetState(400.0, 101.325, {0.25, 0.75});
    EXPECT_THROW(lnGamma->CalculateVector(), std::runtime_error);
    EXPECT_EQ(pkg.package.GetComposition()[0], 0.25);
    EXPECT_EQ(pkg.package.GetComposition()[1], 0.75);
}

TEST(DimerPackage, CreatedByNameFromItsDefinitionText)
{
    TOVPropertyPackage package;
    SetupPropertyPackage(package, "IdealGasDimer", 0);
    EXPECT_EQ(package.GetPropertyPackagePhaseApplicability(), "V");
    EXPECT_TRUE(package.IsEquationOfState());
    EXPECT_EQ(package.GetStdProperty(kStdZFactor)->Name(), "TovIdealGasDimerZFactor");
    EXPECT_EQ(package.GetStdProperty(kStdLnFugacityCoefficient)->Name(), "TovIdealGasDimerLnFugCoef");
    // This slot is filled by the plain ideal-gas class, not by a dimer one.
    EXPECT_EQ(package.GetStdProperty(kStdDVdTp)->Name(), "TovIdealGasdVdtp");
    TOVPureComponent* acid = package.NewCompound();
    // The CAS number is set before AddCompound, so the acid can be recognised as soon as the
    // compound joins the list.
    acid->SetStringValueByName("CASN", "64-19-7");
    package.AddCompound(0);
    package.SetTemperature(400.0);
    package.SetPressure(101.325);
    const double x[] = {1.0};
    package.SetComposition(x);
    package.SetPhaseType(0);
    // The first acetic acid pair, the one that belongs to Z.
    const double kz = tov::DimerisationConstant(7040.956, 28.6212, 400.0);
    EXPECT_DOUBLE_EQ(package.GetStdProperty(kStdZFactor)->CalculateScalar(),
                     0.5 * (2.0 - tov::DimerFraction(kz, 101.325)));
    // Walks through the standard-property slots and skips the empty ones. A scalar must be finite,
    // which the marker -12321 also satisfies; the vector calculation just has to run without
    // throwing.
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
        TOVProperty* property = package.GetStdProperty(id);
        if (property == nullptr) continue;
        const double v = property->CalculateScalar();
        EXPECT_TRUE(std::isfinite(v)) << id << " " << property->Name();
        property->CalculateVector();
    }
}

}  // namespace
