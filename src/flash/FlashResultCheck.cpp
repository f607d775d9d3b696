#include "flash/FlashResultCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flash/FlashFluid.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"

namespace {

constexpr int kMostCheckedPhases = 8;

std::string Number(double v) { return tov::CFormat("%.10g", v); }

// Whether two phases of one composition have the same ln phi, that is the
// same root (false when the model gives none).
bool SameLnPhi(const FlashPhase& a, const FlashPhase& b, FlashPkgAccess& access, int n)
{
    thread_local std::vector<double> first;
    const FlashPhase* phases[2] = {&a, &b};
    for (int j = 0; j < 2; ++j) {
        FlashPhase& phase = const_cast<FlashPhase&>(*phases[j]);
        // The phase's own configuration, as the split evaluated it.
        const int selector = phase.Configuration() == 2 ? 2 : 0;
        const double* lnPhi = access.CalcLnFugCoef(phase.PhaseType(), phase.ResultCache(), phase.Pressure(),
                                                   phase.Temperature(), selector, phase.CompositionData());
        if (lnPhi == nullptr) return false;
        if (j == 0) {
            first.assign(lnPhi, lnPhi + n);
            continue;
        }
        for (int i = 0; i < n; ++i)
            if (!(std::fabs(lnPhi[i] - first[static_cast<size_t>(i)]) <= kResultSamePhaseTolerance)) return false;
    }
    return true;
}

}  // namespace

std::string FlashResultProblem(const FlashFluid& fluid, FlashPkgAccess& access)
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
    if (std::fabs(total - 1.0) > kResultMassBalanceTolerance)
        return "the phase fractions sum to " + Number(total);
    if (count == 1 || count > kMostCheckedPhases) return std::string();

    // Sum of beta_j x_ij against z_i: the split holds the feed.
    for (int i = 0; i < n; ++i) {
        double held = 0.0;
        for (int j = 0; j < count; ++j) held += present[j]->Fraction() * present[j]->CompositionData()[i];
        if (std::fabs(held - z[i]) > kResultMassBalanceTolerance)
            return "the phases hold " + Number(held) + " of compound " + std::to_string(i) + " where the feed holds " +
                   Number(z[i]);
    }

    // Two present phases of one composition are one phase unless their
    // densities differ (a pure compound's vapour and liquid): their ln phi
    // tell, and are only evaluated for such a pair.
    for (int j = 1; j < count; ++j) {
        for (int k = 0; k < j; ++k) {
            if (solid[j] || solid[k]) continue;
            double largestX = 0.0;
            for (int i = 0; i < n; ++i)
                largestX = std::max(largestX,
                                    std::fabs(present[j]->CompositionData()[i] - present[k]->CompositionData()[i]));
            if (largestX > kResultSamePhaseTolerance) continue;
            if (SameLnPhi(*present[j], *present[k], access, n)) return "two present phases have the same composition and density";
        }
    }
    return std::string();
}
