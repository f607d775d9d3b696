#pragma once
// What a flash checks of its own result before it answers success: a result
// that does not hold the feed, counts one phase twice or is no equilibrium is
// no result to hand on, whatever code the algorithm gave it. The checks use
// the phases the flash left and one ln phi per present fluid phase at that
// state (from the phase's result cache where the model keeps one); a single
// phase is checked for its fractions alone.
#include <string>

class FlashFluid;
class FlashPkgAccess;

// Tolerances a result must meet.
// The split's mass balance and fraction sums (a speciating amine flash
// converges its apparent split to about 2e-9).
inline constexpr double kResultMassBalanceTolerance = 1e-8;
// Two phases whose every mole fraction and ln phi agree this closely are one.
inline constexpr double kResultSamePhaseTolerance = 1e-7;

// ln f of a compound in two present phases, times the compound's larger
// mole fraction of the two: the flashes converge mole fractions (squared
// steps below 1e-10), so a trace compound's ln K is left looser than a main
// one's, and a converged natural-gas split leaves gaps of 1e-5 to 1e-4.
inline constexpr double kResultLnFugacityTolerance = 1e-3;

// "" when the fluid's result passes; otherwise what it fails, for the
// flash's message. equilibrium false skips the fugacity comparison (a
// result the flash itself calls unconverged).
std::string FlashResultProblem(const FlashFluid& fluid, FlashPkgAccess& access, bool equilibrium);
