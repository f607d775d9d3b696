#pragma once
// Stability tester of the flash-version-1 generation: the ordinary tester
// with its own default settings record, which the generation never replaces,
// and an added test by successive substitution in the logarithms of the
// trial mole numbers with a periodically accelerated step, a trivial-solution
// test and checks that discard spurious unstable phases.
#include "flash/PhaseStability.h"

class v385_PhaseStability : public PhaseStability {
public:
    // Own default settings; logs to "kyrthermo.PhaseStability".
    v385_PhaseStability();

    // 1 when the fluid is stable (or the test is off or skipped), 0 when a
    // trial proved unstable: the trial phase then holds its type and
    // normalised composition. The last argument is not used.
    virtual int TestStabilityAccelerated(FlashPkgAccess& access, FlashFluid& fluid, FlashPhase& trial, int);
    // The slot of a present phase of the trial's type whose composition lies
    // within tolerance (root-mean-square over all compounds) of the trial's; -1 when none.
    int FindIdenticalPhase(const FlashPhase& trial, const FlashFluid& fluid, double tolerance) const;
};
