// Claus phase equilibrium over an activity package with the four-suffix
// Margules ln gamma: the sulfur vapour-pressure rule, the ideal vapour and
// the pair defaults written at each compound-list change.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/activity/ActivityTestSupport.h"
#include "models/activity/TovMargulesLnFugCoef.h"
#include "models/sour/KYRClausLnFugCoef.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

using acttest::Compound;

Compound Species(const char* name, const char* cas) { return Compound{name, cas, ""}; }

// Places the four Claus classes on top of the four-suffix Margules ln gamma and its matrix, so
// that the tests can compare ln phi with the model and the vapour pressure it is built from.
class ClausLiquid : public ::testing::Test {
protected:
    // Must follow the order of the AddCompound calls in SetUp, since these values index both the
    // result vectors and the interaction matrix.
    enum { kWater, kH2S, kCO2, kS, kS2, kS8 };

    void SetUp() override
    {
        lnPhi = m.p.Add<KYRClausLnFugCoef>("KYRClausLnFugCoef");
        lnFug = m.p.Add<KYRClausLnFug>("KYRClausLnFug");
        standard = m.p.Add<KYRClausStdStateLnFug>("KYRClausStdStateLnFug");
        gamma = m.p.Add<KYRClausLnActivityCoefficient>("KYRClausLnActivityCoefficient");
        m.p.Bind();
        m.p.AddCompound(acttest::Water());
        m.p.AddCompound(Species("H2S", "7783-06-4"));
        m.p.AddCompound(acttest::CarbonDioxide());
        m.p.AddCompound(Species("S", "7704-34-9"));
        m.p.AddCompound(Species("S2", "23550450"));
        m.p.AddCompound(Species("S8", "10544500"));
    }

    // Sets the state, evaluates the property and returns a copy, so that results of several calls
    // can be held side by side. An empty x stands for the six-compound default; once a compound
    // has been added, the caller must pass a composition of the new length.
    std::vector<double> Evaluate(TOVProperty* p, double T, double P, int phase, std::vector<double> x = {})
    {
        if (x.empty()) x = {0.2, 0.1, 0.1, 0.1, 0.2, 0.3};
        m.p.SetState(T, P, x, phase);
        const double* v = p->CalculateVector();
        return std::vector<double>(v, v + x.size());
    }

    // Reads the matrix without evaluating anything. The pair defaults are written during an
    // evaluation of ln phi, so a test must call Evaluate first.
    double A(int i, int j) const { return m.matrix->GetValue(0, i, j); }

    acttest::ModelPackage<TovCondMargules4LnGamma> m{4, "TovCondMargules4LnGamma"};
    KYRClausLnFugCoef* lnPhi = nullptr;
    KYRClausLnFug* lnFug = nullptr;
    KYRClausStdStateLnFug* standard = nullptr;
    KYRClausLnActivityCoefficient* gamma = nullptr;
};

TEST_F(ClausLiquid, SulfurSpeciesShareTheSulfurVapourPressure)
{
    EXPECT_FALSE(lnPhi->HasPrimaryCapability());
    const std::vector<double> v = Evaluate(lnPhi, 500.0, 100.0, 1);
    // The three values are one sulfur term less the logarithm of the atom count: -2.845770 - ln 2
    // = -3.538917 for S2, and -2.845770 - ln 8 = -4.925212 for S8.
    EXPECT_NEAR(v[kS], -2.8457701859880906, 1e-12);
    EXPECT_NEAR(v[kS2], -3.538917366548036, 1e-12);
    EXPECT_NEAR(v[kS8], -4.925211727667927, 1e-12);
    // H2S is on the list yet follows gamma-phi like every other compound.
    const std::vector<double> g = Evaluate(m.model, 500.0, 100.0, 1);
    const std::vector<double> psat = Evaluate(m.p.vapourPressure, 500.0, 100.0, 1);
    // Both g and psat hold logarithms, so gamma * psat / P becomes a sum.
    for (int i : {kWater, kH2S, kCO2}) EXPECT_NEAR(v[i], g[i] + psat[i] - std::log(100.0), 1e-12) << i;
}

TEST_F(ClausLiquid, VapourIsIdealAndTheSecondaryClassesFollow)
{
    for (double x : Evaluate(lnPhi, 500.0, 100.0, 0)) EXPECT_EQ(x, 0.0);
    // The standard state of the vapour is the pressure itself, while in the liquid, checked below,
    // it is the vapour pressure.
    for (double x : Evaluate(standard, 500.0, 300.0, 0)) EXPECT_DOUBLE_EQ(x, std::log(300.0));
    // Reported as zero even in the liquid: the Margules ln gamma enters through ln phi instead.
    for (double x : Evaluate(gamma, 500.0, 300.0, 1)) EXPECT_EQ(x, 0.0);
    const std::vector<double> psat = Evaluate(m.p.vapourPressure, 450.0, 300.0, 1);
    EXPECT_EQ(Evaluate(standard, 450.0, 300.0, 1), psat);
    // ln f with an absent compound takes ln 1e-38.
    const std::vector<double> x = {0.3, 0.0, 0.2, 0.1, 0.1, 0.3};
    const std::vector<double> phi = Evaluate(lnPhi, 450.0, 300.0, 1, x);
    const std::vector<double> f = Evaluate(lnFug, 450.0, 300.0, 1, x);
    EXPECT_NEAR(f[kH2S], -87.49823353 + std::log(300.0) + phi[kH2S], 1e-12);
    EXPECT_NEAR(f[kS8], std::log(0.3) + std::log(300.0) + phi[kS8], 1e-12);
}

TEST_F(ClausLiquid, PairDefaultsAreWrittenAndRestoredAfterACompoundChange)
{
    // Set before the first evaluation, on a pair that has no default, to show that writing the
    // defaults leaves it alone.
    m.matrix->SetParameter(kS8, kH2S, 0, 1.5, "user");
    // Called for its side effect: this evaluation writes the defaults, in both directions of a
    // pair.
    Evaluate(lnPhi, 400.0, 100.0, 1);
    EXPECT_EQ(A(kWater, kH2S), 3.2);
    EXPECT_EQ(A(kH2S, kWater), 3.2);
    EXPECT_EQ(A(kWater, kCO2), 3.3);
    EXPECT_EQ(A(kS8, kWater), 6.0);
    EXPECT_EQ(A(kWater, kS8), 6.0);
    EXPECT_EQ(A(kS8, kCO2), 6.0);
    EXPECT_EQ(m.matrix->GetParameterSource(kWater, kCO2), "KYRClaus default for CO2 / H2O");
    // No default for sulfur with H2S or between two sulfur species.
    EXPECT_EQ(A(kS8, kH2S), 1.5);
    EXPECT_NE(m.matrix->GetParameterSource(kS8, kS2), "KYRClaus default for Sulfur containing pairs");

    m.matrix->SetParameter(kWater, kCO2, 0, 9.0, "user");
    Evaluate(lnPhi, 410.0, 100.0, 1);
    EXPECT_EQ(A(kWater, kCO2), 9.0);  // kept until the compound list changes
    // The longer compound list makes the next evaluation write the defaults again, which replaces
    // the user's 9.0 for water and CO2 by 3.3.
    m.p.AddCompound(acttest::Methane());
    Evaluate(lnPhi, 420.0, 100.0, 1, {0.2, 0.1, 0.1, 0.1, 0.2, 0.2, 0.1});
    EXPECT_EQ(A(kWater, kCO2), 3.3);
    // Index 6 is the methane just added; it gets 10 with water and 6 with a sulfur species.
    EXPECT_EQ(A(kWater, 6), 10.0);
    EXPECT_EQ(A(kS, 6), 6.0);
}

}  // namespace
