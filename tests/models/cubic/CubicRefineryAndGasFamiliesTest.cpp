// The refinery SRK, Zudkevitch-Joffe SRK, extended SRK and natural-gas-liquids Peng-Robinson families on
// packages built by name over the generated database.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CubicPackageTestSupport.h"
#include "foundation/Constants.h"
#include "models/cubic/ZudkevitchJoffeTable.h"
#include "properties/framework/CObjectFactory.h"

namespace {

// Joined to a family's prefix these give its class names, so "TovZSRK" and "Alpha" make
// "TovZSRKAlpha".
const char* const kFamilySuffixes[] = {"ZFactor", "Alpha",    "LnFugCoef",    "LnFug",  "LnActCoef",
                                       "LnStdStateFug", "Volume", "Thermal", "Enthalpy", "Entropy",
                                       "Cp",      "Cv",       "dPdVt", "IsothermalCompressibility",
                                       "SpeedOfSound", "dVdTp", "PhaseId"};

struct RefineryFamily {
    const char* package;
    const char* prefix;
    const char* extra;  // the family's class beyond the common seventeen
    // Number of parameter panes expected in the pair matrix. The KYRESRK families have five,
    // because panes 3 and 4 add the composition exponents and the co-volume corrections that the
    // ExtendedSrk tests set.
    int panes;
};
// Two packages may share one prefix: RefinerySRK and RefinerySRKLK use the same cubic classes and
// differ in what their packages map, so each is built on its own below.
const RefineryFamily kRefineryFamilies[] = {{"RefinerySRK", "TovAPISRK", "TovStdSRKAPIVolume", 3},
                                              {"RefinerySRKLK", "TovAPISRK", "TovStdSRKAPIVolume", 3},
                                              {"ZSRK", "TovZSRK", nullptr, 3},
                                              {"ESRK", "KYRESRK", nullptr, 5},
                                              {"MSRKExp", "KYRESRK", nullptr, 5},
                                              {"NGLPR", "TovGPAPengRobinson", "TovGPAPengRobinsonStableDensity", 3}};

TEST(CubicRefineryAndGasFamilies, EveryClassIsMadeByTheFactory)
{
    // An empty package is enough here, since the objects are only constructed and asked for their
    // names, without binding or calculating.
    TOVPropertyPackage package;
    for (const RefineryFamily& f : kRefineryFamilies) {
        std::vector<std::string> names;
        for (const char* suffix : kFamilySuffixes) names.push_back(std::string(f.prefix) + suffix);
        if (f.extra != nullptr) names.push_back(f.extra);
        for (const std::string& name : names) {
            CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
            ASSERT_NE(factory, nullptr) << name;
            auto* made = static_cast<TOVProperty*>(factory->CreateInstance(&package));
            ASSERT_NE(made, nullptr) << name;
            EXPECT_EQ(made->Name(), name);
            // The test made the object through the factory and did not hand it to the package, so
            // it deletes it itself.
            delete made;
        }
        // These families have no mechanical critical point classes.
        EXPECT_EQ(CObjectFactoryRegistry::Instance().FindByName(std::string(f.prefix) + "MechanicalPc"), nullptr);
    }
}

TEST(CubicRefineryAndGasFamilies, PackagesBuildWithRealClassesAndBindEveryMappedProperty)
{
    for (const RefineryFamily& f : kRefineryFamilies) {
        cubictest::FamilyPackage p(f.package, f.prefix);
        ASSERT_TRUE(p.ok) << f.package << ": " << p.message;
        ASSERT_TRUE(p.Add({"Methane", "Water", "n-Hexane"}));
        // The lower bound on the count keeps the bound check from passing on a package that maps
        // almost nothing, because empty slots are skipped in the count.
        EXPECT_GT(p.ExpectMappedPropertiesBound(f.package), 55) << f.package;
        // Slot 4 must hold the very object the prefix finds, which shows that the mapping leads to
        // this family's ln phi and not to another one.
        EXPECT_EQ(p.Package().GetStdProperty(4), p.LnPhi()) << f.package;
        // The plain Peng-Robinson Z factor must be absent, so no package here is quietly running
        // on that class instead of its own.
        EXPECT_EQ(p.Package().GetPropertyByName("TovStdPengRobinsonZFactor"), nullptr) << f.package;
        ASSERT_NE(p.Matrix(), nullptr) << f.package;
        EXPECT_EQ(p.Matrix()->GetMatrixCount(), f.panes) << f.package;
    }
}

TEST(CubicRefineryAndGasFamilies, RefineryConstantsSlopeAndUnflooredAlpha)
{
    cubictest::FamilyPackage p("RefinerySRK", "TovAPISRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Nitrogen", "Methane", "n-Hexane"}));
    EXPECT_DOUBLE_EQ(p.Z()->OmegaA(), 0.42747);
    for (int c = 0; c < 3; ++c) {
        const double Tc = p.Row("CriticalTemperature", c), Pc = p.Row("CriticalPressure", c);
        const double w = p.Row("AcentricFactor", c);
        EXPECT_NEAR(p.Row("SRK_ac", c), 0.42747 * 8.31439 * 8.31439 * Tc * Tc / Pc, 1e-9 * p.Row("SRK_ac", c));
        // For w = 0.3 the slope is 0.48508 + 0.465513 - 0.0140517 = 0.9365413.
        EXPECT_DOUBLE_EQ(p.Row("SRK_fw", c), 0.48508 + 1.55171 * w - 0.15613 * w * w);
    }
    // Far above Tc the generalised form goes negative and stays so.
    p.SetState(4000.0, 100.0, {0.2, 0.3, 0.5});
    // The vector holds s, the square root form of alpha, which enters a_ij as the product s_i s_j.
    // Its sign therefore matters and is not lost by squaring.
    const std::vector<double> s = p.Vector(p.Alpha());
    const double m = p.Row("SRK_fw", 2);
    EXPECT_LT(s[2], 0.0);
    // s turns negative once sqrt(T / Tc) exceeds 1 + 1 / m. With m = 1 and Tc = 500 K, for
    // example, 4000 K gives 1 + (1 - 2.828) = -0.828, so a floor at zero would show at once.
    EXPECT_DOUBLE_EQ(s[2], 1.0 + m * (1.0 - std::sqrt(4000.0 / p.Row("CriticalTemperature", 2))));
    // The pairs come from the refinery rules: N2/CH4 from the solubility parameters.
    std::string text;
    text = p.Matrix()->GetParameterSource(0, 1);
    EXPECT_EQ(text, "API Procedure 8D1.2");
    text = p.Matrix()->GetParameterSource(1, 2);
    EXPECT_EQ(text, "API Procedure 8D1.1");
    // The absolute difference makes the rule independent of the order of the two compounds. With D
    // = 2 the pair value would be 0.211 - 0.0836 - 0.04 = 0.0874.
    const double D = std::fabs(p.Row("SolubilityParameter", 0) - p.Row("SolubilityParameter", 1)) * 0.00048888;
    EXPECT_NEAR(p.Matrix()->GetValue(0, 0, 1), 0.1055 * D - 0.0836 - 0.01 * D * D, 1e-12);
}

TEST(CubicRefineryAndGasFamilies, RefineryLeeKeslerTakesItsCaloricsFromLeeKesler)
{
    cubictest::FamilyPackage p("RefinerySRKLK", "TovAPISRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "n-Hexane"}));
    TOVProperty* lk = p.Package().GetPropertyByName("KYRLKEnthalpy");
    ASSERT_NE(lk, nullptr);
    // The slot is searched for by object identity, so the test does not depend on its number; -1
    // remains if no standard property is mapped to the Lee-Kesler enthalpy.
    int enthalpy = -1;
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id)
        if (p.Package().GetStdProperty(id) == lk) enthalpy = id;
    EXPECT_GE(enthalpy, 0);
    // Volume still comes from the refinery SRK class, so the Lee-Kesler choice leaves slot 2 as it
    // is in RefinerySRK.
    EXPECT_EQ(p.Package().GetStdProperty(2), p.Package().GetPropertyByName("TovStdSRKAPIVolume"));
    p.SetState(300.0, 3000.0, {0.8, 0.2}, 0);
    EXPECT_LT(lk->CalculateScalar(), 0.0);
}

TEST(CubicRefineryAndGasFamilies, RefineryVolumeIsRackettForALiquidOnly)
{
    cubictest::FamilyPackage p("RefinerySRK", "TovAPISRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"n-Hexane"}));
    TOVProperty* volume = p.Package().GetPropertyByName("TovStdSRKAPIVolume");
    TOVProperty* rackett = p.Package().GetPropertyByName("TovRackettVolume");
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(rackett, nullptr);
    EXPECT_EQ(p.Package().GetStdProperty(2), volume);
    p.SetState(300.0, 101.325, {1.0}, 1);
    const double liquid = volume->CalculateScalar();
    // With phase type 1 the class hands back the Rackett volume; with type 0, below, it hands back
    // the family's own cubic volume.
    EXPECT_DOUBLE_EQ(liquid, rackett->CalculateScalar());
    // A change of phase type alone recomputes it.
    p.Package().SetPhaseType(0);
    const double vapour = volume->CalculateScalar();
    EXPECT_DOUBLE_EQ(vapour, p.Property("Volume")->CalculateScalar());
    // Guards the two equalities above: had the cubic and Rackett volumes been equal, a stale
    // liquid value would have passed as the vapour one.
    EXPECT_NE(vapour, liquid);
}

TEST(CubicRefineryAndGasFamilies, GasLiquidsSlopeSwitchAndSpecialCompounds)
{
    cubictest::FamilyPackage p("NGLPR", "TovGPAPengRobinson");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Water", "Methane", "Helium"}));
    CubicAlpha* alpha = p.Alpha();
    ASSERT_NE(alpha, nullptr);
    // The two acentric factors sit on either side of the switch between the slope forms. The forms
    // do not meet there: at 0.5 the cubic gives 1.08313 and the quadratic would give 1.07829, so
    // taking the wrong branch fails clearly.
    const double w = 0.5, v = 0.4999;
    EXPECT_DOUBLE_EQ(alpha->MCorrelation(w), 0.379642 + 1.48503 * w - 0.164423 * w * w + 0.016666 * w * w * w);
    EXPECT_DOUBLE_EQ(alpha->MCorrelation(v), 0.37464 + 1.54226 * v - 0.26992 * v * v);
    EXPECT_DOUBLE_EQ(p.Z()->OmegaA(), 0.45724);
    EXPECT_DOUBLE_EQ(p.Z()->OmegaB(), 0.0778);
    // Water at its critical temperature: 1 from both forms.
    p.SetState(p.Row("CriticalTemperature", 0), 1000.0, {0.3, 0.4, 0.3});
    EXPECT_DOUBLE_EQ(p.Vector(alpha)[0], 1.0);
    // Helium keeps its polynomial far above Tc.
    p.SetState(300.0, 1000.0, {0.3, 0.4, 0.3});
    // Above Tc g is negative. With Tc near 5.2 K, 300 K gives g of about -6.596 and the polynomial
    // about 0.761, so helium's s is still positive at a reduced temperature near 58.
    const double g = 1.0 - std::sqrt(300.0 / p.Row("CriticalTemperature", 2));
    EXPECT_NEAR(p.Vector(alpha)[2], 1.0 + g * (0.2509708 + g * (0.017996 - 0.002208705 * g)), 1e-12);
    // This family's Z factor answers a request for pressure with the missing-value mark instead of
    // a number.
    EXPECT_EQ(p.Z()->CalculatePressure(), -12321.0);
}

TEST(CubicRefineryAndGasFamilies, GasLiquidsPairsSetBeforeAreNeverEstimated)
{
    cubictest::FamilyPackage p("NGLPR", "TovGPAPengRobinson");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Nitrogen", "n-Hexane"}));
    std::string text;
    EXPECT_DOUBLE_EQ(p.Matrix()->GetValue(0, 0, 1), 0.1);
    text = p.Matrix()->GetParameterSource(0, 1);
    EXPECT_EQ(text, "GPA RR-28");
    // A host-set 0 stays when a third compound arrives.
    p.Matrix()->SetParameter(0, 1, 0, 0.0, "User Specified");
    // SetParameter takes row, column, pane, while GetValue takes pane, row, column. Both
    // directions of the pair are written, so the two cells stay equal.
    p.Matrix()->SetParameter(1, 0, 0, 0.0, "User Specified");
    ASSERT_TRUE(p.Add({"Water"}));
    // Had the arrival of water set off a new estimate for this pair, the value would be back at
    // 0.1.
    EXPECT_DOUBLE_EQ(p.Matrix()->GetValue(0, 0, 1), 0.0);
    EXPECT_DOUBLE_EQ(p.Matrix()->GetValue(0, 1, 2), 0.48);
    // This zero differs from the one set by the host: no method covers nitrogen with water, and
    // the source text records that, so the source tells the two kinds of zero apart.
    EXPECT_DOUBLE_EQ(p.Matrix()->GetValue(0, 0, 2), 0.0);
    text = p.Matrix()->GetParameterSource(0, 2);
    EXPECT_EQ(text, "No Estimation Method Available - Set to Zero");
}

TEST(CubicRefineryAndGasFamilies, StableDensityRestoresThePhaseType)
{
    cubictest::FamilyPackage p("NGLPR", "TovGPAPengRobinson");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "n-Hexane"}));
    TOVProperty* stable = p.Package().GetPropertyByName("TovGPAPengRobinsonStableDensity");
    ASSERT_EQ(stable, nullptr);  // not mapped by the text
    auto* made = static_cast<TOVProperty*>(
        CObjectFactoryRegistry::Instance().FindByName("TovGPAPengRobinsonStableDensity")->CreateInstance(&p.Package()));
    ASSERT_NE(made, nullptr);
    // The package does not map this object, so the test binds it before the first calculation and
    // deletes it at the end.
    made->Bind();
    p.SetState(300.0, 3000.0, {0.5, 0.5}, 1);
    // Taken before the calculation and compared further down with the counter at type 5, to show
    // that changes of phase type do move it.
    const int32_t counter = p.Package().GetPhaseTypeCounter();
    const double rho = made->CalculateScalar();
    EXPECT_EQ(p.Package().GetPhaseType(), 1);
    p.Package().SetPhaseType(5);
    const double Z = p.Z()->CalculateScalar();
    const double mw = p.Package().GetPropertyByName("TovStdMolWeight")->CalculateScalar();
    // The density must be P M / (Z R T) with Z taken at phase type 5, although the package stood
    // at type 1 when it was calculated. With M = 50 and Z = 0.9, for example, it would be 150000 /
    // (0.9 x 2494.317) = 66.8.
    EXPECT_NEAR(rho, 3000.0 * mw / (Z * 8.31439 * 300.0), 1e-9 * rho);
    // Already at type 5: the phase counter stays.
    const int32_t at5 = p.Package().GetPhaseTypeCounter();
    // Without this the last check would prove little, since a counter that does not react to phase
    // changes would pass it as well.
    EXPECT_NE(at5, counter);
    made->CalculateScalar();
    EXPECT_EQ(p.Package().GetPhaseTypeCounter(), at5);
    delete made;
}

TEST(CubicRefineryAndGasFamilies, StableDensityWithoutMolecularWeightIsMissing)
{
    // The bare package holds no molecular weight property, so binding finds none and the
    // calculation has to answer with the missing-value mark.
    TOVPropertyPackage package;
    auto* made = static_cast<TOVProperty*>(
        CObjectFactoryRegistry::Instance().FindByName("TovGPAPengRobinsonStableDensity")->CreateInstance(&package));
    ASSERT_NE(made, nullptr);
    made->Bind();
    EXPECT_EQ(made->CalculateScalar(), -12321.0);
    delete made;
}

}  // namespace

namespace {

TEST(ZudkevitchJoffeSrk, FittedBranchBlendAndGeneralisedAlpha)
{
    cubictest::FamilyPackage p("ZSRK", "TovZSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "n-Hexane"}));
    const double sqrtAc = p.Row("SRK_sqrtac", 0), m = p.Row("SRK_fw", 0), Tc = p.Row("CriticalTemperature", 0);
    // Methane's fitted a is linear in T about 311 K; at 300 K the bracket is 44.6484 + 0.274659 =
    // 44.923059. Dividing its root by the compound's sqrt(ac) turns it into the same kind of
    // factor s that the generalised form gives.
    const auto fitted = [&](double T) { return std::sqrt(kGasConstant * kGasConstant * (44.6484 - 0.024969 * (T - 311.0))) / sqrtAc; };
    const auto general = [&](double T) { return 1.0 + m * (1.0 - std::sqrt(T / Tc)); };
    // Up to 423.15 K the fit is divided by T^0.25, and from 473.15 K the generalised form holds.
    // Between them the value is a linear blend: 448.15 K lies 25 of 50 K along, so it takes half
    // of each. In the blend the fit is still evaluated at T, but its divisor stays at 423.15^0.25
    // and the generalised end is the value at 473.15 K.
    const struct {
        double T, expected;
    } cases[] = {
        {300.0, fitted(300.0) / std::pow(300.0, 0.25)},
        {423.15, fitted(423.15) / std::pow(423.15, 0.25)},
        {448.15, fitted(448.15) / std::pow(423.15, 0.25) +
                     25.0 * (general(473.15) - fitted(448.15) / std::pow(423.15, 0.25)) / 50.0},
        {473.15, general(473.15)},
    };
    for (const auto& c : cases) {
        p.SetState(c.T, 1000.0, {0.5, 0.5});
        const std::vector<double> s = p.Vector(p.Alpha());
        EXPECT_NEAR(s[0], c.expected, 1e-12) << c.T;
        // n-Hexane is no table compound: the generalised form throughout.
        EXPECT_NEAR(s[1], 1.0 + p.Row("SRK_fw", 1) * (1.0 - std::sqrt(c.T / p.Row("CriticalTemperature", 1))), 1e-12);
    }
    // The derivatives are the slope of the vector.
    p.SetState(350.0, 1000.0, {0.5, 0.5});
    const double d1 = p.Alpha()->CalculateVectorDT()[0];
    const double h = 1e-3;
    // At 350 K both the fitted root and the T^0.25 divisor vary, so a derivative that missed
    // either factor would not match this central difference.
    EXPECT_NEAR(d1, (fitted(350.0 + h) / std::pow(350.0 + h, 0.25) - fitted(350.0 - h) / std::pow(350.0 - h, 0.25)) /
                        (2 * h),
                1e-8);
}

// The fitted co-volume holds past the fitted alpha's range, until the fit
// comes near nothing (propane's reaches 0 near 1213 K): from 2 x 0.01 down it
// joins the floor of 0.01 smoothly.
TEST(ZudkevitchJoffeSrk, FittedCoVolumeInItsRangeAndAfterAnExchange)
{
    cubictest::FamilyPackage p("ZSRK", "TovZSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"n-Hexane", "Propane"}));
    CubicZFactor* z = p.Z();
    const double bHexane = p.Row("SRK_b", 0), bPropane = p.Row("SRK_b", 1);
    // With R = 8.31439 this gives 0.064452 at 300 K. It crosses zero at 311 + 0.0076585 /
    // 8.4875e-06 = 1213.3 K.
    const auto fittedPropane = [](double T) { return kGasConstant * (0.0076585 - 8.4875e-06 * (T - 311.0)); };
    p.SetState(300.0, 100.0, {0.4, 0.6});
    // The Z factor is calculated before the read, because NamedValue takes only an index and
    // reports what the calculation left behind.
    z->CalculateScalar();
    EXPECT_NEAR(z->NamedValue(CubicZFactor::kBMix), 0.4 * bHexane + 0.6 * fittedPropane(300.0), 1e-14);
    p.SetState(448.15, 100.0, {0.4, 0.6});
    z->CalculateScalar();
    EXPECT_NEAR(z->NamedValue(CubicZFactor::kBMix), 0.4 * bHexane + 0.6 * fittedPropane(448.15), 1e-14);
    p.SetState(1100.0, 100.0, {0.4, 0.6});
    z->CalculateScalar();
    // At 1100 K the fit is about 0.0080, inside the joining range from 0 to 0.02. The two
    // assertions hold the test to that range, where the quadratic expected below applies.
    const double f = fittedPropane(1100.0);
    ASSERT_GT(f, 0.0);
    ASSERT_LT(f, 0.02);
    // The joining curve 0.01 + f^2 / 0.04 gives about 0.0116 here. At f = 0.02 it equals 0.02 with
    // slope 1, so it meets the fit smoothly; at f = 0 it equals 0.01 with slope 0, so it meets the
    // floor smoothly.
    EXPECT_NEAR(z->NamedValue(CubicZFactor::kBMix), 0.4 * bHexane + 0.6 * (0.01 + f * f / 0.04), 1e-14);
    p.SetState(1300.0, 100.0, {0.4, 0.6});
    z->CalculateScalar();
    // At 1300 K the fit has gone negative, so only the floor is left.
    EXPECT_NEAR(z->NamedValue(CubicZFactor::kBMix), 0.4 * bHexane + 0.6 * 0.01, 1e-14);
    // Propane's generalised b lies above the floor, so the check before this one could not have
    // passed by falling back to it.
    EXPECT_GT(bPropane, 0.01);
    // The table row follows propane when the two change places.
    p.Package().ExchangeCompounds(0, 1);
    // The fractions change places with the compounds, so the mixture is the one of the first state
    // and must give the same co-volume.
    p.SetState(300.0, 100.0, {0.6, 0.4});
    z->CalculateScalar();
    EXPECT_NEAR(z->NamedValue(CubicZFactor::kBMix), 0.4 * bHexane + 0.6 * kGasConstant * (0.0076585 - 8.4875e-06 * (300 - 311.0)),
                1e-14);
    const double fitted = std::sqrt(kGasConstant * kGasConstant * (283.7306 - 0.36773 * (300 - 311.0)));
    // Index 0 is propane now, so its fitted alpha and its own sqrt(ac) must both have moved there.
    EXPECT_NEAR(p.Vector(p.Alpha())[0], fitted / p.Row("SRK_sqrtac", 0) / std::pow(300.0, 0.25), 1e-12);
}

// A kink in a table compound's b is a step in a dense liquid's H and S (the
// co-volume once left its fit at 423.15 K: -3,462 kJ/kmol in a glycol with
// H2S at 91.5 MPa). Over every quarter kelvin from 250 to 1400 K each row's
// b moves as its reported slope integrates (a kink or a jump inside the step
// would not), and at each point the slope and curvature are those of b.
TEST(ZudkevitchJoffeSrk, CoVolumeAndItsSlopeHaveNoStep)
{
    const double step = 0.25, h = 1e-4;
    for (int row = 0; row < tov::kZudkevitchJoffeRows; ++row) {
        double slope = 0.0, bend = 0.0;
        double b = tov::ZudkevitchJoffeCoVolume(row, 250.0, &slope, &bend);
        // A step of 0.25 is exact in binary, so T gathers no rounding and the values carried over
        // from the previous turn belong exactly to this T.
        for (double T = 250.0; T < 1400.0; T += step) {
            SCOPED_TRACE("row " + std::to_string(row) + " from " + std::to_string(T) + " K");
            double nextSlope = 0.0, nextBend = 0.0, slopeUp = 0.0, slopeDown = 0.0;
            const double next = tov::ZudkevitchJoffeCoVolume(row, T + step, &nextSlope, &nextBend);
            ASSERT_GE(next, tov::kZudkevitchJoffeMinimumB);
            // The trapezoid rule on the two end slopes must reproduce the change of b. On
            // propane's straight fit b falls by 7.06e-5 x 0.25 = 1.76e-5 a step, so a tolerance of
            // 1e-8 exposes even a small jump.
            ASSERT_NEAR(next - b, 0.5 * step * (slope + nextSlope), 1e-8);
            const double up = tov::ZudkevitchJoffeCoVolume(row, T + h, &slopeUp);
            const double down = tov::ZudkevitchJoffeCoVolume(row, T - h, &slopeDown);
            // The difference is compared with 2 h times the slope instead of being divided by 2 h,
            // which would magnify the rounding error 5000 times.
            ASSERT_NEAR(up - down, 2.0 * h * slope, 1e-12);
            ASSERT_NEAR(slopeUp - slopeDown, 2.0 * h * bend, 1e-12);
            b = next, slope = nextSlope, bend = nextBend;
        }
    }
}

TEST(ZudkevitchJoffeSrk, LnPhiIsTheCompositionDerivativeOfTheResidualGibbsEnergy)
{
    cubictest::FamilyPackage p("ZSRK", "TovZSRK");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Methane", "Carbon Dioxide", "n-Hexane"}));
    const double T = 350.0, P = 3000.0;
    const std::vector<double> x = {0.7, 0.25, 0.05};
    const auto lnPhi = [&](const std::vector<double>& n) {
        p.SetState(T, P, n, 0);
        return p.Vector(p.LnPhi());
    };
    // The sum of n_i ln phi_i is the residual Gibbs energy over RT of the whole amount; its slope
    // in one amount, at fixed T and P, is that compound's ln phi.
    const auto nG = [&](const std::vector<double>& n) {
        const std::vector<double> v = lnPhi(n);
        double sum = 0.0;
        for (size_t i = 0; i < n.size(); ++i) sum += n[i] * v[i];
        return sum;
    };
    const std::vector<double> at = lnPhi(x);
    const double h = 1e-5;
    std::vector<double> gibbsDuhem(3, 0.0);
    for (int k = 0; k < 3; ++k) {
        std::vector<double> up = x, down = x;
        up[k] += h;
        down[k] -= h;
        // Only amount k moves, so the amounts sum to 1 plus or minus 1e-5 and are passed on
        // without being normalised.
        EXPECT_NEAR(at[k], (nG(up) - nG(down)) / (2 * h), 1e-6) << k;
        const std::vector<double> lu = lnPhi(up), ld = lnPhi(down);
        double sum = 0.0;
        for (int i = 0; i < 3; ++i) sum += x[i] * (lu[i] - ld[i]) / (2 * h);
        // The Gibbs-Duhem relation at fixed T and P: the changes of ln phi, weighted by x, cancel.
        // It catches errors in single ln phi values that the slope check alone could not place.
        EXPECT_NEAR(sum, 0.0, 1e-6) << k;
    }
}

}  // namespace

namespace {

// Gives each test a fresh ESRK package with methane, carbon dioxide and n-hexane as 0, 1 and 2, so
// panes changed in one test do not reach another. The tests read pane 0 as k_ij, pane 3 as
// exponents on the fractions and pane 4 as co-volume corrections.
class ExtendedSrk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.ok) << p.message;
        ASSERT_TRUE(p.Add({"Methane", "Carbon Dioxide", "n-Hexane"}));
    }
    // a_ij = (1 - k_ij) sqrt(ac_i ac_j) s_i s_j at the package state.
    double Aij(int i, int j)
    {
        // Alpha is calculated at the package's current temperature, so the state must be set
        // before the call.
        const std::vector<double> s = p.Vector(p.Alpha());
        const double k = p.Matrix()->GetValue(0, i, j);
        return (1.0 - k) * p.Row("SRK_sqrtac", i) * p.Row("SRK_sqrtac", j) * s[i] * s[j];
    }
    // Writes one cell only; a symmetric parameter needs a second call with i and j exchanged.
    void SetPane(int pane, int i, int j, double v) { p.Matrix()->SetParameter(i, j, pane, v, "User Specified"); }
    double Named(int k) { return p.Z()->NamedValue(k); }
    // Residual Gibbs energy over RT of the Z factor's root at the package state.
    double ResidualGibbs()
    {
        // Z is calculated first, so that A and B belong to the same state as the root. The last
        // term divides by B, so the mixture needs a nonzero co-volume.
        const double Z = p.Z()->CalculateScalar();
        const double A = Named(CubicZFactor::kAStar), B = Named(CubicZFactor::kBStar);
        return Z - 1.0 - std::log(Z - B) - A / B * std::log(1.0 + B / Z);
    }

    cubictest::FamilyPackage p{"ESRK", "KYRESRK"};
};

TEST_F(ExtendedSrk, DefaultPanesGiveTheQuadraticRuleAndTheSrkLnPhi)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // With exponents of 1 and corrections of 0 the pair terms reduce to x_i x_j, and the
            // co-volume sum to the linear one for fractions that add up to 1, which is what the
            // plain SRK expressions below rely on.
            EXPECT_EQ(p.Matrix()->GetValue(3, i, j), 1.0) << i << j;
            EXPECT_EQ(p.Matrix()->GetValue(4, i, j), 0.0) << i << j;
        }
    EXPECT_EQ(p.Matrix()->GetPane(3)->GetCellSource(0, 1), "Set To One by Default");
    EXPECT_EQ(p.Matrix()->GetPane(4)->GetCellSource(0, 1), "Set To Zero by Default");
    EXPECT_EQ(p.Matrix()->GetPane(3)->GetCellSource(1, 1), "Main Diagonal");
    const std::vector<double> x = {0.6, 0.3, 0.1};
    p.SetState(320.0, 5000.0, x, 0);
    const double Z = p.Z()->CalculateScalar();
    double a = 0.0, b = 0.0;
    for (int i = 0; i < 3; ++i) {
        b += x[i] * p.Row("SRK_b", i);
        for (int j = 0; j < 3; ++j) a += x[i] * x[j] * Aij(i, j);
    }
    EXPECT_NEAR(Named(CubicZFactor::kAMix), a, 1e-12 * a);
    EXPECT_NEAR(Named(CubicZFactor::kBMix), b, 1e-14);
    const double A = Named(CubicZFactor::kAStar), B = Named(CubicZFactor::kBStar);
    const std::vector<double> lnPhi = p.Vector(p.LnPhi());
    for (int i = 0; i < 3; ++i) {
        double sum = 0.0;
        for (int j = 0; j < 3; ++j) sum += x[j] * Aij(i, j);
        const double bi = p.Row("SRK_b", i) / b;
        // The textbook SRK ln phi, rebuilt from the Z factor's root and the mixture sums; it
        // applies only while the extra panes keep their defaults.
        const double srk = bi * (Z - 1.0) - std::log(Z - B) - A / B * (2.0 * sum / a - bi) * std::log(1.0 + B / Z);
        EXPECT_NEAR(lnPhi[i], srk, 1e-10) << i;
    }
}

TEST_F(ExtendedSrk, AbsentCompoundAndUnnormalisedComposition)
{
    p.SetState(320.0, 5000.0, {0.6, 0.4, 0.0}, 0);
    // An exact zero fraction gives an ln phi of exactly 0, unlike a trace, which keeps its
    // infinite-dilution value.
    EXPECT_EQ(p.Vector(p.LnPhi())[2], 0.0);
    p.SetState(320.0, 5000.0, {0.6, 0.3, 0.1}, 0);
    p.Z()->CalculateScalar();
    const double A1 = Named(CubicZFactor::kAStar), B1 = Named(CubicZFactor::kBStar);
    p.SetState(320.0, 5000.0, {1.2, 0.6, 0.2}, 0);
    p.Z()->CalculateScalar();
    EXPECT_NEAR(Named(CubicZFactor::kAStar), 4.0 * A1, 1e-12 * A1);
    // Doubling the fractions multiplies B by 4 and not by 2, because the co-volume is a double sum
    // over pairs too, and nothing divides by the total.
    EXPECT_NEAR(Named(CubicZFactor::kBStar), 4.0 * B1, 1e-12 * B1);
}

// A trace keeps its infinite-dilution ln phi however small: a flash
// converging it about some fraction must see the K it saw above it.
TEST_F(ExtendedSrk, TraceKeepsItsInfiniteDilutionLnPhi)
{
    for (int r : {0, 1}) {
        SCOPED_TRACE(r);
        p.SetState(320.0, 5000.0, {0.6, 0.4, 1e-30}, r);
        const double reference = p.Vector(p.LnPhi())[2];
        // A compound treated as absent gets 0, so a zero reference would let the loop below pass
        // on traces that were all dropped.
        ASSERT_NE(reference, 0.0);
        // The smallest trace squared underflows to zero in a double, so terms quadratic in it
        // vanish and the result has to come from the terms that remain.
        for (double trace : {1e-37, 7.2e-43, 1e-300}) {
            p.SetState(320.0, 5000.0, {0.6, 0.4, trace}, r);
            EXPECT_NEAR(p.Vector(p.LnPhi())[2], reference, 1e-12 * std::fabs(reference)) << trace;
        }
    }
}

TEST_F(ExtendedSrk, ExponentsAndCoVolumeCorrections)
{
    // Cell (i, j) of pane 3 is the power of x_i in its pair term with j. With 2 and 1 here, the
    // term carries 0.7^2 x 0.3 = 0.147 where the default exponents would give 0.21.
    SetPane(3, 0, 1, 2.0);
    SetPane(3, 1, 0, 1.0);
    SetPane(4, 0, 1, 0.05);
    SetPane(4, 1, 0, 0.05);
    const std::vector<double> x = {0.7, 0.3, 0.0};
    p.SetState(320.0, 5000.0, x, 0);
    p.Z()->CalculateScalar();
    // Both pair terms (1, 2) and (2, 1) carry x_1^2 x_2.
    const double a = x[0] * x[0] * Aij(0, 0) + x[1] * x[1] * Aij(1, 1) + 2.0 * x[0] * x[0] * x[1] * Aij(0, 1);
    EXPECT_NEAR(Named(CubicZFactor::kAMix), a, 1e-12 * a);
    const double b0 = p.Row("SRK_b", 0), b1 = p.Row("SRK_b", 1);
    // A correction of 0.05 scales the mean of the two co-volumes by 0.95, so the cross weight 2 x
    // 0.7 x 0.3 = 0.42 becomes 0.399.
    const double b = x[0] * x[0] * b0 + x[1] * x[1] * b1 + 2.0 * x[0] * x[1] * 0.5 * (b0 + b1) * 0.95;
    EXPECT_NEAR(Named(CubicZFactor::kBMix), b, 1e-14);
}

TEST_F(ExtendedSrk, ResidualEnthalpyIsTheTemperatureSlopeOfTheResidualGibbsEnergy)
{
    SetPane(3, 0, 1, 1.6);
    SetPane(3, 1, 0, 0.8);
    SetPane(3, 0, 2, 1.3);
    SetPane(4, 1, 2, 0.02);
    SetPane(4, 2, 1, 0.02);
    SetPane(1, 0, 1, 15.0);
    SetPane(1, 1, 0, 15.0);
    const std::vector<double> x = {0.6, 0.3, 0.1};
    const double T = 330.0, h = 1e-3;
    const auto g = [&](double t) {
        p.SetState(t, 6000.0, x, 0);
        return ResidualGibbs();
    };
    const double slope = (g(T + h) - g(T - h)) / (2.0 * h);
    p.SetState(T, 6000.0, x, 0);
    const double H = p.Property("Enthalpy")->CalculateScalar();
    // The Gibbs-Helmholtz relation at fixed pressure and composition: H = -R T^2 d(G / RT) / dT.
    // The exponents, corrections and pane 1 values set above make the enthalpy class prove its
    // derivatives away from the plain SRK case.
    const double expected = -8.31439 * T * T * slope;
    EXPECT_NEAR(H, expected, 1e-6 * std::fabs(expected));
}

TEST_F(ExtendedSrk, TranslatedLiquidVolumeIsCloserToTheTable)
{
    cubictest::FamilyPackage hexane("ESRK", "KYRESRK");
    ASSERT_TRUE(hexane.ok) << hexane.message;
    ASSERT_TRUE(hexane.Add({"n-Hexane"}));
    hexane.SetState(298.15, 101.325, {1.0}, 1);
    const double translated = hexane.Property("Volume")->CalculateScalar();
    // The Z factor's own root gives the volume before translation, so the shift shows only in the
    // Volume property.
    const double untranslated = hexane.Z()->CalculateScalar() * 8.31439 * 298.15 / 101.325;
    const double table = hexane.Row("MolecularWeight", 0) / hexane.Row("LiquidDensity@298", 0);
    EXPECT_LT(translated, untranslated);
    EXPECT_LT(std::fabs(translated - table), std::fabs(untranslated - table));
    EXPECT_EQ(hexane.Package().GetStdProperty(2), hexane.Property("Volume"));
}

TEST_F(ExtendedSrk, MathiasCopemanAlphaWithItsContinuation)
{
    const double c1 = p.Row("SRKMathiasCopemanA", 1), c2 = p.Row("SRKMathiasCopemanB", 1),
                 c3 = p.Row("SRKMathiasCopemanC", 1);
    const double Tc = p.Row("CriticalTemperature", 1);
    p.SetState(Tc, 1000.0, {0.3, 0.4, 0.3});
    EXPECT_DOUBLE_EQ(p.Vector(p.Alpha())[1], 1.0);
    p.SetState(250.0, 1000.0, {0.3, 0.4, 0.3});
    const double d = 1.0 - std::sqrt(250.0 / Tc);
    // At Tc d is 0 and s is 1; 250 K lies below carbon dioxide's critical temperature, where the
    // cubic polynomial in d applies.
    EXPECT_NEAR(p.Vector(p.Alpha())[1], 1.0 + c1 * d + c2 * d * d + c3 * d * d * d, 1e-12);
    p.SetState(400.0, 1000.0, {0.3, 0.4, 0.3});
    // Above Tc an exponential takes over, with constants chosen by value and slope at Tc: both
    // forms give 1 and slope -c1 / 2 in T / Tc. With c1 = 0.8, e = -1.4 and q = -0.2857, so q e =
    // 0.4 and the slope is -0.4. An exponential stays positive however hot the state.
    const double e = -1.0 - c1 / 2.0, q = -(c1 / 2.0) / (1.0 + c1 / 2.0);
    EXPECT_NEAR(p.Vector(p.Alpha())[1], std::exp(q * (1.0 - std::pow(400.0 / Tc, e))), 1e-12);
}

}  // namespace
