/*
 * Checks the gasification enthalpy, entropy and heat capacities, which follow the NASA ideal-gas
 * values in the vapour and are pieced together from gas-like, liquid and solid forms in a
 * condensed phase. The fixture overwrites compound fields with simple numbers so that the steps at
 * the boiling and freezing points can be computed by hand. Tables of joining values must be ready
 * before the heats of vaporisation are read, so the tests calculate a scalar first. The last test
 * uses the shipped compound data instead.
 */
#include "models/idealgas/TovGasificationEnthalpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/OtherEosTestSupport.h"

namespace {

using eostest::NamedPackage;

// A gasification package of water and n-decane with liquid, solid and
// vaporisation fields of round numbers, so the phase-change joints show.
class GasificationThermal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.ok) << p.message;
        // Water is index 0 and n-decane index 1, the order in which the temperatures below are
        // listed.
        ASSERT_TRUE(p.Add({"Water", "n-Decane"}));
        const double tf[2] = {273.15, 243.5}, tb[2] = {373.15, 447.3};
        for (int i = 0; i < 2; ++i) {
            p.SetRow("FreezingPoint", i, tf[i]);
            p.SetRow("NormalBoilingPoint", i, tb[i]);
            // Gives 6000 for water and 28000 for n-decane; the latter is the step expected at
            // n-decane's freezing point.
            p.SetRow("EnthalpyOfFusion", i, 6000.0 + 22000.0 * i);
            p.SetRow("LiquidHeatCapacityA", i, 80.0 + 200.0 * i);
            p.SetRow("LiquidHeatCapacityB", i, -0.05);
            p.SetRow("LiquidHeatCapacityC", i, 2e-4);
            p.SetRow("LiquidHeatCapacityD", i, -1e-7);
            p.SetRow("EnthalpyOfVapourizationA", i, 52000.0 + 30000.0 * i);
            p.SetRow("EnthalpyOfVapourizationB", i, 647.1 - 30.0 * i);
            p.SetRow("EnthalpyOfVapourizationN", i, 0.38);
            p.SetRow("SolidHeatCapacityA", i, 10.0 + 100.0 * i);
            p.SetRow("SolidHeatCapacityB", i, 0.1);
            p.SetRow("SolidHeatCapacityC", i, 1e-5);
            p.SetRow("SolidHeatCapacityTmin", i, 150.0);
            // The solid range ends at the freezing point, so the mean solid heat capacity covers
            // 150 K up to the point where the solid form begins.
            p.SetRow("SolidHeatCapacityTmax", i, tf[i]);
        }
        // The fields were overwritten after the compounds had been added, so the three classes are
        // notified again to make them work from the new numbers.
        for (const char* cls : {"TovGasificationEnthalpy", "TovGasificationEntropy", "TovGasificationCp"})
            p.Property(cls)->OnCompoundAdded(1);
    }
    // The default composition is pure n-decane, so the scalar is that compound's own value. The
    // call leaves the package at this state, which later vector reads in a test depend on.
    double At(const char* cls, double T, int phase, std::vector<double> x = {0.0, 1.0})
    {
        p.SetState(T, 101.325, x, phase);
        return p.Scalar(cls);
    }
    NamedPackage p{"Gasification"};
};

TEST_F(GasificationThermal, VapourTakesTheNASAScalar)
{
    for (auto [cls, nasa] : {std::pair{"TovGasificationEnthalpy", "TOVNASAEnthalpy"},
                             std::pair{"TovGasificationEntropy", "TOVNASAEntropy"},
                             std::pair{"TovGasificationCp", "TOVNASACp"}}) {
        // The comparison is exact: in the vapour the class must return the NASA scalar itself, not
        // a sum formed again.
        p.SetState(500.0, 300.0, {0.3, 0.7}, 0);
        EXPECT_EQ(p.Scalar(cls), p.Scalar(nasa)) << cls;
    }
}

TEST_F(GasificationThermal, EnthalpyAndEntropyJoinAtBothPhaseChanges)
{
    const double Tb = 447.3, Tf = 243.5;
    // The cast to the common base gives access to the table state and the heat of vaporisation,
    // which the general property type does not offer here.
    auto* h = dynamic_cast<TovGasificationThermalBase*>(p.Property("TovGasificationEnthalpy"));
    auto* s = dynamic_cast<TovGasificationThermalBase*>(p.Property("TovGasificationEntropy"));
    ASSERT_NE(h, nullptr);
    ASSERT_NE(s, nullptr);
    // At Tb exactly the liquid form, equal to the gas-like value less DHvb.
    p.SetState(Tb, 101.325, {0.0, 1.0}, 0);
    const double qTb = p.Vector("TOVNASAEnthalpy")[1];
    const double rTb = p.Vector("TOVNASAEntropy")[1];
    // These calls come before the check of TablesReady because calculating is what gets the tables
    // ready; the heats of vaporisation are read after that.
    const double hTb = At("TovGasificationEnthalpy", Tb, 1), sTb = At("TovGasificationEntropy", Tb, 1);
    ASSERT_TRUE(h->TablesReady() && s->TablesReady());
    EXPECT_NEAR(hTb, qTb - h->HeatOfVaporisation(1), 1e-6);
    // Just above the boiling point the same heat is still subtracted from the gas-like value, so
    // the enthalpy has no jump there while the phase stays liquid.
    EXPECT_NEAR(At("TovGasificationEnthalpy", Tb + 1e-7, 1), qTb - h->HeatOfVaporisation(1), 1e-3);
    EXPECT_NEAR(sTb, rTb - s->HeatOfVaporisation(1) / Tb, 1e-8);
    // At Tf the liquid form; just below, the solid form less the heat of fusion.
    const double hLiquid = At("TovGasificationEnthalpy", Tf, 1);
    const double sLiquid = At("TovGasificationEntropy", Tf, 1);
    // Crossing the freezing point downwards drops the enthalpy by 28000 and the entropy by 28000 /
    // 243.5, about 115.
    EXPECT_NEAR(At("TovGasificationEnthalpy", Tf - 1e-7, 1), hLiquid - 28000.0, 1e-3);
    EXPECT_NEAR(At("TovGasificationEntropy", Tf - 1e-7, 1), sLiquid - 28000.0 / Tf, 1e-6);
    // The solid heat capacity is the mean over its range.
    const double cs = TovGasificationThermalBase::MeanSolidHeatCapacity(110.0, 0.1, 1e-5, 150.0, Tf);
    EXPECT_NEAR(At("TovGasificationCp", 200.0, 1), cs, 1e-12);
    // The solid heat capacity is one constant, so the enthalpy over 10 K changes by exactly ten
    // times its value.
    EXPECT_NEAR(At("TovGasificationEnthalpy", 200.0, 1) - At("TovGasificationEnthalpy", 190.0, 1), 10.0 * cs, 1e-6);
    // Between Tf and Tb the liquid polynomial; above Tb the slope of the
    // gas-like enthalpy, the ideal-gas Cp.
    const double Tl = 400.0, T = 500.0;
    // At 400 K the terms are 280 - 20 + 32 - 6.4 = 285.6.
    EXPECT_NEAR(At("TovGasificationCp", Tl, 1), 280.0 - 0.05 * Tl + 2e-4 * Tl * Tl - 1e-7 * Tl * Tl * Tl, 1e-10);
    // The package now stays at 500 K, so the NASA vector on the next line is read at the same
    // temperature.
    const double cpAbove = At("TovGasificationCp", T, 1);
    EXPECT_NEAR(cpAbove, p.Vector("TOVNASACp")[1], 1e-10);
    // The two points lie 1 K apart, so their difference is already the slope and needs no
    // division.
    EXPECT_NEAR(cpAbove, (At("TovGasificationEnthalpy", T + 0.5, 1) - At("TovGasificationEnthalpy", T - 0.5, 1)),
                1e-4 * std::fabs(cpAbove));
}

TEST_F(GasificationThermal, HeatOfVaporisationForms)
{
    using B = TovGasificationThermalBase;
    // With an exponent of zero the last argument decides: false returns the 40000 unchanged, true
    // returns 0.
    EXPECT_EQ(B::HeatOfVaporisationAtTb(700.0, 40000.0, 650.0, 0.0, false), 40000.0);
    EXPECT_EQ(B::HeatOfVaporisationAtTb(700.0, 40000.0, 650.0, 0.0, true), 0.0);
    // Here 1 - 700 / 650 is negative, and a fractional power of it would be NaN, so the result
    // must be 0.
    EXPECT_EQ(B::HeatOfVaporisationAtTb(700.0, 40000.0, 650.0, 0.38, false), 0.0);
    // The regular case is 40000 × 0.3846^0.38, about 27,800.
    EXPECT_NEAR(B::HeatOfVaporisationAtTb(400.0, 40000.0, 650.0, 0.38, true), 40000.0 * std::pow(1 - 400.0 / 650.0, 0.38),
                1e-9);
}

TEST_F(GasificationThermal, TableBuildLeavesThePackageTemperature)
{
    for (const char* cls : {"TovGasificationEnthalpy", "TovGasificationEntropy"}) {
        // The notice of an added compound comes first so that the tables are built inside the
        // Scalar call below, a build that must put 321 K back afterwards.
        p.Property(cls)->OnCompoundAdded(0);
        p.SetState(321.0, 101.325, {0.5, 0.5}, 1);
        p.Scalar(cls);
        EXPECT_EQ(p.Package().GetTemperature(), 321.0) << cls;
    }
}

TEST_F(GasificationThermal, CvIsTheHeatCapacityPolynomialLessTheIdealGas)
{
    for (int i = 0; i < 2; ++i) {
        p.SetRow("HeatCapacityA", i, 70.0 + 10.0 * i);
        p.SetRow("HeatCapacityB", i, 0.01);
        p.SetRow("HeatCapacityC", i, 0.0);
        p.SetRow("HeatCapacityD", i, 0.0);
        p.SetRow("HeatCapacityTmin", i, 200.0);
        p.SetRow("HeatCapacityTmax", i, 600.0);
    }
    p.SetState(300.0, 101.325, {0.4, 0.6}, 1);
    // At 300 K the polynomials give 73 and 83, so the mixture Cp is 29.2 + 49.8 = 79. The
    // temperature lies inside the 200 to 600 K range set above.
    const double cp = 0.4 * (70.0 + 3.0) + 0.6 * (80.0 + 3.0);
    // The gas constant is taken off as well as the NASA Cp, so this result is a difference from
    // the ideal gas and not a full Cv.
    EXPECT_NEAR(p.Scalar("TovGasificationCv"), cp - p.Scalar("TOVNASACp") - 8.31439, 1e-9);
}

TEST(GasificationPackage, BuiltInTextMapsTheGasificationClasses)
{
    NamedPackage p("Gasification");
    ASSERT_TRUE(p.ok) << p.message;
    ASSERT_TRUE(p.Add({"Water", "Nitrogen", "Carbon Dioxide"}));
    // Lookup by standard role must lead to the gasification class, while the ideal-gas Cp role
    // stays with the NASA class.
    EXPECT_EQ(p.Package().GetStdProperty(kStdEnthalpy)->Name(), "TovGasificationEnthalpy");
    EXPECT_EQ(p.Package().GetStdProperty(kStdIdealGasCp)->Name(), "TOVNASACp");
    EXPECT_EQ(p.Package().GetStdProperty(kStdLnFugacityCoefficient)->Name(), "TovGasificationLnFugacityCoefficient");
    p.SetState(1200.0, 2000.0, {0.2, 0.5, 0.3}, 0);
    eostest::ExpectMappedPropertiesFinite(p);
    // The shipped liquid, solid and vaporisation fields: liquid water's
    // enthalpy rises by about its heat capacity per kelvin.
    for (const char* name : {"Gasification", "Gasification_2010"}) {
        // A new package per name keeps the shipped fields, untouched by the fixture's numbers.
        NamedPackage w(name);
        ASSERT_TRUE(w.Add({"Water", "n-Decane"}));
        w.SetState(300.0, 101.325, {0.5, 0.5}, 1);
        eostest::ExpectMappedPropertiesFinite(w);
        // Sets pure liquid water at T before reading the enthalpy, so two calls 1 K apart give the
        // heat capacity directly, near 75.3 kJ/(kmol K).
        const auto enthalpy = [&](double T) {
            w.SetState(T, 101.325, {1.0, 0.0}, 1);
            return w.Package().GetStdProperty(kStdEnthalpy)->CalculateScalar();
        };
        EXPECT_NEAR(enthalpy(331.0) - enthalpy(330.0), 75.3, 1.5) << name;
    }
}

}  // namespace
