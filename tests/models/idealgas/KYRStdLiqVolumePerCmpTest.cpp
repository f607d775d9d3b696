/*
 * Checks the fixed and computed standard liquid volumes, the volume fractions built on them, the
 * mole-fraction-weighted pseudo-critical values, the envelope flags and the lookup of common CAS
 * numbers. The package tests append the properties they need to an igtest package, call Bind, add
 * compounds and then calculate. In the volume fixture a scripted property takes the place of the
 * Rackett correlation, so a result tells by its value which route it came from. The number -12321
 * marks a result or key that is not known.
 */
#include "models/idealgas/KYRStdLiqVolumePerCmp.h"

#include <gtest/gtest.h>

#include "IdealGasTestSupport.h"
#include "compounds/CommonCasNumbers.h"
#include "models/idealgas/KYRPseudoCritical.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// Starts from methane and overwrites the CAS number, the family and the critical temperature, so
// the other data stay methane's whatever CAS number is given. A test that needs real values of
// another compound cannot take them from here.
igtest::Compound WithCas(const char* cas, double tc = 500.0, const char* family = "AA")
{
    igtest::Compound c = igtest::Methane();
    c.cas = cas;
    c.family = family;
    c.values["CriticalTemperature"] = tc;
    return c;
}

// The Rackett stand-in records the state it was evaluated at and gives 0.1
// m3/kmol per compound index plus 0.2.
class StdLiquidVolumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rackett = pkg.Append<igtest::Scripted>("TovRackettVolume");
        // The lambda captures the fixture and writes into its seen members. They keep their
        // initial values, phase -1 among them, until a calculation really reaches this property.
        rackett->vector = [this](TOVPropertyPackage& p, int i) {
            seenT = p.GetTemperature();
            seenP = p.GetPressure();
            seenPhase = p.GetPhaseType();
            return 0.2 + 0.1 * i;
        };
        volumes = pkg.Append<KYRStdLiqVolumePerCmp>("KYRStdLiqVolumePerCmp", kStdStdLiqVolumePerCmp);
        fractions = pkg.Append<TovStdIdealVolumeFraction>("TovStdIdealVolumeFraction", kStdIdealVolumeFraction);
        liqFractions = pkg.Append<KYRStdLiqVolFraction>("KYRStdLiqVolFraction", kStdStdLiqVolFraction);
        pkg.Bind();
    }
    igtest::Package pkg;
    igtest::Scripted* rackett = nullptr;
    KYRStdLiqVolumePerCmp* volumes = nullptr;
    TovStdIdealVolumeFraction* fractions = nullptr;
    KYRStdLiqVolFraction* liqFractions = nullptr;
    double seenT = 0.0, seenP = 0.0;
    int seenPhase = -1;
};

TEST_F(StdLiquidVolumeTest, LightAlkanesTakeTheirFixedVolumes)
{
    // The sixth number has no fixed volume, so index 5 gives 0.2 + 0.5 = 0.7 from the scripted
    // property. The seventh is methane's number with a trailing blank; it must miss the exact
    // match and give 0.2 + 0.6 = 0.8.
    const char* const cas[] = {"74-82-8", "74-84-0", "74-98-6", "75-28-5", "106-97-8", "109-66-0", "74-82-8 "};
    const double expected[] = {0.053519008, 0.084501517, 0.087412224, 0.099617983, 0.103352097, 0.2 + 0.5,
                               0.2 + 0.6};
    for (const char* c : cas) pkg.Add(WithCas(c));
    pkg.SetState(400.0, 3000.0, std::vector<double>(7, 1.0 / 7), 0);
    const double* v = volumes->CalculateVector();
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(v[i], expected[i]) << cas[i];
}

TEST_F(StdLiquidVolumeTest, EvaluatesAtTheBasisAndRestoresTheState)
{
    // A compound without a fixed volume is needed here: with methane the scripted property might
    // not be called and the recorded state would prove nothing.
    pkg.Add(WithCas("109-66-0"));
    pkg.package.SetLiquidVolumeBasis(288.71, 101.325);
    pkg.SetState(400.0, 3000.0, {1.0}, 0);
    // The temporary move to 288.71 K, 101.325 kPa and phase 1 must leave this counter unchanged as
    // well as restoring temperature, pressure and phase.
    const int32_t composition = pkg.package.GetCompositionCounter();
    volumes->CalculateVector();
    EXPECT_EQ(seenT, 288.71);
    EXPECT_EQ(seenP, 101.325);
    EXPECT_EQ(seenPhase, 1);
    EXPECT_EQ(pkg.package.GetTemperature(), 400.0);
    EXPECT_EQ(pkg.package.GetPressure(), 3000.0);
    EXPECT_EQ(pkg.package.GetPhaseType(), 0);
    EXPECT_EQ(pkg.package.GetCompositionCounter(), composition);
}

TEST_F(StdLiquidVolumeTest, FractionsSumToOneAndVanishForAnEmptyComposition)
{
    pkg.Add(WithCas("74-82-8"));
    pkg.Add(WithCas("109-66-0"));
    pkg.SetState(300.0, 100.0, {0.5, 0.5});
    // Both fraction classes must agree. The equal mole fractions cancel, methane has its fixed
    // volume and index 1 gives 0.2 + 0.1 = 0.3, so f[0] is 0.0535 / 0.3535, about 0.151.
    for (TOVProperty* p : {static_cast<TOVProperty*>(fractions), static_cast<TOVProperty*>(liqFractions)}) {
        const double* f = p->CalculateVector();
        EXPECT_NEAR(f[0] + f[1], 1.0, 1e-15);
        EXPECT_NEAR(f[0], 0.053519008 / (0.053519008 + 0.3), 1e-15);
    }
    // With zero fractions the total volume is zero too; the result must be plain zeros, not the
    // NaN of 0 / 0.
    pkg.SetState(300.0, 100.0, {0.0, 0.0});
    const double* f = fractions->CalculateVector();
    EXPECT_EQ(f[0], 0.0);
    EXPECT_EQ(f[1], 0.0);
}

TEST(StdLiquidVolumeOrphanTest, WithoutRackettOnlyFixedVolumesAreKnown)
{
    igtest::Package pkg;
    auto* volumes = pkg.Append<KYRStdLiqVolumePerCmp>("KYRStdLiqVolumePerCmp");
    auto* fractions = pkg.Append<TovStdIdealVolumeFraction>("TovStdIdealVolumeFraction");
    pkg.Bind();
    pkg.Add(WithCas("74-82-8"));
    pkg.Add(WithCas("109-66-0"));
    pkg.SetState(300.0, 100.0, {0.5, 0.5});
    EXPECT_EQ(volumes->CalculateVector()[0], 0.053519008);
    // No Rackett property is in this package, so the second compound has no source for its volume
    // and gets the marker, while methane still has its constant.
    EXPECT_EQ(volumes->CalculateVector()[1], -12321.0);
    // This package lacks the volume property itself, so even methane's fraction is the marker: the
    // fraction class does not fall back on the fixed constants.
    igtest::Package lone;
    auto* loneFractions = lone.Append<TovStdIdealVolumeFraction>("TovStdIdealVolumeFraction");
    lone.Bind();
    lone.Add(WithCas("74-82-8"));
    lone.SetState(300.0, 100.0, {1.0});
    EXPECT_EQ(loneFractions->CalculateVector()[0], -12321.0);
    (void)fractions;
}

TEST(PseudoCriticalTest, KaysRuleAndPureCompoundValues)
{
    igtest::Package pkg;
    auto* tc = pkg.Append<KYRPseudoTc>("KYRPseudoTc", kStdPseudoTc);
    auto* pc = pkg.Append<KYRPseudoPc>("KYRPseudoPc", kStdPseudoPc);
    auto* vc = pkg.Append<KYRPseudoVc>("KYRPseudoVc", kStdPseudoVc);
    pkg.Bind();
    pkg.Add(igtest::Methane());
    pkg.Add(igtest::Ethane());
    // For a pure compound the comparison is exact, so the zero fraction of ethane must not disturb
    // the last digit.
    pkg.SetState(300.0, 100.0, {1.0, 0.0});
    EXPECT_EQ(tc->CalculateScalar(), 190.564);
    EXPECT_EQ(pc->CalculateScalar(), 4599.2);
    EXPECT_EQ(vc->CalculateScalar(), 0.0986);
    pkg.SetState(300.0, 100.0, {0.25, 0.75});
    // The mole-fraction average: 47.641 + 228.99 = 276.631 K.
    EXPECT_DOUBLE_EQ(tc->CalculateScalar(), 0.25 * 190.564 + 0.75 * 305.32);
    EXPECT_DOUBLE_EQ(vc->CalculateScalar(), 0.25 * 0.0986 + 0.75 * 0.1455);
}

TEST(EnvelopeComponentTest, ExcludesWaterMercuryGlycolsAndInertSolids)
{
    struct Case {
        const char* cas;
        const char* family;
        double expected;
    };
    // The three entries with CAS 1234-56-7 differ in family alone, which shows that TOV1 excludes
    // a compound while TOV2 and TOV3 do not. Water's number without hyphens is not recognised and
    // keeps its flag of 1.
    const Case cases[] = {{"7732-18-5", "", 0.0},   {"7439-97-6", "", 0.0},   {"107-21-1", "", 0.0},
                          {"111-46-6", "", 0.0},    {"112-27-6", "", 0.0},    {"1234-56-7", "TOV1", 0.0},
                          {"1234-56-7", "TOV2", 1.0}, {"1234-56-7", "TOV3", 1.0}, {"74-82-8", "AA", 1.0},
                          {"7732185", "", 1.0}};
    igtest::Package pkg;
    auto* env = pkg.Append<KYREnvelopeComponent>("KYREnvelopeComponent", kStdEnvelopeCmp);
    pkg.Bind();
    for (const Case& c : cases) pkg.Add(WithCas(c.cas, 500.0, c.family));
    // No state is set before this call, so the flags must come from the compound data alone.
    const double* flags = env->CalculateVector();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(flags[i], cases[i].expected) << cases[i].cas << " " << cases[i].family;
}

TEST(CommonCasNumbersTest, LooksUpByExactText)
{
    EXPECT_EQ(tov::FindCommonCasNumber("74-82-8"), tov::kCasMethane);
    EXPECT_EQ(tov::FindCommonCasNumber("78-78-4"), tov::kCasIsopentane);
    EXPECT_EQ(tov::FindCommonCasNumber("7727-37-9"), tov::kCasNitrogen);
    // Digits without hyphens are a different text, so methane's number in this form is not found;
    // the empty text is not found either.
    EXPECT_EQ(tov::FindCommonCasNumber("74828"), -12321);
    EXPECT_EQ(tov::FindCommonCasNumber(""), -12321);
}

}  // namespace
