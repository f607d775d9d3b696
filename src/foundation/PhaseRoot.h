#pragma once
// Which root of an equation of state a phase type reads.

enum class PhaseRoot { kVapour, kLiquid, kNone };

// Where the equation has a vapour root and a distinct liquid root: phase
// type 0 reads the vapour, 1 the liquid, 5 the root of lower Gibbs energy
// (vapourIsStable() decides, asked for type 5 only); any other type (heavy
// liquid, aqueous, solid, overall, not set) names neither root, so its read
// has no value. Where the equation has one root every type reads it: the
// caller answers that case before asking.
template <class VapourIsStable>
PhaseRoot RootOfPhaseType(int phaseType, VapourIsStable vapourIsStable)
{
    switch (phaseType) {
    case 0:
        return PhaseRoot::kVapour;
    case 1:
        return PhaseRoot::kLiquid;
    case 5:
        return vapourIsStable() ? PhaseRoot::kVapour : PhaseRoot::kLiquid;
    default:
        return PhaseRoot::kNone;
    }
}
