#pragma once
// The one object behind the library's C interface. Every export is a thin
// wrapper that converts its arguments and calls the method of the same name;
// the last message and return code carry the outcome of the calling thread's
// last wrapped call.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "interface/objects/StoreRecall.h"
#include "tovpkg.h"
#include "properties/framework/InterfaceSettings.h"

class FluidContainer;
class Logger;
class PkgConfig;
class ThermoCGlobals;
class TokenObj;
class TOVPropertyPackage;
class TovThermoContainer;
class TovUnitSystem;
namespace tov {
struct TrayTowerArguments;
namespace special {
class CommandWords;
}
}

// Per calling thread, so a thread always reads the outcome of its own call
// (LastMessage, which the host callback reads, is declared with the callback).
extern thread_local long LastReturnCode;
// Process-wide state beside the instance.
// 0: NUL-terminated strings; 1: a length byte first, at most 255 characters.
extern long StringMode;
// Limit on live packages (5; 12 under the host-compatibility sets). One
// package more than the limit may be alive: creation is refused only while
// the live count is above it.
extern long PackageInstanceLimit;
// The handle the package being built will get (also during a replacement);
// extension property objects created during set-up read it. -1 at load.
extern long CurrentPackageHandle;

inline constexpr char kNotInitializedMessage[] = "Property package system has not been initialized";
inline constexpr char kPackageTerminatedMessage[] = "Package Terminated";
inline constexpr char kFatalErrorMessage[] = "Fatal Error (Try/Catch) : Please contact your KYR representative";
inline constexpr char kNoPackageForHandle[] = "No property package is associated with the handle";

// A caller's string in the current string mode; "" for a null pointer.
std::string ReadCallerString(const char* text);
// The copies below answer whether the whole text went in: false when it was
// cut (a length below 1 cuts every text but ""); a null buffer asks for no
// text and counts as whole.
// Copies text into a caller buffer of length bytes in the current string
// mode, cut to length - 1 characters (and to 255 in mode 1). Writes nothing
// for a null buffer or a length below 1.
bool CopyStringToBuffer(long length, char* buffer, const std::string& text);
// A plain NUL-terminated copy whatever the string mode: at most length - 1
// characters and the NUL; nothing for a null buffer or a length below 1.
bool CopyPlainStringToBuffer(long length, char* buffer, const std::string& text);
// Fills count buffers of length bytes: entry i cut to length - 1 characters
// and its NUL, nothing after it; missing entries give "". Ignores the string
// mode. Writes nothing for null buffers or a length below 1 (and then
// counts as whole: the caller asked for no list).
bool CopyStringListToBuffers(const std::vector<std::string>& list, char** buffers, long count, long length);

// The code of a call whose reply text or list was cut by the caller's
// buffer: a success or warning becomes TOV_S_TEXT_CUT, a failure stays.
inline long CodeAfterCopy(long code, bool whole) { return whole || code < 0 ? code : TOV_S_TEXT_CUT; }

// Extra flash options lent for one flash call; borrowed, never freed here.
struct FlashOptionList {
    long count = 0;
    long* ids = nullptr;
    double* values = nullptr;
};

// The library's record of the one instance. The exported class of the same
// name (tovpkg.hpp) holds a pointer to it and forwards to its methods; the
// record lives in a namespace of its own so the two never clash.
namespace tovpkg::internal {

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
    // The live packages by handle (handles 0 .. containerCount - 1 were
    // issued since start-up; a deleted one has no entry, so neither memory
    // nor the cost of a creation grows with the packages ever made); owned.
    std::map<long, FluidContainer*> containers;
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
    // Package commands stored per handle; kept across shut-down.
    StoreRecall storeRecall;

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

    // --- package handles -----------------------------------------------------
    // The slot of a handle in 0 .. containerCount - 1 (null for a deleted
    // package) and 0; otherwise "Unknown Package handle '<handle>'", E_FAIL,
    // out unchanged.
    long GetFluidContainer(long handle, FluidContainer*& out, std::string& message) const;
    // As GetFluidContainer, but a deleted slot is refused too.
    long GetContainer(long handle, TovThermoContainer*& out, std::string& message) const;
    long GetLiveFluidContainer(long handle, FluidContainer*& out, std::string& message) const;

    // The common creation step. ids is the aggregate id table (70 entries) or
    // null; replace false creates a package (the handle receives the new
    // handle, -1 on failure), true replaces the package of *handle.
    long AddPkg(long id, const std::string& name, long type, long* handle, const long* ids, bool replace,
                std::string& message);
    long TovAddPkgFromName(const std::string& name, long* handle, std::string& message);
    long TovAddPkgFromId(long id, long* handle, std::string& message);
    // A handle outside 0 .. containerCount - 1 gives -1 with "Invalid property
    // package handle."; the handle itself does not change.
    long TovReplacePkgFromName(const std::string& name, long handle, std::string& message);
    long TovReplacePkgFromId(long id, long handle, std::string& message);
    // Aggregate packages: the member table built from names or ids (see
    // AggregateIdTable.h), the type being the first member of group 1. An
    // id count outside 0 .. 70 is refused with E_INVALIDARG before any id is
    // read.
    long TovAddAggregatePkgFromName(const std::string& names, long* handle, std::string& message);
    long TovReplaceAggregatePkgFromName(const std::string& names, long handle, std::string& message);
    long TovAddAggregatePkgFromId(const std::vector<long>& ids, long* handle, std::string& message);
    long TovAddAggregatePkgFromId(const long* ids, long count, long* handle, std::string& message);
    long TovReplaceAggregatePkgFromId(const std::vector<long>& ids, long handle, std::string& message);
    long TovReplaceAggregatePkgFromId(const long* ids, long count, long handle, std::string& message);
    // Accepts its arguments and does nothing (0).
    long TovAddAggregatePkgFromName2(const std::string& name, long* handle, const double* values,
                                     std::string& message);
    // A deleted slot gives 0 and changes nothing.
    long TovDeletePkg(long handle, std::string& message);
    // Registered package definitions, in ascending order of name.
    long TovGetPkgCount(long* count, std::string& message);
    long TovGetPkgNames(std::vector<std::string>& names, std::string& message);
    // The packages a host may offer for a phase filter ("V", "L", "VL" or
    // other), as "'name'," and "'description'," lists.
    long TovSupportedPropertyPackages(std::string& names, std::string& descriptions, const std::string& phase,
                                      std::string& message);
    // The description of the handle's package (words each followed by a
    // blank); "No description is available" when it is empty or on failure.
    long TovPkgDescription(long handle, std::string& description, std::string& message);
    long TovPrintPkgStructure(long handle, const std::string& fileName, std::string& message);

    // --- shut-down -------------------------------------------------------------
    // Both work before start-up too. TovClearPkg destroys every package, the
    // phase-identifier rules and the global databases and returns the
    // instance to not initialised with "Package Terminated".
    long TovTerminatePkg(std::string& message);
    long TovClearPkg(std::string& message);
    // For a host about to end abnormally: logs the last message; changes nothing.
    void TerminatePropPkgSystem();

    // --- guarded look-ups --------------------------------------------------------
    // Each sets "OK" first and fails with the not-initialised message before
    // start-up; out is null on every failure.
    long SafeGetThermoContainerPointer(long handle, TovThermoContainer*& out, std::string& message);
    long SafeGetPropertyPackagePointer(long handle, TOVPropertyPackage*& out, std::string& message);
    // engine 0 or 2; a negative handle gives the global engine of that type.
    long SafeGetPkgConfigPointer(long handle, long engine, PkgConfig*& out, std::string& message);
    long SafeGetUnitsPointer(TovUnitSystem*& out, std::string& message);
    long PropertyPackageIsReady(std::string& message) const;
    // Reference temperature (K) 20 .. 5000 and pressure (kPa) 1e-6 .. 1e7;
    // -12321 skips a test. 0 leaves the message untouched.
    long KYRValidReferenceTemperaturePressure(double T, double P, std::string& message) const;
    // Destroys every container; no initialised test, no log. Returns 0.
    long DeleteAllPkgs();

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

    // --- configuration commands and reference bases (CAPIInstanceConfig.cpp) ---
    // A negative handle selects the global engine of the number (0 or 2), any
    // other handle that engine of its package.
    long TovGetPkgConfigCommand(long handle, long engine, const std::string& name, std::string& value,
                                long& inherited, std::string& message);
    long TovLetPkgConfigCommand(long handle, long engine, const std::string& name, const std::string& value,
                                long inherited, std::string& message);
    long TovGetNumberOfPkgConfigCommands(long handle, long engine, long& count, std::string& message);
    long TovGetListPkgConfigCommands(long handle, long engine, std::vector<std::string>& names,
                                     std::vector<std::string>& values, std::vector<long>& inherited,
                                     std::string& message);
    long TovLetListPkgConfigCommands(long handle, long engine, const std::vector<std::string>& names,
                                     const std::vector<std::string>& values, const std::vector<long>& inherited,
                                     std::string& message);
    long TovGetEnthalpyBasis(long handle, long& basis, std::string& message);
    long TovLetEnthalpyBasis(long handle, long basis, std::string& message);
    // A negative handle reads or writes the process-wide defaults; -12321
    // leaves a value unchanged on writing.
    long TovGetExergyBasis(long handle, double& temperature, double& pressure, std::string& message);
    long TovLetExergyBasis(long handle, double temperature, double pressure, std::string& message);
    long TovGetLiquidVolumeBasis(long handle, double& temperature, double& pressure, std::string& message);
    long TovLetLiquidVolumeBasis(long handle, double temperature, double pressure, std::string& message);
    long TovGetPhysicalPropertyName(long handle, long phase, long property, std::string& name,
                                    std::string& message);

    // --- small package queries (CAPIInstanceConfig.cpp) ------------------------
    // Always the global engine 0, whatever the handle: 1 pseudo-root method,
    // 0 otherwise; writing -1 inherits, 1 selects the pseudo-root method, any
    // other value the standard roots.
    long TovGetCubicRootCalculationMethod(long handle, long& method, std::string& message);
    long TovLetCubicRootCalculationMethod(long handle, long method, std::string& message);
    // 1 when the package's fugacity chain lacks the primary flag, else 0.
    long TovGetPropertyPackageType(long handle, long& type, std::string& message);
    long TovGetPropertyPackageName(long handle, std::string& name, std::string& message);
    // "ExergyReferenceT", "ExergyReferenceP", "LiquidVolumeReferenceT" and
    // "LiquidVolumeReferenceP".
    long TovGetThermoVariableValue(long handle, const std::string& name, double& value, std::string& message);
    long TovLetThermoVariableValue(long handle, const std::string& name, double value, std::string& message);

    // --- special parameters (CAPIInstanceSpecialParameters.cpp) ------------------
    using TextPairs = std::vector<std::pair<std::string, std::string>>;
    using NamedLongs = std::vector<std::pair<std::string, long>>;
    using NamedReals = std::vector<std::pair<std::string, double>>;
    long TovAddSpecialParameter(long handle, const std::string& name, const std::vector<long>& indices,
                                const std::vector<double>& values, const TextPairs& pairs, const NamedLongs& integers,
                                const NamedReals& reals, std::string& message);
    // Each pair list as two vectors, paired up to the shorter length.
    long TovAddSpecialParameter(long handle, const std::string& name, const std::vector<long>& indices,
                                const std::vector<double>& values, const std::vector<std::string>& pairNames,
                                const std::vector<std::string>& pairValues,
                                const std::vector<std::string>& integerNames, const std::vector<long>& integers,
                                const std::vector<std::string>& realNames, const std::vector<double>& reals,
                                std::string& message);
    long TovCheckSpecialParameter(long handle, long index, std::string& name, std::vector<long>& indices,
                                  std::vector<double>& values, TextPairs& pairs, NamedLongs& integers,
                                  NamedReals& reals, std::string& message);
    long TovDeleteSpecialParameter(long handle, long index, std::string& message);
    long TovGetNumberOfSpecialParameters(long handle, long& count, std::string& message);
    // sections: below 1 or odd the whole text, even an empty one; digits
    // below 1 mean 15.
    long TovSpecialParameterDisplayString(long handle, long index, std::string& text, long sections, long digits,
                                          std::string& message);
    long TovListSpecialParameterNames(long handle, std::vector<std::string>& names, std::string& message);
    long TovListSpecialParameterIdsFromName(long handle, const std::string& name, std::vector<long>& ids,
                                            std::string& message);
    long TovListAllSpecialParameterDisplayStrings(long handle, std::vector<std::string>& texts, long sections,
                                                  long digits, std::string& message);
    long TovDeleteAllSpecialParameters(long handle, std::string& message);

    // --- information and package messages (CAPIInstanceInformation.cpp) -------
    long TovGetPackageVersion(double& version) const;
    long TovGetPackageBuild(long& build) const;
    long TovCheckPackageVersion(double& version, double& secondVersion, std::string& message) const;
    // Works before start-up.
    long TovGetPackageInfo(std::vector<std::string>& lines, std::string& message);
    long TovOptionEnabled(std::string& text, std::string& message);
    // Target "USER" with "AMINEMTCP" (two reals) or "AMINEMTCPRESTORE" sets
    // the amine mass-transfer constants; anything else goes to every
    // property of the package, handled counting those that accepted it.
    long TovSendKyrMessage(long handle, const std::string& target, const std::string& key, const std::string& value,
                           long& handled, std::string& message);

    // --- tray efficiency (CAPIInstanceTrayEfficiency.cpp) -----------------------
    // No package is involved: these work before start-up. The command is
    // "KYRAmine <Absorber|Regenerator> <AutoCalc|InitialGuess|SimpleEstimate>"
    // or one of the two method names.
    long TovTrayTowerEfficiency(const std::string& command, const tov::TrayTowerArguments& arguments,
                                std::string& message);
    // Copies the first count (at most two) method names and descriptions.
    long TovTrayTowerEfficiencyMethods(char** names, char** descriptions, long count, long nameSize,
                                       long descriptionSize, std::string& message);
    long TovTrayTowerEfficiencyStringSizes(long& nameSize, long& descriptionSize, long& methodCount,
                                           std::string& message);

    // --- custom commands (CAPIInstanceCustomCommand.cpp) ------------------------
    long TovCustomCommand(long handle, const std::string& key, const std::string& argument, std::string& result,
                          std::string& message);
    // Runs each ";"-terminated segment of text as "key argument".
    long ProcessRecall(long handle, const std::string& text, std::string& message);

    // --- oil commands (CAPIInstanceOil.cpp) ---------------------------------------
    // One command of the package's oil manager; "InstallOil", "DeletePseudos",
    // "PseudoList", "UpdateOil" and "GetOilComposition" work on the package's
    // compound list. text is the input ("Recall") and the answer.
    long TovOil(long handle, const std::string& command, std::string& text, std::string& status,
                std::string& message);

    // --- user distributions (CAPIInstanceUserDistributions.cpp) ------------------
    // A distribution that is not found gives -12321 values or an empty text
    // with code 0; only a bad handle or an exception fails.
    long TovGetUserDistributionNames(long handle, std::string& text, std::string& message);
    long TovGetUserDistributionData(long handle, std::string& text, const std::string& oil, const std::string& assay,
                                    const std::string& property, std::string& message);
    long TovGetUserDistributionIndexes(long handle, std::string& text, const std::string& oil,
                                       const std::string& assay, const std::string& property, std::string& message);
    // amounts: one per compound of the package.
    long TovCalculateUserDistribution(long handle, double& result, const double* amounts, double total,
                                      const std::string& oil, const std::string& assay, const std::string& property,
                                      std::string& message);
    long TovEditUserDistribution(long handle, double value, long compoundIndex, const std::string& oil,
                                 const std::string& assay, const std::string& property, std::string& message);

    // --- gasification characterisation (CAPIInstanceGasification.cpp) ----------
    // Runs one gasification command for the package of the handle.
    long TovGasificationCharaterization(long handle, const std::string& command, std::string& text,
                                        std::string& status, std::string& message);

    // --- host callback (CAPIInstanceCustomCommand.cpp) -------------------------
    // Registers the callback (null removes it); sends nothing.
    void InitializeCallback(TovHostCallback callback);
    // -1 without a callback (the last message unchanged); otherwise the text
    // becomes the last message and the callback's answer is returned.
    long SendCallbackMessage(const std::string& text, long* code);

    // --- special calculations (interface/special/) -------------------------------
    // One command line: the first word selects the calculation, the rest are
    // its inputs. Result, status, message and the code form the answer.
    long TovSpecialProperties(long pkgHandle, long feedObj, const std::string& command, std::string& result,
                              std::string& status, std::string& message);
    // Bubble or dew point of the feed: kind 2 bubble T at value (kPa), 3 dew
    // T, 6 bubble P at value (K), any other dew P. fractions (3) may be null.
    long KYRBubblePointOrDewPoint(long pkgHandle, long feedObj, std::string& result, std::string& status,
                                  const long* objects, double* fractions, long kind, double value, double* out,
                                  std::string& message);
    long KYRBubbleTemperature(long pkgHandle, long feedObj, std::string& result, std::string& status,
                              const long* objects, double* fractions, double pressure, double* out,
                              std::string& message);
    long KYRBubblePressure(long pkgHandle, long feedObj, std::string& result, std::string& status,
                           const long* objects, double* fractions, double temperature, double* out,
                           std::string& message);
    // Kind 1 cricondentherm, 2 cricondenbar; out1 is the pressure, out2 the
    // temperature in both.
    long KYRCricondenValue(long pkgHandle, long feedObj, std::string& result, std::string& status, long kind,
                           double* out1, double* out2, std::string& message);
    // Flash of the feed into objects (4), then the count ids read back per
    // phase; liquid3 null means two liquids. result "VOLUME" asks a
    // volume-basis vapour fraction for kinds 1 and 5.
    long KYRFlash3(long pkgHandle, long feedObj, std::string& result, std::string& status, const long* objects,
                   double* fractions, long count, long kind, const long* ids, double* values, double* vapour,
                   double* liquid1, double* liquid2, double* liquid3, std::string& message);
    // Refractive index of a petroleum liquid; the number is appended to result.
    long KYRRefractiveIndex(long pkgHandle, long feedObj, std::string& result, std::string& status,
                            const long* objects, double* fractions, double* out, long width, long precision,
                            std::string& message);
    // Distillation curves of the feed from its compounds' normal boiling
    // points: BOILINGCURVE, BOILINGCURVEWITHBOUNDS, CUTTEMPERATURE or
    // GAPTEMPERATURE with the rest of the command in words. 0 or E_FAIL.
    long KYRDistillationCurves(const std::string& command, tov::special::CommandWords& words, long pkgHandle,
                               std::string& message, std::string& status, std::string& result, long feedObj,
                               long width, long precision);
    // Solid freezing: kind 0 sulfur, 1 CO2 (which 0 vapour-solid, 1
    // liquid-solid), 2 the higher of the two CO2 temperatures. Objects and
    // fractions are passed through unused.
    long KYRPureCompoundFreezing(long kind, long which, long pkgHandle, long feedObj, std::string& result,
                                 std::string& status, const long* objects, double* fractions, double pressure,
                                 double* out, long width, long precision, std::string& message);
    // The freezing point of kind over a pressure range; points in/out, at
    // most capacity values in pressures and temperatures.
    long KYRPureFreezingCurve(long kind, long which, long pkgHandle, long feedObj, std::string& result,
                              std::string& status, const long* objects, double* fractions, double lowestT,
                              double highestT, double lowestP, double highestP, long capacity, long& points,
                              double* pressures, double* temperatures, long width, long precision,
                              std::string& message);
    long KYRSulfurFreezing(long pkgHandle, long feedObj, std::string& result, std::string& status,
                           const long* objects, double* fractions, double pressure, double* out, long width,
                           long precision, std::string& message);
    long KYRCO2Freezing(long pkgHandle, long feedObj, std::string& result, std::string& status, const long* objects,
                        double* fractions, double pressure, long which, double* out, long width, long precision,
                        std::string& message);
    // The three CO2 solid-formation temperatures: vapour root, liquid root,
    // NRTL liquid; count is not used.
    long KYRCO2FreezingTemperatures(long pkgHandle, long feedObj, std::string& result, std::string& status,
                                    const long* objects, double* fractions, double pressure, double* temperatures,
                                    long count, long width, long precision, std::string& message);

    // --- value paths (CAPIInstanceValuePaths.cpp) -------------------------------
    // No initialised test: they work on whatever the tree holds.
    long GetStringValue(const std::string& path, std::string& text, std::string& message);
    long GetLongValue(const std::string& path, long& value, std::string& message);
    long GetDoubleValue(const std::string& path, double& value, std::string& message);
    long SetStringValue(const std::string& path, const std::string& value, std::string& message);
    long SetLongValue(const std::string& path, long value, std::string& message);
    long SetDoubleValue(const std::string& path, double value, std::string& message);
    long RenderTokenObj(const std::string& path, std::string& text, std::string& message);
    // Paths as given: no root stripping.
    long GetTokenObjVarNames(const std::string& path, std::string& text, std::string& message);
    long GetTokenObjChildNames(const std::string& path, std::string& text, std::string& message);

    // Number of blank-separated words of a name list (a tab separates nothing).
    static long GetPropertyCount(const std::string& names);

private:
    // The unit system, or null with the not-initialised message and E_FAIL
    // in result.
    TovUnitSystem* RequireUnitSystem(long& result, std::string& message) const;

    // The compound operations behind the oil commands (CAPIInstanceOil.cpp).
    // Compounds belong to an assay through their "Owner" text, the oil name,
    // "." and the assay name.
    long KYROilAddPseudos(long handle, const std::string& command, std::string& text, std::string& status,
                          TOVPropertyPackage* package, const std::string& oil, const std::string& assay,
                          bool deleteFirst, std::string& message);
    long KYROilDeletePseudos(long handle, const std::string& command, std::string& text, std::string& status,
                             TOVPropertyPackage* package, const std::string& oil, const std::string& assay,
                             std::string& message);
    long KYROilPseudoList(long handle, const std::string& command, std::string& text, std::string& status,
                          TOVPropertyPackage* package, const std::string& oil, const std::string& assay,
                          std::string& message);
    long KYROilAddLightEnds(long handle, TOVPropertyPackage* package, int oil, int assay, std::string& message);
    long KYROilDeleteLightEnds(long handle, TOVPropertyPackage* package, int oil, int assay, std::string& message);
    long KYROilUpdate(long handle, const std::string& command, std::string& text, std::string& status,
                      TOVPropertyPackage* package, const std::string& oil, const std::string& assay,
                      std::string& message);
    long KYROilCompleteComposition(long handle, std::string& text, std::string& status, TOVPropertyPackage* package,
                                   const std::string& oil, const std::string& assay, const std::string& blend,
                                   std::string& message);
};

}  // namespace tovpkg::internal

// The library's sources name the record plainly; the sources of the exported
// class define TOVPKG_EXPORTED_CLASS_SOURCE, as for them CAPIInstance is the
// exported class.
#ifndef TOVPKG_EXPORTED_CLASS_SOURCE
using tovpkg::internal::CAPIInstance;
#endif

// The single instance, built when the library is loaded.
tovpkg::internal::CAPIInstance& TheAPIInstance();
