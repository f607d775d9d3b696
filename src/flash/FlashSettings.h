#pragma once
// Per-flash tolerances, limits and step control, the process-wide flash
// options every flash reads, and the small routines they drive.
//
// Settings are addressed by integer ids -16 .. 18; ids at and above 0 and a
// few negative ones change one flash's record, the rest change the
// process-wide options.
#include <cmath>
#include <cstdint>

#include "flash/StabTestSettings.h"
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

FlashProcessOptions& FlashOptions();
// Back to the values at load (tests only; shut-down resets just the blend factor).
void ResetFlashOptionsForTesting();

class FlashSettings {
public:
    static constexpr int kFirstId = -16;
    static constexpr int kLastId = 18;
    static constexpr int kAcceptedCodeSlots = 16;

    FlashSettings();

    void CopyFrom(const FlashSettings& source) { *this = source; }

    // Sets one setting and returns its previous value; placeholder where there
    // is none (unknown id, ignored value, ids -1, -7 and 17).
    double SetSetting(double value, double placeholder, int id);

    // Applies count (id, value) pairs; each value is replaced by the previous
    // value of its setting, so a second application restores the first. A
    // value of -12321 is skipped; an id outside -16 .. 18 gets -12321. Returns
    // the number of values that were not skipped. Null arrays or a count
    // below 1 apply nothing.
    static int ApplySettingList(double* values, FlashSettings& settings, int count, const long* ids);

    // 2 for code >= 0; 1 when code is accepted; else 0.
    int IsAcceptedCode(int32_t code) const;
    // 0 clears the list; a negative code joins it (when not already there and
    // a slot is free); a positive p removes the first entry -p.
    void EditAcceptedCodes(int32_t code);

    // Step length of iteration n: min(step, A e^(-k n) + B), further capped
    // so that the largest of count updates moves at most C.
    double StepLimit(int n, double step, int count, const double* updates) const;

    double compositionTolerance = 1e-10;  // id 0
    double secondTolerance = 1e-14;       // id 1
    double thirdTolerance = 1e-10;        // id 15
    int32_t initFlagsOverride = 0;        // id 16
    int32_t iterationLimit = 400;         // id 2
    int32_t countA = 2;                   // id 3: first iteration of the K-value acceleration
    int32_t countB = 5;                   // id 4: period of the K-value acceleration
    int32_t myCheckStability = 1;         // id 5
    int32_t booleanSetting = 0;           // id 13
    double realA = 10.0;                  // id 6: lower temperature bound, K
    double realB = 100000.0;              // id 7: upper temperature bound, K
    double realC = 0.0001;                // id 8: lower pressure bound, kPa
    double realD = 100000.0;              // id 9: upper pressure bound, kPa
    int32_t integerA = 0;                 // id 10: retrograde switch
    int32_t integerB = 0;                 // id 11: vapour-fraction basis (1 volume, 2 mass, else mole)
    double stepAmplitude = 8.0;           // id -2
    double stepDecay = 0.0;               // id -3
    double stepFloor = 0.0;               // id -4
    double updateCap = 3.0;               // id -8
    int32_t integerC = 0;                 // id 14
    StabTestSettings stability;           // ids -6, -5, 5, 12
    int32_t massBasis = 0;                // id 18
    int32_t acceptedCodes[kAcceptedCodeSlots] = {};  // id -7; 0 = free
};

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
