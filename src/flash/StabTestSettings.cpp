#include "flash/StabTestSettings.h"

#include "flash/FlashSettings.h"

namespace {

// The instability margin is set by what a shallow trial, converged tightly,
// still resolves, not by the 3e-4 of a plain convergence: a feed whose
// incipient phase lies a few 1e-4 below the tangent plane, as just inside a
// dew line near the cricondenbar, is unstable. Below 2e-5 the margin starts
// to accept trials that only differ from an existing water or hydrocarbon
// liquid by its trace solubility. The version-1 tester keeps 3e-4.
constexpr double kInstabilityMargin = 2e-5;

}  // namespace

StabTestSettings::StabTestSettings() : InstabilityTolerance(kInstabilityMargin), MaxLiquids(FlashOptions().phaseLimit)
{
}

// Hosts that copy the record as a block rely on its layout.
static_assert(sizeof(StabTestSettings) == 80, "StabTestSettings layout");
