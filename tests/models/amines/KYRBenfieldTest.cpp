// The hot potassium carbonate classes over stand-in Peng-Robinson, ideal-gas
// and volume classes of known values: which path each phase and composition
// takes, what the speciated liquid gives, the enthalpy constants and the
// "benfieldh" command.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "models/activity/ActivityTestSupport.h"
#include "models/amines/KYRBenfieldEnthalpy.h"
#include "models/amines/KYRBenfieldLnFugCoef.h"
#include "models/amines/KYRBenfieldVolume.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"

namespace {

// Ideal-gas enthalpy c_i T of each compound; the phase's is the x sum.
class IdealGasEnthalpy : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // No partners are looked up here; the object only marks itself as bound.
    void Bind() override { bound_ = 1; }
    double* CalculateVector() override
    {
        // Recomputed on every call with no cache, so a caller that moves the temperature or
        // composition gets new values at once. c needs an entry for each compound in the package.
        for (int i = 0; i < package_->GetCompoundCount(); ++i) values_[i] = c[static_cast<size_t>(i)] * package_->GetTemperature();
        return values_.get();
    }
    double CalculateScalar() override
    {
        const double* h = CalculateVector();
        double s = 0.0;
        for (int i = 0; i < package_->GetCompoundCount(); ++i) s += package_->GetComposition()[i] * h[i];
        return scalarResult_ = s;
    }
    std::vector<double> c;
};

// These positions hold only for the package with the salt. Without it CO2 moves to 1 and H2S to 2,
// so the salt-free test must not use them.
constexpr int kWater = 0, kSalt = 1, kCO2 = 2, kH2S = 3;

// Water, K2CO3, CO2 and H2S; without the salt when asked.
struct BenfieldPackage {
    explicit BenfieldPackage(bool withSalt = true)
    {
        prLnPhi = p.Add<acttest::FixedVector>("TovStdPengRobinsonLnFugCoef");
        prEnthalpy = p.Add<acttest::StateScalar>("TovStdPengRobinsonEnthalpy");
        prEntropy = p.Add<acttest::StateScalar>("TovStdPengRobinsonEntropy");
        idealGas = p.Add<IdealGasEnthalpy>("TOVPolyEnthalpy");
        rackett = p.Add<acttest::StateScalar>("TovRackettVolume");
        translated = p.Add<acttest::StateScalar>("TovTranslatedPengRobinsonV");
        lnPhi = p.Add<KYRBenfieldLnFugCoef>("KYRBenfieldLnFugCoef");
        lnFug = p.Add<KYRBenfieldLnFug>("KYRBenfieldLnFug");
        lnGamma = p.Add<KYRBenfieldLnActCoef>("KYRBenfieldLnActCoef");
        lnStd = p.Add<KYRBenfieldLnStdStateFug>("KYRBenfieldLnStdStateFug");
        enthalpy = p.Add<KYRBenfieldEnthalpy>("KYRBenfieldEnthalpy");
        cp = p.Add<KYRBenfieldCp>("KYRBenfieldCp");
        cv = p.Add<KYRBenfieldCv>("KYRBenfieldCv");
        entropy = p.Add<KYRBenfieldEntropy>("KYRBenfieldEntropy");
        volume = p.Add<KYRBenfieldVolume>("KYRBenfieldVolume");
        p.Bind();
        p.AddCompound(acttest::Water());
        if (withSalt) p.AddCompound(acttest::Compound{"K2CO3", "584-08-7", "", 138.21, 1500.0, 10000.0, 0.5});
        p.AddCompound(acttest::CarbonDioxide());
        p.AddCompound(acttest::Compound{"H2S", "7783-06-4", "", 34.08, 373.5, 8963.0, 0.094});
        // Distinct values per compound, so a copied entry shows.
        prLnPhi->values = {-0.11, 0.37, 1.9, 2.3};
        // As the expectations below use them, a multiplies T, b multiplies ln T, c multiplies ln
        // P, and d is summed over x. The translated volume at 370 and 2000 is thus 0.04 * 370 -
        // 0.02 * ln 2000, about 14.65.
        prEnthalpy->a = 3.0;
        prEnthalpy->d = {-40000.0, -30000.0, -8000.0, -6000.0};
        prEntropy->b = -1.5;
        idealGas->c = {33.6, 110.0, 37.1, 34.2};
        rackett->a = 5e-5;
        translated->c = -0.02;
        translated->a = 0.04;
        if (!withSalt) {
            // The salt's entry at index 1 is dropped from each list, so that the rest stay in line
            // with the shorter compound list.
            prLnPhi->values = {-0.11, 1.9, 2.3};
            prEnthalpy->d = {-40000.0, -8000.0, -6000.0};
            idealGas->c = {33.6, 37.1, 34.2};
        }
    }
    // Sets a liquid unless told otherwise; despite the name, phase 0 gives the vapour.
    void Liquid(double T, double P, const std::vector<double>& x, int phase = 1) { p.SetState(T, P, x, phase); }

    acttest::Package p;
    // These point at the objects made by p.Add and are used only alongside p.
    acttest::FixedVector* prLnPhi;
    acttest::StateScalar *prEnthalpy, *prEntropy, *rackett, *translated;
    IdealGasEnthalpy* idealGas;
    KYRBenfieldLnFugCoef* lnPhi;
    KYRBenfieldLnFug* lnFug;
    KYRBenfieldLnActCoef* lnGamma;
    KYRBenfieldLnStdStateFug* lnStd;
    KYRBenfieldEnthalpy* enthalpy;
    KYRBenfieldCp* cp;
    KYRBenfieldCv* cv;
    KYRBenfieldEntropy* entropy;
    KYRBenfieldVolume* volume;
};

// In the order water, K2CO3, CO2, H2S. All three reactants are present, so as a liquid it takes
// the reacting path.
const std::vector<double> kLean = {0.85, 0.08, 0.05, 0.02};

TEST(KYRBenfieldLnFugCoef, VapourAndSaltFreeLiquidArePengRobinsonBitForBit)
{
    BenfieldPackage b;
    b.Liquid(370.0, 2000.0, kLean, 0);
    const double* v = b.lnPhi->CalculateVector();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], b.prLnPhi->values[static_cast<size_t>(i)]) << i;

    BenfieldPackage noSalt(false);
    // Three fractions for three compounds: water, CO2 and H2S.
    noSalt.Liquid(370.0, 2000.0, {0.9, 0.06, 0.04});
    const double* l = noSalt.lnPhi->CalculateVector();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l[i], noSalt.prLnPhi->values[static_cast<size_t>(i)]) << i;
}

TEST(KYRBenfieldLnFugCoef, SaltWithoutReactionKeepsPengRobinsonAndHoldsTheSaltAtMinus38)
{
    BenfieldPackage b;
    // Three ways to keep the reaction from running: no CO2, no water, or too little salt. The
    // threshold is inclusive, so a salt fraction of exactly 1e-5 still counts as not reacting, yet
    // the salt's own value is -38 there too.
    const struct {
        const char* what;
        std::vector<double> x;
    } liquids[] = {{"no CO2", {0.9, 0.08, 0.0, 0.02}},
                   {"salt at the threshold", {0.93, 1e-5, 0.05, 0.02 - 1e-5}},
                   {"no water", {0.0, 0.5, 0.3, 0.2}}};
    for (const auto& c : liquids) {
        SCOPED_TRACE(c.what);
        b.Liquid(370.0, 2000.0, c.x);
        const double* v = b.lnPhi->CalculateVector();
        for (int i : {kWater, kCO2, kH2S}) EXPECT_EQ(v[i], b.prLnPhi->values[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(v[kSalt], -38.0);
    }
}

TEST(KYRBenfieldLnFugCoef, SpeciatedLiquidGivesHenryRaoultAndDilutedPengRobinsonFugacities)
{
    BenfieldPackage b;
    const double T = 370.0, P = 2000.0;
    // True water below 0.92 (flat ln gamma_w) and above it (quadratic).
    for (const std::vector<double>& x : {kLean, std::vector<double>{0.97, 0.02, 0.005, 0.005}}) {
        b.Liquid(T, P, x);
        const double* lnf = b.lnFug->CalculateVector();
        const double* v = b.lnPhi->CalculateVector();
        // A reference into the property, not a copy: it describes the latest evaluation, so it is
        // taken after both vectors have been computed for this composition.
        const BenfieldSpeciationResult& s = b.lnPhi->LastSpeciation();
        SCOPED_TRACE(s.yH2O);
        ASSERT_GT(s.Extent(), 0.0);
        // f_CO2 = y_CO2 H, f_w = y_w gamma_w Psat, f_H2S = x P phi_PR / n_T.
        EXPECT_NEAR(lnf[kCO2], std::log(s.yCO2) + BenfieldCO2LnHenry(T), 1e-12);
        // The branches meet at 0.92, where -38.03655 * 0.08^2 = -0.24343392, so the choice at the
        // boundary does not matter.
        const double lnGammaW = s.yH2O < 0.92 ? -0.24343392 : -38.03655 * (1.0 - s.yH2O) * (1.0 - s.yH2O);
        EXPECT_NEAR(lnf[kWater], std::log(s.yH2O * WaterVapourPressure(T)) + lnGammaW, 1e-8);
        // H2S takes no part in the reaction, but its true fraction is x / n_T. As the reaction
        // lowers the mole count, n_T is below 1 and the fugacity rises: n_T = 0.95 would add about
        // 0.051 to the logarithm.
        EXPECT_NEAR(lnf[kH2S], std::log(x[kH2S] * P) + b.prLnPhi->values[kH2S] - std::log(s.totalMoles), 1e-12);
        EXPECT_EQ(v[kSalt], -38.0);
    }
    // Shows that the quadratic branch was really reached. The second composition was evaluated
    // last, and its extent cannot exceed the 0.005 of CO2, so true water is at least 0.965 /
    // 0.995, about 0.970. The first stays below 0.85.
    EXPECT_GT(b.lnPhi->LastSpeciation().yH2O, 0.92);
    EXPECT_EQ(b.p.package.GetKeyComponents(), std::vector<int>{kSalt});
    EXPECT_FALSE(b.lnPhi->HasPrimaryCapability());
}

TEST(KYRBenfieldLnFugCoef, LowPressureShiftsTheEquilibriumTowardsTheCarbonate)
{
    BenfieldPackage b;
    b.Liquid(370.0, 600.0, kLean);
    b.lnPhi->CalculateVector();
    // Copied by value because the next evaluation overwrites the stored speciation; low can remain
    // a reference, since nothing is evaluated after it.
    const BenfieldSpeciationResult high = b.lnPhi->LastSpeciation();
    b.Liquid(370.0, 400.0, kLean);
    b.lnPhi->CalculateVector();
    const BenfieldSpeciationResult& low = b.lnPhi->LastSpeciation();
    // The pressures lie on either side of 500 kPa. A drop of 7 in ln K divides K by about 1100.
    EXPECT_NEAR(std::log(low.K), std::log(high.K) - 7.0, 1e-12);
    EXPECT_LT(low.Extent(), high.Extent());
}

TEST(KYRBenfieldLnFugCoef, PassesItsValuesThroughTheProcessClamp)
{
    BenfieldPackage b;
    b.prLnPhi->values[kH2S] = 200.0;
    // 200 lies far above both settings, and the result must land strictly between them. The
    // settings reach beyond this package, so they are put back before the test ends, or later
    // tests would run with them.
    tov::SetLnPhiClampSettings(45.0, 50.0);
    b.Liquid(370.0, 2000.0, kLean);
    const double clamped = b.lnPhi->CalculateVector()[kH2S];
    ResetFlashOptionsForTesting();
    EXPECT_LT(clamped, 50.0);
    EXPECT_GT(clamped, 45.0);
}

TEST(KYRBenfieldLnActCoef, MixtureAgainstPureCompoundsAndTheMixtureCachedAgain)
{
    BenfieldPackage b;
    b.Liquid(370.0, 2000.0, kLean);
    // A copy is needed because the activity coefficients below evaluate this same property for
    // pure compounds and reuse its array. Building it from two calls works only because both
    // return the same array.
    const std::vector<double> mixture(b.lnPhi->CalculateVector(), b.lnPhi->CalculateVector() + 4);
    const double* g = b.lnGamma->CalculateVector();
    // A pure compound is no carbonate liquid: its ln phi is Peng-Robinson,
    // the salt's -38.
    for (int i : {kWater, kCO2, kH2S}) EXPECT_NEAR(g[i], mixture[i] - b.prLnPhi->values[i], 1e-12) << i;
    // The salt is -38 both in the mixture and as a pure compound, so the difference is exactly
    // zero.
    EXPECT_EQ(g[kSalt], 0.0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.p.package.GetComposition()[i], kLean[static_cast<size_t>(i)]);
    // GetValueArray reads the stored values without a new evaluation, so this shows that the
    // mixture was left behind and not the last pure compound. Other properties may read that
    // array.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.lnPhi->GetValueArray()[i], mixture[static_cast<size_t>(i)]);
}

TEST(KYRBenfieldLnStdStateFug, IsEachCompoundsAntoineVapourPressure)
{
    BenfieldPackage b;
    b.Liquid(370.0, 2000.0, kLean);
    // Copied before lnStd runs, so the comparison does not depend on what that evaluation leaves
    // in the vapour pressure's array.
    const std::vector<double> lnPsat(b.p.vapourPressure->CalculateVector(), b.p.vapourPressure->CalculateVector() + 4);
    const double* f0 = b.lnStd->CalculateVector();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f0[i], lnPsat[static_cast<size_t>(i)]) << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.p.package.GetComposition()[i], kLean[static_cast<size_t>(i)]);
}

TEST(KYRBenfieldVolume, TranslatedVapourRackettLiquidPerTrueMole)
{
    BenfieldPackage b;
    b.Liquid(370.0, 2000.0, kLean, 0);
    EXPECT_NEAR(b.volume->CalculateScalar(), 0.04 * 370.0 - 0.02 * std::log(2000.0), 1e-12);
    b.Liquid(370.0, 2000.0, kLean);
    BenfieldSpeciationResult s;
    // The Rackett value is per true mole, while the result is per mole of feed, hence the factor
    // n_T. The speciation is solved separately here, so the class is not checked against its own
    // stored result.
    const double nT = SolveBenfieldSpeciation(1.0, kLean[kSalt], kLean[kWater], kLean[kCO2], 370.0, 2000.0, s);
    EXPECT_NEAR(b.volume->CalculateScalar(), nT * 5e-5 * 370.0, 1e-15);
    EXPECT_LT(nT, 1.0);
    b.Liquid(370.0, 2000.0, {0.9, 0.08, 0.0, 0.02});
    // Without CO2 nothing reacts and no factor is applied, so the Rackett volume of 0.0185 must
    // come back exactly.
    EXPECT_EQ(b.volume->CalculateScalar(), 5e-5 * 370.0);
}

// H of the carbonate liquid: the salt-side compounds at the solution heat
// capacity and constant, every other compound pure Peng-Robinson plus ideal
// gas, less the reaction heat.
double ExpectedLiquidEnthalpy(const BenfieldPackage& b, const std::vector<double>& x, double T, double constant,
                              double extent, bool co2Reacts)
{
    // The mass fraction of the salt, with everything else weighed as water. For kLean it is 11.057
    // / 27.631, about 0.400, and the heat capacity below comes to about 75.98.
    const double w = 138.21 * x[kSalt] / (138.21 * x[kSalt] + 18.015 * (1.0 - x[kSalt]));
    const double cps = 62.361 * w * w - 23.62 * w + 75.4465;
    double h = 0.0;
    for (int i = 0; i < 4; ++i) {
        // CO2 joins the solution side only when it reacts; otherwise it counts as an ordinary
        // dissolved compound, as H2S does in every case. For those, d[i] enters unweighted because
        // the Peng-Robinson part is that of the pure compound.
        if (i == kWater || i == kSalt || (co2Reacts && i == kCO2))
            h += x[i] * (cps * T + constant);
        else
            h += x[i] * (3.0 * T + b.prEnthalpy->d[i] + b.idealGas->c[i] * T);
    }
    // Taken off once per mole of extent; with an extent of zero the term drops out.
    return h - 27094.0 * extent;
}

TEST(KYRBenfieldEnthalpy, ReactingLiquidTakesTheConstantOfItsPressure)
{
    BenfieldPackage b;
    const double T = 370.0;
    for (double P : {400.0, 600.0}) {
        SCOPED_TRACE(P);
        b.Liquid(T, P, kLean);
        BenfieldSpeciationResult s;
        SolveBenfieldSpeciation(1.0, kLean[kSalt], kLean[kWater], kLean[kCO2], T, P, s);
        // 400 selects the low constant and 600 the high one, the same 500 kPa split that shifts ln
        // K.
        const double constant = P < 500.0 ? kBenfieldDefaultLowHCte : kBenfieldDefaultHighHCte;
        EXPECT_NEAR(b.enthalpy->CalculateScalar(), ExpectedLiquidEnthalpy(b, kLean, T, constant, s.Extent(), true),
                    1e-8);
        // The pure-compound parts must not leave the package at another composition than the
        // caller's.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b.p.package.GetComposition()[i], kLean[static_cast<size_t>(i)]);
    }
}

TEST(KYRBenfieldEnthalpy, CarbonateWithoutCO2TakesTheHighConstantAtAnyPressureAndNoReactionHeat)
{
    BenfieldPackage b;
    const std::vector<double> x = {0.9, 0.08, 0.0, 0.02};
    // 400 kPa would select the low constant if the liquid reacted; without CO2 the high one is
    // expected all the same.
    b.Liquid(370.0, 400.0, x);
    EXPECT_NEAR(b.enthalpy->CalculateScalar(), ExpectedLiquidEnthalpy(b, x, 370.0, kBenfieldDefaultHighHCte, 0.0, false),
                1e-8);
}

TEST(KYRBenfieldEnthalpy, VapourAndSaltFreeLiquidAreIdealGasPlusPengRobinson)
{
    BenfieldPackage b;
    for (int phase : {0, 1}) {
        // The vapour keeps its salt and the liquid has a salt fraction of exactly zero, so each
        // case misses one of the two conditions for the carbonate path.
        const std::vector<double> x = phase == 0 ? kLean : std::vector<double>{0.95, 0.0, 0.03, 0.02};
        b.Liquid(370.0, 2000.0, x, phase);
        // Counted once and not per compound, because the fractions sum to 1.
        double expected = 3.0 * 370.0;
        for (int i = 0; i < 4; ++i) expected += x[i] * (b.prEnthalpy->d[i] + b.idealGas->c[i] * 370.0);
        EXPECT_NEAR(b.enthalpy->CalculateScalar(), expected, 1e-9) << phase;
    }
}

TEST(KYRBenfieldCaloric, CvIsCpLessRInBothPhasesAndEntropyIsPengRobinson)
{
    BenfieldPackage b;
    for (int phase : {0, 1}) {
        b.Liquid(370.0, 2000.0, kLean, phase);
        const double Cp = b.cp->CalculateScalar();
        EXPECT_EQ(b.cv->CalculateScalar(), Cp - 8.31439) << phase;
        EXPECT_TRUE(std::isfinite(Cp));
        // Evaluating Cp must leave the package at the caller's temperature, or every property read
        // afterwards would belong to another state.
        EXPECT_EQ(b.p.package.GetTemperature(), 370.0);
        EXPECT_NEAR(b.entropy->CalculateScalar(), -1.5 * std::log(370.0), 1e-12);
    }
    // The vapour's Cp is the stand-ins' dH/dT.
    b.Liquid(370.0, 2000.0, kLean, 0);
    // Adds up to 3 + 28.56 + 8.8 + 1.855 + 0.684 = 42.899. The 1e-5 tolerance leaves room for a
    // numerical derivative.
    double expected = 3.0;
    for (int i = 0; i < 4; ++i) expected += kLean[static_cast<size_t>(i)] * b.idealGas->c[static_cast<size_t>(i)];
    EXPECT_NEAR(b.cp->CalculateScalar(), expected, 1e-5);
}

// Owner and keyword match in either case, but the constants' names are case-sensitive. Braced text
// is skipped, and whatever follows END is ignored. A refused command keeps what it had already
// read, as the -50000 shows. A missing END is accepted, and a name with no number after it stores
// -12321 and still counts as handled.
TEST(BenfieldhCommand, ReadsTheConstantsUpToEndAndRefusesWhatItDoesNotKnow)
{
    const struct {
        const char* owner;
        const char* keyword;
        const char* text;
        int handled;
        double low, high;
    } cases[] = {
        {"kyrthermo", "benfieldh", "LowHCte -1 HighHCte -2 END", 1, -1.0, -2.0},
        {"KyrThermo", "BenFieldH", "{ set both } HighHCte -3e4 END LowHCte 7", 1, kBenfieldDefaultLowHCte, -3e4},
        {"kyrthermo", "benfieldh", "HighHCte -50000 nonsense END", 0, kBenfieldDefaultLowHCte, -50000.0},
        {"kyrthermo", "benfieldh", "lowhcte -1 END", 0, kBenfieldDefaultLowHCte, kBenfieldDefaultHighHCte},
        {"kyrthermo", "benfieldh", "LowHCte warm END", 0, kBenfieldDefaultLowHCte, kBenfieldDefaultHighHCte},
        {"kyrthermo", "benfieldh", "LowHCte", 1, -12321.0, kBenfieldDefaultHighHCte},
        {"kyrthermo", "benfieldh", "", 1, kBenfieldDefaultLowHCte, kBenfieldDefaultHighHCte},
        {"other", "benfieldh", "LowHCte -1 END", 0, kBenfieldDefaultLowHCte, kBenfieldDefaultHighHCte},
        {"kyrthermo", "benfield", "LowHCte -1 END", 0, kBenfieldDefaultLowHCte, kBenfieldDefaultHighHCte},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new package for each case, so that constants set by one command cannot carry over to
        // the next.
        BenfieldPackage b;
        EXPECT_EQ(b.enthalpy->CustomCommand(c.owner, c.keyword, c.text), c.handled);
        EXPECT_EQ(b.enthalpy->LowHCte(), c.low);
        EXPECT_EQ(b.enthalpy->HighHCte(), c.high);
    }
}

TEST(BenfieldhCommand, ANewConstantTakesEffectWhenTheStateNextMoves)
{
    BenfieldPackage b;
    b.Liquid(370.0, 2000.0, kLean);
    const double before = b.enthalpy->CalculateScalar();
    ASSERT_EQ(b.enthalpy->CustomCommand("kyrthermo", "benfieldh", "HighHCte -40000 END"), 1);
    // Exact equality, because the command alone does not discard the cached result. A caller who
    // changes a constant has to set the state again to see it.
    EXPECT_EQ(b.enthalpy->CalculateScalar(), before);
    b.Liquid(370.0, 2000.0, kLean);  // the composition counter moves
    // Only water, salt and CO2 carry the constant, so the shift is 0.98 times its change; H2S is
    // left out.
    const double shifted = (kLean[kWater] + kLean[kSalt] + kLean[kCO2]) * (-40000.0 - kBenfieldDefaultHighHCte);
    EXPECT_NEAR(b.enthalpy->CalculateScalar(), before + shifted, 1e-8);
}

// Bind writes the default constants over whatever was there, so a command has to be sent after
// binding to last.
TEST(BenfieldhCommand, ACommandBeforeBindingGivesWayToTheDefaults)
{
    TOVPropertyPackage package;
    KYRBenfieldEnthalpy h(&package, "KYRBenfieldEnthalpy");
    ASSERT_EQ(h.CustomCommand("kyrthermo", "benfieldh", "LowHCte -1 HighHCte -2 END"), 1);
    EXPECT_EQ(h.HighHCte(), -2.0);
    h.Bind();
    EXPECT_EQ(h.LowHCte(), kBenfieldDefaultLowHCte);
    EXPECT_EQ(h.HighHCte(), kBenfieldDefaultHighHCte);
}

TEST(BenfieldRegistration, EveryClassIsCreatedByNameThroughTheFactory)
{
    TOVPropertyPackage package;
    for (const char* name : {"KYRBenfieldLnFugCoef", "KYRBenfieldLnFug", "KYRBenfieldLnActCoef",
                             "KYRBenfieldLnStdStateFug", "KYRBenfieldVolume", "KYRBenfieldEnthalpy", "KYRBenfieldCp",
                             "KYRBenfieldCv", "KYRBenfieldEntropy"}) {
        const CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
        ASSERT_NE(factory, nullptr) << name;
        EXPECT_EQ(factory->TypeId(), 0);
        EXPECT_EQ(factory->Version(), 0);
        EXPECT_TRUE(factory->IsStatic());
        // The property is freed at the end of each pass, while the package it points to lives on
        // until the test returns.
        std::unique_ptr<TOVProperty> property(static_cast<TOVProperty*>(factory->CreateInstance(&package)));
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->Name(), name);
        // Bound and evaluated without compounds or partners: nothing to compute, no crash.
        property->Bind();
        property->CalculateScalar();
        property->CalculateVector();
    }
}

}  // namespace
