/*
 * Evaluates enthalpy, Gibbs energy, entropy and heat capacity of one component from fitted ranges,
 * and combines them into heats and Gibbs energies of formation. A request selects a range by phase
 * type and T, then evaluates its fit, or goes on from Tmin with a constant heat capacity when T
 * lies below it. The formation functions run the same evaluations over a component's terms, and
 * one undefined value makes the whole sum undefined. No state is kept between calls, but the phase
 * limits must have been computed beforehand.
 */
#include "models/gaswater/gasification/FormationProperties.h"

#include <cmath>

#include "foundation/Constants.h"

namespace {

// The terms the two range forms share, up to T^1.5.
double CommonTerms(const double* c, double T)
{
    // There is no T^6 term: c[6] goes with T^7. T has to be above zero for the logarithm and the
    // division.
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T, T5 = T4 * T;
    return c[0] + c[1] * T + c[2] * T2 + c[3] * T3 + c[4] * T4 + c[5] * T5 + c[6] * T5 * T2 + c[7] / T +
           c[8] * std::log(T) + c[9] * std::sqrt(T) + c[10] * T * std::sqrt(T);
}

template <class Range>
const Range* SelectGasOrLiquid(const std::vector<FormationPhase<Range>>& phases, int code, double T)
{
    for (const FormationPhase<Range>& p : phases) {
        if (p.code != code || p.ranges.empty()) continue;
        // With ranges 200 to 1000 and 1000 to 6000, 150 K takes the first fit and 7000 K the
        // second; at 1000 K both cover T and the first is returned.
        if (T < p.lowestTmin && p.lowestIndex >= 0) return &p.ranges[static_cast<size_t>(p.lowestIndex)];
        if (T > p.highestTmax && p.highestIndex >= 0) return &p.ranges[static_cast<size_t>(p.highestIndex)];
        for (const Range& r : p.ranges)
            if (r.Tmin <= T && T <= r.Tmax) return &r;
    }
    return nullptr;
}

bool Qualifies(int code, int phaseType) { return code == 2 || (phaseType == 3 && code == 1); }

// Solid selection over the Gibbs phases: (phase, range) of the stable form at
// T, else of the range end nearest to T; phase -1 when none.
struct Choice {
    int phase = -1;
    int range = -1;
};

// The least Gibbs energy marks the stable form at T. Ranges covering T compete for best, and
// phases whose span misses T compete for nearest, which counts just when best is empty. Strict
// comparisons keep the earlier range on a tie.
Choice SelectStable(const FormationComponent& c, int phaseType, double T)
{
    Choice best, nearest;
    double bestG = 0.0, nearestGap = 0.0;
    const auto& phases = c.gibbsPhases;
    for (size_t p = 0; p < phases.size(); ++p) {
        const GibbsPhase& phase = phases[p];
        if (!Qualifies(phase.code, phaseType)) continue;
        const bool spans = phase.lowestTmin <= T && T <= phase.highestTmax;
        for (size_t r = 0; r < phase.ranges.size(); ++r) {
            const GibbsRange& range = phase.ranges[r];
            if (spans) {
                if (range.Tmin <= T && T <= range.Tmax) {
                    const double g = EvaluateGibbsRange(T, range);
                    if (best.phase < 0 || g < bestG)
                        best = {static_cast<int>(p), static_cast<int>(r)}, bestG = g;
                }
            } else {
                const double gap = std::fmin(std::fabs(T - range.Tmin), std::fabs(T - range.Tmax));
                if (nearest.phase < 0 || gap < nearestGap)
                    nearest = {static_cast<int>(p), static_cast<int>(r)}, nearestGap = gap;
            }
        }
    }
    return best.phase >= 0 ? best : nearest;
}

bool UsesHighTCurves(const FormationComponent& c, int phaseType, double T)
{
    return phaseType == 0 && c.hasHighTCurves == 1 && T >= c.highTLimit;
}

template <class Value>
double FormationSum(int index, const FormationData& data, Value value)
{
    const FormationComponent* c = data.Component(index);
    if (c == nullptr) return kUndefinedValue;
    bool other = false;
    // The first pass rejects a term with no component and looks for one that names another
    // species. An element formed from itself ends at 0.0 and needs no range at T.
    for (const FormationTerm& t : c->formation) {
        if (data.Component(t.componentIndex) == nullptr) return kUndefinedValue;
        other = other || t.componentIndex != index;
    }
    if (!other) return 0.0;
    // A missing term value would enter the sum as the number -12321.
    double sum = 0.0;
    for (const FormationTerm& t : c->formation) {
        // Each term is evaluated in its own phase. Coefficients 1 and -0.5 with values -100 and 20
        // give -110.
        const double v = value(*data.Component(t.componentIndex), t.phaseCode);
        if (v == kUndefinedValue) return kUndefinedValue;
        sum += t.coefficient * v;
    }
    return sum;
}

}  // namespace

namespace formation_below_range {

// dH/dT of one enthalpy range.
double EnthalpyRangeSlope(double T, const EnthalpyRange& range)
{
    // Term-by-term derivative of EvaluateEnthalpyRange, so the two have to change together. a[13]
    // belongs to T^-9, hence the T^10 built as T5 * T5.
    const double* a = range.a;
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T, T5 = T4 * T, T6 = T5 * T, r = std::sqrt(T);
    return a[1] + 2.0 * a[2] * T + 3.0 * a[3] * T2 + 4.0 * a[4] * T3 + 5.0 * a[5] * T4 + 7.0 * a[6] * T6 - a[7] / T2 +
           a[8] / T + 0.5 * a[9] / r + 1.5 * a[10] * r - 2.0 * a[11] / T3 - 3.0 * a[12] / T4 -
           9.0 * a[13] / (T5 * T5);
}

// Below a range the fit is not held to any data, and far below it it can
// turn (ice's fit from 200 K gives a negative Cp below 115 K, and an entropy
// that rises again as T falls): there the Cp at Tmin goes on.
bool BelowRange(double T, double Tmin) { return Tmin > 0.0 && T < Tmin; }

double RangeEnthalpy(double T, const EnthalpyRange& range)
{
    if (!BelowRange(T, range.Tmin)) return EvaluateEnthalpyRange(T, range);
    // The straight line meets the fit at Tmin in value and slope. With H 1000 and slope 30 at 200
    // K, 150 K gives 1000 + 30 * (-50) = -500.
    const double t0 = range.Tmin;
    return EvaluateEnthalpyRange(t0, range) + EnthalpyRangeSlope(t0, range) * (T - t0);
}

}  // namespace formation_below_range

int IndexOfNamedRecord(const FormationData& data, const std::string& key)
{
    for (size_t i = 0; i < data.components.size(); ++i)
        if (data.components[i]->key == key) return static_cast<int>(i);
    return -12321;
}

double EvaluateEnthalpyRange(double T, const EnthalpyRange& range)
{
    const double* a = range.a;
    const double T3 = T * T * T;
    return CommonTerms(a, T) + a[11] / (T * T) + a[12] / T3 + a[13] / (T3 * T3 * T3);
}

double EvaluateGibbsRange(double T, const GibbsRange& range)
{
    // From index 11 on, the Gibbs coefficients sit one place later than the enthalpy ones, because
    // b[11] belongs to T ln T.
    const double* b = range.b;
    const double T3 = T * T * T;
    return CommonTerms(b, T) + b[11] * T * std::log(T) + b[12] / (T * T) + b[13] / T3 + b[14] / (T3 * T3 * T3);
}

const EnthalpyRange* SelectEnthalpyRange(int phaseType, double T, const FormationComponent& component)
{
    if (phaseType == 0 || phaseType == 1) return SelectGasOrLiquid(component.enthalpyPhases, phaseType, T);
    if (phaseType != 2 && phaseType != 3) return nullptr;
    // The choice is made on the Gibbs phases and its indices are reused here. The enthalpy ranges
    // come from separate blocks of the text, so both indices are checked before use.
    const Choice choice = SelectStable(component, phaseType, T);
    if (choice.phase < 0 || choice.phase >= static_cast<int>(component.enthalpyPhases.size())) return nullptr;
    const EnthalpyPhase& phase = component.enthalpyPhases[static_cast<size_t>(choice.phase)];
    return choice.range < static_cast<int>(phase.ranges.size()) ? &phase.ranges[static_cast<size_t>(choice.range)]
                                                                 : nullptr;
}

const GibbsRange* SelectGibbsRange(int phaseType, double T, const FormationComponent& component)
{
    if (phaseType == 0 || phaseType == 1) return SelectGasOrLiquid(component.gibbsPhases, phaseType, T);
    // Type 3 gets no Gibbs range, so ComponentGibbsEnergy and ComponentEntropy are undefined for
    // it while ComponentEnthalpy can still answer.
    if (phaseType != 2) return nullptr;
    const Choice choice = SelectStable(component, phaseType, T);
    if (choice.phase < 0) return nullptr;
    return &component.gibbsPhases[static_cast<size_t>(choice.phase)].ranges[static_cast<size_t>(choice.range)];
}

double ComponentEnthalpy(double T, int phaseType, const FormationComponent& component)
{
    using formation_below_range::RangeEnthalpy;
    if (UsesHighTCurves(component, phaseType, T)) return component.highTEnthalpyCurve.Evaluate(T);
    const EnthalpyRange* r = SelectEnthalpyRange(phaseType, T, component);
    return r != nullptr ? RangeEnthalpy(T, *r) : kUndefinedValue;
}

double ComponentGibbsEnergy(const FormationComponent& component, double T, int phaseType)
{
    using namespace formation_below_range;
    const GibbsRange* r = SelectGibbsRange(phaseType, T, component);
    if (r == nullptr) return kUndefinedValue;
    const EnthalpyRange* h = BelowRange(T, r->Tmin) ? SelectEnthalpyRange(phaseType, T, component) : nullptr;
    // The constant-Cp form needs both fits to start at the same Tmin; otherwise the Gibbs fit
    // itself is evaluated below its range.
    if (h == nullptr || h->Tmin != r->Tmin) return EvaluateGibbsRange(T, *r);
    // G = H - T S with H and S of a constant Cp from Tmin down.
    const double t0 = r->Tmin;
    // With H 1000, G -9000 and slope 30 at 200 K, s0 is 50. At 100 K, H is -2000 and S is 50 + 30
    // ln 0.5, about 29.2, so G is about -4921. At Tmin the logarithm is 0 and G matches the fit.
    const double s0 = (EvaluateEnthalpyRange(t0, *h) - EvaluateGibbsRange(t0, *r)) / t0;
    return RangeEnthalpy(T, *h) - T * (s0 + EnthalpyRangeSlope(t0, *h) * std::log(T / t0));
}

double ComponentEntropy(double T, int phaseType, const FormationComponent& component)
{
    // Both values must exist even where the high-temperature curve gives the answer.
    const double g = ComponentGibbsEnergy(component, T, phaseType);
    const double h = ComponentEnthalpy(T, phaseType, component);
    if (g == kUndefinedValue || h == kUndefinedValue) return kUndefinedValue;
    if (UsesHighTCurves(component, phaseType, T)) return component.highTEntropyCurve.Evaluate(T);
    return (h - g) / T;
}

double ComponentCp(double T, int phaseType, const FormationComponent& component)
{
    // A change of range between T and T + 0.01 enters the quotient: a jump of 1 kJ/kmol adds 100
    // to Cp.
    const double h0 = ComponentEnthalpy(T, phaseType, component);
    const double h1 = ComponentEnthalpy(T + 0.01, phaseType, component);
    return h0 == kUndefinedValue || h1 == kUndefinedValue ? kUndefinedValue : (h1 - h0) / 0.01;
}

double ComponentEnthalpySlope(double T, int phaseType, const FormationComponent& component)
{
    using namespace formation_below_range;
    if (UsesHighTCurves(component, phaseType, T)) return ComponentCp(T, phaseType, component);
    const EnthalpyRange* r = SelectEnthalpyRange(phaseType, T, component);
    if (r == nullptr) return kUndefinedValue;
    // Taking the slope at Tmin below the range matches the line RangeEnthalpy draws there.
    return EnthalpyRangeSlope(BelowRange(T, r->Tmin) ? r->Tmin : T, *r);
}

double ComponentFormationEnthalpy(int componentIndex, double T, const FormationData& data)
{
    const FormationComponent* c = data.Component(componentIndex);
    if (c != nullptr && c->hasFormationCurves == 1) return c->formationEnthalpyCurve.Evaluate(T);
    return FormationSum(componentIndex, data,
                        [T](const FormationComponent& k, int code) { return ComponentEnthalpy(T, code, k); });
}

double ComponentFormationGibbsEnergy(int componentIndex, double T, const FormationData& data)
{
    // Without curves the terms decide. A term whose phase text was not G, L or S has code -12321,
    // selects no range and leaves the sum undefined.
    const FormationComponent* c = data.Component(componentIndex);
    if (c != nullptr && c->hasFormationCurves == 1) return c->formationGibbsCurve.Evaluate(T);
    return FormationSum(componentIndex, data,
                        [T](const FormationComponent& k, int code) { return ComponentGibbsEnergy(k, T, code); });
}
