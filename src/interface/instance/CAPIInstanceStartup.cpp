// Start-up of the package system and the preference calls a host may make
// before it.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "compounds/UnifacGroupDatabase.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/CodecSettings.h"
#include "foundation/DataManifest.h"
#include "foundation/Logger.h"
#include "foundation/PkgPreferences.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/instance/FlashCompatibilityMode.h"
#include "interface/objects/ThermoCGlobals.h"
#include "platform/PathUtils.h"
#include "properties/framework/ExtensionLibraries.h"
#include "properties/framework/InterfaceSettings.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "units/TovUnitSystem.h"
#include "tovpkg.h"

namespace {

using tov::FrameLog;

constexpr const char* kNoCompoundsMessage =
    "Cannot open the pure compound database; or there is no data in the database";
constexpr int kMaxFlashLiquids = 3;

// A word value without the blanks the preference reader keeps.
std::string Trimmed(std::string text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    text.erase(0, first);
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

bool PrfWord(const char* key, std::string& value)
{
    if (!GetPrfValue(key, value)) return false;
    value = Trimmed(value);
    return true;
}

bool PrfLong(const char* key, long& value)
{
    std::string text;
    if (!GetPrfValue(key, text)) return false;
    value = tov::CAtol(text.c_str());
    return true;
}

// Path of a data file or folder named after key (the key's folder, else DBPath).
std::string DataPath(const char* key, const char* extension)
{
    std::string path;
    GetTovDBPathStringFromConst(path, extension, key);
    return path;
}

// The flash tuning keys, in their order: a later key overrides what an
// earlier compatibility set wrote.
void ReadFlashPreferences()
{
    FlashProcessOptions& options = FlashOptions();
    long number = 0;
    std::string text;
    if (PrfLong("FlashVersion", number)) tov::SetProcessFlashVersion(static_cast<int>(number));
    if (PrfWord("TweakTovPkg", text)) ApplyFlashCompatibilityMode(text);
    if (GetPrfValue("FlashDampingFactor", text)) options.dampingFactor = tov::CAtof(text.c_str());
    if (PrfLong("FlashMaxLiqs", number)) {
        // At least one liquid: a phase limit below 2 leaves no room for one.
        const long liquids = std::clamp<long>(number, 1, kMaxFlashLiquids);
        options.phaseLimit = static_cast<int32_t>(liquids + 1);
        options.phaseSlotLimit = static_cast<int32_t>(liquids + 4);
        GetPackageProcessDefaults().maxFluidPhases = options.phaseLimit;
    }
    if (PrfLong("FlashMonitorK", number)) options.monitorK = static_cast<int32_t>(number);
    if (PrfLong("FlashReInitMassBalance", number)) options.reInitMassBalance = static_cast<int32_t>(number);
}

// Why the unit tables the holder loaded are not what the unit files must
// hold; "" when they are, or when there is no unit folder at all.
std::string UnitTablesFault(const ThermoCGlobals& holder, const std::string& folder)
{
    const TovUnitSystem* units = holder.UnitSystem();
    if (units == nullptr) return {};
    std::error_code error;
    if (!std::filesystem::is_directory(tov::platform::ResolveCaseInsensitive(folder), error)) return {};
    return units->StructureFault();
}

}  // namespace

long CAPIInstance::TovInitializePkg(std::string& message)
{
    FrameLog("TovInitializePkg: Enter", kLogDebug);
    if (initialized) {
        message = "Package already initialized";
        return 0;
    }
    // Restored when start-up fails, so that a retry does not append the
    // preference databases a second time.
    const std::string savedUserDatabases = userDatabaseNames;
    const std::string savedCalorama = caloramaFolder;
    long result = 0;
    try {
        std::string text;
        // The log folder first, so the following lines reach it.
        if (PrfWord("LogFolder", text) && !text.empty()) SetLogFolder(text);
        if (PrfWord("Logger", text)) {
            SetLoggerLevelFromText(text, logger, kOrdinaryLogger);
            FrameLog("TovInitializePkg: reset logger level to " + text, kLogDebug);
        }
        if (PrfWord("QVFlashLogger", text)) {
            SetLoggerLevelFromText(text, logger, kFlashLogger);
            FrameLog("TovInitializePkg: reset flash logger level to " + text, kLogDebug);
        }
        ApplyCodecPreferences();

        const std::string mainDatabasePath = DataPath("kyrpure", "");
        const std::string physCtesPath = DataPath("PhysCtes", "bin");
        const std::string readerFormatPath = DataPath("ReaderFormat", "bin");

        ReadFlashPreferences();

        // The shipped files are what the build wrote, or start-up stops
        // naming the one that is not.
        if (const std::string fault = tov::DataManifestFault(DataPath("kyrpure", nullptr)); !fault.empty())
            throw std::runtime_error(fault);

        if (GetPrfValue("Calorama", text)) SetCaloramaFolder(Trimmed(text), "CLHypo.ASC");
        if (GetPrfValue("UserDB", text)) TovUserDatabaseNames(Trimmed(text), message);

        databaseList = userDatabaseNames + " \"" + mainDatabasePath + "\"";
        unitDatabasePath = DataPath("TovUnit", "");
        FrameLog("TovInitializePkg: Retrieving pure comp. data", kLogDebug);

        // A holder made for unit conversion alone gives way to the full one,
        // unless the unit files found do not hold what they must.
        ThermoCGlobals* fresh = new ThermoCGlobals(databaseList, unitDatabasePath, physCtesPath, readerFormatPath);
        if (const std::string fault = UnitTablesFault(*fresh, unitDatabasePath); !fault.empty()) {
            delete fresh;
            throw std::runtime_error(fault);
        }
        // The group files too: the packages that read them are made later.
        // And a host's flash type table, which the flashes read.
        for (const std::string& fault : {UnifacGroupFilesFault(), FlashTypeTablesFault(DataPath("key", "txt"))})
            if (!fault.empty()) {
                delete fresh;
                throw std::runtime_error(fault);
            }
        delete globals;
        globals = fresh;
        FrameLog("TovInitializePkg: gGlobalDBs created", kLogError);
        selectedDatabase = globals->DatabaseCount() - 1;
        message = "OK";

        long number = 0;
        if (PrfLong("LogFlashIdx", number)) FlashOptions().logFlashIndex = static_cast<int32_t>(number);
        if (PrfLong("StabTest", number)) FlashOptions().stabTest = number;

        FrameLog("TovInitializePkg: before GlobalCompCount()", kLogError);
        if (globals->GlobalCompCount() == 0) {
            // A copied installation keeps naming the folder it came from:
            // say where the data were looked for.
            message = std::string(kNoCompoundsMessage) + " (looked in \"" + DataPath("kyrpure", nullptr) + "\")";
            FrameLog(std::string("TovInitializePkg: ") + message, kLogError);
            result = TOV_E_FAIL;
        } else {
            initialized = true;
            if (LoadExtensionLibraries() < 0)
                FrameLog("Not all extension property packages could be loaded", kLogWarn);
            LoadFlashTypeTables(DataPath("key", "txt"));
        }
    } catch (const std::exception& e) {
        message = e.what();
        FrameLog("TovInitializePkg char exception" + message, kLogError);
        result = TOV_E_FAIL;
    } catch (...) {
        message = "Unknown error in TovInitializePkg";
        FrameLog("TovInitializePkg: Unknown exception", kLogError);
        result = TOV_E_FAIL;
    }
    if (result != 0) {
        initialized = false;
        userDatabaseNames = savedUserDatabases;
        caloramaFolder = savedCalorama;
    }
    FrameLog("TovInitializePkg: Exit", kLogDebug);
    return result;
}

namespace {

// The host's preference folder read (now: even when a file was read before),
// its code and message.
long PreferenceFileRead(const std::string& folder, bool now, std::string& message)
{
    const int rc = ReadHostPrfData(folder, now);
    if (rc == 0) return 0;
    if (rc == -1)
        message = "Failed to open preference file " + folder;
    else if (rc == -2)
        message = "Data error in preference file " + folder;
    else
        message = "Unknown error processing " + folder;
    FrameLog(message, kLogInfo);
    return rc;
}

}  // namespace

long CAPIInstance::TovLetPkgPreferencePath(const std::string& folder, std::string& message)
{
    FrameLog("TovLetPkgPreferencePath(\"" + folder + "\")", kLogDebug);
    return PreferenceFileRead(folder, false, message);
}

long CAPIInstance::TovReadPreferenceFile(const std::string& folder, std::string& message)
{
    FrameLog("TovReadPreferenceFile(\"" + folder + "\")", kLogDebug);
    return PreferenceFileRead(folder, true, message);
}

long CAPIInstance::TovLetUserDBPath(const std::string& label, const std::string& path, std::string& message)
{
    FrameLog("TovLetUserDBPath(\"" + label + "\", \"" + path + "\")", kLogDebug);
    if (SetPrfDBPath(path) == -1) {
        message = "Unknown error in 'SetUserDBPath'";
        FrameLog(message, kLogError);
        return -1;
    }
    return 0;
}

void CAPIInstance::SetCaloramaFolder(const std::string& folder, const std::string& fileName)
{
    if (folder == "1") {
        std::string libraryFolder;
        GetDLLPathFromName(libraryFolder, "TovPkg.dll");
        caloramaFolder = tov::platform::JoinPath(libraryFolder, "Calorama");
    } else {
        caloramaFolder = folder;
    }
    std::string ignored;
    TovUserDatabaseNames(tov::platform::JoinPath(caloramaFolder, fileName), ignored);
}

long CAPIInstance::TovUserDatabaseNames(const std::string& names, std::string& /*message*/)
{
    FrameLog("TovUserDatabaseNames(\"" + names + "\")", kLogDebug);
    std::string copy = names;
    std::replace(copy.begin(), copy.end(), '\'', '"');
    userDatabaseNames += ' ';
    userDatabaseNames += !copy.empty() && copy[0] == '"' ? copy : "\"" + copy + "\"";
    FrameLog("TovUserDatabaseNames: " + userDatabaseNames, kLogDebug);
    return 0;
}

long CAPIInstance::TovSelectCompDB(long index, std::string& /*message*/)
{
    selectedDatabase = index;
    return 0;
}
