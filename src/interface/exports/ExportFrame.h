#pragma once
// The frame shared by the compound, material-object and object-value calls:
// log lines on the interface logger, the initialised test with the package
// look-up, and the methods those calls run (one per C export, same name).
// The C exports dereference their pointers, call these with LastMessage and
// publish the result through tov::GuardExport.
#include <string>
#include <vector>

class FluidContainer;
class TovThermoContainer;

namespace tov {

// --- log lines ---------------------------------------------------------------
bool InterfaceDebugOn();
void LogInterfaceDebug(const std::string& text);
void LogInterfaceWarning(const std::string& text);
void LogInterfaceError(const std::string& text);
// "<name> <value>" at debug level.
void LogEntry(const char* name, long value);
void LogEntry(const char* name, const std::string& value);
// "<name> Exit" at debug level.
void LogExit(const char* name);
// "{ a, b}" the way the value lines list numbers.
std::string ListText(const long* values, long n);
std::string ListText(const double* values, long n);

// --- frame steps 2 to 4 ------------------------------------------------------------
// Message "OK", the initialised test, then CAPIInstance::GetContainer.
// Non-zero: the call ends with that code and message.
long BeginContainerCall(long pkgHandle, TovThermoContainer*& container, std::string& message);
// The same with CAPIInstance::GetFluidContainer; a deleted package gives a
// null container and 0.
long BeginFluidContainerCall(long pkgHandle, FluidContainer*& container, std::string& message);

// --- material-object registry ------------------------------------------------------
long TovRegisterObject(long pkgHandle, const std::string& name, long* objId, std::string& message);
long TovUnregisterObject(long pkgHandle, long objId, std::string& message);
long TovIsValidObjectHandle(long pkgHandle, int objId, bool* isValid, std::string& message);
long TovObjectGetCount(long pkgHandle, long* count, std::string& message);
long TovGetObjectName(long pkgHandle, long objId, std::string& name, std::string& message);
long TovObjectGetHead(long pkgHandle, long* objId, std::string& message);
long TovObjectGetTail(long pkgHandle, long* objId, std::string& message);
long TovObjectGetNext(long pkgHandle, int objId, long* nextId, std::string& message);
long TovObjectGetPrev(long pkgHandle, int objId, long* prevId, std::string& message);

// --- object definition ---------------------------------------------------------------
// A negative *objId registers a new "InternalObj" first and writes its handle.
// composition holds one fraction per compound of the package.
long TovDefineObject(long pkgHandle, long* objId, long phaseType, double pressure, double temperature,
                     const double* composition, long unitSetId, std::string& message);
// A composition shorter than the package's compound list is refused.
long TovDefineObject(long pkgHandle, long objIdIn, long* objIdOut, long phaseType, double pressure,
                     double temperature, const std::vector<double>& composition, long unitSetId,
                     std::string& message);

// --- compound lists ----------------------------------------------------------------
long TovGetCompoundCount(long* count, std::string& message);
long TovGetCompoundNames(std::vector<std::string>& names, std::string& message);
long TovGetCompoundNamesMaxLength(long* maxLength, std::string& message);
long TovGetCompoundNamesFromCriteria(long dbIndex, const std::string& criteria, std::vector<std::string>& names,
                                     std::string& message);
long TovGetSelectedCompoundCount(long pkgHandle, long* count, std::string& message);
long TovSelectedCompoundNames(long pkgHandle, std::vector<std::string>& names, std::string& message);
long TovGetCompoundIndexFromName(long pkgHandle, const std::string& name, long* index, std::string& message);
long TovAddCompound(long pkgHandle, const std::string& name, std::string& message);
long TovDeleteCompound(long pkgHandle, int index, std::string& message);
long TovExchangeCompound(long pkgHandle, int i, int j, std::string& message);
long TovMoveCompound(long pkgHandle, int from, int to, std::string& message);
long TovGetCompoundBufferSize(long pkgHandle, long* size, std::string& message);
long TovLetCompoundBufferSize(long pkgHandle, long size, std::string& message);

// --- object property values ------------------------------------------------------
long TovGetObjectPropertyCount(long* count, std::string& message);
long TovGetObjectPropertyTable(std::vector<long>& ids, std::vector<std::string>& names,
                               std::vector<std::string>& descriptions, std::string& message);
long TovGetObjectPropertyTableWithUnit(long unitSetDefId, std::vector<long>& ids, std::vector<std::string>& names,
                                       std::vector<std::string>& descriptions, std::vector<std::string>& units,
                                       std::string& message);
// Exact (case-sensitive) display name; -12321 when none matches.
long TovGetObjectPropertyValue(const std::string& name, long* id, std::string& message);
long TovGetObjectPropertyName(long id, std::string& name, std::string& message);
long TovGetObjectVarUnitSetDefId(long id, long* unitTypeId, std::string& message);
long TovGetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, long n, const long* ids, double* values,
                                              long unitSetId, std::string& message);
long TovGetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, const std::vector<long>& ids,
                                              std::vector<double>& values, long unitSetId, std::string& message);
long TovLetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, long n, const long* ids,
                                              const double* values, long unitSetId, std::string& message);
// values must hold at least as many entries as ids, else nothing is applied.
long TovLetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, const std::vector<long>& ids,
                                              const std::vector<double>& values, long unitSetId,
                                              std::string& message);
long TovGetObjectDoubleValuedT(long pkgHandle, long objId, const std::string& property, double* value,
                               std::string& message);
long TovGetObjectDoubleValuedP(long pkgHandle, long objId, const std::string& property, double* value,
                               std::string& message);

}  // namespace tov
