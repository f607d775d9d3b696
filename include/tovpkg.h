/*
 * TovPkg: thermodynamic and physical-property library, C interface.
 *
 * Every export takes its scalars by pointer and writes its return code to its
 * last argument: 0 for success, negative for failure, positive for warnings
 * and counts where an export documents them. The codes are 32-bit values held
 * in a C long; failure codes are sign-extended so that "negative means
 * failure" holds on every platform.
 */
#ifndef TOVPKG_H
#define TOVPKG_H

#if defined(_WIN32)
#  if defined(TOVPKG_BUILDING_LIBRARY)
#    define TOVPKG_API __declspec(dllexport)
#  else
#    define TOVPKG_API __declspec(dllimport)
#  endif
#else
#  define TOVPKG_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Return codes. */
#define TOV_S_OK 0L
#define TOV_E_FAIL (-2147467259L)       /* 0x80004005 */
#define TOV_E_INVALIDARG (-2147024809L) /* 0x80070057 */

/* Missing-value markers. */
#define TOV_UNDEFINED_VALUE (-12321)
#define TOV_RECOMPUTE_VALUE (-12322)
#define TOV_MISSING_VALUE (-32767)

/* Library identification; answered before initialisation. */
TOVPKG_API void TovGetPackageVersion(double* version, long* code);
TOVPKG_API void TovGetPackageBuild(long* build, long* code);

/* Last message and return code of the previous call. The message is copied
 * into a buffer of *length bytes (cut to fit); TovMessageString resets the
 * return code to 0. */
TOVPKG_API void TovMessageString(char* buffer, long* length);
TOVPKG_API void TovMethodReturnCode(long* code);

/* String mode and host-compatibility tuning: option 1, 2 or 3 switches to
 * length-prefixed strings (a length byte, then at most 255 characters, no
 * terminator) and applies the matching flash tuning set; any other option
 * selects NUL-terminated strings. TovInitializePkg returns to NUL-terminated
 * strings. */
TOVPKG_API void TovStringOption(const long* option);

/* Start-up. The preference calls may come before TovInitializePkg: the
 * preference file "kyr.ini" is read from at most one folder per process.
 * TovLetPkgPreferencePath gives -1 when the folder has no readable kyr.ini,
 * -2 for a data error in it. TovLetUserDBPath sets the data folder used by
 * the next start-up. Until TovInitializePkg succeeds, every package export
 * fails with E_FAIL and "Property package system has not been initialized";
 * a failed start-up may be retried. */
TOVPKG_API void TovInitializePkg(long* code);
TOVPKG_API void TovLetPkgPreferencePath(const char* folder, long* code);
TOVPKG_API void TovReadPreferenceFile(const char* folder, long* code);
TOVPKG_API void TovLetUserDBPath(const char* label, const char* path, long* code);

/* User compound databases read at the next start-up (names separated by
 * blanks, double quotes around a name with blanks). */
TOVPKG_API void TovUserDatabaseNames(const char* names, long* code);

/* Unit conversion. The unit system exists after TovInitializeUCSystem (or
 * package start-up); before that every unit export fails with E_FAIL and
 * "Property package system has not been initialized". Conversions leave a
 * value unchanged where a name or id matches nothing, and never change the
 * markers -32767 and -12321. Returned names need a 32-byte buffer, notes a
 * 128-byte buffer. Conversions by name report their code only through
 * TovMethodReturnCode. */
TOVPKG_API void TovInitializeUCSystem(const char* folder, long* code);
TOVPKG_API void TovPrintUCTable(const char* fileName, long* code);

TOVPKG_API void TovConvertItemToItem(const double* value, const char* unitType, const char* fromItem,
                                     const char* toItem, double* result);
TOVPKG_API void TovConvertItemToSet(const double* value, const char* unitType, const char* item, const char* set,
                                    double* result);
TOVPKG_API void TovConvertSetToItem(const double* value, const char* unitType, const char* set, const char* item,
                                    double* result);
TOVPKG_API void TovConvertSetToSet(const double* value, const char* unitType, const char* fromSet,
                                   const char* toSet, double* result);
TOVPKG_API void TovGetUnitConstant(const char* unitType, const char* set, double* result);
TOVPKG_API long TovConvertItemToItemFromId(const double* value, const long* fromItem, const long* toItem,
                                           double* result);
TOVPKG_API long TovConvertItemToSetFromId(const double* value, const long* unitType, const long* item,
                                          const long* set, double* result);
TOVPKG_API long TovConvertSetToItemFromId(const double* value, const long* unitType, const long* set,
                                          const long* item, double* result);
TOVPKG_API long TovConvertSetToSetFromId(const double* value, const long* unitType, const long* fromSet,
                                         const long* toSet, double* result);
TOVPKG_API long TovGetUnitConstantFromId(const long* unitType, const long* set, double* result);

/* Lists: *count receives the number of records; at most *capacity ids are
 * stored (ids may be null with a capacity of 0). */
TOVPKG_API long TovGetUnitItems(long* count, long* ids, const long* capacity, long* code);
TOVPKG_API long TovGetUnitItemsFromType(const long* unitType, long* count, long* ids, const long* capacity,
                                        long* code);
TOVPKG_API long TovGetUnitTypes(long* count, long* ids, const long* capacity, long* code);
TOVPKG_API long TovGetUnitSets(long* count, long* ids, const long* capacity, long* code);
TOVPKG_API long TovGetUnitSetDefs(long* count, long* ids, const long* capacity, long* code);
TOVPKG_API long TovGetUnitItemCount(long* count, long* code);
TOVPKG_API long TovGetUnitTypeCount(long* count, long* code);
TOVPKG_API long TovGetUnitSetCount(long* count, long* code);
TOVPKG_API long TovGetUnitSetDefCount(long* count, long* code);

/* Look-ups: 0, -1 when the record is missing, -2 for a unit type without a
 * base item, or the load status when the tables did not load. */
TOVPKG_API void TovGetUnitItemIdFromName(long* id, const char* name, long* code);
TOVPKG_API void TovGetUnitItemFromId(const long* id, long* unitType, char* name, double* scale, double* offset,
                                     long* operationType, char* note, long* code);
TOVPKG_API void TovGetUnitItemFromName(long* id, long* unitType, const char* name, double* scale, double* offset,
                                       long* operationType, char* note, long* code);
TOVPKG_API void TovGetUnitTypeFromId(const long* id, char* name, long* baseItem, long* code);
TOVPKG_API void TovGetUnitTypeFromName(long* id, const char* name, long* baseItem, long* code);
TOVPKG_API void TovGetUnitSetFromId(const long* id, char* name, long* count, long* itemIds, long* setDefIds,
                                    const long* capacity, long* code);
TOVPKG_API void TovGetUnitSetDefFromId(const long* id, char* name, long* unitType, long* code);
TOVPKG_API void TovGetUnitItemFromSetDef(const long* set, const long* setDef, char* itemName, long* itemId,
                                         long* code);
TOVPKG_API long TovUnitItemsAreSameType(const long* item1, const long* item2, long* unitType, long* code);
TOVPKG_API long TovUnitItemInTypeDef(const long* item, const long* setDef, long* unitType, long* code);
TOVPKG_API long TovGetUnitItemOperationType(const long* item, long* operationType, long* code);
/* The operation text, cut to 31 characters like the other names. */
TOVPKG_API void TovGetUnitItemOperationString(const long* operationType, char* text, long* code);
TOVPKG_API void TovGetUnitItemNameFromId(const long* item, char* name, long* code);

/* Unit-table editing is done in the text files; these only answer -999. */
TOVPKG_API void TovDeleteAllUserUnitData(long* code);
TOVPKG_API void TovIgnorePreviousUCModifications(long* code);
TOVPKG_API void TovSavePreviousUCModifications(long* code);
TOVPKG_API void TovDeleteUnitItem(const void* a1, long* code);
TOVPKG_API void TovDeleteUnitSet(const void* a1, long* code);
TOVPKG_API void TovDeleteUnitSetDef(const void* a1, long* code);
TOVPKG_API void TovDeleteUnitType(const void* a1, long* code);
TOVPKG_API void TovEditUnitSetDef(const void* a1, const void* a2, long* code);
TOVPKG_API void TovCloneUnitSet(const void* a1, const void* a2, const void* a3, long* code);
TOVPKG_API void TovEditUnitSetItem(const void* a1, const void* a2, const void* a3, long* code);
TOVPKG_API void TovEditUnitType(const void* a1, const void* a2, const void* a3, long* code);
TOVPKG_API void TovAddUnitType(const void* a1, const void* a2, const void* a3, const void* a4, long* code);
TOVPKG_API void TovAddUnitSetDef(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
                                 long* code);
TOVPKG_API void TovEditUnitItem(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
                                const void* a6, long* code);
TOVPKG_API void TovAddUnitItem(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
                               const void* a6, const void* a7, long* code);

#ifdef __cplusplus
}
#endif

#endif /* TOVPKG_H */
