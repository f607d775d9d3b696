// The gasification characterisation entry: the package's gasification
// commands behind a container check.
#include <string>

#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/TovThermoContainer.h"
#include "models/gaswater/gasification/GasificationCommand.h"

// Resolves the handle to a container, requires a property package in it, and then passes the
// command to RunGasificationCharacterization, which gets text and status by reference. The package
// is only tested for presence here, not handed on. The container lookup's own message stays in a
// local string, so a caller sees one fixed text for a bad handle.
long CAPIInstance::TovGasificationCharaterization(long handle, const std::string& command, std::string& text,
                                                  std::string& status, std::string& message)
{
    tov::FrameLog("TovGasificationCharaterization(\"" + command + "\")", kLogDebug);
    TovThermoContainer* container = nullptr;
    std::string lookup;
    if (GetContainer(handle, container, lookup) != 0 || container == nullptr) {
        message = "No thermo container available";
        tov::FrameLog(message, kLogInfo);
        status = "Error";
        return TOV_E_FAIL;
    }
    if (container->Package() == nullptr) {
        message = "No property package in the container";
        tov::FrameLog(message, kLogInfo);
        status = "Error";
        return TOV_E_FAIL;
    }
    // Unlike the two checks above, this failure leaves status as the call left it.
    if (RunGasificationCharacterization(text, status, command) != 0) {
        message = "Error processing Gassification Characterization command" + command;
        tov::FrameLog(message, kLogInfo);
        return TOV_E_FAIL;
    }
    return 0;
}
