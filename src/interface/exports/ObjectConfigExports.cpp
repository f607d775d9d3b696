// Per-object configuration engine, volume-root method and cache resets:
// methods and C exports.
#include "interface/exports/ObjectConfigExports.h"

#include <string>

#include "foundation/CLocale.h"
#include "foundation/StringFunctions.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/CachedPropValue.h"
#include "properties/framework/PkgConfig.h"
#include "tovpkg.h"

namespace {

// Reads and sets which engine, 0 or 2, an object's values are computed with, shows the volume-root
// settings of that engine to the host as one number, and clears an object's cached values. Each C
// export turns the caller's pointers into values and calls the tov method of the same name, which
// finds the package's container or configuration by handle. The root-method calls first ask the
// object for its engine and then read or write the package settings of that engine. The engine and
// root-method exports report through LastMessage, while the resets keep their message private.
constexpr char kVolRoot[] = "VolRoot";
constexpr char kVolRootPseudoMethod[] = "VolRootPseudoMethod";
constexpr char kEngineNotRecognized[] = "The configEngine was not recognized";

// Leaves the parenthesis open so that the caller can add more arguments: handle 3 and object 5
// give "name(pkgHandle = 3, objID = 5", and the caller appends ")" or ", configEngine = 2)".
std::string ArgumentHead(const char* name, long pkgHandle, long objId)
{
    return std::string(name) + "(pkgHandle = " + NumberText(pkgHandle) + ", objID = " + NumberText(objId);
}

// Message "OK", the initialised test, then work() under the catch-all; the
// error line on a negative result.
template <class Work>
long GuardedObjectCall(const char* name, std::string& message, Work&& work)
{
    return tov::RunGuardedCall(name, message, std::forward<Work>(work));
}

// One setting of the package's engine 0 or 2.
long GetPkgConfigCommand(long pkgHandle, long engine, const std::string& name, std::string& value,
                         long& inherited, std::string& message)
{
    PkgConfig* configuration = nullptr;
    // The pointer may be used only after a non-negative result; a refused package or engine goes
    // back with the lookup's own code and message.
    const long result = TheAPIInstance().SafeGetPkgConfigPointer(pkgHandle, engine, configuration, message);
    if (result < 0) return result;
    return configuration->GetPkgConfigCommand(name, value, inherited, message);
}

// Takes the word and the inherited flag separately, so a caller has to keep them in step, as with
// "Inherit" and true. The flag reaches the configuration as 1 or 0.
long LetPkgConfigCommand(long pkgHandle, long engine, const std::string& name, const std::string& value,
                         bool inherited, std::string& message)
{
    PkgConfig* configuration = nullptr;
    const long result = TheAPIInstance().SafeGetPkgConfigPointer(pkgHandle, engine, configuration, message);
    if (result < 0) return result;
    return configuration->LetPkgConfigCommand(name, value, inherited ? 1 : 0, message);
}

// 1 for a reset object, 0 when the handle names none; E_FAIL for a bad
// package only when asked.
long ResetObject(const char* name, long pkgHandle, long objId, int kind, bool refuseBadPackage,
                 std::string& message)
{
    tov::LogInterfaceDebug(name);
    message = "OK";
    // This refusal is E_FAIL for both resets; refuseBadPackage matters only for the package lookup
    // below.
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    TovThermoContainer* container = nullptr;
    const long lookup = TheAPIInstance().GetContainer(pkgHandle, container, message);
    // A lookup that gives 0 with a null container counts as a bad package too.
    if (lookup != 0 || container == nullptr) return refuseBadPackage ? TOV_E_FAIL : 0;
    // The container's code is folded to two answers: zero or more becomes 1, and a negative one
    // becomes 0 rather than an error.
    return container->ResetObjectCachedValues(message, objId, kind) >= 0 ? 1 : 0;
}

}  // namespace

namespace tov {

long TovGetObjectConfigEngine(long pkgHandle, long objId, long& engine, std::string& message)
{
    const char* name = "TovGetObjectConfigEngine";
    return GuardedObjectCall(name, message, [&]() -> long {
        const std::string head = ArgumentHead(name, pkgHandle, objId);
        if (InterfaceDebugOn()) LogInterfaceDebug(head + ")");
        TovThermoContainer* container = nullptr;
        long result = TheAPIInstance().SafeGetThermoContainerPointer(pkgHandle, container, message);
        if (result < 0) return result;
        // The container works on a copy that starts with the caller's value, so a failed read
        // leaves engine as it was.
        long value = engine;
        result = container->GetObjectConfigEngine(message, objId, value);
        if (result < 0) return result;
        engine = value;
        if (InterfaceDebugOn()) LogInterfaceDebug(head + ", configEngine = " + NumberText(engine) + ")");
        return result;
    });
}

long TovLetObjectConfigEngine(long pkgHandle, long objId, long engine, std::string& message)
{
    const char* name = "TovLetObjectConfigEngine";
    return GuardedObjectCall(name, message, [&]() -> long {
        if (InterfaceDebugOn())
            LogInterfaceDebug(ArgumentHead(name, pkgHandle, objId) + ", configEngine = " + NumberText(engine) + ")");
        // Tested before the package is looked up, so engine 1 on a bad handle is reported as an
        // engine problem. A null engine pointer in the C export arrives here as -1 and is refused
        // as well.
        if (engine != 0 && engine != 2) {
            message = kEngineNotRecognized;
            return TOV_E_FAIL;
        }
        TovThermoContainer* container = nullptr;
        const long result = TheAPIInstance().SafeGetThermoContainerPointer(pkgHandle, container, message);
        if (result < 0) return result;
        // The container takes the engine before the object id, the reverse of this method's order.
        // Both are long, so the compiler would not notice a swap.
        return container->LetObjectConfigEngine(message, engine, objId);
    });
}

long TovGetObjectRootCalculationMethod(long pkgHandle, long objId, long& rootMethod, std::string& message)
{
    const char* name = "TovGetObjectRootCalculationMethod";
    return GuardedObjectCall(name, message, [&]() -> long {
        const std::string head = ArgumentHead(name, pkgHandle, objId);
        if (InterfaceDebugOn()) LogInterfaceDebug(head + ")");
        // Set first because it is also the answer for each VolRoot text other than "PseudoMethod"
        // that is not inherited.
        rootMethod = kRootMethodStandard;
        // A failed engine read leaves -1, which the setting read refuses.
        long engine = -1;
        if (TovGetObjectConfigEngine(pkgHandle, objId, engine, message) < 0) engine = -1;
        std::string value;
        long inherited = 0;
        long result = GetPkgConfigCommand(pkgHandle, engine, kVolRoot, value, inherited, message);
        if (result < 0) return result;
        // The flag is looked at before the text, so an inherited setting reads as -1 whatever
        // method it resolves to.
        if (inherited != 0) {
            rootMethod = kRootMethodInherited;
        } else if (EqualNoCase(value, "PseudoMethod")) {
            std::string pseudo;
            long pseudoInherited = 0;
            result = GetPkgConfigCommand(pkgHandle, engine, kVolRootPseudoMethod, pseudo, pseudoInherited, message);
            if (result < 0) return result;
            // "PseudoMethod" alone is not enough: with VolRootPseudoMethod at "1" the host sees 1,
            // with "2" it sees 0.
            rootMethod = CStrtol(pseudo.c_str()) == 1 ? kRootMethodPseudo : kRootMethodStandard;
        }
        if (InterfaceDebugOn()) LogInterfaceDebug(head + ", rootMethod = " + NumberText(rootMethod) + ")");
        return result;
    });
}

long TovLetObjectRootCalculationMethod(long pkgHandle, long objId, long rootMethod, std::string& message)
{
    const char* name = "TovLetObjectRootCalculationMethod";
    return GuardedObjectCall(name, message, [&]() -> long {
        if (InterfaceDebugOn())
            LogInterfaceDebug(ArgumentHead(name, pkgHandle, objId) + ", rootMethod = " + NumberText(rootMethod) +
                              ")");
        long engine = -1;
        long result = TovGetObjectConfigEngine(pkgHandle, objId, engine, message);
        // Unlike the read above, the write stops at a failed engine lookup and returns that code,
        // so no setting is touched.
        if (result < 0) return result;
        // Only VolRoot is written here. VolRootPseudoMethod keeps its text, which the read ignores
        // while VolRoot is inherited.
        if (rootMethod == kRootMethodInherited)
            return LetPkgConfigCommand(pkgHandle, engine, kVolRoot, "Inherit", true, message);
        if (rootMethod == kRootMethodPseudo) {
            // The read reports kRootMethodPseudo only when both settings agree, so both are
            // written, and the second only after the first was accepted.
            result = LetPkgConfigCommand(pkgHandle, engine, kVolRoot, "PseudoMethod", false, message);
            if (result < 0) return result;
            return LetPkgConfigCommand(pkgHandle, engine, kVolRootPseudoMethod, "1", false, message);
        }
        // Reached by each remaining number, not just 0: a rootMethod of 7 also stores "Standard".
        return LetPkgConfigCommand(pkgHandle, engine, kVolRoot, "Standard", false, message);
    });
}

long TovResetAllObjectVariables(long pkgHandle, long objId, std::string& message)
{
    return ResetObject("TovResetAllObjectVariables", pkgHandle, objId, CachedPropValue::kNotComputed, true,
                       message);
}

long TovResetCalculatedObjectVariables(long pkgHandle, long objId, std::string& message)
{
    return ResetObject("TovResetCalculatedObjectVariables", pkgHandle, objId, CachedPropValue::kComputed, false,
                       message);
}

}  // namespace tov

namespace {

// The resets answer through their last argument only: the host's last
// message and code stay those of the call before.
template <class Reset>
void RunReset(Reset&& reset, long* result) noexcept
{
    // Held until the function returns, so the reset and the write to the host's result both happen
    // under the lock.
    const tov::ExportLock lock;
    long code = TOV_E_FAIL;
    // The function is noexcept and its callers are C exports: an exception that got past this
    // block would end the process, so it becomes E_FAIL instead.
    try {
        std::string privateMessage;
        code = reset(privateMessage);
    } catch (...) {
        code = TOV_E_FAIL;
    }
    if (result != nullptr) *result = code;
}

}  // namespace

extern "C" {

TOVPKG_API void TovGetObjectConfigEngine(const long* pkgHandle, const long* objId, long* engine, long* code)
{
    tov::GuardExport("TovGetObjectConfigEngine", code, [&] {
        // The host's number goes in as the starting value, or 0 for a null pointer, and is
        // overwritten only on success.
        long value = engine != nullptr ? *engine : 0;
        const long result =
            tov::TovGetObjectConfigEngine(ValueOr(pkgHandle, -1), ValueOr(objId, 0), value, LastMessage);
        if (result >= 0 && engine != nullptr) *engine = value;
        return result;
    });
}

TOVPKG_API void TovLetObjectConfigEngine(const long* pkgHandle, const long* objId, const long* engine, long* code)
{
    // A null engine becomes -1, which the method refuses, so leaving it out cannot select engine 0
    // by accident.
    tov::GuardExport("TovLetObjectConfigEngine", code, [&] {
        return tov::TovLetObjectConfigEngine(ValueOr(pkgHandle, -1), ValueOr(objId, 0), ValueOr(engine, -1),
                                             LastMessage);
    });
}

TOVPKG_API void TovGetObjectRootCalculationMethod(const long* pkgHandle, const long* objId, long* rootMethod,
                                                  long* code)
{
    tov::GuardExport("TovGetObjectRootCalculationMethod", code, [&] {
        // A local takes the answer because the method sets its output to Standard before it can
        // fail; the host's variable changes only on success.
        long value = tov::kRootMethodStandard;
        const long result =
            tov::TovGetObjectRootCalculationMethod(ValueOr(pkgHandle, -1), ValueOr(objId, 0), value, LastMessage);
        if (result >= 0 && rootMethod != nullptr) *rootMethod = value;
        return result;
    });
}

TOVPKG_API void TovLetObjectRootCalculationMethod(const long* pkgHandle, const long* objId, const long* rootMethod,
                                                  long* code)
{
    // A null rootMethod means Standard here, so the call still writes the setting.
    tov::GuardExport("TovLetObjectRootCalculationMethod", code, [&] {
        return tov::TovLetObjectRootCalculationMethod(ValueOr(pkgHandle, -1), ValueOr(objId, 0),
                                                      ValueOr(rootMethod, tov::kRootMethodStandard), LastMessage);
    });
}

TOVPKG_API void TovResetAllObjectVariables(const long* pkgHandle, const long* objId, long* result)
{
    // Null handles become package -1 and object 0, and the method then decides the answer as for
    // handles the host passed itself.
    RunReset([&](std::string& message) {
        return tov::TovResetAllObjectVariables(ValueOr(pkgHandle, -1), ValueOr(objId, 0), message);
    }, result);
}

TOVPKG_API void TovResetCalculatedObjectVariables(const long* pkgHandle, const long* objId, long* result)
{
    RunReset([&](std::string& message) {
        return tov::TovResetCalculatedObjectVariables(ValueOr(pkgHandle, -1), ValueOr(objId, 0), message);
    }, result);
}

#if defined(__GNUC__) && !defined(_WIN32)
// The misspelt name older hosts link against: the same function.
TOVPKG_API void TovResetCalculatedObjectVatiables(const long* pkgHandle, const long* objId, long* result)
    __attribute__((alias("TovResetCalculatedObjectVariables")));
#else
// Used where the alias attribute is not: a forwarding body gives the second name the same
// behaviour, including the null handling.
TOVPKG_API void TovResetCalculatedObjectVatiables(const long* pkgHandle, const long* objId, long* result)
{
    TovResetCalculatedObjectVariables(pkgHandle, objId, result);
}
#endif

}  // extern "C"
