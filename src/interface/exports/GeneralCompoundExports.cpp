// General compounds: methods and C exports.
#include "interface/exports/GeneralCompoundExports.h"

#include <cstdint>

#include "interface/exports/CallerArrays.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

// Adds, edits and clones compounds that the host describes by parallel lists of names and values.
// A C export bundles its nine list pointers in a CallerLists, and ListsExport reads them into
// vectors before it runs the method of the same name. The methods check the lists, pair names with
// values and leave the storing to the fluid or thermo container. Editing and cloning both go
// through the add, so their new compound first appears at the last position; the edit then swaps
// it into place and deletes the old one.
constexpr char kEditInvalid[] = "Compound could not be edited - invalid index [TovEditGeneralCompound]";
constexpr char kEditAddFailed[] = "Compound could not be edited - error when adding compound [TovEditGeneralCompound]";

// The names set the length: surplus values are dropped and a name past the end of the values gets
// Stored{}. Names A and B with the single value 5 give (A, 5) and (B, 0). The cast does not check
// ranges, so RefusedLists has to pass the integers first.
template <class Value, class Stored>
void Pair(std::vector<std::pair<std::string, Stored>>& pairs, const std::vector<std::string>& names,
          const std::vector<Value>& values)
{
    for (size_t i = 0; i < names.size(); ++i)
        pairs.emplace_back(names[i], i < values.size() ? static_cast<Stored>(values[i]) : Stored{});
}

CompoundCreationSpec PairLists(const tov::GeneralCompoundLists& lists)
{
    // The three kinds stay in separate lists, so a name given as both a text and a real gives one
    // pair in each list.
    CompoundCreationSpec pairs;
    Pair(pairs.textPairs, lists.textNames, lists.textValues);
    Pair(pairs.longPairs, lists.integerNames, lists.integerValues);
    Pair(pairs.doublePairs, lists.realNames, lists.realValues);
    return pairs;
}

// The caller's lists obey their rules before any compound is made: each name
// list as long as its value list, the integers within the int a compound
// keeps, the reals finite. 0, or the refusal's code.
long RefusedLists(const char* name, const tov::GeneralCompoundLists& lists, bool lengths, std::string& message)
{
    // The checks write their refusal into the caller's message through args, so a return of
    // args.Refusal() carries both the code and the text.
    tov::ExportArguments args(name, message);
    // The || chain stops at the first pair of lists that differ, and that is the one reported. The
    // clone method passes false because it has already compared the sizes under a message of its
    // own.
    if (lengths && (!args.SameLength(lists.textNames.size(), lists.textValues.size(), "text names", "texts") ||
                    !args.SameLength(lists.integerNames.size(), lists.integerValues.size(), "integer names",
                                     "integers") ||
                    !args.SameLength(lists.realNames.size(), lists.realValues.size(), "real names", "reals")))
        return args.Refusal();
    // The loop runs over the values, so the name is looked up only where there is one; a value
    // without a name would be reported as integer ''.
    for (size_t i = 0; i < lists.integerValues.size(); ++i) {
        const std::string what = "integer '" + (i < lists.integerNames.size() ? lists.integerNames[i] : "") + "'";
        if (!args.WithinInt(lists.integerValues[i], what.c_str())) return args.Refusal();
    }
    for (size_t i = 0; i < lists.realValues.size(); ++i) {
        const std::string what = "real '" + (i < lists.realNames.size() ? lists.realNames[i] : "") + "'";
        if (!args.Finite(lists.realValues[i], what.c_str())) return args.Refusal();
    }
    return 0;
}

long CompoundCount(long pkgHandle)
{
    // The count is looked up through the handle at the moment of the call, so after an add it
    // includes the new compound. A handle without a container counts as 0.
    TovThermoContainer* container = nullptr;
    std::string ignored;
    if (TheAPIInstance().GetContainer(pkgHandle, container, ignored) != 0 || container == nullptr) return 0;
    return container->CompoundCount();
}

// The nine list arguments of the C exports.
struct CallerLists {
    // One count serves both arrays of its kind: nText is the length of textNames and of textValues
    // alike. The pointers are borrowed from the caller for the duration of the export, and nothing
    // here frees them.
    const long* nText;
    char** textNames;
    char** textValues;
    const long* nInteger;
    char** integerNames;
    const long* integerValues;
    const long* nReal;
    char** realNames;
    const double* realValues;
};

// Reads the caller's lists and runs call(lists) at the C boundary. Lists
// that cannot be read end the call; with unreadable given, a missing array
// gives that message instead of the reader's.
template <class Call>
void ListsExport(const char* name, long* code, const CallerLists& in, const char* unreadable, Call call)
{
    tov::GuardExport(name, code, [&]() -> long {
        // A count may be null only with its lists (none of that kind given).
        tov::ExportArguments args(name);
        using tov::EitherGiven;
        using tov::OptionalCountArg;
        if (!args.Check({OptionalCountArg(in.nText, EitherGiven(in.textNames, in.textValues), "text count"),
                         OptionalCountArg(in.nInteger, EitherGiven(in.integerNames, in.integerValues), "integer count"),
                         OptionalCountArg(in.nReal, EitherGiven(in.realNames, in.realValues), "real count")}))
            return args.Refusal();
        tov::GeneralCompoundLists lists;
        long result = 0;
        // The chain stops at the first array that cannot be read and leaves that reader's code in
        // result. A null count becomes 0 here, which is sound because the check above lets a count
        // be null only when both arrays of its kind are null too.
        const bool read =
            tov::ReadCallerStrings(name, ValueOr(in.nText, 0), in.textNames, lists.textNames, result) &&
            tov::ReadCallerStrings(name, ValueOr(in.nText, 0), in.textValues, lists.textValues, result) &&
            tov::ReadCallerStrings(name, ValueOr(in.nInteger, 0), in.integerNames, lists.integerNames, result) &&
            tov::ReadCallerNumbers(name, ValueOr(in.nInteger, 0), in.integerValues, lists.integerValues, result) &&
            tov::ReadCallerStrings(name, ValueOr(in.nReal, 0), in.realNames, lists.realNames, result) &&
            tov::ReadCallerNumbers(name, ValueOr(in.nReal, 0), in.realValues, lists.realValues, result);
        if (read) return call(lists);
        // Only the plain failure code takes the export's own text; another code keeps the message
        // the reader left. Either way call is not run, so the compound list is not touched.
        if (unreadable != nullptr && result == TOV_E_FAIL) LastMessage = unreadable;
        return result;
    });
}

}  // namespace

namespace tov {

// There are three outcomes: a failure code with nothing taken, 0, or TOV_S_MISSING_ENTRIES for a
// compound that was added but lacks constants named in the message. Callers therefore test for a
// negative code, not for a nonzero one.
long TovAddGeneralCompound(long pkgHandle, const CompoundCreationSpec& pairs, std::string& message)
{
    LogInterfaceDebug("TovAddGeneralCompound");
    FluidContainer* fluid = nullptr;
    const long result = BeginFluidContainerCall(pkgHandle, fluid, message);
    if (result != 0) return result;
    if (fluid == nullptr || fluid->ThermoContainer() == nullptr) {
        message = "No property package";
        return TOV_E_FAIL;
    }
    if (fluid->AddGeneralCompound(pairs, message) < 0) return TOV_E_FAIL;
    // Taken, but a constant the fugacities read is neither given nor
    // estimated: say so now rather than at every later flash.
    const TOVPropertyPackage* package = fluid->Package();
    // The new compound is the last one, so its index is the count less one: with four compounds
    // before the add there are now five, and index 4 is asked about.
    const std::string lacking =
        package != nullptr ? package->LackingConstantTextForCompound(package->GetCompoundCount() - 1) : std::string();
    if (lacking.empty()) return 0;
    message = lacking;
    return TOV_S_MISSING_ENTRIES;
}

long TovAddGeneralCompound(long pkgHandle, const GeneralCompoundLists& lists, std::string& message)
{
    // The check comes before PairLists, which would otherwise cast an integer too large for the
    // stored type.
    if (const long refused = RefusedLists("TovAddGeneralCompound", lists, true, message)) return refused;
    return TovAddGeneralCompound(pkgHandle, PairLists(lists), message);
}

// Works as add, exchange and delete. With compounds A, B, C and index 1, adding X gives A, B, C,
// X; exchanging 1 and 3 gives A, X, C, B; deleting 3 leaves A, X, C. Since the add comes first,
// the old compound is still in its place when the new description is refused.
long TovEditGeneralCompound(long pkgHandle, long compoundIndex, const GeneralCompoundLists& lists,
                            std::string& message)
{
    if (InterfaceDebugOn())
        LogInterfaceDebug("TovEditGeneralCompound(" + std::to_string(pkgHandle) + std::to_string(compoundIndex));
    if (const long refused = RefusedLists("TovEditGeneralCompound", lists, true, message)) return refused;
    TovThermoContainer* container = nullptr;
    if (TheAPIInstance().GetContainer(pkgHandle, container, message) != 0) return TOV_E_FAIL;
    if (container == nullptr || container->Package() == nullptr) {
        message = kEditInvalid;
        return TOV_E_FAIL;
    }
    // This test comes after the list check, so bad lists are refused even for an index outside the
    // list. It also keeps the casts to int further down within the compound count.
    if (compoundIndex < 0 || compoundIndex >= container->CompoundCount()) return 0;
    // Only a negative code stops the edit. A compound added with missing constants is in the list,
    // so the exchange and the delete must still follow.
    if (TovAddGeneralCompound(pkgHandle, lists, message) < 0) {
        message = kEditAddFailed;
        return TOV_E_FAIL;
    }
    const int index = static_cast<int>(compoundIndex);
    // Read after the add, because last has to be the position of the new compound, not that of the
    // former last one.
    const int last = static_cast<int>(CompoundCount(pkgHandle)) - 1;
    std::string exchanged;
    TovExchangeCompound(pkgHandle, index, last, exchanged);
    const long result = TovDeleteCompound(pkgHandle, last, message);
    if (result < 0) {
        // Undo: the old compound back in its place and the new one gone, so
        // a failed edit leaves the list as the host had it.
        std::string ignored;
        // Exchanging the same two positions a second time restores the order. Both undo calls
        // write to a separate string so that message still tells why the delete failed.
        TovExchangeCompound(pkgHandle, index, last, ignored);
        TovDeleteCompound(pkgHandle, last, ignored);
    }
    return result;
}

// The pairs are copied because CloneGeneralCompound completes them from the source, and the
// caller's spec is const. The completed copy then takes the ordinary add path, so a clone meets
// the same check for lacking constants as a new compound.
long TovCloneGeneralCompound(long pkgHandle, const std::string& sourceName, const CompoundCreationSpec& pairs,
                             std::string& message)
{
    LogInterfaceDebug("TovCloneGeneralCompound ");
    TovThermoContainer* container = nullptr;
    const long looked = BeginContainerCall(pkgHandle, container, message);
    if (looked != 0) return looked;
    try {
        if (container == nullptr) {
            message = "No property package";
            return TOV_E_FAIL;
        }
        CompoundCreationSpec lists = pairs;
        if (container->CloneGeneralCompound(sourceName, lists, message) < 0) return TOV_E_FAIL;
        const long result = TovAddGeneralCompound(pkgHandle, lists, message);
        // Failure codes are merged into TOV_E_FAIL, while the missing-entries code passes through,
        // as the clone has been added in that case.
        return result < 0 ? TOV_E_FAIL : result;
    } catch (...) {
        message = "TovCloneGeneralCompound (CAPI-Try/Catch) Unknown error.";
        return TOV_E_FAIL;
    }
}

long TovCloneGeneralCompound(long pkgHandle, const std::string& sourceName, const GeneralCompoundLists& lists,
                             std::string& message)
{
    // The sizes are compared here instead of in RefusedLists so that the message can name the
    // source compound; that is why RefusedLists gets false for its length check below.
    if (lists.textNames.size() != lists.textValues.size() ||
        lists.integerNames.size() != lists.integerValues.size() ||
        lists.realNames.size() != lists.realValues.size()) {
        message = "TovCloneGeneralCompound " + sourceName + " array sizes do not match!";
        return TOV_E_FAIL;
    }
    if (const long refused = RefusedLists("TovCloneGeneralCompound", lists, false, message)) return refused;
    return TovCloneGeneralCompound(pkgHandle, sourceName, PairLists(lists), message);
}

}  // namespace tov

extern "C" {

TOVPKG_API void TovAddGeneralCompound(const long* pkgHandle, const long* nText, char** textNames, char** textValues,
                                      const long* nInteger, char** integerNames, const long* integerValues,
                                      const long* nReal, char** realNames, const double* realValues, long* code)
{
    const CallerLists in{nText, textNames, textValues, nInteger, integerNames, integerValues, nReal, realNames,
                         realValues};
    // With nullptr for the unreadable text, a missing array keeps the message of the reader that
    // met it.
    ListsExport("TovAddGeneralCompound", code, in, nullptr, [&](const tov::GeneralCompoundLists& lists) {
        return tov::TovAddGeneralCompound(ValueOr(pkgHandle, -1), lists, LastMessage);
    });
}

TOVPKG_API void TovEditGeneralCompound(const long* pkgHandle, const long* compoundIndex, const long* nText,
                                       char** textNames, char** textValues, const long* nInteger,
                                       char** integerNames, const long* integerValues, const long* nReal,
                                       char** realNames, const double* realValues, long* code)
{
    const CallerLists in{nText, textNames, textValues, nInteger, integerNames, integerValues, nReal, realNames,
                         realValues};
    ListsExport("TovEditGeneralCompound", code, in, nullptr, [&](const tov::GeneralCompoundLists& lists) {
        // A null index becomes -1, which the method treats like another index outside the list:
        // nothing changes and the code is 0.
        return tov::TovEditGeneralCompound(ValueOr(pkgHandle, -1), ValueOr(compoundIndex, -1), lists, LastMessage);
    });
}

TOVPKG_API void TovCloneGeneralCompound(const long* pkgHandle, const char* sourceName, const long* nText,
                                        char** textNames, char** textValues, const long* nInteger,
                                        char** integerNames, const long* integerValues, const long* nReal,
                                        char** realNames, const double* realValues, long* code)
{
    const CallerLists in{nText, textNames, textValues, nInteger, integerNames, integerValues, nReal, realNames,
                         realValues};
    ListsExport("TovCloneGeneralCompound", code, in,
                "TovCloneGeneralCompound (DLL-Try/Catch) Could not interpret input arrays.",
                [&](const tov::GeneralCompoundLists& lists) {
                    // The name is converted inside the lambda, so it is read only after the lists
                    // were read without error.
                    return tov::TovCloneGeneralCompound(
                        ValueOr(pkgHandle, -1), sourceName != nullptr ? ReadCallerString(sourceName) : std::string(),
                        lists, LastMessage);
                });
}

}  // extern "C"
