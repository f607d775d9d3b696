// Bulk values of a feed split into phase objects: method and C export.
#include "interface/exports/BulkValueExports.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "flash/FlashFluid.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/ThermoCGlobals.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/PropertyDomainJudge.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"
#include "units/TovUnitSystem.h"

namespace {

// Mixes the values of several phase objects into bulk values for a list of property ids. The C
// export replaces null scalars by fallbacks and calls the pointer form, which the vector form also
// ends in. That form checks the counts, handles and fractions, binds the phases to the package's
// fluid container, restores their fluid types, sets the fractions, computes and releases the
// objects. The order matters: types are recorded before the binding and put back before any value
// is read. Failure text travels through the package, which is cleared at the start of a
// computation and read after it fails.
constexpr char kName[] = "TovGetMultipleBulkObjectDoubleValues";
constexpr long kMixingFailed = -4;
// The model answered the undefined marker: a value it has none of.
constexpr long kNoValue = -5;
// A value outside its property's domain (a negative heat capacity, say).
constexpr long kOutOfDomain = -6;

// The comparison is exact because markers are assigned, not calculated. A marker must skip unit
// conversion, which would turn it into an ordinary-looking number.
bool IsMarker(double value) { return value == -32767.0 || value == -12321.0; }

// Turns a code of ComputeBulkValues into the caller's text. The default branch serves
// kMixingFailed and any code without a case of its own.
const char* BulkFailureText(long code)
{
    switch (code) {
    case -1: return "Specify property is not scalar, please use ObjectDoubleArrayValue method instead.";
    case -2: return "One or more of the specify properties are not supported in the property package.";
    case -3:
        return "No mixing rule is available for the specified property.  Bulk property cannot be calculated "
               "accurately.";
    case kNoValue:
        return "One or more of the specified properties have no value at the state of the phases (the model "
               "gives -12321 there).";
    case kOutOfDomain:
        return "One or more of the specified properties have a value outside their physical domain at the state "
               "of the phases.";
    default: return "Error in Mixing one or more bulk Properties";
    }
}

// Sets the message, logs it as an error under the export's name and returns TOV_E_FAIL, so a check
// can refuse in one statement. With warn set, the bare text is logged as a warning first.
long Fail(std::string& message, const char* text, bool warn)
{
    message = text;
    if (warn) tov::LogInterfaceWarning(message);
    tov::LogInterfaceError(std::string(kName) + ": " + message);
    return TOV_E_FAIL;
}

}  // namespace

namespace tov {

long PhaseObjectCount(long liqCount, long withSolid, long othersCount)
{
    if (liqCount > TOV_MAX_PHASE_COUNT || othersCount > TOV_MAX_PHASE_COUNT) return -1;
    // The fixed 1 is the vapour slot, which exists even when the other counts are 0. Two liquids
    // with a solid and no further phases give 1 + 1 + 2 + 0 = 4. The sum is made in long long so
    // that it is complete before the comparison with INT_MAX.
    const long long total = (withSolid != 0 ? 1LL : 0LL) + 1LL + std::max(liqCount, 0L) + std::max(othersCount, 0L);
    return total > INT_MAX ? -1 : static_cast<long>(total);
}

// The liquid count is judged first and the second test is skipped once it fails, so with both
// counts out of range the liquid count is the one refused.
long PhaseCountRefusal(const char* exportName, long liqCount, long othersCount, std::string& message)
{
    ExportArguments args(exportName, message);
    if (!args.Count(liqCount, "liquid count", TOV_MAX_PHASE_COUNT) ||
        !args.Count(othersCount, "count of other phases", TOV_MAX_PHASE_COUNT))
        return args.Refusal();
    return 0;
}

bool PhaseObjectsAreValid(const TovThermoContainer& container, long feedObj, const long* phaseObjs, long count)
{
    // A null handle array is accepted only when no phase is asked for. A negative count would pass
    // this test and skip the loop below, so callers have to rule it out beforehand.
    if (!container.IsValidObjectHandle(feedObj) || (count > 0 && phaseObjs == nullptr)) return false;
    for (long k = 0; k < count; ++k)
        if (!container.IsValidObjectHandle(phaseObjs[k])) return false;
    return true;
}

// Binding types the phase objects by their slot. A vapour or liquid object
// bound to the vapour or a liquid slot keeps its own type: the flash leaves a
// dense vapour on its vapour root in a liquid slot, and retyping it there
// would turn every later read of it into the liquid root's and mix the bulk
// over a phase the flash did not find.
class KeptFluidTypes {
public:
    // Records the types before binding changes them. The solid, when present, sits in slot 0 and
    // is skipped. With a solid and two liquids, fluidSlots is 3 and slots 1 to 3 are looked at;
    // further phases after them are not recorded. The limit by count keeps the loop inside the
    // caller's array.
    KeptFluidTypes(const TovThermoContainer& container, long withSolid, const long* phaseObjs, long count,
                   long fluidSlots)
    {
        // The list is shared by all instances on a thread, so a second instance made before the
        // first has restored would wipe the first one's entries.
        kept_.clear();
        const long first = withSolid != 0 ? 1 : 0;
        for (long k = first; k < std::min(count, first + fluidSlots); ++k)
            if (FlashPhase* phase = container.GetObject(phaseObjs[k]))
                if (phase->PhaseType() == FlashPhase::kTypeVapour || phase->PhaseType() == FlashPhase::kTypeLiquid)
                    kept_.push_back({phase, phase->PhaseType()});
    }
    // After binding; in reverse, so an object bound twice ends on the type
    // it was first found with.
    void Restore() const
    {
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) it->phase->SetPhaseType(it->type);
    }

private:
    // The pointer does not own the phase. Entries stay in the list after Restore until the next
    // constructor clears them, so they must not be followed later.
    struct Kept {
        FlashPhase* phase;
        int type;
    };
    // Kept between calls so that a steady host loop allocates nothing.
    static thread_local std::vector<Kept> kept_;
};

thread_local std::vector<KeptFluidTypes::Kept> KeptFluidTypes::kept_;

// Works through the ids in order and returns at the first one that fails. Each value passes the
// mixing code, the marker test, the usable test, the domain test and the Cp against Cv test before
// it is converted and stored. The tests see internal units, so conversion has to stay last. With n
// of 0 nothing is written and the result is 0.
long ComputeBulkValues(FluidContainer& fluidContainer, const TovUnitSystem* units, long n, const long* ids,
                       double* values, long unitSetId)
{
    // A model that cannot give a value says why here (read by the callers).
    TOVPropertyPackage* package = fluidContainer.Package();
    // Drops what an earlier call left, so that a text read after this computation belongs to it.
    if (package != nullptr) package->ClearModelFailure();
    // The blended Cp and Cv, where both are asked for, keep their order.
    double cp[2] = {kNotSetValue, kNotSetValue};
    // Entry 0 holds the plain ids and entry 1 the mass-based ones, so only a Cp and a Cv on the
    // same basis are compared.
    double cv[2] = {kNotSetValue, kNotSetValue};
    for (long k = 0; k < n; ++k) {
        double value = -32767.0;
        long code = 0;
        try {
            // Clamping keeps the cast to int in range: an id of 2^32 + 1 becomes 100000 instead of
            // being cut down to 1.
            code = fluidContainer.GetBulkPropertyValue(static_cast<int>(std::clamp(ids[k], -100000L, 100000L)),
                                                       value);
        } catch (...) {
            // An exception becomes a code here, because one that left this function would skip the
            // caller's ReleaseObjects.
            code = kMixingFailed;
        }
        // A rule that ran and gave no number is a failed mixing, not a missing rule.
        if (code < 0) return code == -3 && ids[k] >= 0 ? kMixingFailed : code;
        // The marker is passed on to the caller's array as it is, and the separate code picks the
        // text saying that the model has no value at this state.
        if (value == -12321.0) {
            values[k] = value;
            return kNoValue;
        }
        // The unusable number itself is not handed out; the caller's entry gets -32767 instead.
        if (!IsUsableValue(value)) {
            values[k] = -32767.0;
            return kMixingFailed;
        }
        const int id = static_cast<int>(ids[k]);
        // Judged before conversion, while the value is still in internal units. The note made here
        // reaches the caller through BulkModelFailureText.
        if (!InStdPropertyDomain(id, value)) {
            if (package != nullptr)
                package->NoteModelFailure(OutOfDomainText(*package, id, FlashPhase::kTypeOverall, value));
            values[k] = kUndefinedValue;
            return kOutOfDomain;
        }
        // Selects the entry of cp and cv: 1 for kStdMassCp and kStdMassCv, 0 for any other id. For
        // ids that are neither a Cp nor a Cv the arrays stay as they were.
        const int mass = id == kStdMassCp || id == kStdMassCv ? 1 : 0;
        if (id == kStdCp || id == kStdMassCp) cp[mass] = value;
        if (id == kStdCv || id == kStdMassCv) cv[mass] = value;
        // Acts once both values of a basis are known, in whichever order they were asked for. The
        // relative margin lets rounding pass: for a Cv of 100 the limit is 99.9999999, so a Cp of
        // 99.99999995 is accepted and 99.9 is refused. The failure is marked at the id that came
        // second; the first one's value stays written.
        if (IsUsableValue(cp[mass]) && IsUsableValue(cv[mass]) && cp[mass] < cv[mass] * (1.0 - 1e-9)) {
            if (package != nullptr)
                package->NoteModelFailure("The blended Cp (" + CFormat("%.10g", cp[mass]) + ") lies below the blended Cv (" +
                                          CFormat("%.10g", cv[mass]) + ") of package '" +
                                          package->GetPropertyPackageName() + "'");
            values[k] = kUndefinedValue;
            return kOutOfDomain;
        }
        // A unitSetId of 0 leaves the value in internal units. The Cp and Cv kept for comparison
        // were taken before this step, so the chosen unit set cannot affect that test.
        if (unitSetId != 0 && units != nullptr && !IsMarker(value))
            value = units->ConvertFromInternal(value, ids[k], unitSetId);
        values[k] = value;
    }
    return 0;
}

// The leading line feed puts the model's words on a line of their own below the general text. An
// empty result lets the caller append it without a test. It has to be read before another
// computation on the same package clears the text.
std::string BulkModelFailureText(const FluidContainer& fluidContainer)
{
    const TOVPropertyPackage* package = fluidContainer.Package();
    return package != nullptr && !package->ModelFailureText().empty() ? "\n" + package->ModelFailureText()
                                                                       : std::string();
}

// All refusals come before the binding, so an early return has nothing to release. After the
// binding there is a single way out, through ReleaseObjects.
long TovGetMultipleBulkObjectDoubleValues(long pkgHandle, long liqCount, long withSolid, long othersCount,
                                          long feedObj, const long* phaseObjs, const double* phaseFractions, long n,
                                          const long* ids, double* values, long unitSetId, std::string& message)
{
    // The counts are judged first because the slot count made from them decides how far the handle
    // and fraction arrays are read, starting with the debug line.
    if (const long refusal = PhaseCountRefusal(kName, liqCount, othersCount, message)) return refusal;
    ExportArguments args(kName, message);
    if (!args.Count(n, "count")) return args.Refusal();
    const long slots = PhaseObjectCount(liqCount, withSolid, othersCount);
    if (InterfaceDebugOn())
        LogInterfaceDebug(std::string(kName) + "(pkgHandle = " + NumberText(pkgHandle) +
                          ", liqCount = " + NumberText(liqCount) + ", withSolid = " + NumberText(withSolid) +
                          ", bulkObj = " + NumberText(feedObj) + ", phaseObjs = " + ListText(phaseObjs, slots) +
                          "}, phaseFracs = " + ListText(phaseFractions, slots) + "}, specs = " + ListText(ids, n) +
                          "}, unitSetId = " + NumberText(unitSetId) + ")");

    // The look-ups' own texts are not this call's: a success keeps the
    // caller's message.
    std::string scratch;
    FluidContainer* fluidContainer = nullptr;
    TovThermoContainer* container = nullptr;
    CAPIInstance& api = TheAPIInstance();
    // Both containers come from the same handle. The fluid container binds and mixes the phases;
    // the thermo container checks the object handles and leads to the unit system.
    if (api.GetFluidContainer(pkgHandle, fluidContainer, scratch) != 0 || fluidContainer == nullptr ||
        api.GetContainer(pkgHandle, container, scratch) != 0 || container == nullptr ||
        fluidContainer->Fluid() == nullptr || container->Package() == nullptr)
        return Fail(message, kNoPackageForHandle, true);
    if (phaseFractions == nullptr) return Fail(message, "No object fractions specified", true);
    // Must precede the handle check, which would accept a negative count without looking at a
    // single phase.
    if (slots < 0) return Fail(message, "Too many phase objects", false);
    if (n < 0 || (n > 0 && (ids == nullptr || values == nullptr)))
        return Fail(message, "Missing property id or value array", false);
    // Every slot needs a live object: an empty one would make the mixing
    // weigh a phase that is not there.
    if (phaseObjs == nullptr || !PhaseObjectsAreValid(*container, feedObj, phaseObjs, slots))
        return Fail(message, "undefined object", false);
    // A NaN or infinite fraction would spread through every mixed value.
    if (!std::all_of(phaseFractions, phaseFractions + slots, [](double f) { return std::isfinite(f); }))
        return Fail(message, "Phase fractions must be finite numbers", false);
    // A missing unit system is refused only when a unit set was asked for; with unitSetId 0 the
    // computation runs without one.
    const TovUnitSystem* units = container->Globals() != nullptr ? container->Globals()->UnitSystem() : nullptr;
    if (unitSetId != 0 && units == nullptr)
        return Fail(message, "No unit system is available for the unit set", false);

    // Has to be built before BindPhaseObjects, which sets the types by slot. The 1 + liqCount
    // fluid slots are the vapour and the liquids.
    const KeptFluidTypes kept(*container, withSolid, phaseObjs, slots, 1 + liqCount);
    fluidContainer->BindPhaseObjects(static_cast<int>(liqCount), static_cast<int>(withSolid),
                                     static_cast<int>(othersCount), feedObj, phaseObjs, static_cast<int>(slots), 0);
    // Must come before ComputeBulkValues, or the mixing would read a vapour in a liquid slot as a
    // liquid.
    kept.Restore();
    fluidContainer->Fluid()->SetPhaseFractions(phaseFractions, static_cast<int>(slots), static_cast<int>(withSolid));

    const long result = ComputeBulkValues(*fluidContainer, units, n, ids, values, unitSetId);
    // The text is put together from the code and the model's own words. The function does not
    // return here, so the objects are released after a failure as well.
    if (result < 0) message = BulkFailureText(result) + BulkModelFailureText(*fluidContainer);
    fluidContainer->ReleaseObjects();
    if (result < 0) LogInterfaceError(std::string(kName) + ": " + message);
    if (InterfaceDebugOn()) {
        std::string text = std::string(kName) + " hr = " + NumberText(result) + ", ";
        if (result >= 0) text += ListText(values, n) + "}";
        LogInterfaceDebug(text);
    }
    return result;
}

// Checks the vector lengths, which the pointer form cannot see. One liquid without solid or
// further phases needs 2 slots, so a single handle is refused. Handles beyond the slot count are
// ignored.
long TovGetMultipleBulkObjectDoubleValues(long pkgHandle, long liqCount, long withSolid, long othersCount,
                                          long feedObj, const std::vector<long>& phaseObjs,
                                          const std::vector<double>& phaseFractions, const std::vector<long>& ids,
                                          std::vector<double>& values, long unitSetId, std::string& message)
{
    LogInterfaceDebug(kName);
    // Done before any refusal, so a refused call still leaves one zero for each id.
    values.assign(ids.size(), 0.0);
    if (const long refusal = PhaseCountRefusal(kName, liqCount, othersCount, message)) return refusal;
    const long slots = PhaseObjectCount(liqCount, withSolid, othersCount);
    if (slots < 0 || static_cast<long>(phaseObjs.size()) < slots) return Fail(message, "undefined object", false);
    // An empty fraction vector is let through and passed on as a null pointer, so that the pointer
    // form answers it with its text for missing fractions.
    if (!phaseFractions.empty() && static_cast<long>(phaseFractions.size()) < slots)
        return Fail(message, "Fewer phase fractions than phase objects", false);
    return TovGetMultipleBulkObjectDoubleValues(pkgHandle, liqCount, withSolid, othersCount, feedObj,
                                                phaseObjs.data(), phaseFractions.empty() ? nullptr
                                                                                         : phaseFractions.data(),
                                                static_cast<long>(ids.size()), ids.data(), values.data(), unitSetId,
                                                message);
}

}  // namespace tov

extern "C" {

TOVPKG_API void TovGetMultipleBulkObjectDoubleValues(const long* pkgHandle, const long* liqCount,
                                                     const long* withSolid, const long* othersCount,
                                                     const long* feedObj, const long* phaseObjs,
                                                     const double* phaseFractions, const long* n, const long* ids,
                                                     double* values, const long* unitSetId, long* code)
{
    // The three counts are listed as arguments that must be present; their ranges are judged later
    // in the method. Naming the list keeps its entries alive until the function ends.
    const std::initializer_list<tov::ArgumentRule> rules = {tov::PresentArg(liqCount, "liquid count"),
                                                            tov::PresentArg(othersCount, "count of other phases"),
                                                            tov::PresentArg(n, "count")};
    // The solid flag, feed handle and unit set may be null and then count as 0, and a null package
    // handle as -1. The arrays are passed on as they are for the method to judge.
    tov::GuardExport(kName, code, rules, [&] {
        return tov::TovGetMultipleBulkObjectDoubleValues(
            ValueOr(pkgHandle, -1), ValueOr(liqCount, 0), ValueOr(withSolid, 0), ValueOr(othersCount, 0),
            ValueOr(feedObj, 0), phaseObjs, phaseFractions, ValueOr(n, 0), ids, values, ValueOr(unitSetId, 0),
            LastMessage);
    });
}

}  // extern "C"
