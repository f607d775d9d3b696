// The material-object registry and object definition: methods and C exports.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/FlashPhase.h"
#include "tovpkg.h"

namespace {

// Registers, names, counts, walks, defines and withdraws the material objects of a property
// package. The registry methods open with BeginContainerCall and go on to the container only when
// it gives 0, while object definition makes its own lookup with its own message. Handles tie the
// calls together: registering or defining hands one out, and naming, walking, redefining and
// unregistering take it back. Defining under a negative handle registers a new object first and
// withdraws it if the definition is refused. The C exports run these methods under GuardExport
// with LastMessage, except the handle test, which keeps its message private.
std::string NotAnObjectMessage(long objId)
{
    return "Object handle " + NumberText(objId) + " does not name a registered object";
}

// Slots can be empty, so the slot count is not the object count: a table holding an object, a null
// and another object gives 2. A null table gives 0.
long LiveObjectCount(const TovThermoContainer& container)
{
    long count = 0;
    FlashPhase* const* table = container.ObjectTable();
    for (int k = 0; table != nullptr && k < container.ObjectSlotCount(); ++k)
        if (table[k] != nullptr) ++count;
    return count;
}

}  // namespace

namespace tov {

long TovRegisterObject(long pkgHandle, const std::string& name, long* objId, std::string& message)
{
    if (InterfaceDebugOn())
        LogInterfaceDebug("TovRegisterObject(pkgHandle = " + NumberText(pkgHandle) + ", objName = \"" + name +
                          "\")");
    // Without a place for the handle the object could never be named again.
    ExportArguments args("TovRegisterObject", message);
    if (!args.Present(objId, "object handle")) return args.Refusal();
    TovThermoContainer* container = nullptr;
    long result = BeginContainerCall(pkgHandle, container, message);
    if (result == 0) {
        long handle = 0;
        result = container->RegisterObject(message, name, handle);
        // Written only on success, so after a failure the caller's variable, and the objID in the
        // log line below, still hold the old value.
        if (result >= 0 && objId != nullptr) *objId = handle;
    }
    if (InterfaceDebugOn())
        LogInterfaceDebug("TovRegisterObject: hr = " + NumberText(result) +
                          ", objID = " + (objId != nullptr ? NumberText(*objId) : std::string("null")));
    return result;
}

long TovUnregisterObject(long pkgHandle, long objId, std::string& message)
{
    LogEntry("TovUnregisterObject", objId);
    TovThermoContainer* container = nullptr;
    long result = BeginContainerCall(pkgHandle, container, message);
    if (result != 0) return result;
    result = container->UnregisterObject(message, objId);
    // The container leaves "OK" behind a refusal; the host must learn why.
    if (result == TOV_E_INVALIDARG) message = NotAnObjectMessage(objId);
    // Logged after the message has been replaced, so the log carries the same text as the host
    // receives.
    if (result < 0)
        LogInterfaceError("TovUnregisterObject " + message);
    else
        LogExit("TovUnregisterObject");
    return result;
}

long TovIsValidObjectHandle(long pkgHandle, int objId, bool* isValid, std::string& message)
{
    LogInterfaceDebug("TovIsValidObjectHandle");
    // Set before the lookup so that a bad package leaves false. The returned code speaks of the
    // package only: an unknown handle in a good package gives 0 with false.
    if (isValid != nullptr) *isValid = false;
    TovThermoContainer* container = nullptr;
    const long result = BeginContainerCall(pkgHandle, container, message);
    if (result == 0 && isValid != nullptr) *isValid = container->IsValidObjectHandle(objId);
    return result;
}

long TovObjectGetCount(long pkgHandle, long* count, std::string& message)
{
    TovThermoContainer* container = nullptr;
    const long result = BeginContainerCall(pkgHandle, container, message);
    if (result != 0) return result;
    message = "OK";
    // A null count is accepted, and the call then only tells whether the package can be used.
    if (count != nullptr) *count = LiveObjectCount(*container);
    return 0;
}

long TovGetObjectName(long pkgHandle, long objId, std::string& name, std::string& message)
{
    LogInterfaceDebug("TovGetObjectName");
    // Cleared before the lookup, so a refused package leaves an empty name and not the one from an
    // earlier call.
    name.clear();
    TovThermoContainer* container = nullptr;
    const long result = BeginContainerCall(pkgHandle, container, message);
    if (result != 0) return result;
    name = container->GetObjectName(objId);
    // "Unknown" is still copied out, but the call says it found no object.
    if (container->GetObject(objId) == nullptr) {
        message = "undefined object";
        return TOV_E_FAIL;
    }
    return 0;
}

namespace {

// A walk answer: the id when positive, else E_FAIL with a message that says
// why there is none.
long WalkResult(long id, long* out, long lookUp, std::string& message, const char* noneMessage)
{
    // The id is written even when it is not positive, so a host sees 0 at the end of a walk. Id 4
    // gives *out = 4 and lookUp, which is 0 at each caller; id 0 gives *out = 0 and E_FAIL.
    if (out != nullptr) *out = id;
    if (id > 0) return lookUp;
    // A message the walk left behind is more exact than the general one, so only "OK" is replaced.
    if (message == "OK") message = noneMessage;
    return TOV_E_FAIL;
}

}  // namespace

long TovObjectGetHead(long pkgHandle, long* objId, std::string& message)
{
    TovThermoContainer* container = nullptr;
    const long result = BeginContainerCall(pkgHandle, container, message);
    if (result != 0) return result;
    // Start of a forward walk: the id found here goes to TovObjectGetNext, and each answer goes
    // into the next call.
    const long id = container->ObjectGetHead(message);
    return WalkResult(id, objId, result, message, "no registered object");
}

long TovObjectGetTail(long pkgHandle, long* objId, std::string& message)
{
    TovThermoContainer* container = nullptr;
    const long result = BeginContainerCall(pkgHandle, container, message);
    if (result != 0) return result;
    const long id = container->ObjectGetTail(message);
    return WalkResult(id, objId, result, message, "no registered object");
}

long TovObjectGetNext(long pkgHandle, int objId, long* nextId, std::string& message)
{
    TovThermoContainer* container = nullptr;
    const long result = BeginContainerCall(pkgHandle, container, message);
    if (result != 0) return result;
    // The end of the walk and a handle that names no object both give E_FAIL, so only the message
    // tells them apart. Setting it here also keeps WalkResult from using its last argument.
    if (!container->IsValidObjectHandle(objId)) {
        message = NotAnObjectMessage(objId);
        return WalkResult(0, nextId, result, message, "");
    }
    const long id = container->ObjectGetNext(message, objId);
    return WalkResult(id, nextId, result, message, "current obj is the last object");
}

long TovObjectGetPrev(long pkgHandle, int objId, long* prevId, std::string& message)
{
    TovThermoContainer* container = nullptr;
    const long result = BeginContainerCall(pkgHandle, container, message);
    if (result != 0) return result;
    // Same test as in TovObjectGetNext: without it a wrong handle could be reported as the first
    // object.
    if (!container->IsValidObjectHandle(objId)) {
        message = NotAnObjectMessage(objId);
        return WalkResult(0, prevId, result, message, "");
    }
    const long id = container->ObjectGetPrev(message, objId);
    return WalkResult(id, prevId, result, message, "current obj is the first object");
}

long TovDefineObject(long pkgHandle, long* objId, long phaseType, double pressure, double temperature,
                     const double* composition, long unitSetId, std::string& message)
{
    if (InterfaceDebugOn())
        LogInterfaceDebug("TovDefineObject " + (objId != nullptr ? NumberText(*objId) : std::string("null")) +
                          ", " + NumberText(phaseType) + ", " + FormatDefaultDouble(pressure) + ", " +
                          FormatDefaultDouble(temperature) + ", " + NumberText(unitSetId));
    message = "OK";
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    TovThermoContainer* container = nullptr;
    // A failed lookup and a null container get one message and one code, whatever text the lookup
    // itself left.
    if (TheAPIInstance().GetContainer(pkgHandle, container, message) != 0 || container == nullptr) {
        message = "No property package is associated with the handle";
        LogInterfaceWarning(message);
        return TOV_E_FAIL;
    }
    // Checked after the package, so a call with both a bad package and a null handle pointer hears
    // about the package.
    if (objId == nullptr) {
        message = "undefined object";
        return TOV_E_FAIL;
    }
    // The sign selects the case: 0 and above redefine the object of that handle, while a negative
    // number such as -1 asks for a new one. No object is registered on this path, so there is
    // nothing to withdraw on failure.
    if (*objId >= 0)
        return container->DefineObject(*objId, composition, unitSetId, message, pressure, temperature, phaseType);
    // A new object lives only when its definition is taken: a refused one
    // is withdrawn again, so the table, the next handle and *objId are as
    // they were.
    long handle = 0;
    const long registered = container->RegisterObject(message, "InternalObj", handle);
    if (registered < 0) return registered;
    // The container takes pressure, temperature and phase type last, after the message, unlike
    // this method's own order.
    const long defined = container->DefineObject(handle, composition, unitSetId, message, pressure, temperature,
                                                 phaseType);
    if (defined < 0) {
        // Has to come before the return, because the handle is known only here and the caller
        // would have no way to name the object.
        container->WithdrawObject(handle);
        return defined;
    }
    *objId = handle;
    return defined;
}

long TovDefineObject(long pkgHandle, long objIdIn, long* objIdOut, long phaseType, double pressure,
                     double temperature, const std::vector<double>& composition, long unitSetId,
                     std::string& message)
{
    TovThermoContainer* container = nullptr;
    std::string scratch;
    // One fraction per compound: a short vector would be read past its end,
    // a long one holds fractions of no compound.
    if (TheAPIInstance().initialized && TheAPIInstance().GetContainer(pkgHandle, container, scratch) == 0 &&
        container != nullptr && static_cast<long>(composition.size()) != container->CompoundCount()) {
        message = "Incorrect double array size";
        return TOV_E_FAIL;
    }
    long handle = objIdIn;
    // Works on a copy of the incoming handle, which serves as input and output of the pointer
    // version. An empty vector goes on as a null composition.
    const long result = TovDefineObject(pkgHandle, &handle, phaseType, pressure, temperature,
                                        composition.empty() ? nullptr : composition.data(), unitSetId, message);
    // Written on failure too. As the pointer version changes its handle only on success, the
    // caller then gets objIdIn back.
    if (objIdOut != nullptr) *objIdOut = handle;
    return result;
}

}  // namespace tov

extern "C" {

TOVPKG_API void TovRegisterObject(const long* pkgHandle, const char* name, long* objId, long* code)
{
    tov::GuardExport("TovRegisterObject", code, [&] {
        // objId is passed on as it came, since the method itself refuses a null one before it
        // registers anything.
        return tov::TovRegisterObject(ValueOr(pkgHandle, -1), ReadCallerString(name), objId, LastMessage);
    });
}

TOVPKG_API void TovUnregisterObject(const long* pkgHandle, const long* objId, long* code)
{
    tov::GuardExport("TovUnregisterObject", code, [&] {
        return tov::TovUnregisterObject(ValueOr(pkgHandle, -1), ValueOr(objId, 0), LastMessage);
    });
}

TOVPKG_API void TovIsValidObjectHandle(const long* pkgHandle, const long* objId, long* isValid)
{
    // A private message: the host's last message and code stay as they were.
    const tov::ExportLock lock;
    // There is no code argument, so a bad package, an exception and an unknown handle all reach
    // the host as 0.
    bool valid = false;
    try {
        std::string message;
        // The method takes an int handle, hence IntOr where the neighbouring exports use ValueOr.
        tov::TovIsValidObjectHandle(ValueOr(pkgHandle, -1), IntOr(objId, 0), &valid, message);
    } catch (...) {
        valid = false;
    }
    if (isValid != nullptr) *isValid = valid ? 1 : 0;
}

TOVPKG_API void TovObjectGetCount(const long* pkgHandle, long* count, long* code)
{
    tov::GuardExport("TovObjectGetCount", code,
                     [&] { return tov::TovObjectGetCount(ValueOr(pkgHandle, -1), count, LastMessage); });
}

TOVPKG_API void TovGetObjectName(const long* pkgHandle, const long* objId, char* name, const long* size, long* code)
{
    tov::GuardExport("TovGetObjectName", code, {tov::SizeArg(size, name, "size")}, [&] {
        std::string text;
        const long result = tov::TovGetObjectName(ValueOr(pkgHandle, -1), ValueOr(objId, 0), text, LastMessage);
        // Copied whatever the result, so that "Unknown" reaches the host together with the error.
        // The size is read without a null test here and relies on the SizeArg rule above.
        // CodeAfterCopy then weighs the result against whether the whole text fitted.
        bool whole = CopyStringToBuffer(*size, name, text);
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovObjectGetHead(const long* pkgHandle, long* objId, long* code)
{
    tov::GuardExport("TovObjectGetHead", code,
                     [&] { return tov::TovObjectGetHead(ValueOr(pkgHandle, -1), objId, LastMessage); });
}

TOVPKG_API void TovObjectGetTail(const long* pkgHandle, long* objId, long* code)
{
    tov::GuardExport("TovObjectGetTail", code,
                     [&] { return tov::TovObjectGetTail(ValueOr(pkgHandle, -1), objId, LastMessage); });
}

TOVPKG_API void TovObjectGetNext(const long* pkgHandle, const long* objId, long* nextId, long* code)
{
    tov::GuardExport("TovObjectGetNext", code, [&] {
        // A null objId becomes 0 and goes through the method's handle test like any other number.
        return tov::TovObjectGetNext(ValueOr(pkgHandle, -1), IntOr(objId, 0), nextId,
                                     LastMessage);
    });
}

TOVPKG_API void TovObjectGetPrev(const long* pkgHandle, const long* objId, long* prevId, long* code)
{
    tov::GuardExport("TovObjectGetPrev", code, [&] {
        return tov::TovObjectGetPrev(ValueOr(pkgHandle, -1), IntOr(objId, 0), prevId,
                                     LastMessage);
    });
}

TOVPKG_API void TovDefineObject(const long* pkgHandle, long* objId, const long* phaseType, const double* pressure,
                                const double* temperature, const double* composition, const long* unitSetId,
                                long* code)
{
    tov::GuardExport("TovDefineObject", code, [&] {
        // objId stays a pointer because it is both input and output. The composition comes without
        // a length, so the host must supply one fraction per compound; a missing pressure or
        // temperature counts as 0.0.
        return tov::TovDefineObject(ValueOr(pkgHandle, -1), objId, ValueOr(phaseType, 99), ValueOr(pressure, 0.0),
                                    ValueOr(temperature, 0.0), composition, ValueOr(unitSetId, 0L), LastMessage);
    });
}

}  // extern "C"
