#pragma once
// The one object behind the library's C interface. Every export is a thin
// wrapper that converts its arguments and calls the method of the same name;
// the process-wide last message and return code carry the outcome of the
// last wrapped call.
#include <string>
#include <vector>

class Logger;
class PkgConfig;
class ThermoCGlobals;
class TokenObj;
class TovUnitSystem;

// Process-wide state beside the instance.
extern std::string LastMessage;
extern long LastReturnCode;
// 0: NUL-terminated strings; 1: a length byte first, at most 255 characters.
extern long StringMode;
// Limit on live packages (5; 12 under the host-compatibility sets).
extern long PackageInstanceLimit;

inline constexpr char kNotInitializedMessage[] = "Property package system has not been initialized";

// A caller's string in the current string mode; "" for a null pointer.
std::string ReadCallerString(const char* text);
// Copies text into a caller buffer of length bytes in the current string
// mode, cut to length - 1 characters (and to 255 in mode 1). Writes nothing
// for a null buffer or a length below 1.
void CopyStringToBuffer(long length, char* buffer, const std::string& text);
// Fills count fixed buffers of length bytes: entry i cut to length - 1
// characters and NUL-padded to the end; missing entries give "". Ignores the
// string mode. Writes nothing for null buffers or a length below 1.
void CopyStringListToBuffers(const std::vector<std::string>& list, char** buffers, long count, long length);

// Extra flash options lent for one flash call; borrowed, never freed here.
struct FlashOptionList {
    long count = 0;
    long* ids = nullptr;
    double* values = nullptr;
};

class CAPIInstance {
public:
    CAPIInstance();
    ~CAPIInstance();
    CAPIInstance(const CAPIInstance&) = delete;
    CAPIInstance& operator=(const CAPIInstance&) = delete;

    // The interface logger "kyrthermo.PkgCIface".
    static Logger* logger;

    // The process-wide configuration engines of type 0 and 2 (not owned:
    // they outlive the instance so child engines never see them freed).
    PkgConfig* configEngine0 = nullptr;
    PkgConfig* configEngine2 = nullptr;
    ThermoCGlobals* globals = nullptr;  // owned; null until start-up or TovInitializeUCSystem
    std::string unitDatabasePath;
    std::string databaseList;
    long containerCount = 0;
    long livePackageCount = 0;
    long flashCallCount = 0;   // counted while a flash log index is set
    long flashLogActive = 0;   // the running flash call is logged in full
    bool initialized = false;
    std::string userDatabaseNames;  // each name after a blank, in double quotes
    long selectedDatabase = 0;
    FlashOptionList flashOptionList;
    std::string caloramaFolder;
    // Root "/" of the value-path tree; owned. Live packages hang under it.
    TokenObj* tokenRoot = nullptr;

    // Method frame step 3: false, with the not-initialised message, before
    // start-up has completed.
    bool CheckInitialized(std::string& message) const;

    // Start-up: preferences, logger levels, flash options, global databases,
    // extension libraries and the flash-class table. A failed start-up
    // leaves the instance not initialised, so it can be tried again.
    long TovInitializePkg(std::string& message);
    // Reads kyr.ini of folder (at most one preference file per process).
    long TovLetPkgPreferencePath(const std::string& folder, std::string& message);
    long TovReadPreferenceFile(const std::string& folder, std::string& message);
    // Sets the preference DBPath; label is only logged.
    long TovLetUserDBPath(const std::string& label, const std::string& path, std::string& message);
    // "1" means the Calorama folder beside the library; fileName in it joins
    // the user databases.
    void SetCaloramaFolder(const std::string& folder, const std::string& fileName);
    // Appends names (apostrophes made double quotes, quoted unless they
    // start with a quote) to the user-database list; message untouched.
    long TovUserDatabaseNames(const std::string& names, std::string& message);
    long TovSelectCompDB(long index, std::string& message);

    // Back to the state at load (tests only).
    void ResetForTesting();

    // The unit system of the global holder; null before either start-up.
    TovUnitSystem* UnitSystem() const;

    // Unit conversions (result 0; the converted value goes to result).
    long TovConvertItemToItem(double value, const std::string& unitType, const std::string& fromItem,
                              const std::string& toItem, double* result, std::string& message);
    long TovConvertItemToSet(double value, const std::string& unitType, const std::string& item,
                             const std::string& set, double* result, std::string& message);
    long TovConvertSetToItem(double value, const std::string& unitType, const std::string& set,
                             const std::string& item, double* result, std::string& message);
    long TovConvertSetToSet(double value, const std::string& unitType, const std::string& fromSet,
                            const std::string& toSet, double* result, std::string& message);
    long TovGetUnitConstant(const std::string& unitType, const std::string& set, double* result,
                            std::string& message);
    long TovConvertItemToItemFromId(double value, long fromItem, long toItem, double* result, std::string& message);
    long TovConvertItemToSetFromId(double value, long unitType, long item, long set, double* result,
                                   std::string& message);
    long TovConvertSetToItemFromId(double value, long unitType, long set, long item, double* result,
                                   std::string& message);
    long TovConvertSetToSetFromId(double value, long unitType, long fromSet, long toSet, double* result,
                                  std::string& message);
    long TovGetUnitConstantFromId(long unitType, long set, double* result, std::string& message);

    // Lists: the pointer forms report the count and fill ids up to capacity;
    // the vector forms size the vector to the count.
    long TovGetUnitItems(long* count, long* ids, long capacity, std::string& message);
    long TovGetUnitItems(std::vector<long>& ids, std::string& message);
    long TovGetUnitItemsFromType(long unitType, long* count, long* ids, long capacity, std::string& message);
    long TovGetUnitItemsFromType(long unitType, std::vector<long>& ids, std::string& message);
    long TovGetUnitTypes(long* count, long* ids, long capacity, std::string& message);
    long TovGetUnitTypes(std::vector<long>& ids, std::string& message);
    long TovGetUnitSets(long* count, long* ids, long capacity, std::string& message);
    long TovGetUnitSets(std::vector<long>& ids, std::string& message);
    long TovGetUnitSetDefs(long* count, long* ids, long capacity, std::string& message);
    long TovGetUnitSetDefs(std::vector<long>& ids, std::string& message);
    long TovGetUnitItemCount(long* count, std::string& message);
    long TovGetUnitTypeCount(long* count, std::string& message);
    long TovGetUnitSetCount(long* count, std::string& message);
    long TovGetUnitSetDefCount(long* count, std::string& message);

    // Look-ups.
    long TovGetUnitItemIdFromName(long* id, const std::string& name, std::string& message);
    long TovGetUnitItemFromId(long id, long* unitType, std::string& name, double* scale, double* offset,
                              long* operationType, std::string& note, std::string& message);
    long TovGetUnitItemFromName(long* id, long* unitType, const std::string& name, double* scale, double* offset,
                                long* operationType, std::string& note, std::string& message);
    long TovGetUnitTypeFromId(long id, std::string& name, long* baseItem, std::string& message);
    long TovGetUnitTypeFromName(long* id, const std::string& name, long* baseItem, std::string& message);
    long TovGetUnitSetFromId(long id, std::string& name, long* count, long* itemIds, long* setDefIds, long capacity,
                             std::string& message);
    long TovGetUnitSetDefFromId(long id, std::string& name, long* unitType, std::string& message);
    long TovGetUnitItemFromSetDef(long set, long setDef, std::string& itemName, long* itemId, std::string& message);
    long TovUnitItemsAreSameType(long item1, long item2, long* unitType, std::string& message);
    long TovUnitItemInTypeDef(long item, long setDef, long* unitType, std::string& message);
    long TovGetUnitItemOperationType(long item, long* operationType, std::string& message);
    long TovGetUnitItemOperationString(long operationType, std::string& text, std::string& message);
    long TovGetUnitItemNameFromId(long item, std::string& name, std::string& message);

    // Table and start-up.
    long TovPrintUCTable(const std::string& fileName, std::string& message);
    long TovInitializeUCSystem(const std::string& folder, std::string& message);

private:
    // The unit system, or null with the not-initialised message and E_FAIL
    // in result.
    TovUnitSystem* RequireUnitSystem(long& result, std::string& message) const;
};

// The single instance, built when the library is loaded.
CAPIInstance& TheAPIInstance();
