#pragma once
// The frame every interface method shares, and the guard of every C export.
#include <climits>
#include <exception>
#include <string>
#include <utility>

#include "foundation/Logger.h"
#include "interface/exports/ExportArguments.h"
#include "interface/instance/CAPIInstance.h"
#include "platform/TurnLock.h"
#include "tovpkg.h"

namespace tov {

// The one process-wide lock every export holds while it runs: the library's
// state (packages, flash tables, option records, work spaces) is shared, so
// calls from several threads take turns. Recursive, so that a host callback
// made during a call may call back into the library on the same thread.
platform::TurnLock& ExportTurns();

class ExportLock {
public:
    ExportLock() { ExportTurns().lock(); }
    ~ExportLock() { ExportTurns().unlock(); }
    ExportLock(const ExportLock&) = delete;
    ExportLock& operator=(const ExportLock&) = delete;
};

// How a method's work meets an exception.
enum class FrameCatch {
    kNone,     // exceptions reach the caller
    kGuarded,  // any exception: "API-Try/Catch." and E_FAIL
    kNamed,    // std::exception: its text; other: "Unknown error in <name>"; E_FAIL
};

inline bool FrameLogOn(int level)
{
    const Logger* logger = tovpkg::internal::CAPIInstance::logger;
    return logger != nullptr && logger->Enabled(level);
}

inline void FrameLog(const std::string& text, int level)
{
    if (FrameLogOn(level)) Logger::Write(text, tovpkg::internal::CAPIInstance::logger, level);
}

// Entry log, message "OK", initialised test (when asked), the work, failure
// log (a negative result, at failureLevel) and exit log. work() returns the
// method's long result.
template <class Work>
long RunMethodFrame(const char* name, std::string& message, Work&& work, FrameCatch catching = FrameCatch::kNone,
                    bool checkInitialized = true, int failureLevel = kLogError)
{
    // The lines are put together only when they are written: a call holds
    // the export lock while it runs.
    if (FrameLogOn(kLogDebug)) FrameLog(std::string(name) + ": Enter", kLogDebug);
    message = "OK";
    if (checkInitialized && !TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    long result = 0;
    if (catching == FrameCatch::kNone) {
        result = std::forward<Work>(work)();
    } else {
        try {
            result = std::forward<Work>(work)();
        } catch (const std::exception& e) {
            result = TOV_E_FAIL;
            if (catching == FrameCatch::kGuarded) {
                message = "API-Try/Catch.";
            } else {
                message = e.what();
                FrameLog(std::string(name) + " char exception" + message, kLogError);
            }
        } catch (...) {
            result = TOV_E_FAIL;
            if (catching == FrameCatch::kGuarded) {
                message = "API-Try/Catch.";
            } else {
                message = std::string("Unknown error in ") + name;
                FrameLog(std::string(name) + ": Unknown exception", kLogError);
            }
        }
    }
    if (result < 0 && FrameLogOn(failureLevel)) FrameLog(std::string(name) + ": " + message, failureLevel);
    if (FrameLogOn(kLogDebug)) FrameLog(std::string(name) + ": Exit", kLogDebug);
    return result;
}

// Message "OK", the initialised test, then work() under the guarded
// catch-all ("API-Try/Catch.", E_FAIL); the failure line on a negative
// result. The caller writes its own entry and exit lines.
template <class Work>
long RunGuardedCall(const char* name, std::string& message, Work&& work)
{
    message = "OK";
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    long result = TOV_E_FAIL;
    try {
        result = std::forward<Work>(work)();
    } catch (...) {
        message = "API-Try/Catch.";
        result = TOV_E_FAIL;
    }
    if (result < 0) FrameLog(std::string(name) + ": " + message, kLogError);
    return result;
}

// A count or capacity from the caller, 0 to TOV_MAX_COUNT as the C
// exports take it: one outside is refused with E_INVALIDARG and the
// message of the argument rules; 0 when it can be used.
inline long RefusedCount(const char* name, const char* what, long value, std::string& message)
{
    ExportArguments args(name, message);
    return args.Count(value, what) ? 0 : args.Refusal();
}

// Stores result as the calling thread's last return code and in *code
// (when given); returns it. Out of line, so that the thread-local store is
// made in the library's own code wherever the guard is instantiated.
long PublishExportResult(long result, long* code) noexcept;

// The C boundary: runs call() (which returns the method's result) under the
// export lock, stores the result in LastReturnCode and *code, and turns any
// exception into "DLL-Try/Catch." with E_FAIL, logged with the export name.
// Returns the code.
template <class Call>
long GuardExport(const char* exportName, long* code, Call&& call) noexcept
{
    const ExportLock lock;
    long result = TOV_E_FAIL;
    try {
        result = std::forward<Call>(call)();
    } catch (...) {
        result = TOV_E_FAIL;
        try {
            LastMessage = "DLL-Try/Catch.";
            FrameLog(std::string(exportName) + ": " + LastMessage, kLogError);
        } catch (...) {
        }
    }
    return PublishExportResult(result, code);
}

// GuardExport with the export's argument rules (ExportArguments.h) checked
// first: a refusal ends the call with its code before call() runs.
template <class Call>
long GuardExport(const char* exportName, long* code, std::initializer_list<ArgumentRule> rules, Call&& call) noexcept
{
    return GuardExport(exportName, code, [&]() -> long {
        ExportArguments args(exportName);
        if (!args.Check(rules)) return args.Refusal();
        return std::forward<Call>(call)();
    });
}

// An export that asks a method one value of a package handle (a null
// handle pointer meaning -1): method(api, handle, value, message). The value
// starts as initial and is stored in *out whatever the result.
template <class T, class Method>
long ExportHandleQuery(const char* exportName, const long* handle, T* out, T initial, long* code, Method method)
{
    return GuardExport(exportName, code, [&] {
        T value = initial;
        const long result = method(TheAPIInstance(), handle != nullptr ? *handle : -1L, value, LastMessage);
        if (out != nullptr) *out = value;
        return result;
    });
}

}  // namespace tov
