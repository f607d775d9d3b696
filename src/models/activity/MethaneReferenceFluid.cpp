/*
 * Evaluates closed-form methane correlations for density, dilute-gas viscosity, excess
 * conductivity and vapour pressure. The functions do not call each other: a caller passes the
 * density from the first into the conductivity.
 */
#include "models/activity/MethaneReferenceFluid.h"

#include <cmath>

#include "models/pengrobinson/PengRobinsonSupport.h"

namespace {

constexpr double kTc = 190.58;
constexpr double kTriple = 90.67;
constexpr double kMolarMass = 16.043;

}  // namespace

double MethaneReferenceDensity(int selector, double T, double P)
{
    const double Tr = T / kTc;
    // Both branches give 1 at Tr = 1, so the attraction term, which uses g squared, has no step at
    // Tc. At Tr = 0.81, g is 1.0396.
    const double g = Tr <= 1.0 ? 1.0 + 0.395915129 * (1.0 - std::sqrt(Tr))
                               : std::exp(-0.1652458904774502 * (1.0 - std::pow(Tr, -1.1979575645)));
    return tov::ShiftedPengRobinsonDensity(selector, T, P, 249.35614975596047 * g * g, 0.026775037009877573,
                                           kMolarMass, 0.0044118, 0.010766096040976905);
}

double MethaneDiluteGasViscosity(double T)
{
    static constexpr double c[9] = {2907741.307,  -3312874.033, 1608101.838, -433190.4871, 70624.8133,
                                    -7116.62075,  432.51744,    -14.4591121, 0.2037119479};
    const double t3 = std::cbrt(T);
    // Terms run from T^-1 to T^(5/3) in steps of T^(1/3).
    double power = 1.0 / T, sum = 0.0;
    for (double ci : c) {
        sum += ci * power;
        power *= t3;
    }
    return sum;
}

double MethaneExcessThermalConductivity(double T, double density)
{
    const double r = density / 1000.0;
    // At zero density both powers of r vanish, so F is 1 and the result is 0.
    const double F = std::exp(std::sqrt(r) * (r / 0.1628 - 1.0) * (0.35946850007 + 69.798412538 / T - 872.88332851 / (T * T)) +
                              std::pow(r, 0.1) * (12.471834689 - 984.62522975 / std::pow(T, 1.5)));
    return 0.001 * std::exp(85.67822264 / T - 7.197708227) * (F - 1.0);
}

double MethaneVapourPressure(double T)
{
    if (T < kTriple) return std::exp(14.1208 - 1057.07 / T);
    if (T > kTc) return std::exp(14.1837 - 1096.15 / T);
    // The factor is ln 10, as the correlation is in log10. It meets the outer forms closely: about
    // 11.7 kPa at 90.67 K and 4590 kPa at Tc.
    return std::exp(2.302585093 *
                    (13.7916 - 570.97 / T - 3.3373 * std::log10(T) + 2.1999e-9 * T + 0.000013096 * T * T));
}
