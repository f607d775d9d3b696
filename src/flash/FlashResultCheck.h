#pragma once
// What a flash checks of its own result before it answers success: a result
// that does not hold the feed, or counts one phase twice, is no result to
// hand on, whatever code the algorithm gave it. The checks use the phases
// the flash left; ln phi is evaluated only for two phases of one
// composition, to tell a pure compound's vapour and liquid from a duplicate.
#include <string>

class FlashFluid;
class FlashPkgAccess;

// Tolerances a result must meet.
// The split's mass balance and fraction sums (a speciating amine flash
// converges its apparent split to about 2e-9).
inline constexpr double kResultMassBalanceTolerance = 1e-8;
// Two phases whose every mole fraction and ln phi agree this closely are one.
inline constexpr double kResultSamePhaseTolerance = 1e-7;

// "" when the fluid's result passes; otherwise what it fails, for the
// flash's message.
std::string FlashResultProblem(const FlashFluid& fluid, FlashPkgAccess& access);
