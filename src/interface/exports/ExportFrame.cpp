// Log lines and the opening steps shared by the compound, object and value calls.
#include "interface/exports/ExportFrame.h"

#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "tovpkg.h"

namespace tov {

// Hands every caller a reference to the same lock, which is what makes calls from different
// exports take turns with each other.
platform::TurnLock& ExportTurns()
{
    // Constant-initialised: no guard to test on each call.
    static constinit platform::TurnLock turns;
    return turns;
}

// Records the result in LastReturnCode before looking at code, so a caller that passes a null code
// pointer still leaves its result there.
long PublishExportResult(long result, long* code) noexcept
{
    LastReturnCode = result;
    if (code != nullptr) *code = result;
    return result;
}

bool InterfaceDebugOn()
{
    Logger* logger = CAPIInstance::logger;
    return logger != nullptr && logger->Enabled(kLogDebug);
}

void LogInterfaceDebug(const std::string& text) { FrameLog(text, kLogDebug); }
void LogInterfaceWarning(const std::string& text) { FrameLog(text, kLogWarn); }
void LogInterfaceError(const std::string& text) { FrameLog(text, kLogError); }

void LogEntry(const char* name, long value)
{
    // The level is tested before the text is built, so a call with debug logging off formats and
    // allocates nothing here.
    if (InterfaceDebugOn()) LogInterfaceDebug(std::string(name) + " " + CFormat("%ld", value));
}

void LogEntry(const char* name, const std::string& value)
{
    if (InterfaceDebugOn()) LogInterfaceDebug(std::string(name) + " " + value);
}

void LogExit(const char* name)
{
    if (InterfaceDebugOn()) LogInterfaceDebug(std::string(name) + " Exit");
}

// The closing brace is left to the caller, which appends "}" itself: values 3 and 5 give "{ 3, 5".
// A null array or an n of 0 or below gives just "{".
std::string ListText(const long* values, long n)
{
    std::string text = "{";
    for (long k = 0; values != nullptr && k < n; ++k) text += (k == 0 ? " " : ", ") + CFormat("%ld", values[k]);
    return text;
}

std::string ListText(const double* values, long n)
{
    std::string text = "{";
    for (long k = 0; values != nullptr && k < n; ++k) text += (k == 0 ? " " : ", ") + FormatDefaultDouble(values[k]);
    return text;
}

long BeginContainerCall(long pkgHandle, TovThermoContainer*& container, std::string& message)
{
    // Cleared before the initialised test, so an early return never leaves the caller's old
    // pointer in place.
    container = nullptr;
    message = "OK";
    CAPIInstance& api = TheAPIInstance();
    if (!api.CheckInitialized(message)) return TOV_E_FAIL;
    return api.GetContainer(pkgHandle, container, message);
}

long BeginFluidContainerCall(long pkgHandle, FluidContainer*& container, std::string& message)
{
    container = nullptr;
    message = "OK";
    CAPIInstance& api = TheAPIInstance();
    if (!api.CheckInitialized(message)) return TOV_E_FAIL;
    // A return of 0 is not enough to use the container: the caller must also test the pointer for
    // null.
    return api.GetFluidContainer(pkgHandle, container, message);
}

}  // namespace tov
