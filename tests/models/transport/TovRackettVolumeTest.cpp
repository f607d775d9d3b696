/*
 * Checks the Rackett liquid volume and the properties built around it: excess volume,
 * compressibility factors, the simple quadratic volume and the ideal density. The vector holds
 * pure-compound volumes without pressure correction, while the scalar mixes them by mole fraction,
 * adds the excess volume and applies the COSTALD correction for pressure. Results are cached by
 * state, so the tests change temperature, pressure or composition before they expect a new value.
 * Missing constants and failed results are both marked by -12321.
 */
#include "models/transport/TovRackettVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/transport/KYRSimpleExcessVolume.h"
#include "models/transport/TovRackettIdealDensity.h"
#include "models/transport/TovSimpleLiquidVolume.h"
#include "models/transport/TransportTestSupport.h"

namespace rackettvolumetest {
using transporttest::FixedProperty;
using transporttest::kWaterCas;
using transporttest::Values;
using transporttest::With;

const Values kHexane = {{"RackettLiquidDensityA", 233.0},  {"RackettLiquidDensityB", 0.2654},
                        {"RackettLiquidDensityN", 0.2781}, {"RackettLiquidDensityTc", 507.6},
                        {"MolecularWeight", 86.177},       {"CriticalTemperature", 507.6},
                        {"CriticalPressure", 3025.0},      {"AcentricFactor", 0.3013}};
const Values kWater = {{"RackettLiquidDensityA", 347.1},   {"RackettLiquidDensityB", 0.274},
                       {"RackettLiquidDensityN", 0.28571}, {"RackettLiquidDensityTc", 647.13},
                       {"MolecularWeight", 18.015},        {"CriticalTemperature", 647.096},
                       {"CriticalPressure", 22064.0},      {"AcentricFactor", 0.3449}};

class RackettVolume : public ::testing::Test {
protected:
    void SetUp() override
    {
        volume = pkg.Add<TovRackettVolume>("TovRackettVolume");
        pkg.Bind();
    }
    // Turns a null vector into -1.0, which matches neither a real volume nor the -12321 marker, so
    // a comparison fails instead of the test crashing.
    double VectorEntry(int i)
    {
        double* v = volume->CalculateVector();
        return v != nullptr ? v[i] : -1.0;
    }
    transporttest::Package pkg;
    TovRackettVolume* volume = nullptr;
};

TEST_F(RackettVolume, CompressedLiquidCorrectionOfAPureHydrocarbon)
{
    pkg.AddCompound("110-54-3", kHexane);
    pkg.SetState(300.0, 10000.0, {1.0}, 1);
    // The density is A / B^((1 - T/Tc)^N): (1 - 300/507.6)^0.2781 is about 0.780, 0.2654^0.780
    // about 0.355, and 233 / 0.355 about 655.6. Molecular weight over density, 86.177 / 655.6,
    // gives 0.1314.
    EXPECT_NEAR(VectorEntry(0), 0.13144986519898352, 1e-12);
    // COSTALD at 10000 kPa shrinks the saturated volume.
    EXPECT_NEAR(volume->CalculateScalar(), 0.1289850577993442, 1e-12);
    // These two values explain the scalar above. The logarithm of (10000 + 46465) / (31 + 46465)
    // is about 0.194; times C = 0.0965 it takes off 1.9 percent, which turns 0.13145 into 0.12899.
    EXPECT_NEAR(CostaldSaturationPressure(300.0, 507.6, 3025.0, 0.3013), 30.96613471475786, 1e-9);
    EXPECT_NEAR(CostaldB(300.0, 507.6, 3025.0, 0.3013), 46465.463214926036, 1e-6);
    // Just 0.1 K above the critical temperature there is no B, and callers must test for the
    // marker before using it.
    EXPECT_EQ(CostaldB(507.7, 507.6, 3025.0, 0.3013), -12321.0);
}

TEST_F(RackettVolume, ScalarAndVectorAreCachedApart)
{
    pkg.AddCompound("110-54-3", kHexane);
    pkg.SetState(300.0, 10000.0, {1.0}, 1);
    const double scalar = volume->CalculateScalar();
    // The vector is asked at the same state right after the scalar: it must
    // still be computed, not taken for cached.
    EXPECT_NEAR(VectorEntry(0), 0.13144986519898352, 1e-12);
    // A temperature change has to refresh both results: the liquid expands, so the vector entry
    // grows, and the scalar must differ from the one kept at 300 K.
    pkg.package.SetTemperature(320.0);
    const double v320 = VectorEntry(0);
    EXPECT_GT(v320, 0.13144986519898352);
    EXPECT_NE(volume->CalculateScalar(), scalar);
}

TEST_F(RackettVolume, DensityIsFrozenJustBelowTheRackettTc)
{
    pkg.AddCompound("110-54-3", With(kHexane, "RackettLiquidDensityTc", 400.0));
    // Above Tc the term 1 - T/Tc turns negative, and a fractional power of it would not be a
    // number. The volume is therefore held constant from a point just below Tc; the checks place
    // that point above 399.99 K and no higher than 399.9999 K.
    pkg.SetState(399.9999, 101.325, {1.0}, 1);
    const double atLimit = VectorEntry(0);
    for (double T : {400.0, 450.0, 600.0}) {
        pkg.package.SetTemperature(T);
        EXPECT_DOUBLE_EQ(VectorEntry(0), atLimit) << T;
    }
    pkg.package.SetTemperature(399.99);
    EXPECT_LT(VectorEntry(0), atLimit);
}

TEST_F(RackettVolume, TemperatureDerivativeMatchesTheVolumesAndSkipsCompoundsAboveTc)
{
    pkg.AddCompound("110-54-3", kHexane);
    pkg.AddCompound("142-82-5", With(kHexane, "RackettLiquidDensityTc", 320.0));
    const double x[2] = {0.4, 0.6};
    // Sets the whole state on each call, so whoever uses it must restore the wanted temperature
    // before asking for a derivative.
    auto pureVolume = [&](int i, double T) {
        pkg.SetState(T, 101.325, {x[0], x[1]}, 1);
        return VectorEntry(i);
    };
    // Both below their Tc: the derivative of sum x_i V_i.
    const double T = 300.0, h = 1e-3;
    // Central differences of the vector entries, which carry no pressure correction. The
    // temperature derivative is thus compared with that of the plain mole-fraction sum, not with
    // that of the corrected scalar.
    const double numeric =
        (x[0] * (pureVolume(0, T + h) - pureVolume(0, T - h)) + x[1] * (pureVolume(1, T + h) - pureVolume(1, T - h))) /
        (2 * h);
    pkg.SetState(T, 101.325, {x[0], x[1]}, 1);
    EXPECT_NEAR(volume->CalculateScalarDT(), numeric, 1e-6 * std::fabs(numeric));
    // At 330 K the second compound is past its Rackett Tc and contributes nothing.
    const double first = x[0] * (pureVolume(0, 330.0 + h) - pureVolume(0, 330.0 - h)) / (2 * h);
    pkg.SetState(330.0, 101.325, {x[0], x[1]}, 1);
    EXPECT_NEAR(volume->CalculateScalarDT(), first, 1e-6 * std::fabs(first));
    // With only the compound above its Rackett Tc present, no term is left and the derivative is
    // exactly zero.
    pkg.SetState(330.0, 101.325, {0.0, 1.0}, 1);
    EXPECT_EQ(volume->CalculateScalarDT(), 0.0);
}

TEST_F(RackettVolume, WaterOutsideTheLiquidIsAnIdealGasAtOneAtmosphere)
{
    pkg.AddCompound("110-54-3", kHexane);
    // Without water the index is the marker -12321. It has to follow compound changes in both
    // directions, as the deletion at the end shows.
    EXPECT_EQ(volume->WaterIndex(), -12321);
    pkg.AddCompound(kWaterCas, kWater);
    EXPECT_EQ(volume->WaterIndex(), 1);
    for (int phase : {0, 4, 6, 99}) {
        pkg.SetState(350.0, 500.0, {0.0, 1.0}, phase);
        // 219.543 equals 18.015 * 101.325 / 8.31439, so both checks describe the same volume, R *
        // 350 / 101.325 or about 28.72. The state's 500 kPa plays no part; using it would give
        // about 5.82.
        EXPECT_NEAR(VectorEntry(1), 18.015 * 350.0 / 219.54345117320696, 1e-12) << phase;
        EXPECT_NEAR(VectorEntry(1), 8.31439 * 350.0 / 101.325, 1e-9) << phase;
    }
    // Liquid water takes the saturated-liquid density equation.
    pkg.SetState(350.0, 500.0, {0.0, 1.0}, 1);
    EXPECT_NEAR(VectorEntry(1), 18.015 / WaterSatLiquidDensity(350.0, DefaultWaterSatLiquidDensityCoeffs()), 1e-15);
    pkg.package.DeleteCompound(1);
    EXPECT_EQ(volume->WaterIndex(), -12321);
}

TEST_F(RackettVolume, NoPressureCorrectionAboveThePseudoCriticalTemperatureOrAcrossTheLogarithm)
{
    pkg.AddCompound("110-54-3", kHexane);
    // Only the critical temperature used by COSTALD is lowered. The Rackett Tc stays at 507.6 K,
    // so the pure volume at 300 K is still an ordinary liquid one.
    pkg.AddCompound("110-54-3", With(kHexane, "CriticalTemperature", 280.0));
    struct Case {
        double T, P;
        std::vector<double> x;
    } cases[] = {
        {300.0, 10000.0, {0.0, 1.0}},             // T above the mixture's Tc: COSTALD has no B
        {0.999 * 507.6, 2 * 3025.0, {1.0, 0.0}},  // P + B > 0 > Psat + B
    };
    for (const Case& c : cases) {
        pkg.SetState(c.T, c.P, c.x, 1);
        const int i = c.x[0] > 0 ? 0 : 1;
        // In both cases the correction drops out entirely, which leaves the scalar equal to the
        // pure volume of the compound present.
        EXPECT_DOUBLE_EQ(volume->CalculateScalar(), VectorEntry(i)) << c.T;
    }
    // Confirms that the second case really is the intended one: the numerator of the logarithm's
    // argument is positive and the denominator negative, so the logarithm has no real value.
    const double B = CostaldB(0.999 * 507.6, 507.6, 3025.0, 0.3013);
    EXPECT_GT(2 * 3025.0 + B, 0.0);
    EXPECT_LT(CostaldSaturationPressure(0.999 * 507.6, 507.6, 3025.0, 0.3013) + B, 0.0);
}

TEST_F(RackettVolume, ACompoundLackingAConstantHasNoVolumeWhilePresent)
{
    // The pure volume reads the Rackett constants; the mixture volume also
    // the critical constants and acentric factor of the COSTALD correction.
    struct Case {
        const char* field;
        // True if the pure volume itself needs the constant. Then the vector entry and the
        // temperature derivative fail along with the scalar; otherwise only the scalar does.
        bool pure;
    } cases[] = {{"RackettLiquidDensityA", true}, {"RackettLiquidDensityB", true},
                 {"RackettLiquidDensityN", true}, {"RackettLiquidDensityTc", true},
                 {"MolecularWeight", true},       {"CriticalTemperature", false},
                 {"CriticalPressure", false},     {"AcentricFactor", false}};
    pkg.AddCompound("110-54-3", kHexane);
    pkg.SetState(300.0, 10000.0, {1.0}, 1);
    const double pure = volume->CalculateScalar();
    const double pureVector = VectorEntry(0);
    for (const Case& c : cases) {
        pkg.AddCompound("142-82-5", With(kHexane, c.field, -12321.0));
        pkg.SetState(300.0, 10000.0, {0.5, 0.5}, 1);
        pkg.package.NoteModelFailure("");
        EXPECT_EQ(volume->CalculateScalar(), -12321.0) << c.field;
        // The failure text has to name the missing constant, not just report that the calculation
        // failed.
        EXPECT_NE(pkg.package.ModelFailureText().find(c.field), std::string::npos) << c.field;
        EXPECT_EQ(volume->CalculateScalarDT() == -12321.0, c.pure) << c.field;
        // One incomplete compound must not spoil the entries of the others.
        EXPECT_NEAR(VectorEntry(0), pureVector, 1e-12) << c.field;
        if (c.pure)
            EXPECT_EQ(VectorEntry(1), -12321.0) << c.field;
        else
            EXPECT_NEAR(VectorEntry(1), pureVector, 1e-12) << c.field;
        // An absent compound needs nothing.
        pkg.SetState(300.0, 10000.0, {1.0, 0.0}, 1);
        EXPECT_NEAR(volume->CalculateScalar(), pure, 1e-12) << c.field;
        pkg.package.DeleteCompound(1);
    }
}

TEST_F(RackettVolume, LiquidWaterNeedsNoRackettConstants)
{
    Values water = kWater;
    for (const char* field : {"RackettLiquidDensityA", "RackettLiquidDensityB", "RackettLiquidDensityN",
                              "RackettLiquidDensityTc"})
        water = With(water, field, -12321.0);
    // Rackett Tc is put back here, so the compound lacks A, B and N. Liquid water takes its volume
    // from the saturated-liquid density equation and gets by without them.
    pkg.AddCompound(kWaterCas, With(water, "RackettLiquidDensityTc", 647.13));
    pkg.SetState(350.0, 500.0, {1.0}, 1);
    EXPECT_NEAR(VectorEntry(0), 18.015 / WaterSatLiquidDensity(350.0, DefaultWaterSatLiquidDensityCoeffs()), 1e-15);
    EXPECT_GT(volume->CalculateScalar(), 0.0);
}

TEST_F(RackettVolume, ExcessVolumeFillsMissingPairsAndKeepsUserPairs)
{
    transporttest::Package p;
    auto* excess = p.Add<KYRSimpleExcessVolume>("KYRSimpleExcessVolume");
    auto* rackett = p.Add<TovRackettVolume>("TovRackettVolume");
    // The matrix is attached before Bind and before any compound exists, so it grows as compounds
    // are added and fills in the new pairs itself.
    TOVInteractionMatrix* matrix = p.AttachMatrix(excess, 2, "KYRSimpleExcessVolume");
    p.Bind();
    p.AddCompound("110-54-3", kHexane);
    p.AddCompound("142-82-5", kHexane);
    EXPECT_EQ(matrix->GetParameterSource(0, 0), "Main Diagonal");
    EXPECT_EQ(matrix->GetParameterSource(0, 1), "Set To Zero by Default");
    // Both orders of the pair are set, which keeps the matrix symmetric. SetParameter takes the
    // pair first and then the parameter number, whereas GetValue below takes the parameter number
    // first.
    matrix->SetParameter(0, 1, 0, 0.001, "User");
    matrix->SetParameter(1, 0, 0, 0.001, "User");
    matrix->SetParameter(0, 1, 1, 0.3, "User");
    matrix->SetParameter(1, 0, 1, 0.3, "User");
    // Adding a third compound enlarges the matrix: the user's values for the first pair must
    // survive, and the new pairs start at zero.
    p.AddCompound("71-43-2", kHexane);
    EXPECT_EQ(matrix->GetParameterSource(0, 1), "User");
    EXPECT_EQ(matrix->GetValue(0, 0, 1), 0.001);
    EXPECT_EQ(matrix->GetParameterSource(0, 2), "Set To Zero by Default");
    EXPECT_EQ(matrix->GetValue(1, 1, 2), 0.0);

    p.SetState(300.0, 101.325, {0.25, 0.75, 0.0}, 1);
    // The pair term is a + b / T, so 0.001 + 0.3 / 300 = 0.002, and 2 * 0.25 * 0.75 * 0.002 gives
    // 0.00075.
    const double vex = 2 * 0.25 * 0.75 * (0.001 + 0.3 / 300.0);
    EXPECT_NEAR(excess->CalculateScalar(), vex, 1e-15);
    // Without a pressure correction worth speaking of at 101.325 kPa, the
    // mixture volume carries the excess term.
    double* v = rackett->CalculateVector();
    const double vid = 0.25 * v[0] + 0.75 * v[1];
    const double B = CostaldB(300.0, 507.6, 3025.0, 0.3013);
    const double Psat = CostaldSaturationPressure(300.0, 507.6, 3025.0, 0.3013);
    // The factor is about 0.99985 here. It multiplies the sum of ideal and excess volume, so the
    // excess term is corrected for pressure too.
    const double d = 1 - (0.0861488 + 0.0344483 * 0.3013) * std::log((101.325 + B) / (Psat + B));
    EXPECT_NEAR(rackett->CalculateScalar(), d * (vid + vex), 1e-14);
}

TEST(SimpleLiquidVolume, QuadraticInTauBelowTcAndZeroAboveEveryTc)
{
    transporttest::Package p;
    auto* volume = p.Add<TovSimpleLiquidVolume>("TovSimpleLiquidVolume");
    auto* z = p.Add<TovSimpleLiquidZFactor>("TovSimpleLiquidZFactor");
    p.Bind();
    const Values a = {{"TovLiquidVolumeA", 0.1},
                      {"TovLiquidVolumeB", -0.05},
                      {"TovLiquidVolumeC", 0.01},
                      {"CriticalTemperature", 500.0}};
    p.AddCompound("1", a);
    p.AddCompound("2", With(a, "CriticalTemperature", 350.0));
    p.SetState(400.0, 200.0, {0.5, 0.5}, 1);
    // Only the first compound is below its Tc: tau = 0.2.
    EXPECT_NEAR(volume->CalculateScalar(), 0.5 * (0.1 - 0.05 * 0.2 + 0.01 * 0.04), 1e-15);
    // The chain rule supplies -1 / 500, the derivative of tau = 1 - T / Tc, so the result is 0.5 *
    // -0.046 * -0.002 = 4.6e-5.
    EXPECT_NEAR(volume->CalculateScalarDT(), 0.5 * (-0.05 + 2 * 0.01 * 0.2) * (-1.0 / 500.0), 1e-15);
    EXPECT_NEAR(z->CalculateScalar(), volume->CalculateScalar() * 200.0 / (8.31439 * 400.0), 1e-15);
    p.package.SetTemperature(600.0);
    EXPECT_EQ(volume->CalculateScalar(), 0.0);
    EXPECT_EQ(volume->CalculateScalarDT(), 0.0);
}

TEST(RackettZFactors, WrapTheirVolumeProperty)
{
    transporttest::Package p;
    FixedProperty* volume = p.AddFixed("TovRackettVolume", 2, 0.12);
    auto* rackettZ = p.Add<TovRackettZFactor>("TovRackettZFactor");
    auto* densityZ = p.Add<KYRZFactorFromDensity>("KYRZFactorFromDensity");
    p.Bind();
    p.AddCompound("1", {});
    p.SetState(300.0, 1000.0, {1.0}, 1);
    // Z is P * V / (R * T), here 120 / 2494.3 or about 0.0481.
    EXPECT_NEAR(rackettZ->CalculateScalar(), 0.12 * 1000.0 / (8.31439 * 300.0), 1e-15);
    EXPECT_NEAR(densityZ->CalculateScalar(), 0.12 * 1000.0 / (8.31439 * 300.0), 1e-15);
    volume->scalar = -12321.0;
    // The pressure change forces a new evaluation. The marker must then come through as it is, not
    // multiplied by P / (R * T) into a plausible-looking number.
    p.package.SetPressure(2000.0);
    EXPECT_EQ(rackettZ->CalculateScalar(), -12321.0);
}

TEST(RackettIdealDensity, StandardVolumesGiveDensityAndVolume)
{
    transporttest::Package p;
    FixedProperty* mw = p.AddFixed("TovStdMolWeight", -1, 50.0);
    FixedProperty* stdVolumes = p.AddFixed("KYRStdLiqVolumePerCmp");
    stdVolumes->vector = {0.1, 0.2};
    auto* density = p.Add<TovRackettIdealDensity>("TovRackettIdealDensity");
    auto* volume = p.Add<TovRackettIdealVolume>("TovRackettIdealVolume");
    p.Bind();
    p.AddCompound("1", {});
    p.AddCompound("2", {});
    p.SetState(300.0, 101.325, {0.5, 0.5}, 1);
    // The mean volume is 0.5 * 0.1 + 0.5 * 0.2 = 0.15, and molecular weight over volume gives a
    // density of about 333.3.
    EXPECT_NEAR(density->CalculateScalar(), 50.0 / 0.15, 1e-12);
    EXPECT_NEAR(volume->CalculateScalar(), 0.15, 1e-15);
    double* v = volume->CalculateVector();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v[0], 0.1);
    EXPECT_EQ(v[1], 0.2);
    // A compound change drops the cached density.
    stdVolumes->vector = {0.3, 0.2};
    p.package.DeleteCompound(1);
    p.SetState(300.0, 101.325, {1.0}, 1);
    mw->scalar = 60.0;
    // Both inputs have changed, so the fresh density is 60 / 0.3 = 200, well apart from the
    // earlier 333.3.
    EXPECT_NEAR(density->CalculateScalar(), 60.0 / 0.3, 1e-12);
}

}  // namespace rackettvolumetest
