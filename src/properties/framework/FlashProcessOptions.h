#pragma once
// The process-wide flash options every flash reads, and the ln K / ln phi
// clamp that the flashes and the property classes share. They sit below the
// flash framework because the models read them too.
#include <cmath>
#include <cstdint>

#include "foundation/BoundedExp.h"

// Process-wide flash options (one set for the library; one thread, no lock).
struct FlashProcessOptions {
    double idealBlendFactor = 1.0;   // id -16, accepted only within 0 .. 1
    int32_t reservedOption = 0;      // id -15
    int32_t waterPhaseCheck = 1;     // id -14: stability-test initial-guess switch
    int32_t updateCapSwitch = 1;     // id -13: StepLimit caps by the largest update
    double clampLimit = 150.0;       // id -12: ln K clamp limit
    double clampStart = 145.0;       // id -11: ln K clamp start
    int32_t defaultFlashVersion = 0; // id -10
    int32_t acceptMinus2 = 0;        // id -9: code -2 counts as success everywhere
    // Only the compatibility sets write it: with 1 the start-phase-split key
    // compound must weigh below 563.1.
    int32_t oilKeyCompoundLimit = 0;

    // Start-up values from the preference file.
    double dampingFactor = -1.0;     // -1: not set
    int32_t monitorK = 0;
    int32_t reInitMassBalance = 0;
    // Phase-count limits: fluid phases (vapour + liquids) and phase slots.
    int32_t phaseLimit = 3;
    int32_t phaseSlotLimit = 6;
    int32_t logFlashIndex = -1;      // -32767: every flash call
    long stabTest = 0;
};

// Read on every ln phi and flash step: inline, without a call.
extern FlashProcessOptions gFlashProcessOptions;
inline FlashProcessOptions& FlashOptions() { return gFlashProcessOptions; }
// Back to the values at load (tests only; shut-down resets just the blend factor).
void ResetFlashOptionsForTesting();

// x within [-e, e]; beyond, bent smoothly towards +-f.
double SmoothClamp(double x, double e, double f);
// BoundedExp(SmoothClamp(x, e, f)) with the identity range of the clamp
// taken inline: the K and trial updates run it per compound and iteration.
inline double ClampedBoundedExp(double x, double e, double f)
{
    const double c = std::fabs(x) <= e ? x : SmoothClamp(x, e, f);
    return std::fabs(c) <= 100.0 ? std::exp(c) : BoundedExpTail(c);
}
// BoundedExp of x clamped with the process-wide clamp pair.
double ClampedExp(double x);

namespace tov {
// Earlier spellings used by the property classes.
using ::SmoothClamp;
inline double LnPhiClampThreshold() { return FlashOptions().clampStart; }
inline double LnPhiClampLimit() { return FlashOptions().clampLimit; }
inline void SetLnPhiClampSettings(double threshold, double limit)
{
    FlashOptions().clampStart = threshold;
    FlashOptions().clampLimit = limit;
}
}  // namespace tov
