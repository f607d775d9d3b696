/*
 * Checks the numerical derivatives that a property obtains by shifting its package's temperature,
 * pressure or composition, evaluating the model again and putting the state back. A polynomial
 * model with derivatives known in closed form gives the expected numbers, while its evaluation
 * counts and the package's change counters show how often work was done. The later tests go
 * through CalculateFugacityDerivatives, which first sets the state it is given and then fills only
 * the outputs whose pointers are not null. Its Z outputs are checked with models that return fixed
 * values.
 */
#include "properties/framework/TOVProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace property_derivatives_test {

// S = T^2 + P^2 and v_i = (i + 1) T^2 P^2 + x_i, both cached on the package
// counters as a model caches; evaluations are counted.
class PolynomialProperty : public TOVProperty {
public:
    PolynomialProperty(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    // Evaluates only when the temperature or pressure has changed since the last call; otherwise
    // the stored result is returned and the count stays put. A derivative that failed to move the
    // state would therefore get the same number twice.
    double CalculateScalar() override
    {
        if (RefreshStamps(kDependsOnTemperature | kDependsOnPressure)) {
            ++scalarEvaluations;
            const double T = package_->GetTemperature(), P = package_->GetPressure();
            scalarResult_ = T * T + P * P;
        }
        return scalarResult_;
    }
    // Has no stamp check, so each call evaluates and counts. It fills one entry per compound of
    // values_ and returns that same array, which the next call overwrites.
    double* CalculateVector() override
    {
        ++vectorEvaluations;
        const double T = package_->GetTemperature(), P = package_->GetPressure();
        const double* x = package_->GetComposition();
        for (int i = 0; i < package_->GetCompoundCount(); ++i) values_[i] = (i + 1) * T * T * P * P + x[i];
        return values_.get();
    }
    // Public so that the tests can tell a fresh evaluation from a cached or skipped one.
    int scalarEvaluations = 0;
    int vectorEvaluations = 0;
};

class PropertyDerivativesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        property = new PolynomialProperty(&package, "TestPolynomial");
        package.AppendProperty(property);
        for (int i = 0; i < 3; ++i) {
            package.NewCompound();
            package.AddCompound(i);
        }
        package.SetComposition(x);
        package.SetTemperature(300.0);
        package.SetPressure(200.0);
    }

    TOVPropertyPackage package;
    PolynomialProperty* property = nullptr;
    // The fractions add up to 1, so normalising them changes nothing.
    const double x[3] = {0.2, 0.3, 0.5};
};

TEST_F(PropertyDerivativesTest, ScalarTemperatureDerivativeRestoresTheTemperature)
{
    // Read after SetUp, whose own temperature change must not be counted.
    const int before = package.GetTemperatureCounter();
    EXPECT_NEAR(property->CalculateScalarDT(), 600.0, 1e-6);
    EXPECT_EQ(package.GetTemperature(), 300.0);
    // This computes the derivative a second time, which matters for the two counts below: each run
    // makes two perturbations and one restore, so two runs give 6.
    EXPECT_EQ(property->GetScalarDT(), property->CalculateScalarDT());
    // Each perturbation and the restore count, so the model recomputed.
    EXPECT_EQ(package.GetTemperatureCounter(), before + 6);
    // Two evaluations per run, one at each shifted temperature. Restoring the temperature does not
    // evaluate the model.
    EXPECT_EQ(property->scalarEvaluations, 4);
}

TEST_F(PropertyDerivativesTest, ScalarSecondTemperatureDerivativeLeavesTheInnerDerivativeAtTheLowerPoint)
{
    // The exact value is 2. The tolerance is looser than for the first derivative because a
    // difference of differences magnifies rounding errors.
    EXPECT_NEAR(property->CalculateScalarDT2(), 2.0, 1e-4);
    EXPECT_EQ(package.GetTemperature(), 300.0);
    // The second derivative runs the first one at two shifted temperatures, the lower one last,
    // and leaves that result behind. The step is 1e-5 of 300, so the value is 2 * 299.997 =
    // 599.994 and not 600. Callers needing the slope at the state itself must compute it again.
    EXPECT_NEAR(property->GetScalarDT(), 2.0 * (300.0 - 0.003), 1e-6);
    EXPECT_EQ(property->GetScalarDT2(), property->CalculateScalarDT2());
}

TEST_F(PropertyDerivativesTest, ScalarPressureDerivatives)
{
    EXPECT_NEAR(property->CalculateScalarDP(), 400.0, 1e-6);
    EXPECT_EQ(package.GetPressure(), 200.0);
    EXPECT_NEAR(property->CalculateScalarDP2(), 2.0, 1e-4);
    EXPECT_EQ(package.GetPressure(), 200.0);
    // Same effect as for temperature: the last inner run is at 200 - 0.002, which leaves 399.996.
    EXPECT_NEAR(property->GetScalarDP(), 2.0 * (200.0 - 0.002), 1e-6);
}

TEST_F(PropertyDerivativesTest, StepBelowTheSetterToleranceGivesZero)
{
    package.SetTemperature(0.0);
    // Zero is raised to the smallest temperature the setter allows. Steps are relative, so this
    // state has a step far below what the setter treats as a change.
    ASSERT_EQ(package.GetTemperature(), 1e-150);
    // Both evaluations see the same state, so their difference is exactly 0.
    EXPECT_EQ(property->CalculateScalarDT(), 0.0);
    EXPECT_EQ(package.GetTemperature(), 1e-150);
}

// Below 1 kPa the pressure setter's tolerance is relative, so a step of
// 1e-13 kPa at 1e-8 kPa moves the state and the slope is the model's.
TEST_F(PropertyDerivativesTest, PressureStepBelowOneKilopascalMovesTheState)
{
    package.SetTemperature(0.0);  // T^2 would swamp P^2 = 1e-16
    package.SetPressure(1e-8);
    // The slope is 2P = 2e-8. The tolerance is far smaller than that, so a result of 0 from a step
    // that was not taken would fail.
    EXPECT_NEAR(property->CalculateScalarDP(), 2e-8, 1e-12);
    EXPECT_EQ(package.GetPressure(), 1e-8);
}

TEST_F(PropertyDerivativesTest, UnclampedZeroOrNegativePressureIsRestoredExactly)
{
    // A zero state gives a zero step; the derivative is 0 rather than NaN.
    package.SetPressureUnclamped(0.0);
    EXPECT_EQ(property->CalculateScalarDP(), 0.0);
    EXPECT_EQ(package.GetPressure(), 0.0);
    const double* d = property->CalculateVectorDP();
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::isnan(d[i])) << i;

    package.SetPressureUnclamped(-5.0);
    // The returned derivative is ignored here and below: what counts is that a negative pressure
    // comes back exactly after the perturbations.
    property->CalculateScalarDP();
    EXPECT_EQ(package.GetPressure(), -5.0);
    property->CalculateVectorDP2();
    EXPECT_EQ(package.GetPressure(), -5.0);
}

TEST_F(PropertyDerivativesTest, VectorDerivativesFillTheirOwnArrays)
{
    const double T = 300.0, P = 200.0;
    struct Case {
        const char* name;
        // Pointers to members let one loop drive all four derivatives: derive computes, array
        // names the getter for the array that must have been filled.
        double* (TOVProperty::*derive)();
        double* (TOVProperty::*array)() const;
        double perCompound;  // derivative of T^2 P^2
        double tolerance;
    } cases[] = {
        {"dT", &TOVProperty::CalculateVectorDT, &TOVProperty::GetDTArray, 2 * T * P * P, 1e-8},
        {"dT2", &TOVProperty::CalculateVectorDT2, &TOVProperty::GetDT2Array, 2 * P * P, 1e-5},
        {"dP", &TOVProperty::CalculateVectorDP, &TOVProperty::GetDPArray, 2 * P * T * T, 1e-8},
        {"dP2", &TOVProperty::CalculateVectorDP2, &TOVProperty::GetDP2Array, 2 * T * T, 1e-5},
    };
    for (const auto& c : cases) {
        double* result = (property->*c.derive)();
        // The result is the property's own array, not a copy, and each kind of derivative has an
        // array to itself.
        EXPECT_EQ(result, (property->*c.array)()) << c.name;
        ASSERT_NE(result, nullptr) << c.name;
        for (int i = 0; i < 3; ++i) {
            // The term x_i depends on neither T nor P and drops out. For dT the common part is 2 *
            // 300 * 200^2 = 2.4e7, so the third compound expects 7.2e7.
            const double expected = (i + 1) * c.perCompound;
            EXPECT_NEAR(result[i], expected, c.tolerance * std::fabs(expected)) << c.name << " " << i;
        }
        EXPECT_EQ(package.GetTemperature(), T) << c.name;
        EXPECT_EQ(package.GetPressure(), P) << c.name;
    }
}

TEST(PropertyDerivatives, WithoutPackageOrArraysNothingIsComputed)
{
    // Without a package there is no state to shift. Scalar derivatives then return the marker
    // -12321 and vector derivatives a null pointer, so callers must test for both.
    TOVProperty orphan(nullptr, "TovSomeModel");
    EXPECT_EQ(orphan.CalculateScalarDT(), -12321.0);
    EXPECT_EQ(orphan.CalculateScalarDP2(), -12321.0);
    EXPECT_EQ(orphan.CalculateVectorDT(), nullptr);
    EXPECT_EQ(orphan.CalculateVectorDP2(), nullptr);

    // A package without compounds gave the property no arrays to fill.
    TOVPropertyPackage package;
    auto* property = new PolynomialProperty(&package, "TestPolynomial");
    package.AppendProperty(property);
    package.SetTemperature(300.0);
    // The check for arrays comes before any work: the temperature is not moved and the model is
    // not evaluated.
    EXPECT_EQ(property->CalculateVectorDT(), nullptr);
    EXPECT_EQ(package.GetTemperature(), 300.0);
    EXPECT_EQ(property->vectorEvaluations, 0);
}

TEST_F(PropertyDerivativesTest, FugacityDerivativesWithOnlyThePhaseTypeSetTheStateAndComputeNothing)
{
    const double given[3] = {0.1, 0.6, 0.3};
    int phaseOut = -1;
    // Pressure comes before temperature in this call, and swapping them would compile unnoticed.
    // The two integers after the composition are the phase type and the mode.
    property->CalculateFugacityDerivatives(150.0, 320.0, given, 1, 1, nullptr, nullptr, nullptr, nullptr, &phaseOut,
                                           nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(phaseOut, 1);
    EXPECT_EQ(package.GetPhaseType(), 1);
    EXPECT_EQ(package.GetTemperature(), 320.0);
    EXPECT_EQ(package.GetPressure(), 150.0);
    // The call leaves the package at the new state; the one set up by the fixture is not brought
    // back.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(package.GetComposition()[i], given[i]) << i;
    EXPECT_EQ(property->vectorEvaluations, 0);
    EXPECT_EQ(property->scalarEvaluations, 0);
}

TEST_F(PropertyDerivativesTest, FugacityDerivativesFillTheRequestedArrays)
{
    const double given[3] = {0.1, 0.6, 0.3};
    const double P = 150.0, T = 320.0;
    double value[3], dP[3], dT[3];
    int phaseOut = -1;
    // The pressure derivative is passed before the temperature derivative. The null between them
    // and the values skips the composition derivatives.
    property->CalculateFugacityDerivatives(P, T, given, 0, -1, dP, dT, nullptr, value, &phaseOut, nullptr, nullptr,
                                           nullptr, nullptr);
    for (int i = 0; i < 3; ++i) {
        // The value belongs to the given state, not to one of the shifted states used for the
        // derivatives.
        EXPECT_DOUBLE_EQ(value[i], (i + 1) * T * T * P * P + given[i]) << i;
        EXPECT_NEAR(dP[i], (i + 1) * 2 * P * T * T, 1e-8 * dP[i]) << i;
        EXPECT_NEAR(dT[i], (i + 1) * 2 * T * P * P, 1e-8 * dT[i]) << i;
    }
    // T, P and the phase type stay at the given values.
    EXPECT_EQ(package.GetTemperature(), T);
    EXPECT_EQ(package.GetPressure(), P);
    EXPECT_EQ(package.GetPhaseType(), 0);
}

TEST_F(PropertyDerivativesTest, CompositionDerivativeRowsAndCompositionRestore)
{
    // The second compound is absent on purpose. Steps are relative to the fraction, so its step is
    // zero and its row must be filled with zeros, not with the result of dividing by zero.
    const double given[3] = {0.4, 0.0, 0.6};
    double rows[3][3];
    // The function takes an array of row pointers, with one row for each perturbed compound, so a
    // plain two-dimensional array needs this detour.
    double* matrix[3] = {rows[0], rows[1], rows[2]};
    int phaseOut = -1;
    const int before = package.GetCompositionCounter();
    // T = P = 1 keeps the composition-free part of v small, so the differences stay exact.
    property->CalculateFugacityDerivatives(1.0, 1.0, given, 1, -1, nullptr, nullptr, matrix, nullptr, &phaseOut,
                                           nullptr, nullptr, nullptr, nullptr);
    // The set, n perturbations and the restore.
    EXPECT_EQ(package.GetCompositionCounter(), before + 3 + 2);
    // Compared exactly: the restore must put back the original fractions, not values that went
    // through another normalisation.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(package.GetComposition()[i], given[i]) << i;
    for (int j = 0; j < 3; ++j) EXPECT_EQ(rows[1][j], 0.0) << j;

    // v_j carries x_j: the row of compound l is d x'_j / d step.
    const double s = property->GetRelativeDerivativeStep();
    for (int l : {0, 2})
        for (int j = 0; j < 3; ++j) {
            // Fraction l is multiplied by 1 + s and all fractions are divided by the new sum 1 + s
            // x_l. The change divided by s is x_l (1 - x_l) / (1 + s x_l) for l itself and -x_j
            // x_l / (1 + s x_l) for the others. For l = 0 that is about 0.24, 0 and -0.24, so a
            // row adds up to zero.
            const double expected = j == l ? given[l] * (1.0 - given[l]) / (1.0 + s * given[l])
                                           : -given[j] * given[l] / (1.0 + s * given[l]);
            EXPECT_NEAR(rows[l][j], expected, 1e-4) << l << " " << j;
        }
}

TEST_F(PropertyDerivativesTest, ModeSelectsTheActiveConfigurationOnlyForZeroAndTwo)
{
    struct Case {
        int startConfiguration;
        int mode;
        int expected;
    } cases[] = {{0, 1, 0}, {2, 1, 2}, {0, 2, 2}, {2, 0, 0}, {2, -1, 2}, {0, 3, 0}};
    // Modes 0 and 2 are stored as the active configuration. For 1, -1 and 3 the expected value is
    // the start value, so an unknown mode must leave the earlier choice alone.
    for (const auto& c : cases) {
        package.SetActiveConfiguration(c.startConfiguration);
        int phaseOut = -1;
        property->CalculateFugacityDerivatives(200.0, 300.0, x, 1, c.mode, nullptr, nullptr, nullptr, nullptr,
                                               &phaseOut, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(package.GetActiveConfiguration(), c.expected) << c.startConfiguration << " mode " << c.mode;
    }
}

TEST_F(PropertyDerivativesTest, ZOutputsAreUndefinedWithoutTheStandardProperties)
{
    const double sentinel = 4.5;
    // The outputs start at 0 so that the marker must have been written by the call. The fourth
    // entry of term lies beyond the three compounds and guards against writing too far.
    double z = 0.0, dZdT = 0.0, dZdP = 0.0, term[4] = {0.0, 0.0, 0.0, sentinel};
    int phaseOut = -1;
    property->CalculateFugacityDerivatives(200.0, 300.0, x, 1, -1, nullptr, nullptr, nullptr, nullptr, &phaseOut, &z,
                                           &dZdT, &dZdP, term);
    EXPECT_EQ(z, -12321.0);
    EXPECT_EQ(dZdT, -12321.0);
    EXPECT_EQ(dZdP, -12321.0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(term[i], -12321.0) << i;
    EXPECT_EQ(term[3], sentinel);  // one entry per compound, no more
}

// A scalar model returning a fixed value, standing in for the package's
// Z-factor, expansivity and dP/dV properties.
class ConstantScalarProperty : public TOVProperty {
public:
    ConstantScalarProperty(TOVPropertyPackage* package, const std::string& name, double value)
        : TOVProperty(package, name), value_(value)
    {
    }
    double CalculateScalar() override { return scalarResult_ = value_; }

private:
    double value_;
};

TEST_F(PropertyDerivativesTest, ZOutputsComeFromTheStandardProperties)
{
    const double Z = 0.8, X = 0.004, Y = -250.0, P = 200.0, T = 300.0;
    // Each case leaves out one property or makes dP/dV zero. A missing expansivity or dP/dV spoils
    // only the derivative that uses it, whereas without Z nothing can be formed.
    struct Case {
        bool z, expansivity, dPdV;
        double dPdVValue;
        // From Z = PV/(RT): at constant P, dZ/dT = Z X - Z/T, here 0.0032 - 0.002667 = 0.000533.
        // At constant T, dZ/dP = Z/P + (P/(RT))/Y, here 0.004 - 0.000321 = 0.003679. A Y of 0
        // would divide by zero and yields -32767 instead, a marker different from the one for a
        // missing property.
        double expectedZ, expectedDZdT, expectedDZdP;
        bool termDefined;
    } cases[] = {
        {true, true, true, Y, Z, Z * X - Z / T, Z / P + (P / (8.31439 * T)) / Y, true},
        {true, false, true, Y, Z, -12321.0, Z / P + (P / (8.31439 * T)) / Y, true},
        {true, true, false, Y, Z, Z * X - Z / T, -12321.0, true},
        {true, true, true, 0.0, Z, Z * X - Z / T, -32767.0, true},  // flat isotherm
        {false, true, true, Y, -12321.0, -12321.0, -12321.0, false},
    };
    for (const auto& c : cases) {
        TOVPropertyPackage local;
        auto* model = new PolynomialProperty(&local, "TestPolynomial");
        local.AppendProperty(model);
        local.AppendProperty(new ConstantScalarProperty(&local, "TovZ", Z));
        local.AppendProperty(new ConstantScalarProperty(&local, "TovExpansivity", X));
        local.AppendProperty(new ConstantScalarProperty(&local, "TovDPdV", c.dPdVValue));
        // The numbers are positions in the order of appending: the polynomial is 0, then Z,
        // expansivity and dP/dV. All three are present in each case, so leaving out an index shows
        // that they are found through it and not by name.
        if (c.z) local.SetStdPropertyIndex(kStdZFactor, 1);
        if (c.expansivity) local.SetStdPropertyIndex(kStdDVdTp, 2);
        if (c.dPdV) local.SetStdPropertyIndex(kStdDPdVt, 3);
        for (int i = 0; i < 3; ++i) {
            local.NewCompound();
            local.AddCompound(i);
        }
        double z = 0.0, dZdT = 0.0, dZdP = 0.0, dP[3], term[3], termOwn[3];
        int phaseOut = -1;
        // Passing dP lets the term be checked below against the very derivatives it was built
        // from.
        model->CalculateFugacityDerivatives(P, T, x, 1, -1, dP, nullptr, nullptr, nullptr, &phaseOut, &z, &dZdT,
                                            &dZdP, term);
        EXPECT_DOUBLE_EQ(z, c.expectedZ);
        EXPECT_DOUBLE_EQ(dZdT, c.expectedDZdT);
        EXPECT_DOUBLE_EQ(dZdP, c.expectedDZdP);
        // Without the caller's dP array the term takes a fresh pressure derivative.
        model->CalculateFugacityDerivatives(P, T, x, 1, -1, nullptr, nullptr, nullptr, nullptr, &phaseOut, nullptr,
                                            nullptr, nullptr, termOwn);
        for (int j = 0; j < 3; ++j) {
            if (c.termDefined) {
                // The term is P dP_j + (1 - Z). With the large dP_j of this model the first part
                // dominates: for j = 0 it is 200 * 3.6e7 = 7.2e9, against 0.2 for the second.
                EXPECT_DOUBLE_EQ(term[j], P * dP[j] + (1.0 - Z)) << j;
                // The second call differentiates on its own, so the two results are compared
                // within a relative tolerance and not for equality.
                EXPECT_NEAR(termOwn[j], term[j], 1e-6 * std::fabs(term[j])) << j;
            } else {
                EXPECT_EQ(term[j], -12321.0) << j;
                EXPECT_EQ(termOwn[j], -12321.0) << j;
            }
        }
    }
}

}  // namespace property_derivatives_test
