/*
 * Checks how phase values are blended into one bulk value, and how a single phase value is fetched
 * and kept. Fixtures place phases by position, give them values either through their cached
 * records or through a fake package keyed by temperature, then run a rule over the set. Position 0
 * is the feed, and the products follow it. Expected numbers are worked out by hand next to the
 * cases, including the markers returned when no phase qualifies or a value is missing. Records
 * persist between calls on the same phases, so a case that runs a rule repeatedly has to mind what
 * the previous run left behind.
 */
#include "properties/framework/MixedProp.h"

#include "flash/FakeFlashPkgAccess.h"
#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/ObjPropVar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

constexpr int kNone = MixedProp::kNoSecondary;

double Mix(const MixedProp& rule, const TestPhaseSet& phases, FakeFlashPkgAccess& access)
{
    return rule.Mix(phases.Set(), access);
}

// Feed, vapour (β 0.25) and liquid (β 0.75) with cached values; the feed
// holds values that would spoil any mean it entered.
class MixedPropTest : public ::testing::Test {
protected:
    // The feed gets 1e6 almost throughout, far from the product values, so a rule that let it in
    // would miss its expected result by a wide margin.
    void SetUp() override
    {
        phases.Place(0, 1.0, TestPhaseSet::kFeedType);
        phases.Place(2, 0.25, 0);
        phases.Place(3, 0.75, 1);
        Values(kStdEnthalpy, 1e6, 1000.0, -2000.0);
        Values(kStdMolecularWeight, 1e6, 20.0, 100.0);
        Values(kStdVolume, 1e6, 24.0, 0.1);
        Values(kStdMassDensity, 1e6, 2.0, 800.0);
        Values(kStdCp, 1e6, 40.0, 60.0);
        Values(kStdCv, 1e6, 30.0, 50.0);
        Values(kStdMassCp, 1e6, 2.0, 3.0);
        Values(kStdIsothermalCompressibility, 1e6, 0.01, 0.001);
        // The vapour value is absurdly large so that counting the vapour by mistake would show at
        // once.
        Values(kStdSurfaceTension, 1e6, 999.0, 20.0);
        // Equal values make the power mean 4 whatever the weights or exponent, which tests the
        // root against the power.
        Values(kStdKinematicViscosity, 1e6, 4.0, 4.0);
    }
    void Values(int id, double feed, double vapour, double liquid)
    {
        phases.Cached(0, id, feed);
        phases.Cached(2, id, vapour);
        phases.Cached(3, id, liquid);
    }
    // Builds the rule through the factory, so the cases also cover the mapping from code to rule.
    // The defaults suit rules that need neither a second property nor a parameter.
    double Mix(int code, int id, int secondary = kNone, double parameter = 1.0)
    {
        auto rule = CreateMixingRule(code, id, secondary, parameter);
        // The qualifier is needed because the member function hides the free one of the same name.
        return ::Mix(*rule, phases, access);
    }

    TestPhaseSet phases;
    FakeFlashPkgAccess access;
};

TEST_F(MixedPropTest, MoleMixingIsTheFractionWeightedMeanWithoutTheFeed)
{
    // 0.25 * 1000 - 0.75 * 2000 = -1250.
    EXPECT_DOUBLE_EQ(Mix(MixedProp::kMoleMixing, kStdEnthalpy), -1250.0);
}

TEST_F(MixedPropTest, WeightedMeansOverTwoPhases)
{
    // A phase volume is fraction * molecular weight / density: 2.5 for the vapour and 0.09375 for
    // the liquid. The volume and dP/dV rows weight by these instead of by the mole fractions.
    const double wV = 0.25 * 20.0 / 2.0, wL = 0.75 * 100.0 / 800.0;  // phase volumes
    // Two rows by number: mass mixing weights by fraction times molecular weight, 235 / 80 =
    // 2.9375, and mole division takes the ratio of two means, 55 / 45, not the mean of two ratios.
    // The density row reads ids 0 and 2 and divides mean molecular weight by mean volume, 80 /
    // 6.075.
    struct Case {
        const char* what;
        int code, id, secondary;
        double parameter, expected;
    } cases[] = {
        {"mass", MixedProp::kMassMixing, kStdMassCp, 0, 1.0, (0.25 * 20 * 2 + 0.75 * 100 * 3) / (0.25 * 20 + 0.75 * 100)},
        {"density", MixedProp::kDensityMixing, 0, 2, 1.0, (0.25 * 20 + 0.75 * 100) / (0.25 * 24 + 0.75 * 0.1)},
        {"power of equal values", MixedProp::kPowerMixing, kStdKinematicViscosity, kNone, 0.25, 4.0},
        {"inverse", MixedProp::kInverseMixing, kStdCp, kNone, 1.0, 1.0 / (0.25 / 40 + 0.75 / 60)},
        {"mole division", MixedProp::kMoleDivisionMixing, kStdCp, kStdCv, 1.0, (0.25 * 40 + 0.75 * 60) / (0.25 * 30 + 0.75 * 50)},
        {"volume", MixedProp::kVolumeMixing, kStdEnthalpy, kNone, 1.0, (wV * 1000 - wL * 2000) / (wV + wL)},
        {"dP/dV", MixedProp::kDpDvMixing, kStdEnthalpy, kNone, 1.0, 1.0 / (0.01 * wV + 0.001 * wL)},
        {"maximum", MixedProp::kMaxPhaseValue, kStdEnthalpy, kNone, 1.0, 1000.0},
    };
    // The tolerance scales with the expected value, since the rows range from about one to a
    // thousand.
    for (const auto& c : cases)
        EXPECT_NEAR(Mix(c.code, c.id, c.secondary, c.parameter), c.expected, 1e-12 * std::fabs(c.expected)) << c.what;
}

TEST_F(MixedPropTest, SurfaceTensionLeavesOutTheVapour)
{
    // A phase of type 3 at position 1 counts alongside the liquid. The weights are divided by the
    // 0.85 that takes part: (5 + 15) / 0.85, about 23.5.
    phases.Place(1, 0.1, 3);
    phases.Cached(1, kStdSurfaceTension, 50.0);
    EXPECT_DOUBLE_EQ(Mix(MixedProp::kSurTenMixing, kStdSurfaceTension), (0.1 * 50 + 0.75 * 20) / 0.85);
    // Only the vapour is left with a fraction, and it does not qualify. This rule then answers
    // kUndefinedValue, unlike the other rules, which answer kNotSetValue.
    phases[3].SetFraction(0.0);
    phases[1].SetFraction(0.0);
    EXPECT_EQ(Mix(MixedProp::kSurTenMixing, kStdSurfaceTension), kUndefinedValue);
    phases.SetCount(1);
    EXPECT_EQ(Mix(MixedProp::kSurTenMixing, kStdSurfaceTension), kUndefinedValue);
}

TEST_F(MixedPropTest, NoQualifyingPhaseGivesMissingNotNaN)
{
    // Both products stay in the set with fraction zero, so each rule reaches its final division
    // with an empty sum and must return the marker instead of 0 / 0.
    phases[2].SetFraction(0.0);
    phases[3].SetFraction(0.0);
    // The two flexible rules are built here with the exponent and secondary id they need, and run
    // in the mode a new rule starts with.
    auto viscosity = CreateMixingRule(MixedProp::kViscosityFlexMixing, kStdEnthalpy, kNone, 0.25);
    auto conductivity = CreateMixingRule(MixedProp::kTCondFlexMixing, kStdEnthalpy, 0, 1.0);
    EXPECT_EQ(::Mix(*viscosity, phases, access), kNotSetValue);
    EXPECT_EQ(::Mix(*conductivity, phases, access), kNotSetValue);
    struct Case {
        int code, id, secondary;
    } cases[] = {
        {MixedProp::kMoleMixing, kStdEnthalpy, kNone},  {MixedProp::kMassMixing, kStdMassCp, 0},
        {MixedProp::kPowerMixing, kStdEnthalpy, kNone}, {MixedProp::kInverseMixing, kStdEnthalpy, kNone},
        {MixedProp::kDensityMixing, 0, 2},              {MixedProp::kMoleDivisionMixing, kStdCp, kStdCv},
        {MixedProp::kDpDvMixing, kStdEnthalpy, kNone},  {MixedProp::kVolumeMixing, kStdEnthalpy, kNone},
        {MixedProp::kSpeedOfSoundFromDpDv, kStdSpeedOfSound, kNone},
        {MixedProp::kMaxPhaseValue, kStdEnthalpy, kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(Mix(c.code, c.id, c.secondary), kNotSetValue) << c.code;
}

TEST_F(MixedPropTest, MissingPhaseValueMakesTheResultMissing)
{
    // One missing liquid value must spoil the result even though the vapour value is known.
    // Averaging the phases that remain would give a plausible but wrong number.
    phases.Cached(3, kStdEnthalpy, kNotSetValue);
    struct Case {
        int code, secondary;
    } cases[] = {
        {MixedProp::kMoleMixing, kNone},          {MixedProp::kMassMixing, 0},
        {MixedProp::kPowerMixing, kNone},         {MixedProp::kInverseMixing, kNone},
        {MixedProp::kDensityMixing, 2},           {MixedProp::kSurTenMixing, kNone},
        {MixedProp::kMoleDivisionMixing, kStdCv}, {MixedProp::kViscosityFlexMixing, kNone},
        {MixedProp::kTCondFlexMixing, 0},         {MixedProp::kVolumeMixing, kNone},
        {MixedProp::kMaxPhaseValue, kNone},
    };
    // Enthalpy serves as the primary property for all the rules, so the single missing record
    // reaches each of them. The 0.25 matters only to the rules that use a parameter.
    for (const auto& c : cases) EXPECT_EQ(Mix(c.code, kStdEnthalpy, c.secondary, 0.25), kNotSetValue) << c.code;
    // A missing secondary value counts the same.
    phases.Cached(3, kStdEnthalpy, -2000.0);
    // Here the numerator is complete and only the vapour's part of the denominator is missing.
    phases.Cached(2, kStdCv, kNotSetValue);
    EXPECT_EQ(Mix(MixedProp::kMoleDivisionMixing, kStdCp, kStdCv), kNotSetValue);
}

TEST_F(MixedPropTest, MoleDivisionGuardsAVanishingDenominator)
{
    Values(kStdCv, 0.0, 3.0, -1.0);  // 0.25 * 3 - 0.75 * 1 = 0
    const double num = 0.25 * 40 + 0.75 * 60;
    // The numerator is 10 + 45 = 55. A zero denominator multiplies it by kHugeNumber, so the
    // result stays finite and keeps the numerator's sign.
    EXPECT_DOUBLE_EQ(Mix(MixedProp::kMoleDivisionMixing, kStdCp, kStdCv), num * kHugeNumber);
    // The denominator is now -0.75e-200, not zero but too small to divide by. Its sign still
    // carries over, so the result turns negative.
    Values(kStdCv, 0.0, 0.0, -1e-200);
    EXPECT_DOUBLE_EQ(Mix(MixedProp::kMoleDivisionMixing, kStdCp, kStdCv), -num * kHugeNumber);
}

TEST_F(MixedPropTest, MaxPhaseValueNeedsAProductPhase)
{
    // With the liquid gone the vapour's 1000 is still the maximum.
    phases[3].SetFraction(0.0);
    EXPECT_EQ(Mix(MixedProp::kMaxPhaseValue, kStdEnthalpy), 1000.0);
    // Only the feed remains. Its 1e6 must not be returned as the maximum.
    phases.SetCount(1);
    EXPECT_EQ(Mix(MixedProp::kMaxPhaseValue, kStdEnthalpy), kNotSetValue);
}

TEST_F(MixedPropTest, EmptyPositionsAreSkipped)
{
    // Raising the count exposes positions where no phase was placed. They must add nothing to the
    // sum or the weights, so the mean stays at -1250.
    phases.SetCount(6);  // positions 1, 4 and 5 are empty
    EXPECT_DOUBLE_EQ(Mix(MixedProp::kMoleMixing, kStdEnthalpy), -1250.0);
}

// ---- speed of sound from the feed ----

class MixedPropSpeedOfSound : public ::testing::Test {
protected:
    // The package holds two sound speeds for the feed at its own temperature, told apart by phase
    // type 1 or 0. The rule evaluates the feed both ways and blends by the vapour share. The solid
    // starts at fraction zero so that cases can raise it.
    void SetUp() override
    {
        phases.Place(0, 1.0, TestPhaseSet::kFeedType);
        phases.Place(1, 0.0, 3);
        phases.Place(2, 0.5, 0);
        phases.Place(3, 0.5, 1);
        const double t = TestPhaseSet::Temperature(0);
        access.Set(t, kStdSpeedOfSound, 1500.0, 1);  // liquid-like
        access.Set(t, kStdSpeedOfSound, 300.0, 0);   // vapour-like
    }
    double Mix()
    {
        SpeedOfSoundMixing rule(kStdSpeedOfSound, kNone, 1.0);
        return rule.Mix(phases.Set(), access);
    }
    // The rule stores its blend in this record of the feed, so the record shows whether a result
    // was kept.
    const CachedPropValue& FeedRecord() { return *phases[0].Record(kStdSpeedOfSound); }

    TestPhaseSet phases;
    FakeFlashPkgAccess access;
};

TEST_F(MixedPropSpeedOfSound, BlendsLiquidAndVapourLikeFeedValues)
{
    // The vapour share is 0.5, so 0.5 * 300 + 0.5 * 1500 = 900.
    EXPECT_DOUBLE_EQ(Mix(), 900.0);
    EXPECT_EQ(FeedRecord().State(), CachedPropValue::kComputed);
    EXPECT_DOUBLE_EQ(FeedRecord().GetDouble(), 900.0);
}

TEST_F(MixedPropSpeedOfSound, SingleKindsAndAllSolid)
{
    // The liquid keeps fraction 0.5 throughout, so the expected values hold only if the vapour
    // share is vapour / (1 - solid). In the last row that is 0.4 / 0.8 = 0.5, giving 900 again. A
    // share of 0.5e-8 counts as no vapour, and a set that is all solid gives 0.
    struct Case {
        const char* what;
        double solid, vapour, expected;
    } cases[] = {
        {"all solid", 1.0, 0.0, 0.0},
        {"no vapour", 0.0, 0.0, 1500.0},
        {"trace of vapour", 0.0, 0.5e-8, 1500.0},
        {"all vapour", 0.0, 1.0, 300.0},
        {"vapour and solid", 0.2, 0.8, 300.0},
        {"solid excluded from the blend", 0.2, 0.4, 900.0},
    };
    for (const auto& c : cases) {
        // The previous blend is still in the feed record and would be taken as the liquid-like
        // value, so it has to be cleared before each row.
        phases[0].ResetRecords();
        phases[1].SetFraction(c.solid);
        phases[2].SetFraction(c.vapour);
        EXPECT_DOUBLE_EQ(Mix(), c.expected) << c.what;
    }
}

TEST_F(MixedPropSpeedOfSound, ComputedLiquidValueIsTakenAsItIs)
{
    phases.Cached(0, kStdSpeedOfSound, 1400.0);
    // 0.5 * 300 + 0.5 * 1400 = 850, so the cached 1400 replaces the package's 1500.
    EXPECT_DOUBLE_EQ(Mix(), 850.0);
    EXPECT_EQ(access.calls.size(), 1u);  // only the vapour-like value was evaluated
}

TEST_F(MixedPropSpeedOfSound, WithoutVapourPositionTheFeedIsLiquidLike)
{
    phases.SetCount(1);
    EXPECT_DOUBLE_EQ(Mix(), 1500.0);
}

TEST_F(MixedPropSpeedOfSound, MissingFeedValueLeavesRecordNotComputed)
{
    // Only the vapour-like value is missing; the liquid-like 1500 is available.
    access.Set(TestPhaseSet::Temperature(0), kStdSpeedOfSound, kNotSetValue, 0);
    EXPECT_EQ(Mix(), kNotSetValue);
    // Had the record been marked computed, a later call would take its content as a valid
    // liquid-like value.
    EXPECT_FALSE(FeedRecord().IsComputed());
}

// ---- speed of sound from dP/dV ----

TEST(MixedPropSpeedOfSoundFromDpDv, FluidPhasesThenSolidBlendedIn)
{
    TestPhaseSet phases;
    FakeFlashPkgAccess access;
    // The solid holds 0.2 and the fluids 0.8 of the total, so the fluid means have to be divided
    // by 0.8. Only the liquid gets a pressure of 200, which shows whose state enters the volume.
    phases.Place(0, 1.0, TestPhaseSet::kFeedType);
    FlashPhase& solid = phases.Place(1, 0.2, 3);
    phases.Place(2, 0.2, 0);
    phases.Place(3, 0.6, 1).SetPressure(200.0);
    struct {
        int position;
        double dpdv, cp, cv, z, mw, c;
    } data[] = {
        {1, -1e9, 1e3, 1.0, 7.0, 1e3, 3000.0},  // solid values must not enter the fluid part
        {2, -50.0, 40.0, 30.0, 0.9, 20.0, 0.0},
        {3, -5000.0, 60.0, 50.0, 0.01, 100.0, 0.0},
    };
    for (const auto& d : data) {
        phases.Cached(d.position, kStdDPdVt, d.dpdv);
        phases.Cached(d.position, kStdCp, d.cp);
        phases.Cached(d.position, kStdCv, d.cv);
        phases.Cached(d.position, kStdZFactor, d.z);
        phases.Cached(d.position, kStdMolecularWeight, d.mw);
    }
    phases.Cached(1, kStdSpeedOfSound, 3000.0);

    // Fraction-weighted mean over the fluids alone. For the heat capacities it gives 55 and 45,
    // and for the molecular weight (4 + 60) / 0.8 = 80.
    auto mean = [](double a, double b) { return (0.2 * a + 0.6 * b) / 0.8; };
    const double dpdv = mean(-50.0, -5000.0);
    const double cp = mean(40, 60), cv = mean(30, 50), z = mean(0.9, 0.01), mw = mean(20, 100);
    const double v = z * 8.31439 * TestPhaseSet::Temperature(3) / 200.0;  // state of the last fluid phase
    // The properties are averaged first and the formula is applied once to the means. Averaging a
    // sound speed per phase would give a different number.
    const double fluid = std::sqrt(std::fabs(-1000.0 * cp / cv * v * v * dpdv / mw));

    SpeedOfSoundFromDpDv rule(kStdSpeedOfSound, kNone, 1.0);
    // The solid joins linearly with its own cached speed: 0.2 * 3000 plus 0.8 times the fluid
    // speed.
    EXPECT_NEAR(rule.Mix(phases.Set(), access), 0.2 * 3000.0 + 0.8 * fluid, 1e-9 * fluid);
    // The phase must come out of the calculation as it went in, since other rules read the same
    // set.
    EXPECT_EQ(solid.Fraction(), 0.2);
    EXPECT_EQ(solid.PresenceState(), FlashPhase::kPresent);

    solid.SetFraction(0.0);
    // The fluids now sum to only 0.8. The result is still the plain fluid speed, because the means
    // are normalised by that sum.
    EXPECT_NEAR(rule.Mix(phases.Set(), access), fluid, 1e-9 * fluid);
}

// ---- viscosity and thermal conductivity of water-oil liquids ----

// Water is compound 0. Phases with a positive fraction get molecular weight
// 1 and density 1 from the package, so their volume is their fraction.
class MixedPropFlex : public ::testing::Test {
protected:
    // Product phases are left to the cases, because which liquids hold water decides which form a
    // rule uses.
    void SetUp() override
    {
        access.waterIndex = 0;
        phases.Place(0, 1.0, TestPhaseSet::kFeedType);
    }
    // Places a two-compound phase and gives the package its values at that position's temperature,
    // which keeps the phases' values apart. Position 2 is the vapour, and the others get type 1,
    // the solid position included. Calling it again for a position replaces the phase and its
    // values.
    FlashPhase& Phase(int position, double beta, double xWater, double mu, double k = 0.0, double rho = 1.0)
    {
        FlashPhase& phase = phases.Place(position, beta, position == 2 ? 0 : 1, {xWater, 1.0 - xWater});
        const double t = TestPhaseSet::Temperature(position);
        access.Set(t, kStdMolecularWeight, 1.0);
        access.Set(t, kStdMassDensity, rho);
        access.Set(t, kStdViscosity, mu);
        access.Set(t, kStdThermalConductivity, k);
        return phase;
    }
    // A new rule per call keeps the mode and second parameter of one case out of the next. The
    // 0.25 is the exponent of the power mean, and the second parameter matters only to the mode 4
    // rows.
    double Viscosity(int mode, double second = 0.0)
    {
        ViscosityFlexMixing rule(kStdViscosity, kNone, 0.25);
        rule.SetMode(mode);
        rule.SetSecondParameter(second);
        return rule.Mix(phases.Set(), access);
    }
    // The parameter acts as a root on the mass mean: the result is raised to 1 / parameter.
    double Conductivity(int mode, double parameter = 1.0)
    {
        TCondFlexMixing rule(kStdThermalConductivity, 0, parameter);
        rule.SetMode(mode);
        return rule.Mix(phases.Set(), access);
    }

    TestPhaseSet phases;
    FakeFlashPkgAccess access;
};

TEST_F(MixedPropFlex, SingleWetLiquidKeepsItsViscosity)
{
    Phase(3, 1.0, 0.2, 4.0);
    EXPECT_DOUBLE_EQ(Viscosity(2), 4.0);
    // The fractions need not sum to one: 0.25 / 1.25 = 0.2. The solid thickens the liquid by 1 +
    // 2.5 * 0.2 = 1.5, giving 6, and its own viscosity of 99 plays no part.
    Phase(1, 0.25, 0.0, 99.0);  // solid: volume fraction 0.2
    EXPECT_DOUBLE_EQ(Viscosity(2), 4.0 * (1.0 + 2.5 * 0.2));
}

TEST_F(MixedPropFlex, EmulsionFormsOfTheModes)
{
    const double muW = 1.0, muO = 10.0;
    // The oil share picks the form within a mode. In mode 2, a share of 0.2 disperses oil in
    // water, 1 * 1.5; 0.8 disperses water in oil, 10 * 1.5; and at 0.5 the two liquids enter
    // alike, (2 + 20) / 2 = 11. Mode 4 scales its exponent by the second parameter, so 0.8 gives
    // 10 * exp(3 * 0.2).
    struct Case {
        int mode;
        double oil, second, expected;
    } cases[] = {
        {1, 0.33, 0.0, muO * std::exp(2.412)},
        {1, 0.2, 0.0, muW * (1.0 + 2.5 * 0.2 * (0.4 * muW + muO) / (muW + muO))},
        {2, 0.5, 0.0, (2 * muW + 2 * muO) / 2},
        {2, 0.2, 0.0, muW * 1.5},
        {2, 0.8, 0.0, muO * 1.5},
        {3, 0.2, 0.0, muW * (1.0 + 0.5 + 14.1 * 0.04)},
        {3, 0.5, 0.0, 4.256 * (muW + muO) / 2},
        {4, 0.8, 3.0, muO * std::exp(3.0 * 0.2)},
        {4, 0.5, 3.0, std::exp(1.2) * (muW + muO) / 2},
    };
    for (const auto& c : cases) {
        // The water contents 0.9 and 0.01 tell the aqueous liquid from the oil. With unit weight
        // and density the fractions are also the volume shares.
        Phase(3, 1.0 - c.oil, 0.9, muW);
        Phase(4, c.oil, 0.01, muO);
        EXPECT_NEAR(Viscosity(c.mode, c.second), c.expected, 1e-12 * c.expected) << c.mode << " " << c.oil;
    }
}

TEST_F(MixedPropFlex, VapourJoinsThroughThePowerMean)
{
    Phase(2, 0.5, 0.0, 0.01);
    Phase(3, 0.25, 0.9, 1.0);
    Phase(4, 0.25, 0.01, 10.0);
    // The shares are taken within the liquids alone, 0.25 of 0.5 each, so the vapour does not
    // shift the choice of form. This gives 11.
    const double muL = (2 * 1.0 + 2 * 10.0) / 2;  // mode 2, u = 0.5
    // The emulsion then counts as one phase of volume 0.5 against the vapour's 0.5, which yields
    // about 1.30.
    const double expected = std::pow((std::pow(muL, 0.25) * 0.5 + std::pow(0.01, 0.25) * 0.5) / 1.0, 4.0);
    EXPECT_NEAR(Viscosity(2), expected, 1e-12 * expected);
}

TEST_F(MixedPropFlex, OtherwiseThePowerMeanOfPhaseValues)
{
    Phase(3, 0.5, 0.9, 1.0);
    Phase(4, 0.5, 0.01, 10.0);
    // The cached 16 differs from the package's 10, so the result also shows that the fallback
    // reads the phase records. The fourth roots are 1 and 2, their mean is 1.5, and the fourth
    // power is 5.0625.
    phases.Cached(3, kStdViscosity, 1.0);
    phases.Cached(4, kStdViscosity, 16.0);
    const double mean = std::pow(0.5 * 1.0 + 0.5 * 2.0, 4.0);
    EXPECT_DOUBLE_EQ(Viscosity(0), mean);
    EXPECT_DOUBLE_EQ(Viscosity(7), mean);  // a mode without a form
    // A negative index means the package has no water compound, so even mode 2 falls back to the
    // mean.
    access.waterIndex = -1;
    EXPECT_DOUBLE_EQ(Viscosity(2), mean);
    access.waterIndex = 0;
    phases[3].Composition()[0] = 0.0;
    phases[4].Composition()[0] = 0.0;
    EXPECT_DOUBLE_EQ(Viscosity(2), mean);  // no water in the liquids
    // A kept marker is no value: the phase is evaluated afresh, and the
    // model's own marker stops the mean.
    phases.Cached(4, kStdViscosity, kUndefinedValue);
    access.Set(TestPhaseSet::Temperature(4), kStdViscosity, kUndefinedValue);
    EXPECT_EQ(Viscosity(0), kUndefinedValue);
}

TEST_F(MixedPropFlex, FailedPhaseValueInTheScanGivesMissing)
{
    Phase(3, 0.5, 0.9, 1.0);
    Phase(4, 0.5, 0.01, 10.0);
    // The viscosities are known, but the scan needs the density too, to turn fractions into
    // volumes.
    access.Set(TestPhaseSet::Temperature(4), kStdMassDensity, kNotSetValue);
    EXPECT_EQ(Viscosity(2), kNotSetValue);
    access.Set(TestPhaseSet::Temperature(4), kStdMassDensity, 1.0);
    // An exception from the package must end as a missing value, not leave the rule. The
    // conductivity fails as well, because its mode 1 form also reads the viscosity.
    access.throwing.insert(kStdViscosity);
    EXPECT_EQ(Viscosity(2), kNotSetValue);
    EXPECT_EQ(Conductivity(1), kNotSetValue);
}

TEST_F(MixedPropFlex, ConductivityOfWaterAndOilLiquids)
{
    const double kw = 0.6, ko = 0.1;
    // With molecular weight 1 a phase's mass fraction is simply its share of the fractions. The
    // second density is four times the first, which makes the ratio r come out at 0.5.
    Phase(3, 0.25, 0.9, 1.0, kw, 999.022);
    Phase(4, 0.25, 0.01, 4.0, ko, 999.022 * 4);
    const double r = 1.0 / (4.0 / 2.0);
    // 0.6 * 0.1 * 1.5 / (0.05 + 0.6), about 0.138.
    const double kL = kw * ko * (1 + r) / (r * ko + kw);
    EXPECT_DOUBLE_EQ(Conductivity(1), kL);

    // Mass fractions: liquids 2/3, vapour 1/3.
    Phase(2, 0.25, 0.0, 0.01, 0.02);
    EXPECT_DOUBLE_EQ(Conductivity(1), kL * 2.0 / 3.0 + 0.02 / 3.0);
    // Liquids 1/2, vapour and solid 1/4 each: the weights still sum to one.
    Phase(1, 0.25, 0.0, 0.0, 2.0);
    EXPECT_DOUBLE_EQ(Conductivity(1), kL * 0.5 + 0.25 * 0.02 + 0.25 * 2.0);
    // A single wet liquid conducts as it is.
    phases.SetCount(4);
    phases[1].SetFraction(0.0);
    phases[2].SetFraction(0.0);
    EXPECT_DOUBLE_EQ(Conductivity(1), kw);
}

TEST_F(MixedPropFlex, ConductivityMassMeanAndItsPower)
{
    Phase(3, 0.5, 0.9, 1.0);
    Phase(4, 0.5, 0.01, 10.0);
    // Different weights make the mass mean differ from the mole mean: the masses are 5 and 15, so
    // the result is 0.5 instead of 0.4.
    phases.Cached(3, kStdMolecularWeight, 10.0);
    phases.Cached(4, kStdMolecularWeight, 30.0);
    auto set = [&](double a, double b) {
        phases.Cached(3, kStdThermalConductivity, a);
        phases.Cached(4, kStdThermalConductivity, b);
    };
    set(0.2, 0.6);
    const double m = (0.2 * 10 + 0.6 * 30) / 40;
    EXPECT_DOUBLE_EQ(Conductivity(0), m);
    EXPECT_DOUBLE_EQ(Conductivity(3), m);  // a mode without a form
    // A parameter of 0.5 squares the mean, giving 0.25.
    EXPECT_DOUBLE_EQ(Conductivity(0, 0.5), m * m);
    set(4.0, 4.0);
    // The exponent becomes 100. The expected value uses the bounded exponential too, so both sides
    // share its limit.
    EXPECT_DOUBLE_EQ(Conductivity(0, 0.01), BoundedExp(std::log(4.0) * 100.0));
    set(400.0, 400.0);
    EXPECT_DOUBLE_EQ(Conductivity(0), 400.0);
    set(-1.0, 0.0);
    // The mean is -0.25. A negative mean has no logarithm, so the rule answers 0.
    EXPECT_EQ(Conductivity(0), 0.0);
}

// ---- construction, info and phase values ----

TEST(MixedPropFactory, CodesMakeTheirRules)
{
    // The arguments are stored as given for all 14 codes, even by rules that have no use for some
    // of them.
    for (int code = 1001; code <= 1014; ++code) {
        auto rule = CreateMixingRule(code, 7, 9, 0.5);
        ASSERT_NE(rule, nullptr) << code;
        EXPECT_EQ(rule->Code(), code);
        EXPECT_EQ(rule->PropertyId(), 7);
        EXPECT_EQ(rule->SecondaryId(), 9);
        EXPECT_EQ(rule->Parameter(), 0.5);
    }
    // Codes just outside the range, and a negated valid one, give null instead of a default rule,
    // so callers must check the result.
    for (int code : {0, 1000, 1015, -1001}) EXPECT_EQ(CreateMixingRule(code, 7, 9, 0.5), nullptr) << code;
    // Mode and second parameter are not factory arguments; they start at zero until a setter is
    // called.
    auto viscosity = CreateMixingRule(MixedProp::kViscosityFlexMixing, 19, kNone, 0.25);
    EXPECT_EQ(static_cast<ViscosityFlexMixing&>(*viscosity).Mode(), 0);
    EXPECT_EQ(static_cast<ViscosityFlexMixing&>(*viscosity).SecondParameter(), 0.0);
    auto conductivity = CreateMixingRule(MixedProp::kTCondFlexMixing, 20, 0, 1.0);
    EXPECT_EQ(static_cast<TCondFlexMixing&>(*conductivity).Mode(), 0);
}

TEST(MixedPropFactory, InfoGivesCodeAndOwnParameters)
{
    auto power = CreateMixingRule(MixedProp::kPowerMixing, 52, kNone, 0.25);
    auto division = CreateMixingRule(MixedProp::kMoleDivisionMixing, 6, 3, 1.0);
    auto viscosity = CreateMixingRule(MixedProp::kViscosityFlexMixing, 19, kNone, 0.25);
    static_cast<ViscosityFlexMixing&>(*viscosity).SetMode(4);
    static_cast<ViscosityFlexMixing&>(*viscosity).SetSecondParameter(2.5);
    auto conductivity = CreateMixingRule(MixedProp::kTCondFlexMixing, 20, 0, 1.0);
    static_cast<TCondFlexMixing&>(*conductivity).SetMode(1);
    auto mole = CreateMixingRule(MixedProp::kMoleMixing, 8, kNone, 1.0);
    // What a rule reports depends on its kind: the power rule its parameter, the division rule its
    // two property ids, the viscosity rule its mode and second parameter, the conductivity rule
    // its mode only.
    struct Case {
        const MixedProp* rule;
        int code;
        double p0, p1;
    } cases[] = {
        {power.get(), 1003, 0.25, -1.0}, {division.get(), 1008, 6.0, 3.0}, {viscosity.get(), 1009, 4.0, 2.5},
        {conductivity.get(), 1010, 1.0, -1.0}, {mole.get(), 1001, -1.0, -1.0},
    };
    for (const auto& c : cases) {
        int code = 0;
        // The -1 entries act as markers: one that survives shows that the rule wrote nothing
        // there.
        double p[2] = {-1.0, -1.0};
        c.rule->GetInfo(code, p);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(p[0], c.p0) << c.code;
        EXPECT_EQ(p[1], c.p1) << c.code;
    }
    // Parameters beyond the caller's array are not written.
    int code = 0;
    double one[1] = {-1.0};
    // This rule has two values to report, but the span has room for one, so the second is dropped.
    division->GetInfo(code, std::span<double>(one, 1));
    EXPECT_EQ(one[0], 6.0);
}

// Fetches values of a single phase. The slot lives in the fixture, so repeated calls for one
// property can share the index found by the first.
class MixedPropPhaseValue : public ::testing::Test {
protected:
    void SetUp() override
    {
        FlashPhase& p = phases.Place(0, 1.0, 2, {0.3, 0.7});
        p.SetPressure(150.0);
        p.SetConfiguration(2);
        access.Set(TestPhaseSet::Temperature(0), kStdEnthalpy, -500.0);
    }
    double Value(int id, int hint = 1) { return GetPhasePropertyValue(id, phases[0], access, slot, hint); }

    TestPhaseSet phases;
    FakeFlashPkgAccess access;
    // Negative means the package index is not resolved yet.
    int slot = -1;
};

TEST_F(MixedPropPhaseValue, StateIdsAndIdsOutOfRange)
{
    // Negative ids name state values read straight from the phase, so the package is never asked,
    // as the empty call list confirms below.
    EXPECT_EQ(Value(-1), 150.0);
    EXPECT_EQ(Value(-2), TestPhaseSet::Temperature(0));
    EXPECT_EQ(Value(-3), 2.0);
    for (int id : {-4, -5, -9, 81, 1000}) EXPECT_EQ(Value(id), kNotSetValue) << id;
    EXPECT_TRUE(access.calls.empty());
}

TEST_F(MixedPropPhaseValue, EvaluatesOnceAndKeepsTheValueInTheRecord)
{
    EXPECT_EQ(Value(kStdEnthalpy), -500.0);
    ASSERT_EQ(access.calls.size(), 1u);
    const auto& call = access.calls[0];
    // The fake numbers its properties 100 above the ids, so passing the id in place of the
    // resolved index would show.
    EXPECT_EQ(call.propertyIndex, kStdEnthalpy + 100);
    EXPECT_EQ(call.phaseType, 2);
    EXPECT_EQ(call.configuration, 2);
    // The package gets the phase's own cache and composition by address, so it works on the
    // phase's storage and not on copies.
    EXPECT_EQ(call.cache, &phases[0].Cache());
    EXPECT_EQ(call.pressure, 150.0);
    EXPECT_EQ(call.composition, phases[0].Composition().data());
    EXPECT_EQ(slot, kStdEnthalpy + 100);
    EXPECT_EQ(phases[0].Record(kStdEnthalpy)->State(), CachedPropValue::kComputed);

    // The second request is answered from the record, so neither the number of evaluations nor the
    // number of index lookups grows.
    EXPECT_EQ(Value(kStdEnthalpy), -500.0);
    EXPECT_EQ(access.calls.size(), 1u);
    EXPECT_EQ(access.lookups, 1);
}

TEST_F(MixedPropPhaseValue, HintReplacesPhaseTypeSix)
{
    phases[0].SetPhaseType(FlashPhase::kTypeUseHint);
    // Only the phase type passed on matters here, so the returned value is dropped.
    Value(kStdEnthalpy, 0);
    ASSERT_EQ(access.calls.size(), 1u);
    EXPECT_EQ(access.calls[0].phaseType, 0);
}

TEST_F(MixedPropPhaseValue, UnservedOrFailingPropertyGivesMissing)
{
    // A property the package does not serve leaves the slot negative and must not lead to an
    // evaluation.
    access.unserved.insert(kStdEntropy);
    EXPECT_EQ(Value(kStdEntropy), kNotSetValue);
    EXPECT_LT(slot, 0);
    EXPECT_TRUE(access.calls.empty());

    access.throwing.insert(kStdCp);
    // A slot belongs to one property, so the second property needs its own.
    int cpSlot = -1;
    EXPECT_EQ(GetPhasePropertyValue(kStdCp, phases[0], access, cpSlot, 1), kNotSetValue);
    // The failure is not kept as a computed value.
    EXPECT_FALSE(phases[0].Record(kStdCp)->IsComputed());
}

TEST(MixedPropPhaseData, WorkVectorsAreZeroFilledOnceThenKept)
{
    FlashPhase phase;
    phase.SetCompoundCount(3);
    double* w1 = phase.WorkVector1();
    double* w2 = phase.WorkVector2();
    // The vectors must be separate, or filling one would overwrite the other.
    ASSERT_NE(w1, w2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w1[i] + w2[i], 0.0);
    // A value written by the caller has to survive the next request, so zero filling happens only
    // when storage is made.
    w1[2] = 5.0;
    EXPECT_EQ(phase.WorkVector1(), w1);
    EXPECT_EQ(phase.WorkVector1()[2], 5.0);
    phase.SetCompoundCount(5);  // grown with the compounds, never too short
    EXPECT_EQ(phase.WorkVector1()[4], 0.0);
}

}  // namespace
