#include "oil/MaxwellBonnellVapourPressure.h"

#include <cmath>

namespace {

constexpr double kRankinePerKelvin = 1.8;
constexpr double kKpaPerMmHg = 0.133322368;

// log10 P (mmHg) from the reduced variable X of the correlation.
double Log10MmHg(double X)
{
    if (X > 0.0022) return (3000.538 * X - 6.761560) / (43.0 * X - 0.987672);
    if (X >= 0.0013) return (2663.129 * X - 5.994296) / (95.76 * X - 0.972546);
    return (2770.085 * X - 6.412631) / (36.0 * X - 0.989679);
}

double Log10AtBoilingPoint(double T, double TbR)
{
    const double X = (TbR / T - 0.0002867 * TbR) / (748.1 - 0.2145 * TbR);
    return Log10MmHg(X);
}

}  // namespace

double MaxwellBonnellVapourPressure(int useKw, double T, double Tb, double Kw)
{
    if (!(T > 0.0) || !(Tb > 0.0)) return -12321.0;
    const double TR = T * kRankinePerKelvin, TbR = Tb * kRankinePerKelvin;
    const double watson = useKw == 1 ? Kw : 12.0;
    // Weight of the correction: 0 below 200 F, 1 above 400 F, linear between.
    const double f = TbR < 659.67 ? 0.0 : (TbR > 859.67 ? 1.0 : (TbR - 659.67) / 200.0);
    double correction = 0.0, log10P = Log10AtBoilingPoint(TR, TbR);
    for (int k = 0; k < 100; ++k) {
        const double next = 2.5 * f * (watson - 12.0) * (log10P - std::log10(760.0));
        log10P = Log10AtBoilingPoint(TR, TbR - next);
        if (std::fabs(next - correction) < 0.01) return std::pow(10.0, log10P) * kKpaPerMmHg;
        correction = next;
    }
    return -12321.0;
}
