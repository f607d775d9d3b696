// Package handles: creation by registered name or id, replacement, deletion,
// the registered definitions and the descriptions offered to a host.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>

#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "foundation/TokenObj.h"
#include "foundation/WordReader.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/AggregateIdTable.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/ThermoCGlobals.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/InterfaceSettings.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

using tov::FrameLog;
using tov::RunMethodFrame;

// Used for a null handle pointer in AddPkg and for an out-of-range handle in the replace calls.
// The handle lookups use UnknownHandleMessage instead, which shows the number.
constexpr char kInvalidHandleMessage[] = "Invalid property package handle.";
constexpr char kNoDescriptionMessage[] = "No description is available";
// Type that makes the thermo container build the package by its name.
constexpr long kPackageByName = TovThermoContainer::kRegisteredNameType;

// Shared by both container lookups and the replace branch of AddPkg, so a never-issued handle and
// a deleted one read the same to the host, for example "Unknown Package handle '7'".
std::string UnknownHandleMessage(long handle) { return "Unknown Package handle '" + NumberText(handle) + "'"; }

// AddPkg removes a tree entry by this key and then adds one under the same "PropertyPackage" name
// and handle. The two must keep naming the child alike, or a replacement would not find the old
// entry.
std::string TreeKey(long handle) { return MakeChildKey("PropertyPackage", static_cast<int>(handle)); }

// Registered names the host is not offered.
bool IsHiddenPackage(const std::string& name)
{
    static const char* const kHidden[] = {
        "SimpleSolid", "YawsPhysical", "YawsThermal", "SULFON",      "Urea40",      "S2",
        "Sour",        "MargulesU5",   "Urea50",      "Urea50LM",    "Benfield",    "Amine",
        "DIPA",        "MDEA",         "Urea6",       "Kalina",      "GasWater",    "GasWaterMK2",
        "TRAPP",       "Amine2",       "IdealGasDimer", "KYRNRTLExtraction", "NH3FlueGasTreating", "Gasification",
    };
    // The match is exact and case-sensitive: "Sour" is hidden, while "SOUR" or "Sour2" would be
    // offered.
    return std::any_of(std::begin(kHidden), std::end(kHidden), [&](const char* hidden) { return name == hidden; });
}

// The words of a definition text's description block, each followed by a
// blank; a block without its end word runs to the end of the text.
std::string DescriptionOfDefinition(const std::string& text)
{
    // The words "A PropertyPackageDescription Ideal gas EndPkgDescription B" give "Ideal gas ",
    // with the trailing blank kept. A text without the opening word gives an empty string.
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    std::string description;
    bool inside = false;
    while (reader.status != -1) {
        const std::string word = reader.NextWord();
        // An empty word is passed over before the block tests, so it adds no stray blank; the loop
        // condition then decides whether reading goes on.
        if (word.empty()) continue;
        if (!inside) {
            // The opening word only switches the state. The continue below keeps it, and the words
            // before it, out of the description.
            inside = word == "PropertyPackageDescription";
            continue;
        }
        if (word == "EndPkgDescription") break;
        description += word;
        description += ' ';
    }
    return description;
}

// Files "*.xml" of the companion folder (no copies, no back-ups) applied as
// interaction-parameter files to the matrix named after each file.
void ApplyCompanionInteractionFiles(const std::string& folder, TOVPropertyPackage& package)
{
    namespace fs = std::filesystem;
    // With an error code, a folder that is missing or cannot be opened is reported here instead of
    // thrown, and the package simply gets no companion data.
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return;
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file(error)) continue;
        const std::string fileName = entry.path().filename().string();
        // The length test comes first because size() - 4 is unsigned and would wrap for a shorter
        // name. The ending is compared without case, so "NRTL.XML" is accepted and applied to the
        // matrix "NRTL".
        if (fileName.size() < 4 || !EqualNoCase(std::string_view(fileName).substr(fileName.size() - 4), ".xml"))
            continue;
        if (fileName.find("Copy ") != std::string::npos || fileName.find("copy ") != std::string::npos ||
            fileName.find('~') != std::string::npos)
            continue;
        // The try sits inside the loop, so a file that throws is skipped and those after it are
        // still applied.
        try {
            package.ModifyInteractionMatrix(fileName.substr(0, fileName.size() - 4), entry.path().string(), 2);
        } catch (...) {
            // A bad companion file must not undo the package just made.
        }
    }
}

}  // namespace

// Success does not promise a container. A handle outside 0 to containerCount - 1 fails, but an
// issued handle whose package was deleted returns 0 with out set to null, so callers must test the
// pointer too. TovDeletePkg relies on this to accept a repeated deletion.
long CAPIInstance::GetFluidContainer(long handle, FluidContainer*& out, std::string& message) const
{
    if (handle < 0 || handle >= containerCount) {
        message = UnknownHandleMessage(handle);
        return TOV_E_FAIL;
    }
    // An issued handle of a deleted package: no container.
    const auto found = containers.find(handle);
    out = found != containers.end() ? found->second : nullptr;
    return 0;
}

// The stricter lookup, for callers that go on to use the container: a deleted package or a
// container without its thermo container is a failure here, not a null result.
long CAPIInstance::GetLiveFluidContainer(long handle, FluidContainer*& out, std::string& message) const
{
    FluidContainer* container = nullptr;
    // The order matters: the pointer is tested for null before ThermoContainer() is called on it.
    if (GetFluidContainer(handle, container, message) != 0 || container == nullptr ||
        container->ThermoContainer() == nullptr) {
        // Written for all three causes, since GetFluidContainer leaves the message untouched when
        // it succeeds with a null container.
        message = UnknownHandleMessage(handle);
        return TOV_E_FAIL;
    }
    // Assigned only on success, so after a failure the caller's pointer keeps its former value.
    out = container;
    return 0;
}

long CAPIInstance::GetContainer(long handle, TovThermoContainer*& out, std::string& message) const
{
    FluidContainer* container = nullptr;
    const long result = GetLiveFluidContainer(handle, container, message);
    // No null test is needed, because GetLiveFluidContainer succeeds only when the thermo
    // container exists.
    if (result == 0) out = container->ThermoContainer();
    return result;
}

// The common end of every add and replace call that builds a package. For an add, handle is output
// only; for a replacement it must hold the handle to replace on entry. The id must be registered
// in both cases, while type, name and ids are passed on to the container, which builds the package
// from them.
long CAPIInstance::AddPkg(long id, const std::string& name, long type, long* handle, const long* ids, bool replace,
                          std::string& message)
{
    FrameLog("AddPkg - Enter", kLogDebug);
    // An add that fails at any later check leaves -1 with the caller. A replacement must not do
    // this, because *handle is its input and is read below.
    if (!replace && handle != nullptr) *handle = -1;
    message = "OK";
    if (!CheckInitialized(message)) return TOV_E_FAIL;
    if (handle == nullptr) {
        message = kInvalidHandleMessage;
        return TOV_E_FAIL;
    }
    // FitsInt is tested first, so the cast to int cannot turn an oversized id into some other,
    // registered one.
    if (!FitsInt(id) || PropPkgDescRegistry::Instance().FindById(static_cast<int>(id)) == nullptr) {
        message = "Invalid package Id (= " + NumberText(id) + ")";
        FrameLog(message, kLogError);
        return TOV_E_FAIL;
    }
    // Both are set before the container is built and hold the number a new package would receive,
    // so they are already in place while SetUpPackage runs.
    CurrentPackageHandle = containerCount;
    tov::SetPendingPackageHandle(containerCount);

    long result = 0;
    // Only a replacement uses this value. For an add it is the -1 stored above and is overwritten
    // once the container is registered.
    long target = *handle;
    if (replace) {
        FluidContainer* container = nullptr;
        result = GetFluidContainer(target, container, message);
        if (result != 0) return result;
        // A deleted handle passes the lookup with a null container, so it is refused here: a
        // replacement cannot revive it.
        if (container == nullptr) {
            message = UnknownHandleMessage(target);
            return TOV_E_FAIL;
        }
        // The container object stays in the map and only its package changes, so the handle
        // remains valid. A negative result returns before the token tree and companion files are
        // touched.
        result = container->ReplacePackage(ids, name, message, type);
        if (result < 0) return result;
    } else {
        // The limit is tested against live packages, not issued handles, so deleting a package
        // makes room for another.
        if (livePackageCount > PackageInstanceLimit) {
            message = "Property Package instances exceeds allowable limit";
            return TOV_E_FAIL;
        }
        // Until the map takes it over, the unique_ptr frees the container on each early return.
        // containerCount has not moved by then, so the next add tries the same number again.
        auto container = std::make_unique<FluidContainer>(containerCount);
        result = container->SetUpPackage(name, globals, type, ids, message);
        if (result < 0 || container->Package() == nullptr) {
            // Set-up can report success and still leave no package. That becomes a failure, so the
            // host does not see a zero result without a usable handle.
            if (result >= 0) result = TOV_E_FAIL;
            return result;
        }
        TOVPropertyPackage* package = container->Package();
        // The map holds plain pointers, so ownership passes to it here and ends with the delete in
        // TovDeletePkg.
        containers.emplace(containerCount, container.release());
        target = containerCount;
        *handle = target;
        // With containerCount at 3, the new package gets handle 3 and the count becomes 4.
        // Deletion lowers only livePackageCount, so a number once issued is not given to another
        // package and a stale handle stays recognisable.
        ++containerCount;
        ++livePackageCount;
        package->CreatePkgConfigs(*configEngine0, *configEngine2);
    }

    // The entry exists on both paths: it was just added, or the replacement found it above. The
    // steps below therefore serve both.
    FluidContainer* container = containers.at(target);
    TOVPropertyPackage* package = container->Package();
    if (package != nullptr && tokenRoot != nullptr) {
        // After a replacement the key may still name the former package, so the old entry goes
        // before the new one is added.
        tokenRoot->RemoveChild(TreeKey(target));
        tokenRoot->AddChild(package, "TOVPropertyPackage", "PropertyPackage", static_cast<int>(target));
    }
    // Applied after a replacement as well, since the new package starts without the companion
    // interaction files.
    if (package != nullptr && !caloramaFolder.empty()) ApplyCompanionInteractionFiles(caloramaFolder, *package);
    return result;
}

long CAPIInstance::TovAddPkgFromName(const std::string& name, long* handle, std::string& message)
{
    return RunMethodFrame(
        "TovAddPkgFromName", message,
        [&] {
            FrameLog("TovAddPkgFromName: Name " + name, kLogDebug);
            const PropPkgDesc* entry = PropPkgDescRegistry::Instance().FindByName(name);
            // An unknown name travels on as -1, so AddPkg's id check reports it as "Invalid
            // package Id (= -1)" unless a definition is registered under that number.
            const long id = entry != nullptr ? entry->Id() : -1;
            FrameLog("TovAddPkgFromName: Id " + NumberText(id), kLogDebug);
            return AddPkg(id, name, kPackageByName, handle, nullptr, false, message);
        },
        tov::FrameCatch::kNone, false, kLogInfo);
}

long CAPIInstance::TovAddPkgFromId(long id, long* handle, std::string& message)
{
    return RunMethodFrame(
        "TovAddPkgFromId", message,
        [&] {
            FrameLog("TovAddPkgFromId: Id " + NumberText(id), kLogDebug);
            // The id doubles as the type and the name stays empty, so the container is told to
            // build by number, where the by-name call passes kPackageByName.
            return AddPkg(id, std::string(), id, handle, nullptr, false, message);
        },
        tov::FrameCatch::kNone, false, kLogInfo);
}

long CAPIInstance::TovReplacePkgFromName(const std::string& name, long handle, std::string& message)
{
    return RunMethodFrame(
        "TovReplacePkgFromName", message,
        [&]() -> long {
            // Checked before storeRecall is touched, as AddPkg would test the handle only later. A
            // deleted handle is still within range and is refused inside AddPkg.
            if (handle < 0 || handle >= containerCount) {
                message = kInvalidHandleMessage;
                return -1;
            }
            const PropPkgDesc* entry = PropPkgDescRegistry::Instance().FindByName(name);
            const long id = entry != nullptr ? entry->Id() : -1;
            storeRecall.Remove(handle);
            // AddPkg takes a pointer because adds return a handle through it; here a local copy
            // merely carries the input.
            long target = handle;
            return AddPkg(id, name, kPackageByName, &target, nullptr, true, message);
        },
        tov::FrameCatch::kNone, true, kLogInfo);
}

long CAPIInstance::TovReplacePkgFromId(long id, long handle, std::string& message)
{
    return RunMethodFrame(
        "TovReplacePkgFromId", message,
        [&]() -> long {
            if (handle < 0 || handle >= containerCount) {
                message = kInvalidHandleMessage;
                return -1;
            }
            storeRecall.Remove(handle);
            long target = handle;
            return AddPkg(id, std::string(), id, &target, nullptr, true, message);
        },
        tov::FrameCatch::kNone, true, kLogInfo);
}

long CAPIInstance::TovAddAggregatePkgFromName(const std::string& names, long* handle, std::string& message)
{
    return RunMethodFrame(
        "TovAddAggregatePkgFromName", message,
        [&] {
            tov::AggregateIdTable table;
            // The returned type serves as both id and type, so it must itself be a registered id.
            // The table is local to this lambda and lives until AddPkg returns, so the pointer
            // passed as ids is valid throughout the set-up.
            const long type = tov::BuildAggregateIdTableFromNames(names, table);
            return AddPkg(type, std::string(), type, handle, table.data(), false, message);
        },
        tov::FrameCatch::kNone, true, kLogInfo);
}

long CAPIInstance::TovReplaceAggregatePkgFromName(const std::string& names, long handle, std::string& message)
{
    return RunMethodFrame(
        "TovReplaceAggregatePkgFromName", message,
        [&]() -> long {
            if (handle < 0 || handle >= containerCount) {
                message = kInvalidHandleMessage;
                return -1;
            }
            tov::AggregateIdTable table;
            const long type = tov::BuildAggregateIdTableFromNames(names, table);
            storeRecall.Remove(handle);
            long target = handle;
            // Unlike the matching add, this passes a name along with the type: an item of the
            // quoted word list instead of an empty string.
            return AddPkg(type, GetListItem(1, SplitQuotedWordList(names)), type, &target, table.data(), true,
                          message);
        },
        tov::FrameCatch::kNone, true, kLogInfo);
}

namespace {

// The caller's count is checked before its array is read.
bool AggregateIdCountValid(const long* ids, long count, std::string& message)
{
    // Both bounds are inclusive, so 0 and kMaxAggregateIdCount pass, while -1 is refused with
    // "Invalid aggregate package id count (= -1)".
    if (count < 0 || count > tov::kMaxAggregateIdCount) {
        message = "Invalid aggregate package id count (= " + NumberText(count) + "); expected 0 to " +
                  NumberText(tov::kMaxAggregateIdCount);
        return false;
    }
    // A null array is accepted with a count of 0, which is what data() of an empty vector may
    // give.
    if (ids == nullptr && count > 0) {
        message = "No aggregate package ids were given";
        return false;
    }
    return true;
}

}  // namespace

long CAPIInstance::TovAddAggregatePkgFromId(const std::vector<long>& ids, long* handle, std::string& message)
{
    return TovAddAggregatePkgFromId(ids.data(), static_cast<long>(ids.size()), handle, message);
}

long CAPIInstance::TovAddAggregatePkgFromId(const long* ids, long count, long* handle, std::string& message)
{
    return RunMethodFrame(
        "TovAddAggregatePkgFromId", message,
        [&]() -> long {
            // AddPkg also resets the handle, but a refused count returns before AddPkg is reached.
            if (handle != nullptr) *handle = -1;
            if (!AggregateIdCountValid(ids, count, message)) return TOV_E_INVALIDARG;
            tov::AggregateIdTable table;
            const long type = tov::BuildAggregateIdTableFromIds(ids, count, table);
            return AddPkg(type, std::string(), type, handle, table.data(), false, message);
        },
        tov::FrameCatch::kNone, true, kLogInfo);
}

long CAPIInstance::TovReplaceAggregatePkgFromId(const std::vector<long>& ids, long handle, std::string& message)
{
    return TovReplaceAggregatePkgFromId(ids.data(), static_cast<long>(ids.size()), handle, message);
}

long CAPIInstance::TovReplaceAggregatePkgFromId(const long* ids, long count, long handle, std::string& message)
{
    return RunMethodFrame(
        "TovReplaceAggregatePkgFromId", message,
        [&]() -> long {
            if (handle < 0 || handle >= containerCount) {
                message = kInvalidHandleMessage;
                return -1;
            }
            // Tested before storeRecall.Remove, so a refused id list changes nothing for the
            // existing package.
            if (!AggregateIdCountValid(ids, count, message)) return TOV_E_INVALIDARG;
            tov::AggregateIdTable table;
            const long type = tov::BuildAggregateIdTableFromIds(ids, count, table);
            storeRecall.Remove(handle);
            long target = handle;
            return AddPkg(type, std::string(), type, &target, table.data(), true, message);
        },
        tov::FrameCatch::kNone, true, kLogInfo);
}

long CAPIInstance::TovAddAggregatePkgFromName2(const std::string& /*name*/, long* /*handle*/,
                                                const double* /*values*/, std::string& message)
{
    return RunMethodFrame("TovAddAggregatePkgFromName2", message, [] { return 0L; });
}

long CAPIInstance::TovDeletePkg(long handle, std::string& message)
{
    return RunMethodFrame("TovDeletePkg", message, [&] {
        FrameLog("TovDeletePkg: PkgHandle " + NumberText(handle), kLogDebug);
        FluidContainer* container = nullptr;
        const long result = GetFluidContainer(handle, container, message);
        // A handle already deleted ends here with result 0, so livePackageCount is not lowered
        // twice.
        if (result != 0 || container == nullptr) return result;
        // The entry leaves the map before the object is destroyed, so no lookup made during the
        // destruction can return a dying container.
        containers.erase(handle);
        --livePackageCount;
        delete container;
        storeRecall.Remove(handle);
        return 0L;
    });
}

long CAPIInstance::TovGetPkgCount(long* count, std::string& message)
{
    return RunMethodFrame("TovGetPkgCount", message, [&] {
        std::vector<std::string> names;
        GetRegisteredPackageNames(names);
        // Counts every registered name, including those TovSupportedPropertyPackages hides, so the
        // count agrees with TovGetPkgNames. A null count is tolerated.
        if (count != nullptr) *count = static_cast<long>(names.size());
        return 0L;
    });
}

long CAPIInstance::TovGetPkgNames(std::vector<std::string>& names, std::string& message)
{
    return RunMethodFrame("TovGetPkgNames", message, [&] {
        GetRegisteredPackageNames(names);
        return 0L;
    });
}

long CAPIInstance::TovSupportedPropertyPackages(std::string& names, std::string& descriptions,
                                                const std::string& phase, std::string& message)
{
    return RunMethodFrame("TovSupportedPropertyPackages", message, [&] {
        names.clear();
        descriptions.clear();
        std::vector<std::string> registered;
        GetRegisteredPackageNames(registered);
        // Only the exact texts "L" and "VL" switch the filter on; for "V", an empty text or
        // anything else "HaydenOConnell" stays in the list.
        const bool liquidFilter = phase == "L" || phase == "VL";
        for (size_t i = 0; i < registered.size(); ++i) {
            const std::string& name = registered[i];
            if (IsHiddenPackage(name)) continue;
            const bool vapourOnly = name == "HaydenOConnell";
            if (vapourOnly && liquidFilter) continue;
            const PropPkgDesc* entry = PropPkgDescRegistry::Instance().FindByName(name);
            // A package without a registry entry gets an empty description instead of being
            // skipped, so the nth description still belongs to the nth name.
            const std::string description = entry != nullptr ? DescriptionOfDefinition(entry->GetDefinitionText())
                                                             : std::string();
            const char* closing = i + 1 == registered.size() ? "'" : "',";
            names += "'" + name + closing;
            descriptions += "'" + description + closing;
        }
        return 0L;
    });
}

long CAPIInstance::TovPkgDescription(long handle, std::string& description, std::string& message)
{
    description.clear();
    const long result = RunMethodFrame(
        "TovPkgDescription", message,
        [&] {
            FluidContainer* container = nullptr;
            const long code = GetLiveFluidContainer(handle, container, message);
            if (code != 0) return code;
            TOVPropertyPackage* package = container->Package();
            if (package == nullptr) {
                message = "No property package";
                return TOV_E_FAIL;
            }
            description = package->GetPropertyPackageDescription();
            message = "OK";
            return 0L;
        },
        tov::FrameCatch::kNone, false);
    // The host gets readable text in every case: a failed lookup, a missing package and an empty
    // description all show this phrase. The returned code still tells failure from a package that
    // merely has no description.
    if (description.empty() || result != 0) description = kNoDescriptionMessage;
    return result;
}

long CAPIInstance::TovPrintPkgStructure(long handle, const std::string& fileName, std::string& message)
{
    return RunMethodFrame("TovPrintPkgStructure", message, [&] {
        FluidContainer* container = nullptr;
        const long code = GetLiveFluidContainer(handle, container, message);
        if (code != 0) return code;
        TOVPropertyPackage* package = container->Package();
        if (package == nullptr) {
            message = "No property package in the container";
            return TOV_E_FAIL;
        }
        // PrintPackage reports failure as false without a text of its own here, so the message
        // names the file for the host.
        if (!package->PrintPackage(fileName)) {
            message = "Cannot write the package structure to '" + fileName + "'";
            return TOV_E_FAIL;
        }
        return 0L;
    });
}
