/*
 * Computes transport properties, surface tension and a heat capacity difference from closed-form
 * correlations, and supplies the texts of these methods and of the text-only ones. An Estimate
 * tests inputs for the missing value, forms reduced quantities such as T/Tc, evaluates the
 * correlation in its own units and converts to the unit named in its text; it ends in Finite
 * unless it returns early. The methods do not call each other, so the caller passes on
 * intermediate results, such as the gas viscosity the Chung conductivity needs. Two methods keep
 * temperature-free terms in a mutable memo to spare repeated powers.
 */
#include "compounds/TOVSimpleEstimator.h"

#include <cmath>

#include "foundation/Constants.h"

// The comparison is exact, so it must see the raw inputs: once the missing value has been scaled
// or divided it is no longer recognised. NaN equals nothing and passes here; it is left to Finite.
// An empty list counts as nothing missing.
bool TOVSimpleEstimator::AnyMissing(std::initializer_list<double> inputs)
{
    for (double v : inputs)
        if (v == kUndefinedValue) return true;
    return false;
}

// Folds infinities and NaN from zero divisors, logarithms or fractional powers of negative numbers
// into the one missing value, so callers have a single value to test. It checks no physical range:
// a negative or zero result passes unchanged.
double TOVSimpleEstimator::Finite(double value)
{
    return std::isfinite(value) ? value : kUndefinedValue;
}

// Expands to the three text getters of one class, which the header must already declare. The
// expansion brings its own braces, so the uses take no semicolon, and adjacent literals in the
// last argument join into one description.
#define TOV_ESTIMATOR_TEXTS(Class, name, credit, description)            \
    std::string Class::GetName() const { return name; }                  \
    std::string Class::GetCredit() const { return credit; }              \
    std::string Class::GetDescription() const { return description; }

// The order of inputs in a description need not be the argument order of Estimate: the Zuo-Stenby
// text puts the acentric factor last, while its Estimate takes it second.
TOV_ESTIMATOR_TEXTS(TOVLeeKeslerPc, "Lee-Kesler Critical Pressure", "Correlation of B. I. Lee and M. G. Kesler",
                    "Input values = Normal Boiling Point (K) and Standard Liquid Density at 60 F in kg/m3.\n"
                    "Output value = Critical Pressure in kPa\n"
                    "Original reference = Properties of Oils and Natural Gases\n")
TOV_ESTIMATOR_TEXTS(TOVLeeKeslerTc, "Lee-Kesler Critical Temperature", "Correlation of B. I. Lee and M. G. Kesler",
                    "Input values = Normal Boiling Point (K) and Standard Liquid Density at 60 F in kg/m3.\n"
                    "Output value = Critical Temperature in K\n"
                    "Original reference = Properties of Oils and Natural Gases\n")
TOV_ESTIMATOR_TEXTS(TOVLeeKeslerOmega, "Lee-Kesler Acentric Factor", "Correlation of B. I. Lee and M. G. Kesler",
                    "Input values = Normal Boiling Point (K), Standard Liquid Density at 60 F in kg/m3, "
                    "Critical Temperature (K) and Critical Pressure (kPa).\n"
                    "Output value = Acentric Factor\n"
                    "Original reference = Lee and Kesler, AIChE Journal 21 (1975)\n")
TOV_ESTIMATOR_TEXTS(TOVLeeKeslerIgCp, "Lee-Kesler Ideal Gas Cp", "Correlation of M. G. Kesler and B. I. Lee",
                    "Input values = Normal Boiling Point (K), Standard Liquid Density at 60 F in kg/m3, "
                    "Acentric Factor and Molecular Weight.\n"
                    "Output value = Ideal Gas Heat Capacity coefficients in kJ/kmol K\n"
                    "Original reference = Kesler and Lee, Hydrocarbon Processing 55 (1976)\n")
TOV_ESTIMATOR_TEXTS(TOVLeeKeslerVP, "Lee-Kesler Vapour Pressure", "Correlation of B. I. Lee and M. G. Kesler",
                    "Input values = Critical Temperature (K), Critical Pressure (kPa) and Acentric Factor.\n"
                    "Output value = Extended Antoine Vapour Pressure coefficients (kPa, K)\n"
                    "Original reference = Lee and Kesler, AIChE Journal 21 (1975)\n")
TOV_ESTIMATOR_TEXTS(TOVKatzFiroozabadiSD, "Katz-Firoozabadi Standard Liquid Density",
                    "Correlation of D. L. Katz and A. Firoozabadi",
                    "Input values = Normal Boiling Point (K).\n"
                    "Output value = Standard Liquid Density at 60 F in kg/m3\n"
                    "Original reference = Katz and Firoozabadi, Journal of Petroleum Technology (1978)\n")
TOV_ESTIMATOR_TEXTS(TOVTwuMW, "Twu Molecular Weight Method", "Correlation of C. H. Twu",
                    "Input values = Normal Boiling Point (K) and Standard Liquid Density at 60 F in kg/m3.\n"
                    "Output value = Molecular Weight\n"
                    "Original reference = Twu, Fluid Phase Equilibria 16 (1984)\n")
TOV_ESTIMATOR_TEXTS(TOVAPI4A3p1, "API Procedure 4A3.1 Critical Volume", "Procedure of the API Technical Data Book",
                    "Input values = Critical Temperature (K), Critical Pressure (kPa) and Acentric Factor.\n"
                    "Output value = Critical Volume in m3/kmol\n"
                    "Original reference = API Technical Data Book, Petroleum Refining\n")
TOV_ESTIMATOR_TEXTS(TovDefinitionZc, "Definition Critical Compressibility", "Definition of the compressibility factor",
                    "Input values = Critical Temperature (K), Critical Pressure (kPa) and Critical Volume (m3/kmol).\n"
                    "Output value = Critical Compressibility Factor\n")
TOV_ESTIMATOR_TEXTS(KYRRiazi242Omega,
                    "Acentric factor for n-alkanes, n-alkylcyclopentanes, n-alkylcyclohexanes and n-alkylbenzenes",
                    "Correlation of M. R. Riazi",
                    "Input values = Molecular Weight and Chemical Family code (AA, GA, HA or AR).\n"
                    "Output value = Acentric Factor\n"
                    "Original reference = Riazi, Characterization and Properties of Petroleum Fractions (2005)\n")
TOV_ESTIMATOR_TEXTS(TOVCOSTALDCharacteristicVolume, "COSTALD Characterisitic Volume",
                    "Correlation of R. W. Hankinson and G. H. Thomson",
                    "Input values = Molecular Weight, Standard Liquid Density at 60 F in kg/m3, SRK Acentric Factor "
                    "and Critical Temperature (K).\n"
                    "Output value = COSTALD Characteristic Volume in m3/kmol\n"
                    "Original reference = Hankinson and Thomson, AIChE Journal 25 (1979)\n")
TOV_ESTIMATOR_TEXTS(TovPitzerEnthalpyOfVaporization, "Pitzer Enthalpy of Vaporization",
                    "Corresponding-states correlation after K. S. Pitzer",
                    "Input values = Critical Temperature (K), Acentric Factor and Temperature (K).\n"
                    "Output value = Enthalpy of Vaporization in kJ/kmol\n"
                    "Original reference = Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids\n")
TOV_ESTIMATOR_TEXTS(TovPitzerSolubilityParameter, "Solubility Parameter using Pitzer's enthalpy of vaporization",
                    "Corresponding-states correlation after K. S. Pitzer",
                    "Input values = Critical Temperature (K), Acentric Factor and Liquid Molar Volume (m3/kmol).\n"
                    "Output value = Solubility Parameter in (kJ/m3)^0.5\n")
TOV_ESTIMATOR_TEXTS(KYRTwuOmega, "Twu's method for acentric factor", "Correlation of C. H. Twu",
                    "Input values:  Normal Boiling Point (K), Liquid Density at 60 F (kg/m3), Tc in K and Pc in kPa\n"
                    "Output values: Acentric factor")
TOV_ESTIMATOR_TEXTS(TovStielThodosGasViscosity, "Stiel and Thodos Non-Polar Dilute Gas Viscosity",
                    "Correlation of L. I. Stiel and G. Thodos",
                    "Input values = Temperature (K), Molecular Weight, Critical Temperature (K) and Critical "
                    "Pressure (kPa).\n"
                    "Output value = Dilute Gas Viscosity in Pa s\n"
                    "Original reference = Stiel and Thodos, AIChE Journal 7 (1961)\n")
TOV_ESTIMATOR_TEXTS(TovChungLowPViscosity, "Chung Low Pressure Gas Viscosity Method",
                    "Correlation of T.-H. Chung and co-workers",
                    "Input values = Temperature (K), Molecular Weight, Critical Temperature (K), Critical Pressure "
                    "(kPa), Critical Volume (m3/kmol), Acentric Factor, Dipole Moment (C m) and Association "
                    "Factor.\n"
                    "Output value = Low Pressure Gas Viscosity in Pa s\n"
                    "Original reference = Chung, Lee and Starling, Industrial and Engineering Chemistry "
                    "Fundamentals 23 (1984)\n")
TOV_ESTIMATOR_TEXTS(TovChungLowPTCond, "Chung Low Pressure Gas Thermal Conductivity Method",
                    "Correlation of T.-H. Chung and co-workers",
                    "Input values = Temperature (K), Molecular Weight, Critical Temperature (K), Acentric Factor, "
                    "Ideal Gas Cv (kJ/kmol K) and Gas Viscosity (Pa s).\n"
                    "Output value = Low Pressure Gas Thermal Conductivity in W/m K\n"
                    "Original reference = Chung, Lee and Starling, Industrial and Engineering Chemistry "
                    "Fundamentals 23 (1984)\n")
TOV_ESTIMATOR_TEXTS(TovLetsouStielViscosity, "Letsou-Stiel Liquid Viscosity Method",
                    "Correlation of A. Letsou and L. I. Stiel",
                    "Input values = Temperature (K), Critical Temperature (K), Critical Pressure (kPa), Molecular "
                    "Weight and Acentric Factor.\n"
                    "Output value = Liquid Viscosity in Pa s\n"
                    "Original reference = Letsou and Stiel, AIChE Journal 19 (1973)\n")
TOV_ESTIMATOR_TEXTS(TovAPIp12A1p2, "API Procedure 12A1.2", "Procedure of the API Technical Data Book",
                    "Input values = Temperature (K), exponent n, constant C, Standard Liquid Density (kg/m3), "
                    "Molecular Weight and Critical Temperature (K).\n"
                    "Typical values: n = 1.001 and C = 1.676e-3 for straight hydrocarbons, n = 0.7717 and "
                    "C = 4.079e-3 for branched ones.\n"
                    "Output value = Liquid Thermal Conductivity in W/m K\n"
                    "Original reference = API Technical Data Book, Petroleum Refining\n")
TOV_ESTIMATOR_TEXTS(TovAPIp12B1p5, "API procedure 12B1.5", "Procedure of the API Technical Data Book",
                    "Input values = Temperature (K), Molecular Weight, Critical Temperature (K), Critical Pressure "
                    "(kPa) and Ideal Gas Cp (kJ/kmol K).\n"
                    "Output value = Low Pressure Gas Thermal Conductivity in W/m K\n"
                    "Original reference = API Technical Data Book, Petroleum Refining\n")
TOV_ESTIMATOR_TEXTS(TovBrockBirdSurfaceTension, "Brock and Bird Corresponding States Surface Tension",
                    "Correlation of J. R. Brock and R. B. Bird",
                    "Input values = Temperature (K), Normal Boiling Point (K), Critical Temperature (K) and Critical "
                    "Pressure (kPa)\n"
                    "Output value = Surface Tension in N/m\n"
                    "Original reference = Brock and Bird, AIChE Journal 1 (1955)\n")
TOV_ESTIMATOR_TEXTS(TovZuoStenbySurfaceTension, "Zuo and Stenby Corresponding States Surface Tension",
                    "Correlation of Y.-X. Zuo and E. H. Stenby",
                    "Input values = Temperature (K), Critical Temperature (K) and Critical Pressure (kPa)\n"
                    "and Acentric Factor.\n"
                    "Output value = Surface Tension in N/m\n"
                    "Original reference = Zuo and Stenby, Canadian Journal of Chemical Engineering 75 (1997)\n")
TOV_ESTIMATOR_TEXTS(RowlinsonResidualLiquidCp, "Rowlinson Liquid Heat Capacity Residual",
                    "Corresponding-states correlation of J. S. Rowlinson",
                    "Input values = Temperature (K), Critical Temperature (K) and Acentric Factor.\n"
                    "Output value = Ideal Gas minus Liquid Heat Capacity in kJ/kmol K\n"
                    "Original reference = Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids\n")

#undef TOV_ESTIMATOR_TEXTS

KYRTwuOmega::KYRTwuOmega()
    : A(10.2005), B(-10.6317), C(-5.58058), D(2.09167), E(-2.09167), F(1.70214), G(0.4312)
{
}

double TovStielThodosGasViscosity::Estimate(double T, double M, double Tc, double Pc) const
{
    if (AnyMissing({T, M, Tc, Pc})) return kUndefinedValue;
    // The reduced viscosity depends on Tr alone, and the compound enters through xi. At Tr = 1 the
    // sum is 4.61 - 1.302 + 0.034 + 0.1, about 3.44.
    const double Tr = T / Tc;
    const double reduced =
        4.61 * std::pow(Tr, 0.618) - 2.04 * std::exp(-0.449 * Tr) + 1.94 * std::exp(-4.058 * Tr) + 0.1;
    // The order of the key is free but must be the same for Find and Keep. Any further quantity
    // used in xi has to join the key, or a hit would return the term of another compound.
    const double in[3] = {Tc, M, Pc};
    // Estimate is const yet writes the memo, so threads sharing one object need their own locking.
    double xi;
    if (const double* kept = xi_.Find(in)) {
        xi = kept[0];
    } else {
        // Pc is taken in atmospheres here. With Tc = 64, M = 4 and Pc = 810.6 kPa (8 atm) the
        // factors are 2, 0.5 and 0.25, so xi = 0.25.
        xi = std::pow(Tc, 1.0 / 6.0) * std::pow(M, -0.5) * std::pow(Pc / 101.325, -2.0 / 3.0);
        xi_.Keep(in, {xi});
    }
    // The quotient is in micropoise; 1e-7 turns it into Pa s.
    return Finite(reduced / xi * 1e-7);
}

double TovChungLowPViscosity::Estimate(double T, double M, double Tc, double Pc, double Vc, double omega,
                                       double dipole, double kappa) const
{
    if (AnyMissing({M, Tc, Pc, Vc, omega, dipole, kappa})) return kUndefinedValue;
    // Dimensionless temperature for the collision integral. A missing T makes it negative for a
    // positive Tc; the fractional power below is then NaN and Finite returns the missing value.
    const double Ts = 1.2593 * T / Tc;
    // Fit of the collision integral, which falls as temperature rises; at Ts = 1 it is about 1.16
    // + 0.24 + 0.19 = 1.59.
    const double collision =
        1.16145 * std::pow(Ts, -0.14874) + 0.52487 * std::exp(-0.7732 * Ts) + 2.16178 * std::exp(-2.43787 * Ts);
    // Dipole moment in debye; the reduced dipole enters to the fourth power.
    const double debye = dipole / 3.336e-30;
    // Pc goes from kPa to bar to suit the constant 52.46. A zero dipole makes u zero and removes
    // the polar term from Fc.
    const double u = 52.46 * debye * debye * (Pc / 100.0) / (Tc * Tc);
    // Compounds without polarity or association need dipole and kappa given as 0, since a missing
    // value ends the estimate above. Then just the shape term is left: omega = 0.2 gives Fc =
    // 0.945.
    const double Fc = 1.0 - 0.2756 * omega + 0.059035 * std::pow(u, 4.0) + kappa;
    // The factor 1000 takes Vc from m3/kmol to cm3/mol, and the leading constant already contains
    // the step from micropoise to Pa s.
    return Finite(4.0785e-6 * Fc * std::sqrt(M * T) / (std::pow(1000.0 * Vc, 2.0 / 3.0) * collision));
}

double TovChungLowPTCond::Estimate(double T, double M, double Tc, double omega, double Cv, double viscosity) const
{
    // A viscosity that could not be estimated arrives as the missing value and is passed on as
    // such.
    if (AnyMissing({M, Tc, omega, Cv, viscosity})) return kUndefinedValue;
    // Heat capacity beyond the translational 1.5 R. For a monatomic gas, with Cv = 12.47, alpha is
    // 0 and psi becomes 1 whatever beta and Z are.
    const double alpha = Cv / 8.31439 - 1.5;
    const double beta = 0.7862 - 0.7109 * omega + 1.3168 * omega * omega;
    const double Tr = T / Tc;
    const double Z = 2.0 + 10.5 * Tr * Tr;
    const double psi =
        1.0 + alpha * (0.215 + 0.28288 * alpha - 1.061 * beta + 0.26665 * Z) / (0.6366 + beta * Z + 1.061 * alpha * beta);
    // M / 1000 is in kg/mol, matching R in J/(mol K). With psi = 1, a viscosity of 2e-5 and M = 40
    // this gives 0.0156 W/(m K).
    return Finite(3.75 * psi * viscosity * 8.31439 / (M / 1000.0));
}

double TovLetsouStielViscosity::Estimate(double T, double Tc, double Pc, double M, double omega) const
{
    if (AnyMissing({Tc, Pc, M, omega})) return kUndefinedValue;
    const double Tr = T / Tc;
    // Pc is in bar. Tc = 64, M = 4 and Pc = 100 kPa give 64 / 64 / 1 and so xi = 1; the constant
    // 0.176 that belongs to the term is applied in the return line.
    const double xi = std::pow(Tc / (M * M * M) / std::pow(Pc / 100.0, 4.0), 1.0 / 6.0);
    const double simple = (2.648 - 3.725 * Tr + 1.309 * Tr * Tr) * 0.001;
    // Acentric correction to the simple-fluid part; it vanishes at omega = 0. Both parts are in
    // centipoise once divided by 0.176 xi, and the leading 0.001 below makes that Pa s.
    const double deviation = omega * (7.425 - 13.39 * Tr + 5.933 * Tr * Tr) * 0.001;
    return Finite(0.001 * (simple + deviation) / (0.176 * xi));
}

double TovAPIp12A1p2::Estimate(double T, double n, double C, double density, double M, double Tc) const
{
    if (AnyMissing({T, n, C, density, M, Tc})) return kUndefinedValue;
    // Must come before the power of 1 - T/Tc, which would be NaN above Tc. The caller therefore
    // gets a true 0 near and above the critical point, not the missing value.
    if (T / Tc >= 0.99999) return 0.0;
    // Reference state 528 R (293.3 K).
    const double Tx = 528.0 / (1.8 * Tc);
    // Tx follows from Tc alone, so these three inputs fix both kept terms. T, C and density stay
    // outside the memo and are applied afresh on each call.
    const double in[3] = {M, n, Tc};
    double powMn, reference;
    if (const double* kept = terms_.Find(in)) {
        powMn = kept[0];
        reference = kept[1];
    } else {
        powMn = std::pow(M, n);
        // For Tc at or below 293.3 K the reference state is not below critical and the power has
        // no use. The 0 stored then is a placeholder: the same test on Tx below keeps it from
        // being a divisor.
        reference = Tx < 1.0 ? 3.0 + 20.0 * std::pow(1.0 - Tx, 2.0 / 3.0) : 0.0;
        terms_.Keep(in, {powMn, reference});
    }
    // Temperature correction relative to the reference state, equal to 1 at T = 293.3 K. For Tc =
    // 586.7 K, Tx is 0.5 and the reference 15.6; at T = 0.875 Tc the numerator is 3 + 20 * 0.25 =
    // 8, so g is about 0.51.
    const double g = Tx < 1.0 ? (3.0 + 20.0 * std::pow(1.0 - T / Tc, 2.0 / 3.0)) / reference : 1.0;
    // Molar volume in ft3/lbmol, result from Btu/(h ft F) to W/(m K).
    return Finite(powMn * C * g / ((M / density) / 0.062427961) * 1.731);
}

double TovAPIp12B1p5::Estimate(double T, double M, double Tc, double Pc, double idealGasCp) const
{
    if (AnyMissing({T, M, Tc, Pc, idealGasCp})) return kUndefinedValue;
    const double base = 14.52 * T / Tc - 5.14;
    // Below Tr of about 0.354 the base is negative and its fractional power would be NaN, so h is
    // set to 1. At Tr = 0.905 the base is about 8 and h about 4.
    const double h = base < 0.0 ? 1.0 : std::pow(base, 2.0 / 3.0);
    // The correlation wants Pc in atmospheres and Tc in degrees Rankine, hence 101.325 and 1.8.
    const double denominator = std::pow(101.325 / Pc, 2.0 / 3.0) * std::sqrt(M) * std::pow(1.8 * Tc, 1.0 / 6.0);
    // Dividing by 4.1865 gives Cp in Btu/(lbmol F), and 1.731 takes the conductivity from Btu/(h
    // ft F) to W/(m K).
    return Finite((idealGasCp / 4.1865) * 0.000267 * h / denominator * 1.731);
}

double TovBrockBirdSurfaceTension::Estimate(double T, double Tb, double Tc, double Pc) const
{
    if (AnyMissing({T, Tb, Tc, Pc})) return kUndefinedValue;
    // Near and above Tc the two phases merge and the tension is 0; leaving here also keeps a
    // negative base out of the 11/9 power.
    if (T / Tc >= 0.99999) return 0.0;
    const double Tbr = Tb / Tc;
    // Pc is in atmospheres here but in bar in the next line. Tbr = 0.6 and Pc = 3000 kPa give a
    // bracket of 6.08 and q of about 0.45. With Tb equal to Tc the division fails and Finite
    // returns the missing value.
    const double q = (1.0 + Tbr * std::log(Pc / 101.325) / (1.0 - Tbr)) * 0.9076 * 0.132 - 0.279;
    return Finite(std::cbrt(Tc) * std::pow(Pc / 100.0, 2.0 / 3.0) * q * std::pow(1.0 - T / Tc, 11.0 / 9.0) / 1000.0);
}

double TovZuoStenbySurfaceTension::Estimate(double T, double omega, double Tc, double Pc) const
{
    if (AnyMissing({T, omega, Tc, Pc})) return kUndefinedValue;
    const double Tr = T / Tc;
    if (Tr >= 0.99999) return 0.0;
    // The two reference fluids (methane and n-octane), each reduced by its
    // own critical constants.
    const double L1 = std::log(40.52 * std::pow(1.0 - Tr, 1.287) / 73.86740703 + 1.0);
    // The 1.0 added inside both logarithms keeps them defined as the tension goes to 0; it is
    // taken off again as L - 1.0.
    const double L2 = std::log(52.095 * std::pow(1.0 - Tr, 1.21548) / 70.64704059 + 1.0);
    // Linear in the acentric factor between the logarithms: omega = 0.011 gives the first fluid,
    // 0.399 the second and 0.205 the midpoint. Values outside this span extrapolate.
    const double L = std::exp(L1 + (L2 - L1) * (omega - 0.011) / 0.388);
    const double s = std::cbrt(Tc) * std::pow(Pc / 100.0, 2.0 / 3.0) * (L - 1.0) / 1000.0;
    // The second branch keeps the result from going negative when extrapolation brings L to 1 or
    // below. NaN also fails the test, stays NaN through exp and becomes the missing value.
    return Finite(s > 0.0 ? s : std::exp(-s) - 1.0);
}

double RowlinsonResidualLiquidCp::Estimate(double T, double Tc, double omega) const
{
    if (AnyMissing({Tc, omega})) return kUndefinedValue;
    const double Tr = T / Tc;
    // Written as a negated test so that a NaN Tr is rejected as well; 1 - Tr is then positive for
    // both divisions below.
    if (!(Tr < 1.0)) return kUndefinedValue;
    const double x = 1.0 - Tr;
    // The minus sign makes this ideal gas minus liquid, so negative results are normal and a
    // missing one must be told by its value, not its sign. For omega = 0 and Tr = 0.5 the bracket
    // is 1.45 + 0.9 = 2.35 and the result -19.5.
    return Finite(-8.31439 * (1.45 + 0.45 / x + 0.25 * omega * (17.11 + 25.2 * std::cbrt(x) / Tr + 1.742 / x)));
}
