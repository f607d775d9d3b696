#include "flash/FlashResultCheck.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <vector>

#include "flash/FlashFluid.h"
#include "flash/PhaseStability.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

constexpr int kMostCheckedPhases = 8;

std::string Number(double v) { return tov::CFormat("%.10g", v); }

double PhaseZFactor(const FlashPhase& phase, FlashPkgAccess& access)
{
    FlashPhase& p = const_cast<FlashPhase&>(phase);
    int slot = -1;
    try {
        return EvaluatePhaseProperty(p.PhaseType(), p.Configuration() == 2 ? 2 : 0, p.ResultCache(), p.Pressure(),
                                     p.Temperature(), kStdZFactor, p.CompositionData(), slot, access);
    } catch (...) {
        return kUndefinedValue;
    }
}

// Without a usable Z on either side there is nothing to tell them apart by,
// and no fault is claimed.
bool SameZFactor(const FlashPhase& a, const FlashPhase& b, FlashPkgAccess& access)
{
    const double za = PhaseZFactor(a, access);
    const double zb = PhaseZFactor(b, access);
    if (!IsUsableValue(za) || !IsUsableValue(zb)) return false;
    return std::fabs(za - zb) <= kResultSamePhaseTolerance * std::max(1.0, std::fabs(za));
}

const char* TargetName(int id)
{
    return id == kStdEnthalpy ? "enthalpy" : id == kStdEntropy ? "entropy" : "molar volume";
}

// A phase's value of a fixed quantity: the one the flash stored when it
// evaluated the phase at its final state, else evaluated there.
double PhaseValue(const FlashPhase& phase, int id, FlashPkgAccess& access)
{
    const CachedPropValue* record = phase.Record(id);
    if (record != nullptr && record->State() == CachedPropValue::kComputed) return record->GetDouble();
    FlashPhase& p = const_cast<FlashPhase&>(phase);
    int slot = -1;
    try {
        return EvaluatePhaseProperty(p.PhaseType(), p.Configuration() == 2 ? 2 : 0, p.ResultCache(), p.Pressure(),
                                     p.Temperature(), id, p.CompositionData(), slot, access);
    } catch (...) {
        return kUndefinedValue;
    }
}

// Whether no compound of the feed that the phase holds has a usable value.
bool NoUsableValue(const double* z, const double* x, const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (z[i] > 0.0 && x[i] > 0.0 && IsUsableValue(v[i])) return false;
    return true;
}

// The one compound of a pure feed; -1 for a mixture or an empty feed.
int PureFeedCompound(const double* z, int n)
{
    int compound = -1;
    for (int i = 0; i < n; ++i) {
        if (!(z[i] > 0.0)) continue;
        if (compound >= 0) return -1;
        compound = i;
    }
    return compound;
}

// A pure compound's saturation point: the incipient phase of the other kind
// exists at the state and has the present phase's ln phi. A search that
// ends where one root vanishes (a spinodal near the critical point) meets
// neither.
std::string PureSaturationProblem(const FlashPhase& phase, const double* z, int n, const double* lnPhi,
                                  FlashPkgAccess& access)
{
    // A mixture's incipient phase has another composition.
    const int compound = PureFeedCompound(z, n);
    if (compound < 0 || !IsUsableValue(lnPhi[compound])) return std::string();
    FlashPhase& p = const_cast<FlashPhase&>(phase);
    const bool vapour = p.PhaseType() == FlashPhase::kTypeVapour;
    const int other = vapour ? FlashPhase::kTypeLiquid : FlashPhase::kTypeVapour;
    const double* incipient = access.CalcLnFugCoef(other, nullptr, p.Pressure(), p.Temperature(),
                                                   p.Configuration() == 2 ? 2 : 0, p.CompositionData());
    if (incipient == nullptr) return std::string();
    const char* name = vapour ? "liquid" : "vapour";
    if (!IsUsableValue(incipient[compound]))
        return std::string("no incipient ") + name + " exists at its state: the model has no root of that kind there";
    const double gap = std::fabs(incipient[compound] - lnPhi[compound]);
    if (gap > kResultPureLnFugacityTolerance)
        return std::string("the incipient ") + name + "'s ln phi differs by " + Number(gap) +
               " from the present phase's: no saturation point";
    return std::string();
}

// How far two phases are apart and from equilibrium, over the feed's
// compounds: the largest mole-fraction and (weighted) ln phi differences,
// and the largest ln f gap with its compound.
struct PairGap {
    double x = 0.0;
    double phi = 0.0;
    double lnF = 0.0;
    int worst = -1;
};

PairGap LnFugacityGap(const double* xj, const double* xk, const double* phiJ, const double* phiK, const double* z,
                      int n)
{
    PairGap gap;
    for (int i = 0; i < n; ++i) {
        if (!(z[i] > 0.0)) continue;
        gap.x = std::max(gap.x, std::fabs(xj[i] - xk[i]));
        // A compound without ln phi in a phase (a trace the model has
        // no constants for) has nothing to compare.
        if (!IsUsableValue(phiJ[i]) || !IsUsableValue(phiK[i])) continue;
        // Weighted like the ln f gap: a trace's ln phi (a 1e-15 gas
        // in a liquid) moves 1e-7 with a main compound's 1e-9.
        gap.phi = std::max(gap.phi, std::fabs(phiJ[i] - phiK[i]) * std::max(xj[i], xk[i]));
        if (!(xj[i] > 0.0) || !(xk[i] > 0.0)) continue;
        // One logarithm of the ratio; two where the ratio leaves the doubles.
        const double ratio = xj[i] / xk[i];
        const double lnRatio = std::isnormal(ratio) ? std::log(ratio) : std::log(xj[i]) - std::log(xk[i]);
        // Weighted by the compound's larger mole fraction: the change of
        // mole fraction that would close the gap, which is what the
        // flashes converge (a trace's ln K is left looser). Where K lies
        // beyond e^100 (its ln phi apart by more, or the split's ratio) the
        // flashes take it from the bounded exponential, which departs from
        // exp there (0.72 in ln K at e^-100.7, 35 at e^-136): the lean
        // side's fraction, below 4e-44, weights it.
        const bool bounded = std::fabs(lnRatio) > kBoundedExpLinearRange ||
                             std::fabs(phiJ[i] - phiK[i]) > kBoundedExpLinearRange;
        const double weight = bounded ? std::min(xj[i], xk[i]) : std::max(xj[i], xk[i]);
        const double weighted = std::fabs(phiJ[i] - phiK[i] + lnRatio) * weight;
        if (weighted > gap.lnF) {
            gap.lnF = weighted;
            gap.worst = i;
        }
    }
    return gap;
}

// A mixture's bubble or dew point: the incipient phase the flash left in a
// slot of the other kind (fraction 0) has the present phase's ln f. Judged by
// the incipient composition that ln f implies at the incipient phase's ln
// phi, y_i exp(ln f_i - ln f_i,incipient), against the one left: the mole
// fractions a bubble or dew search converges (a trace's ln K, clamped far
// below the doubles, moves nothing). A search that ends on a jump of the
// model (a root that vanishes between two steps) leaves them apart. A slot
// without a composition has nothing to compare.
std::string MixtureSaturationProblem(const FlashFluid& fluid, const FlashPhase& phase, const double* z, int n,
                                     const double* lnPhi, FlashPkgAccess& access)
{
    // A pure compound's incipient phase is checked by its root.
    if (PureFeedCompound(z, n) >= 0) return std::string();
    const bool vapour = phase.PhaseType() == FlashPhase::kTypeVapour;
    const int first = vapour ? FlashFluid::kFirstLiquid : FlashFluid::kVapour;
    const int last = vapour ? fluid.PhaseCount() - 1 : FlashFluid::kVapour;
    const double* x = phase.CompositionData();
    thread_local std::vector<double> own;
    own.assign(lnPhi, lnPhi + n);
    double closest = -1.0;
    int worst = -1;
    for (int slot = first; slot <= last; ++slot) {
        const FlashPhase* candidate = fluid.Phase(slot);
        if (candidate == nullptr || candidate == &phase || candidate->Fraction() > 0.0) continue;
        const int type = candidate->PhaseType();
        if (vapour ? type != FlashPhase::kTypeLiquid : type != FlashPhase::kTypeVapour) continue;
        const double* y = candidate->CompositionData();
        if (y == nullptr || candidate->CompoundCount() < n) continue;
        double sum = 0.0;
        bool valid = true;
        for (int i = 0; i < n && valid; ++i) {
            valid = y[i] >= 0.0 && y[i] <= 1.0;
            sum += y[i];
        }
        if (!valid || std::fabs(sum - 1.0) > kResultMassBalanceTolerance) continue;
        FlashPhase& p = const_cast<FlashPhase&>(phase);
        const double* incipient = access.CalcLnFugCoef(type, nullptr, p.Pressure(), p.Temperature(),
                                                       candidate->Configuration() == 2 ? 2 : 0, y);
        if (incipient == nullptr) continue;
        double largest = 0.0;
        int compound = -1;
        for (int i = 0; i < n; ++i) {
            if (!(z[i] > 0.0) || !(x[i] > 0.0) || !(y[i] > 0.0)) continue;
            if (!IsUsableValue(own[i]) || !IsUsableValue(incipient[i])) continue;
            // ln(y_implied / y), bounded where exp would leave the doubles.
            const double lnRatio = std::min(own[i] + std::log(x[i]) - incipient[i] - std::log(y[i]), 700.0);
            const double off = y[i] * std::fabs(std::expm1(lnRatio));
            if (off > largest) {
                largest = off;
                compound = i;
            }
        }
        if (largest <= kResultLnFugacityTolerance) return std::string();
        if (closest < 0.0 || largest < closest) {
            closest = largest;
            worst = compound;
        }
    }
    if (worst < 0) return std::string();
    return std::string("the incipient ") + (vapour ? "liquid" : "vapour") + " it left is off its ln f by " +
           Number(closest) + " in the mole fraction of compound " + std::to_string(worst) + ": no saturation point";
}

std::string TargetProblem(const FlashPhase* const* present, int count, const FlashResultTarget& target,
                          FlashPkgAccess& access)
{
    double mixture = 0.0;
    for (int j = 0; j < count; ++j) {
        const double v = PhaseValue(*present[j], target.id, access);
        if (!IsUsableValue(v))
            return std::string("a phase has no ") + TargetName(target.id) + " to meet the specified " +
                   Number(target.value) + " with";
        mixture += present[j]->Fraction() * v;
    }
    // The sum here and the flash's own may differ in their last digits.
    const double rounding = 1e-12 * std::fabs(target.value);
    if (std::fabs(mixture - target.value) <= target.tolerance + rounding) return std::string();
    return std::string("its ") + TargetName(target.id) + " is " + Number(mixture) + " where " +
           Number(target.value) + " was specified (to within " + Number(target.tolerance) + ")";
}

}  // namespace

double SpecificationTolerance(int id, double target, double secondTolerance)
{
    if (id == kStdEntropy) return kResultEntropyTolerance;
    if (id == kStdVolume) return kResultVolumeTolerance;
    return std::max(kResultEnthalpyTolerance, 0.1 * std::sqrt(std::fabs(secondTolerance)) * std::fabs(target));
}

double FluidGibbsPerRT(FlashFluid& fluid, FlashPkgAccess& access, const double* z, int n)
{
    if (const FlashPhase* solid = fluid.Phase(FlashFluid::kSolid); solid != nullptr && solid->Fraction() > 0.0)
        return kNotSetValue;
    if (z == nullptr) return kNotSetValue;
    double G = 0.0;
    for (int slot = FlashFluid::kVapour; slot < fluid.PhaseCount(); ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr || !phase->IsPresent() || !(phase->Fraction() > 0.0)) continue;
        const double* x = phase->CompositionData();
        const double* lnPhi = access.CalcLnFugCoef(phase->PhaseType(), phase->ResultCache(), phase->Pressure(),
                                                   phase->Temperature(), phase->Configuration() == 2 ? 2 : 0, x);
        if (lnPhi == nullptr || x == nullptr) return kNotSetValue;
        double g = 0.0;
        for (int i = 0; i < n; ++i) {
            if (!(z[i] > 0.0) || !(x[i] > 0.0)) continue;
            if (!IsUsableValue(lnPhi[i])) return kNotSetValue;
            g += x[i] * (std::log(x[i]) + lnPhi[i]);
        }
        G += phase->Fraction() * g;
    }
    return G;
}

double WeightedLnFugacityGap(const double* xj, const double* xk, const double* lnPhiJ, const double* lnPhiK,
                             const double* z, int n)
{
    return LnFugacityGap(xj, xk, lnPhiJ, lnPhiK, z, n).lnF;
}

double ResultLnFugacityTolerance(const double* z, int n)
{
    return PureFeedCompound(z, n) >= 0 ? kResultPureLnFugacityTolerance : kResultLnFugacityTolerance;
}

std::string FlashResultProblem(const FlashFluid& fluid, FlashPkgAccess& access, const FlashResultSpec& spec,
                               const PhaseStability* const* testers, int testerCount)
{
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (feed == nullptr) return std::string();
    const int n = feed->CompoundCount();
    const double* z = feed->CompositionData();
    if (z == nullptr || n <= 0) return std::string();

    const FlashPhase* present[kMostCheckedPhases] = {};
    bool solid[kMostCheckedPhases] = {};
    int count = 0;
    double total = 0.0;
    for (int slot = FlashFluid::kSolid; slot < fluid.PhaseCount(); ++slot) {
        const FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr || !phase->IsPresent() || !(phase->Fraction() > 0.0)) continue;
        const double beta = phase->Fraction();
        if (!std::isfinite(beta) || beta > 1.0 + kResultMassBalanceTolerance)
            return "the phase of slot " + std::to_string(slot) + " has the fraction " + Number(beta);
        const double* x = phase->CompositionData();
        if (x == nullptr || phase->CompoundCount() < n)
            return "the phase of slot " + std::to_string(slot) + " has no composition";
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            if (!(x[i] >= 0.0) || !(x[i] <= 1.0 + kResultMassBalanceTolerance))
                return "the phase of slot " + std::to_string(slot) + " has the mole fraction " + Number(x[i]) +
                       " of compound " + std::to_string(i);
            sum += x[i];
        }
        if (std::fabs(sum - 1.0) > kResultMassBalanceTolerance)
            return "the mole fractions of the phase of slot " + std::to_string(slot) + " sum to " + Number(sum);
        total += beta;
        if (count < kMostCheckedPhases) {
            present[count] = phase;
            solid[count] = slot == FlashFluid::kSolid || phase->PhaseType() == FlashPhase::kTypeSolid;
        }
        ++count;
    }
    if (count == 0) return "no phase is present";
    if (spec.vapourFraction >= 0.0) {
        const FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
        const double beta = vapour != nullptr && vapour->IsPresent() ? vapour->Fraction() : 0.0;
        if (!(std::fabs(beta - spec.vapourFraction) <= kResultVapourFractionTolerance))
            return "its vapour fraction is " + Number(beta) + " where " + Number(spec.vapourFraction) +
                   " was asked for";
    }
    if (std::fabs(total - 1.0) > kResultMassBalanceTolerance)
        return "the phase fractions sum to " + Number(total);
    if (count > kMostCheckedPhases) return std::string();

    // Sum of beta_j x_ij against z_i: the split holds the feed. A single
    // phase is no exception: a saturation flash that ends on the incipient
    // phase's root, or hands back the wrong slot, leaves one phase that is
    // not the feed.
    const double heldTolerance = count == 1 ? kResultSinglePhaseFeedTolerance : kResultMassBalanceTolerance;
    for (int i = 0; i < n; ++i) {
        double held = 0.0;
        for (int j = 0; j < count; ++j) held += present[j]->Fraction() * present[j]->CompositionData()[i];
        if (std::fabs(held - z[i]) > heldTolerance)
            return "the phases hold " + Number(held) + " of compound " + std::to_string(i) + " where the feed holds " +
                   Number(z[i]);
    }
    for (const FlashResultTarget& target : spec.targets) {
        if (target.id < 0) continue;
        if (std::string problem = TargetProblem(present, count, target, access); !problem.empty()) return problem;
    }

    // ln f = ln phi + ln x (P drops out: every phase is at the feed's P),
    // one ln phi per present fluid phase, as the split evaluated it.
    thread_local std::vector<double> lnPhis;
    lnPhis.resize(static_cast<size_t>(count) * static_cast<size_t>(n));
    for (int j = 0; j < count; ++j) {
        if (solid[j]) continue;  // a solid's fugacity is no ln phi of the fluid model
        FlashPhase& phase = const_cast<FlashPhase&>(*present[j]);
        const double* lnPhi = nullptr;
        for (int k = 0; k < testerCount && lnPhi == nullptr; ++k)
            if (testers[k] != nullptr) lnPhi = testers[k]->CoveredLnPhi(phase);
        if (lnPhi == nullptr) {
            const int selector = phase.Configuration() == 2 ? 2 : 0;
            lnPhi = access.CalcLnFugCoef(phase.PhaseType(), phase.ResultCache(), phase.Pressure(),
                                         phase.Temperature(), selector, phase.CompositionData());
        }
        if (lnPhi == nullptr) return std::string();  // a model without ln phi: nothing to compare
        // Not one value: the model has no root of the phase's kind at its
        // state, and the result holds a phase that is none.
        if (NoUsableValue(z, phase.CompositionData(), lnPhi, n))
            return std::string("its ") + (phase.PhaseType() == FlashPhase::kTypeVapour ? "vapour" : "liquid") +
                   " has no ln phi at its state: the model has no root of that kind there";
        std::copy(lnPhi, lnPhi + n, lnPhis.begin() + static_cast<std::ptrdiff_t>(j) * n);
    }
    if (count == 1 && !solid[0] && spec.saturation)
        if (std::string problem = PureSaturationProblem(*present[0], z, n, lnPhis.data(), access); !problem.empty())
            return problem;
    if (count == 1 && !solid[0] && spec.saturation && spec.equilibrium)
        if (std::string problem = MixtureSaturationProblem(fluid, *present[0], z, n, lnPhis.data(), access);
            !problem.empty())
            return problem;
    if (count == 1) return std::string();
    const double lnFugacityTolerance = ResultLnFugacityTolerance(z, n);
    for (int j = 1; j < count; ++j) {
        for (int k = 0; k < j; ++k) {
            if (solid[j] || solid[k]) continue;
            const double* xj = present[j]->CompositionData();
            const double* xk = present[k]->CompositionData();
            const double* phiJ = lnPhis.data() + static_cast<std::ptrdiff_t>(j) * n;
            const double* phiK = lnPhis.data() + static_cast<std::ptrdiff_t>(k) * n;
            const PairGap gap = LnFugacityGap(xj, xk, phiJ, phiK, z, n);
            // Equal x and ln phi also hold at a pure compound's saturation, where
            // the two roots differ: only equal Z too makes one phase counted twice.
            if (gap.x <= kResultSamePhaseTolerance && gap.phi <= kResultSamePhaseTolerance &&
                SameZFactor(*present[j], *present[k], access))
                return "two present phases have the same composition and density";
            if (spec.equilibrium && gap.lnF > lnFugacityTolerance)
                return "the ln f of compound " + std::to_string(gap.worst) + " differs by " +
                       Number(gap.lnF / std::max(xj[gap.worst], xk[gap.worst])) + " between two present phases (" +
                       Number(gap.lnF) + " weighted by its mole fraction)";
        }
    }
    return std::string();
}

void NearPureTrials::Allocate(int n)
{
    valid_ = false;
    n_ = std::max(n, 0);
    const size_t count = static_cast<size_t>(n_);
    z_.assign(count, 0.0);
    w_.assign(count, 0.0);
    both_.assign(2 * count, 0.0);
    const size_t together = n_ <= kMostTogether ? count : 0;
    rows_.assign(together * together, 0.0);
    rowVapour_.assign(together * together, 0.0);
    rowLiquid_.assign(together * together, 0.0);
    rowCompound_.assign(together, 0);
    lnF_.assign(2 * count * count, 0.0);
    usable_.assign(2 * count, 0);
    distances_.assign(2 * count, 0.0);
    distancePlane_.assign(count, 0.0);
    distancesKept_ = false;
}

void NearPureTrials::Evaluate(FlashPkgAccess& access, const double* z, int n, double P, double T, int selector)
{
    valid_ = false;
    distancesKept_ = false;
    if (z == nullptr || n < 1 || n != n_) return;
    std::copy(z, z + n, z_.begin());
    P_ = P;
    T_ = T;
    selector_ = selector;
    int present = 0;
    for (int i = 0; i < n; ++i) present += z[i] > 0.0 ? 1 : 0;
    main_ = present > 1 ? kResultTrialFraction : 1.0;
    rest_ = present > 1 ? (1.0 - kResultTrialFraction) / (present - 1) : 0.0;
    TOVPropertyPackage* package = access.GetPackage();
    const bool failureNoted = package != nullptr && !package->ModelFailureText().empty();
    // Every trial's fractions are main_ or rest_: their logarithms once per
    // count of the feed's compounds.
    if (present != lnPresent_) {
        lnMain_ = std::log(main_);
        lnRest_ = present > 1 ? std::log(rest_) : 0.0;
        lnPresent_ = present;
    }
    const double lnMain = lnMain_;
    const double lnRest = lnRest_;
    // A trial's row from its ln phi, usable when every compound it holds
    // (w, its fractions) has one.
    const auto keep = [&](int c, int type, const double* w, const double* lnPhi) {
        const size_t k = static_cast<size_t>(2 * c + type);
        double* row = lnF_.data() + k * static_cast<size_t>(n);
        bool usable = true;
        for (int i = 0; i < n && usable; ++i) {
            const double wi = w[i];
            if (!(wi > 0.0)) {
                row[i] = 0.0;
                continue;
            }
            usable = IsUsableValue(lnPhi[i]);
            row[i] = (i == c ? lnMain : lnRest) + lnPhi[i];
        }
        usable_[k] = usable ? 1 : 0;
    };
    // Every trial from one evaluation at the state where the model gives
    // them so; otherwise each on its own below.
    int count = 0;
    const bool rows = !rowCompound_.empty();
    for (int c = 0; c < n; ++c) {
        usable_[static_cast<size_t>(2 * c)] = usable_[static_cast<size_t>(2 * c + 1)] = 0;
        if (!(z[c] > 0.0) || !rows) continue;
        double* w = rows_.data() + static_cast<std::ptrdiff_t>(count) * n;
        for (int i = 0; i < n; ++i) w[i] = Fraction(c, i);
        rowCompound_[static_cast<size_t>(count++)] = c;
    }
    bool together = false;
    try {
        together = count > 0 && access.CalcLnFugCoefOfBothTypes(P, T, selector, count, n, rows_.data(),
                                                                rowVapour_.data(), rowLiquid_.data());
    } catch (...) {
        together = false;
    }
    if (together) {
        for (int k = 0; k < count; ++k) {
            const int c = rowCompound_[static_cast<size_t>(k)];
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(k) * n;
            keep(c, FlashPhase::kTypeVapour, rows_.data() + at, rowVapour_.data() + at);
            keep(c, FlashPhase::kTypeLiquid, rows_.data() + at, rowLiquid_.data() + at);
        }
        if (package != nullptr && !failureNoted) package->ClearModelFailure();
        valid_ = true;
        return;
    }
    double* vapour = both_.data();
    double* liquid = both_.data() + n;
    for (int c = 0; c < n; ++c) {
        if (!(z[c] > 0.0)) continue;
        for (int i = 0; i < n; ++i) w_[static_cast<size_t>(i)] = Fraction(c, i);
        // Both kinds from one solve where the model gives them so; a model
        // that throws there is asked for each kind on its own below.
        bool both = false;
        try {
            both = access.CalcLnFugCoefOfBothTypes(P, T, selector, w_.data(), vapour, liquid);
        } catch (...) {
            both = false;
        }
        if (both) {
            keep(c, FlashPhase::kTypeVapour, w_.data(), vapour);
            keep(c, FlashPhase::kTypeLiquid, w_.data(), liquid);
            continue;
        }
        for (int type : {FlashPhase::kTypeVapour, FlashPhase::kTypeLiquid}) {
            const double* lnPhi = nullptr;
            try {
                lnPhi = access.CalcLnFugCoef(type, nullptr, P, T, selector, w_.data());
            } catch (...) {
                lnPhi = nullptr;  // no root of that kind there: no trial of it
            }
            if (lnPhi != nullptr) keep(c, type, w_.data(), lnPhi);
        }
    }
    if (package != nullptr && !failureNoted) package->ClearModelFailure();
    valid_ = true;
}

bool NearPureTrials::Of(const double* z, int n, double P, double T, int selector) const
{
    return valid_ && z != nullptr && n == n_ && P == P_ && T == T_ && selector == selector_ &&
           std::equal(z, z + n, z_.begin());
}

void NearPureTrials::Composition(int k, double* w) const
{
    const int c = Compound(k);
    for (int i = 0; i < n_; ++i) w[i] = Fraction(c, i);
}

double NearPureTrials::Distance(int k, const double* plane) const
{
    const int c = Compound(k);
    const double* row = lnF_.data() + static_cast<size_t>(k) * static_cast<size_t>(n_);
    double distance = 0.0;
    for (int i = 0; i < n_; ++i) {
        const double wi = Fraction(c, i);
        if (wi > 0.0) distance += wi * (row[i] - plane[i]);
    }
    return distance;
}

void NearPureTrials::KeepDistances(const double* plane)
{
    distancesKept_ = false;
    if (!valid_ || plane == nullptr) return;
    for (int k = 0; k < Count(); ++k)
        distances_[static_cast<size_t>(k)] = Usable(k) ? Distance(k, plane) : 0.0;
    std::copy(plane, plane + n_, distancePlane_.begin());
    distancesKept_ = true;
}

const double* NearPureTrials::DistancesAgainst(const double* plane) const
{
    if (!valid_ || !distancesKept_ || plane == nullptr) return nullptr;
    for (int i = 0; i < n_; ++i)
        if (z_[static_cast<size_t>(i)] > 0.0 &&
            std::bit_cast<uint64_t>(plane[i]) != std::bit_cast<uint64_t>(distancePlane_[static_cast<size_t>(i)]))
            return nullptr;
    return distances_.data();
}

double NearPureTrials::SubstitutionSum(int k, const double* plane) const
{
    const int c = Compound(k);
    const double* row = lnF_.data() + static_cast<size_t>(k) * static_cast<size_t>(n_);
    double sum = 0.0;
    for (int i = 0; i < n_; ++i) {
        const double wi = Fraction(c, i);
        if (wi > 0.0) sum += wi * std::exp(plane[i] - row[i]);
    }
    return sum;
}

bool NearPureTrials::SubstitutionSumAtMostOne(int k, const double* plane) const
{
    // exp(x) <= 2^ceil(x log2 e), exact as a scale of w: the bound is at most
    // twice the sum. The margin on the exponent is far above the rounding of
    // its product, the bound's summation and exp's last bit leave the sum
    // below 1 + 1e-13 where the bound is at most 1.
    const int c = Compound(k);
    const double* row = lnF_.data() + static_cast<size_t>(k) * static_cast<size_t>(n_);
    double bound = 0.0;
    for (int i = 0; i < n_; ++i) {
        const double wi = Fraction(c, i);
        if (!(wi > 0.0)) continue;
        const double t = std::max((plane[i] - row[i]) * std::numbers::log2e + 1e-9, -1000.0);
        if (!(t < 1000.0)) return false;  // NaN too
        int power = static_cast<int>(t);
        if (power < t) ++power;
        bound += wi * std::bit_cast<double>(static_cast<uint64_t>(power + 1023) << 52);
    }
    return bound <= 1.0;
}

namespace {

// Whether a present fluid phase holds more of compound c than of any other.
bool RichestInAPresentPhase(const FlashFluid& fluid, int c, int n)
{
    for (int slot = FlashFluid::kVapour; slot < fluid.PhaseCount(); ++slot) {
        const FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr || !phase->IsPresent() || !(phase->Fraction() > 0.0)) continue;
        if (phase->PhaseType() == FlashPhase::kTypeSolid || phase->CompoundCount() < n) continue;
        const double* x = phase->CompositionData();
        if (x != nullptr && std::max_element(x, x + n) - x == c) return true;
    }
    return false;
}

}  // namespace

std::string FlashResultUndercut(const FlashFluid& fluid, FlashPkgAccess& access,
                                const PhaseStability* const* testers, int testerCount, std::string* untested)
{
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (feed == nullptr) return std::string();
    const int n = feed->CompoundCount();
    const double* z = feed->CompositionData();
    if (z == nullptr || n <= 0) return std::string();

    // The plane of each present fluid phase: ln x + ln phi of the feed's
    // compounds (ln P is the trials' too and drops out).
    thread_local std::vector<double> planes;
    planes.resize(static_cast<size_t>(kMostCheckedPhases) * static_cast<size_t>(n));
    int count = 0;
    double P = 0.0, T = 0.0;
    int selector = 0;
    bool liquidPresent = false;
    // A phase the flash's own test covered has its plane from that test.
    const auto testedPlane = [&](const FlashPhase& phase) -> const double* {
        for (int k = 0; k < testerCount; ++k)
            if (testers[k] != nullptr)
                if (const double* plane = testers[k]->CoveredPlane(phase)) return plane;
        return nullptr;
    };
    for (int slot = FlashFluid::kVapour; slot < fluid.PhaseCount(); ++slot) {
        const FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr || !phase->IsPresent() || !(phase->Fraction() > 0.0)) continue;
        if (phase->PhaseType() == FlashPhase::kTypeSolid) continue;  // no ln phi of the fluid model
        if (phase->PhaseType() != FlashPhase::kTypeVapour) liquidPresent = true;
        if (count == kMostCheckedPhases) return std::string();
        FlashPhase& p = const_cast<FlashPhase&>(*phase);
        const double* x = p.CompositionData();
        if (x == nullptr || p.CompoundCount() < n) return std::string();
        const int own = p.Configuration() == 2 ? 2 : 0;
        double* row = planes.data() + static_cast<std::ptrdiff_t>(count) * n;
        bool usable = true;
        if (const double* plane = testedPlane(p)) {
            for (int i = 0; i < n && usable; ++i) {
                if (!(z[i] > 0.0)) continue;
                usable = x[i] > 0.0 && IsUsableValue(plane[i]) && plane[i] != 0.0;
                row[i] = plane[i];
            }
        } else {
            const double* lnPhi = access.CalcLnFugCoef(p.PhaseType(), p.ResultCache(), p.Pressure(),
                                                       p.Temperature(), own, x);
            if (lnPhi == nullptr) return std::string();  // a model without ln phi: no plane to test against
            for (int i = 0; i < n && usable; ++i) {
                if (!(z[i] > 0.0)) continue;
                usable = x[i] > 0.0 && IsUsableValue(lnPhi[i]);
                row[i] = usable ? std::log(x[i]) + lnPhi[i] : 0.0;
            }
        }
        if (!usable) continue;
        if (count == 0) {
            P = p.Pressure();
            T = p.Temperature();
            selector = own;
        }
        ++count;
    }
    if (count == 0) return std::string();

    // Trials a tester evaluated of this feed at this state are read as they are.
    const NearPureTrials* trials = nullptr;
    for (int k = 0; k < testerCount && trials == nullptr; ++k)
        if (testers[k] != nullptr) trials = testers[k]->TrialsOf(z, n, P, T, selector);
    if (trials == nullptr) {
        thread_local NearPureTrials own;
        if (own.CompoundCount() != n) own.Allocate(n);
        own.Evaluate(access, z, n, P, T, selector);
        trials = &own;
    }

    double deepest = -kResultUndercutTolerance;
    int deepestCompound = -1, deepestType = -1;
    // The tester's own distances where the first plane is its plane.
    const double* kept = trials->DistancesAgainst(planes.data());
    int rootless = -1, rootlessBoth = -1;
    for (int k = 0; k < trials->Count(); ++k) {
        if (!trials->Usable(k)) {
            // A liquid the model has no root for (a BWR isotherm whose dense
            // root has Cv below 0, far below the reduced range) is a phase
            // the test could not try. A compound without a root of either
            // kind that no present phase is rich in (Lee-Kesler sulfur
            // below a reduced T of 0.1, dissolved in an alcohol liquid)
            // could separate unseen; a phase rich in it is where the tests
            // started from.
            const int c = trials->Compound(k);
            if (rootless < 0 && trials->PhaseType(k) != FlashPhase::kTypeVapour && z[c] > 0.0) rootless = c;
            if (rootlessBoth < 0 && trials->PhaseType(k) != FlashPhase::kTypeVapour && z[c] > 0.0 &&
                !trials->Usable(k - 1) && !RichestInAPresentPhase(fluid, c, n))
                rootlessBoth = c;
            continue;
        }
        // The trial against the highest of the planes: a gap in ln f
        // between the phases is the equilibrium test's, not this one's.
        double highest = kept != nullptr ? kept[k] : trials->Distance(k, planes.data());
        for (int j = 1; j < count; ++j)
            highest = std::max(highest, trials->Distance(k, planes.data() + static_cast<std::ptrdiff_t>(j) * n));
        if (highest < deepest) {
            deepest = highest;
            deepestCompound = trials->Compound(k);
            deepestType = trials->PhaseType(k);
        }
    }
    int present = 0;
    for (int i = 0; i < n; ++i) present += z[i] > 0.0 ? 1 : 0;
    if (untested != nullptr && !liquidPresent && rootless >= 0)
        *untested = "holds no liquid, and the model has no root for the liquid of " +
                    Number(present > 1 ? kResultTrialFraction : 1.0) + " " + access.GetCompoundName(rootless) +
                    " at the result's state, so the result's stability against a liquid is untested";
    else if (untested != nullptr && rootlessBoth >= 0 && present > 1)
        *untested = "may not be the stable one: the model has no root for " + Number(kResultTrialFraction) + " " +
                    access.GetCompoundName(rootlessBoth) +
                    " as a vapour or a liquid at the result's state, so its stability against that phase is untested";
    if (deepestCompound < 0) return std::string();
    return std::string("the ") + (deepestType == FlashPhase::kTypeVapour ? "vapour" : "liquid") + " of " +
           Number(present > 1 ? kResultTrialFraction : 1.0) + " " + access.GetCompoundName(deepestCompound) +
           " lies " + Number(-deepest) + " below the tangent plane of the result's phases";
}

bool SamePhaseTwice(const FlashPhase& a, const FlashPhase& b, FlashPkgAccess& access)
{
    const int n = a.CompoundCount();
    if (n < 1 || b.CompoundCount() != n || a.Pressure() != b.Pressure() || a.Temperature() != b.Temperature())
        return false;
    const double* xa = a.CompositionData();
    const double* xb = b.CompositionData();
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(xa[i] - xb[i]) <= kResultSamePhaseTolerance)) return false;
    return SameZFactor(a, b, access);
}

const FlashPhase* OneCompositionTwice(const FlashFluid& fluid, int* present)
{
    const FlashPhase* twin = nullptr;
    int count = 0;
    for (int slot = FlashFluid::kVapour; slot < fluid.PhaseCount(); ++slot) {
        const FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr || !phase->IsPresent() || !(phase->Fraction() > 0.0)) continue;
        ++count;
        const int n = phase->CompoundCount();
        for (int other = FlashFluid::kVapour; other < slot && twin == nullptr; ++other) {
            const FlashPhase* before = fluid.Phase(other);
            if (before == nullptr || !before->IsPresent() || !(before->Fraction() > 0.0) ||
                before->CompoundCount() != n)
                continue;
            const double* a = before->CompositionData();
            const double* b = phase->CompositionData();
            bool same = true;
            for (int i = 0; i < n && same; ++i) same = std::fabs(a[i] - b[i]) <= kResultSamePhaseTolerance;
            if (same) twin = phase;
        }
    }
    if (present != nullptr) *present = count;
    return twin;
}
