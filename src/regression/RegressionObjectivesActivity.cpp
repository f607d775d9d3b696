/*
 * Scores measured phase data against a thermodynamic package point by point and returns a sum of
 * squared residuals that is not divided by the number of points. An evaluation loads a point's
 * temperature, pressure and one composition into the package, copies the resulting property array
 * into a work vector, then loads the next composition and reads again. The package is shared
 * mutable state, so each read has to follow the feed it belongs to. The parameter values passed in
 * go no further than the trace line, so the package must already carry them when Evaluate runs.
 */
#include "regression/RegressionObjectivesActivity.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/CLocale.h"
#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionObjectiveFrame.h"
#include "regression/RegressionObjectives.h"

namespace {

constexpr long kLnFugacityCoefficient = 4;
constexpr long kLnActivityCoefficient = 5;
constexpr long kLnStandardStateFugacity = 6;
constexpr long kLnFugacity = 7;
constexpr int kVapourPhase = 0;
constexpr int kLiquidPhase = 1;

// A negative count becomes 0 here, because converting it straight to size_t would ask the vectors
// for an enormous length.
size_t Compounds(const KYRDataSet& d) { return d.compoundCount > 0 ? static_cast<size_t>(d.compoundCount) : 0; }

// The point's T and P into the package, the row into its feed.
void SetPoint(KYRRegPack& pack, const KYRDataSet& d, size_t i, const std::vector<double>& row)
{
    // The array property calls take no temperature or pressure argument, so both must be in the
    // package before the first read of a point.
    pack.temperature = d.temperature[i];
    pack.pressure = d.pressure[i];
    CopyFeedRow(pack, row);
}

// The work vectors are sized from the data set's compound count but filled and indexed by the
// package's. With 2 compounds in the data set and 3 in the package, 2 >= 3 fails and the
// evaluation is skipped. Checking one vector is enough, as the vectors of an objective share one
// size.
bool Usable(const KYRDataSet& d, const std::vector<double>& work)
{
    return d.package != nullptr && d.package->Ready() && work.size() >= static_cast<size_t>(d.package->compoundCount);
}

}  // namespace

void WriteActivityTrace(const KYRDataSet& dataSet, const char* header, const double* values, double sum)
{
    std::string line = header;
    // Null values show no parameters, and a data set with a single parameter shows one, so the
    // loop stays inside the array.
    const size_t shown = values != nullptr ? std::min<size_t>(2, RegressionParameterCount(dataSet)) : 0;
    for (size_t k = 0; k < shown; ++k) line += tov::CFormat(" %f", values[k]);
    line += tov::CFormat(" %f", sum);
    WriteRegressionTrace(line);
}

KYRofMinimizeFugacity::KYRofMinimizeFugacity(KYRDataSet& d)
    : dataSet_(d), liquid_(Compounds(d), 0.0), vapour_(Compounds(d), 0.0)
{
}

double KYRofMinimizeFugacity::Evaluate(const double* values)
{
    KYRDataSet& d = dataSet_;
    double sum = 0.0;
    // When this fails the sum stays 0, and the trace line is still written.
    if (Usable(d, liquid_)) {
        KYRRegPack& pack = *d.package;
        // usePoint supplies just the number of points here; its entries are not consulted.
        for (size_t i = 0; i < d.usePoint.size(); ++i) {
            const std::vector<double>& y = d.vapourFractions[i];
            SetPoint(pack, d, i, d.liquid1Fractions[i]);
            pack.CalculateArrayProperty(kLnFugacity, kLiquidPhase, liquid_.data());
            // Temperature and pressure stay as SetPoint left them, so both phases are read at the
            // same conditions. The liquid values are already in liquid_, which is why the feed can
            // be replaced.
            CopyFeedRow(pack, y);
            pack.CalculateArrayProperty(kLnFugacity, kVapourPhase, vapour_.data());
            // A pure vapour and an absent compound say nothing about the liquid.
            for (int j = 0; j < pack.compoundCount; ++j)
                if (y[j] > 1e-38 && y[j] < 1.0) sum += SquaredResidual(residualType, liquid_[j], vapour_[j], 1.0);
        }
    }
    WriteActivityTrace(d, "\nKYRofMinimizeFugacity", values, sum);
    return sum;
}

KYRofMinimizeActivity::KYRofMinimizeActivity(KYRDataSet& d)
    : dataSet_(d), lnPhi_(Compounds(d), 0.0), lnStandard_(Compounds(d), 0.0), lnGamma_(Compounds(d), 0.0)
{
}

double KYRofMinimizeActivity::Evaluate(const double* values)
{
    KYRDataSet& d = dataSet_;
    double sum = 0.0;
    if (Usable(d, lnGamma_)) {
        KYRRegPack& pack = *d.package;
        const bool gammaData = d.kind == "GAMMA";
        const int phase = phaseFlag != 0 ? kLiquidPhase : kVapourPhase;
        for (size_t i = 0; i < d.usePoint.size(); ++i) {
            const std::vector<double>& x = d.liquid1Fractions[i];
            const std::vector<double>& y = d.vapourFractions[i];
            // The vapour goes in first: the fugacity coefficients and standard-state values below
            // are read with y as the feed, the activity coefficients later with x.
            SetPoint(pack, d, i, y);
            if (!gammaData) {
                pack.CalculateArrayProperty(kLnFugacityCoefficient, kVapourPhase, lnPhi_.data());
                pack.CalculateArrayProperty(kLnStandardStateFugacity, phase, lnStandard_.data());
            }
            // Must come after the two reads above and before the next one, which needs the liquid
            // composition.
            CopyFeedRow(pack, x);
            pack.CalculateArrayProperty(kLnActivityCoefficient, phase, lnGamma_.data());
            for (int j = 0; j < pack.compoundCount; ++j) {
                // Also keeps x out of the divisor below when it is zero.
                if (x[j] <= 0.0) continue;
                double measured;
                if (gammaData) {
                    measured = d.activityCoefficients[i][j];
                    if (std::fabs(measured + 12321.0) <= 0.1) continue;  // no Gamma for this compound
                } else if (phaseFlag != 0) {
                    // Solves phi y P = gamma f0 x for gamma. With phi = 1, y = 0.6, P = 100, f0 =
                    // 80 and x = 0.5 this gives 60 / 40 = 1.5.
                    measured = std::exp(lnPhi_[j]) * y[j] * d.pressure[i] / (std::exp(lnStandard_[j]) * x[j]);
                } else {
                    // With a zero phase flag the value is a plain ratio of the two coefficients,
                    // without y, P or x; equal logarithms give exactly 1.
                    measured = std::exp(lnPhi_[j] - lnStandard_[j]);
                }
                // Measured first: "relative" divides by the model's value.
                sum += SquaredResidual(residualType, measured, std::exp(lnGamma_[j]), 1.0);
            }
        }
    }
    WriteActivityTrace(d, "\nKYRofMinimizeActivity", values, sum);
    return sum;
}

double KYRofMinimizeKfactor::Evaluate(const double* values)
{
    KYRDataSet& d = dataSet_;
    double sum = 0.0;
    // No work vector to check here: the calculated vapour is read from the package itself.
    if (d.package != nullptr && d.package->Ready()) {
        KYRRegPack& pack = *d.package;
        for (size_t i = 0; i < d.usePoint.size(); ++i) {
            const std::vector<double>& x = d.liquid1Fractions[i];
            const std::vector<double>& y = d.vapourFractions[i];
            CopyFeedRow(pack, x);
            // Pressure is passed as the marker -12321 because the bubble point has to find it from
            // the temperature and the liquid feed. A zero return skips the point before
            // pack.vapour is read.
            if (pack.CalculatePoint(6, 0, nullptr, 0, -12321.0, d.temperature[i], 0.0, 0, nullptr) == 0) continue;
            for (int j = 0; j < pack.compoundCount; ++j)
                if (x[j] > 0.0) sum += SquaredResidual(residualType, y[j] / x[j], pack.vapour[j] / x[j], 1.0);
        }
    }
    WriteActivityTrace(d, "\nKYRofMinimizeKfactor", values, sum);
    return sum;
}

KYRofMinimizeFugacityLLE::KYRofMinimizeFugacityLLE(KYRDataSet& d)
    : dataSet_(d), lnGamma1_(Compounds(d), 0.0), lnGamma2_(Compounds(d), 0.0)
{
}

double KYRofMinimizeFugacityLLE::Evaluate(const double* values)
{
    KYRDataSet& d = dataSet_;
    double sum = 0.0;
    if (Usable(d, lnGamma1_)) {
        KYRRegPack& pack = *d.package;
        for (size_t i = 0; i < d.usePoint.size(); ++i) {
            // Unlike the other objectives here, this one honours the point's use flag.
            if (d.usePoint[i] == 0) continue;
            const std::vector<double>& x1 = d.liquid1Fractions[i];
            const std::vector<double>& x2 = d.liquid2Fractions[i];
            SetPoint(pack, d, i, x1);
            pack.CalculateArrayProperty(kLnActivityCoefficient, kLiquidPhase, lnGamma1_.data());
            CopyFeedRow(pack, x2);
            pack.CalculateArrayProperty(kLnActivityCoefficient, kLiquidPhase, lnGamma2_.data());
            // Equal activities mean x1 gamma1 = x2 gamma2, so x1 / x2 is compared with gamma2 /
            // gamma1. For x1 = 0.8 and x2 = 0.2 the measured ratio is 4, matched when the ln
            // gammas differ by about 1.386. A compound missing from either liquid is left out,
            // which also avoids a zero divisor.
            for (int j = 0; j < pack.compoundCount; ++j)
                if (x1[j] > 0.0 && x2[j] > 0.0)
                    sum += SquaredResidual(residualType, x1[j] / x2[j], std::exp(lnGamma2_[j] - lnGamma1_[j]), 1.0);
        }
    }
    WriteActivityTrace(d, "\nKYRofMinimizeFugacityLLE", values, sum);
    return sum;
}
