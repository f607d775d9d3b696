// Flash settings, flash versions, phase-identifier rules and the two flash
// calls built on the main flash entry: methods and C exports.
#include "interface/exports/FlashSettingExports.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flash/BasicFlashObject.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/InputRules.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "flash/PhaseIdentifierRules.h"
#include "interface/exports/BulkValueExports.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/FlashExports.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/RegisteredObjects.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashProcessOptions.h"
#include "tovpkg.h"

namespace {

// Reported by both version calls: when a flash object gives a negative version on reading, and
// when LetFlashVersion answers -1 on setting.
constexpr char kTypeNotSupported[] = "Specified flash Type is not supported";
constexpr char kUnrealisticVersion[] = "Unrealistic version number";
constexpr char kVersionNotSupported[] = "Specified version is not supported for the flash type";
constexpr char kPhasePropsName[] = "TovEquilibriumObjectFlashWithPhaseProps";
// The number of phase blocks is fixed whatever the call passes, so the result layout depends only
// on the compound and property counts. Third and later liquids and the further phase objects take
// part in the flash but get no block.
constexpr long kPhasePropsPhases = 4;  // solid, vapour, two liquids

double DoubleOr(const double* value, double fallback) { return value != nullptr ? *value : fallback; }

// Message "OK", the initialised test and a live fluid container; E_FAIL
// with the no-package text when there is none.
long BeginSettingsCall(const char* name, long pkgHandle, FluidContainer*& container, std::string& message)
{
    // The container pointer and the message get defined values before the first test, so callers
    // that succeed need not set "OK" themselves. It also means that a text placed in message
    // before this call is lost.
    container = nullptr;
    message = "OK";
    CAPIInstance& api = TheAPIInstance();
    if (!api.CheckInitialized(message)) return TOV_E_FAIL;
    std::string scratch;
    if (api.GetFluidContainer(pkgHandle, container, scratch) != 0 || container == nullptr) {
        // The lookup's own text went to scratch and is dropped, so a failed lookup and a null
        // container give the same message.
        message = kNoPackageForHandle;
        tov::LogInterfaceError(std::string(name) + ": " + message);
        return TOV_E_FAIL;
    }
    return 0;
}

}  // namespace

namespace tov {

// Gives an empty string for an acceptable value, otherwise the second half of a sentence that
// FlashSettingValueFault completes. Each test runs only while no fault is found, so the first one
// names the reason and the range tests never see a value that is not finite.
std::string FlashSettingValueRule(long id, double value)
{
    std::string fault = input_rules::FiniteFault(value);
    // These two settings are cast to long by TemporaryFlashSettings, so the truncated value is
    // what must fit: 2147483647.5 becomes 2147483647 and passes, 2147483648 does not. The lower
    // bound is written as a subtraction because 2147483648 does not fit a 32-bit long as a
    // literal.
    if (fault.empty() && (id == kStabilityOptionNumber || id == kInitNumber))
        fault = input_rules::IndexFault(std::trunc(value), -2147483647L - 1, 2147483647L);
    if (fault.empty() && FlashSettings::IsIntegerSetting(id) && std::fabs(value) > FlashSettings::kIntegerLimit)
        fault = "must lie within -2147483647 and 2147483647";
    return fault;
}

// The text starts with "value" and no article because callers put their own name and "the " before
// it. The empty result is passed through unchanged, as callers test it with empty().
std::string FlashSettingValueFault(long id, double value)
{
    const std::string fault = FlashSettingValueRule(id, value);
    return fault.empty() ? fault : "value " + FormatDefaultDouble(value) + " of setting " + CFormat("%ld", id) + " " + fault;
}

// Adds a test of the number itself, both bounds included, before the value is judged. The flash
// calls below use FlashSettingValueFault instead, which lets a number outside that range through.
std::string FlashSettingFault(long id, double value)
{
    if (id < kLowestSettingNumber || id > kHighestSettingNumber)
        return "setting number " + CFormat("%ld", id) + " must lie within " + CFormat("%ld", kLowestSettingNumber) +
               " and " + CFormat("%ld", kHighestSettingNumber);
    return FlashSettingValueFault(id, value);
}

// Holds a list of settings in force for the lifetime of the object: the constructor notes the
// stability option and the damping factor, then puts the new ones in place, and the destructor
// undoes it. All values are checked before the first one is applied, so a fault in the last entry
// leaves the first unapplied too. Callers must read Fault() before they run a flash.
TemporaryFlashSettings::TemporaryFlashSettings(long count, const long* ids, const double* values)
    : options_(FlashOptions()), stabTest_(options_.stabTest), damping_(options_.dampingFactor)
{
    if (count <= 0 || ids == nullptr || values == nullptr) return;
    // A value that is no number, or a whole-number setting beyond a 32-bit
    // number, leaves every setting alone: nothing of it reaches a flash or
    // a cast. A number that names no setting is skipped by the flash.
    for (long i = 0; i < count && fault_.empty(); ++i) fault_ = FlashSettingValueFault(ids[i], values[i]);
    if (!fault_.empty()) return;
    // The flash swaps previous values into this copy, never into the caller's array.
    ids_.assign(ids, ids + count);
    // The option list set below points into ids_ and values_, so these vectors must not be resized
    // while the list is in use, and the object must outlive the flash.
    values_.assign(values, values + count);
    // Entries are applied in order, so for these three numbers the last of a repeated id wins. The
    // casts drop the fraction: 2.9 gives 2. All entries, these three included, also stay in the
    // list handed to the flash.
    for (long i = 0; i < count; ++i) {
        const double v = values[i];
        if (ids[i] == kStabilityOptionNumber) options_.stabTest = static_cast<long>(v);
        else if (ids[i] == kDampingNumber) options_.dampingFactor = v;
        else if (ids[i] == kInitNumber) init_ = static_cast<long>(v);
    }
    FlashOptionList& list = TheAPIInstance().flashOptionList;
    list.count = count;
    list.ids = ids_.data();
    list.values = values_.data();
}

TemporaryFlashSettings::~TemporaryFlashSettings()
{
    // The list goes back to empty, not to an earlier one, so the lifetimes of two such objects
    // must not overlap. Clearing it also removes the pointers into ids_ and values_ before those
    // vectors are destroyed.
    TheAPIInstance().flashOptionList = FlashOptionList{};
    options_.stabTest = stabTest_;
    options_.dampingFactor = damping_;
}


// The arguments are judged before the initialised test and the package lookup, so a bad value is
// reported as such even when the handle is wrong too. The range test on the number has to precede
// the cast to int.
long TovLetFlashSetting(long pkgHandle, long id, double value, std::string& message)
{
    LogEntry("TovLetFlashSetting", id);
    ExportArguments args("TovLetFlashSetting", message);
    if (!args.Finite(value, "setting value") || !args.WithinInt(id, "setting number")) return args.Refusal();
    if (const std::string fault = FlashSettingValueFault(id, value); !fault.empty()) {
        message = "TovLetFlashSetting: the " + fault;
        LogInterfaceError(message);
        return TOV_E_INVALIDARG;
    }
    FluidContainer* container = nullptr;
    if (const long code = BeginSettingsCall("TovLetFlashSetting", pkgHandle, container, message)) return code;
    container->LetFlashSetting(static_cast<int>(id), value);
    LogExit("TovLetFlashSetting");
    return 0;
}

long TovGetFlashVersion(long pkgHandle, long kind, long* version, std::string& message)
{
    LogEntry("TovGetFlashVersion", kind);
    FluidContainer* container = nullptr;
    if (const long code = BeginSettingsCall("TovGetFlashVersion", pkgHandle, container, message)) return code;
    // Zero stands for "no flash object here": a kind out of range, a container without flash
    // objects or an empty slot all succeed with version 0. Only a negative version from the flash
    // object itself is an error, and then the caller's variable is left alone.
    long v = 0;
    if (container->FlashObjectCount() > 0 && kind >= 0 && kind < FluidContainer::kFlashObjectCount)
        if (const BasicFlashObject* flash = container->FlashObject(static_cast<int>(kind))) v = flash->FlashVersion();
    if (v < 0) {
        message = kTypeNotSupported;
        return TOV_E_FAIL;
    }
    if (version != nullptr) *version = v;
    return 0;
}

long TovLetFlashVersion(long pkgHandle, long kind, long version, std::string& message)
{
    LogEntry("TovLetFlashVersion", kind);
    FluidContainer* container = nullptr;
    if (const long code = BeginSettingsCall("TovLetFlashVersion", pkgHandle, container, message)) return code;
    // Kinds 0 to 21, versions 1 or more: past the int range a kind is no
    // kind (-1) and a version none of the table (INT_MAX), refused below.
    const long result = container->LetFlashVersion(FitsInt(kind) ? static_cast<int>(kind) : -1, ClampedInt(version));
    switch (result) {
    case 0: return 0;
    case -2: message = kUnrealisticVersion; break;
    case -1: message = kTypeNotSupported; break;
    default: message = kVersionNotSupported; break;
    }
    LogInterfaceError(std::string("TovLetFlashVersion: ") + message);
    return TOV_E_FAIL;
}

// Needs no initialised library and looks up no package: the handle is only tested to fit an int
// and passed on with the rule. That is why the "OK" is set here and not by BeginSettingsCall.
long TovAddPhaseIdentifierRule(long pkgHandle, long useCount, long kind, long phaseA, long phaseB,
                               const std::string& name, double threshold, std::string& message)
{
    ExportArguments args("TovAddPhaseIdentifierRule", message);
    if (!args.Finite(threshold, "threshold") || !args.WithinInt(pkgHandle, "package handle") ||
        !args.WithinInt(useCount, "use count") || !args.WithinInt(kind, "rule kind"))
        return args.Refusal();
    // A key-compound rule names two equilibrium phases (0 the vapour, then up
    // to TOV_MAX_PHASE_COUNT liquids and as many further phases); one past
    // them is in no flash. The other kinds ignore the positions.
    constexpr long kLastPhasePosition = 2 * TOV_MAX_PHASE_COUNT;
    // A use count of zero skips the position test, whatever the kind.
    if (useCount != 0 && kind == FlashPhaseIdentifier::kKeyCompRule &&
        (!args.Within(phaseA, "phase A", 0, kLastPhasePosition) ||
         !args.Within(phaseB, "phase B", 0, kLastPhasePosition)))
        return args.Refusal();
    SetPhaseIdentifierRule(static_cast<int>(pkgHandle), static_cast<int>(phaseA), static_cast<int>(phaseB),
                           threshold, static_cast<int>(kind), name, static_cast<int>(useCount));
    message = "OK";
    return 0;
}

long TovEquilibriumFlash(long pkgHandle, long flashType, long liqCount, long withSolid, long othersCount,
                         long feedObj, const long* phaseObjs, double* phaseFracs, long count, const long* ids,
                         const double* values, std::string& message)
{
    ExportArguments args("TovEquilibriumFlash", message);
    // The order matters: count is tested before FiniteArray uses it as the length of values. With
    // a count of zero the setting numbers may be null.
    if (!args.Count(liqCount, "liquid count", TOV_MAX_PHASE_COUNT) ||
        !args.Count(othersCount, "count of other phases", TOV_MAX_PHASE_COUNT) || !args.Count(count, "count") ||
        !args.FiniteArray(values, count, "setting values") || (count > 0 && !args.Present(ids, "setting numbers")))
        return args.Refusal();
    // This must stay a named local. The return expression below runs the whole flash before the
    // destructor restores the options, whereas an unnamed temporary would end at its own semicolon
    // and the flash would not see the settings.
    const TemporaryFlashSettings temporary(count, ids, values);
    if (!temporary.Fault().empty()) {
        message = "TovEquilibriumFlash: the " + temporary.Fault();
        LogInterfaceError(message);
        return TOV_E_INVALIDARG;
    }
    return TovEquilibriumObjectFlashWithProps(pkgHandle, temporary.InitFromInput(), flashType, liqCount, withSolid,
                                              othersCount, feedObj, phaseObjs, phaseFracs, 0, nullptr, nullptr, 0,
                                              message);
}

// Runs the main flash, then rearranges propValues in place. With n compounds and p properties the
// array must hold 2 + 5(n + p + 1) values: two state values, then five blocks of one fraction, n
// composition values and p properties, for the feed, solid, vapour, first and second liquid. On an
// unusable result the array is not rearranged.
long TovEquilibriumObjectFlashWithPhaseProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                             long withSolid, long othersCount, long feedObj, const long* phaseObjs,
                                             double* phaseFracs, long nProps, const long* propIds,
                                             double* propValues, long unitSetId, std::string& message)
{
    LogInterfaceDebug(std::string("Entering ") + kPhasePropsName);
    long code = TovEquilibriumObjectFlashWithProps(pkgHandle, initFromInput, flashType, liqCount, withSolid,
                                                   othersCount, feedObj, phaseObjs, phaseFracs, nProps, propIds,
                                                   propValues, unitSetId, message);
    // Codes -2 and -3 still come with computed properties, so their values are laid out like those
    // of a success.
    const bool usable = code >= 0 || code == -2 || code == -3;
    TovThermoContainer* container = nullptr;
    std::string scratch;
    if (!usable || propValues == nullptr || TheAPIInstance().GetContainer(pkgHandle, container, scratch) != 0 ||
        container == nullptr) {
        LogInterfaceDebug(std::string("Leaving ") + kPhasePropsName);
        return code;
    }
    const long n = container->CompoundCount();
    const long p = std::max(nProps, 0L);
    // Length of one block. For n = 2 and p = 3 it is 6: the feed block starts at 2 with its bulk
    // values at 5 to 7, the phase blocks start at 8, 14, 20 and 26, and the array ends after 32
    // values.
    const long m = n + p + 1;
    // Bulk values move behind the feed's state and composition.
    std::copy_backward(propValues, propValues + p, propValues + n + 3 + p);
    const long stateIds[2] = {-2, -1};
    double state[2] = {0.0, 0.0};
    std::string readMessage;
    GetMultipleObjectDoubleValues(*container, feedObj, 2, stateIds, state, unitSetId, readMessage);
    propValues[0] = state[0];
    propValues[1] = state[1];
    propValues[2] = 1.0;
    const FlashPhase* feed = container->GetObject(feedObj);
    for (long i = 0; i < n; ++i)
        propValues[3 + i] = feed != nullptr ? feed->Composition()[static_cast<size_t>(i)] : 0.0;
    // Where the solid, the vapour and the two liquids stand among the phase
    // objects; -1 for one the call did not pass.
    const long s = withSolid > 0 ? 1 : 0;
    // With a solid and two liquids this gives 0, 1, 2, 3; without a solid and with one liquid -1,
    // 0, 1, -1. The vapour has no -1 case, since its object is part of every call.
    const long positions[kPhasePropsPhases] = {s > 0 ? 0 : -1, s, liqCount >= 1 ? s + 1 : -1,
                                               liqCount >= 2 ? s + 2 : -1};
    std::string why;  // the first block that is not all values
    for (long b = 0; b < kPhasePropsPhases; ++b) {
        double* block = propValues + 2 + m * (b + 1);
        const long k = positions[b];
        const FlashPhase* phase = k >= 0 ? container->GetObject(phaseObjs[k]) : nullptr;
        block[0] = phase != nullptr && phaseFracs != nullptr ? phaseFracs[k] : 0.0;
        // A phase the flash did not find has no composition or values.
        const bool absent = phase == nullptr || !(block[0] > 0.0);
        if (!absent) {
            for (long i = 0; i < n; ++i) block[1 + i] = phase->Composition()[static_cast<size_t>(i)];
            readMessage = "OK";
            const long read = p > 0 ? GetMultipleObjectDoubleValues(*container, phaseObjs[k], p, propIds,
                                                                    block + 1 + n, unitSetId, readMessage)
                                    : 0;
            // A failed read marks only the properties; the fraction and composition already
            // written stay. A positive code keeps the values read but still supplies the reason.
            if (read < 0) std::fill(block + 1 + n, block + m, kUndefinedValue);
            if (read != 0 && why.empty()) why = readMessage;
        } else {
            std::fill(block + 1, block + m, kUndefinedValue);
            if (why.empty()) why = std::string(kPhasePropsName) + ": the block of a phase " +
                                   (phase == nullptr ? "not passed" : "the flash did not find") +
                                   " holds the missing marker";
        }
    }
    // Only a plain success is turned into the missing-entries code. A warning or a code of -2 or
    // -3 says more about the flash and keeps its own code and message.
    if (!why.empty() && code == 0) {
        code = TOV_S_MISSING_ENTRIES;
        message = why;
    }
    LogInterfaceDebug(std::string("Leaving ") + kPhasePropsName);
    return code;
}

long TovEquilibriumObjectFlashWithPhaseProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                             long withSolid, long othersCount, long feedObj,
                                             const std::vector<long>& phaseObjs, double vapourFraction,
                                             std::vector<double>& phaseFracs, const std::vector<long>& propIds,
                                             std::vector<double>& propValues, long unitSetId,
                                             std::string& message)
{
    TovThermoContainer* container = nullptr;
    std::string scratch;
    const long n = TheAPIInstance().GetContainer(pkgHandle, container, scratch) == 0 && container != nullptr
                       ? container->CompoundCount()
                       : 0;
    // Both output vectors get their size before any refusal, so a caller finds them filled with
    // defined values even when the flash does not run.
    propValues.assign(static_cast<size_t>(PhasePropsValueCount(n, static_cast<long>(propIds.size()))), 0.0);
    SeedPhaseFractions(phaseFracs, phaseObjs.size(), withSolid, vapourFraction);
    // As the pointer form, whose flash entry names the refusal.
    if (const long refusal = PhaseCountRefusal("TovEquilibriumObjectFlashWithProps", liqCount, othersCount, message))
        return refusal;
    const long count = PhaseObjectCount(std::max(liqCount, 0L), std::max(withSolid, 0L), std::max(othersCount, 0L));
    // The pointer form cannot know the length of the object array and indexes it by the counts, so
    // a short vector has to be stopped here. Surplus objects are accepted.
    if (count < 0 || static_cast<long>(phaseObjs.size()) < count) {
        message = "undefined object";
        return TOV_E_FAIL;
    }
    const bool props = !propIds.empty();
    return TovEquilibriumObjectFlashWithPhaseProps(pkgHandle, initFromInput, flashType, liqCount, withSolid,
                                                   othersCount, feedObj, phaseObjs.data(), phaseFracs.data(),
                                                   static_cast<long>(propIds.size()), props ? propIds.data() : nullptr,
                                                   propValues.data(), unitSetId, message);
}

}  // namespace tov

extern "C" {

TOVPKG_API void TovLetFlashSetting(const long* pkgHandle, const long* id, const double* value, long* code)
{
    tov::GuardExport("TovLetFlashSetting", code, [&] {
        return tov::TovLetFlashSetting(ValueOr(pkgHandle, -1), ValueOr(id, -12321), DoubleOr(value, -12321.0),
                                       LastMessage);
    });
}

TOVPKG_API void TovGetFlashVersion(const long* pkgHandle, const long* kind, long* version, long* code)
{
    tov::GuardExport("TovGetFlashVersion", code, [&] {
        return tov::TovGetFlashVersion(ValueOr(pkgHandle, -1), ValueOr(kind, -1), version, LastMessage);
    });
}

// A null kind becomes -1 and a null version 0, both outside the valid kinds from 0 and versions
// from 1.
TOVPKG_API void TovLetFlashVersion(const long* pkgHandle, const long* kind, const long* version, long* code)
{
    tov::GuardExport("TovLetFlashVersion", code, [&] {
        return tov::TovLetFlashVersion(ValueOr(pkgHandle, -1), ValueOr(kind, -1), ValueOr(version, 0), LastMessage);
    });
}

TOVPKG_API void TovAddPhaseIdentifierRule(const long* pkgHandle, const long* useCount, const long* kind,
                                          const long* phaseA, const long* phaseB, const char* name,
                                          const double* threshold, long* code)
{
    tov::GuardExport("TovAddPhaseIdentifierRule", code, [&] {
        return tov::TovAddPhaseIdentifierRule(ValueOr(pkgHandle, -1), ValueOr(useCount, 0), ValueOr(kind, 0),
                                              ValueOr(phaseA, 0), ValueOr(phaseB, 0), ReadCallerString(name),
                                              DoubleOr(threshold, 0.0), LastMessage);
    });
}

TOVPKG_API void TovEquilibriumFlash(const long* pkgHandle, const long* flashType, const long* liqCount,
                                    const long* withSolid, const long* othersCount, const long* feedObj,
                                    const long* phaseObjs, double* phaseFracs, const long* count, const long* ids,
                                    const double* values, long* code)
{
    // The counts need their own presence rules because ValueOr would turn a null pointer into 0,
    // which is a valid count and would hide the missing argument.
    const std::initializer_list<tov::ArgumentRule> rules = {tov::PresentArg(liqCount, "liquid count"),
                                                            tov::PresentArg(othersCount, "count of other phases"),
                                                            tov::PresentArg(count, "count")};
    tov::GuardExport("TovEquilibriumFlash", code, rules, [&]() -> long {
        return tov::TovEquilibriumFlash(ValueOr(pkgHandle, -1), ValueOr(flashType, -1), ValueOr(liqCount, 0),
                                        ValueOr(withSolid, 0), ValueOr(othersCount, 0), ValueOr(feedObj, 0), phaseObjs,
                                        phaseFracs, ValueOr(count, 0), ids, values, LastMessage);
    });
}

}  // extern "C"
