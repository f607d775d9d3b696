#pragma once
// Exports around the main flash entry: per-package flash settings and flash
// versions, phase-identifier rules, a flash with temporary settings, and a
// flash that returns the state, compositions and properties of the feed and
// of four phases (solid, vapour, two liquids) in one array.
#include <string>
#include <vector>

struct FlashProcessOptions;

namespace tov {

inline constexpr long kStabilityOptionNumber = 17;
inline constexpr long kDampingNumber = 19;
inline constexpr long kInitNumber = 20;

// Setting numbers of the temporary pairs: the flash settings, then 19 and 20.
inline constexpr long kLowestSettingNumber = -16;
inline constexpr long kHighestSettingNumber = kInitNumber;

// Why the value of one temporary (setting number, value) pair cannot be
// used, or empty: finite; for 17 or 20, which are cut to a whole number,
// within the range of a 32-bit one; for a setting the flash holds as a
// whole number, within +-2147483647 (each of its conversions fits int32).
std::string FlashSettingValueFault(long id, double value);
// The rule alone ("must be a finite number"), for a caller that names the
// value its own way.
std::string FlashSettingValueRule(long id, double value);
// The same, and the number within -16 to 20: for pairs read from command
// words, where a number that names no setting is a mistyped word.
std::string FlashSettingFault(long id, double value);

// Temporary (setting number, value) pairs for the flashes of one call: they
// become the pending flash settings, 17 sets the process-wide stability-test
// option and 19 the damping factor; the end of the scope clears the pending
// settings and puts both options back, also when the call throws. When a
// pair fails FlashSettingValueFault nothing is applied and Fault() tells
// why; callers refuse the call then.
class TemporaryFlashSettings {
public:
    TemporaryFlashSettings(long count, const long* ids, const double* values);
    ~TemporaryFlashSettings();
    TemporaryFlashSettings(const TemporaryFlashSettings&) = delete;
    TemporaryFlashSettings& operator=(const TemporaryFlashSettings&) = delete;

    long InitFromInput() const { return init_; }
    // Empty, or why no pair was applied.
    const std::string& Fault() const { return fault_; }

private:
    FlashProcessOptions& options_;
    long stabTest_;
    double damping_;
    long init_ = 0;
    std::string fault_;
    std::vector<long> ids_;
    std::vector<double> values_;
};

long TovLetFlashSetting(long pkgHandle, long id, double value, std::string& message);
// A kind outside 0 .. 21 gives version 0 and code 0.
long TovGetFlashVersion(long pkgHandle, long kind, long* version, std::string& message);
long TovLetFlashVersion(long pkgHandle, long kind, long version, std::string& message);
// Use count 0 removes the first rule of that kind and package; always 0.
long TovAddPhaseIdentifierRule(long pkgHandle, long useCount, long kind, long phaseA, long phaseB,
                               const std::string& name, double threshold, std::string& message);
// The main flash with count (setting number, value) pairs for this call
// only: -16 .. 18 flash settings, 17 the process-wide stability-test option,
// 19 the flash damping factor, 20 the start-from-input flag. The caller's
// value array is only read.
long TovEquilibriumFlash(long pkgHandle, long flashType, long liqCount, long withSolid, long othersCount,
                         long feedObj, const long* phaseObjs, double* phaseFracs, long count, const long* ids,
                         const double* values, std::string& message);

// Values of the four-phase property array for n compounds and p property ids.
inline long PhasePropsValueCount(long n, long p) { return 5 * (n + p + 1) + 2; }
// The main flash; for a usable result (code 0 or above, -2, -3) propValues
// receives 5m + 2 values (m = n + p + 1, n the package's compounds): feed T,
// P, 1.0, its mole fractions, the p bulk values, then for the solid, the
// vapour and the first two liquids each the phase fraction, its mole
// fractions and its p property values. A block of a phase not passed or not
// found holds fraction 0 and the marker elsewhere, and a code 0 becomes
// TOV_S_MISSING_ENTRIES. propValues must hold 5m + 2 values.
long TovEquilibriumObjectFlashWithPhaseProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                             long withSolid, long othersCount, long feedObj, const long* phaseObjs,
                                             double* phaseFracs, long nProps, const long* propIds,
                                             double* propValues, long unitSetId, std::string& message);
// phaseFracs is sized to the phase objects with the vapour fraction in the
// vapour's slot, propValues to 5m + 2 values.
long TovEquilibriumObjectFlashWithPhaseProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                             long withSolid, long othersCount, long feedObj,
                                             const std::vector<long>& phaseObjs, double vapourFraction,
                                             std::vector<double>& phaseFracs, const std::vector<long>& propIds,
                                             std::vector<double>& propValues, long unitSetId,
                                             std::string& message);

}  // namespace tov
