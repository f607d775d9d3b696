/*
 * TovPkg: the C++ face of the library.
 *
 * CAPIInstance is the one object behind the C exports of tovpkg.h: each
 * method does what the C export of the same name does, with scalars by
 * value, strings as std::string (whatever the string mode of
 * TovStringOption) and arrays as std::vector or as a pointer with a count.
 * The vector forms size their outputs themselves. Every method returns the
 * code the C export would write (0 success, negative failure, positive a
 * warning or count where the C export says so) and leaves its message in the
 * last argument; unlike the C exports they leave the thread's last message
 * and code (TovMessageString, TovMethodReturnCode) alone.
 *
 * Threads: as for the C exports, calls from several threads take turns on
 * the library's one lock and each thread's messages are its own.
 *
 * Use the one instance: CAPIInstance::Instance(). It is built when the
 * library is loaded; its state stays inside the library behind one pointer,
 * so this header needs none of the library's own headers.
 */
#ifndef TOVPKG_HPP
#define TOVPKG_HPP

#include <string>
#include <utility>
#include <vector>

#include "tovpkg.h"

class Logger;
namespace tovpkg {
namespace internal {
class CAPIInstance;
}
}  // namespace tovpkg

/* @common
 * @param[out] message receives the call's message ("OK" or why it failed); the thread's last message is left alone.
 * @return the code the C export of the same name writes to *code: 0 success, negative failure, positive a warning, a count or TOV_S_TEXT_CUT.
 * @param[out] text receives the whole reply text (a string is never cut).
 * @param[out] names receives the names, one string each.
 * @param[in] oil the oil's name.
 * @param[in] assay the assay's name.
 * @param[in] property the distribution's property name.
 */
class TOVPKG_API CAPIInstance {
public:
    using TextPairs = std::vector<std::pair<std::string, std::string>>;
    using NamedLongs = std::vector<std::pair<std::string, long>>;
    using NamedReals = std::vector<std::pair<std::string, double>>;

    // The one instance of the process.
    /** The one instance of the process, built when the library is loaded.
     * @inherit TovInitializePkg
     * @return the instance.
     */
    static CAPIInstance& Instance();
    // The interface logger "kyrthermo.PkgCIface" (set up at start-up).
    static Logger*& logger;

    CAPIInstance(const CAPIInstance&) = delete;
    CAPIInstance& operator=(const CAPIInstance&) = delete;

    // Start-up: preferences, databases, extension libraries and the flash tables. SetCaloramaFolder
    // names the companion folder ("1": the one beside the library) and a file in it that joins the user databases.
    long TovInitializePkg(std::string& message);
    long TovLetPkgPreferencePath(const std::string& folder, std::string& message);
    long TovReadPreferenceFile(const std::string& folder, std::string& message);
    long TovLetUserDBPath(const std::string& label, const std::string& path, std::string& message);
    /** Names the companion data folder and a file in it whose compounds join the user databases at the next
     * start-up.
     * @inherit TovInitializePkg
     * @param folder the folder, or "1" for the one beside the library.
     * @param fileName the database file in it.
     */
    void SetCaloramaFolder(const std::string& folder, const std::string& fileName);
    long TovUserDatabaseNames(const std::string& names, std::string& message);
    long TovSelectCompDB(long index, std::string& message);

    // Shut-down. TovTerminatePkg and TovClearPkg work before start-up too; TerminatePropPkgSystem, for a
    // host about to end abnormally, only logs the last message; DeleteAllPkgs destroys every package with no
    // initialised test and answers 0.
    long TovTerminatePkg(std::string& message);
    long TovClearPkg(std::string& message);
    /** For a host about to end abnormally: logs the last message and nothing more.
     * @inherit TovTerminatePkg
     */
    void TerminatePropPkgSystem();
    /** Destroys every package, with no initialised test.
     * @inherit TovTerminatePkg
     * @return 0.
     */
    long DeleteAllPkgs();

    // Package handles: create, replace and delete packages, list the registered definitions.
    long TovAddPkgFromName(const std::string& name, long* handle, std::string& message);
    long TovAddPkgFromId(long id, long* handle, std::string& message);
    long TovReplacePkgFromName(const std::string& name, long handle, std::string& message);
    long TovReplacePkgFromId(long id, long handle, std::string& message);
    long TovAddAggregatePkgFromName(const std::string& names, long* handle, std::string& message);
    long TovReplaceAggregatePkgFromName(const std::string& names, long handle, std::string& message);
    long TovAddAggregatePkgFromId(const std::vector<long>& ids, long* handle, std::string& message);
    long TovAddAggregatePkgFromId(const long* ids, long count, long* handle, std::string& message);
    long TovReplaceAggregatePkgFromId(const std::vector<long>& ids, long handle, std::string& message);
    long TovReplaceAggregatePkgFromId(const long* ids, long count, long handle, std::string& message);
    long TovAddAggregatePkgFromName2(const std::string& name, long* handle, const double* values, std::string& message);
    long TovDeletePkg(long handle, std::string& message);
    long TovGetPkgCount(long* count, std::string& message);
    /** @param names receives every registered definition name in ascending order. */
    long TovGetPkgNames(std::vector<std::string>& names, std::string& message);
    long TovSupportedPropertyPackages(std::string& names, std::string& descriptions, const std::string& phase,
                                      std::string& message);
    /** @param description receives the description, cut at 255 characters as the C export's. */
    long TovPkgDescription(long handle, std::string& description, std::string& message);
    long TovPrintPkgStructure(long handle, const std::string& fileName, std::string& message);

    // Configuration commands, reference bases and small package queries. A negative handle selects the
    // process-wide settings (the global engine of the number given, 0 or 2).
    long TovGetPkgConfigCommand(long handle, long engine, const std::string& name, std::string& value, long& inherited,
                                std::string& message);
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
    long TovGetExergyBasis(long handle, double& temperature, double& pressure, std::string& message);
    long TovLetExergyBasis(long handle, double temperature, double pressure, std::string& message);
    long TovGetLiquidVolumeBasis(long handle, double& temperature, double& pressure, std::string& message);
    long TovLetLiquidVolumeBasis(long handle, double temperature, double pressure, std::string& message);
    /** @param name receives the class name or the reason there is none. */
    long TovGetPhysicalPropertyName(long handle, long phase, long property, std::string& name, std::string& message);
    long TovGetCubicRootCalculationMethod(long handle, long& method, std::string& message);
    long TovLetCubicRootCalculationMethod(long handle, long method, std::string& message);
    long TovGetPropertyPackageType(long handle, long& type, std::string& message);
    /** @param name receives the definition name. */
    long TovGetPropertyPackageName(long handle, std::string& name, std::string& message);
    long TovGetThermoVariableValue(long handle, const std::string& name, double& value, std::string& message);
    long TovLetThermoVariableValue(long handle, const std::string& name, double value, std::string& message);

    // Special parameters. The vector forms size their outputs themselves.
    /** @param pairs the text pairs (name, value).
     * @param integers the named integers.
     * @param reals the named reals (finite numbers).
     */
    long TovAddSpecialParameter(long handle, const std::string& name, const std::vector<long>& indices,
                                const std::vector<double>& values, const TextPairs& pairs, const NamedLongs& integers,
                                const NamedReals& reals, std::string& message);
    /** @param integers *integerNames.size() integers.
     * @param reals *realNames.size() reals (finite numbers).
     */
    long TovAddSpecialParameter(long handle, const std::string& name, const std::vector<long>& indices,
                                const std::vector<double>& values, const std::vector<std::string>& pairNames,
                                const std::vector<std::string>& pairValues,
                                const std::vector<std::string>& integerNames, const std::vector<long>& integers,
                                const std::vector<std::string>& realNames, const std::vector<double>& reals,
                                std::string& message);
    /** @param name receives the record's name.
     * @param pairs receives the text pairs.
     * @param integers receives the named integers.
     * @param reals receives the named reals.
     */
    long TovCheckSpecialParameter(long handle, long index, std::string& name, std::vector<long>& indices,
                                  std::vector<double>& values, TextPairs& pairs, NamedLongs& integers,
                                  NamedReals& reals, std::string& message);
    long TovDeleteSpecialParameter(long handle, long index, std::string& message);
    long TovGetNumberOfSpecialParameters(long handle, long& count, std::string& message);
    long TovSpecialParameterDisplayString(long handle, long index, std::string& text, long sections, long digits,
                                          std::string& message);
    long TovListSpecialParameterNames(long handle, std::vector<std::string>& names, std::string& message);
    /** @param ids receives the 0-based positions of the records of the name. */
    long TovListSpecialParameterIdsFromName(long handle, const std::string& name, std::vector<long>& ids,
                                            std::string& message);
    long TovListAllSpecialParameterDisplayStrings(long handle, std::vector<std::string>& texts, long sections,
                                                  long digits, std::string& message);
    long TovDeleteAllSpecialParameters(long handle, std::string& message);

    // Identification (answered before start-up) and messages to the package's properties.
    long TovGetPackageVersion(double& version) const;
    long TovGetPackageBuild(long& build) const;
    long TovCheckPackageVersion(double& version, double& secondVersion, std::string& message) const;
    /** @param lines receives the lines, one string each. */
    long TovGetPackageInfo(std::vector<std::string>& lines, std::string& message);
    long TovOptionEnabled(std::string& text, std::string& message);
    long TovSendKyrMessage(long handle, const std::string& target, const std::string& key, const std::string& value,
                           long& handled, std::string& message);

    // Compounds of the databases and of a package. The vector forms size their outputs themselves.
    long TovCompoundDoubleProperty(long pkgHandle, const std::string& compoundName, const std::string& names,
                                   double* values, long count, std::string& message);
    long TovCompoundDoubleProperty(long pkgHandle, const std::string& compoundName, const std::string& names,
                                   std::vector<double>& values, std::string& message);
    /** @param value receives the field's text. */
    long TovCompoundStringProperty(long pkgHandle, const std::string& compoundName, const std::string& fieldName,
                                   std::string& value, std::string& message);
    long TovSelectedCompoundDoubleProperty(long pkgHandle, long compoundIndex, const std::string& names, double* values,
                                           long count, std::string& message);
    long TovSelectedCompoundDoubleProperty(long pkgHandle, long compoundIndex, const std::string& names,
                                           std::vector<double>& values, std::string& message);
    /** @param value receives the constant's text. */
    long TovSelectedCompoundStringProperty(long pkgHandle, long compoundIndex, const std::string& name,
                                           std::string& value, std::string& message);
    /** @param name receives the name (empty when no record carries the number). */
    long TovGetCompoundName(long id, std::string& name, std::string& message);
    /** @param formula receives the formula. */
    long TovGetCompoundFormula(long id, std::string& formula, std::string& message);
    /** @param casNumber receives the CAS number. */
    long TovGetCompoundCASN(long id, std::string& casNumber, std::string& message);
    long TovGetNumberOfSynonyms(long id, long* count, std::string& message);
    /** @param synonym receives the synonym. */
    long TovGetCompoundSynonym(long id, long k, std::string& synonym, std::string& message);
    /** @param capacity the size of values.
     * @param written receives the number of values written.
     */
    long TovCompoundDoublePropertyCAPEOPEN(long pkgHandle, const std::string& compoundName,
                                           const std::string& identifiers, double* values, long capacity, long* written,
                                           std::string& message);
    long TovGetCompoundCount(long* count, std::string& message);
    long TovGetCompoundNames(std::vector<std::string>& names, std::string& message);
    long TovGetCompoundNamesMaxLength(long* maxLength, std::string& message);
    long TovGetCompoundNamesFromCriteria(long dbIndex, const std::string& criteria, std::vector<std::string>& names,
                                         std::string& message);
    long TovGetSelectedCompoundCount(long pkgHandle, long* count, std::string& message);
    long TovSelectedCompoundNames(long pkgHandle, std::vector<std::string>& names, std::string& message);
    long TovGetCompoundIndexFromName(long pkgHandle, const std::string& name, long* index, std::string& message);
    long TovAddCompound(long pkgHandle, const std::string& name, std::string& message);
    long TovDeleteCompound(long pkgHandle, long index, std::string& message);
    long TovExchangeCompound(long pkgHandle, long i, long j, std::string& message);
    long TovMoveCompound(long pkgHandle, long from, long to, std::string& message);
    long TovGetCompoundBufferSize(long pkgHandle, long* size, std::string& message);
    long TovLetCompoundBufferSize(long pkgHandle, long size, std::string& message);
    // General (user-defined) compounds from three lists of named values: texts, integers and reals, each
    // name list paired with its value list.
    long TovAddGeneralCompound(long pkgHandle, const std::vector<std::string>& textNames,
                               const std::vector<std::string>& textValues, const std::vector<std::string>& integerNames,
                               const std::vector<long>& integerValues, const std::vector<std::string>& realNames,
                               const std::vector<double>& realValues, std::string& message);
    long TovEditGeneralCompound(long pkgHandle, long compoundIndex, const std::vector<std::string>& textNames,
                                const std::vector<std::string>& textValues,
                                const std::vector<std::string>& integerNames, const std::vector<long>& integerValues,
                                const std::vector<std::string>& realNames, const std::vector<double>& realValues,
                                std::string& message);
    long TovCloneGeneralCompound(long pkgHandle, const std::string& sourceName,
                                 const std::vector<std::string>& textNames, const std::vector<std::string>& textValues,
                                 const std::vector<std::string>& integerNames, const std::vector<long>& integerValues,
                                 const std::vector<std::string>& realNames, const std::vector<double>& realValues,
                                 std::string& message);

    // Interaction-parameter matrices of a package.
    /** @param description receives the matrix names. */
    long TovGetInteractionParameterMatrixNames(long pkgHandle, std::string& description, std::string& message);
    long TovPkgKijNamesNames(const std::string& packageName, std::string& matrixNames, std::string& paneNames,
                             std::string& message);
    /** @param matrixList receives the names of the matrices a regression can fit. */
    long TovPkgMatrixForRegression(const std::string& packageName, std::string& matrixList, std::string& message);
    long TovGetNumberOfPanes(long pkgHandle, const std::string& matrixName, long& panes, std::string& message);
    long TovResetAijChanged(long pkgHandle, std::string& message);
    long TovResetInteractionParameters(long pkgHandle, std::string& message);
    /** @param sourceText receives the pair's source text. */
    long TovGetBinaryPairInformation(long pkgHandle, const std::string& matrixName, long i, long j,
                                     std::string& sourceText, std::string& message);
    long TovGetBinaryPairValue(long pkgHandle, const std::string& matrixName, long i, long j, long pane, double* value,
                               std::string& message);
    long TovLetBinaryCoeff(long pkgHandle, const std::string& matrixName, long i, long j, long pane, double value,
                           std::string& message);
    long TovLetBinaryCoeff2(long pkgHandle, const std::string& matrixName, long i, long j, long pane, double value,
                            const std::string& sourceText, std::string& message);
    long TovGetUNIFACCoeff(long pkgHandle, long group1, long group2, long kind, double* value, std::string& message);
    long TovLetUNIFACCoeff(long pkgHandle, long group1, long group2, long kind, double value, std::string& message);
    long TovGetInteractionMatrixAll(long pkgHandle, const std::string& matrixName, double*** values,
                                    std::string** sourceTexts, long nComp, long nPanes, std::string& message);
    long TovLetInteractionMatrixAll(long pkgHandle, long controlFlag, const std::string& matrixName, double*** values,
                                    std::string** sourceTexts, long nComp, long nPanes, std::string& message);

    // Database administration and composition mapping.
    long TovModifyInteractionMatrix(long pkgHandle, const std::string& matrixName, const std::string& path, long mode,
                                    std::string& message);
    /** @param structure receives the whole text. */
    long TovDatabaseDefaultStructure(long pkgHandle, std::string& structure, std::string& message);
    long TovMakeCustomMenu(const std::string& fieldNames, char** rows, long maxRows, long rowSize,
                           std::string& message);
    long TovWritePureComponentDB(const std::string& path, const std::string& fieldNames, std::string& message);
    long TovMakeUserPureComponentDatabase(const std::string& first, const std::string& second, std::string& message);
    long TovCompositionMapper(long pkgHandle, long sourceCount, const char* const* sourceNames,
                              const char* const* sourceTypes, const double* sourceAmounts, const double* sourceKeys,
                              long targetCount, const char* const* targetNames, const char* const* targetTypes,
                              double* targetAmounts, const double* targetKeys, long sortFlag, std::string& message);

    // Material objects: registration, definition and their configuration.
    long TovRegisterObject(long pkgHandle, const std::string& name, long* objId, std::string& message);
    long TovUnregisterObject(long pkgHandle, long objId, std::string& message);
    long TovIsValidObjectHandle(long pkgHandle, long objId, bool* isValid, std::string& message);
    long TovObjectGetCount(long pkgHandle, long* count, std::string& message);
    long TovGetObjectName(long pkgHandle, long objId, std::string& name, std::string& message);
    long TovObjectGetHead(long pkgHandle, long* objId, std::string& message);
    long TovObjectGetTail(long pkgHandle, long* objId, std::string& message);
    long TovObjectGetNext(long pkgHandle, long objId, long* nextId, std::string& message);
    long TovObjectGetPrev(long pkgHandle, long objId, long* prevId, std::string& message);
    long TovDefineObject(long pkgHandle, long* objId, long phaseType, double pressure, double temperature,
                         const double* composition, long unitSetId, std::string& message);
    /** @param objIdIn the object's handle; a negative value registers "InternalObj" first.
     * @param objIdOut receives the object's handle.
     */
    long TovDefineObject(long pkgHandle, long objIdIn, long* objIdOut, long phaseType, double pressure,
                         double temperature, const std::vector<double>& composition, long unitSetId,
                         std::string& message);
    long TovGetObjectConfigEngine(long pkgHandle, long objId, long& engine, std::string& message);
    long TovLetObjectConfigEngine(long pkgHandle, long objId, long engine, std::string& message);
    long TovGetObjectRootCalculationMethod(long pkgHandle, long objId, long& rootMethod, std::string& message);
    long TovLetObjectRootCalculationMethod(long pkgHandle, long objId, long rootMethod, std::string& message);
    long TovResetAllObjectVariables(long pkgHandle, long objId, std::string& message);
    long TovResetCalculatedObjectVariables(long pkgHandle, long objId, std::string& message);

    // Object values by property id, with units, arrays, bulk values of several phases and fugacities.
    long TovGetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, double* values, long capacity, long keep,
                                       std::string& message);
    long TovGetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, std::vector<double>& values, long keep,
                                       std::string& message);
    long TovLetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, const double* values, long count,
                                       std::string& message);
    long TovLetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, const std::vector<double>& values,
                                       std::string& message);
    long TovGetMultipleBulkObjectDoubleValues(long pkgHandle, long liqCount, long withSolid, long othersCount,
                                              long feedObj, const long* phaseObjs, const double* phaseFractions, long n,
                                              const long* ids, double* values, long unitSetId, std::string& message);
    long TovGetMultipleBulkObjectDoubleValues(long pkgHandle, long liqCount, long withSolid, long othersCount,
                                              long feedObj, const std::vector<long>& phaseObjs,
                                              const std::vector<double>& phaseFractions, const std::vector<long>& ids,
                                              std::vector<double>& values, long unitSetId, std::string& message);
    long TovGetObjectPropertyCount(long* count, std::string& message);
    long TovGetObjectPropertyTable(std::vector<long>& ids, std::vector<std::string>& names,
                                   std::vector<std::string>& descriptions, std::string& message);
    long TovGetObjectPropertyTableWithUnit(long unitSetDefId, std::vector<long>& ids, std::vector<std::string>& names,
                                           std::vector<std::string>& descriptions, std::vector<std::string>& units,
                                           std::string& message);
    long TovGetObjectPropertyValue(const std::string& name, long* id, std::string& message);
    long TovGetObjectPropertyName(long id, std::string& name, std::string& message);
    long TovGetObjectVarUnitSetDefId(long id, long* unitTypeId, std::string& message);
    long TovGetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, long n, const long* ids, double* values,
                                                  long unitSetId, std::string& message);
    long TovGetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, const std::vector<long>& ids,
                                                  std::vector<double>& values, long unitSetId, std::string& message);
    long TovLetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, long n, const long* ids,
                                                  const double* values, long unitSetId, std::string& message);
    long TovLetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, const std::vector<long>& ids,
                                                  const std::vector<double>& values, long unitSetId,
                                                  std::string& message);
    long TovGetObjectDoubleValuedT(long pkgHandle, long objId, const std::string& property, double* value,
                                   std::string& message);
    long TovGetObjectDoubleValuedP(long pkgHandle, long objId, const std::string& property, double* value,
                                   std::string& message);
    long TovGetFugacityCoeff(long pkgHandle, long flags, double pressure, double temperature, long phaseType,
                             const double* composition, double* lnPhi, double* dLnPhidT, double* dLnPhidP,
                             double* dLnPhidN, long size, std::string& message);
    /** @param composition one mole fraction per compound.
     * @param lnPhi receives n values (sized by the call).
     * @param dLnPhidT receives n values, 1/K (sized by the call).
     * @param dLnPhidP receives n values, 1/kPa (sized by the call).
     * @param dLnPhidN receives the n x n values with flag 8 (sized by the call); not touched without it.
     * @param size not read: the vectors carry their sizes.
     */
    long TovGetFugacityCoeff(long pkgHandle, long flags, double pressure, double temperature, long phaseType,
                             std::vector<double>& composition, std::vector<double>& lnPhi,
                             std::vector<double>& dLnPhidT, std::vector<double>& dLnPhidP,
                             std::vector<double>& dLnPhidN, long size, std::string& message);
    long TovGetObjectDoubleArrayValuedT(long pkgHandle, long objId, long id, std::vector<double>& values,
                                        std::string& message);
    long TovGetObjectDoubleArrayValuedP(long pkgHandle, long objId, long id, std::vector<double>& values,
                                        std::string& message);
    long TovPhaseBlendRule(long pkgHandle, long id, long* rule, long count, double* parameters, std::string& message);

    // Flashes, flash settings and versions, phase-identifier rules.
    long TovEquilibriumObjectFlashWithProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                            long withSolid, long othersCount, long feedObj, const long* phaseObjs,
                                            double* phaseFracs, long nProps, const long* propIds, double* propValues,
                                            long unitSetId, std::string& message);
    /** @param vapourFraction the specified vapour fraction of the vapour-fraction kinds (1, 2, 3, 5, 6, 7, 11, 17).
     * @param phaseFracs receives one fraction per phase object (sized by the call).
     * @param propValues receives one bulk value per id (sized by the call).
     */
    long TovEquilibriumObjectFlashWithProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                            long withSolid, long othersCount, long feedObj,
                                            const std::vector<long>& phaseObjs, double vapourFraction,
                                            std::vector<double>& phaseFracs, const std::vector<long>& propIds,
                                            std::vector<double>& propValues, long unitSetId, std::string& message);
    long TovLetFlashSetting(long pkgHandle, long id, double value, std::string& message);
    long TovGetFlashVersion(long pkgHandle, long kind, long* version, std::string& message);
    long TovLetFlashVersion(long pkgHandle, long kind, long version, std::string& message);
    long TovAddPhaseIdentifierRule(long pkgHandle, long useCount, long kind, long phaseA, long phaseB,
                                   const std::string& name, double threshold, std::string& message);
    long TovEquilibriumFlash(long pkgHandle, long flashType, long liqCount, long withSolid, long othersCount,
                             long feedObj, const long* phaseObjs, double* phaseFracs, long count, const long* ids,
                             const double* values, std::string& message);
    /** The flash of TovEquilibriumObjectFlashWithProps, reading the state, composition and ids of the feed and
     * of the solid, the vapour and the first two liquids after it. With n compounds, p ids and m = n + p + 1,
     * propValues receives 5m + 2 values: the feed's T and P (in the unit set), 1, its n mole fractions and the
     * p bulk values; then one block of m values for each of the solid, the vapour, the first and the second
     * liquid, in that order: the phase fraction, the n mole fractions and the p values of that phase object.
     * A block whose phase the call did not pass (no solid, one liquid) or the flash did not find (fraction 0)
     * holds fraction 0 and TOV_UNDEFINED_VALUE in its other m - 1 entries, and the code is then
     * TOV_S_MISSING_ENTRIES in place of 0; further liquids and other phases are read from their objects.
     * After a failed flash (a negative code other than -2 and -3) only the p bulk values, if any, stand at the
     * start.
     * @inherit TovEquilibriumObjectFlashWithProps
     * @param propValues receives the 5m + 2 values; it must hold that many.
     */
    long TovEquilibriumObjectFlashWithPhaseProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                                 long withSolid, long othersCount, long feedObj, const long* phaseObjs,
                                                 double* phaseFracs, long nProps, const long* propIds,
                                                 double* propValues, long unitSetId, std::string& message);
    /** @inherit TovEquilibriumObjectFlashWithPhaseProps
     * @param vapourFraction the specified vapour fraction of the vapour-fraction kinds.
     * @param phaseFracs receives one fraction per phase object (sized by the call).
     * @param propValues receives the 5m + 2 values of the pointer form (sized by the call).
     */
    long TovEquilibriumObjectFlashWithPhaseProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                                 long withSolid, long othersCount, long feedObj,
                                                 const std::vector<long>& phaseObjs, double vapourFraction,
                                                 std::vector<double>& phaseFracs, const std::vector<long>& propIds,
                                                 std::vector<double>& propValues, long unitSetId, std::string& message);

    // Mixing, splitting, reactions and Gibbs minimisation.
    long TovMinimizeGibbs(long pkgHandle, long feedObj, const long* phaseObjs, char** formulas, long* flags,
                          const double* amounts, const double* solidG, const double* liquidG, const double* gasG,
                          double T, double P, long equilibMethod, double* totals, double** phaseAmounts,
                          std::string& message);
    long TovMixTwoObjects(long pkgHandle, long product, long first, long second, double fraction, long n,
                          const long* ids, std::string& message);
    long TovMixTwoObjects(long pkgHandle, long product, long first, long second, double fraction,
                          const std::vector<long>& ids, std::string& message);
    long TovSplitObject(long pkgHandle, long feed, long first, long second, const double* values, long mode,
                        double* firstFraction, std::string& message);
    long TovSplitObject(long pkgHandle, long feed, long first, long second, const std::vector<double>& values,
                        long mode, double* firstFraction, std::string& message);
    long TovGetRxnCount(long pkgHandle, long* count, std::string& message);
    long TovSetRxnCoeffs(long pkgHandle, long id, long count, const double* coefficients, std::string& message);
    long TovSetRxnCoeffs(long pkgHandle, long id, const std::vector<double>& coefficients, std::string& message);
    long TovGetRxnCoeffs(long pkgHandle, long id, std::vector<double>& coefficients, std::string& message);
    long TovGetRxnCoeffs(long pkgHandle, long id, long* count, double* coefficients, std::string& message);
    long TovGetRxnDesc(long pkgHandle, long id, std::string& description, std::string& message);
    long TovReactObject(long pkgHandle, long objId, double* totalMoles, double reactorArgument, std::string& message);
    long TovEquilibriumObjectRxnFlash(long pkgHandle, long initFromInput, long flashType, long liqCount, long withSolid,
                                      long othersCount, long feedObj, const long* phaseObjs, double* phaseFracs,
                                      double* totalMoles, std::string& message);
    /** @param vapourFraction the specified vapour fraction of the vapour-fraction kinds.
     * @param phaseFracs receives one fraction per phase object (sized by the call).
     */
    long TovEquilibriumObjectRxnFlash(long pkgHandle, long initFromInput, long flashType, long liqCount, long withSolid,
                                      long othersCount, long feedObj, const std::vector<long>& phaseObjs,
                                      double vapourFraction, std::vector<double>& phaseFracs, double* totalMoles,
                                      std::string& message);
    long TovTestFlash(long pkgHandle, long initFromInput, long flashType, long liqCount, long withSolid,
                      long othersCount, long feedObj, const long* phaseObjs, std::string& message);

    // Phase envelopes, Gibbs-energy and x-y curves, critical and spinodal points. The vector form of
    // TovEnvelop sizes points to maxPoints times the values per point and cuts it to the points traced.
    long TovEnvelop(long pkgHandle, long feedObj, long setPCount, const double* setPValues, double vapPhaseFrac,
                    long* itemsPerPoint, long* maxPoints, double* points, std::string& message);
    /** @param pressures the specified pressures, kPa, at which points are added.
     * @param maxPoints the most rows to trace.
     * @param points receives the rows traced, *itemsPerPoint values each (sized by the call).
     * @param[out] itemsPerPoint receives n + 3.
     */
    long TovEnvelop(long pkgHandle, long feedObj, const std::vector<double>& pressures, double vapPhaseFrac,
                    long maxPoints, std::vector<double>& points, long* itemsPerPoint, std::string& message);
    long TovGibbsCurve(long pkgHandle, long first, long second, long nPoints, double start, double end, double* x,
                       double* vapour, double* liquid, std::string& message);
    long TovXYCurve(long pkgHandle, long mode, long flashKind, long compound, long first, long second, long nPoints,
                    double start, double end, double* x, double* y, double* xMass, double* yMass, double* value,
                    std::string& message);
    long TovCriticalPoint(long pkgHandle, long flags, long reserved, const double* composition, double* pressure,
                          double* temperature, long unitSetId, std::string& message);
    long TovSpinodalPoint(long pkgHandle, long flags, long reserved, const double* composition, double* pressure,
                          double* volume, double* temperature, long unitSetId, std::string& message);
    /** @param maxPoints the most points to trace.
     * @param pressures receives the pressures (sized by the call).
     * @param volumes receives the volumes (sized by the call).
     * @param temperatures receives the temperatures (sized by the call).
     * @param codes receives each point's code (sized by the call).
     */
    long TovSpinodalCurve(long pkgHandle, long flags, double step, long reserved, const double* composition,
                          long maxPoints, std::vector<double>& pressures, std::vector<double>& volumes,
                          std::vector<double>& temperatures, std::vector<long>& codes, long unitSetId,
                          std::string& message);

    // Special calculations: one command line selects the calculation (see the README); KYRFlash3 flashes
    // the feed into up to four phase objects and reads the ids back per phase.
    long TovSpecialProperties(long pkgHandle, long feedObj, const std::string& command, std::string& result,
                              std::string& status, std::string& message);
    /** Flashes the feed into up to four phase objects and reads the ids back per phase.
     * @inherit TovSpecialProperties
     * @param result receives the result text.
     * @param status receives the status text.
     * @param objects *count phase-object handles: vapour, then up to three liquids.
     * @param fractions receives one phase fraction per object.
     * @param count the number of phase objects, 1 to 4.
     * @param kind the flash kind.
     * @param ids *count property ids read from each phase.
     * @param values receives the ids' values of the feed.
     * @param vapour receives the ids' values of the vapour.
     * @param liquid1 receives the ids' values of the first liquid.
     * @param liquid2 receives the ids' values of the second liquid.
     * @param liquid3 receives the ids' values of the third liquid.
     */
    long KYRFlash3(long pkgHandle, long feedObj, std::string& result, std::string& status, const long* objects,
                   double* fractions, long count, long kind, const long* ids, double* values, double* vapour,
                   double* liquid1, double* liquid2, double* liquid3, std::string& message);

    // Tray efficiency methods (no package involved).
    // The efficiencies of the trays of an amine absorber or regenerator, arguments as the C export's (the
    // factors, pass counts and areas of the versions 1 and 2 may be null).
    /** One method for the three C exports: the version 1 and 2 arguments may be null.
     * @param h2sFactor the H2S efficiency multiplier (may be null).
     * @param co2Factor the CO2 efficiency multiplier (may be null).
     * @param passCount per tray, the number of passes (may be null).
     * @param activeArea per tray, m2 (may be null).
     * @param downcomerArea per tray, m2 (may be null).
     */
    long TovTrayTowerEfficiency(const std::string& command, char** compoundIds, char** trayMessages,
                                const long* messageLength, const long* trayCount, const long* compoundCount,
                                const long* trayActive, const double* trayDiameter, const double* weirLength,
                                const double* weirHeight, const double* temperature, const double* pressure,
                                const double* liquidFlow, const double* vapourFlow, const double* feedFlow,
                                const double* liquidDensity, const double* vapourDensity, const double* liquidMolarMass,
                                const double* vapourMolarMass, const double* liquidViscosity,
                                const double* spareTrayValues1, const double* spareTrayValues2,
                                double** liquidFractions, double** vapourFractions, double** kValues,
                                double** feedFractions, const double* spareValues, double** efficiencies,
                                const double* h2sFactor, const double* co2Factor, const long* passCount,
                                const double* activeArea, const double* downcomerArea, std::string& message);
    long TovTrayTowerEfficiencyMethods(char** names, char** descriptions, long count, long nameSize,
                                       long descriptionSize, std::string& message);
    long TovTrayTowerEfficiencyStringSizes(long& nameSize, long& descriptionSize, long& methodCount,
                                           std::string& message);

    // Oil commands, user distributions and gasification characterisation.
    long TovOil(long handle, const std::string& command, std::string& text, std::string& status, std::string& message);
    long TovGetUserDistributionNames(long handle, std::string& text, std::string& message);
    long TovGetUserDistributionData(long handle, std::string& text, const std::string& oil, const std::string& assay,
                                    const std::string& property, std::string& message);
    long TovGetUserDistributionIndexes(long handle, std::string& text, const std::string& oil, const std::string& assay,
                                       const std::string& property, std::string& message);
    /** @param total the total of the amounts. */
    long TovCalculateUserDistribution(long handle, double& result, const double* amounts, double total,
                                      const std::string& oil, const std::string& assay, const std::string& property,
                                      std::string& message);
    long TovEditUserDistribution(long handle, double value, long compoundIndex, const std::string& oil,
                                 const std::string& assay, const std::string& property, std::string& message);
    long TovGasificationCharacterization(long handle, const std::string& command, std::string& text,
                                         std::string& status, std::string& message);

    // Regression from a case file and the property type of a regression property id.
    long TovRegressionFromFile(long pkgHandle, const char* fileName, std::string& message);
    long TovRegressionPropertyType(const long* id, long* type, std::string& message);

    // Custom commands, and the replay of a stored command text (";"-terminated "key argument" segments).
    long TovCustomCommand(long handle, const std::string& key, const std::string& argument, std::string& result,
                          std::string& message);
    /** Runs a stored command text again: each ";"-terminated segment "key argument" as TovCustomCommand does.
     * @inherit TovCustomCommand
     * @param text the stored text.
     */
    long ProcessRecall(long handle, const std::string& text, std::string& message);

    // The host callback (null removes it); registering sends nothing.
    /** Registers the host callback (null removes it); registering sends nothing.
     * @inherit TovSetCallback
     */
    void InitializeCallback(TovCallbackFunction callback);

    // Value paths of the token tree ("/" the root, a package under its handle); no initialised test.
    /** @inherit TovGetStringValue
     * @param text receives the value as text.
     */
    long GetStringValue(const std::string& path, std::string& text, std::string& message);
    /** @inherit TovGetLongValue */
    long GetLongValue(const std::string& path, long& value, std::string& message);
    /** @inherit TovGetDoubleValue */
    long GetDoubleValue(const std::string& path, double& value, std::string& message);
    /** @inherit TovSetStringValue */
    long SetStringValue(const std::string& path, const std::string& value, std::string& message);
    /** @inherit TovSetLongValue */
    long SetLongValue(const std::string& path, long value, std::string& message);
    /** @inherit TovSetDoubleValue */
    long SetDoubleValue(const std::string& path, double value, std::string& message);
    /** @inherit TovRenderTokenObj
     * @param text receives the whole text.
     */
    long RenderTokenObj(const std::string& path, std::string& text, std::string& message);
    /** @inherit TovGetTokenObjVarNames
     * @param text receives the whole name list.
     */
    long GetTokenObjVarNames(const std::string& path, std::string& text, std::string& message);
    /** @inherit TovGetTokenObjChildNames
     * @param text receives the whole name list.
     */
    long GetTokenObjChildNames(const std::string& path, std::string& text, std::string& message);

    // Unit conversion and the unit tables.
    long TovConvertItemToItem(double value, const std::string& unitType, const std::string& fromItem,
                              const std::string& toItem, double* result, std::string& message);
    long TovConvertItemToSet(double value, const std::string& unitType, const std::string& item, const std::string& set,
                             double* result, std::string& message);
    long TovConvertSetToItem(double value, const std::string& unitType, const std::string& set, const std::string& item,
                             double* result, std::string& message);
    long TovConvertSetToSet(double value, const std::string& unitType, const std::string& fromSet,
                            const std::string& toSet, double* result, std::string& message);
    long TovGetUnitConstant(const std::string& unitType, const std::string& set, double* result, std::string& message);
    long TovConvertItemToItemFromId(double value, long fromItem, long toItem, double* result, std::string& message);
    long TovConvertItemToSetFromId(double value, long unitType, long item, long set, double* result,
                                   std::string& message);
    long TovConvertSetToItemFromId(double value, long unitType, long set, long item, double* result,
                                   std::string& message);
    long TovConvertSetToSetFromId(double value, long unitType, long fromSet, long toSet, double* result,
                                  std::string& message);
    long TovGetUnitConstantFromId(long unitType, long set, double* result, std::string& message);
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
    long TovPrintUCTable(const std::string& fileName, std::string& message);
    long TovInitializeUCSystem(const std::string& folder, std::string& message);

private:
    CAPIInstance();
    ~CAPIInstance();

    tovpkg::internal::CAPIInstance* record_;
};

#endif /* TOVPKG_HPP */
