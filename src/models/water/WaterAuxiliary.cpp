/*
 * Evaluates fitted closed-form correlations for water: permittivity, saturated-liquid density,
 * vapour pressure, viscosity, conductivity and heat of vaporisation. The two density functions
 * share one clamped reduced temperature and take their coefficients from the caller, usually the
 * constant record here. Vapour pressure and its slope, like the heat of vaporisation and its
 * derivative, are value and derivative pairs, so a change to one formula or branch limit must be
 * made in both.
 */
#include "models/water/WaterAuxiliary.h"

#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"

namespace {

// Saturated-liquid density coefficients of the 1992 supplementary release on
// saturation properties; exponents kept to 14 significant digits.
constexpr WaterSatLiquidDensityCoeffs kSatLiquidDensity = {
    1.99274064,        1.09965342,       -0.510839303,     -1.75493479,      -45.5170352,
    -674694.45,        322.0,            647.096,          0.33333333333333, 0.66666666666667,
    1.66666666666667,  5.33333333333333, 14.3333333333333, 36.6666666666667,
};

// 1 - T/Tc with T/Tc clamped to [273.16/Tc, 1]. The order of the tests keeps
// the clamp at 1 when Tc itself lies below 273.16 K.
double ClampedTheta(double T, double Tc)
{
    double Tr = T / Tc;
    if (Tr > 1.0)
        Tr = 1.0;
    else if (Tr < 273.16 / Tc)
        Tr = 273.16 / Tc;
    return 1.0 - Tr;
}

}  // namespace

WaterSatLiquidDensityCoeffs& InitWaterSatLiquidDensityCoeffs(WaterSatLiquidDensityCoeffs& c)
{
    c = kSatLiquidDensity;
    return c;
}

const WaterSatLiquidDensityCoeffs& DefaultWaterSatLiquidDensityCoeffs()
{
    return kSatLiquidDensity;
}

double WaterDielectricConstant(double T, const double* Tcap)
{
    // "T < cap" is false for equal and for unordered values: both take the cap.
    const double Tuse = (Tcap == nullptr || T < *Tcap) ? T : *Tcap;
    // At 298.15 K without a cap the inner exponential is about 0.00078 and T/219 is 1.3614, which
    // gives about 78.3.
    return 305.7 * std::exp(-std::exp(0.01875 * Tuse - 12.741) - Tuse / 219.0);
}

double WaterSatLiquidDensity(double T, const WaterSatLiquidDensityCoeffs& c)
{
    const double s = ClampedTheta(T, c.Tc);
    const double sum = c.b1 * std::pow(s, c.e1) + c.b2 * std::pow(s, c.e2) + c.b3 * std::pow(s, c.e3) +
                       c.b4 * std::pow(s, c.e4) + c.b5 * std::pow(s, c.e5) + c.b6 * std::pow(s, c.e6);
    // At or above Tc theta is 0, each power vanishes and the result is exactly rhoc.
    return c.rhoc * (1.0 + sum);
}

double WaterSatLiquidDensityDerivative(double T, const WaterSatLiquidDensityCoeffs& c)
{
    const double s = ClampedTheta(T, c.Tc);
    const double sum = c.b1 * c.e1 * std::pow(s, c.e1 - 1.0) + c.b2 * c.e2 * std::pow(s, c.e2 - 1.0) +
                       c.b3 * c.e3 * std::pow(s, c.e3 - 1.0) + c.b4 * c.e4 * std::pow(s, c.e4 - 1.0) +
                       c.b5 * c.e5 * std::pow(s, c.e5 - 1.0) + c.b6 * c.e6 * std::pow(s, c.e6 - 1.0);
    // The minus sign and 1/Tc come from d(theta)/dT = -1/Tc. The exponents e1 - 1 and e2 - 1 are
    // negative, so these terms grow without limit as theta goes to 0.
    return -(c.rhoc / c.Tc) * sum;
}

double WaterVapourPressure(double T)
{
    // The outer branches are tangent lines in (1/T, ln P) at the two joins.
    if (T < 273.16)
        return std::exp(19.395897461496 - 5432.9296248755 / T);
    if (T > 647.13)
        return std::exp(17.397215591558 - 4789.4293164443 / T);
    // In kPa: at 373.15 K the exponent is about 4.618, so P is about 101.3.
    return std::exp(66.741356862397 - 7258.2087301546 / T - 7.3037 * std::log(T) + 4.165376433237e-6 * T * T +
                    5.5830780749971e-9 * T);
}

double WaterLnVapourPressureSlope(double T)
{
    if (T < 273.16) return 5432.9296248755 / (T * T);
    if (T > 647.13) return 4789.4293164443 / (T * T);
    // Term-by-term derivative of the exponent in WaterVapourPressure; multiply by that pressure to
    // get dP/dT.
    return 7258.2087301546 / (T * T) - 7.3037 / T + 2.0 * 4.165376433237e-6 * T + 5.5830780749971e-9;
}

double WaterViscosityDIPPR(int phase, double T)
{
    // The T^10 term is negligible at 300 K (0.0004 in the exponent) but reaches about 0.76 near
    // 647 K.
    if (phase == 1)
        return BoundedExp(-52.843 + 3703.6 / T + 5.866 * std::log(T) - 5.879e-29 * SafePow(T, 10.0));
    return 6.1839e-7 * SafePow(T, 0.67779) / (1.0 + 847.23 / T - 73930.0 / (T * T));
}

double WaterThermalConductivityDIPPR(int phase, double T)
{
    if (phase == 1)
        return -0.432 + T * (0.0057255 + T * (-8.078e-6 + T * 1.861e-9));
    return 0.0021606 * std::pow(T, 0.76839) / (1.0 + 3940.5 / T - 445340.0 / (T * T));
}

double VaporizationEnthalpyDIPPR106(double T, const DIPPR106Coeffs& c)
{
    const double Tr = T / c.Tc;
    // Written as a negated test so that a NaN temperature also returns 0; it keeps the base of the
    // power positive.
    if (!(Tr < 1.0))
        return 0.0;
    const double f = c.B + Tr * (c.C + Tr * (c.D + Tr * c.E));
    return -c.A * std::pow(1.0 - Tr, f);
}

double VaporizationEnthalpyDIPPR106dT(double T, const DIPPR106Coeffs& c)
{
    const double Tr = T / c.Tc;
    if (!(Tr < 1.0))
        return 0.0;
    const double f = c.B + Tr * (c.C + Tr * (c.D + Tr * c.E));
    const double H = -c.A * std::pow(1.0 - Tr, f);
    const double dfdTr = c.C + Tr * (2.0 * c.D + 3.0 * c.E * Tr);
    // Logarithmic derivative: the exponent f and the base 1 - Tr both depend on T, hence the two
    // terms.
    return H * (std::log(1.0 - Tr) * dfdTr / c.Tc - f / (c.Tc * (1.0 - Tr)));
}
