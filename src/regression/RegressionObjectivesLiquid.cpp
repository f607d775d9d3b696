/*
 * Scores phase-split, gas partial-pressure and property measurements by running a package
 * calculation per point and turning the deviation into one number. Most objectives pass
 * EvaluateActivePoints a lambda that loads the feed, calculates and returns the point's
 * contribution; the partial-pressure objective runs its own loops because its two forms count
 * their divisors differently. Results are read back from the package's own fields, so they must be
 * used before the next calculation. When a calculation fails, penalizeUnconverged decides whether
 * the point adds a penalty or nothing.
 */
#include "regression/RegressionObjectivesLiquid.h"

#include <cmath>

#include "foundation/Constants.h"
#include "foundation/numerics/SafeMath.h"
#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionObjectiveFrame.h"
#include "regression/RegressionObjectives.h"

namespace {

// The square of the missing-value marker: no result.
constexpr double kNoResult = 151807041.0;
// A data set that cannot be evaluated.
constexpr double kNotEvaluated = 1e12;

// Serves the residuals and the penalties alike, so the sign of a deviation never matters.
double Squared(double v) { return v * v; }

// sum ((c - e) / u)^2 over n compounds.
double CompositionResidual(int n, const double* c, const double* e, const double* u)
{
    // Returns the bare sum; callers divide by the square of the compound count. The uncertainties
    // are divisors and must not be zero.
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += Squared((c[j] - e[j]) / u[j]);
    return sum;
}

// sum 100 (e / u)^2: a measured composition against zero.
double CompositionPenalty(int n, const double* e, const double* u)
{
    // The penalty factor stands outside the square here, whereas the logarithmic partial-pressure
    // penalty below puts it inside.
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += kRegressionPenalty * Squared(e[j] / u[j]);
    return sum;
}

int RejectSecondLiquid(const KYRDataSet& d) { return d.penalizeIncorrectPhases ? 1 : 0; }

}  // namespace

double LiquidPairResidual(int n, const double* xa, const double* xb, const double* x1, const double* u1,
                          const double* x2, const double* u2)
{
    // One n squared for each of the two liquids, so a pair is scaled like a single composition; n
    // must be above zero.
    const double scale = 2.0 * double(n) * double(n);
    const double d = (CompositionResidual(n, xa, x1, u1) + CompositionResidual(n, xb, x2, u2)) / scale;
    // The crossed pairing. For n = 2, a = (0.9, 0.1), b = (0.2, 0.8), measured 1 = (0.2, 0.8),
    // measured 2 = (0.9, 0.1) and uncertainties of 0.1, the direct pairing gives 196 / 8 = 24.5
    // and the crossed one 0, so 0 is returned.
    const double w = (CompositionResidual(n, xb, x1, u1) + CompositionResidual(n, xa, x2, u2)) / scale;
    return w < d ? w : d;
}

double KYRofPhaseSplit::Evaluate(const double* values)
{
    KYRDataSet& d = dataSet_;
    return EvaluateActivePoints(d, header_, values, [&](KYRRegPack& pack, size_t i) {
        const int nc = pack.compoundCount;
        // Leaves before the divisions by the squared compound count below.
        if (nc <= 0) return 0.0;
        CopyFeedRow(pack, d.liquid1Fractions[i]);
        int key = d.keyCompoundIndices.empty() ? -12321 : d.keyCompoundIndices[0];
        // An empty key list or an index outside the package falls back to the first compound; with
        // 3 compounds, key 3 becomes 0.
        if (key < 0 || key >= nc) key = 0;
        const double range[2] = {d.z0, d.z1};
        const int integers[2] = {key, d.solubilityPoints};
        const bool ok = pack.CalculatePoint(mode_, 2, range, 2, d.pressure[i], d.temperature[i], 0.0,
                                            RejectSecondLiquid(d), integers) != 0;
        const double* x1 = d.liquid1Fractions[i].data();
        const double* u1 = d.liquid1Uncertainty[i].data();
        const double* x2 = d.liquid2Fractions[i].data();
        const double* u2 = d.liquid2Uncertainty[i].data();
        const double n2 = double(nc) * double(nc);
        if (ok) {
            // Mode 52 is the one mode here that also uses the second liquid; the others compare
            // the first liquid alone.
            if (mode_ == 52) return LiquidPairResidual(nc, pack.liquid1.data(), pack.liquid2.data(), x1, u1, x2, u2);
            return CompositionResidual(nc, pack.liquid1.data(), x1, u1) / n2;
        }
        if (!d.penalizeUnconverged) return 0.0;
        // Failures keep the divisor of the matching success case, so both are on one scale. For a
        // single liquid with two compounds, each with e / u = 5, the penalty is 100 * 50 / 4 =
        // 1250.
        if (mode_ == 52) return (CompositionPenalty(nc, x1, u1) + CompositionPenalty(nc, x2, u2)) / (2.0 * n2);
        return CompositionPenalty(nc, x1, u1) / n2;
    });
}

double KYRofMinimizePartialPressure::Evaluate(const double* values)
{
    // Both helpers dereference the package without a check, and the logarithmic one divides by the
    // number of gases, so they rely on this exit. No trace line is written on it.
    if (dataSet_.activeGasIndices.empty() || dataSet_.package == nullptr) return kNotEvaluated;
    return percent_ != 0 ? MeanRelative(values) : Logarithmic(values);
}

double KYRofMinimizePartialPressure::Logarithmic(const double* values)
{
    KYRDataSet& d = dataSet_;
    KYRRegPack& pack = *d.package;
    const std::vector<int32_t>& gases = d.activeGasIndices;
    const double gasCount = static_cast<double>(gases.size());
    // Starts at the full point count and drops by one per filtered point. With 5 points, 2 of them
    // filtered and 1 failed, the final divisor is 3 squared, or 9.
    int taking = static_cast<int>(d.usePoint.size());
    double total = 0.0;
    for (size_t i = 0; i < d.usePoint.size(); ++i) {
        // Filtered points leave the divisor; failed calculations stay in it.
        if (!d.PassesFilters(static_cast<int>(i))) {
            --taking;
            continue;
        }
        CopyFeedRow(pack, d.liquid1Fractions[i]);
        // The pressure is left undefined for the bubble point to find; after a success
        // pack.pressure holds it and turns vapour fractions into partial pressures.
        const bool ok = pack.CalculatePoint(6, 0, nullptr, 0, kUndefinedValue, d.temperature[i], 0.0,
                                            RejectSecondLiquid(d), nullptr) != 0;
        const std::vector<double>& pp = d.gasPartialPressures[i];
        const std::vector<double>& u = d.gasPartialPressureUncertainty[i];
        double s = 0.0;
        if (ok) {
            for (int32_t g : gases)
                if (pp[g] > 1e-38) s += Squared((SafeLog(pack.vapour[g] * pack.pressure) - SafeLog(pp[g])) / u[g]);
        } else if (d.penalizeUnconverged) {
            for (int32_t g : gases) {
                // The floor keeps the logarithm finite for a zero partial pressure, at about
                // -87.5.
                const double t = pp[g] > 1e-38 ? SafeLog(pp[g]) : std::log(1e-38);
                s += Squared(kRegressionPenalty * t / u[g]);
            }
        }
        total += s / (gasCount * gasCount);
    }
    // With every point filtered the total is still 0 and is returned as it is, which avoids 0 / 0.
    if (taking != 0) total /= double(taking) * double(taking);
    WriteObjectiveTrace(d, "\nMinimizePartialPressure", values, total);
    return total;
}

double KYRofMinimizePartialPressure::MeanRelative(const double* values)
{
    KYRDataSet& d = dataSet_;
    KYRRegPack& pack = *d.package;
    double total = 0.0;
    // Counts data, not points: a point with a measured pressure and two measured gases adds 3.
    int m = 0;
    for (size_t i = 0; i < d.usePoint.size(); ++i) {
        if (!d.PassesFilters(static_cast<int>(i))) continue;
        CopyFeedRow(pack, d.liquid1Fractions[i]);
        const bool ok = pack.CalculatePoint(6, 0, nullptr, 0, kUndefinedValue, d.temperature[i], 0.0,
                                            RejectSecondLiquid(d), nullptr) != 0;
        // An unpenalised failure leaves the sum and the count together, whereas the logarithmic
        // form keeps such a point in its divisor.
        if (!ok && !d.penalizeUnconverged) continue;
        // A failed datum counts as a deviation of 100.
        const auto add = [&](double calculated, double measured) {
            ++m;
            // A calculated 110 against a measured 100 adds 0.1. If one point adds 0.1 and 0.3 and
            // a failed point has two data, the mean is (0.4 + 200) / 4 = 50.1.
            total += ok ? std::fabs((calculated - measured) / measured) : kRegressionPenalty;
        };
        const double p = d.pressure[i];
        // The threshold keeps zero and negative measurements out of the divisor in add.
        if (p > 1e-38) add(pack.pressure, p);
        for (int32_t g : d.activeGasIndices) {
            const double pp = d.gasPartialPressures[i][g];
            if (pp > 1e-38) add(pack.vapour[g] * pack.pressure, pp);
        }
    }
    // Without a single usable datum a large value is returned, since 0 would read as a perfect
    // fit.
    const double result = m != 0 ? total / m : kNoResult;
    WriteObjectiveTrace(d, "\nMinimizePartialPressure", values, result);
    return result;
}

double KYRofMinimizePhysicalProperty::Evaluate(const double* values)
{
    KYRDataSet& d = dataSet_;
    const long id = d.physicalPropertyId;
    // An unresolved property id ends the evaluation before any flash is run, with its own trace
    // header.
    if (id == -12321) {
        WriteObjectiveTrace(d, "\nMinimizePhysicalProperty (Property Not Found)", values, kNoResult);
        return kNoResult;
    }
    return EvaluateActivePoints(d, "\nMinimizePhysicalProperty", values, [&](KYRRegPack& pack, size_t i) {
        CopyFeedRow(pack, d.liquid1Fractions[i]);
        const double e = d.propertyValue[i], u = d.propertyUncertainty[i];
        // The bulk property is read only after the flash succeeds, because && stops at the first
        // failure.
        double v = kUndefinedValue;
        // A flash whose bulk value cannot be read counts as failed.
        if (pack.CalculatePoint(63, 0, nullptr, 0, d.pressure[i], d.temperature[i], 0.0, RejectSecondLiquid(d),
                                nullptr) != 0 &&
            pack.CalculateBulkProperty(id, 3, v) != 0)
            return Squared((v - e) / u);
        // Equivalent to a calculated value of zero, with no extra factor: e = 50 and u = 5 give
        // 100.
        return d.penalizeUnconverged ? Squared(e / u) : 0.0;
    });
}

double KYRofSinglePhaseProperty::Evaluate(const double* values)
{
    KYRDataSet& d = dataSet_;
    return EvaluateActivePoints(d, header_, values, [&](KYRRegPack& pack, size_t i) {
        CopyFeedRow(pack, d.liquid1Fractions[i]);
        // No flash runs here, and the property call takes just an id and a phase, so the
        // conditions have to be set on the package first.
        pack.temperature = d.temperature[i];
        pack.pressure = d.pressure[i];
        const double e = d.propertyValue[i], u = d.propertyUncertainty[i];
        if (pack.CalculateScalarProperty(propertyId_, phaseFlag) != 0) return SquaredResidual(residualType, pack.value, e, u);
        // A failure compares the value of the last successful read.
        return d.penalizeUnconverged ? WeightedSquaredResidual(residualType, pack.value, e, u, failureFactor_) : 0.0;
    });
}

// Defines the constructors of the classes the header declares by macro. Each fixes a property id,
// a failure factor and a trace header, and the evaluation itself is inherited; a new property
// needs an entry in both lists.
#define KYR_SINGLE_PHASE(Name, id, factor, header) \
    Name::Name(KYRDataSet& d) : KYRofSinglePhaseProperty(d, id, factor, header) {}
KYR_SINGLE_PHASE(KYRofMinimizeLiquidExcessEnthalpy, 42, kRegressionPenalty, "\nMinimizeExcessEnthalpy")
KYR_SINGLE_PHASE(KYRofMinimizeLiquidExcessEntropy, 43, kRegressionPenalty, "\nMinimizeExcessEntropy")
KYR_SINGLE_PHASE(KYRofMinimizeLiquidExcessCp, 44, kRegressionPenalty, "\nMinimizeExcessCp")
KYR_SINGLE_PHASE(KYRofMinimizeLiquidExcessCv, 45, kRegressionPenalty, "\nMinimizeExcessCv")
KYR_SINGLE_PHASE(KYRofMinimizeLiquidExcessGibbs, 46, kRegressionPenalty, "\nMinimizeExcessGibbs")
KYR_SINGLE_PHASE(KYRofMinimizeLiquidExcessHelmholtz, 47, kRegressionPenalty, "\nMinimizeExcessHelmholtz")
KYR_SINGLE_PHASE(KYRofMinimizeLiquidExcessInternalEnergy, 48, kRegressionPenalty, "\nMinimizeExcessInternalEnergy")
// Failed excess-volume points carry no penalty factor.
KYR_SINGLE_PHASE(KYRofMinimizeLiquidExcessVolume, 49, 1.0, "\nMinimizeExcessVolume")
KYR_SINGLE_PHASE(KYRofMinimizeLiquidSpeedOfSound, 22, kRegressionPenalty, "\nMinimizeSpeedOfSound")
KYR_SINGLE_PHASE(KYRofMinimizeLiquidMassDensity, 3, kRegressionPenalty, "\nMinimizeMassdensity")
KYR_SINGLE_PHASE(KYRofMinimizeLiquidDynamicViscosity, 19, kRegressionPenalty, "\nMinimizeDynamicViscosity")
#undef KYR_SINGLE_PHASE
