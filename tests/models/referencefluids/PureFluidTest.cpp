/*
 * Holds the pure-fluid equations of state, record loader, saturation solver and ancillary
 * equations to published tables, closed formulas, finite differences and second instances of the
 * same fluid. A test loads a catalogue fluid or feeds a short record string to LoadRecord, calls
 * the property methods and compares the outputs. The methods work in kelvin, kPa and mol/L, so
 * table values per kilogram are converted through the molar mass. Several tests change a loaded
 * fluid's equation or blocks on purpose, and the order of calls then matters because the
 * saturation state is cached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "models/referencefluids/CatalogueFluidTestSupport.h"
#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/Mixture.h"
#include "models/referencefluids/PureCPP.h"
#include "models/referencefluids/PureFEQ.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/ThermalConductivityRecord.h"
#include "foundation/Constants.h"

namespace {

using catalogtest::kWater;
using catalogtest::kAmmonia;
// Molar mass in g/mol. It turns the tables' kg/m3 into mol/L, e.g. 996.556 / 18.015268 = 55.3173,
// and molar heat capacities into kJ/(kg K).
constexpr double kWaterM = 18.015268;
using catalogtest::kPure;

using catalogtest::Load;

// Relative comparison. An expected value of zero leaves no tolerance at all, so it would demand an
// exact match.
void ExpectRel(double actual, double expected, double tol, const char* what)
{
    // The magnitude is needed because expected values may be negative, as in the residual table,
    // and a negative tolerance could never be met.
    EXPECT_NEAR(actual, expected, tol * std::fabs(expected)) << what;
}

// Within half a unit of the ninth significant digit, as the check tables print them.
void ExpectDigits(double actual, double expected, const char* what)
{
    // Size of one step in the ninth significant digit. For 1501.51914 the logarithm's floor is 3,
    // so the unit is 10^(3-8) = 1e-5; for 0.0992418352 it is 10^(-2-8) = 1e-10.
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 8.0);
    // The extra 1e-12 relative part keeps a value lying right at half a unit from failing on
    // rounding in the unit conversion.
    EXPECT_NEAR(actual, expected, 0.5 * unit + 1e-12 * std::fabs(expected)) << what;
}

}  // namespace

// IAPWS-95 table 6: residual part at 500 K and 838.025 kg/m3.
TEST(PureFEQ, WaterResidualMatchesHelmholtzCheckTable)
{
    auto water = Load(kWater);
    ASSERT_NE(water, nullptr);
    // Reduced by water's critical temperature and density: tau = 1.294192 and delta = 2.602562.
    // The table prints plain derivatives while ResidualPhi returns them times tau^i delta^j, hence
    // the factors in the rows below.
    const double tau = 647.096 / 500.0, delta = 838.025 / 322.0;
    struct Case {
        int i, j;
        double value;  // tau^i delta^j times the derivative
    } cases[] = {
        {0, 0, -0.342693206e1},
        {0, 1, -0.364366650 * delta},
        {0, 2, 0.856063701 * delta * delta},
        {1, 0, -0.581403435e1 * tau},
        {2, 0, -0.223440737e1 * tau * tau},
        {1, 1, -0.112176915e1 * tau * delta},
    };
    // Nine printed digits leave at most 5e-9 of relative rounding, so 1e-8 accepts the table's
    // rounding and little more.
    for (const Case& c : cases) ExpectRel(water->ResidualPhi(c.i, c.j, tau, delta, kPure), c.value, 1e-8, "phir");
}

// Covers the special cases in the residual terms: the critical point, vanishing density, and the
// number of coefficients stored per term.
TEST(PureFEQ, TermRules)
{
    auto water = Load(kWater);
    // delta exactly 1 in the nonanalytic terms stays finite; delta 1e-10 gives 0.
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) {
            // At tau = delta = 1 the distance from the critical point is zero, and derivatives of
            // the nonanalytic terms written out plainly would divide by it.
            EXPECT_TRUE(std::isfinite(water->ResidualPhi(i, j, 1.0, 1.0, kPure))) << i << j;
            // Here delta - 1 alone is zero, which is a separate case from the critical point
            // itself.
            EXPECT_TRUE(std::isfinite(water->ResidualPhi(i, j, 1.2, 1.0, kPure))) << i << j;
            // The comparison is exact. A plain sum would leave something of the order of delta, so
            // the result must come from a cutoff at low density.
            EXPECT_EQ(water->ResidualPhi(i, j, 1.3, 1e-10, kPure), 0.0);
        }
    // Four coefficients per term force gamma = 1 whatever the fifth column holds.
    const std::string head = "1 F 10. 100. 200. 300. 5000. 10. 0.1 0. OTH 300. 1. 0. 0. EOS FEQ 100. 500. 1000. 30. CPP 10. 100. 1. 20. "
                             "200. 0.1 300. 5000. 10. 300. 10. 8.314 2 ";
    PureFluid four, five;
    // Rows stay five numbers wide although the count says 4. The second term has a density
    // exponent of 1 in its exponential, so at delta = 0.7 a gamma of 0 taken literally would give
    // a factor of 1 instead of exp(-0.7) = 0.497, and the two fluids would differ.
    four.LoadRecord((head + "4 0 0 0 0 0.5 1. 1. 0. 0. -0.3 2. 2. 1. 0.").c_str());
    five.LoadRecord((head + "5 0 0 0 0 0.5 1. 1. 0. 1. -0.3 2. 2. 1. 1.").c_str());
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 3; ++j)
            EXPECT_DOUBLE_EQ(four.ResidualPhi(i, j, 1.1, 0.7, kPure), five.ResidualPhi(i, j, 1.1, 0.7, kPure)) << i << j;
}

// Builds an ideal heat capacity by hand, with three power terms and one Planck-Einstein term, so
// that each integral can be compared with a formula written out here.
TEST(PureCPP, EdgeRules)
{
    PureCPP cpp;
    cpp.R = cpp.Cred = 8.314;
    cpp.Tcp = 100.0;
    cpp.T0 = 300.0;
    cpp.rho0 = 0.04;
    // Power terms come first in the a and t arrays and Planck-Einstein terms follow, so index 3
    // (coefficient 2, temperature 1000 K) belongs to the second count.
    cpp.counts[0] = 3;
    cpp.counts[1] = 1;
    const double a[] = {3.5, 0.2, 0.1, 2.0}, t[] = {0.0, -1.0, 1.0, 1000.0};
    for (int k = 0; k < 4; ++k) {
        cpp.a[k] = a[k];
        cpp.t[k] = t[k];
    }
    // At T = 0 the reciprocal temperature and the power term of exponent -1 have no finite value;
    // the functions are expected to answer 0.
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(cpp.IdealPhi(i, 0, 0.0, 1.0), 0.0);
    EXPECT_EQ(cpp.IdealCp(0.0), 0.0);
    EXPECT_EQ(cpp.IdealEnthalpyIntegral(0.0), 0.0);
    EXPECT_EQ(cpp.IdealEntropyIntegral(0.0), 0.0);
    // At 4 K the Planck-Einstein term (1000 K) has u = 250: nothing.
    const double T = 4.0, x = T / 100.0;
    // With x = 0.04 the power terms give 3.5 + 5 + 0.004 = 8.504, so cp is about 70.70 J/(mol K).
    EXPECT_DOUBLE_EQ(cpp.IdealCp(T), 8.314 * (3.5 + 0.2 / x + 0.1 * x));
    // Exponent -1: logarithmic enthalpy integral; exponent 0: logarithmic entropy integral.
    const double T2 = 350.0;
    // Integrates cp from T0 = 300 K to 350 K. The general form T^(t+1)/(t+1) divides by zero at t
    // = -1, which is why that term needs a logarithm.
    const double hPower = 8.314 * (3.5 * (T2 - 300.0) + 0.2 * 100.0 * std::log(T2 / 300.0) + 0.1 * (T2 * T2 - 300.0 * 300.0) / (200.0));
    // The copy drops the Planck-Einstein term, since the expressions written here contain the
    // power terms alone.
    PureCPP powerOnly = cpp;
    powerOnly.counts[1] = 0;
    EXPECT_NEAR(powerOnly.IdealEnthalpyIntegral(T2), hPower, 1e-9 * hPower);
    // The entropy integrand is cp/T, so the term that needs the logarithm moves to exponent 0, and
    // the exponent -1 term is now an ordinary power.
    const double sPower = 8.314 * (3.5 * std::log(T2 / 300.0) + 0.2 * (1.0 / T2 - 1.0 / 300.0) * 100.0 / -1.0 + 0.1 * (T2 - 300.0) / 100.0);
    EXPECT_NEAR(powerOnly.IdealEntropyIntegral(T2), sPower, 1e-9 * std::fabs(sPower));
    // The density part of the ideal Helmholtz energy is ln(delta), and delta^2 times its second
    // derivative is -1 at any temperature.
    EXPECT_EQ(cpp.IdealPhi(0, 2, 500.0, 3.0), -1.0);
    // The ideal part is a function of temperature plus a function of density, so its mixed
    // derivatives vanish.
    EXPECT_EQ(cpp.IdealPhi(1, 1, 500.0, 3.0), 0.0);
}

// IAPWS-95 table 7: p, cv, w and entropy differences.
TEST(PureFluid, WaterSinglePhaseCheckTable)
{
    auto water = Load(kWater);
    struct Case {
        double T, rho, pMPa, cv, w, s;
    } cases[] = {
        {300, 996.5560, 0.992418352e-01, 0.413018112e+01, 0.150151914e+04, 0.393062643e+00},
        {300, 1005.308, 0.200022515e+02, 0.406798347e+01, 0.153492501e+04, 0.387405401e+00},
        {300, 1188.202, 0.700004704e+03, 0.346135580e+01, 0.244357992e+04, 0.132609616e+00},
        {500, 0.4350000, 0.999679423e-01, 0.150817541e+01, 0.548314253e+03, 0.794488271e+01},
        {500, 4.532000, 0.999938125e+00, 0.166991025e+01, 0.535739001e+03, 0.682502725e+01},
        {500, 838.0250, 0.100003858e+02, 0.322106219e+01, 0.127128441e+04, 0.256690919e+01},
        {500, 1084.564, 0.700000405e+03, 0.307437693e+01, 0.241200877e+04, 0.203237509e+01},
        {647, 358.0000, 0.220384756e+02, 0.618315728e+01, 0.252145078e+03, 0.432092307e+01},
        {900, 0.2410000, 0.100062559e+00, 0.175890657e+01, 0.724027147e+03, 0.916653194e+01},
        {900, 52.61500, 0.200000690e+02, 0.193510526e+01, 0.698445674e+03, 0.659070225e+01},
        {900, 870.7690, 0.700000006e+03, 0.266422350e+01, 0.201933608e+04, 0.417223802e+01},
    };
    // Taken from the first row, whose own entropy comparison then holds by construction; the other
    // ten rows test differences from it.
    double s0 = 0.0;
    for (const Case& c : cases) {
        // The table gives mass densities, while ThermoProperties takes molar ones.
        const double rho = c.rho / kWaterM;
        double P, e, h, s, Cv, Cp, w, mu;
        water->ThermoProperties(c.T, rho, kPure, P, e, h, s, Cv, Cp, w, mu);
        ExpectDigits(P / 1000.0, c.pMPa, "p");
        ExpectDigits(Cv / kWaterM, c.cv, "cv");
        // The speed of sound comes back in m/s already, so it needs neither the molar mass nor a
        // pressure factor.
        ExpectDigits(w, c.w, "w");
        // Entropies differ from the table's by the constant of the reference state;
        if (&c == &cases[0]) s0 = s / kWaterM - c.s;
        // the offset carries the first row's rounding (half a unit of 1e-9) as well.
        EXPECT_NEAR(s / kWaterM - s0, c.s, 0.5e-9 + 0.5 * std::pow(10.0, std::floor(std::log10(c.s)) - 8.0)) << "s at " << c.T;
    }
}

// Follows the solver through a normal liquid solution, a call that leaves the branch open, and a
// temperature under the equation's range.
TEST(PureFluid, DensitySolver)
{
    auto water = Load(kWater);
    double rho = 0.0;
    int ierr = -1;
    // The state is the first row of the check table, so the answer must be its density: 996.556
    // kg/m3, or 55.3173 mol/L. The phase argument 1 asks for the liquid root.
    water->DensityFromTP(300.0, 99.2418352, kPure, 1, 0, rho, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(rho, 55.31730, 5e-6);
    // Subcritical with no branch and no guess.
    rho = 7.0;
    // Below the critical temperature a pressure can have both a liquid and a vapour root. With
    // neither a phase nor a guess the call returns 201 and leaves rho as it was passed, which the
    // marker value 7.0 shows.
    water->DensityFromTP(400.0, 100.0, kPure, 0, 0, rho, ierr);
    EXPECT_EQ(ierr, 201);
    EXPECT_EQ(rho, 7.0);
    // More than 10 K below Tmin: solved, but flagged, and the AtTP value is undefined.
    const double x0[1] = {1.0};
    // Water's lower limit is 251.165 K, so 240 K lies 11.165 K under it.
    water->DensityFromTP(240.0, 1000.0, kPure, -1, 0, rho, ierr);
    EXPECT_EQ(ierr, 204);
    EXPECT_EQ(water->ZFactorAtTP(true, 240.0, 1000.0, x0), kUndefinedValue);
    // The same call inside the range gives a real value, so the undefined result above comes from
    // the temperature.
    EXPECT_GT(water->ZFactorAtTP(true, 300.0, 1000.0, x0), 0.0);
}

// Zero and near-zero density, where ln(rho) diverges and ratios such as P/(rho R T) become 0/0.
TEST(PureFluid, LowDensityLimits)
{
    auto water = Load(kWater);
    double P, e, h, s, Cv, Cp, w, mu;
    water->ThermoProperties(400.0, 0.0, kPure, P, e, h, s, Cv, Cp, w, mu);
    EXPECT_EQ(P, 0.0);
    // The chemical potential contains ln(rho), so it has no value at zero density, whereas
    // enthalpy and heat capacity have finite limits.
    EXPECT_EQ(mu, kUndefinedValue);
    EXPECT_TRUE(std::isfinite(h) && std::isfinite(Cp));
    Fluid::AllProperties all;
    water->AllThermoProperties(400.0, 0.0, kPure, all);
    // Computed directly this would be 0/0; the ideal-gas limit is expected instead.
    EXPECT_EQ(all.Z, 1.0);
    water->AllThermoProperties(400.0, 1e-9, kPure, all);
    // Agreement to a few units in the last place requires the ideal-gas expressions 1/T and 1/P,
    // because the real-gas correction at this density is far larger than that.
    EXPECT_DOUBLE_EQ(all.beta, 1.0 / 400.0);
    EXPECT_DOUBLE_EQ(all.kappa, 1.0 / all.P);
}

// Checks the melting and sublimation lines first, then the range limits and the codes CheckLimits
// gives beyond them.
TEST(PureFluid, MeltingSublimationAndLimits)
{
    auto ammonia = Load(kAmmonia);
    double P = 0.0;
    int ierr = -1;
    ammonia->MeltingPressure(250.0, P, ierr);
    EXPECT_EQ(ierr, 0);
    // The logarithmic form yields MPa and the factor 1000 makes it kPa: ln(250 / 195.49453) =
    // 0.2459, so P is about 623 MPa. It falls to zero at 195.49453 K.
    ExpectRel(P, 1000.0 * 2533.125 * std::log(250.0 / 195.49453), 1e-12, "ammonia melting");

    double Pih = 0.0, Phigh = 0.0;
    // Below the triple point water can melt at two pressures for one temperature, along ice Ih and
    // along a high-pressure ice, so two results come back.
    WaterMeltingPressure(260.0, Pih, Phigh);
    EXPECT_GT(Pih, 0.0);
    EXPECT_GT(Phigh, 0.0);
    WaterMeltingPressure(273.16, Pih, Phigh);
    // At 273.16 K the ice Ih line must end at the triple-point pressure, 0.611657 kPa.
    EXPECT_NEAR(Pih, 0.611657, 1e-6);
    auto water = Load(kWater);
    water->MeltingPressure(250.0, P, ierr);
    EXPECT_EQ(P, 0.0);
    // The single-valued call gives no pressure for water: it returns 0 with code 1.
    EXPECT_EQ(ierr, 1);
    // Sublimation ends at the triple point, so even 0.001 K above it must be reported.
    water->SublimationPressure(water->GetTriplePointTemperature() + 0.001, P, ierr);
    EXPECT_EQ(ierr, 15);

    double Tmin, Tmax, Dmax, Pmax;
    water->GetEquationLimits(0, Tmin, Tmax, Dmax, Pmax);
    EXPECT_EQ(Tmin, 251.165);
    ammonia->GetLimits("EOS", kPure, Tmin, Tmax, Dmax, Pmax);
    // A temperature moderately over Tmax gets a negative code, and one far over it a positive
    // code. The switch lies somewhere between 1.2 and 1.6 times Tmax.
    ammonia->CheckLimits("EOS", 1.2 * Tmax, 1.0, 100.0, kPure, Tmin, Tmax, Dmax, Pmax, ierr, nullptr);
    EXPECT_EQ(ierr, -1);
    ammonia->CheckLimits("EOS", 1.6 * Tmax, 1.0, 100.0, kPure, Tmin, Tmax, Dmax, Pmax, ierr, nullptr);
    EXPECT_EQ(ierr, 1);
    // The temperature is the one that gave -1 above; a density over Dmax takes precedence and the
    // code becomes 3.
    ammonia->CheckLimits("EOS", 1.2 * Tmax, 1.1 * Dmax, 100.0, kPure, Tmin, Tmax, Dmax, Pmax, ierr, nullptr);
    EXPECT_EQ(ierr, 3);
    ammonia->GetLimits("STN", kPure, Tmin, Tmax, Dmax, Pmax);
    // Surface tension has no density range, so the upper bound is a number too large to be
    // reached.
    EXPECT_EQ(Dmax, 9.99e99);
}

// Feeds short records to the loader: missing sections, a reference state given by one word,
// repeated sections and counts that are too large.
TEST(FluidRecord, LoaderRules)
{
    const std::string header = "7 F 10. 100. 200. 300. 5000. 10. 0.1 0. ";
    PureFluid bare;
    bare.LoadRecord((header + "OTH 300. 1. 0. 0.").c_str());
    EXPECT_EQ(bare.form, nullptr);
    EXPECT_EQ(bare.idealForm, nullptr);
    EXPECT_EQ(bare.surfaceTension, nullptr);
    EXPECT_EQ(bare.GetGasConstant(kPure), 8.314472);
    // With no equation loaded the residual part is 0, so callers get ideal-gas behaviour instead
    // of a null dereference.
    EXPECT_EQ(bare.ResidualPhi(0, 0, 1.0, 1.0, kPure), 0.0);

    PureFluid iir;
    iir.LoadRecord((header + "IIR").c_str());
    EXPECT_EQ(iir.referenceTemperature, 273.15);
    // A negative pressure cannot be a real reference pressure; here it marks the IIR convention.
    EXPECT_EQ(iir.referencePressure, -1.0);

    const std::string eos = "100. 500. 1000. 30. CPP 10. 100. 1. 20. 200. 0.1 300. 5000. 10. 300. 10. 8.314 1 5 0 0 0 0 ";
    PureFluid twice;
    twice.LoadRecord((header + "OTH 300. 1. 0. 0. CPP CPP 100. 500. 0. 0. 1. 8.314 1 0 0 0 0 0 0 3.5 0. "
                               "EOS FES " + eos + "0.5 1. 1. 0. 1. NUL 42 EOS FEQ " + eos + "0.25 1. 1. 0. 1.")
                          .c_str());
    ASSERT_NE(dynamic_cast<PureFEQ*>(twice.form), nullptr);
    ASSERT_NE(twice.idealForm, nullptr);
    // The record holds two EOS sections that differ in their coefficient, and the later one wins.
    // At delta = 0.5 it gives 0.25 * 0.5 = 0.125, where the first would give 0.25.
    EXPECT_DOUBLE_EQ(twice.ResidualPhi(0, 0, 1.0, 0.5, kPure), 0.25 * 0.5);
    EXPECT_EQ(twice.recordStatus, 0);

    PureFluid over;
    over.LoadRecord((header + "OTH 300. 1. 0. 0. EOS FEQ 100. 500. 1000. 30. CPP 10. 100. 1. 20. 200. 0.1 300. 5000. 10. 300. 10. 8.314 "
                              "73 5 0 0 0 0 1. 1. 1. 0. 1.")
                        .c_str());
    EXPECT_NE(over.recordStatus, 0);
    // A refused record must leave no equation behind, so the pointer stays null along with the
    // nonzero status.
    EXPECT_EQ(over.form, nullptr);
    PureFluid overCrit;
    overCrit.LoadRecord((header + "OTH 300. 1. 0. 0. EOS FEQ 100. 500. 1000. 30. CPP 10. 100. 1. 20. 200. 0.1 300. 5000. 10. 300. 10. "
                                  "8.314 1 5 21 12 0 0 1. 1. 1. 0. 1.")
                            .c_str());
    EXPECT_NE(overCrit.recordStatus, 0);
    PureFluid overCpp;
    overCpp.LoadRecord((header + "OTH 300. 1. 0. 0. CPP CPP 100. 500. 0. 0. 1. 8.314 21 0 0 0 0 0 0").c_str());
    EXPECT_NE(overCpp.recordStatus, 0);
    EXPECT_EQ(overCpp.idealForm, nullptr);
}

// Writing each shipped form back and reading it again gives the same form.
TEST(FluidRecord, ShippedRecordsRoundTrip)
{
    ASSERT_GE(CatalogueRecordCount(), 2);
    for (int i = 0; i < CatalogueRecordCount(); ++i) {
        PureFluid original;
        original.LoadRecord(CatalogueRecordAt(i));
        ASSERT_EQ(original.recordStatus, 0) << original.casNumber;
        ASSERT_NE(original.form, nullptr) << original.casNumber;
        const std::string feq = original.form->WriteRecord();
        const std::string cpp = original.idealForm->WriteRecord();
        PureFluid copy;
        // The catalogue record is loaded first so that both form objects exist; ReadRecord then
        // reads the written text into them.
        copy.LoadRecord(CatalogueRecordAt(i));
        copy.form->ReadRecord(feq.c_str());
        copy.idealForm->ReadRecord(cpp.c_str());
        // Comparing text with text tests the printed digits as well: a number that changed on
        // reading back would print differently.
        EXPECT_EQ(copy.form->WriteRecord(), feq) << original.casNumber;
        EXPECT_EQ(copy.idealForm->WriteRecord(), cpp) << original.casNumber;
    }
}

TEST(FluidCatalogue, Construction)
{
    Mixture mixture;
    EXPECT_TRUE(mixture.AddComponentFluid(kAmmonia));
    // Adding a fluid that is already there succeeds but creates no second component, as the count
    // of 1 shows.
    EXPECT_TRUE(mixture.AddComponentFluid(kAmmonia));
    EXPECT_EQ(mixture.componentCount, 1);
    // An unknown number is reported by each entry point in its own way: false, letter 0 and a null
    // pointer.
    EXPECT_FALSE(mixture.AddComponentFluid(1234567));
    EXPECT_EQ(GetCatalogueFormLetter(1234567), 0);
    EXPECT_EQ(CreateCatalogueFluid(1234567), nullptr);
    auto water = Load(kWater);
    ASSERT_NE(water, nullptr);
    EXPECT_NE(dynamic_cast<PureFEQ*>(water->form), nullptr);

    struct Case {
        int cas;
        double h, s;
    } cases[] = {{kAmmonia, 10045.0, 192.774}, {kWater, 9904.0, 188.834}};
    for (const Case& c : cases) {
        auto fluid = Load(c.cas);
        double P, e, h, s, Cv, Cp, w, A, G;
        // Ideal-gas entropy depends on pressure, so the density is chosen as P/(RT) for 100 kPa,
        // about 0.0403 mol/L. The enthalpy does not depend on it.
        fluid->IdealGasProperties(298.15, 100.0 / (fluid->GetGasConstant(kPure) * 298.15), kPure, P, e, h, s, Cv, Cp, w, A, G);
        EXPECT_NEAR(h, c.h, 1e-6) << c.cas;
        EXPECT_NEAR(s, c.s, 1e-3) << c.cas;
    }
}

// IAPWS-95 table 8.
TEST(FluidSaturation, WaterCheckTable)
{
    auto water = Load(kWater);
    struct Case {
        double T, pMPa, rl, rv;
    } cases[] = {
        {275, 0.698451167e-3, 0.999887406e3, 0.550664919e-2},
        {450, 0.932203564, 0.890341250e3, 0.481200360e1},
        {625, 0.169082693e2, 0.567090385e3, 0.118290280e3},
    };
    for (const Case& c : cases) {
        double P = 0.0, rl = 0.0, rv = 0.0, xl[2], xv[2];
        int ierr = -1;
        water->SaturationAtT(c.T, kPure, 1, P, rl, rv, xl, xv, ierr);
        ASSERT_EQ(ierr, 0) << c.T;
        ExpectRel(P, c.pMPa * 1000.0, 1e-6, "ps");
        ExpectRel(rl * kWaterM, c.rl, 1e-6, "rho'");
        ExpectRel(rv * kWaterM, c.rv, 1e-6, "rho''");
    }
}

// At the critical temperature both phases are one state. The second half shows that a repeated
// temperature is answered from the stored state.
TEST(FluidSaturation, CriticalPointAndCache)
{
    auto water = Load(kWater);
    double P = 0.0, rl = 0.0, rv = 0.0, xl[2], xv[2];
    int ierr = -1;
    water->SaturationAtT(647.096, kPure, 1, P, rl, rv, xl, xv, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(P, 22064.0);
    // The match is exact, whereas two separately iterated densities would hardly agree to the last
    // bit.
    EXPECT_EQ(rl, rv);
    // One millionth of a kelvin above the critical temperature there is no saturation state, and
    // the code is 121.
    water->SaturationAtT(647.096 + 1e-6, kPure, 1, P, rl, rv, xl, xv, ierr);
    EXPECT_EQ(ierr, 121);
    water->SaturationAtT(450.0, kPure, 1, P, rl, rv, xl, xv, ierr);
    const double first = P;
    water->form->Tred = 600.0;  // a changed equation is not seen through the cache
    // An impossible pressure as a marker: equality with the first result then proves that the call
    // wrote its output.
    P = -900.0;
    water->SaturationAtT(450.0 + 5e-10, kPure, 1, P, rl, rv, xl, xv, ierr);
    EXPECT_EQ(P, first);
}

// Ammonia at 300 K against tools/datagen/make_referencefluids.py (its own
// plain-Python evaluation of the 21-term equation, Python 3.11).
TEST(FluidSaturation, AmmoniaAgainstIndependentEvaluation)
{
    auto ammonia = Load(kAmmonia);
    double P = 0.0, rl = 0.0, rv = 0.0, xl[2], xv[2];
    int ierr = -1;
    ammonia->SaturationAtT(300.0, kPure, 1, P, rl, rv, xl, xv, ierr);
    ASSERT_EQ(ierr, 0);
    ExpectRel(P, 1061.70908848, 1e-6, "ps");
    ExpectRel(rl, 35.2298054343, 1e-6, "rho'");
    ExpectRel(rv, 0.484475142176, 1e-6, "rho''");
}

// Each fluid's caches are its own: alternating calls give the values of each alone.
TEST(FluidCatalogue, TwoFluidsAlternate)
{
    auto water = Load(kWater);
    auto ammonia = Load(kAmmonia);
    auto waterAlone = Load(kWater);
    auto ammoniaAlone = Load(kAmmonia);
    const double x0[1] = {1.0};
    for (double T : {300.0, 350.0, 400.0}) {
        // Both fluids are asked at the same temperature and pressure, so a cache shared between
        // them and keyed on these would hand water's state to ammonia.
        const double hw = water->EnthalpyAtTP(true, T, 2000.0, x0);
        const double ha = ammonia->EnthalpyAtTP(true, T, 2000.0, x0);
        // Exact equality is fair because each fluid and its twin go through the same sequence of
        // temperatures.
        EXPECT_EQ(hw, waterAlone->EnthalpyAtTP(true, T, 2000.0, x0));
        EXPECT_EQ(ha, ammoniaAlone->EnthalpyAtTP(true, T, 2000.0, x0));
    }
}

// Every shipped record loads and reproduces a published value of its
// source: the normal boiling point (saturation pressure 101.325 kPa there),
// or for carbon dioxide the triple-point pressure.
TEST(FluidCatalogue, ShippedRecordsReproducePublishedValues)
{
    struct Case {
        // The CAS number with its hyphens dropped, so 7440-37-1 becomes 7440371.
        int cas;
        double T, P;
        double tol = 3e-4;  // half a unit of 0.001 K; 5e-4 for values given to 0.01 K
    } cases[] = {
        {7440371, 87.302, 101.325}, {74828, 111.667, 101.325}, {7727379, 77.355, 101.325}, {7782447, 90.188, 101.325},
        {811972, 247.076, 101.325}, {75105, 221.499, 101.325}, {124389, 216.592, 517.95},  {kWater, 373.124, 101.325},
        {kAmmonia, 239.823, 101.325},
        // Normal boiling points as the papers of the equations give them.
        {106978, 272.660, 101.325},  {74840, 184.569, 101.325},  {78784, 300.98, 101.325, 5e-4},   {75285, 261.401, 101.325},
        {74986, 231.036, 101.325},   {75694, 296.858, 101.325},  {76131, 320.735, 101.325},  {76142, 276.741, 101.325},
        {76164, 195.06, 101.325, 5e-4},    {75718, 243.398, 101.325},  {2837890, 261.187, 101.325}, {75730, 145.10, 101.325, 5e-4},
        {1717006, 305.20, 101.325, 5e-4},  {75683, 264.03, 101.325, 5e-4},   {420462, 225.909, 101.325}, {76197, 236.36, 101.325, 5e-4},
        {75456, 232.340, 101.325},   {431890, 256.81, 101.325, 5e-4},  {75467, 191.132, 101.325},  {115253, 267.175, 101.325},
        // The modified BWR equations of R123 and R152a, evaluated as BWR fluids.
        {306832, 300.973, 101.325},  {75376, 249.127, 101.325},
    };
    for (const Case& c : cases) {
        auto fluid = Load(c.cas);
        ASSERT_NE(fluid, nullptr) << c.cas;
        double P = 0.0, rl = 0.0, rv = 0.0, xl[2], xv[2];
        int ierr = -1;
        fluid->SaturationAtT(c.T, kPure, 1, P, rl, rv, xl, xv, ierr);
        EXPECT_EQ(ierr, 0) << c.cas;
        EXPECT_NEAR(P, c.P, c.tol * c.P) << c.cas;
    }
}

namespace {

// The IAPWS (1992) auxiliary equations of the saturation line of water.
void FillWaterAncillaries(PureFluid& water)
{
    // Fills one ancillary block. The word selects the equation's form, and the count must fit the
    // block's fixed arrays because the copies below do not check it.
    auto fill = [&](PureFluid::AncillaryBlock& b, const char* word, double reducing, std::initializer_list<double> a,
                    std::initializer_list<double> t) {
        b.word = word;
        b.Tred = 647.096;
        b.reducingValue = reducing;
        b.count = static_cast<int>(a.size());
        std::copy(a.begin(), a.end(), b.a);
        std::copy(t.begin(), t.end(), b.t);
    };
    fill(water.psBlock, "PS5", 22064.0, {-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502},
         {1.0, 1.5, 3.0, 3.5, 4.0, 7.5});
    // The published exponents are thirds, such as 16/3 and 43/3. Their numerators are stored, so
    // the DL2 form has to supply the division by 3; the vapour block below follows the same rule.
    fill(water.dlBlock, "DL2", 322.0 / kWaterM, {1.99274064, 1.09965342, -0.510839303, -1.75493479, -45.5170352, -6.74694450e5},
         {1.0, 2.0, 5.0, 16.0, 43.0, 110.0});
    fill(water.dvBlock, "DV4", 322.0 / kWaterM, {-2.03150240, -2.68302940, -5.38626492, -17.2991605, -44.7586581, -63.9201063},
         {1.0, 2.0, 4.0, 9.0, 18.5, 35.5});
    // A pure fluid has one saturation pressure, so the liquid line reuses the vapour block. The
    // copy must come after psBlock is filled, and only the word changes.
    water.plBlock = water.psBlock;
    water.plBlock.word = "PL5";
}

}  // namespace

// The inverse ancillaries return the temperature the forward equations were evaluated at.
TEST(PureFluid, InverseAncillaries)
{
    auto water = Load(kWater);
    FillWaterAncillaries(*water);
    double P = 0.0;
    int ierr = -1;
    // Tests the coefficients just filled in at the normal boiling point before anything is
    // inverted.
    water->EvaluateVaporPressureAncillary(373.124, P, ierr);
    EXPECT_NEAR(P, 101.325, 0.01);
    // The last temperature is about 0.2 K below the critical one, where the densities change
    // steeply with temperature and inversion is hardest.
    for (double T0 : {300.0, 450.0, 646.9}) {
        struct Case {
            int kind;
            double value;
        } cases[4];
        int e = 0;
        cases[0].kind = 0;
        water->EvaluateVaporPressureAncillary(T0, cases[0].value, e);
        cases[1].kind = 1;
        water->EvaluateLiquidDensityAncillary(T0, cases[1].value, e);
        cases[2].kind = 2;
        water->EvaluateVaporDensityAncillary(T0, cases[2].value, e);
        // Liquid pressure is kind 4; the numbering does not run on from 2.
        cases[3].kind = 4;
        water->EvaluateLiquidPressureAncillary(T0, cases[3].value, e);
        for (const Case& c : cases) {
            double T = 0.0;
            ierr = -1;
            water->AncillaryTemperature(c.kind, c.value, kPure, T, ierr, nullptr);
            EXPECT_EQ(ierr, 0) << c.kind << " " << T0;
            EXPECT_NEAR(T, T0, 1e-6) << c.kind << " " << T0;
        }
        double T = 0.0;
        water->TemperatureFromVaporPressure(cases[0].value, kPure, T, ierr, nullptr);
        EXPECT_NEAR(T, T0, 1e-6);
        water->TemperatureFromLiquidPressure(cases[3].value, kPure, T, ierr, nullptr);
        EXPECT_NEAR(T, T0, 1e-6);
        // One method serves both branches and has to tell them apart by the value: liquid
        // densities lie above the critical 17.87 mol/L and vapour densities below it.
        water->TemperatureFromDensityAncillary(cases[1].value, kPure, T, ierr, nullptr);
        EXPECT_NEAR(T, T0, 1e-6);
        water->TemperatureFromDensityAncillary(cases[2].value, kPure, T, ierr, nullptr);
        EXPECT_NEAR(T, T0, 1e-6);
    }
}

// Inputs outside the invertible range come first. The block changes come last, because they stay
// in this fluid for the calls that follow.
TEST(PureFluid, InverseAncillaryBounds)
{
    auto water = Load(kWater);
    FillWaterAncillaries(*water);
    const double Ttp = water->GetTriplePointTemperature();
    double T = 0.0;
    int ierr = 0;
    water->TemperatureFromVaporPressure(0.5 * water->GetTriplePointPressure(), kPure, T, ierr, nullptr);
    EXPECT_EQ(ierr, 2);
    // Below the triple-point pressure the answer is held at the triple-point temperature, together
    // with code 2.
    EXPECT_EQ(T, Ttp);
    // 23000 kPa is above the critical pressure of 22064 kPa, so no saturation temperature exists.
    water->TemperatureFromVaporPressure(23000.0, kPure, T, ierr, nullptr);
    EXPECT_EQ(ierr, 141);
    water->TemperatureFromDensityAncillary(1.01 * water->GetTriplePointLiquidDensity(), kPure, T, ierr, nullptr);
    EXPECT_EQ(ierr, 141);
    water->psBlock.word = "NBS";
    water->TemperatureFromVaporPressure(1000.0, kPure, T, ierr, nullptr);
    EXPECT_EQ(ierr, 0);
    // For this word the method answers with the critical temperature and no error, whatever the
    // ancillary coefficients would say.
    EXPECT_EQ(T, 647.096);
    // No usable liquid-pressure model: the forward equation's code comes back.
    water->plBlock.word = " ";
    water->TemperatureFromLiquidPressure(1000.0, kPure, T, ierr, nullptr);
    EXPECT_EQ(ierr, 100);
    // A flat liquid density cannot be inverted.
    water->dlBlock.count = 0;
    // 20 mol/L is above the critical density and so goes to the liquid equation, whose terms have
    // just been removed. Its slope is then zero at every temperature.
    water->TemperatureFromDensityAncillary(20.0, kPure, T, ierr, nullptr);
    EXPECT_EQ(ierr, 124);
    EXPECT_EQ(T, -9999990.0);
}

// A repeat within 1e-9 K returns the cached state even after the equation
// changed; a step just past the window sees the change.
TEST(FluidSaturation, RepeatWithinWindowIgnoresChangedData)
{
    auto water = Load(kWater);
    double P = 0.0, rl = 0.0, rv = 0.0, xl[2], xv[2];
    int ierr = -1;
    water->SaturationAtT(450.0, kPure, 1, P, rl, rv, xl, xv, ierr);
    ASSERT_EQ(ierr, 0);
    const double P0 = P, rl0 = rl, rv0 = rv;
    // Moves the reducing temperature by 0.45 %, enough to shift the saturation pressure far beyond
    // the solver's tolerance.
    water->form->Tred = 650.0;
    P = 0.0;
    water->SaturationAtT(450.0 + 0.9e-9, kPure, 1, P, rl, rv, xl, xv, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(P, P0);
    EXPECT_EQ(rl, rl0);
    EXPECT_EQ(rv, rv0);
    P = 0.0;
    // Whether the stored temperature is 450 K or was moved by the previous call to 450 K + 0.9e-9,
    // this step is at least 1.1e-9 K away and so outside the window.
    water->SaturationAtT(450.0 + 2e-9, kPure, 1, P, rl, rv, xl, xv, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_GT(std::fabs(P - P0), 1e-3 * P0);
}

// Tokens that belong to no section (words, numbers, a quoted text) are
// stepped over wherever they stand between sections.
TEST(FluidRecord, StrayTokensBetweenSections)
{
    const std::string header = "7 F 10. 100. 200. 300. 5000. 10. 0.1 0. OTH 300. 1. 0. 0. ";
    const std::string sections[] = {
        "MLT ML1 100. 500. 100. 1000. 1. 0. 0. 0. 0. 0. 2. 1.5",
        "EOS FEQ 100. 500. 1000. 30. CPP 10. 100. 1. 20. 200. 0.1 300. 5000. 10. 300. 10. 8.314 2 5 0 0 0 0 0.5 1. 1. 0. 1. "
        "-0.2 2. 2. 1. 1.",
        "CPP CPP 100. 500. 0. 0. 300. 8.314 1 1 0 0 0 0 0 3.5 0. 2. 600.",
        "STN ST1 100. 300. 1 0.05 1.25",
        "VIS VS1 100. 500. 1000. 30. 1 CI0 0.4 200. 1. 1. 1. 0.5 0 0 0 0 0 0 0 NUL",
        "TCX TC1 100. 500. 1000. 30. 1 0 300. 0.001 1. 0. 0 0 NUL",
    };
    // Both records carry the same sections. The second also has words, plain and exponent numbers
    // and a quoted text between them, and must load to the same fluid.
    std::string clean = header, stray = header + "NUL 42 ";
    for (const std::string& s : sections) {
        clean += s + " ";
        stray += s + " NUL 42 NH3 -7.5e-3 \"a quoted text\" ";
    }
    PureFluid a, b;
    a.LoadRecord(clean.c_str());
    b.LoadRecord(stray.c_str());
    ASSERT_NE(a.form, nullptr);
    ASSERT_NE(b.form, nullptr);
    ASSERT_NE(b.idealForm, nullptr);
    EXPECT_EQ(b.recordStatus, 0);
    EXPECT_EQ(b.form->WriteRecord(), a.form->WriteRecord());
    EXPECT_EQ(b.idealForm->WriteRecord(), a.idealForm->WriteRecord());
    double Pa = 0.0, Pb = 0.0;
    int e = 0;
    a.MeltingPressure(200.0, Pa, e);
    b.MeltingPressure(200.0, Pb, e);
    EXPECT_EQ(Pb, Pa);
    // Rules out both fluids agreeing just because neither has a melting line.
    EXPECT_NE(Pb, 0.0);
    ASSERT_NE(b.surfaceTension, nullptr);
    EXPECT_EQ(b.surfaceTension->sigma[0], 0.05);
    ASSERT_NE(b.viscosity, nullptr);
    // The viscosity section ends in a NUL of its own and a stray NUL follows. The reader has to
    // take the first as part of the section and step over the second.
    EXPECT_EQ(b.viscosity->closingWord, "NUL");
    EXPECT_EQ(b.viscosity->t[0], 0.5);
    ASSERT_NE(b.conductivity, nullptr);
    EXPECT_EQ(b.conductivity->enhancementWord, "NUL");
    EXPECT_EQ(b.conductivityWord, "TC1");
}

// The slope and curvature of the vapour-pressure equation against central
// differences, for the exponential (PS5) and the linear square-root (PS2) forms.
TEST(PureFluid, VaporPressureSlopeAndCurvature)
{
    auto water = Load(kWater);
    FillWaterAncillaries(*water);
    for (const char* word : {"PS5", "PS2", "PS4"}) {
        // The same coefficients are run through each form. They describe water only in the PS5
        // form, but that does not matter: the derivatives need to fit the function they belong to.
        water->psBlock.word = word;
        for (double T : {300.0, 500.0, 640.0}) {
            // A wider step for the second difference keeps rounding out of it.
            const double h = 1e-3, h2 = 2e-2;
            double Pm, P0, Pp, Pmm, Ppp, slope, curvature;
            int e = 0;
            water->EvaluateVaporPressureAncillary(T - h, Pm, e);
            water->EvaluateVaporPressureAncillary(T + h, Pp, e);
            water->EvaluateVaporPressureAncillary(T - h2, Pmm, e);
            water->EvaluateVaporPressureAncillary(T, P0, e);
            water->EvaluateVaporPressureAncillary(T + h2, Ppp, e);
            // At 640 K the widest step reaches 640.02 K, still below the critical temperature, so
            // the differences never cross the end of the curve.
            water->VaporPressureSlope(T, slope, e);
            EXPECT_EQ(e, 0);
            water->VaporPressureCurvature(T, curvature, e);
            ExpectRel(slope, (Pp - Pm) / (2 * h), 1e-6, word);
            // A second difference divides by h2 squared and loses more digits than the first,
            // hence the looser tolerance.
            ExpectRel(curvature, (Ppp - 2 * P0 + Pmm) / (h2 * h2), 1e-4, word);
        }
    }
    double value = 0.0;
    int ierr = 0;
    water->VaporPressureSlope(700.0, value, ierr);
    EXPECT_EQ(ierr, 121);
    // Above the critical temperature the output is the block's reducing pressure and not a slope,
    // so callers have to look at the code before using the value.
    EXPECT_EQ(value, 22064.0);
}
