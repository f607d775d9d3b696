/*
 * Loads tabulated temperature differences into piecewise-linear curves once, which the conversions
 * then read by chart number. ChainChartDifferences needs the 50 % point beforehand, because it
 * builds the other six outward from it. The charts work in Fahrenheit, so kelvin values pass
 * through the two scale functions on the way in and out. The pressure relations at the end do not
 * use the charts: one iterates on the Maxwell-Bonnell vapour pressure, the other is a closed form.
 */
#include "oil/DistillationChartSet.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "foundation/numerics/KYRCurve.h"
#include "oil/MaxwellBonnellVapourPressure.h"

namespace {

using Points = std::initializer_list<std::pair<double, double>>;

const Points kD86Charts[7] = {
    {{0, 0}, {20, 41}, {40, 70}, {60, 93}, {80, 117}, {100, 142}, {120, 165}, {140, 190}},
    {{0, 0}, {20, 39}, {40, 65}, {60, 85}, {80, 105}, {100, 120}, {120, 133}, {140, 157}, {160, 180}, {180, 208}},
    {{0, 0}, {20, 35}, {40, 60}, {60, 79}, {80, 100}, {100, 117}, {120, 133}, {140, 155}, {160, 177}, {180, 200}},
    {{200, 0}, {300, 4}, {400, 12}, {500, 20}, {600, 30}, {700, 50}, {800, 75}, {900, 120}},
    {{0, 0}, {20, 31}, {40, 54}, {60, 74}, {80, 94}, {100, 110}, {120, 128}, {140, 145}, {160, 170}, {180, 196}},
    {{0, 0}, {20, 30}, {40, 50}, {60, 70}, {80, 87}, {100, 106}, {120, 123}, {140, 142}, {160, 168}, {180, 195}},
    {{0, 0}, {20, 25}, {40, 43}, {60, 65}, {80, 94}, {100, 140}},
};

const Points kD1160Chart7 = {{0, 0}, {20, 40}, {40, 68}, {60, 90}, {80, 108}, {100, 122}, {120, 133}};
const Points kD1160Chart8 = {{0, 0},     {20, 23},   {40, 47},   {60, 65},   {80, 85},
                             {100, 103}, {120, 122}, {140, 142}, {160, 161}, {180, 180},
                             {200, 200}, {220, 220}, {240, 240}};

constexpr double kMmHgPerKpa = 760.0 / 101.325;

}  // namespace

double FahrenheitToKelvin(double F) { return (F - 32.0) / 180.0 * 100.0 + 273.15; }
double KelvinToFahrenheit(double T) { return (T - 273.15) / 100.0 * 180.0 + 32.0; }

DistillationChartSet::DistillationChartSet()
{
    for (auto& c : charts_) c = std::make_unique<KYRCurve>();
    for (int k = 0; k < 7; ++k)
        for (const auto& p : kD86Charts[k]) charts_[static_cast<size_t>(k)]->addpoint(p.first, p.second);
    // Swapping the coordinates gives the inverse: (20, 41) of chart 0 becomes (41, 20) of chart
    // 10. This needs y to rise strictly in each table, or the swapped x values would repeat or run
    // backwards.
    for (int k = 0; k < 7; ++k)
        for (const auto& p : charts_[static_cast<size_t>(k)]->Points())
            charts_[static_cast<size_t>(k + 10)]->addpoint(p.y, p.x);
    for (int k = 0; k < 7; ++k) {
        charts_[static_cast<size_t>(k)]->BuildInterpolation("LINEAR");
        charts_[static_cast<size_t>(k + 10)]->BuildInterpolation("LINEAR");
    }
    for (const auto& p : kD1160Chart7) charts_[7]->addpoint(p.first, p.second);
    for (const auto& p : kD1160Chart8) charts_[8]->addpoint(p.first, p.second);
    // An identity line, so differences read from chart 9 pass through unchanged.
    for (int i = 0; i <= 12; ++i) charts_[9]->addpoint(20.0 * i, 20.0 * i);
    for (int k = 7; k <= 9; ++k) charts_[static_cast<size_t>(k)]->BuildInterpolation("LINEAR");
}

DistillationChartSet::~DistillationChartSet() = default;

double DistillationChartSet::At(int k, double x) const
{
    if (k < 0 || k >= kCharts) return -12321.0;
    return charts_[static_cast<size_t>(k)]->Evaluate(x);
}

double SolveD86Midpoint(double tbp50, const DistillationChartSet& charts)
{
    // Solves D86 + chart 3(D86) = TBP by substitution. For a TBP of 412 F the passes give 399.04,
    // then 400.08, closing in on 400, where the chart reads 12. It settles because the chart's
    // slope stays below 1.
    const double c = KelvinToFahrenheit(tbp50);
    double x = c, previous = c, result = c;
    for (int i = 0; i < 100; ++i) {
        const double next = c - charts.At(3, x);
        if (std::fabs(previous - next) < 0.001) {
            result = previous;
            return FahrenheitToKelvin(result);
        }
        previous = next;
        x = next;
    }
    return FahrenheitToKelvin(result);
}

double TemperatureAtPressure(double P, double Tb, double K)
{
    double T = 300.0, next = T;
    const double target = std::log(P);
    for (int i = 0; i < 100; ++i) {
        // Newton's method on the logarithm of pressure, with the slope taken from a second
        // evaluation 0.01 K higher.
        const double g = target - std::log(MaxwellBonnellVapourPressure(0, T, Tb, K));
        const double g1 = target - std::log(MaxwellBonnellVapourPressure(0, T + 0.01, Tb, K));
        double step = g / ((g1 - g) / 0.01);
        // A step is held to a tenth of T, 30 K at the start, so T cannot become zero or negative.
        if (std::fabs(step) > 0.1 * T) step = std::copysign(0.1 * T, step);
        next = T - step;
        if (std::fabs(T - next) < 0.001) return T;
        T = next;
    }
    return next;
}

double NormalBoilingPointFromPressure(double T, double P)
{
    // The three coefficient sets are chosen by pressure in mmHg. At 101.325 kPa, p is 760 and the
    // middle set gives X of about 0.001337; the two small terms below then nearly cancel and the
    // result is almost T itself.
    const double p = P * kMmHgPerKpa;
    const double c = std::log10(p);
    double X;
    if (p < 2.0)
        X = (0.987672 * c - 6.76156) / (43.0 * c - 3000.538);
    else if (p <= 760.0)
        X = (0.972546 * c - 5.994296) / (95.76 * c - 2663.129);
    else
        X = (0.989679 * c - 6.412631) / (36.0 * c - 2770.085);
    return 748.1 * X / (1.0 / (1.8 * T) - 0.0002867 + 0.2145 * X) / 1.8;
}

void ChainChartDifferences(const DistillationChartSet& charts, const double* T, double mid, const int* k, double* out)
{
    out[3] = mid;
    // Each point builds on its neighbour nearer the middle, so both loops run outward. With
    // kD1160Charts, a 40 F gap between 30 and 50 % reads 47, putting out[2] at mid - 47. T and out
    // must be separate arrays, since T[i + 1] is read after out[i + 1] is written.
    for (int i = 2; i >= 0; --i) out[i] = out[i + 1] - charts.At(k[i], T[i + 1] - T[i]);
    for (int i = 4; i < 7; ++i) out[i] = out[i - 1] + charts.At(k[i], T[i] - T[i - 1]);
}
