#pragma once
// The process-wide preference table read from "kyr.ini": where the data
// files lie and a few process-wide settings. Filled once per process, on the
// first look-up or when the host names a preference folder; never written
// back to the file.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the "kyr.ini" of a folder into the table (once per process; later
// calls do nothing and return 0). 0 read, -1 file cannot be opened (the
// defaults stay), -2 a key without a value ended the reading (entries before
// it stay and are resolved).
int ReadPrfData(const std::string& folder);

// ReadPrfData of a folder the host names, which a table filled again after
// ForgetPrfData reads in place of the search. now: the file is read even
// when the table was filled before (what it held goes first).
int ReadHostPrfData(const std::string& folder, bool now);

// Empties the table and clears the load flag at shut-down: the next look-up
// fills it again from the file (the host's folder when it named one, with
// the data folder it set), so a file mended in between is read.
void ForgetPrfData();

// Searches for the preference file, enters the default keys and reads the
// file, unless the table is already filled. Returns the number of entries.
int LoadPreferences();

// Value of a key: exact match first, then the first key equal ignoring ASCII
// case. Loads and resolves the table when it is empty.
bool GetPrfValue(const std::string& key, std::string& value);

// Appends, in table order, the value of every key equal to key ignoring
// ASCII case (the repeatable "ExtnPkg"). True when any was appended.
bool GetPrfValues(const std::string& key, std::vector<std::string>& values);

// Reads the rest of the current line (at most 255 characters, line end
// included) as a value: the text between the first two double quotes when
// the rest has one, else the whole rest with its leading blanks. 1 when a
// value was read, 0 at the end of the file or when only the line end is left.
int ReadPrfValue(std::FILE* file, std::string& value);

// A value "$Key" is replaced by the value of Key when that key exists; at
// most three substitutions are made from depth 0.
void ResolvePrfValue(std::string& value, int depth);

// Path of the data file named after key: the folder is the value of key, or
// of "DBPath" when key is absent. With an extension (even "") the result is
// folder + "/" + key [+ "." + extension]; with nullptr only the folder.
// Always 0.
int GetTovDBPathStringFromConst(std::string& path, const char* extension, const std::string& key);

// Folder of a loaded module ("" = the host executable; "TovPkg.dll" or
// "libTovPkg.so" = this library). 0 found; -1 module not loaded; -2 its file
// name is unknown. On failure folder is "Unknown_Path_for_" + name.
int GetDLLPathFromName(std::string& folder, const std::string& moduleName);

// Replaces the value of "DBPath" (found as GetPrfValue does) with path as
// given; -1 when there is no such key.
int SetPrfDBPath(const std::string& path);

// Appends "key = value" for every entry in table order. Values of secret
// keys are shown as "********".
void ListPrfValues(std::vector<std::string>& lines);

// Keys whose values are never logged or listed: the database codec's key
// texts. ASCII case is ignored.
bool IsSecretPrfKey(std::string_view key);

// Empties the table and clears the load flag so that a test can read a
// preference file of its own. Never called by the library.
void ResetPreferencesForTesting();

namespace tov {

// Where the preference search looks. The system places are this library's
// folder, the executable's folder and the three application-data folders;
// tests substitute their own.
struct PrfSearchPlaces {
    std::function<int(std::string&)> libraryFolder;     // as GetDLLPathFromName
    std::function<int(std::string&)> executableFolder;  // as GetDLLPathFromName
    std::vector<std::optional<std::string>> appDataFolders;  // local, roaming, common
};

struct PrfSearchResult {
    std::string prfFolder;    // folder whose kyr.ini is read
    std::string dataFolder;   // folder holding ReaderFormat.bin, when dataFound
    bool prfFound = false;
    bool dataFound = false;
    bool readFile = true;     // false when no place could even be tried
};

PrfSearchPlaces SystemPrfSearchPlaces();
PrfSearchResult SearchPreferenceFolders(const PrfSearchPlaces& places);

// LoadPreferences with the given search places.
int LoadPreferencesFrom(const PrfSearchPlaces& places);

// Subfolder of each application-data folder that holds the files.
inline constexpr const char* kAppDataSubfolder = "Halvorn";

}  // namespace tov
