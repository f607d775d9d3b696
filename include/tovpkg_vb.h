/*
 * TovPkg: wrappers for BASIC hosts, and the small stand-in for the OLE
 * automation types they exchange.
 *
 * BASIC hosts pass numbers by value, get the code as the function result and
 * pass arrays as safe arrays inside variants. On Linux there is no OLE
 * automation: this header declares the library's own variant, safe-array and
 * wide-string types with the layout and codes hosts expect, and helpers to
 * build and free them. It is not COM: there is no registration, no
 * interface, no marshalling. Wide strings are UTF-16 text behind a 32-bit
 * byte length; they are converted to UTF-8.
 *
 * The wrappers carry the undecorated names of the standard-convention
 * functions (the calling convention means nothing on x86-64); the table
 * below maps each Windows name to its name here. Integers by value or by
 * pointer are C longs, like every other export; integer safe-array elements
 * are 32-bit.
 */
#ifndef TOVPKG_VB_H
#define TOVPKG_VB_H

#include <stdint.h>

#include "tovpkg.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Codes of the safe-array calls. */
#define TOV_DISP_E_BADINDEX (-2147352565L) /* 0x8002000B */
#define TOV_E_OUTOFMEMORY (-2147024882L)   /* 0x8007000E */

/* Variant type words: element types, and the array and by-reference flags. */
#define TOV_VT_EMPTY 0
#define TOV_VT_I4 3
#define TOV_VT_R8 5
#define TOV_VT_BSTR 8
#define TOV_VT_ARRAY 0x2000
#define TOV_VT_BYREF 0x4000

/* Feature flag of a safe array whose elements are wide strings. */
#define TOV_FADF_BSTR 0x0100

typedef uint16_t TovWideChar;
/* Points at the first UTF-16 unit; the 32-bit byte length precedes it and a
 * NUL unit follows the text. */
typedef TovWideChar* TovWideString;

typedef struct TovSafeArrayBound {
    uint32_t elementCount;
    int32_t lowerBound;
} TovSafeArrayBound;

typedef struct TovSafeArray {
    uint16_t dimensionCount;
    uint16_t features;
    uint32_t elementSize;
    uint32_t locks;
    void* data;
    TovSafeArrayBound bounds[1]; /* one per dimension, the first dimension last */
} TovSafeArray;

typedef struct TovVariant {
    uint16_t type;
    uint16_t reserved1;
    uint16_t reserved2;
    uint16_t reserved3;
    union {
        TovSafeArray* array;     /* TOV_VT_ARRAY */
        TovSafeArray** arrayRef; /* TOV_VT_ARRAY | TOV_VT_BYREF */
        double realValue;
        int32_t integerValue;
        TovWideString text;
        void* pointers[2];
    } value;
} TovVariant;

/* --- wide strings ----------------------------------------------------------- */
/* A copy of count UTF-16 units (null text: count units of 0); null when out
 * of memory or when count is above TOV_MAX_COUNT (then nothing is read). */
TOVPKG_API TovWideString TovWideStringCreate(const TovWideChar* text, uint32_t count);
/* From UTF-8 text; an invalid sequence becomes U+FFFD. Null as above for a
 * text of more than TOV_MAX_COUNT units. */
TOVPKG_API TovWideString TovWideStringFromUtf8(const char* text);
TOVPKG_API uint32_t TovWideStringByteLength(TovWideString text);
TOVPKG_API void TovWideStringFree(TovWideString text);
/* UTF-8 into buffer of size bytes, cut before a sequence that does not fit
 * and always terminated; returns the bytes written before the terminator. */
TOVPKG_API long TovWideStringToUtf8(TovWideString text, char* buffer, long size);

/* --- safe arrays ------------------------------------------------------------ */
/* One-dimensional arrays of count elements from index lowerBound (zeros or
 * null strings); null when out of memory or when count lies outside 0 to
 * TOV_MAX_COUNT. */
TOVPKG_API TovSafeArray* TovSafeArrayCreateDoubles(long lowerBound, long count);
TOVPKG_API TovSafeArray* TovSafeArrayCreateIntegers(long lowerBound, long count);
TOVPKG_API TovSafeArray* TovSafeArrayCreateWideStrings(long lowerBound, long count);
/* Frees the array and, for wide strings, its elements. */
TOVPKG_API void TovSafeArrayDestroy(TovSafeArray* array);
/* dimension counts from 1. 0, TOV_DISP_E_BADINDEX or TOV_E_INVALIDARG. */
TOVPKG_API long TovSafeArrayGetLBound(const TovSafeArray* array, long dimension, long* bound);
TOVPKG_API long TovSafeArrayGetUBound(const TovSafeArray* array, long dimension, long* bound);
/* indices: one per dimension. A wide-string element comes back as a new
 * string the caller frees; one put is copied. 0, TOV_DISP_E_BADINDEX,
 * TOV_E_INVALIDARG or TOV_E_OUTOFMEMORY. */
TOVPKG_API long TovSafeArrayGetElement(const TovSafeArray* array, const long* indices, void* value);
TOVPKG_API long TovSafeArrayPutElement(TovSafeArray* array, const long* indices, const void* value);
/* A variant holding the array (by value) or a pointer to it (by reference). */
TOVPKG_API void TovVariantFromArray(TovVariant* variant, TovSafeArray* array, uint16_t elementType);
TOVPKG_API void TovVariantFromArrayRef(TovVariant* variant, TovSafeArray** array, uint16_t elementType);

/* --- wrappers --------------------------------------------------------------
 * Windows name                              Name here
 * _VBTimeNow@0                              VBTimeNow
 * _VBInitializePkg@4                        VBInitializePkg
 * _VBTerminatePkg@0                         VBTerminatePkg
 * _VBPackageInfo@12                         VBPackageInfo
 * _VBSetCallback@4                          VBSetCallback
 * _VBCustomCommand@20                       VBCustomCommand
 * _VBRegressionFromFile@8                   VBRegressionFromFile
 * _VBWritePureComponentDB@8                 VBWritePureComponentDB
 * _VBGetCompoundCount@4                     VBGetCompoundCount
 * _VBSupportedPropertyPackages@20           VBSupportedPropertyPackages
 * _VBMessageString@8                        VBMessageString
 * _VBPkgKijNames@20                         VBPkgKijNames
 * _VBPkgMatrixForRegression@12              VBPkgMatrixForRegression
 * _VBDefineObject@48                        VBDefineObject
 * _VBGibbsCurve@44                          VBGibbsCurve
 * _VBRegisterObject@12                      VBRegisterObject
 * _VBUnregisterObject@8                     VBUnregisterObject
 * _VBDeletePkg@4                            VBDeletePkg
 * _VBDeleteAllPkgs@0                        VBDeleteAllPkgs
 * _VBGetBinaryPairValue@24                  VBGetBinaryPairValue
 * _VBLetBinaryPairValue@28                  VBLetBinaryPairValue
 * _VBResetAijChanged@4                      VBResetAijChanged
 * _VBModifyInteractionMatrix@16             VBModifyInteractionMatrix
 * _VBAddPkgFromName@8                       VBAddPkgFromName
 * _VBAddCompound@8                          VBAddCompound
 * _VBDeleteCompound@8                       VBDeleteCompound
 * _VBCompoundDoubleProperty@20              VBCompoundDoubleProperty
 * _VBCompoundStringProperty@20              VBCompoundStringProperty
 * _VBSelectedCompoundDoubleProperty@20      VBSelectedCompoundDoubleProperty
 * _VBSelectedCompoundStringProperty@20      VBSelectedCompoundStringProperty
 * _VBAddGeneralCompound@112                 VBAddGeneralCompound
 * _VBGetSelectedCompoundCount@8             VBGetSelectedCompoundCount
 * _VBSetCaloramaFolder@8                    VBSetCaloramaFolder
 * _VBGetStringValue@12                      VBGetStringValue
 * _VBGetLongValue@8                         VBGetLongValue
 * _VBGetDoubleValue@8                       VBGetDoubleValue
 * _VBSetStringValue@8                       VBSetStringValue
 * _VBSetLongValue@8                         VBSetLongValue
 * _VBSetDoubleValue@12                      VBSetDoubleValue
 * _VBRenderTokenObj@16                      VBRenderTokenObj
 * _VBGetTokenObjVarNames@16                 VBGetTokenObjVarNames
 * _VBGetTokenObjChildNames@16               VBGetTokenObjChildNames
 *
 * Arrays exchanged through the wrappers hold at most 1024 values: a larger
 * composition, count or array is refused with E_FAIL and a message, and so
 * is a composition shorter than the package's compounds.
 */
#define TOV_VB_BUFFER_SIZE 1024

/* Seconds since 1970-01-01 00:00 UTC. */
TOVPKG_API int64_t VBTimeNow(void);
/* String mode 0 first. */
TOVPKG_API long VBInitializePkg(long* code);
TOVPKG_API long VBTerminatePkg(void);
/* The lines, each followed by a tab, cut to size - 1 characters. */
TOVPKG_API long VBPackageInfo(char* buffer, long* lineCount, long size);
TOVPKG_API long VBSetCallback(TovCallbackFunction callback);
TOVPKG_API long VBCustomCommand(long pkgHandle, const char* command, const char* argument, char* reply, long size);
TOVPKG_API long VBRegressionFromFile(long* pkgHandle, const char* path);
TOVPKG_API long VBWritePureComponentDB(const char* path, const char* fieldNames);
TOVPKG_API long VBGetCompoundCount(long* count);
TOVPKG_API long VBSupportedPropertyPackages(const char* selection, char* names, char* descriptions, long namesSize,
                                            long descriptionsSize);
/* Always 0. */
TOVPKG_API long VBMessageString(char* buffer, long size);
TOVPKG_API long VBPkgKijNames(const char* packageName, char* matrixNames, char* paneNames, long matrixNamesSize,
                              long paneNamesSize);
TOVPKG_API long VBPkgMatrixForRegression(const char* packageName, char* buffer, long size);
TOVPKG_API long VBDefineObject(long pkgHandle, long* objId, long phaseType, double pressure, double temperature,
                               TovVariant composition, long unitSetId);
/* At most 341 points; *nPoints comes back as the points copied into the arrays. */
TOVPKG_API long VBGibbsCurve(long pkgHandle, long first, long second, long* nPoints, double start, double end,
                             TovVariant* x, TovVariant* vapour, TovVariant* liquid);
TOVPKG_API long VBRegisterObject(long pkgHandle, const char* name, long* objId);
TOVPKG_API long VBUnregisterObject(long pkgHandle, long objId);
TOVPKG_API long VBDeletePkg(long pkgHandle);
TOVPKG_API long VBDeleteAllPkgs(void);
TOVPKG_API long VBGetBinaryPairValue(long pkgHandle, const char* matrixName, long i, long j, long pane,
                                     double* value);
TOVPKG_API long VBLetBinaryPairValue(long pkgHandle, const char* matrixName, long i, long j, long pane,
                                     double value);
TOVPKG_API long VBResetAijChanged(long pkgHandle);
TOVPKG_API long VBModifyInteractionMatrix(long pkgHandle, const char* matrixName, const char* path, long mode);
TOVPKG_API long VBAddPkgFromName(const char* name, long* pkgHandle);
TOVPKG_API long VBAddCompound(long pkgHandle, const char* name);
TOVPKG_API long VBDeleteCompound(long pkgHandle, long index);
/* A failed put into values gives -1 (bad index), -2 (invalid argument) or
 * -3 (out of memory) in place of the code. */
TOVPKG_API long VBCompoundDoubleProperty(long pkgHandle, const char* compoundName, const char* names,
                                         TovVariant* values, long count);
TOVPKG_API long VBCompoundStringProperty(long pkgHandle, const char* compoundName, const char* fieldName,
                                         char* buffer, long size);
TOVPKG_API long VBSelectedCompoundDoubleProperty(long pkgHandle, long compoundIndex, const char* names,
                                                 TovVariant* values, long count);
TOVPKG_API long VBSelectedCompoundStringProperty(long pkgHandle, long compoundIndex, const char* name,
                                                 char* buffer, long size);
/* Names cut to 49 bytes of UTF-8, text values to 127. */
TOVPKG_API long VBAddGeneralCompound(long pkgHandle, long textCount, TovVariant textNames, TovVariant textValues,
                                     long integerCount, TovVariant integerNames, TovVariant integerValues,
                                     long realCount, TovVariant realNames, TovVariant realValues);
TOVPKG_API long VBGetSelectedCompoundCount(long pkgHandle, long* count);
TOVPKG_API long VBSetCaloramaFolder(const char* folder, const char* fileName);
TOVPKG_API long VBGetStringValue(const char* path, char* buffer, long size);
TOVPKG_API long VBGetLongValue(const char* path, long* value);
TOVPKG_API long VBGetDoubleValue(const char* path, double* value);
TOVPKG_API long VBSetStringValue(const char* path, const char* value);
TOVPKG_API long VBSetLongValue(const char* path, long value);
TOVPKG_API long VBSetDoubleValue(const char* path, double value);
TOVPKG_API long VBRenderTokenObj(const char* path, char* buffer, long size, long* fullLength);
TOVPKG_API long VBGetTokenObjVarNames(const char* path, char* buffer, long size, long* fullLength);
TOVPKG_API long VBGetTokenObjChildNames(const char* path, char* buffer, long size, long* fullLength);

#ifdef __cplusplus
}
#endif

#endif /* TOVPKG_VB_H */
