// Per-compound arrays of a registered object: methods and C exports.
#include "interface/exports/ArrayValueExports.h"

#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/TovThermoContainer.h"
#include "tovpkg.h"

namespace {

// Frame steps and the thermo container; a refused or deleted handle gives
// the one text.
long BeginArrayCall(long pkgHandle, TovThermoContainer*& container, std::string& message)
{
    // A result of 0 with a null container counts as a failure here, so the methods below can use
    // the container without testing it after a 0.
    const long result = tov::BeginContainerCall(pkgHandle, container, message);
    if (result == 0 && container != nullptr) return 0;
    // Asked again after the failure to tell two causes apart. When the library is not initialised
    // the call ends here, before kNoPackageForHandle replaces the message.
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    message = kNoPackageForHandle;
    tov::LogInterfaceWarning(message);
    return TOV_E_FAIL;
}

}  // namespace

namespace tov {

// Fills the caller's own array through the container. The handle is judged before the capacity, so
// a call with both wrong is answered with the handle's text. A negative result is logged as an
// error together with the message.
long TovGetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, double* values, long capacity, long keep,
                                   std::string& message)
{
    if (InterfaceDebugOn())
        LogInterfaceDebug("TovGetObjectDoubleArrayValue2(pkgHandle =" + NumberText(pkgHandle) +
                          ", objID = " + NumberText(objId) + ", spec = " + NumberText(id) +
                          ", keepValue = " + NumberText(keep) + ");");
    TovThermoContainer* container = nullptr;
    long result = BeginArrayCall(pkgHandle, container, message);
    if (result != 0) return result;
    result = RefusedCount("TovGetObjectDoubleArrayValue2", "capacity", capacity, message);
    if (result != 0) return result;
    // The container gets keep as a plain 0 or 1, so a keep of 5 or -1 arrives as 1.
    result = container->GetObjectDoubleArrayValue2(objId, id, values, capacity, keep != 0 ? 1 : 0, message);
    if (InterfaceDebugOn()) {
        std::string text = "TovGetObjectDoubleArrayValue: hr = " + NumberText(result) + ", ";
        // The list is as long as the compound count, not the capacity: with a capacity of 10 and 3
        // compounds, three values are logged. A failed call logs its code without values.
        if (result >= 0) text += ListText(values, container->CompoundCount()) + "}";
        LogInterfaceDebug(text);
    }
    if (result < 0) LogInterfaceError("TovGetObjectDoubleArrayValue2: " + message);
    return result;
}

// Sizes the vector itself and goes straight to the container, not through the pointer form. The
// capacity passed is exactly the compound count, so there is no caller's count to refuse. A
// refused handle or a missing package leaves the vector as the caller gave it.
long TovGetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, std::vector<double>& values, long keep,
                                   std::string& message)
{
    LogInterfaceDebug("TovGetObjectDoubleArrayValue2");
    TovThermoContainer* container = nullptr;
    const long result = BeginArrayCall(pkgHandle, container, message);
    if (result != 0) return result;
    // Tested before the compound count is read, because the vector takes its size from that count.
    if (container->Package() == nullptr) {
        message = "No property package";
        return TOV_E_FAIL;
    }
    const int n = container->CompoundCount();
    // Earlier contents are dropped. From here on a failure leaves the vector at the compound
    // count, with zeros wherever nothing was written.
    values.assign(static_cast<size_t>(n), 0.0);
    return container->GetObjectDoubleArrayValue2(objId, id, values.data(), n, keep != 0 ? 1 : 0, message);
}

// Hands the caller's values to the container once the handle and then the count have been
// accepted. The result code is logged in either case, the message only for a negative result.
long TovLetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, const double* values, long count,
                                   std::string& message)
{
    if (InterfaceDebugOn())
        LogInterfaceDebug("TovLetObjectDoubleArrayValue2( pkgHandle = " + NumberText(pkgHandle) +
                          ", objID = " + NumberText(objId) + ", " + NumberText(id) + ", " +
                          ListText(values, count) + " }");
    TovThermoContainer* container = nullptr;
    long result = BeginArrayCall(pkgHandle, container, message);
    if (result != 0) return result;
    result = RefusedCount("TovLetObjectDoubleArrayValue2", "count", count, message);
    if (result != 0) return result;
    result = container->LetObjectDoubleArrayValue2(objId, id, values, count, message);
    LogInterfaceDebug("TovLetObjectDoubleArrayValue2: hr = " + NumberText(result));
    if (result < 0) LogInterfaceError("TovLetObjectDoubleArrayValue2: " + message);
    return result;
}

// The vector's size becomes the count, so an empty vector is passed on as a count of 0 and judged
// by the pointer form.
long TovLetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, const std::vector<double>& values,
                                   std::string& message)
{
    return TovLetObjectDoubleArrayValue2(pkgHandle, objId, id, values.data(), static_cast<long>(values.size()),
                                         message);
}

}  // namespace tov

extern "C" {

// Null pointers become fallbacks before the method runs: handle -1, object 0, id -32767, capacity
// 0 and keep 0. The values pointer goes through unchanged, and the message lands in LastMessage.
TOVPKG_API void TovGetObjectDoubleArrayValue2(const long* pkgHandle, const long* objId, const long* id,
                                              double* values, const long* capacity, const long* keep, long* code)
{
    tov::GuardExport("TovGetObjectDoubleArrayValue2", code, {tov::CountArg(capacity, "capacity")}, [&] {
        return tov::TovGetObjectDoubleArrayValue2(ValueOr(pkgHandle, -1), ValueOr(objId, 0), ValueOr(id, -32767),
                                                  values, ValueOr(capacity, 0), ValueOr(keep, 0), LastMessage);
    });
}

// Uses the same fallbacks as the getter, with a null count read as 0.
TOVPKG_API void TovLetObjectDoubleArrayValue2(const long* pkgHandle, const long* objId, const long* id,
                                              const double* values, const long* count, long* code)
{
    tov::GuardExport("TovLetObjectDoubleArrayValue2", code, {tov::CountArg(count, "count")}, [&] {
        return tov::TovLetObjectDoubleArrayValue2(ValueOr(pkgHandle, -1), ValueOr(objId, 0), ValueOr(id, -32767),
                                                  values, ValueOr(count, 0), LastMessage);
    });
}

}  // extern "C"
