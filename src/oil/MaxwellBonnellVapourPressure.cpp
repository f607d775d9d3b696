#include "oil/MaxwellBonnellVapourPressure.h"

#include <cmath>

#include "oil/DistillationChartSet.h"

namespace {

constexpr double kRankinePerKelvin = 1.8;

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
    const double TR = T * kRankinePerKelvin, TF = KelvinToFahrenheit(T), TbR = Tb * kRankinePerKelvin;
    const double watson = useKw != 0 ? Kw : 12.0;
    const double L760 = std::log10(760.0);
    double previous = 0.0, boiling = TbR;
    for (int k = 0; k < 100; ++k) {
        const double log10P = Log10AtBoilingPoint(TR, boiling);
        // The Watson correction weighs in fully below 1 atm and above 400 F,
        // not at all below 200 F, linearly between.
        const double f = log10P < L760 || TF > 400.0 ? 1.0 : TF < 200.0 ? 0.0 : (TR - 659.7) / 200.0;
        const double correction = 2.5 * f * (watson - 12.0) * (log10P - L760);
        if (std::fabs(previous - correction) < 0.01) return std::pow(10.0, log10P) / 760.0 * 101.325;
        previous = correction;
        boiling = TbR - correction;
    }
    return -12321.0;
}
