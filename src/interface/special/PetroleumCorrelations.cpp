/*
 * Estimates petroleum properties from closed-form correlations, a tabulated H2S K-value chart and
 * a gamma-distribution split of a heavy fraction. The chart is turned into logarithms once and
 * then shared read-only by the K-value lookups. The split checks its inputs, generates the cuts,
 * solves one characterization factor for all of them and derives gravity, boiling point and
 * density cut by cut. Specific gravities are ratios to kWaterDensity60F, so incoming densities
 * must be in that constant's unit.
 */
#include "interface/special/PetroleumCorrelations.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/numerics/KYRCurve.h"
#include "foundation/numerics/SafeMath.h"
#include "oil/GammaDistribution.h"

namespace tov::special {

namespace {

// The refusal text in WhitsonGammaSplit spells this limit out as 10000, so change both together.
constexpr long kMostGammaCuts = 10000;

// K of H2S by temperature (rows, K) and pressure (columns, kPa).
constexpr double kChartK[GpsaH2SChart::kRows][GpsaH2SChart::kColumns] = {
    {30, 15, 10, 6, 3.2, 1.7, 1.2, 0.8, 0.56, 0.62, 1},     // 288.71
    {48, 26, 15, 9, 4.6, 2.3, 1.6, 1.1, 0.76, 0.72, 1},     // 310.93
    {74, 35, 22, 13, 6.2, 3.2, 2.2, 1.5, 1, 0.86, 1},       // 338.71
    {94, 44, 28, 16, 8, 4, 2.8, 1.9, 1.2, 0.96, 1},         // 366.48
    {105, 50, 32, 18, 11, 4.6, 3.3, 2.3, 1.4, 1.05, 1},     // 394.26
    {120, 60, 38, 22, 12, 5.6, 3.8, 2.6, 1.6, 1.15, 1},     // 422.04
    {135, 66, 44, 25, 13, 6.6, 4.6, 3, 1.8, 1.2, 1},        // 477.59
    {205, 74, 50, 29, 15, 8, 5.5, 3.5, 2.1, 1.3, 1},        // 533.15
};

// The axes are stored as ln of pressure and 1/T, the coordinates used for interpolation;
// 0.00187564 is 1 / 533.15. Their order must follow the columns and rows of kChartK.
GpsaH2SChart BuildChart()
{
    GpsaH2SChart chart = {
        {4.233070772, 4.926217952, 5.33168306, 5.842508684, 6.535655865, 7.228803045, 7.634268153, 8.145093777,
         8.838240958, 9.531388138, 9.936853246},
        {0.00346374, 0.00321618, 0.00295242, 0.00272864, 0.00253639, 0.00236945, 0.00209383, 0.00187564},
        {}};
    for (int r = 0; r < GpsaH2SChart::kRows; ++r)
        for (int c = 0; c < GpsaH2SChart::kColumns; ++c) chart.lnK[r][c] = std::log(kChartK[r][c]);
    return chart;
}

}  // namespace

double CetaneIndexFromDensity(double massDensity)
{
    const double sg = massDensity / kWaterDensity60F;
    // API gravity divided by 100: a specific gravity of 0.85 gives about 34.97, so x is about
    // 0.35.
    const double x = (141.5 / sg - 131.5) / 100.0;
    return 16.419 - 1.1332 * x + 12.9676 * x * x - 0.205 * x * x * x + 1.1723 * x * x * x * x;
}

// The correlation works in degrees Rankine, hence 1.8 on the way in and out: 400 K becomes 720,
// and the result of about 524 becomes 291 K.
double FlashPointFromT10(double t10)
{
    const double tr = 1.8 * t10;
    return 1.0 / (-0.014568 + 2.84947 / tr + 0.001903 * std::log(tr)) / 1.8;
}

double PourPointCorrelation(double sg, double mw, double kinematicCentistokes)
{
    // Both exponents depend on sg. The viscosity exponent changes sign near sg = 0.945: below it a
    // higher viscosity raises the result, above it lowers it. The last division turns Rankine into
    // kelvin.
    return 234.85 * SafePow(sg, 2.970566) * SafePow(mw, 0.61235 - 0.473575 * sg) *
           SafePow(kinematicCentistokes, 0.310311 - 0.32834 * sg) / 1.8;
}

PnaFractions PnaSplit(double refractiveIndex, double massDensity, double mw, double nu)
{
    const double sg = massDensity / kWaterDensity60F;
    // Refractivity intercept: refractive index minus half the density, with 1000 scaling the
    // density down first.
    const double ri = refractiveIndex - (massDensity / 1000.0) / 2.0;
    double xp, xn, xa;
    // The two branches use different viscosity-gravity parameters m, each with its own
    // coefficients, so m cannot be shared between them. Exactly 200 takes the lighter branch.
    if (mw > 200.0) {
        const double saybolt =
            4.6324 * nu + (1.0 + 0.03264 * nu) / (3930.2 + 262.7 * nu + 23.97 * nu * nu + 1.646 * nu * nu * nu) * 1e5;
        const double l = SafeLog10(saybolt - 38.0);
        const double m = (10.0 * sg - 1.0752 * l) / (10.0 - l);
        xp = 2.5737 + 1.0133 * ri - 3.573 * m;
        xn = 2.464 - 3.6701 * ri + 1.96312 * m;
        xa = -4.0377 + 2.6568 * ri + 1.60988 * m;
    } else {
        const double m = 3.484 * sg - 1.816 - 0.1156 * SafeLog(nu);
        xp = -13.359 + 14.4591 * ri - 1.41344 * m;
        xn = 23.9825 - 23.333 * ri + 0.81517 * m;
        xa = -9.6235 + 8.8739 * ri + 0.59827 * m;
    }
    // In either branch the coefficients make the raw fractions sum to 1, but one can be negative.
    // Clipping can only raise that sum, so it must be divided out: 0.7, 0.4, -0.1 become about
    // 0.636, 0.364, 0.
    xp = std::max(xp, 0.0);
    xn = std::max(xn, 0.0);
    xa = std::max(xa, 0.0);
    const double sum = xp + xn + xa;
    return {xp / sum, xn / sum, xa / sum};
}

const GpsaH2SChart& H2SKValueChart()
{
    // Built on the first call; the initialisation of a local static is thread-safe in C++.
    static const GpsaH2SChart chart = BuildChart();
    return chart;
}

// Interpolates ln K along each row in ln P, then across the rows in 1/T. Halfway in ln P between K
// values 10 and 6 a row gives the square root of 60, about 7.75, not 8.
double GpsaH2SKValue(double temperature, double pressure)
{
    const GpsaH2SChart& chart = H2SKValueChart();
    const double lnP = std::log(pressure);
    KYRCurve overTemperature;
    for (int r = 0; r < GpsaH2SChart::kRows; ++r) {
        KYRCurve row;
        for (int c = 0; c < GpsaH2SChart::kColumns; ++c) row.addpoint(chart.lnPressure[c], chart.lnK[r][c]);
        row.BuildInterpolation("LINEAR");
        overTemperature.addpoint(chart.inverseTemperature[r], row.Evaluate(lnP));
    }
    // The row keys fall with temperature; interpolation wants ascending x.
    overTemperature.SortPoints();
    overTemperature.BuildInterpolation("LINEAR");
    return BoundedExp(overTemperature.Evaluate(1.0 / temperature));
}

// GpsaH2SKValue does not check its range itself; this tells whether a point lies beyond the
// chart's outer rows and columns. The limits count as inside and must follow any change of the
// axes.
bool GpsaH2SKValueExtrapolated(double temperature, double pressure)
{
    return temperature > 533.15 || temperature < 288.71 || pressure < 68.92 || pressure > 20678.57;
}

// Returns an empty text on success, otherwise the reason for refusal with cuts left empty. If both
// sg and kw are given, sg is used and kw is only range-checked.
std::string WhitsonGammaSplit(long n, double mwAverage, double interval, double sg, double kw, double alpha,
                              double eta, std::vector<GammaCut>& cuts)
{
    cuts.clear();
    const bool sgGiven = sg != kUndefinedValue;
    const bool kwGiven = kw != kUndefinedValue;
    if (n < 1) return "Number of cuts is less than 1";
    // Each cut is written into the answer; a count no buffer could hold is refused.
    if (n > kMostGammaCuts) return "Number of cuts is greater than 10000";
    if (mwAverage <= eta) return "Parameter eta should be less than the average molecular weight";
    if (alpha <= 0.0) return "Parameter alpha should be greater than zero";
    if (!sgGiven && !kwGiven) return "No specific gravity and no Watson (UOP) K factor provided";
    if (sgGiven && (sg < 0.6 || sg > 1.3)) return "Specific gravity beyond acceptable bounds (0.6 <= sg <= 1.3)";
    if (kwGiven && (kw < 8.0 || kw > 15.0)) return "Watson (UOP) K factor beyond acceptable bounds (8.0 <= wk <= 15)";
    if (mwAverage < 70.0) return "Molecular weight is too low for reliable physical property estimation";

    const int count = static_cast<int>(n);
    std::vector<double> mw(count, kUndefinedValue), x(count, kUndefinedValue);
    // A split that stops early leaves the later cuts undefined; they are
    // reported as undefined cuts.
    SplitByGammaDistribution(mw.data(), x.data(), alpha, eta, mwAverage, interval, count);
    // Only kw is known here, so sg follows from it and the average weight: 200 and 12 give about
    // 0.824.
    if (!sgGiven) sg = 6.0108 * SafePow(mwAverage, 0.17947) * SafePow(kw, -1.18241);
    const double cf = SolveSGCharacterizationFactor(sg, mwAverage, mw.data(), x.data(), count);
    cuts.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The cut is still added with its weight and fraction, so cuts keeps n entries in order.
        if (mw[i] == kUndefinedValue || cf == kUndefinedValue) {
            cuts.push_back({mw[i], kUndefinedValue, kUndefinedValue, x[i]});
            continue;
        }
        // Gravity rises with weight above 66: cf = 0.29 and a weight of 166 give 0.2855 + 0.29 *
        // 1.82, about 0.813. The boiling point below needs this value and is converted from
        // Rankine to kelvin.
        const double sgi = 0.2855 + cf * SafePow(mw[i] - 66.0, 0.13);
        const double tb = (1928.3 - 1.695e5 * SafePow(mw[i], -0.03522) * SafePow(sgi, 3.266) *
                                        BoundedExp(-4.922e-3 * mw[i] - 4.7685 * sgi + 3.462e-3 * mw[i] * sgi)) /
                          1.8;
        cuts.push_back({mw[i], tb, kWaterDensity60F * sgi, x[i]});
    }
    return {};
}

}  // namespace tov::special
