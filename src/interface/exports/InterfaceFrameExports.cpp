// The message and return-code exports of the interface frame.
#include "foundation/Logger.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

extern "C" {

// Hands the host the message and return code left behind by earlier exports.
TOVPKG_API void TovMessageString(char* buffer, long* length)
{
    const tov::ExportLock lock;
    try {
        Logger* logger = CAPIInstance::logger;
        if (logger != nullptr && logger->Enabled(kLogDebug))
            Logger::Write("TovMessageString = " + LastMessage, logger, kLogDebug);
        if (length != nullptr) CopyStringToBuffer(*length, buffer, LastMessage);
        // This replaces the failed call's code, so a host that needs it must call
        // TovMethodReturnCode before fetching the message.
        LastReturnCode = 0;
    } catch (...) {
        LastReturnCode = TOV_E_FAIL;
    }
}

TOVPKG_API void TovMethodReturnCode(long* code)
{
    // Read without the export lock, since each thread has its own last code.
    if (code != nullptr) *code = LastReturnCode;
}

}  // extern "C"
