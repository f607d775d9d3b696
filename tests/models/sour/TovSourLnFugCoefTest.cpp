// Sour-water classes over stand-ins for the classes they bind (Peng-Robinson,
// Sander, ideal gas, heats of vaporisation, a reactor), so each rule shows
// with known inputs: the vapour, the Henry's-law compounds, charged
// compounds per liquid index, the clamp, the enthalpy and its reactor scale.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/activity/ActivityTestSupport.h"
#include "models/activity/TovLemVolume.h"
#include "models/sour/KYRCrissCobbleCp.h"
#include "models/sour/TovSourEnthalpy.h"
#include "models/sour/TovSourLnFugCoef.h"
#include "models/sour/TovSourVolume.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/ReactorProperty.h"

namespace {

// Fixed per-compound values and a scalar linear in T.
class Fixed : public acttest::FixedVector {
public:
    using acttest::FixedVector::FixedVector;
    // The scalar is anchored at 300 K, so `scalar` is its value there and `slope` its change per
    // kelvin: 10 with a slope of 2 gives 110 at 350 K.
    double CalculateScalar() override { return scalar + slope * (package_->GetTemperature() - 300.0); }
    double scalar = 0.0, slope = 0.0;
};

// A reactor whose amounts after reaction are set by the test.
class FixedReactor : public ReactorProperty {
public:
    using ReactorProperty::ReactorProperty;
    // Sets the flag without looking up another class, so this reactor asks nothing of the package
    // it is put in.
    void Bind() override { bound_ = 1; }
    // Works out nothing; the amounts a test reads back are those last given to SetAmounts.
    double* React(double) override { return nullptr; }
    void SetAmounts(const std::vector<double>& amounts) { SetResultVector(amounts.data()); }
};

acttest::Compound SpeciesSourLnFugCoef(const char* name, const char* cas, int charge = 0)
{
    acttest::Compound c{name, cas, ""};
    c.charge = charge;
    return c;
}

class SourWaterClasses : public ::testing::Test {
protected:
    // These indices follow the order of the AddCompound calls in SetUp, and `x` and every `values`
    // list use the same order. They stop holding once a compound is deleted: without ammonia,
    // carbon dioxide sits at 1 and not at kCO2.
    enum { kWater, kNH3, kCO2, kN2, kO2, kNH4, kOther };

    // The classes are added first, then bound, and the compounds come last. No compound exists at
    // Bind, so a class that needs the index of water or carbon dioxide has to find it as compounds
    // are added.
    void SetUp() override
    {
        lnPhi = p.Add<TovSourLnFugCoef>("TovSourLnFugCoef");
        lnGammaClass = p.Add<TovSourLnActCoef>("TovSourLnActCoef");
        lnFug = p.Add<TovSourLnFug>("TovSourLnFug");
        standard = p.Add<TovSourLnStdStateFug>("TovSourLnStdStateFug");
        enthalpy = p.Add<TovSourEnthalpy>("TovSourEnthalpy");
        entropy = p.Add<TovSourEntropy>("TovSourEntropy");
        cp = p.Add<TovSourCp>("TovSourCp");
        volume = p.Add<TovSourVolume>("TovSourVolume");
        sander = p.Add<Fixed>("TovSander");
        prLnPhi = p.Add<Fixed>("TovStdPengRobinsonLnFugCoef");
        prLnGamma = p.Add<Fixed>("TovStdPengRobinsonLnActCoef");
        prEnthalpy = p.Add<Fixed>("TovStdPengRobinsonEnthalpy");
        prEntropy = p.Add<Fixed>("TovStdPengRobinsonEntropy");
        prCp = p.Add<Fixed>("TovStdPengRobinsonCp");
        prVolume = p.Add<Fixed>("TovTranslatedPengRobinsonV");
        idealH = p.Add<Fixed>("TOVPolyEnthalpy");
        idealS = p.Add<Fixed>("TOVPolyEntropy");
        idealCp = p.Add<Fixed>("TOVPolyCp");
        dHv = p.Add<Fixed>("TovYawsDHV");
        ionCp = p.Add<Fixed>("KYRCrissCobbleCp");
        // Psat and Poynting are registered under a standard property as well as a name. Their
        // values are logarithms, so the 3.0 given to water below enters the liquid sum as it
        // stands.
        psat = p.Add<Fixed>("Psat", kStdLnVaporPressure);
        poynting = p.Add<Fixed>("Poynting", kStdLnPoynting);
        reactor = p.Add<FixedReactor>("Reactor");
        p.package.SetReactorProperty(reactor);
        p.Bind();
        p.AddCompound(acttest::Water());
        p.AddCompound(SpeciesSourLnFugCoef("Ammonia", "7664-41-7"));
        p.AddCompound(acttest::CarbonDioxide());
        p.AddCompound(acttest::Nitrogen());
        p.AddCompound(SpeciesSourLnFugCoef("Oxygen", "7782-44-7"));
        p.AddCompound(SpeciesSourLnFugCoef("Ammonium", "NH4+", 1));
        p.AddCompound(SpeciesSourLnFugCoef("Methanol", "67-56-1"));
        sander->values = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
        prLnPhi->values = {-1.0, -2.0, -3.0, -4.0, -5.0, -6.0, -7.0};
        prLnGamma->values = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5};
        psat->values = {3.0, 6.0, 7.0, 9.0, 9.5, 1.0, 4.0};
        poynting->values = {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07};
    }

    // Sets the whole state from the member `x`, then copies the result, so two evaluations can be
    // compared after the class has calculated again. `x` must have one entry per compound in the
    // package. Phase 0 is the vapour, 1 the first liquid and 2 the second.
    std::vector<double> Evaluate(TOVProperty* property, int phase, double T = 350.0, double P = 300.0)
    {
        p.SetState(T, P, x, phase);
        const double* v = property->CalculateVector();
        return std::vector<double>(v, v + x.size());
    }

    acttest::Package p;
    std::vector<double> x{0.8, 0.05, 0.04, 0.03, 0.02, 0.05, 0.01};
    TovSourLnFugCoef* lnPhi = nullptr;
    TovSourLnActCoef* lnGammaClass = nullptr;
    TovSourLnFug* lnFug = nullptr;
    TovSourLnStdStateFug* standard = nullptr;
    TovSourEnthalpy* enthalpy = nullptr;
    TovSourEntropy* entropy = nullptr;
    TovSourCp* cp = nullptr;
    TovSourVolume* volume = nullptr;
    Fixed *sander = nullptr, *prLnPhi = nullptr, *prLnGamma = nullptr, *prEnthalpy = nullptr, *prEntropy = nullptr,
          *prCp = nullptr, *prVolume = nullptr, *idealH = nullptr, *idealS = nullptr, *idealCp = nullptr, *dHv = nullptr, *ionCp = nullptr,
          *psat = nullptr, *poynting = nullptr;
    FixedReactor* reactor = nullptr;
};

TEST_F(SourWaterClasses, VapourIsPengRobinsonWithChargedCompoundsAtZero)
{
    const std::vector<double> v = Evaluate(lnPhi, 0);
    // The comparison is exact because the values -1 to -7 lie well inside the clamp and have to
    // pass through unchanged.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v[i], i == kNH4 ? 0.0 : prLnPhi->values[static_cast<size_t>(i)]) << i;
}

TEST_F(SourWaterClasses, LiquidRulesPerCompound)
{
    const double T = 350.0, P = 300.0, lnP = std::log(P);
    const std::vector<double> v = Evaluate(lnPhi, 1, T, P);
    // Nitrogen and oxygen take their Henry's-law line alone, with no ln gamma or Poynting term.
    // For nitrogen at 350 K and 300 kPa that is 21.536 - 4.782 - 5.704 = 11.050.
    EXPECT_NEAR(v[kN2], 21.536 - 1673.7 / T - lnP, 1e-12);
    EXPECT_NEAR(v[kO2], 3.56 * std::log(T) - 3410.0 / T - 0.0301 * T + 15.5 - lnP, 1e-12);
    // Ammonia adds its ln gamma of 0.2 to the Henry's-law line: 16.965 - 8.855 - 5.704 + 0.2 =
    // 2.606.
    EXPECT_NEAR(v[kNH3], 16.965 - 3099.3 / T - lnP + 0.2, 1e-12);
    // A charged compound gets a fixed value whatever T, P and its ln gamma are; a coefficient of
    // about 3e-17 holds it in this liquid.
    EXPECT_EQ(v[kNH4], -38.0);
    // Water and methanol: vapour pressure, ln gamma and Poynting.
    EXPECT_NEAR(v[kWater], 3.0 + 0.1 + 0.01 - lnP, 1e-12);
    EXPECT_NEAR(v[kOther], 4.0 + 0.7 + 0.07 - lnP, 1e-12);
    // CO2 with both solvents present: the Henry constants weighted by NH3 and water.
    const double H = ((21.927 - 4129.1 / T) * 0.05 + (20.057 - 2440.98 / T) * 0.8) / (0.85 + 1e-38);
    const double V = 5.7e-7 * T * T - 0.000309091 * T + 0.074315;
    EXPECT_NEAR(v[kCO2], H + 0.3 + V * (P - WaterVapourPressure(T)) / (8.31439 * T) - lnP, 1e-12);
}

TEST_F(SourWaterClasses, SecondLiquidReleasesChargedCompoundsOnly)
{
    const std::vector<double> first = Evaluate(lnPhi, 1), second = Evaluate(lnPhi, 2);
    // Zero in place of -38 is the only difference between the two liquids, so an ion has a far
    // higher fugacity here than in the first liquid.
    EXPECT_EQ(second[kNH4], 0.0);
    for (int i = 0; i < 7; ++i)
        if (i != kNH4) {
            EXPECT_EQ(second[i], first[i]) << i;
        }
}

TEST_F(SourWaterClasses, CarbonDioxideWithoutAmmoniaUsesTheWaterConstant)
{
    // Deleting ammonia moves every later compound down by one, so `x` and the Sander values are
    // given again with six entries. The other lists keep seven and no longer line up, which does
    // not matter as only carbon dioxide, now at index 1, is checked.
    p.package.DeleteCompound(kNH3);
    x = {0.85, 0.04, 0.03, 0.02, 0.05, 0.01};
    sander->values = {0.1, 0.3, 0.4, 0.5, 0.6, 0.7};
    const double T = 330.0, P = 150.0;
    const std::vector<double> v = Evaluate(lnPhi, 1, T, P);
    const double V = 5.7e-7 * T * T - 0.000309091 * T + 0.074315;
    EXPECT_NEAR(v[1], 20.057 - 2440.98 / T + 0.3 + V * (P - WaterVapourPressure(T)) / (8.31439 * T) - std::log(P),
                1e-12);
    // With zero for both fractions the result has to be exactly 0 and not the outcome of dividing
    // by zero.
    EXPECT_EQ(TovSourLnFugCoef::CarbonDioxideLnHenry(T, true, 0.0, 0.0), 0.0);
}

TEST_F(SourWaterClasses, IonicPseudoCompoundsSaltOutCarbonDioxide)
{
    const double before = Evaluate(lnPhi, 1)[kCO2];
    p.AddCompound(SpeciesSourLnFugCoef("Pseudo39", "KYR-39"));
    p.AddCompound(SpeciesSourLnFugCoef("Pseudo38", "KYR-38"));
    // The two pseudo-compounds take 0.1 in total, all of it from water, which drops from 0.8 to
    // 0.7; the other fractions stay, so the sum is still 1.
    x = {0.7, 0.05, 0.04, 0.03, 0.02, 0.05, 0.01, 0.06, 0.04};
    // The solvent weights of the Henry term are unchanged by the new fractions' sum.
    const std::vector<double> v = Evaluate(lnPhi, 1);
    const double T = 350.0;
    // Less water changes the weighted Henry constant too, here from 12.909 to 12.886. That change
    // of about -0.023 is worked out separately so that it is not mistaken for the
    // pseudo-compounds' own effect.
    const double shift = ((21.927 - 4129.1 / T) * 0.05 + (20.057 - 2440.98 / T) * 0.7) / 0.75 -
                         ((21.927 - 4129.1 / T) * 0.05 + (20.057 - 2440.98 / T) * 0.8) / 0.85;
    // The pseudo-compounds' own term is -1.8 times their combined fraction, 0.06 + 0.04, which is
    // -0.18. Together with the shift, ln phi falls by about 0.203.
    EXPECT_NEAR(v[kCO2] - before, shift - 1.8 * 0.1, 1e-12);
}

struct ClampCase {
    double raw, expected;
};

class SourWaterClassesClamp : public SourWaterClasses, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SourWaterClassesClamp, LnPhiBendsTowardsTheLimits)
{
    prLnPhi->values[kOther] = GetParam().raw;
    EXPECT_NEAR(Evaluate(lnPhi, 0)[kOther], GetParam().expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Values, SourWaterClassesClamp,
                         ::testing::Values(ClampCase{200.0, 146.375}, ClampCase{-200.0, -146.375},
                                           ClampCase{100.0, 100.0}, ClampCase{145.0, 145.0}));

TEST_F(SourWaterClasses, LnFugOfAnAbsentCompoundIsTheFloorAlone)
{
    x[kOther] = 0.0;
    const std::vector<double> phi = Evaluate(lnPhi, 1, 350.0, 5000.0);
    const std::vector<double> f = Evaluate(lnFug, 1, 350.0, 5000.0);
    // The floor is ln(1e-38). Neither ln P, about 8.52 at this pressure, nor ln phi is added to
    // it, which is why the comparison can be exact.
    EXPECT_EQ(f[kOther], -87.49823353);
    EXPECT_NEAR(f[kWater], std::log(5000.0) + std::log(0.8) + phi[kWater], 1e-12);
}

TEST_F(SourWaterClasses, ActivityCoefficientsAreSanderOnlyInTheFirstLiquid)
{
    EXPECT_EQ(Evaluate(lnGammaClass, 1), sander->values);
    EXPECT_EQ(Evaluate(lnGammaClass, 0), prLnGamma->values);
    EXPECT_EQ(Evaluate(lnGammaClass, 2), prLnGamma->values);
}

TEST_F(SourWaterClasses, StandardStateIsEachPureCompoundAndRestoresTheComposition)
{
    // ln gamma that depends on the composition shows whether the unit
    // compositions were really used.
    const std::vector<double> f0 = Evaluate(standard, 1);
    const double lnP = std::log(300.0);
    std::vector<double> unit(7, 0.0);
    for (int j = 0; j < 7; ++j) {
        std::fill(unit.begin(), unit.end(), 0.0);
        unit[static_cast<size_t>(j)] = 1.0;
        // Only the composition changes here; T, P and the phase stay as Evaluate left them, so the
        // coefficient is that of pure j in the same state.
        p.package.SetComposition(unit.data());
        EXPECT_NEAR(f0[j], lnP + lnPhi->CalculateVector()[j], 1e-12) << j;
    }
    p.package.SetComposition(x.data());
    const std::vector<double> atX = Evaluate(lnPhi, 1);
    Evaluate(standard, 1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(p.package.GetComposition()[i], x[static_cast<size_t>(i)]);
    // The standard state runs the same lnPhi object through the pure compositions, so its stored
    // result could be left at the last one. Reading it again must give the values at `x`.
    const double* cached = lnPhi->CalculateVector();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cached[i], atX[static_cast<size_t>(i)]);
}

TEST_F(SourWaterClasses, VapourEnthalpyAndEntropyAreIdealGasPlusDeparture)
{
    idealH->scalar = 1000.0;
    prEnthalpy->scalar = -150.0;
    idealS->scalar = 40.0;
    prEntropy->scalar = -3.0;
    prCp->scalar = 33.0;
    idealCp->scalar = 75.0;
    prVolume->scalar = 0.9;
    p.SetState(350.0, 300.0, x, 0);
    EXPECT_DOUBLE_EQ(enthalpy->CalculateScalar(), 850.0);
    EXPECT_DOUBLE_EQ(entropy->CalculateScalar(), 37.0);
    // The Cp of that enthalpy: the ideal gas's and the departure's.
    EXPECT_DOUBLE_EQ(cp->CalculateScalar(), 108.0);
    EXPECT_DOUBLE_EQ(volume->CalculateScalar(), 0.9);
    // Entropy and volume keep the same rule in the liquid. Enthalpy and Cp are left out here
    // because a liquid takes another route, tested below.
    p.SetState(350.0, 300.0, x, 1);
    EXPECT_DOUBLE_EQ(entropy->CalculateScalar(), 37.0);
    EXPECT_DOUBLE_EQ(volume->CalculateScalar(), 0.9);
}

TEST_F(SourWaterClasses, LiquidEnthalpyScalesWithTheReactorAmount)
{
    idealH->values = {-240000.0, -45000.0, -393000.0, 0.0, 0.0, -132000.0, -200000.0};
    // The 99999 for carbon dioxide is a decoy: the class has to use its own constant in its place,
    // and would miss the expected sum widely if it read this entry.
    dHv->values = {40000.0, 20000.0, 99999.0, 5000.0, 6000.0, 0.0, 35000.0};
    ionCp->values = {0.0, 0.0, 0.0, 0.0, 0.0, 80.0, 0.0};
    const double T = 350.0;
    double S = 0.0;
    for (int i = 0; i < 7; ++i) {
        // Carbon dioxide's heat of vaporisation is the fixed stand-in.
        const double L = i == kCO2 ? 20295.259702199997 : dHv->values[static_cast<size_t>(i)];
        S += x[static_cast<size_t>(i)] *
             (idealH->values[static_cast<size_t>(i)] - L + ionCp->values[static_cast<size_t>(i)] * (T - 298.15));
    }
    // These amounts sum to 0.88, and that total is the scale. The sum S itself is still weighted
    // with `x`, not with the reacted amounts.
    reactor->SetAmounts({0.7, 0.03, 0.02, 0.03, 0.02, 0.07, 0.01});
    p.SetState(T, 300.0, x, 1);
    const double H = enthalpy->CalculateScalar();
    EXPECT_NEAR(H, 0.88 * S, 1e-9 * std::fabs(S));
    reactor->SetAmounts({1.4, 0.06, 0.04, 0.06, 0.04, 0.14, 0.02});
    // SetAmounts does not touch T, P or the composition, so the temperature is moved away and back
    // to have the enthalpy calculated afresh with the doubled amounts, 1.76 in total.
    p.SetState(T + 1.0, 300.0, x, 1);
    p.SetState(T, 300.0, x, 1);
    EXPECT_NEAR(enthalpy->CalculateScalar(), 2.0 * H, 1e-9 * std::fabs(H));
}

TEST_F(SourWaterClasses, ALiquidTheReactorLeavesWithoutAResultKeepsItsAmount)
{
    idealH->values = {-240000.0, -45000.0, -393000.0, 0.0, 0.0, -132000.0, -200000.0};
    dHv->values = {40000.0, 20000.0, 99999.0, 5000.0, 6000.0, 0.0, 35000.0};
    double S = 0.0;
    for (int i = 0; i < 7; ++i) {
        const double L = i == kCO2 ? 20295.259702199997 : dHv->values[static_cast<size_t>(i)];
        S += x[static_cast<size_t>(i)] * (idealH->values[static_cast<size_t>(i)] - L);
    }
    // A total of zero counts as no result and the scale is then 1; using it as a scale would give
    // an enthalpy of 0.
    reactor->SetAmounts({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    p.SetState(350.0, 300.0, x, 1);
    EXPECT_NEAR(enthalpy->CalculateScalar(), S, 1e-9 * std::fabs(S));
}

TEST_F(SourWaterClasses, WithoutCarbonDioxideTheHeatsOfVaporisationStand)
{
    p.package.DeleteCompound(kCO2);
    x = {0.85, 0.05, 0.03, 0.02, 0.04, 0.01};
    // -12321 is the index of a compound that is not in the list. Nitrogen now sits at 2, so an
    // index left over from before would put the carbon dioxide constant in place of its 5000.
    EXPECT_EQ(enthalpy->CarbonDioxideIndex(), -12321);
    idealH->values = {-240000.0, -45000.0, 0.0, 0.0, -132000.0, -200000.0};
    dHv->values = {40000.0, 20000.0, 5000.0, 6000.0, 0.0, 35000.0};
    double S = 0.0;
    for (int i = 0; i < 6; ++i) S += x[static_cast<size_t>(i)] * (idealH->values[static_cast<size_t>(i)] - dHv->values[static_cast<size_t>(i)]);
    reactor->SetAmounts({0.85, 0.05, 0.03, 0.02, 0.04, 0.01});
    p.SetState(350.0, 300.0, x, 1);
    EXPECT_NEAR(enthalpy->CalculateScalar(), S, 1e-9 * std::fabs(S));
}

TEST_F(SourWaterClasses, LiquidCpIsTheEnthalpyTemperatureDerivative)
{
    idealH->values = {-240000.0, -45000.0, -393000.0, 0.0, 0.0, -132000.0, -200000.0};
    ionCp->values = {0.0, 0.0, 0.0, 0.0, 0.0, 80.0, 0.0};
    // The amounts sum to 1, so the reactor scale drops out and the slope is 0.05 x 80 = 4.
    reactor->SetAmounts({0.8, 0.05, 0.04, 0.03, 0.02, 0.05, 0.01});
    p.SetState(350.0, 300.0, x, 1);
    // Only the ionic term moves with T here: d/dT of x_NH4 80 (T - 298.15).
    EXPECT_NEAR(cp->CalculateScalar(), 0.05 * 80.0, 1e-6);
}

TEST_F(SourWaterClasses, VolumeFindsWaterAndUreaAfterEveryCompoundChange)
{
    EXPECT_EQ(volume->WaterIndex(), kWater);
    EXPECT_EQ(volume->UreaIndex(), -12321);
    p.AddCompound(SpeciesSourLnFugCoef("Urea", "57-13-6"));
    EXPECT_EQ(volume->UreaIndex(), 7);
    // The exchange swaps the compounds at 0 and 7 without changing the count, so both stored
    // indices have to be looked up again.
    p.package.ExchangeCompounds(kWater, 7);
    EXPECT_EQ(volume->WaterIndex(), 7);
    EXPECT_EQ(volume->UreaIndex(), kWater);
}

}  // namespace
