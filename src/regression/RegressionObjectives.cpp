/*
 * Calculates the sums of squares that a regression minimises, from the single point up to the
 * weighted total of all data sets. CreateRegressionObjective binds an objective to a data set by
 * name, and KYRRegPackTotalObjectiveFunction applies the trial values to the set before it calls
 * each objective. The objectives in this code use the values they receive only for the trace, so
 * they depend on that earlier step. For each active point they load the feed into the data set's
 * package, flash it and compare the result with the data. Feed and results live in that one
 * package, so points have to be worked through one after another.
 */
#include "regression/RegressionObjectives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/CLocale.h"
#include "foundation/numerics/SafeMath.h"
#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionObjectiveFrame.h"
#include "regression/RegressionObjectivesActivity.h"
#include "regression/RegressionObjectivesLiquid.h"

namespace {

// A local static is constructed on first use, whatever the order in which other static objects
// start up. The one sink is shared by all objectives.
RegressionTraceSink& Sink()
{
    static RegressionTraceSink sink;
    return sink;
}

// Returns a reference into the data set rather than a copy, so it must not be kept beyond a change
// to those rows.
const std::vector<double>& FeedRow(const KYRDataSet& d, KYRofVapourLiquid::Feed feed, int point)
{
    return feed == KYRofVapourLiquid::Feed::kLiquid ? d.liquid1Fractions[point] : d.vapourFractions[point];
}

}  // namespace

size_t RegressionParameterCount(const KYRDataSet& dataSet)
{
    return dataSet.owner != nullptr ? dataSet.owner->fittedVariables.size() : 0;
}

// values must hold at least as many numbers as the case has fitted variables. With null, or
// without an owner, the line is just the header and the total.
void WriteObjectiveTrace(const KYRDataSet& dataSet, const char* header, const double* values, double total)
{
    std::string line = header;
    const size_t n = RegressionParameterCount(dataSet);
    if (values != nullptr)
        for (size_t i = 0; i < n; ++i) line += tov::CFormat(" %6.3f", values[i]);
    line += tov::CFormat(" %8.5f", total);
    WriteRegressionTrace(line);
}

// A total of 8 over 2 active points gives 8 / 4 = 2. The factors are converted to double before
// they are multiplied, so a large count cannot overflow an int.
double NormalisedByActive(double total, int active)
{
    return active != 0 ? total / (double(active) * double(active)) : total;
}

// If the row is shorter than the feed, the remaining feed entries keep the values of the previous
// point.
void CopyFeedRow(KYRRegPack& pack, const std::vector<double>& row)
{
    const size_t n = std::min(row.size(), pack.feed.size());
    for (size_t i = 0; i < n; ++i) pack.feed[i] = row[i];
}

// Counts the flags alone, so a point whose flash fails and contributes 0 still enlarges the
// divisor.
int ActivePointCount(const KYRDataSet& d)
{
    int n = 0;
    for (uint8_t use : d.usePoint) n += use != 0 ? 1 : 0;
    return n;
}

// Setting an empty sink brings the output back to stdout.
void SetRegressionTraceSink(RegressionTraceSink sink) { Sink() = std::move(sink); }

void WriteRegressionTrace(const std::string& line)
{
    // A sink replaces stdout and does not merely copy from it. Without one, the flush below makes
    // each line visible at once during a long run.
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

// One flash of one point with its residuals. compared names the quantity to be found: kPressure
// fixes the temperature and passes -12321.0 for the pressure, kTemperature does the reverse. The
// residual of that quantity comes first, and the composition of one phase is added on request. The
// package must exist, which EvaluateActivePoints checks before it calls.
double KYRofVapourLiquid::Block(int point, Feed feed, int mode, Compare compared, Composition composition)
{
    KYRDataSet& d = dataSet_;
    KYRRegPack& pack = *d.package;
    CopyFeedRow(pack, FeedRow(d, feed, point));
    const bool atT = compared == Compare::kPressure;
    const double p = atT ? -12321.0 : d.pressure[point];
    const double t = atT ? d.temperature[point] : -12321.0;
    const int ok = pack.CalculatePoint(mode, 0, nullptr, 0, p, t, 0.0, d.penalizeIncorrectPhases ? 1 : 0, nullptr);
    // A failed flash contributes nothing unless the data set penalises it. If it does, the values
    // the package holds are compared all the same, with a weight of 100 in place of 1.
    if (ok == 0 && !d.penalizeUnconverged) return 0.0;
    const double weight = ok != 0 ? 1.0 : kRegressionPenalty;
    double total = atT ? WeightedSquaredResidual(residualType, pack.pressure, d.pressure[point],
                                                 d.pressureUncertainty[point], weight)
                       : WeightedSquaredResidual(residualType, pack.temperature, d.temperature[point],
                                                 d.temperatureUncertainty[point], weight);
    if (composition != Composition::kNone) {
        const bool vapour = composition == Composition::kVapour;
        const std::vector<double>& calc = vapour ? pack.vapour : pack.liquid1;
        const std::vector<double>& expt = vapour ? d.vapourFractions[point] : d.liquid1Fractions[point];
        const std::vector<double>& unc = vapour ? d.vapourUncertainty[point] : d.liquid1Uncertainty[point];
        const int nc = pack.compoundCount;
        double sum = 0.0;
        for (int j = 0; j < nc; ++j) sum += WeightedSquaredResidual(residualType, calc[j], expt[j], unc[j], weight);
        // Dividing by the squared number of compounds keeps the composition part from growing with
        // their number: for 2 compounds a sum of 0.4 adds 0.1.
        total += sum / (double(nc) * double(nc));
    }
    return total;
}

// form_ holds the whole recipe, so most of the derived classes below consist of a constructor
// alone.
double KYRofVapourLiquid::Evaluate(const double* values)
{
    return EvaluateActivePoints(dataSet_, form_.header, values, [&](KYRRegPack&, size_t i) {
        return Block(static_cast<int>(i), form_.feed, form_.mode, form_.compared, form_.composition);
    });
}

using F = KYRofVapourLiquid;
// Feed, mode and compared quantity belong together: 6 is liquid feed with pressure sought, 7
// vapour feed with pressure, 2 liquid feed with temperature, 3 vapour feed with temperature.
// Changing one of them alone would make Block compare a quantity that the flash was not asked to
// find.
KYRofMinimizePX::KYRofMinimizePX(KYRDataSet& d)
    : F(d, {"\nMinimizePX", Feed::kLiquid, 6, Compare::kPressure, Composition::kNone}) {}
KYRofMinimizePY::KYRofMinimizePY(KYRDataSet& d)
    : F(d, {"\nMinimizePY", Feed::kVapour, 7, Compare::kPressure, Composition::kNone}) {}
KYRofMinimizeTX::KYRofMinimizeTX(KYRDataSet& d)
    : F(d, {"\nMinimizeTX", Feed::kLiquid, 2, Compare::kTemperature, Composition::kNone}) {}
KYRofMinimizeTY::KYRofMinimizeTY(KYRDataSet& d)
    : F(d, {"\nMinimizeTY", Feed::kVapour, 3, Compare::kTemperature, Composition::kNone}) {}
// Where a composition is compared, it is that of the phase opposite the feed: a liquid feed is
// checked against the measured vapour, and a vapour feed against the measured liquid.
KYRofMinimizePandY::KYRofMinimizePandY(KYRDataSet& d)
    : F(d, {"\nMinimizePandY", Feed::kLiquid, 6, Compare::kPressure, Composition::kVapour}) {}
KYRofMinimizePandX::KYRofMinimizePandX(KYRDataSet& d)
    : F(d, {"\nMinimizePandX", Feed::kVapour, 7, Compare::kPressure, Composition::kLiquid}) {}
KYRofMinimizeTandY::KYRofMinimizeTandY(KYRDataSet& d)
    : F(d, {"\nMinimizeTandY", Feed::kLiquid, 2, Compare::kTemperature, Composition::kVapour}) {}
KYRofMinimizeTandX::KYRofMinimizeTandX(KYRDataSet& d)
    : F(d, {"\nMinimizeTandX", Feed::kVapour, 3, Compare::kTemperature, Composition::kLiquid}) {}
// Evaluate is overridden for this class and takes only the header from this form; its two blocks
// name their own settings.
KYRofMinimizeTPXY::KYRofMinimizeTPXY(KYRDataSet& d)
    : F(d, {"\nMinimizeTPXY", Feed::kLiquid, 6, Compare::kPressure, Composition::kVapour}) {}

double KYRofMinimizeTPXY::Evaluate(const double* values)
{
    // The dew block runs whether or not the bubble block of the point succeeded.
    return EvaluateActivePoints(dataSet_, form_.header, values, [&](KYRRegPack&, size_t i) {
        const int point = static_cast<int>(i);
        // C++ leaves open which operand is evaluated first. Each Block therefore loads its own
        // feed and returns a plain number, so neither reads the other's results from the shared
        // package.
        return Block(point, Feed::kLiquid, 6, Compare::kPressure, Composition::kVapour) +
               Block(point, Feed::kVapour, 3, Compare::kTemperature, Composition::kLiquid);
    });
}

// The vapour fractions serve as the feed here, and the flash receives both the measured pressure
// and the measured temperature. What counts is how far the temperature in the package afterwards
// lies from the measured one, in units of its uncertainty.
double KYRofMinimizeTatZP::Evaluate(const double* values)
{
    KYRDataSet& d = dataSet_;
    return EvaluateActivePoints(d, "\nMinimizeTatZP", values, [&](KYRRegPack& pack, size_t i) {
        CopyFeedRow(pack, d.vapourFractions[i]);
        const double uT = d.temperatureUncertainty[i];
        if (pack.CalculatePoint(61, 0, nullptr, 0, d.pressure[i], d.temperature[i], 0.0,
                                d.penalizeIncorrectPhases ? 1 : 0, nullptr) != 0) {
            const double r = (pack.temperature - d.temperature[i]) / uT;
            return r * r;
        }
        // A failed point is charged as if it were off by 100 times the measured temperature. At
        // 300 with an uncertainty of 0.1 that gives r = 300000 and a contribution of 9e10, which
        // outweighs ordinary residuals by far.
        const double r = kRegressionPenalty * d.temperature[i] / uT;
        return d.penalizeUnconverged ? r * r : 0.0;
    });
}

double KYRofMinimizeVapourPressure::Evaluate(const double* values)
{
    KYRDataSet& d = dataSet_;
    return EvaluateActivePoints(d, "\nMinimizeVapourPressure", values, [&](KYRRegPack& pack, size_t i) {
        CopyFeedRow(pack, d.liquid1Fractions[i]);
        // The comparison runs in logarithms, the uncertainty included. A measured 100, a
        // calculated 110 and an uncertainty of 10 give r = 0.0953 / 2.3026 = 0.0414, so the point
        // adds about 0.0017.
        const double a = SafeLog(d.pressure[i]);
        const double s = SafeLog(d.pressureUncertainty[i]);
        const bool ok = pack.CalculatePoint(62, 0, nullptr, 0, -12321.0, d.temperature[i], 0.0,
                                            d.penalizeIncorrectPhases ? 1 : 0, nullptr) != 0;
        // An uncertainty of exactly 1 gives the divisor ln 1 = 0: the point
        // counts but adds nothing.
        if (s == 0.0) return 0.0;
        if (ok) {
            const double r = (SafeLog(pack.pressure) - a) / s;
            return r * r;
        }
        // The penalty equals the residual for a calculated ln p of zero; unlike the other
        // objectives here, it does not use kRegressionPenalty.
        return d.penalizeUnconverged ? (a / s) * (a / s) : 0.0;
    });
}

double KYRofMinimizeLnPi::Evaluate(const double* values)
{
    KYRDataSet& d = dataSet_;
    const int k = d.partialPressureComponent;
    // Checked once before the loop because k later indexes the vapour composition. The return
    // value is large enough to make such a case unattractive to a minimiser, and no trace line is
    // written for it.
    if (k < 0 || k >= d.compoundCount) return 1e12;
    return EvaluateActivePoints(d, "\nMinimizeLnPi", values, [&](KYRRegPack& pack, size_t i) {
        CopyFeedRow(pack, d.liquid1Fractions[i]);
        const double u = d.lnPartialPressureUncertainty[i];
        if (pack.CalculatePoint(6, 0, nullptr, 0, -12321.0, d.temperature[i], 0.0,
                                d.penalizeIncorrectPhases ? 1 : 0, nullptr) != 0) {
            // The partial pressure is the vapour fraction times the total pressure: 0.2 at 50
            // gives 10, and its logarithm 2.303 is compared. The measured value is already stored
            // as a logarithm and must not be converted again.
            const double r = (SafeLog(pack.vapour[k] * pack.pressure) - d.lnPartialPressure[i]) / u;
            return r * r;
        }
        const double r = kRegressionPenalty * d.lnPartialPressure[i] / u;
        return d.penalizeUnconverged ? r * r : 0.0;
    });
}

// The trial values must be applied before the loop, since the data sets are then evaluated with
// them. The result is a weighted mean: objectives 4 and 2 with weights 1 and 3 give (4 + 6) / 4 =
// 2.5.
double KYRRegPackTotalObjectiveFunction::Evaluate(const double* values)
{
    ++evaluations_;
    set_.ApplyParameterValues(values);
    double ssq = 0.0, wsum = 0.0;
    const int count = std::max(set_.dataSetCount, 0);
    for (int k = 0; k < count && k < static_cast<int>(set_.dataSets.size()); ++k) {
        KYRDataSet& d = *set_.dataSets[k];
        // A data set without an objective was reported when it was prepared.
        if (d.Weight == 0.0 || d.objective == nullptr) continue;
        ssq += d.Weight * d.objective->Evaluate(values);
        // The divisor sums absolute weights, so weights of opposite sign cannot cancel to zero in
        // it.
        wsum += std::fabs(d.Weight);
    }
    // If every data set was skipped, both sums are still zero and the division is left out, so the
    // result is 0.
    if (wsum > 1e-38) ssq /= wsum;
    // Written only for several data sets; for a single one with a positive weight the mean is just
    // that set's own objective.
    if (count > 1) WriteRegressionTrace(tov::CFormat("\nTotal objective function ssq = %21.14f", ssq));
    return ssq;
}

// Names must match exactly, and some differ from the class they create: MinimizePYX makes a
// KYRofMinimizePandY and MinimizeTXY a KYRofMinimizeTandX. An unknown name gives nullptr, and the
// total objective passes over a data set left without an objective.
std::unique_ptr<KYRObjectiveFunction> CreateRegressionObjective(KYRDataSet& d, const std::string& name)
{
    if (name == "MinimizeTPXY") return std::make_unique<KYRofMinimizeTPXY>(d);
    if (name == "MinimizePX") return std::make_unique<KYRofMinimizePX>(d);
    if (name == "MinimizePY") return std::make_unique<KYRofMinimizePY>(d);
    if (name == "MinimizeTX") return std::make_unique<KYRofMinimizeTX>(d);
    if (name == "MinimizeTY") return std::make_unique<KYRofMinimizeTY>(d);
    if (name == "MinimizePYX") return std::make_unique<KYRofMinimizePandY>(d);
    if (name == "MinimizePXY") return std::make_unique<KYRofMinimizePandX>(d);
    if (name == "MinimizeTYX") return std::make_unique<KYRofMinimizeTandY>(d);
    if (name == "MinimizeTXY") return std::make_unique<KYRofMinimizeTandX>(d);
    if (name == "MinimizeTatZP") return std::make_unique<KYRofMinimizeTatZP>(d);
    if (name == "MinimizeVapourPressure") return std::make_unique<KYRofMinimizeVapourPressure>(d);
    if (name == "MinimizeLnPi") return std::make_unique<KYRofMinimizeLnPi>(d);
    if (name == "MinimizeFugacity") return std::make_unique<KYRofMinimizeFugacity>(d);
    if (name == "MinimizeActivityCoefficient") return std::make_unique<KYRofMinimizeActivity>(d);
    if (name == "MinimizeKfactor") return std::make_unique<KYRofMinimizeKfactor>(d);
    if (name == "MinimizeFugacityLLE") return std::make_unique<KYRofMinimizeFugacityLLE>(d);
    if (name == "MinimizeExcessEnthalpy") return std::make_unique<KYRofMinimizeLiquidExcessEnthalpy>(d);
    if (name == "MinimizeExcessEntropy") return std::make_unique<KYRofMinimizeLiquidExcessEntropy>(d);
    if (name == "MinimizeExcessCp") return std::make_unique<KYRofMinimizeLiquidExcessCp>(d);
    if (name == "MinimizeExcessCv") return std::make_unique<KYRofMinimizeLiquidExcessCv>(d);
    if (name == "MinimizeExcessGibbs") return std::make_unique<KYRofMinimizeLiquidExcessGibbs>(d);
    if (name == "MinimizeExcessHelmholtz") return std::make_unique<KYRofMinimizeLiquidExcessHelmholtz>(d);
    if (name == "MinimizeExcessInternalEnergy") return std::make_unique<KYRofMinimizeLiquidExcessInternalEnergy>(d);
    if (name == "MinimizeExcessVolume") return std::make_unique<KYRofMinimizeLiquidExcessVolume>(d);
    if (name == "MinimizeSpeedOfSound") return std::make_unique<KYRofMinimizeLiquidSpeedOfSound>(d);
    if (name == "MinimizeMassDensity") return std::make_unique<KYRofMinimizeLiquidMassDensity>(d);
    if (name == "MinimizeDynamicViscosity") return std::make_unique<KYRofMinimizeLiquidDynamicViscosity>(d);
    if (name == "MinimizeXatPT") return std::make_unique<KYRofMinimizeXatPT>(d);
    if (name == "MinimizeLiquidXatPT") return std::make_unique<KYRofMinimizeLiquidXatPT>(d);
    if (name == "MinimizeLLEatPT") return std::make_unique<KYRofMinimizeLLEatPT>(d);
    if (name == "MinimizePhysicalProperty") return std::make_unique<KYRofMinimizePhysicalProperty>(d);
    // The plain and the loading name create the same objective. The two percent names below differ
    // from them only in the second argument, 1 instead of 0.
    if (name == "MinimizePartialPressure" || name == "MinimizePartialPressureLoading")
        return std::make_unique<KYRofMinimizePartialPressure>(d, 0);
    if (name == "MinimizePartialPressurePercent" || name == "MinimizePartialPressureLoadingPercent")
        return std::make_unique<KYRofMinimizePartialPressure>(d, 1);
    return nullptr;
}
