// Mixing, splitting and reacting objects: methods and C exports.
#include "interface/exports/ObjectOperationExports.h"

#include <algorithm>
#include <string>
#include <vector>

#include "flash/BasicFlashObject.h"
#include "flash/FlashFluid.h"
#include "foundation/CLocale.h"
#include "interface/exports/BulkValueExports.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportArguments.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/FlashExports.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/Reaction.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "reactions/BasicRxFlashObject.h"
#include "tovpkg.h"

namespace {

// Mixes and splits objects, reads and changes the reactions of a package's reactor, reacts an
// object's material and runs flashes that may include reactions. The methods check the caller's
// numbers, find the package by handle and leave the calculation to its container, reactor or flash
// object. The vector overloads forward to the pointer versions, except for reading coefficients,
// where the pointer version copies out of the vector one. Lookups here can succeed with a null
// container, which stands for a deleted package and often ends the call with code 0 and nothing
// done. The C exports replace null pointers by defaults or refuse them by rule, and run the
// methods under GuardExport.
constexpr char kNoReactor[] = "No reator is found in the pkg.";
// Flash types with an amount after reaction to report: TovEquilibriumObjectRxnFlash asks the flash
// object for it only for these two.
constexpr int kRxPTKind = 10;
constexpr int kRxPBKind = 11;

void LogOperationInfo(const std::string& text) { tov::FrameLog(text, kLogInfo); }

// The package's reactor and the reaction of an id; a failure's code and
// message otherwise (container null: a deleted package, code 0).
long FindReaction(long pkgHandle, long id, const char* name, Reaction*& reaction, ReactorProperty*& reactor,
                  bool& deleted, std::string& message)
{
    tov::LogInterfaceDebug(name);
    // Outputs are reset before the first check, so on each failure the caller holds null pointers
    // and not leftovers.
    reaction = nullptr;
    reactor = nullptr;
    deleted = false;
    // Reaction ids are ints: one past the range names no reaction, not INT_MAX.
    tov::ExportArguments args(name, message);
    if (!args.WithinInt(id, "reaction id")) return args.Refusal();
    FluidContainer* container = nullptr;
    const long result = tov::BeginFluidContainerCall(pkgHandle, container, message);
    if (result != 0) return result;
    // The code is 0 here although no reaction was found, so callers must test deleted as well as
    // the result before they use the pointers.
    if (container == nullptr) {
        deleted = true;
        return 0;
    }
    TOVPropertyPackage* package = container->Package();
    // A container without a package is treated like a package without a reactor: both end in -2,
    // while an unknown reaction gives -1.
    reactor = package != nullptr ? package->GetReactor() : nullptr;
    if (reactor == nullptr) {
        message = kNoReactor;
        LogOperationInfo(message);
        return -2;
    }
    // The range check at the top makes this narrowing exact; without it a large id could wrap
    // round to the number of a real reaction.
    reaction = reactor->FindReaction(static_cast<int>(id));
    if (reaction == nullptr) {
        message = "reaction with Id = " + std::to_string(id) + " is not found in the reactor";
        LogOperationInfo(message);
        return -1;
    }
    return 0;
}

}  // namespace

namespace tov {

long TovMixTwoObjects(long pkgHandle, long product, long first, long second, double fraction, long n,
                      const long* ids, std::string& message)
{
    LogInterfaceDebug("TovMixTwoObjects");
    ExportArguments args("TovMixTwoObjects", message);
    // The numbers are checked before the initialised test and the lookup, so a wrong fraction is
    // reported whatever the state of the package.
    if (!args.Share(fraction, "fraction") || !args.Count(n, "count")) return args.Refusal();
    message = "OK";
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    FluidContainer* container = nullptr;
    long result = TheAPIInstance().GetFluidContainer(pkgHandle, container, message);
    // A deleted package is no error here: the call gives 0 and mixes nothing.
    if (result == 0 && container == nullptr) return 0;
    if (result == 0)
        result = container->MixTwoObjects(product, first, second, static_cast<int>(std::max(n, 0L)), ids, fraction);
    // Each non-zero code, positive ones and failed lookups included, gets this one message in
    // place of the earlier text. The code itself is passed on unchanged.
    if (result != 0) {
        message = "Error in MixTwoObjects method";
        LogInterfaceDebug(message);
    }
    return result;
}

long TovMixTwoObjects(long pkgHandle, long product, long first, long second, double fraction,
                      const std::vector<long>& ids, std::string& message)
{
    // The count is taken from the vector, so it cannot disagree with the ids; an empty list goes
    // on as count 0 with a null pointer.
    return TovMixTwoObjects(pkgHandle, product, first, second, fraction, static_cast<long>(ids.size()),
                            ids.empty() ? nullptr : ids.data(), message);
}

long TovSplitObject(long pkgHandle, long feed, long first, long second, const double* values, long mode,
                    double* firstFraction, std::string& message)
{
    LogInterfaceDebug("TovSplitObject");
    // One share or K-value per compound of a live package.
    ExportArguments args("TovSplitObject", message);
    // A negative count is raised to 0, so nothing is read from values when the package gives no
    // compound count. The lookup further down then deals with the package.
    const long compounds = std::max(PackageCompoundCount(&pkgHandle), 0L);
    if (!args.FiniteArray(values, compounds, "split values")) return args.Refusal();
    // Shares go to the first product, 0 to 1 of each compound; K-values are
    // not negative: either way each product holds no negative amount.
    for (long i = 0; values != nullptr && i < compounds; ++i) {
        const std::string what = (mode == 0 ? "share of compound " : "K-value of compound ") + std::to_string(i);
        // Mode 0 reads the values as shares and each other mode reads them as K-values: 1.2 is
        // refused in mode 0 but accepted in mode 1, and -0.1 is refused in both.
        if (mode == 0 ? !args.Share(values[i], what.c_str()) : !args.NotNegative(values[i], what.c_str()))
            return args.Refusal();
    }
    message = "OK";
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    // Comes after the argument checks, so a refused argument leaves the caller's number alone,
    // while a later failure or a deleted package leaves 0.
    if (firstFraction != nullptr) *firstFraction = 0.0;
    FluidContainer* container = nullptr;
    long result = TheAPIInstance().GetFluidContainer(pkgHandle, container, message);
    if (result == 0 && container == nullptr) return 0;
    if (result == 0) {
        const TovThermoContainer* thermo = container->ThermoContainer();
        const long n = thermo != nullptr ? thermo->CompoundCount() : 0;
        // Missing values are refused with -1 as soon as there is a compound to split. The
        // container is given only mode 0 or 1, so a mode of 5 counts as 1.
        result = values == nullptr && n > 0 ? -1
                                            : container->SplitObject(feed, first, second, values, mode != 0 ? 1 : 0);
    }
    if (result == 0) {
        // The answer is read from the first product itself, which is why it waits for a split that
        // gave 0.
        if (firstFraction != nullptr) *firstFraction = container->ThermoContainer()->GetObject(first)->Fraction();
        return 0;
    }
    message = "Error in TovSplitObject method";
    LogOperationInfo(message);
    return result;
}

long TovSplitObject(long pkgHandle, long feed, long first, long second, const std::vector<double>& values,
                    long mode, double* firstFraction, std::string& message)
{
    // A list shorter than the compounds is refused rather than read past.
    FluidContainer* container = nullptr;
    std::string scratch;
    // A null pointer stands in for the short list, so the pointer version makes the refusal and
    // its checks stay in one place. Only a shorter list is caught; a longer one goes on. The
    // lookup's text goes to scratch so that it does not mix with the caller's message.
    if (TheAPIInstance().GetFluidContainer(pkgHandle, container, scratch) == 0 && container != nullptr &&
        container->ThermoContainer() != nullptr &&
        static_cast<long>(values.size()) < container->ThermoContainer()->CompoundCount())
        return TovSplitObject(pkgHandle, feed, first, second, nullptr, mode, firstFraction, message);
    return TovSplitObject(pkgHandle, feed, first, second, values.empty() ? nullptr : values.data(), mode,
                          firstFraction, message);
}

long TovGetRxnCount(long pkgHandle, long* count, std::string& message)
{
    LogInterfaceDebug("TovGetRxnCount");
    FluidContainer* container = nullptr;
    const long result = BeginFluidContainerCall(pkgHandle, container, message);
    // Stays 0 for a failed lookup, a deleted package and a package without a reactor. The last is
    // no error here, unlike in FindReaction, and count is written in each case.
    long n = 0;
    if (result == 0 && container != nullptr && container->Package() != nullptr)
        if (const ReactorProperty* reactor = container->Package()->GetReactor()) n = reactor->GetReactionCount();
    if (count != nullptr) *count = n;
    return result;
}

long TovSetRxnCoeffs(long pkgHandle, long id, long count, const double* coefficients, std::string& message)
{
    // At most six are read; a negative count stores none.
    ExportArguments args("TovSetRxnCoeffs", message);
    // The array is checked for just as many numbers as can be stored: a count of 9 checks six, and
    // a count of -2 checks none. This happens before the reaction is looked up.
    if (!args.FiniteArray(coefficients, std::clamp(count, 0L, 6L), "coefficients")) return args.Refusal();
    Reaction* reaction = nullptr;
    ReactorProperty* reactor = nullptr;
    bool deleted = false;
    const long result = FindReaction(pkgHandle, id, "TovSetRxnCoeffs", reaction, reactor, deleted, message);
    // The second test is needed because a deleted package comes back with code 0 and a null
    // reactor, which the call below would dereference.
    if (result != 0 || deleted) return result;
    // A null array stores no coefficients whatever the count says, so the pointer is not read.
    const int stored = coefficients == nullptr ? 0 : static_cast<int>(std::clamp(count, 0L, 6L));
    // The change is made through the reactor by id; the reaction found above only proves that the
    // id exists.
    reactor->SetReactionCoeffs(static_cast<int>(id), stored, coefficients);
    return 0;
}

long TovSetRxnCoeffs(long pkgHandle, long id, const std::vector<double>& coefficients, std::string& message)
{
    // The vector's own length is the count, and the pointer version cuts it to six.
    return TovSetRxnCoeffs(pkgHandle, id, static_cast<long>(coefficients.size()),
                           coefficients.empty() ? nullptr : coefficients.data(), message);
}

long TovGetRxnCoeffs(long pkgHandle, long id, std::vector<double>& coefficients, std::string& message)
{
    Reaction* reaction = nullptr;
    ReactorProperty* reactor = nullptr;
    bool deleted = false;
    const long result = FindReaction(pkgHandle, id, "TovGetRxnCoeffs", reaction, reactor, deleted, message);
    // On failure and for a deleted package the caller's vector keeps its old content.
    if (result != 0 || deleted) return result;
    // The vector is sized from the reaction, with a negative count taken as none, so its length is
    // the number of coefficients read.
    coefficients.assign(static_cast<size_t>(std::max(reaction->CoefficientCount(), 0)), 0.0);
    for (size_t i = 0; i < coefficients.size(); ++i) coefficients[i] = reaction->Coefficient(static_cast<int>(i));
    return 0;
}

long TovGetRxnCoeffs(long pkgHandle, long id, long* count, double* coefficients, std::string& message)
{
    std::vector<double> values;
    const long result = TovGetRxnCoeffs(pkgHandle, id, values, message);
    // A failure leaves both outputs untouched. A deleted package gets past this test with an empty
    // list, so *count becomes 0 and nothing is copied.
    if (result < 0) return result;
    if (count != nullptr) *count = static_cast<long>(values.size());
    // count is output only and is not read as the room available, so the array must hold up to
    // kMaxCoefficients numbers. A null array lets the host ask for the count alone.
    if (coefficients != nullptr)
        std::copy_n(values.begin(), std::min<size_t>(values.size(), Reaction::kMaxCoefficients), coefficients);
    return result;
}

long TovGetRxnDesc(long pkgHandle, long id, std::string& description, std::string& message)
{
    Reaction* reaction = nullptr;
    ReactorProperty* reactor = nullptr;
    bool deleted = false;
    // Cleared before the lookup, so failures and deleted packages leave an empty text.
    description.clear();
    const long result = FindReaction(pkgHandle, id, "TovGetRxnDesc", reaction, reactor, deleted, message);
    if (result != 0 || deleted) return result;
    description = reactor->GetReactionDesc(static_cast<int>(id));
    return 0;
}

long TovReactObject(long pkgHandle, long objId, double* totalMoles, double reactorArgument, std::string& message)
{
    LogInterfaceDebug("TovReactObject");
    ExportArguments args("TovReactObject", message);
    if (!args.Finite(reactorArgument, "reactor argument")) return args.Refusal();
    TovThermoContainer* container = nullptr;
    const long result = BeginContainerCall(pkgHandle, container, message);
    if (result != 0) return result;
    FlashPhase* object = container->GetObject(objId);
    TOVPropertyPackage* package = container->Package();
    // An unknown object or a missing package ends the call with 0 and leaves the object and
    // totalMoles as they were.
    if (object == nullptr || package == nullptr) return 0;
    // React is not given the object, only its argument, so the object's state has to be loaded
    // before it runs.
    container->LoadObjectState(*object);
    ReactorProperty* reactor = package->GetReactor();
    if (reactor == nullptr) return 0;

    // The reacted amounts land in a copy first: a reactor that leaves
    // nothing must not turn the object into 0/0.
    const int n = package->GetCompoundCount();
    // Holds at least one element, so data() points at real storage even when the package reports
    // no compounds.
    std::vector<double> amounts(static_cast<size_t>(std::max(n, 1)), 0.0);
    reactor->React(reactorArgument);
    const double total = reactor->CopyResultVector(amounts.data());
    // Both comparisons are false for zero and for NaN, so this one test catches the two totals
    // that would spoil the division below. The return comes before the object is touched.
    if (!(total > 0.0) && !(total < 0.0)) {
        message = "The reactor left no material: the object is unchanged";
        LogOperationInfo(message);
        return TOV_E_FAIL;
    }
    // Values cached for the old composition no longer fit the reacted material, so they go before
    // the new one is copied in. The reset waits until the total is known to be usable.
    object->ResetCachedValues(CachedPropValue::kNotComputed);
    // Turns amounts into fractions: 2 and 6 moles have a total of 8 and become 0.25 and 0.75,
    // while the 8 itself goes to the host through totalMoles.
    for (double& a : amounts) a /= total;
    FlashPhase::CopyComposition(n, *object, amounts.data());
    if (totalMoles != nullptr) *totalMoles = total;
    return 0;
}

long TovEquilibriumObjectRxnFlash(long pkgHandle, long initFromInput, long flashType, long liqCount, long withSolid,
                                  long othersCount, long feedObj, const long* phaseObjs, double* phaseFracs,
                                  double* totalMoles, std::string& message)
{
    const long result = TovEquilibriumObjectFlashWithProps(pkgHandle, initFromInput, flashType, liqCount, withSolid,
                                                           othersCount, feedObj, phaseObjs, phaseFracs, 0, nullptr,
                                                           nullptr, 0, message);
    // A failed flash has no amount after reaction: the caller's stays.
    if (result < 0 || totalMoles == nullptr) return result;
    *totalMoles = 1.0;
    FluidContainer* container = nullptr;
    std::string scratch;
    // For other flash types, or when this second lookup fails, the 1.0 set above stays as the
    // answer. The lookup has its own text so that the flash's message survives.
    if (TheAPIInstance().GetFluidContainer(pkgHandle, container, scratch) == 0 && container != nullptr &&
        container->FlashObjectCount() > 0 && (flashType == kRxPTKind || flashType == kRxPBKind))
        if (const auto* reactive = dynamic_cast<const BasicRxFlashObject*>(container->FlashObject(
                static_cast<int>(flashType))))
            *totalMoles = reactive->TotalMolesAfterReaction();
    return result;
}

long TovEquilibriumObjectRxnFlash(long pkgHandle, long initFromInput, long flashType, long liqCount, long withSolid,
                                  long othersCount, long feedObj, const std::vector<long>& phaseObjs,
                                  double vapourFraction, std::vector<double>& phaseFracs, double* totalMoles,
                                  std::string& message)
{
    // Comes before the checks, so phaseFracs may have been changed even when the call is refused
    // afterwards.
    SeedPhaseFractions(phaseFracs, phaseObjs.size(), withSolid, vapourFraction);
    // The refusal code is both the test and the answer: zero means the counts are acceptable, and
    // anything else is returned as it is.
    if (const long refusal = PhaseCountRefusal("TovEquilibriumObjectRxnFlash", liqCount, othersCount, message))
        return refusal;
    // Negative counts are taken as 0 before the handles are added up.
    const long n = PhaseObjectCount(std::max(liqCount, 0L), std::max(withSolid, 0L), std::max(othersCount, 0L));
    // The pointer version gets no length, so a list with too few handles has to be stopped here;
    // extra handles are allowed.
    if (n < 0 || static_cast<long>(phaseObjs.size()) < n) {
        message = "undefined object";
        return TOV_E_FAIL;
    }
    return TovEquilibriumObjectRxnFlash(pkgHandle, initFromInput, flashType, liqCount, withSolid, othersCount,
                                        feedObj, phaseObjs.data(), phaseFracs.data(), totalMoles, message);
}

long TovTestFlash(long pkgHandle, long initFromInput, long flashType, long liqCount, long withSolid, long othersCount,
                  long feedObj, const long* phaseObjs, std::string& message)
{
    LogInterfaceDebug("TovTestFlash");
    // withSolid and othersCount below 1 count as 0; the liquids are counted.
    {
        ExportArguments args("TovTestFlash", message);
        const long others = std::max(othersCount, 0L);
        const long solid = withSolid > 0 ? 1 : 0;
        TovThermoContainer* thermo = LiveContainer(&pkgHandle);
        // The liquid count is checked as given, so a negative one can be refused, while negative
        // counts of other phases have already become 0.
        if (!args.Count(liqCount, "liquid count", TOV_MAX_PHASE_COUNT) ||
            !args.Count(others, "count of other phases", TOV_MAX_PHASE_COUNT))
            return args.Refusal();
        // Handles can be checked only against a live package. Without one this step is skipped and
        // the lookup below reports the missing package. The number of handles is one more than the
        // counts add up to: a solid, two liquids and no others make 1 + 1 + 2 + 0 = 4.
        if (thermo != nullptr &&
            (!args.LiveObject(thermo, &feedObj, "feed handle") ||
             !args.LiveObjects(thermo, phaseObjs, solid + 1 + liqCount + others, "phase handles")))
            return args.Refusal();
    }
    FluidContainer* container = nullptr;
    std::string scratch;
    if (TheAPIInstance().GetFluidContainer(pkgHandle, container, scratch) != 0 || container == nullptr) {
        message = "No property package is associated with the handle";
        return TOV_E_FAIL;
    }
    // The range test comes first so that a type outside the table is never used as an index. A
    // null flashType in the C export arrives as -1 and ends here as unsupported.
    BasicFlashObject* flash = flashType >= 0 && flashType < container->FlashObjectCount()
                                  ? container->FlashObject(static_cast<int>(flashType))
                                  : nullptr;
    if (flash == nullptr) {
        message = "Flash type is not supported";
        return -1;
    }
    withSolid = std::max(withSolid, 0L);
    othersCount = std::max(othersCount, 0L);
    liqCount = std::max(liqCount, 0L);
    // Must agree with the number of handles checked above, since it sizes the fractions and is the
    // length given to the container.
    const long n = (withSolid > 0 ? 1 : 0) + liqCount + othersCount + 1;
    if (phaseObjs == nullptr) {
        message = "undefined object";
        return TOV_E_FAIL;
    }
    // The fractions live only in this call: the flash and the arranging step use them, but the
    // host gets none back.
    std::vector<double> fractions(static_cast<size_t>(n), 0.0);
    // Opens a sequence whose order matters: bind the feed and phases, run the flash, arrange the
    // results, release the objects. There is no early return between binding and releasing.
    container->BindPhaseObjects(static_cast<int>(liqCount), static_cast<int>(withSolid),
                                static_cast<int>(othersCount), feedObj, phaseObjs, static_cast<int>(n), 1);
    // The flash takes its arguments by pointer, so it is given copies and cannot change the values
    // used after it, such as withSolid. The six addresses passed follow the order of this list.
    long args[7] = {pkgHandle, initFromInput, liqCount, withSolid, othersCount, feedObj, 0};
    const long result = flash->ReservedOperation(&args[0], &args[1], &args[2], &args[3], &args[4], &args[5],
                                                 const_cast<long*>(phaseObjs), fractions.data());
    // Arranging and releasing run whatever code the flash gave, and that code is returned only
    // after both.
    container->ArrangeResultPhases(static_cast<int>(withSolid), fractions.data(), static_cast<int>(n));
    container->ReleaseObjects();
    return result;
}

}  // namespace tov

extern "C" {

TOVPKG_API void TovMixTwoObjects(const long* pkgHandle, const long* product, const long* first, const long* second,
                                 const double* fraction, const long* n, const long* ids, long* code)
{
    // A null fraction or count is refused by these rules instead of being replaced by a default.
    // Naming the list keeps its elements alive until the export returns.
    const std::initializer_list<tov::ArgumentRule> rules = {tov::PresentArg(fraction, "fraction"),
                                                            tov::PresentArg(n, "count")};
    tov::GuardExport("TovMixTwoObjects", code, rules, [&] {
        return tov::TovMixTwoObjects(ValueOr(pkgHandle, -1), ValueOr(product, 0), ValueOr(first, 0),
                                     ValueOr(second, 0), ValueOr(fraction, 0.0), ValueOr(n, 0), ids, LastMessage);
    });
}

TOVPKG_API void TovSplitObject(const long* pkgHandle, const long* feed, const long* first, const long* second,
                               const double* values, const long* mode, double* firstFraction, long* code)
{
    tov::GuardExport("TovSplitObject", code, [&]() -> long {
        // A null mode means 0, so the values are then read as shares. They come without a length:
        // the host must supply one per compound.
        return tov::TovSplitObject(ValueOr(pkgHandle, -1), ValueOr(feed, 0), ValueOr(first, 0), ValueOr(second, 0),
                                   values, ValueOr(mode, 0), firstFraction, LastMessage);
    });
}

TOVPKG_API void TovGetRxnCount(const long* pkgHandle, long* count, long* code)
{
    tov::GuardExport("TovGetRxnCount", code,
                     [&] { return tov::TovGetRxnCount(ValueOr(pkgHandle, -1), count, LastMessage); });
}

TOVPKG_API void TovSetRxnCoeffs(const long* pkgHandle, const long* id, const long* count, const double* coefficients,
                                long* code)
{
    // The rule is what allows *count to be read in the body without a test. A null id becomes 0
    // and is looked up like any other.
    tov::GuardExport("TovSetRxnCoeffs", code, {tov::PresentArg(count, "count")}, [&] {
        return tov::TovSetRxnCoeffs(ValueOr(pkgHandle, -1), ValueOr(id, 0), *count, coefficients, LastMessage);
    });
}

TOVPKG_API void TovGetRxnCoeffs(const long* pkgHandle, const long* id, long* count, double* coefficients, long* code)
{
    tov::GuardExport("TovGetRxnCoeffs", code, [&] {
        // count and coefficients go on as raw pointers because the method accepts null for either.
        return tov::TovGetRxnCoeffs(ValueOr(pkgHandle, -1), ValueOr(id, 0), count, coefficients, LastMessage);
    });
}

TOVPKG_API void TovGetRxnDesc(const long* pkgHandle, const long* id, const long* size, char* description, long* code)
{
    tov::GuardExport("TovGetRxnDesc", code, {tov::SizeArg(size, description, "size")}, [&] {
        std::string text;
        const long result = tov::TovGetRxnDesc(ValueOr(pkgHandle, -1), ValueOr(id, 0), text, LastMessage);
        // Copied after failures too, so the host's buffer then receives the cleared text and not
        // an old description. The size relies on the SizeArg rule above.
        bool whole = CopyStringToBuffer(*size, description, text);
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovReactObject(const long* pkgHandle, const long* objId, double* totalMoles,
                               const double* reactorArgument, long* code)
{
    tov::GuardExport("TovReactObject", code, [&] {
        // A null reactorArgument counts as 0.0, which goes to the reactor like a value the host
        // gave.
        return tov::TovReactObject(ValueOr(pkgHandle, -1), ValueOr(objId, 0), totalMoles,
                                   ValueOr(reactorArgument, 0.0), LastMessage);
    });
}

TOVPKG_API void TovEquilibriumObjectRxnFlash(const long* pkgHandle, const long* initFromInput, const long* flashType,
                                             const long* liqCount, const long* withSolid, const long* othersCount,
                                             const long* feedObj, const long* phaseObjs, double* phaseFracs,
                                             double* totalMoles, long* code)
{
    // The rules test both counts against TOV_MAX_PHASE_COUNT, because the pointer method called
    // below makes no count check of its own before it starts the flash.
    const std::initializer_list<tov::ArgumentRule> rules = {
        tov::CountArg(liqCount, "liquid count", TOV_MAX_PHASE_COUNT),
        tov::CountArg(othersCount, "count of other phases", TOV_MAX_PHASE_COUNT)};
    tov::GuardExport("TovEquilibriumObjectRxnFlash", code, rules, [&] {
        return tov::TovEquilibriumObjectRxnFlash(ValueOr(pkgHandle, -1), ValueOr(initFromInput, 0),
                                                 ValueOr(flashType, -1), ValueOr(liqCount, 0), ValueOr(withSolid, 0),
                                                 ValueOr(othersCount, 0), ValueOr(feedObj, 0), phaseObjs, phaseFracs,
                                                 totalMoles, LastMessage);
    });
}

TOVPKG_API void TovTestFlash(const long* pkgHandle, const long* initFromInput, const long* flashType,
                             const long* liqCount, const long* withSolid, const long* othersCount,
                             const long* feedObj, const long* phaseObjs, long* code)
{
    tov::GuardExport("TovTestFlash", code, {tov::PresentArg(liqCount, "liquid count")}, [&] {
        // The liquid count must be present and is read directly; the other counts default to 0.
        // Their ranges are checked in the method and not by a rule here.
        return tov::TovTestFlash(ValueOr(pkgHandle, -1), ValueOr(initFromInput, 0), ValueOr(flashType, -1),
                                 *liqCount, ValueOr(withSolid, 0), ValueOr(othersCount, 0), ValueOr(feedObj, 0),
                                 phaseObjs, LastMessage);
    });
}

}  // extern "C"
