/*
 * Evaluates enthalpy, Gibbs energy, entropy and heat capacity of components from temperature
 * ranges of fitted coefficients, and sums them into formation values. Construction fills the
 * components and then turns the CAS text of each formation record into an index, which the sums
 * rely on. An evaluation first picks a range for the component, kind and temperature, then applies
 * the enthalpy or Gibbs form to it. A component, range or record that cannot be found comes out as
 * -12321, which callers must test for before doing arithmetic.
 */
#include "models/idealgas/GasificationFormationData.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kMissing = -12321.0;

GasificationFormationSource gSource = nullptr;

// The eleven terms common to both forms, c[0] to c[10]. T must be above zero because of the
// reciprocal and the logarithm; c[6] belongs to the seventh power, not the sixth.
double PolynomialPart(const double* c, double T)
{
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T, T5 = T4 * T;
    return c[0] + c[1] * T + c[2] * T2 + c[3] * T3 + c[4] * T4 + c[5] * T5 + c[6] * T5 * T2 + c[7] / T +
           c[8] * std::log(T) + c[9] * std::sqrt(T) + c[10] * T * std::sqrt(T);
}

}  // namespace

double SpeciesEnthalpyForm(const double* c, double T)
{
    const double T3 = T * T * T;
    return PolynomialPart(c, T) + c[11] / (T * T) + c[12] / T3 + c[13] / (T3 * T3 * T3);
}

// Reads fifteen coefficients against fourteen for the enthalpy. The extra T ln T term takes c[11],
// which moves the inverse powers up by one place, so the two coefficient sets cannot be swapped.
double SpeciesGibbsForm(const double* c, double T)
{
    const double T3 = T * T * T;
    return PolynomialPart(c, T) + c[11] * T * std::log(T) + c[12] / (T * T) + c[13] / T3 + c[14] / (T3 * T3 * T3);
}

// Has to be called before a default construction that should see the data; objects built earlier
// are not refilled.
void SetGasificationFormationSource(GasificationFormationSource source) { gSource = source; }

GasificationFormationData::GasificationFormationData()
{
    if (gSource != nullptr) gSource(components_);
    ResolveFormationRecords();
}

GasificationFormationData::GasificationFormationData(std::vector<GasificationComponent> components)
    : components_(std::move(components))
{
    ResolveFormationRecords();
}

void GasificationFormationData::ResolveFormationRecords()
{
    // Runs after components_ is filled, because the lookup searches this same object. A CAS text
    // without a match stores -12321, a negative index that FormationSum rejects.
    for (GasificationComponent& c : components_)
        for (GasificationFormationRecord& r : c.formation) r.component = IndexOfNamedRecord(*this, r.cas);
}

// Kinds 0 and 1 take the first range of that kind that holds T. Kind 2 compares the Gibbs energies
// of the kind 2 ranges that hold T and takes the lowest; kind 3 lets kind 1 ranges compete as
// well. The result points into the component's own data and is null if the component or a fitting
// phase is absent.
const GasificationRange* GasificationFormationData::FindCondensedEnthalpyRange(int kind, double T, int c) const
{
    const GasificationComponent* comp = Component(c);
    if (comp == nullptr) return nullptr;
    if (kind == 0 || kind == 1) {
        const GasificationRange* first = nullptr;
        const GasificationRange* last = nullptr;
        for (const GasificationPhase& p : comp->phases) {
            if (p.kind != kind) continue;
            for (const GasificationRange& r : p.ranges) {
                if (T >= r.Tmin && T <= r.Tmax) return &r;
                if (first == nullptr || r.Tmin < first->Tmin) first = &r;
                if (last == nullptr || r.Tmax > last->Tmax) last = &r;
            }
        }
        if (first == nullptr) return nullptr;
        // Outside the ranges the end ones are extrapolated, and a gap between ranges goes to the
        // upper end: with 300 to 500 and 600 to 900, T = 200 gives the first and both 550 and 1000
        // give the second.
        return T < first->Tmin ? first : last;
    }
    if (kind != 2 && kind != 3) return nullptr;
    const GasificationRange* best = nullptr;
    double bestG = 0.0;
    const GasificationRange* nearest = nullptr;
    double nearestGap = 0.0;
    for (const GasificationPhase& p : comp->phases) {
        if (p.kind != 2 && !(kind == 3 && p.kind == 1)) continue;
        for (const GasificationRange& r : p.ranges) {
            if (T >= r.Tmin && T <= r.Tmax) {
                const double g = EvaluateGibbsRange(T, r);
                if (best == nullptr || g < bestG) best = &r, bestG = g;
            }
            // Fallback when no range holds T: the one with the closest limit. On a tie the range
            // met first stays, as the comparison is strict.
            const double gap = std::min(std::fabs(T - r.Tmin), std::fabs(T - r.Tmax));
            if (nearest == nullptr || gap < nearestGap) nearest = &r, nearestGap = gap;
        }
    }
    return best != nullptr ? best : nearest;
}

int IndexOfNamedRecord(const GasificationFormationData& data, const std::string& name)
{
    for (int i = 0; i < data.ComponentCount(); ++i)
        if (data.Component(i)->cas == name) return i;
    return -12321;
}

double EvaluateEnthalpyRange(double T, const GasificationRange& range) { return SpeciesEnthalpyForm(range.h, T); }
double EvaluateGibbsRange(double T, const GasificationRange& range) { return SpeciesGibbsForm(range.g, T); }

double GasificationComponentEnthalpy(const GasificationFormationData& data, double T, int kind, int c)
{
    const GasificationRange* r = data.FindCondensedEnthalpyRange(kind, T, c);
    return r != nullptr ? EvaluateEnthalpyRange(T, *r) : kMissing;
}

double GasificationComponentEntropy(const GasificationFormationData& data, double T, int kind, int c)
{
    const GasificationRange* r = data.FindCondensedEnthalpyRange(kind, T, c);
    // S = (H - G) / T, with H and G taken from the same range so that they belong to the same
    // phase.
    return r != nullptr ? (EvaluateEnthalpyRange(T, *r) - EvaluateGibbsRange(T, *r)) / T : kMissing;
}

double GasificationComponentCp(const GasificationFormationData& data, double T, int kind, int c)
{
    const double h0 = GasificationComponentEnthalpy(data, T, kind, c);
    const double h1 = GasificationComponentEnthalpy(data, T + 0.01, kind, c);
    // Forward difference over 0.01 in T. Without the test, two missing enthalpies would subtract
    // to 0 and pass for a real heat capacity.
    return h0 == kMissing || h1 == kMissing ? kMissing : (h1 - h0) / 0.01;
}

namespace {

// Sums coefficient times value over the component's formation records. The component's own
// contribution counts only through a record that names it, and signs come from the coefficients.
// An unresolved record makes the result missing, even where the sum would otherwise be 0.
template <class Value>
double FormationSum(int c, double T, const GasificationFormationData& data, Value value)
{
    const GasificationComponent* comp = data.Component(c);
    if (comp == nullptr) return kMissing;
    bool other = false;
    for (const GasificationFormationRecord& r : comp->formation) {
        if (r.component < 0 || r.component >= data.ComponentCount()) return kMissing;
        other = other || r.component != c;
    }
    // With no records, or only records of the component itself, the formation value is 0 by
    // definition and no range is evaluated.
    if (!other) return 0.0;
    double sum = 0.0;
    for (const GasificationFormationRecord& r : comp->formation) {
        const double v = value(r.component, r.kind);
        // Tested before scaling: a coefficient of -0.5 would turn -12321 into 6160.5, which no
        // caller could recognise as missing.
        if (v == kMissing) return kMissing;
        sum += r.coefficient * v;
    }
    return sum;
}

}  // namespace

double GasificationFormationEnthalpy(int c, double T, const GasificationFormationData& data)
{
    return FormationSum(c, T, data, [&](int k, int kind) { return GasificationComponentEnthalpy(data, T, kind, k); });
}

double GasificationFormationGibbs(int c, double T, const GasificationFormationData& data)
{
    return FormationSum(c, T, data, [&](int k, int kind) {
        const GasificationRange* r = data.FindCondensedEnthalpyRange(kind, T, k);
        return r != nullptr ? EvaluateGibbsRange(T, *r) : kMissing;
    });
}
