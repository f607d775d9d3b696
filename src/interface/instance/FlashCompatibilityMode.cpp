/*
 * Writes one named set of values from a constant table into the process-wide flash options and the
 * package instance limit. Names are compared exactly, the first match ends the search, and an
 * unmatched name leaves the options untouched. The table and the writer share one convention: a
 * negative entry means the option keeps its current value.
 */
#include "interface/instance/FlashCompatibilityMode.h"

#include "flash/FlashSettings.h"
#include "interface/instance/CAPIInstance.h"

namespace {

constexpr int kUnchanged = -1;

// One set: the values it writes; kUnchanged (or a negative clamp) leaves an
// option as it is.
struct CompatibilitySet {
    const char* name;
    double clampStart;
    double clampLimit;
    int updateCapSwitch;
    int waterPhaseCheck;
    int reservedOption;
    int oilKeyCompoundLimit;
    long packageInstanceLimit;
    int defaultFlashVersion;
};

constexpr CompatibilitySet kSets[] = {
    {"ORRIN", 45.0, 50.0, 0, 0, 2, 1, 12, 1},
    {"ORRIN2", 45.0, 50.0, 0, 0, 2, 1, 12, kUnchanged},
    {"ORRIN3", -1.0, -1.0, kUnchanged, kUnchanged, kUnchanged, kUnchanged, 12, kUnchanged},
    {"StabilityTest3", -1.0, -1.0, kUnchanged, 0, 3, 1, kUnchanged, kUnchanged},
};

// Zero counts as a value to write. "StabilityTest3" therefore sets waterPhaseCheck to 0 but skips
// clampStart, whose entry is -1.0.
template <class T, class V>
void Write(T& option, V value)
{
    if (value >= 0) option = static_cast<T>(value);
}

}  // namespace

void ApplyFlashCompatibilityMode(const std::string& modeName)
{
    for (const CompatibilitySet& set : kSets) {
        if (modeName != set.name) continue;
        FlashProcessOptions& o = FlashOptions();
        Write(o.clampStart, set.clampStart);
        Write(o.clampLimit, set.clampLimit);
        Write(o.updateCapSwitch, set.updateCapSwitch);
        Write(o.waterPhaseCheck, set.waterPhaseCheck);
        Write(o.reservedOption, set.reservedOption);
        Write(o.oilKeyCompoundLimit, set.oilKeyCompoundLimit);
        Write(PackageInstanceLimit, set.packageInstanceLimit);
        Write(o.defaultFlashVersion, set.defaultFlashVersion);
        return;
    }
}
