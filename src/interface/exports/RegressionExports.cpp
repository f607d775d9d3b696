/*
 * Runs a regression from a case file and tells which property ids hold one value per compound. The
 * C exports at the end turn their pointers into what the functions in namespace tov expect and
 * call them under GuardExport, with LastMessage as the message. Both inner functions set the
 * message to "OK" first and refuse to work until CheckInitialized succeeds, so the package system
 * must be started before either is called.
 */
#include "interface/exports/RegressionExports.h"

#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "properties/framework/InterfaceSettings.h"
#include "regression/KYRRegressionRun.h"
#include "tovpkg.h"

namespace tov {

long TovRegressionFromFile(long /*pkgHandle*/, const char* fileName, std::string& message)
{
    LogInterfaceDebug("TovRegressionFromFile: Enter");
    message = "OK";
    // The message is passed along so that the check can replace the "OK" set just above.
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    long result = 0;
    try {
        // The case file names the packages it sets up; the handle is not used.
        // A property set that could not be fitted fails the call.
        const std::string failure = RunRegressionFromFile(fileName != nullptr ? fileName : "");
        // An empty string means success; any other text is the reason, which becomes both the
        // message and the log entry.
        if (!failure.empty()) {
            message = failure;
            LogInterfaceError("TovRegressionFromFile: " + failure);
            result = TOV_E_FAIL;
        }
    } catch (...) {
        message = "Unknown exception";
        LogInterfaceError("TovRegressionFromFile: Unknown exception");
        result = TOV_E_FAIL;
    }
    LogInterfaceDebug("TovRegressionFromFile: Exit");
    return result;
}

long TovRegressionPropertyType(const long* id, long* type, std::string& message)
{
    LogInterfaceDebug("TovRegressionPropertyType: Enter");
    message = "OK";
    if (!TheAPIInstance().CheckInitialized(message)) return TOV_E_FAIL;
    static const int kPerCompound[] = {-5, -4, 4, 5, 6, 7, 30, 31, 32, 33, 34, 38, 41, 60, 61, 62, 66, 67, 79};
    // A null id takes a number outside the accepted range and so ends with the same answer as an
    // unknown id.
    const long value = id != nullptr ? *id : -12321;
    long answer = -12321;
    // Both ends belong to the range. Id 5 is in the table and gives 1, id 8 is not and gives 0,
    // and id 82 keeps -12321. The call returns 0 in all three cases, so an unknown id shows only
    // in type.
    if (value >= -10 && value <= 81) {
        answer = 0;
        for (int k : kPerCompound)
            if (k == value) answer = 1;
    }
    if (type != nullptr) *type = answer;
    LogInterfaceDebug("TovRegressionPropertyType: Exit");
    return 0;
}

}  // namespace tov

TOVPKG_API long TovRegressionFromFile(long* pkgHandle, const char* fileName, long* code)
{
    return tov::GuardExport("TovRegressionFromFile", code, [&] {
        // The file name may be null; the inner function replaces it with an empty one.
        return tov::TovRegressionFromFile(pkgHandle != nullptr ? *pkgHandle : -1, fileName, LastMessage);
    });
}

TOVPKG_API long TovRegressionPropertyType(long* id, long* type, long* code)
{
    return tov::GuardExport("TovRegressionPropertyType", code,
                            [&] { return tov::TovRegressionPropertyType(id, type, LastMessage); });
}
