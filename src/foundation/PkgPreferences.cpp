#include "foundation/PkgPreferences.h"

#include <optional>

#include <cerrno>
#include <map>

#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "platform/AppDataFolders.h"
#include "platform/ModulePath.h"
#include "platform/PathUtils.h"

namespace {

constexpr const char* kPrfFileName = "kyr.ini";
constexpr const char* kReaderFormatFile = "ReaderFormat.bin";
constexpr const char* kLibraryModule = "TovPkg.dll";
constexpr const char* kHiddenValue = "********";
constexpr int kMaxResolveDepth = 3;
constexpr int kMaxValueChars = 255;

struct PrfEntry {
    std::string value;
    // The value is, or was resolved through, a secret key's value.
    bool secret = false;
};

// Ordered byte-wise; equal keys keep their insertion order (multimap
// inserts at the upper end of an equal range).
using PrfTable = std::multimap<std::string, PrfEntry>;

struct PrfState {
    PrfTable table;
    bool loaded = false;
    // What the host named: the folder it had read and the data folder it
    // set. A table filled again after a shut-down keeps to them.
    std::optional<std::string> hostFolder;
    std::optional<std::string> userDBPath;
};

PrfState& State()
{
    static PrfState state;
    return state;
}

Logger* Log()
{
    static Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.PkgPref");
    return logger;
}

bool Debugging() { return Log()->Enabled(kLogDebug); }

const std::string& Shown(const PrfEntry& entry)
{
    static const std::string hidden(kHiddenValue);
    return entry.secret ? hidden : entry.value;
}

// Exact key first, then the first key in table order equal ignoring case.
PrfTable::iterator FindEntry(const std::string& key)
{
    PrfTable& table = State().table;
    auto it = table.find(key);
    if (it != table.end()) return it;
    for (it = table.begin(); it != table.end(); ++it)
        if (EqualNoCase(it->first, key)) return it;
    return table.end();
}

void Resolve(std::string& value, int depth, bool& secret)
{
    if (value.empty() || value[0] != '$') return;
    auto it = FindEntry(value.substr(1));
    if (it == State().table.end()) return;
    secret = secret || it->second.secret;
    value = it->second.value;
    if (!value.empty() && value[0] == '$' && depth + 1 < kMaxResolveDepth) Resolve(value, depth + 1, secret);
}

void ResolveAll()
{
    for (auto& [key, entry] : State().table) {
        std::string value = entry.value;
        bool secret = entry.secret;
        Resolve(value, 0, secret);
        entry.value = std::move(value);
        entry.secret = secret;
        if (Debugging()) Logger::Write("Fully resolved value of " + key + " is " + Shown(entry), Log(), kLogDebug);
    }
}

// Loads and resolves the table when empty; the entry of key or null.
const PrfEntry* LookUp(const std::string& key)
{
    PrfState& state = State();
    if (state.table.empty()) {
        if (state.hostFolder)
            ReadPrfData(*state.hostFolder);
        else
            LoadPreferences();
        ResolveAll();
        if (state.userDBPath) {
            auto it = FindEntry("DBPath");
            if (it != state.table.end()) it->second = PrfEntry{*state.userDBPath, false};
        }
    }
    auto it = FindEntry(key);
    return it == State().table.end() ? nullptr : &it->second;
}

void SetEntry(const std::string& key, const std::string& value)
{
    PrfTable& table = State().table;
    auto it = table.find(key);
    if (it != table.end())
        it->second = PrfEntry{value, IsSecretPrfKey(key)};
    else
        table.emplace(key, PrfEntry{value, IsSecretPrfKey(key)});
}

// One line of the file: an "ExtnPkg" key (any case) adds an entry, any other
// key replaces the entry of exactly that spelling or adds one.
void StoreLine(const std::string& key, const std::string& value)
{
    PrfTable& table = State().table;
    if (EqualNoCase(key, "ExtnPkg")) {
        table.emplace("ExtnPkg", PrfEntry{value, false});
        if (Debugging()) Logger::Write("Inserting ExnPkgKeyword=" + value, Log(), kLogDebug);
        return;
    }
    const PrfEntry entry{value, IsSecretPrfKey(key)};
    auto it = table.find(key);
    if (it != table.end()) {
        it->second = entry;
        if (Debugging()) Logger::Write("Changing value for " + key + " to " + Shown(entry), Log(), kLogDebug);
    } else {
        table.emplace(key, entry);
        if (Debugging()) Logger::Write("Adding value for " + key + " of " + Shown(entry), Log(), kLogDebug);
    }
}

bool IsWhite(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Next run of non-white characters. The character that ends the word stays
// in the file, so a key at the end of its line leaves the line end for
// ReadPrfValue to see.
bool ReadWord(std::FILE* file, std::string& word)
{
    word.clear();
    int c;
    while ((c = std::getc(file)) != EOF && IsWhite(c)) {
    }
    if (c == EOF) return false;
    while (c != EOF && !IsWhite(c)) {
        word.push_back(static_cast<char>(c));
        c = std::getc(file);
    }
    if (c != EOF) std::ungetc(c, file);
    return true;
}

bool HoldsFile(const std::string& folder, const char* name)
{
    return tov::platform::FileExistsNonEmpty(tov::platform::JoinPath(folder, name));
}

}  // namespace

bool IsSecretPrfKey(std::string_view key)
{
    return EqualNoCase(key, "PhysCtesKeyText") || EqualNoCase(key, "PhysCtesKeyCipher") ||
           EqualNoCase(key, "DatabaseKeyText") || EqualNoCase(key, "DatabaseKeyCipher");
}

int ReadPrfValue(std::FILE* file, std::string& value)
{
    if (file == nullptr) return 0;
    char buffer[kMaxValueChars + 1];
    if (std::fgets(buffer, sizeof buffer, file) == nullptr) return 0;
    std::string rest(buffer);
    if (!rest.empty() && rest.back() == '\n') rest.pop_back();
    tov::platform::StripTrailingCR(rest);
    if (rest.empty()) return 0;
    const size_t open = rest.find('"');
    if (open == std::string::npos) {
        value = std::move(rest);
    } else {
        const size_t close = rest.find('"', open + 1);
        value = rest.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    return 1;
}

void ResolvePrfValue(std::string& value, int depth)
{
    bool secret = false;
    Resolve(value, depth, secret);
}

int ReadPrfData(const std::string& folder)
{
    PrfState& state = State();
    if (state.loaded) {
        if (Debugging())
            Logger::Write("ReadPrfFile(\"" + folder + "\") returning previously loaded results", Log(), kLogDebug);
        return 0;
    }
    state.loaded = true;
    if (state.table.empty()) {
        if (Debugging()) Logger::Write("Initializing defaults in ReadPrfData", Log(), kLogDebug);
        LoadPreferences();
    }

    const std::string path =
        tov::platform::ResolveCaseInsensitive(tov::platform::JoinPath(folder, kPrfFileName));
    if (Debugging()) Logger::Write("ReadPrfFile(\"" + folder + "\"): opening " + path, Log(), kLogDebug);
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        Logger::Write("Unable to open preference file " + path, Log(), kLogInfo);
        // The defaults still refer to "$PrfPath"; resolve them now, since
        // later look-ups find the table filled and do not resolve again.
        ResolveAll();
        return -1;
    }

    int result = 0;
    std::string key;
    while (ReadWord(file, key)) {
        if (key.size() > 2 && key.compare(0, 2, "//") == 0) continue;
        std::string value;
        if (ReadPrfValue(file, value) == 0) {
            result = -2;
            break;
        }
        StoreLine(key, value);
    }
    std::fclose(file);

    SetEntry("PrfPath", folder);
    if (Debugging()) Logger::Write("PrfPath set to " + folder, Log(), kLogDebug);
    ResolveAll();
    if (Debugging()) Logger::Write("Normal exit from ReadPrfData", Log(), kLogDebug);
    return result;
}

int LoadPreferences() { return tov::LoadPreferencesFrom(tov::SystemPrfSearchPlaces()); }

bool GetPrfValue(const std::string& key, std::string& value)
{
    const PrfEntry* entry = LookUp(key);
    if (entry == nullptr) return false;
    value = entry->value;
    return true;
}

bool GetPrfValues(const std::string& key, std::vector<std::string>& values)
{
    LookUp(key);
    bool any = false;
    for (const auto& [name, entry] : State().table) {
        if (!EqualNoCase(name, key)) continue;
        values.push_back(entry.value);
        any = true;
    }
    return any;
}

int GetTovDBPathStringFromConst(std::string& path, const char* extension, const std::string& key)
{
    const PrfEntry* entry = LookUp(key);
    if (entry == nullptr) entry = LookUp("DBPath");
    const std::string folder = entry != nullptr ? entry->value : std::string();
    if (extension == nullptr) {
        path = tov::platform::ToNativeSeparators(folder);
    } else {
        std::string name = key;
        if (extension[0] != '\0') name += std::string(".") + extension;
        path = tov::platform::ResolveCaseInsensitive(tov::platform::JoinPath(folder, name));
    }
    if (Debugging()) {
        const bool hidden = entry != nullptr && entry->secret;
        Logger::Write("GetTovDBPathStringFromConst(\"" + key + "\") returns " + (hidden ? kHiddenValue : path), Log(),
                      kLogDebug);
    }
    return 0;
}

int GetDLLPathFromName(std::string& folder, const std::string& moduleName)
{
    if (Debugging()) Logger::Write("Entering GetDLLPathFromName(\"" + moduleName + "\")", Log(), kLogDebug);
    std::string fileName;
    if (!tov::platform::ModuleFileName(moduleName, fileName) || fileName.empty()) {
        folder = "Unknown_Path_for_" + moduleName;
        // The executable is always loaded; failing to name it is the -2 case.
        if (moduleName.empty()) {
            const int error = errno;
            Logger::Write("GetModuleFileName returned 0, last error = " + std::to_string(error), Log(), kLogInfo);
            return -2;
        }
        Logger::Write("Unable to get module handle for " + moduleName, Log(), kLogInfo);
        return -1;
    }
    if (Debugging()) Logger::Write("GetModuleFileName returned " + fileName, Log(), kLogDebug);
    folder = tov::platform::RemoveFileSpec(fileName);
    if (Debugging()) Logger::Write("GetDllPathFromName returning " + folder, Log(), kLogDebug);
    return 0;
}

int SetPrfDBPath(const std::string& path)
{
    std::vector<std::string> ignored;
    GetPrfValues("DBPath", ignored);
    auto it = FindEntry("DBPath");
    if (it == State().table.end()) return -1;
    it->second = PrfEntry{path, false};
    State().userDBPath = path;
    return 0;
}

int ReadHostPrfData(const std::string& folder, bool now)
{
    PrfState& state = State();
    if (now) {
        // The file's data folder, not one set before it, is what was asked for.
        state.table.clear();
        state.loaded = false;
        state.userDBPath.reset();
    }
    if (!state.loaded) state.hostFolder = folder;
    return ReadPrfData(folder);
}

void ForgetPrfData()
{
    State().table.clear();
    State().loaded = false;
}

void ListPrfValues(std::vector<std::string>& lines)
{
    for (const auto& [key, entry] : State().table) lines.push_back(key + " = " + Shown(entry));
}

void ResetPreferencesForTesting()
{
    State() = PrfState{};
}

namespace tov {

PrfSearchPlaces SystemPrfSearchPlaces()
{
    using platform::AppDataFolder;
    PrfSearchPlaces places;
    places.libraryFolder = [](std::string& folder) { return GetDLLPathFromName(folder, kLibraryModule); };
    places.executableFolder = [](std::string& folder) { return GetDLLPathFromName(folder, ""); };
    for (AppDataFolder which : {AppDataFolder::Local, AppDataFolder::Roaming, AppDataFolder::Common})
        places.appDataFolders.push_back(platform::GetAppDataFolder(which));
    return places;
}

PrfSearchResult SearchPreferenceFolders(const PrfSearchPlaces& places)
{
    PrfSearchResult r;
    const int libraryRc = places.libraryFolder ? places.libraryFolder(r.prfFolder) : -1;
    if (libraryRc != 0 && r.prfFolder.empty()) r.prfFolder = std::string("Unknown_Path_for_") + kLibraryModule;
    if (libraryRc == 0) {
        r.prfFound = HoldsFile(r.prfFolder, kPrfFileName);
        r.dataFolder = r.prfFolder;
        r.dataFound = HoldsFile(r.prfFolder, kReaderFormatFile);
    }

    // The executable's folder is tried only when the library folder holds
    // neither file (or is unknown).
    bool executableUnknown = false;
    if (!r.prfFound && !r.dataFound) {
        std::string exe;
        if (places.executableFolder && places.executableFolder(exe) == 0) {
            if (HoldsFile(exe, kPrfFileName)) {
                r.prfFolder = exe;
                r.prfFound = true;
            }
            if (HoldsFile(exe, kReaderFormatFile)) {
                r.dataFolder = exe;
                r.dataFound = true;
            }
        } else {
            executableUnknown = true;
        }
    }

    if (!r.prfFound) {
        for (const auto& base : places.appDataFolders) {
            if (!base) continue;
            const std::string folder = platform::JoinPath(*base, kAppDataSubfolder);
            if (HoldsFile(folder, kPrfFileName)) {
                r.prfFolder = folder;
                r.prfFound = true;
                break;
            }
        }
    }
    if (!r.dataFound) {
        for (const auto& base : places.appDataFolders) {
            if (!base) continue;
            const std::string folder = platform::JoinPath(*base, kAppDataSubfolder);
            if (HoldsFile(folder, kReaderFormatFile)) {
                r.dataFolder = folder;
                r.dataFound = true;
                break;
            }
        }
    }
    // A file found in an application-data folder is read even when the
    // executable could not be located; only a search that found nothing and
    // could not try the executable's folder leaves the file unread.
    r.readFile = !(executableUnknown && !r.prfFound);
    return r;
}

int LoadPreferencesFrom(const PrfSearchPlaces& places)
{
    PrfTable& table = State().table;
    if (!table.empty()) return static_cast<int>(table.size());
    const PrfSearchResult found = SearchPreferenceFolders(places);
    SetEntry("PrfPath", found.prfFolder);
    SetEntry("PkgPath", "$PrfPath");
    SetEntry("DBPath", found.dataFound && found.dataFolder != found.prfFolder ? found.dataFolder : "$PrfPath");
    // When nothing is read the defaults stay unresolved: a host folder
    // named later is read over them and "$PrfPath" must then mean it.
    if (found.readFile) ReadPrfData(found.prfFolder);
    return static_cast<int>(table.size());
}

}  // namespace tov
