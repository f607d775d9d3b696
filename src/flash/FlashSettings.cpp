/*
 * Reads and writes numbered flash settings and applies the rules they drive. SetSetting routes an
 * id either to a field of this record or to the process-wide options from FlashOptions(), and
 * hands back the former value. ApplySettingList builds on that exchange, so a caller's array holds
 * what is needed to undo a change. The accepted-code list and the step limit are then read from
 * the same fields while a flash iterates.
 */
#include "flash/FlashSettings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "foundation/Constants.h"

namespace {

// Nearest whole number, halves upwards (so -1 stays -1).
int32_t Rounded(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }
// Truncation of v + 0.1.
int32_t ProcessInteger(double v) { return static_cast<int32_t>(v + 0.1); }
// Drops the fraction before taking the magnitude, so 2.9 gives 2 and -3.7 gives 3.
int32_t AbsoluteInteger(double v) { return std::abs(static_cast<int32_t>(v)); }

// The new value must already have the member's exact type, which is why integer settings are
// converted before the call.
template <class T>
double Swap(T& member, T value)
{
    const double old = static_cast<double>(member);
    member = value;
    return old;
}

}  // namespace

FlashSettings::FlashSettings() = default;

// Tells a caller which ids need a value within kIntegerLimit, since casting a larger double to
// int32_t is undefined. Ids 5 and 13 also end in integers but are just compared with zero, so they
// are left out.
bool FlashSettings::IsIntegerSetting(long id)
{
    switch (id) {
    case -15: case -14: case -13: case -10: case -9: case -7:
    case 2: case 3: case 4: case 10: case 11: case 12: case 14: case 16: case 18: return true;
    default: return false;
    }
}

double FlashSettings::SetSetting(double v, double b, int id)
{
    FlashProcessOptions& o = FlashOptions();
    switch (id) {
    case -16:
        // A value outside 0 to 1, or NaN, fails this test and leaves the factor as it was.
        if (v >= 0.0 && v <= 1.0) return Swap(o.idealBlendFactor, v);
        return b;
    case -15: return Swap(o.reservedOption, ProcessInteger(v));
    case -14: return Swap(o.waterPhaseCheck, ProcessInteger(v));
    case -13: return Swap(o.updateCapSwitch, ProcessInteger(v));
    case -12: return Swap(o.clampLimit, v);
    case -11: return Swap(o.clampStart, v);
    case -10: return Swap(o.defaultFlashVersion, ProcessInteger(v));
    case -9: return Swap(o.acceptMinus2, ProcessInteger(v));
    case -8: return Swap(updateCap, std::fabs(v));
    case -7:
        // Whole numbers: -p accepts code -p, p removes it, 0 clears the list.
        EditAcceptedCodes(static_cast<int32_t>(std::lround(v)));
        return b;
    case -6: return Swap(stability.UnreadReal, v);
    case -5: return Swap(stability.InstabilityTolerance, v);
    case -4: return Swap(stepFloor, v);
    case -3: return Swap(stepDecay, v);
    case -2: return Swap(stepAmplitude, v);
    case -1:
    case 17: return b;
    case 0: return Swap(compositionTolerance, v);
    case 1: return Swap(secondTolerance, v);
    case 15: return Swap(thirdTolerance, v);
    case 2: return Swap(iterationLimit, AbsoluteInteger(v));
    case 3: return Swap(countA, AbsoluteInteger(v));
    case 4: return Swap(countB, AbsoluteInteger(v));
    case 14: return Swap(integerC, AbsoluteInteger(v));
    case 18: return Swap(massBasis, AbsoluteInteger(v));
    case 5: {
        const int32_t on = v != 0.0 ? 1 : 0;
        // The switch is held twice, here and in myCheckStability, and both copies must change
        // together.
        stability.Enabled = on;
        return Swap(myCheckStability, on);
    }
    case 6: return Swap(realA, v);
    case 7: return Swap(realB, v);
    case 8: return Swap(realC, v);
    case 9: return Swap(realD, v);
    case 10: return Swap(integerA, Rounded(v));
    case 11: return Swap(integerB, Rounded(v));
    case 16: return Swap(initFlagsOverride, Rounded(v));
    case 12: {
        const double old = stability.MaxLiquids;
        const int32_t r = Rounded(v);
        // A negative count turns the stability test off and leaves one liquid; 2 or more turns it
        // on if it was off; 0 and 1 leave the switch alone.
        if (r < 0) {
            SetSetting(0.0, b, 5);
            stability.MaxLiquids = 1;
        } else {
            stability.MaxLiquids = r;
            if (r >= 2 && myCheckStability == 0) SetSetting(1.0, b, 5);
        }
        return old;
    }
    case 13: return Swap(booleanSetting, v != 0.0 ? 1 : 0);
    default: return b;
    }
}

int FlashSettings::ApplySettingList(double* values, FlashSettings& settings, int count, const long* ids)
{
    if (values == nullptr || ids == nullptr || count <= 0) return 0;
    int defined = 0;
    for (int i = 0; i < count; ++i) {
        if (values[i] == kUndefinedValue) continue;
        ++defined;
        // The range is tested on the long, before the cast to int, so a huge id cannot wrap into a
        // valid one. An id outside it still counts as defined.
        if (ids[i] >= kFirstId && ids[i] <= kLastId)
            values[i] = settings.SetSetting(values[i], kUndefinedValue, static_cast<int>(ids[i]));
        else
            values[i] = kUndefinedValue;
    }
    return defined;
}

int FlashSettings::IsAcceptedCode(int32_t code) const
{
    if (code >= 0) return 2;
    if (code == -2 && FlashOptions().acceptMinus2 != 0) return 1;
    // The code is negative here, so a free slot, which holds 0, cannot match.
    for (int32_t accepted : acceptedCodes)
        if (accepted == code) return 1;
    return 0;
}

void FlashSettings::EditAcceptedCodes(int32_t code)
{
    if (code == 0) {
        std::fill(std::begin(acceptedCodes), std::end(acceptedCodes), 0);
        return;
    }
    if (code < 0) {
        // Keeping a code in one slot at most lets a later removal stop at its first match.
        if (std::find(std::begin(acceptedCodes), std::end(acceptedCodes), code) != std::end(acceptedCodes)) return;
        for (int32_t& slot : acceptedCodes)
            if (slot == 0) {
                slot = code;
                return;
            }
        return;
    }
    for (int32_t& slot : acceptedCodes)
        if (slot == -code) {
            slot = 0;
            return;
        }
}

double FlashSettings::StepLimit(int n, double step, int count, const double* updates) const
{
    const double d =
        stepDecay == 0.0 ? stepAmplitude + stepFloor : stepAmplitude * std::exp(-stepDecay * n) + stepFloor;
    double r = std::min(step, d);
    // Scales the step so that step times the largest update stays within updateCap: with a cap of
    // 3 and a largest update of 6, the step is at most 0.5. A cap of 100 or more switches this
    // off.
    if (FlashOptions().updateCapSwitch != 0 && updates != nullptr && count > 0 && updateCap < 100.0) {
        double m = 0.0;
        for (int i = 0; i < count; ++i) m = std::max(m, std::fabs(updates[i]));
        // The lower limit on m avoids dividing by a vanishing update.
        if (m > 1e-10 && r >= updateCap / m) r = updateCap / m;
    }
    return r;
}
