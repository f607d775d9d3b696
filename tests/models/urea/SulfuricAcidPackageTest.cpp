// The built-in "S2" package: the second sulfuric-acid classes over the
// database's water and sulfur trioxide with the other species as fixture
// compounds; the ideal vapour, the critical-temperature limits of the
// liquid correlations, the default pair rule of the transport matrices, every
// mapped property finite, and the reactive PT flash at both equilibria.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../reactions/ReactiveFlashSupport.h"
#include "models/amines/SpeciatingPackageTestSupport.h"
#include "models/urea/TovSulfuric2LnFugCoef.h"
#include "models/urea/UreaPackageTestSupport.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "reactions/BasicRxFlashObject.h"
#include "reactions/FlashRxPT2.h"

namespace {

using ureatest::SetState;
using ureatest::Vector;

// A further liquid on the general correlations: Tc 500 K (test values).
const sulfurictest::Species kOther{{"Other liquid", "9999-99-9", 60.0, 500.0, 4000.0, 0.25, 0.3}, 7.0, -2000.0};

// Water, trioxide, acid, disulfuric acid, A, B, C (and the other liquid).
struct S2 {
    // The order of adding fixes the indices used throughout: the two database compounds come first
    // as 0 and 1, then the fixture species, and the optional liquid last as 7.
    explicit S2(bool other = false) : s(TOVDB_LIBRARY_FOLDER, {"Water", "Sulfur Trioxide"}, "S2")
    {
        for (const sulfurictest::Species* sp : sulfurictest::kAllSpecies) sulfurictest::Add(s.package, *sp);
        if (other)
            sulfurictest::Add(s.package, kOther,
                {{"LiquidViscosityA", -10.0}, {"LiquidViscosityB", 1000.0}, {"LiquidViscosityC", 0.0},
                 {"LiquidViscosityD", 0.0}, {"LiquidThermalConductivityA", 0.3},
                 {"LiquidThermalConductivityB", -3e-4}, {"LiquidThermalConductivityC", 0.0},
                 {"SurfaceTensionA", 0.05}, {"SurfaceTensionB", 500.0}, {"SurfaceTensionN", 1.2}});
        // Done last, once the package has its full set of compounds.
        s.access.Init(&s.package);
    }
    TOVProperty* Get(const char* name) { return s.package.GetPropertyByName(name); }
    int n() const { return s.package.GetCompoundCount(); }
    flashtest::PrSystem s;
};

TEST(SulfuricAcidPackage, BuildsFromItsTextWithTheSecondModel)
{
    S2 g;
    // Asserted first, with the setup error printed, because a package that failed to build would
    // make the later checks meaningless.
    ASSERT_TRUE(g.s.ok) << g.s.setupError;
    TOVPropertyPackage& p = g.s.package;
    // The composition vectors in these tests have seven entries and depend on this count.
    ASSERT_EQ(p.GetCompoundCount(), 7);
    const struct {
        int id;
        const char* name;
    } mapped[] = {{kStdEnthalpy, "TovSulfuric2Enthalpy"},         {kStdEntropy, "TovSulfuric2Entropy"},
                  {kStdCp, "TovSulfuric2Cp"},                     {kStdLnActivityCoefficient, "TovSulfuric2LnActCoef"},
                  {kStdViscosity, "TovSulfuric2Viscosity"},       {kStdThermalConductivity, "TovSulfuric2TCond"},
                  {kStdSurfaceTension, "TovSulfuric2Surten"}};
    for (const auto& m : mapped) {
        ASSERT_NE(p.GetStdProperty(m.id), nullptr) << m.name;
        EXPECT_EQ(p.GetStdProperty(m.id)->Name(), m.name);
    }
    ASSERT_NE(p.GetReactor(), nullptr);
    // The flash test at the end checks one equilibrium for each of these two reactions.
    EXPECT_EQ(p.GetReactor()->GetReactionCount(), 2);
    for (const char* name : {"TovSulfuric2Viscosity", "TovSulfuric2TCond", "TovSulfuric2Surten"})
        EXPECT_NE(g.Get(name)->GetMatrix(), nullptr) << name;
}

TEST(SulfuricAcidPackage, EveryMappedPropertyIsFiniteInBothPhases)
{
    S2 g;
    ASSERT_TRUE(g.s.ok);
    // The fractions are all above zero and add up to 1, so no logarithm of a fraction meets a
    // zero.
    const std::vector<double> x = {0.6, 0.02, 0.2, 0.02, 0.06, 0.05, 0.05};
    for (int phase : {1, 0}) {
        SCOPED_TRACE(phase);
        // The helper gets the state as a callable, so it can set the state itself; the lambda
        // refers to the phase of the current pass.
        amines_test::ExpectMappedPropertiesFinite(g.s.package, 7, [&] { SetState(g.s.package, 350.0, 200.0, x, phase); });
    }
}

TEST(TovSulfuric2, VapourIsAnIdealGas)
{
    S2 g;
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    // The vapour holds the first three species only; the others are 0 and must still give a
    // fugacity coefficient entry of exactly 0.
    const std::vector<double> y = {0.6, 0.1, 0.3, 0, 0, 0, 0};
    SetState(p, 420.0, 150.0, y, 0);
    EXPECT_EQ(Vector(g.Get("TovSulfuric2LnFugCoef"), 7), std::vector<double>(7, 0.0));
    TOVProperty* z = g.Get("TovSulfuric2Zfactor");
    EXPECT_EQ(z->CalculateScalar(), 1.0);
    // Read twice on purpose: a repeated call in an unchanged state must give the same value.
    EXPECT_EQ(z->CalculateScalar(), 1.0);
    // Exact equality, since in the vapour the class adds no departure to the ideal gas value.
    EXPECT_EQ(g.Get("TovSulfuric2Enthalpy")->CalculateScalar(), g.Get("TOVPolyEnthalpy")->CalculateScalar());
    EXPECT_EQ(g.Get("TovSulfuric2Entropy")->CalculateScalar(), g.Get("TOVPolyEntropy")->CalculateScalar());
    EXPECT_EQ(g.Get("TovSulfuric2Volume")->CalculateScalar(), g.Get("TovIdealGasVolume")->CalculateScalar());
    // The liquid Z from the liquid volume.
    SetState(p, 350.0, 200.0, y, 1);
    const double V = g.Get("TovSulfuric2Volume")->CalculateScalar();
    // Z = PV/(RT) with kPa, m3/kmol and R in kJ/(kmol K). A volume of 0.05 would give 200 * 0.05 /
    // 2910.04, about 0.0034. The same property must therefore change its rule with the phase.
    EXPECT_NEAR(z->CalculateScalar(), 200.0 * V / (8.31439 * 350.0), 1e-15);
}

TEST(TovSulfuric2, LiquidCorrelationsStopAtTheCriticalTemperature)
{
    S2 g(true);
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    std::vector<double> pure(8, 0.0);
    // Pure other liquid, so the mixture value is that of its own correlation with a critical
    // temperature of 500 K.
    pure[7] = 1.0;
    // Sets the state on each call, so the calls can be compared without regard to the order in
    // which they run.
    auto at = [&](double T, const char* name) {
        SetState(p, T, 500.0, pure, 1);
        return g.Get(name)->CalculateScalar();
    };
    // Above 500 K the correlation is held at its value for the critical temperature: 550 K reads
    // the same as 500 K.
    EXPECT_NEAR(at(550.0, "TovSulfuric2Viscosity"), at(500.0, "TovSulfuric2Viscosity"), 1e-15);
    // exp(-10 + 2), about 3.35e-4. This pins the held value itself, which comparing two
    // temperatures would not do.
    EXPECT_NEAR(at(500.0, "TovSulfuric2Viscosity"), std::exp(-10.0 + 1000.0 / 500.0), 1e-15);
    EXPECT_NEAR(at(550.0, "TovSulfuric2TCond"), at(500.0, "TovSulfuric2TCond"), 1e-15);
    EXPECT_NEAR(at(500.0, "TovSulfuric2TCond"), 0.3 - 3e-4 * 500.0, 1e-15);
    // Surface tension is not held like the other two but falls to 0.
    EXPECT_EQ(at(550.0, "TovSulfuric2Surten"), 0.0);
    // 1 - 400/500 = 0.2, so 0.05 * 0.2^1.2 is about 0.00725.
    EXPECT_NEAR(at(400.0, "TovSulfuric2Surten"), 0.05 * std::pow(0.2, 1.2), 1e-15);
}

// The database's sulfur trioxide on its general correlations: at 330 K the
// pure liquid's viscosity, conductivity and surface tension against the
// databank's own equations (ChemSep 8.32 coefficients, eq 101 and eq 16),
// within the conversion's worst deviation.
TEST(TovSulfuric2, SulfurTrioxideLiquidFollowsTheDatabankCorrelations)
{
    S2 g;
    ASSERT_TRUE(g.s.ok);
    constexpr double T = 330.0;
    SetState(g.s.package, T, 500.0, {0, 1, 0, 0, 0, 0, 0}, 1);
    // About 6.6e-4 Pa s at 330 K. The conductivity below comes to about 0.20 W/(m K) and the
    // surface tension to about 0.027 N/m.
    const double mu = std::exp(-260.71 + 11505.0 / T + 38.839 * std::log(T) - 0.000061621 * T * T);
    const double k = 0.021077 + std::exp(585.52 / T - 5.8227 + 0.016099 * T - 0.000027318 * T * T);
    const double sigma = -0.010614 + std::exp(342.37 / T - 5.975 + 0.012246 * T - 0.000021992 * T * T);
    // Dividing by the expected value makes the tolerance relative, so one form of check suits
    // quantities of very different size.
    EXPECT_NEAR(g.Get("TovSulfuric2Viscosity")->CalculateScalar() / mu, 1.0, 2e-4);
    EXPECT_NEAR(g.Get("TovSulfuric2TCond")->CalculateScalar() / k, 1.0, 5e-3);
    EXPECT_NEAR(g.Get("TovSulfuric2Surten")->CalculateScalar() / sigma, 1.0, 5e-3);
}

TEST(TovSulfuric2, TransportMatricesTakeZeroByDefaultAndKeepSetPairs)
{
    S2 g(true);
    ASSERT_TRUE(g.s.ok);
    for (const char* name : {"TovSulfuric2Viscosity", "TovSulfuric2TCond", "TovSulfuric2Surten"}) {
        TOVInteractionMatrix* m = g.Get(name)->GetMatrix();
        ASSERT_NE(m, nullptr);
        // At least 8, not exactly 8: the loops below need room for the eight compounds and allow
        // for more.
        ASSERT_GE(m->GetCompoundCount(), 8) << name;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                for (int k = 0; k < m->GetMatrixCount(); ++k) EXPECT_EQ(m->GetValue(k, i, j), 0.0) << name;
        // The source text tells a pair filled by the rule from one that was set to 0 by hand.
        EXPECT_EQ(m->GetParameterSource(0, 7), "Set To Zero by Default") << name;
        // The pane comes third here but first in GetValue: this sets pair (0, 7) in pane 0, read
        // back below as GetValue(0, 0, 7).
        m->SetParameter(0, 7, 0, 0.25, "test");
    }
    // A ninth compound: its pairs are filled, the set pair stays.
    sulfurictest::Add(g.s.package,
                      sulfurictest::Species{{"Ninth", "8888-88-8", 40.0, 450.0, 4000.0, 0.2, 0.2}, 7.0, -2000.0});
    for (const char* name : {"TovSulfuric2Viscosity", "TovSulfuric2TCond", "TovSulfuric2Surten"}) {
        TOVInteractionMatrix* m = g.Get(name)->GetMatrix();
        // The matrix had to grow for index 8. A refill of the whole matrix would have put this
        // pair back to 0.
        EXPECT_EQ(m->GetValue(0, 0, 7), 0.25) << name;
        EXPECT_EQ(m->GetValue(0, 8, 2), 0.0) << name;
        EXPECT_EQ(m->GetParameterSource(8, 2), "Set To Zero by Default") << name;
    }
}

TEST(SulfuricAcidPackage, ReactivePTFlashReachesBothEquilibria)
{
    S2 g;
    ASSERT_TRUE(g.s.ok);
    TOVPropertyPackage& p = g.s.package;
    std::unique_ptr<BasicFlashObject> flash = reacttest::MakeFlash(FlashRxPT2::kClassId, g.s.access);
    ASSERT_NE(flash, nullptr);
    const double T = 350.0, P = 200.0;
    // The feed has no trioxide and none of the last three species, so the flash has to form them
    // by reaction.
    auto fluid = g.s.Fluid(1, P, T, {0.7, 0.0, 0.25, 0.05, 0.0, 0.0, 0.0});
    ASSERT_EQ(flash->Flash(*fluid, 0), 0);
    const FlashPhase* liquid = fluid->Phase(FlashFluid::kFirstLiquid);
    ASSERT_GT(liquid->Fraction(), 0.0);
    const std::vector<double> x = liquid->Composition();
    // The activity coefficients must belong to the liquid the flash found, so the package is moved
    // to that composition before they are read.
    SetState(p, T, P, x, 1);
    const auto lnGamma = Vector(p.GetStdProperty(kStdLnActivityCoefficient), 7);
    // ln a = ln x + ln gamma. A species left at 0 would give minus infinity and fail the checks
    // below.
    auto lnA = [&](int i) { return std::log(x[static_cast<size_t>(i)]) + lnGamma[static_cast<size_t>(i)]; };
    // Four of species 0 and one of species 2 form one each of species 4, 5 and 6. At 350 K the
    // right side is 25.058 - 18.116 = 6.942.
    EXPECT_NEAR(lnA(4) + lnA(5) + lnA(6) - 4 * lnA(0) - lnA(2), 8770.3 / T - 18.116, 1e-4);
    // Disulfuric acid splits into trioxide and acid. At 350 K the right side is -9.438 + 6.940,
    // about -2.498.
    EXPECT_NEAR(lnA(1) + lnA(2) - lnA(3), -3303.382 / T + 6.93979, 1e-4);
    // The first reaction turns five moles into three, so its progress shows as a total below the
    // one mole fed.
    EXPECT_LT(dynamic_cast<BasicRxFlashObject*>(flash.get())->TotalMolesAfterReaction(), 1.0);
}

}  // namespace
