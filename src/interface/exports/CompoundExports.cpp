// Compound lists of the loaded databases and of a package: methods and C exports.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "compounds/KYRDataManager.h"
#include "flash/FlashFluid.h"
#include "foundation/CLocale.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/ThermoCGlobals.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

// Lists the compounds of the loaded databases and reads or changes those of one package. The C
// exports replace null arguments by fallbacks, run the method of the same name and copy name lists
// into the caller's buffers. Database queries go to the shared globals, package queries to the
// thermo container behind a handle. Changes start with the fluid container, because the package
// and the fluid objects registered with it must keep the same compound order. Where a method
// changes the package directly, it updates the fluid afterwards and then reports the change.
constexpr char kNoPackageInContainer[] = "No property package in the container";
// The largest compound buffer a package reserves: each interaction matrix
// holds buffer x buffer entries per pane, so a size far past any real
// package (1e9) would try to allocate without end.
constexpr long kMaxCompoundBufferSize = 1000;

// Finds the position of the "Name" constant on each call and reads it for compound i. A package
// without that constant gives an empty string.
std::string CompoundName(const TOVPropertyPackage& package, int i)
{
    const int k = package.GetStringConstantIndex("Name");
    return k == TOVPropertyPackage::kNotFound ? std::string() : package.CompoundStringValue(k, i);
}

// The thermo container of a live package for a compound change. A deleted
// package has nothing to change: that is a failure, not a silent success.
long BeginCompoundChange(long pkgHandle, FluidContainer*& fluid, std::string& message)
{
    const long result = tov::BeginFluidContainerCall(pkgHandle, fluid, message);
    if (result != 0) return result;
    // Covers a call that reports 0 but gives no container. Delete and move use the thermo
    // container without a further test, so both pointers are checked here.
    if (fluid == nullptr || fluid->ThermoContainer() == nullptr) {
        message = kNoPackageForHandle;
        return TOV_E_FAIL;
    }
    return 0;
}

// The package of a handle for the buffer-size calls, which answer every
// refusal with the one text.
TOVPropertyPackage* BufferSizePackage(long pkgHandle, std::string& message)
{
    TovThermoContainer* container = nullptr;
    if (TheAPIInstance().GetContainer(pkgHandle, container, message) != 0 || container == nullptr ||
        container->Package() == nullptr) {
        // Replaces whatever text the look-up left, so a bad handle and an empty container read the
        // same to the caller.
        message = kNoPackageInContainer;
        return nullptr;
    }
    return container->Package();
}

// A null count or size is read as 0. The returned flag tells whether the list was copied whole,
// and the exports combine it with the method's result in CodeAfterCopy.
bool CopyList(const std::vector<std::string>& names, char** buffers, const long* count, const long* size)
{
    return CopyStringListToBuffers(names, buffers, ValueOr(count, 0), ValueOr(size, 0));
}

}  // namespace

namespace tov {

// Looks at the globals pointer directly instead of calling CheckInitialized, so the count depends
// only on whether that object exists. The count may be null; the message is still set.
long TovGetCompoundCount(long* count, std::string& message)
{
    LogInterfaceDebug("TovGetCompoundCount");
    ThermoCGlobals* globals = TheAPIInstance().globals;
    if (globals == nullptr) {
        // No database holder exists before start-up: there is no list to count.
        if (count != nullptr) *count = 0;
        message = kNotInitializedMessage;
        return TOV_E_FAIL;
    }
    if (count != nullptr) *count = globals->GlobalCompCount();
    message = "OK";
    return 0;
}

// The list is replaced only on success. After a failure names keeps what the caller had in it.
long TovGetCompoundNames(std::vector<std::string>& names, std::string& message)
{
    LogInterfaceDebug("TovGetCompoundNames: Enter");
    // Set before the initialisation test, so that a text written by the test is not overwritten.
    message = "OK";
    long result = TOV_E_FAIL;
    if (TheAPIInstance().CheckInitialized(message) && TheAPIInstance().globals != nullptr) {
        names = TheAPIInstance().globals->GetAllCompoundNames();
        result = 0;
    }
    LogInterfaceDebug("TovGetCompoundNames: Exit");
    return result;
}

// Fetches the full name list and measures it, so the answer matches what TovGetCompoundNames
// returns at that moment. The length counts chars without a terminating zero: "Water" and "Ethane"
// give 6. An empty list gives 0.
long TovGetCompoundNamesMaxLength(long* maxLength, std::string& message)
{
    message = "OK";
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    static constexpr char kHead[] = "CompoundNamesMaxLength(Get)";
    LogInterfaceDebug(std::string(kHead) + ": Enter");
    // Stays in place as the answer when the listing fails; it is reset to 0 only after a result
    // that is not negative.
    if (maxLength != nullptr) *maxLength = -12321;
    long result = 0;
    try {
        std::vector<std::string> names;
        result = TovGetCompoundNames(names, message);
        if (result >= 0 && maxLength != nullptr) {
            *maxLength = 0;
            for (const std::string& name : names) *maxLength = std::max(*maxLength, static_cast<long>(name.size()));
        }
    } catch (...) {
        // An exception while the names are gathered becomes a failure code here, so the error and
        // exit lines below are still logged.
        message = "API-Try/Catch.";
        result = TOV_E_FAIL;
    }
    if (result < 0) LogInterfaceError(std::string(kHead) + ": " + message);
    LogInterfaceDebug(std::string(kHead) + ": Exit");
    return result;
}

// The index picks the databases to search. With three loaded, -1 searches only the last one (2),
// -2 or lower searches 0 to 2, and 1 searches just that one. An index of 3 or more searches none
// and still returns 0. The method itself does not clear names before the search.
long TovGetCompoundNamesFromCriteria(long dbIndex, const std::string& criteria, std::vector<std::string>& names,
                                     std::string& message)
{
    LogInterfaceDebug("TovGetCompoundNamesFromCriteria: Enter");
    message = "OK";
    long result = TOV_E_FAIL;
    if (TheAPIInstance().CheckInitialized(message) && TheAPIInstance().globals != nullptr) {
        const ThermoCGlobals& globals = *TheAPIInstance().globals;
        const int count = globals.DatabaseCount();
        int first = 0;
        // With first at 0 this makes an empty range, which remains when no branch below applies.
        int last = -1;  // nothing searched
        if (dbIndex == -1) {
            first = last = count - 1;
        } else if (dbIndex < -1) {
            last = count - 1;
        } else if (dbIndex < count) {
            first = last = static_cast<int>(dbIndex);
        }
        // With no database loaded, a dbIndex of -1 sets first and last to -1. Raising first to 0
        // then leaves the range empty, so no database is asked for at a negative position.
        for (int k = std::max(first, 0); k <= last; ++k)
            if (const KYRDataManager* database = globals.Database(k))
                database->GetCompoundNamesFromCriteria(criteria, names);
        result = 0;
    }
    LogInterfaceDebug("TovGetCompoundNamesFromCriteria: Exit");
    return result;
}

// There are two kinds of failure. If the look-up itself fails, its code and message are returned
// and count is untouched; if it succeeds without giving a package, count becomes -12321.
long TovGetSelectedCompoundCount(long pkgHandle, long* count, std::string& message)
{
    LogInterfaceDebug("TovGetSelectedCompoundCount");
    TovThermoContainer* container = nullptr;
    const long result = TheAPIInstance().GetContainer(pkgHandle, container, message);
    if (result != 0) return result;
    if (container == nullptr || container->Package() == nullptr) {
        if (count != nullptr) *count = -12321;
        message = "No property package";
        LogInterfaceError("TovGetSelectedCompoundCount: " + message);
        return TOV_E_FAIL;
    }
    if (count != nullptr) *count = container->Package()->GetCompoundCount();
    message = "OK";
    return 0;
}

// Reads the names in package order, so a name's position in the list is the compound's index. The
// list is cleared before the handle is judged, and no failure path adds to it, so a failed call
// leaves it empty.
long TovSelectedCompoundNames(long pkgHandle, std::vector<std::string>& names, std::string& message)
{
    if (InterfaceDebugOn()) LogInterfaceDebug("TovSelectedCompoundNames(pkgHandle = " + NumberText(pkgHandle) + ")");
    names.clear();
    TovThermoContainer* container = nullptr;
    long result = BeginContainerCall(pkgHandle, container, message);
    if (result == 0) {
        // A result of 0 does not promise a container, so a null one is treated like a container
        // without a package.
        const TOVPropertyPackage* package = container != nullptr ? container->Package() : nullptr;
        if (package == nullptr) {
            message = kNoPackageInContainer;
            LogInterfaceWarning("TovSelectedCompoundNames: " + message);
            return TOV_E_FAIL;
        }
        for (int i = 0; i < package->GetCompoundCount(); ++i) names.push_back(CompoundName(*package, i));
    }
    if (InterfaceDebugOn()) {
        std::string text = "TovSelectedCompoundNames: hr = " + NumberText(result) + ", {";
        if (result >= 0)
            for (size_t i = 0; i < names.size(); ++i) text += std::string(i == 0 ? " " : ",") + " \"" + names[i] + "\"";
        LogInterfaceDebug(text + " }");
    }
    return result;
}

// Compares the names one by one and stops at the first match, so of two compounds with the same
// name the lower index is returned. The comparison is exact, including upper and lower case.
// Passing a null index turns the call into a test of whether the name is present.
long TovGetCompoundIndexFromName(long pkgHandle, const std::string& name, long* index, std::string& message)
{
    if (InterfaceDebugOn()) LogInterfaceDebug("TovGetCompoundIndexFromName(, \"" + name + "\")");
    // Written before the search, so index holds -1 whenever the call fails.
    if (index != nullptr) *index = -1;
    TovThermoContainer* container = nullptr;
    // Takes the look-up's text and is then dropped. An unknown handle therefore gives the same
    // message as an unknown name.
    std::string lookUp;
    if (TheAPIInstance().GetContainer(pkgHandle, container, lookUp) == 0 && container != nullptr &&
        container->Package() != nullptr) {
        const TOVPropertyPackage& package = *container->Package();
        for (int i = 0; i < package.GetCompoundCount(); ++i) {
            if (CompoundName(package, i) == name) {
                if (index != nullptr) *index = i;
                message = "OK";
                return 0;
            }
        }
    }
    message = "Compound '" + name + "' is not in the pkg.";
    LogInterfaceDebug(message);
    return TOV_E_FAIL;
}

// Leaves the work to the fluid container's own AddCompound; no separate update of the fluid is
// made here, as there is in the delete.
long TovAddCompound(long pkgHandle, const std::string& name, std::string& message)
{
    LogEntry("TovAddCompound", name);
    FluidContainer* fluid = nullptr;
    long result = BeginCompoundChange(pkgHandle, fluid, message);
    if (result != 0) return result;
    try {
        result = fluid->AddCompound(name, message);
    } catch (...) {
        // An exception gets a message naming the compound and an error entry. A failure that
        // AddCompound returns by code is passed on with the text it set.
        message = "Unknown error in adding <" + name + ">";
        LogInterfaceError("TovAddCompound: " + message);
        return TOV_E_FAIL;
    }
    LogInterfaceDebug("TovAddCompound: Exit");
    return result;
}

// Removes the compound from the package first and from the fluid second, with the same index in
// both.
long TovDeleteCompound(long pkgHandle, int index, std::string& message)
{
    LogEntry("TovDeleteCompound", static_cast<long>(index));
    FluidContainer* fluid = nullptr;
    long result = BeginCompoundChange(pkgHandle, fluid, message);
    if (result != 0) return result;
    result = fluid->ThermoContainer()->DeleteCompound(message, index);
    // The fluid is touched only when the package accepted the deletion. Otherwise the fluid would
    // lose an entry that the package still has, and later indices would name different compounds.
    if (result >= 0) {
        if (fluid->Fluid() != nullptr) fluid->Fluid()->DeleteCompound(index);
        // Called after both sides have dropped the compound, so that whatever reacts to it finds
        // matching lists.
        fluid->OnCompoundsChanged();
    }
    LogInterfaceDebug("TovDeleteCompound: Exit");
    return result;
}

// The exchange goes through the fluid container in one call, so this method has no second step to
// keep in order. The entry line logs only the first index.
long TovExchangeCompound(long pkgHandle, int i, int j, std::string& message)
{
    LogEntry("TovExchangeCompound", static_cast<long>(i));
    FluidContainer* fluid = nullptr;
    long result = BeginCompoundChange(pkgHandle, fluid, message);
    if (result != 0) return result;
    result = fluid->ExchangeCompounds(i, j, message);
    if (result < 0) LogInterfaceError("TovExchangeCompound " + message);
    LogInterfaceDebug("TovExchangeCompound Exit");
    return result;
}

// Moves the compound in the package, then repeats the move in the fluid. The two use different
// targets: with A B C D E, moving 1 to 4 puts B before E, giving A C D B E, so the fluid is told
// to move 1 to 3. A backward move from 4 to 1 uses 1 for both.
long TovMoveCompound(long pkgHandle, int from, int to, std::string& message)
{
    LogEntry("TovMoveCompound", static_cast<long>(from));
    FluidContainer* fluid = nullptr;
    long result = BeginCompoundChange(pkgHandle, fluid, message);
    if (result != 0) return result;
    result = fluid->ThermoContainer()->MoveCompound(message, from, to);
    // Returns before the fluid is touched, so a refused move leaves its order as it was.
    if (result < 0) {
        LogInterfaceError("TovMoveCompound " + message);
        return result;
    }
    // The registered objects follow the package's placement (a forward move
    // lands just before the compound that was at the target).
    if (fluid->Fluid() != nullptr) fluid->Fluid()->MoveCompound(from, to > from ? to - 1 : to);
    // Reported last, once the package and the fluid have been given the same order.
    fluid->OnCompoundsChanged();
    LogInterfaceDebug("TovMoveCompound: Exit");
    return 0;
}

// Succeeds as soon as a package is found for the handle. When the library is not initialised or
// there is no package, size is left as the caller had it.
long TovGetCompoundBufferSize(long pkgHandle, long* size, std::string& message)
{
    LogInterfaceDebug("TovGetCompoundBufferSize: Enter");
    message = "OK";
    long result = TOV_E_FAIL;
    if (TheAPIInstance().CheckInitialized(message)) {
        if (TOVPropertyPackage* package = BufferSizePackage(pkgHandle, message)) {
            // A local int is needed because the package reports its size as an int, while the
            // caller's variable is a long.
            int buffer = 0;
            package->GetCompoundBufferSize(buffer, message);
            if (size != nullptr) *size = buffer;
            result = 0;
            LogInterfaceDebug("TovGetCompoundBufferSize: New Buffer = " + NumberText(buffer));
        } else {
            LogInterfaceError("TovGetCompoundBufferSize " + message);
        }
    }
    LogInterfaceDebug("TovGetCompoundBufferSize: Exit");
    return result;
}

// Judges the size before the handle, so a size that is too large is refused even when the handle
// is wrong. The result starts as a failure and becomes 0 only when the package accepts the new
// size.
long TovLetCompoundBufferSize(long pkgHandle, long size, std::string& message)
{
    LogEntry("TovLetCompoundBufferSize: Enter", size);
    message = "OK";
    long result = TOV_E_FAIL;
    if (TheAPIInstance().CheckInitialized(message)) {
        // The limit itself is allowed: 1000 goes on to the package and 1001 is refused. The
        // separate code TOV_E_INVALIDARG sets this apart from a missing package, which gives
        // TOV_E_FAIL.
        if (size > kMaxCompoundBufferSize) {
            message = "Not resized, buffer size " + NumberText(size) + " is above the largest supported (" +
                      NumberText(kMaxCompoundBufferSize) + ").";
            LogInterfaceError("TovLetCompoundBufferSize " + message);
            return TOV_E_INVALIDARG;
        }
        if (TOVPropertyPackage* package = BufferSizePackage(pkgHandle, message)) {
            // Any size below -1 is passed as -1, so -500 arrives as -1. Together with the upper
            // limit above, this keeps the cast to int in range.
            const int capped = static_cast<int>(std::max(size, -1L));
            if (package->LetCompoundBufferSize(capped, message)) {
                result = 0;
                // Logs the size that was asked for, which for values below -1 differs from the one
                // passed to the package.
                LogInterfaceDebug("TovLetCompoundBufferSize: New Buffer = " + NumberText(size));
            }
        }
        if (result < 0) LogInterfaceError("TovLetCompoundBufferSize " + message);
    }
    LogInterfaceDebug("TovLetCompoundBufferSize: Exit");
    return result;
}

}  // namespace tov

extern "C" {

// The count pointer is passed on as it is, because the method accepts a null one.
TOVPKG_API void TovGetCompoundCount(long* count, long* code)
{
    tov::GuardExport("TovGetCompoundCount", code, [&] { return tov::TovGetCompoundCount(count, LastMessage); });
}

TOVPKG_API void TovGetCompoundNames(char** names, const long* count, const long* size, long* code)
{
    tov::GuardExport("TovGetCompoundNames", code, {tov::CountArg(count, "count"), tov::ListSizeArg(size, "size")}, [&] {
        std::vector<std::string> list;
        const long result = tov::TovGetCompoundNames(list, LastMessage);
        // After a failure nothing is copied, so the caller's buffers stay untouched and whole
        // counts as true.
        const bool whole = result < 0 || CopyList(list, names, count, size);
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovGetCompoundNamesMaxLength(long* maxLength, long* code)
{
    tov::GuardExport("TovGetCompoundNamesMaxLength", code,
                     [&] { return tov::TovGetCompoundNamesMaxLength(maxLength, LastMessage); });
}

// The database index comes by value, so it has no null fallback. The criteria text is taken as it
// stands rather than through ReadCallerString, and a null pointer becomes an empty text.
TOVPKG_API void TovGetCompoundNamesFromCriteria(long dbIndex, const char* criteria, char** names, const long* count,
                                                const long* size, long* code)
{
    tov::GuardExport("TovGetCompoundNamesFromCriteria", code, {tov::CountArg(count, "count"), tov::ListSizeArg(size, "size")}, [&] {
        std::vector<std::string> list;
        const long result = tov::TovGetCompoundNamesFromCriteria(
            dbIndex, criteria != nullptr ? std::string(criteria) : std::string(), list, LastMessage);
        const bool whole = result < 0 || CopyList(list, names, count, size);
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovGetSelectedCompoundCount(const long* pkgHandle, long* count, long* code)
{
    tov::GuardExport("TovGetSelectedCompoundCount", code,
                     [&] { return tov::TovGetSelectedCompoundCount(ValueOr(pkgHandle, -1), count, LastMessage); });
}

// Copies even after a failure, which is harmless to the count because the list is then empty and
// nameCount becomes 0. Otherwise nameCount is the full number of names: with 5 compounds and room
// for 3 it reports 5, which tells the caller how many entries to provide.
TOVPKG_API void TovSelectedCompoundNames(const long* pkgHandle, char** names, const long* count, const long* size,
                                         long* nameCount, long* code)
{
    tov::GuardExport("TovSelectedCompoundNames", code, {tov::CountArg(count, "count"), tov::ListSizeArg(size, "size")}, [&] {
        std::vector<std::string> list;
        const long result = tov::TovSelectedCompoundNames(ValueOr(pkgHandle, -1), list, LastMessage);
        const bool whole = CopyList(list, names, count, size);
        if (nameCount != nullptr) *nameCount = static_cast<long>(list.size());
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovGetCompoundIndexFromName(const long* pkgHandle, const char* name, long* index, long* code)
{
    tov::GuardExport("TovGetCompoundIndexFromName", code, [&] {
        return tov::TovGetCompoundIndexFromName(ValueOr(pkgHandle, -1), ReadCallerString(name), index, LastMessage);
    });
}

TOVPKG_API void TovAddCompound(const long* pkgHandle, const char* name, long* code)
{
    tov::GuardExport("TovAddCompound", code, [&] {
        return tov::TovAddCompound(ValueOr(pkgHandle, -1), ReadCallerString(name), LastMessage);
    });
}

// A null index becomes -1, and IntOr moves a value outside the int range to the nearest end of it
// instead of cutting it down to some other position.
TOVPKG_API void TovDeleteCompound(const long* pkgHandle, const long* index, long* code)
{
    tov::GuardExport("TovDeleteCompound", code, [&] {
        return tov::TovDeleteCompound(ValueOr(pkgHandle, -1), IntOr(index, -1), LastMessage);
    });
}

TOVPKG_API void TovExchangeCompound(const long* pkgHandle, const long* i, const long* j, long* code)
{
    tov::GuardExport("TovExchangeCompound", code, [&] {
        return tov::TovExchangeCompound(ValueOr(pkgHandle, -1), IntOr(i, -1),
                                        IntOr(j, -1), LastMessage);
    });
}

// Both positions fall back to -1 on a null pointer, so a forgotten argument does not pass for
// position 0, the first compound.
TOVPKG_API void TovMoveCompound(const long* pkgHandle, const long* from, const long* to, long* code)
{
    tov::GuardExport("TovMoveCompound", code, [&] {
        return tov::TovMoveCompound(ValueOr(pkgHandle, -1), IntOr(from, -1),
                                    IntOr(to, -1), LastMessage);
    });
}

TOVPKG_API void TovGetCompoundBufferSize(const long* pkgHandle, long* size, long* code)
{
    tov::GuardExport("TovGetCompoundBufferSize", code,
                     [&] { return tov::TovGetCompoundBufferSize(ValueOr(pkgHandle, -1), size, LastMessage); });
}

// A null size is read as -1, the same value the method gives to anything lower.
TOVPKG_API void TovLetCompoundBufferSize(const long* pkgHandle, const long* size, long* code)
{
    tov::GuardExport("TovLetCompoundBufferSize", code, [&] {
        return tov::TovLetCompoundBufferSize(ValueOr(pkgHandle, -1), ValueOr(size, -1), LastMessage);
    });
}

}  // extern "C"
