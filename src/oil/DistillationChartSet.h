#pragma once
// The tools of the distillation-curve interconversions: temperature scales,
// the seventeen tabulated correlation charts (D86 and D1160 differences
// against TBP differences, all in F) and the relations between a boiling
// temperature at some pressure and the normal boiling point.
#include <array>
#include <memory>

class KYRCurve;

double FahrenheitToKelvin(double F);
double KelvinToFahrenheit(double T);

// Charts 0-6: D86 to TBP (3 is the midpoint correction), 7-9: D1160 at
// 10 mmHg to TBP at 10 mmHg, 10-16: the inverses of 0-6. Linear, continued
// beyond both ends.
class DistillationChartSet {
public:
    static constexpr int kCharts = 17;
    DistillationChartSet();
    ~DistillationChartSet();
    DistillationChartSet(const DistillationChartSet&) = delete;
    DistillationChartSet& operator=(const DistillationChartSet&) = delete;

    // Chart k at x (F); -12321 for a chart index outside 0..16 or 10..16's
    // missing slots.
    double At(int k, double x) const;
    KYRCurve& Chart(int k) const { return *charts_[static_cast<size_t>(k)]; }

private:
    std::array<std::unique_ptr<KYRCurve>, kCharts> charts_;
};

// Seven temperatures (F) at 0, 10, 30, 50, 70, 90 and 100 % from the 50 %
// value mid and chart k[i] read at the difference of T (F) that ends (below
// 50 %) or starts (above) at point i: steps subtract below 50 % and add
// above it. k[3] is not read.
void ChainChartDifferences(const DistillationChartSet& charts, const double* T, double mid, const int* k, double* out);

// The D86 50 % temperature (K) whose chart-3 correction gives tbp50 (K); the
// TBP temperature itself when 100 steps do not settle within 0.001 F.
double SolveD86Midpoint(double tbp50, const DistillationChartSet& charts);

// The temperature (K) at which a fraction of normal boiling point Tb (K)
// has the vapour pressure P (kPa), Watson K 12 (K is passed on unused).
double TemperatureAtPressure(double P, double Tb, double K);

// The normal boiling point (K) of a fraction boiling at T (K) under P (kPa),
// Watson K 12.
double NormalBoilingPointFromPressure(double T, double P);
