#pragma once
// Per-flash tolerances, limits and step control, and the small routines they
// drive. The process-wide flash options, which the property classes read too,
// are in properties/framework/FlashProcessOptions.h.
//
// Settings are addressed by integer ids -16 .. 18; ids at and above 0 and a
// few negative ones change one flash's record, the rest change the
// process-wide options.
#include <cstdint>

#include "flash/StabTestSettings.h"
#include "properties/framework/FlashProcessOptions.h"

class FlashSettings {
public:
    static constexpr int kFirstId = -16;
    static constexpr int kLastId = 18;
    static constexpr int kAcceptedCodeSlots = 16;
    // The settings held as whole numbers (rounded, truncated or made
    // absolute from the value): a value within +-kIntegerLimit gives an
    // int32 by each of those conversions, one beyond it none.
    static constexpr double kIntegerLimit = 2147483647.0;
    static bool IsIntegerSetting(long id);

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
    // The error a step limit decays with, as StepLimit's count: within
    // +-1e9, and 1e9 for an error of no number (a marker that entered ln phi).
    static int StepCount(double error)
    {
        if (!(error < 1e9)) return 1000000000;
        return error > -1e9 ? static_cast<int>(error) : -1000000000;
    }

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
