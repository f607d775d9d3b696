/*
 * Computes density, viscosity and thermal conductivity of pure ammonia from a cubic equation of
 * state. Temperature gives the attraction parameter, a root solve gives the volume, and the
 * transport fits take either the density or a thermal-pressure term as their measure of how dense
 * the fluid is. The functions keep no state between calls.
 */
#include "models/cubic/AmmoniaPengRobinson.h"

#include <algorithm>
#include <cmath>

#include "foundation/CubicEOSKernels.h"
#include "models/cubic/CubicAlphaForms.h"
#include "models/cubic/CubicFamily.h"
#include "models/pengrobinson/PengRobinsonSupport.h"

namespace {

constexpr double kTc = 405.65;
constexpr double kAc = 461.1812303526612;
constexpr double kB = 0.02326523599407314;
constexpr double kMolarMass = 17.031;
constexpr double kC1 = 0.741957, kC2 = 0.0218228, kC3 = -0.0906792;

struct State {
    double s, a, V;
};

// sqrt(alpha): the polynomial to Tc, its exponential continuation above.
double SqrtAlpha(double Tr)
{
    // Tr = 1 itself belongs to the polynomial. AmmoniaThermalPressureTerm splits at the same
    // point, so value and slope come from the same form.
    return Tr <= 1.0 ? tov::PolynomialSqrtAlpha(kC1, kC2, kC3, Tr) : tov::ExtrapolatedSqrtAlpha(kC1, Tr);
}

// Needs T and P above zero, since both end up as divisors. V is in m3/kmol, without the volume
// shift.
State Solve(int selector, double T, double P)
{
    State st;
    st.s = SqrtAlpha(T / kTc);
    st.a = kAc * st.s * st.s;
    const double RT = tov::kCubicR * T;
    CubicZWork work = tov::PengRobinsonRootRecord();
    const double Z = SolveCubicZFactor(selector, 0, st.a * P / (RT * RT), kB * P / RT, st.a, kB, T, work);
    st.V = Z * RT / P;
    return st;
}

}  // namespace

double AmmoniaPengRobinsonDensity(int selector, double T, double P)
{
    const double s = SqrtAlpha(T / kTc);
    return tov::ShiftedPengRobinsonDensity(selector, T, P, kAc * s * s, kB, kMolarMass, -0.00265717,
                                           0.021991791232612606);
}

double AmmoniaThermalPressureTerm(int selector, double T, double P)
{
    const State st = Solve(selector, T, P);
    const double Tr = T / kTc;
    double ds, unused;
    if (Tr <= 1.0)
        tov::PolynomialSqrtAlphaDerivatives(kC1, kC2, kC3, T, kTc, ds, unused);
    else
        tov::ExtrapolatedSqrtAlphaDerivatives(kC1, T, Tr, ds, unused);
    const double V = st.V;
    // The equation's pressure differentiated at constant V; the slope of a is kAc times 2 s ds/dT.
    const double dPdT = tov::kCubicR / (V - kB) - kAc * 2.0 * st.s * ds / (V * V + 2.0 * kB * V - kB * kB);
    // Tends to 0 for a thin gas, where dP/dT approaches R/V.
    return V / tov::kCubicR * dPdT - 1.0;
}

// The selector comes last here but first in the sibling functions; swapped arguments would still
// compile through implicit conversions.
double AmmoniaViscosityFromDensity(double T, double P, int selector)
{
    const double d = AmmoniaPengRobinsonDensity(selector, T, P) / 235.0075893;
    const double tail = -0.00114222 + d * (0.000161051 + d * 0.0000122767);
    const double p = 0.0328611 + d * (-0.0346977 + d * (0.0146234 + d * (-0.000355493 + d * tail)));
    const double e = d * p;
    return 6.09037e-12 * T * T + 3.24387e-8 * T + d * e * e * e * e / 0.001310942912;
}

double AmmoniaViscosityClampedTP(int selector, double T, double P)
{
    // Clamped before the solve, so both mu0 and the term use the held state: 500 K is evaluated at
    // 474 K.
    T = std::clamp(T, 300.0, 474.0);
    P = std::clamp(P, 100.0, 30000.0);
    const double d = AmmoniaThermalPressureTerm(selector, T, P);
    const double mu0 = 4.1855e-8 * std::pow(T, 0.9806) / (1.0 + 30.8 / T);
    const double F = 1.008793268 + d * (0.743130151 + d * (-0.436245517 + d * (0.362193915 - 0.039445852 * d)));
    // A negative or NaN factor falls back to mu0.
    return F >= 0.0 ? mu0 * F : mu0;
}

double AmmoniaThermalConductivityClampedTP(int selector, double T, double P)
{
    // The lower bound also keeps the divisor of k0 positive; it would reach zero near 63 K.
    T = std::clamp(T, 300.0, 600.0);
    P = std::clamp(P, 100.0, 20000.0);
    const double d = AmmoniaThermalPressureTerm(selector, T, P);
    const double k0 = 0.0002894 * std::pow(T, 0.9548) / (1.0 + 653.0 / T - 45100.0 / (T * T));
    const double G = 0.997744335 + d * (1.075221926 + d * (1.409480589 + d * (-0.296858266 + 0.024425335 * d)));
    return G >= 0.0 ? k0 * G : k0;
}
