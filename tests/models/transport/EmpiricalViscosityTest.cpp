/*
 * Checks the first empirical viscosity model and its tower variant: temperature limits of the
 * pure-compound forms, mixing in ln mu, extra terms for special pairs, and the dense-gas factor.
 * The fixture binds the model together with an interaction matrix, after which the tests add
 * compounds and read the viscosity through At. Mixture terms are isolated by comparing logarithms
 * of two results, since an added term in ln mu becomes a plain difference. Water values are
 * compared with the water routines called directly, and -12321.0 marks a mixture without a value.
 */
#include "models/transport/TovEmpirical1Viscosity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/transport/EmpiricalViscosity.h"
#include "models/transport/TovEmpirical1TowerViscosity.h"
#include "models/transport/TransportTestSupport.h"
#include "models/water/WaterAuxiliary.h"
#include "models/water/WaterPropertyBridge.h"
#include "models/water/WaterTransport.h"

namespace empiricalviscositytest {
using transporttest::kWaterCas;
using transporttest::Values;
using transporttest::With;

// Liquid ln mu = A + B/T + C T + D T^2; gas mu = A + B T + C T^2 up to Tmax.
const Values kHeptane = {{"MolecularWeight", 100.204}, {"CriticalTemperature", 540.2}, {"CriticalPressure", 2740.0},
                         {"LiquidViscosityA", -12.0},  {"LiquidViscosityB", 1200.0},   {"LiquidViscosityC", 0.002},
                         {"LiquidViscosityD", -1e-6},  {"GasViscosityA", 1e-6},        {"GasViscosityB", 2e-8},
                         {"GasViscosityC", -1e-12},    {"GasViscosityTmax", 1000.0}};
// The pure-water results expected below come from the water routines, not from these coefficients,
// which leave out C and D.
const Values kWater = {{"MolecularWeight", 18.015}, {"CriticalTemperature", 647.096}, {"CriticalPressure", 22064.0},
                       {"LiquidViscosityA", -10.0}, {"LiquidViscosityB", 1500.0},     {"GasViscosityA", 1e-6},
                       {"GasViscosityB", 3e-8},     {"GasViscosityTmax", 1000.0}};
// The model recognises triethylene glycol by this CAS number. The tests give the compound
// heptane's constants, so the identifier alone brings in the glycol-water term.
const char* const kTeg = "112-27-6";

class Empirical1Viscosity : public ::testing::Test {
protected:
    // Call this first in each test: the matrix is attached to the model before Bind, and compounds
    // are added afterwards.
    void Make(const char* packageName = "")
    {
        pkg.package.SetPropertyPackageName(packageName);
        mu = pkg.Add<TovEmpirical1Viscosity>("TovEmpirical1Viscosity");
        matrix = pkg.AttachMatrix(mu, 3, "KYRExcessViscosity1");
        pkg.Bind();
    }
    double At(double T, double P, std::vector<double> x, int phase)
    {
        pkg.SetState(T, P, x, phase);
        return mu->CalculateScalar();
    }
    transporttest::Package pkg;
    TovEmpirical1Viscosity* mu = nullptr;
    TOVInteractionMatrix* matrix = nullptr;
};

TEST_F(Empirical1Viscosity, GasFollowsTheTangentAboveTmaxAndNeverDropsBelowTheFloor)
{
    Make();
    pkg.AddCompound("1", With(kHeptane, "GasViscosityTmax", 500.0));
    pkg.AddCompound("2", With(kHeptane, "GasViscosityC", -1e-9));
    const double tiny = 1e-6;  // kPa: no dense-gas correction to speak of
    // Value at Tmax plus slope times the excess temperature: 1.075e-5 at 500 K, then 1.9e-8 per K
    // over 100 K, together 1.265e-5. The second compound's large negative C takes its tangent
    // below zero at 2000 K, so the floor 1e-38 is returned.
    const double tangent = (1e-6 + 2e-8 * 500 - 1e-12 * 250000) + (2e-8 - 2e-12 * 500) * 100;
    EXPECT_NEAR(At(600.0, tiny, {1.0, 0.0}, 0), tangent, 1e-15);
    EXPECT_EQ(At(2000.0, tiny, {0.0, 1.0}, 0), 1e-38);
}

TEST_F(Empirical1Viscosity, LiquidIsFrozenAtTcAndTheMatrixDiagonalCounts)
{
    Make();
    pkg.AddCompound("1", kHeptane);
    pkg.AddCompound("2", kHeptane);
    EXPECT_EQ(matrix->GetParameterSource(0, 0), "Main Diagonal");
    EXPECT_EQ(matrix->GetParameterSource(0, 1), "No estimation method");
    const double atTc = At(540.2, 3000.0, {1.0, 0.0}, 1);
    // Liquid temperatures above Tc are replaced by Tc, so 600 K and 540.2 K must agree.
    EXPECT_DOUBLE_EQ(At(600.0, 3000.0, {1.0, 0.0}, 1), atTc);
    EXPECT_NEAR(std::log(atTc), -12.0 + 1200.0 / 540.2 + 0.002 * 540.2 - 1e-6 * 540.2 * 540.2, 1e-12);

    // A user value on the diagonal adds (a + b/T) x^3 to ln mu.
    const double before = At(400.0, 3000.0, {0.5, 0.5}, 1);
    matrix->SetParameter(0, 0, 0, 0.3, "User");
    matrix->SetParameter(0, 0, 1, 30.0, "User");
    // The next state equals the one behind "before", so the parameter change has to be announced
    // before the model is read again.
    pkg.package.InitializeKijChanges();
    // At 400 K the added term is (0.3 + 0.075) times 0.5 cubed, or 0.046875.
    EXPECT_NEAR(std::log(At(400.0, 3000.0, {0.5, 0.5}, 1)) - std::log(before), (0.3 + 30.0 / 400.0) * 0.125, 1e-12);
}

TEST_F(Empirical1Viscosity, GlycolWaterTermOnlyForLiquidPairsMakingUpNinetyNinePercent)
{
    Make();
    pkg.AddCompound(kWaterCas, kWater);
    pkg.AddCompound(kTeg, kHeptane);
    pkg.AddCompound("142-82-5", kHeptane);
    EXPECT_EQ(mu->WaterIndex(), 0);
    EXPECT_EQ(mu->GlycolIndex(tov::kTriethyleneGlycol), 1);
    // The term uses 1 - xg = 0.51 for the water side, not the actual water fraction 0.5. At 320 K
    // it comes to about 1.405, roughly a factor of four in viscosity.
    const double T = 320.0, xg = 0.49;
    const double term = xg * (1 - xg) *
                        (1 - ((1 - xg) * (-50.0761309648189 + 0.117513132644895 * T) +
                              xg * (5.15091495724067 - 0.00501293701808845 * T)));
    // Water and glycol add up to 0.99 in the first case, which is enough, and to 0.9899 in the
    // second, which is not. The third has the right composition but phase type 4, which gets no
    // term.
    struct Case {
        std::vector<double> x;
        int phase;
        double lnRatio;  // ln(mu / mu of phase type 6)
    } cases[] = {
        {{0.5, 0.49, 0.01}, 1, term},
        {{0.5, 0.4899, 0.0101}, 1, 0.0},
        {{0.5, 0.49, 0.01}, 4, 0.0},
    };
    for (const Case& c : cases) {
        // Phase type 6 gives the same mixture without the term, so the ratio leaves the term
        // alone.
        const double reference = At(T, 101.325, c.x, 6);
        EXPECT_NEAR(std::log(At(T, 101.325, c.x, c.phase)) - std::log(reference), c.lnRatio, 1e-9)
            << c.x[1] << " " << c.phase;
    }
    // The result is cached like any other.
    const double first = At(T, 101.325, {0.5, 0.49, 0.01}, 1);
    // A second call in an unchanged state must return the same number, so the glycol term may not
    // be applied twice.
    EXPECT_EQ(mu->CalculateScalar(), first);
}

TEST_F(Empirical1Viscosity, PureWaterVapourWithoutOptionIsDipprTimesTheDenseGasFactor)
{
    Make();
    pkg.AddCompound(kWaterCas, kWater);
    const double T = 500.0, P = 2000.0;
    const double expected = tov::DenseGasViscosityFactor(T / 647.096, P / 22064.0) * WaterViscosityDIPPR(0, T);
    EXPECT_NEAR(At(T, P, {1.0}, 0), expected, 1e-15);
    // Shows that the factor really differs from one here; otherwise the comparison above could not
    // tell whether it was applied.
    EXPECT_GT(tov::DenseGasViscosityFactor(T / 647.096, P / 22064.0), 1.0);
}

TEST_F(Empirical1Viscosity, Steam97PackageWithItsOptionHasNoDenseGasFactor)
{
    Make("Steam97");
    pkg.SetOption("Asme97", true);
    pkg.AddCompound("142-82-5", kHeptane);
    pkg.AddCompound(kWaterCas, kWater);
    const double T = 600.0, P = 5000.0;
    // Heptane loses the dense-gas factor too, not just water: at 600 K its plain gas polynomial
    // gives 1.264e-5 even at 5000 kPa.
    EXPECT_NEAR(At(T, P, {1.0, 0.0}, 0), 1e-6 + 2e-8 * T - 1e-12 * T * T, 1e-18);
    EXPECT_NEAR(At(T, P, {0.0, 1.0}, 0), WaterViscosityIAPWS85(0, T, P, WaterPropertyRecord{}), 1e-15);
    pkg.SetOption("Asme97", false);
    // One more kPa makes this a new state after the option change. With the option off the factor
    // is back and raises the value.
    EXPECT_GT(At(T, P + 1.0, {1.0, 0.0}, 0), 1e-6 + 2e-8 * T - 1e-12 * T * T);
}

// A present compound lacking a coefficient of the phase's form leaves the
// mixture without a viscosity (the marker's coefficients once gave 1e12 Pa s);
// the other phase's form does not read it.
TEST_F(Empirical1Viscosity, EachPhaseNeedsOnlyTheCoefficientsItsFormReads)
{
    Make();
    pkg.AddCompound("1", kHeptane);
    struct Case {
        const char* dropped;
        int lackingPhase;
    } cases[] = {{"LiquidViscosityA", 1}, {"GasViscosityTmax", 0}, {"CriticalPressure", 0}};
    // A second complete compound at index 1 gives the reference mixture the same 0.5 / 0.5 split
    // between two compounds as the mixture with the lean one.
    pkg.AddCompound("full", kHeptane);
    for (const Case& c : cases) {
        Values lean = kHeptane;
        lean.erase(c.dropped);
        const int i = pkg.AddCompound(c.dropped, lean);
        // "full" copies the zeros before any fraction is set, so both vectors have the length the
        // package needs after this round's compound was added.
        std::vector<double> x(static_cast<size_t>(i + 1), 0.0), full = x;
        x[0] = full[0] = 0.5;
        x[static_cast<size_t>(i)] = full[1] = 0.5;
        for (int phase : {0, 1}) {
            const double expected = At(400.0, 3000.0, full, phase);
            const double value = At(400.0, 3000.0, x, phase);
            if (phase == c.lackingPhase) {
                EXPECT_EQ(value, -12321.0) << c.dropped;
                EXPECT_NE(pkg.package.ModelFailureText().find(c.dropped), std::string::npos)
                    << pkg.package.ModelFailureText();
            } else {
                EXPECT_DOUBLE_EQ(value, expected) << c.dropped << ", phase " << phase;
            }
        }
    }
}

TEST(Empirical1TowerViscosity, WaterSolventTableEntersTheLiquidMixture)
{
    transporttest::Package p;
    auto* mu = p.Add<TovEmpirical1TowerViscosity>("TovEmpirical1TowerViscosity");
    p.Bind();
    p.AddCompound(kWaterCas, kWater);
    // Heptane's constants under the amine's CAS number: the identifier selects the solvent entry,
    // and the constants supply the pure viscosity.
    p.AddCompound("141-43-5", kHeptane);  // monoethanolamine
    EXPECT_EQ(mu->WaterIndex(), 0);
    EXPECT_EQ(mu->SolventIndex(3), 1);
    const double T = 330.0;
    auto at = [&](std::vector<double> x) {
        p.SetState(T, 200.0, x, 1);
        return mu->CalculateScalar();
    };
    // Both pure end points are taken from the model itself, so the last check depends on the
    // mixing rule and the excess term alone. In a pure state the excess is zero, since its terms
    // contain xw times xs.
    const double water = at({1.0, 0.0});
    const double amine = at({0.0, 1.0});
    EXPECT_NEAR(water, WaterViscosityAtTP(1, T, 200.0, *std::make_unique<WaterPropertyRecord>()), 1e-12);
    const double xw = 0.7, xs = 0.3;
    // At 330 K this is (86.96 + 124.63) / 330 = 0.641 in ln mu, nearly doubling the viscosity.
    const double excess = (591.591 * xw * xw * xs + 1978.18 * xs * xs * xw) / T;
    EXPECT_NEAR(std::log(at({xw, xs})), xw * std::log(water) + xs * std::log(amine) + excess, 1e-10);
}

}  // namespace empiricalviscositytest
