// The keyword entry of the interface, the replay of stored package commands,
// and the host callback.
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/WordReader.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/ExtensionLibraries.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

// The whole number at the start of text (leading blanks skipped); false
// when the text does not begin with one.
bool ReadWholeNumber(const std::string& text, long& value)
{
    const char* begin = text.c_str();
    const char* end = nullptr;
    const long number = tov::CStrtol(begin, &end);
    // An unmoved end pointer is the only sign of failure, because 0 is also a valid number.
    // "12abc" gives 12, while "abc" gives false and leaves value untouched.
    if (end == begin) return false;
    value = number;
    return true;
}

// True means failure, so callers chain it with "!". The code and message are written only in that
// case, and value only in the other.
bool NotANumber(const std::string& argument, long& value, long& code, std::string& message)
{
    if (ReadWholeNumber(argument, value)) return false;
    code = TOV_E_FAIL;
    message = "Argument is not a number: " + argument;
    return true;
}

// A version is an int: one past the range is refused, not cut to INT_MAX.
bool OutOfIntRange(long value, long& code, std::string& message)
{
    if (FitsInt(value)) return false;
    code = TOV_E_INVALIDARG;
    message = "Argument is out of range: " + NumberText(value);
    return true;
}

}  // namespace

long CAPIInstance::TovCustomCommand(long handle, const std::string& key, const std::string& argument,
                                    std::string& result, std::string& message)
{
    result.clear();
    // Failure is the starting value; a branch has to set success itself.
    long code = TOV_E_FAIL;
    tov::FrameLog("TovCustomCommand(pkgHandle = " + NumberText(handle) + ", cmdKey = \"" + key + "\", cmd = \"" +
                      argument + "\"...)",
                  kLogDebug);
    // Marks the keys that need a started system.
    const auto started = [&] {
        if (CheckInitialized(message)) return true;
        code = TOV_E_FAIL;
        return false;
    };
    // This overwrites message, so branches call it only after their argument checks; called
    // earlier, it would be undone by a refusal.
    const auto ok = [&] {
        code = 0;
        message = "OK";
    };
    try {
        long number = 0;
        if (key == "ExtnPkgDesc") {
            if (started()) {
                ok();
                result = GetExtensionPackageDescriptions();
            }
        } else if (key == "PrintPkgStructure") {
            code = TovPrintPkgStructure(handle, argument, message);
        } else if (key == "FlashVersion") {
            // The order counts: number holds the argument only once NotANumber has returned false,
            // and the range test needs it.
            if (started() && !NotANumber(argument, number, code, message) && !OutOfIntRange(number, code, message)) {
                ok();
                // The version is set before the containers create their flash objects again, so
                // that existing containers follow the change too.
                tov::SetProcessFlashVersion(static_cast<int>(number));
                for ([[maybe_unused]] const auto& [live, container] : containers)
                    if (container != nullptr) container->CreateFlashObjects();
            }
        } else if (key == "MaxPkgInstances") {
            if (started() && !NotANumber(argument, number, code, message)) {
                ok();
                // Requests are capped at 50: 49 stays 49, and 200 becomes 50. The result returns
                // the limit in force, not the number asked for.
                PackageInstanceLimit = number > 49 ? 50 : number;
                result = NumberText(PackageInstanceLimit);
            }
        } else if (key == "StabTest") {
            if (started() && !NotANumber(argument, number, code, message)) {
                ok();
                FlashOptions().stabTest = number;
                result = NumberText(number);
            }
        } else if (key == "Get" && argument == "UserDBPath") {
            // "Get" with another argument matches no branch and ends as an unknown command.
            if (started()) {
                ok();
                result = userDatabaseNames;
            }
        } else if (key == "Pkg") {
            if (argument == "LastMessage") {
                // The incoming message is itself the answer, so ok() must not be called here: it
                // would replace the text with "OK" first.
                code = 0;
                result = message;
            } else if (argument == "ActiveCount") {
                ok();
                result = NumberText(livePackageCount);
            } else if (argument == "MaxPkgInstances") {
                ok();
                result = NumberText(PackageInstanceLimit);
            } else if (argument == "IgnoreUnstabPhase") {
                if (started()) {
                    ok();
                    FlashOptions().acceptMinus2 = 1;
                }
            } else if (argument == "Info") {
                if (started()) {
                    std::vector<std::string> lines;
                    // The text is set before the call so that TovGetPackageInfo can still replace
                    // it.
                    message = "OK";
                    code = TovGetPackageInfo(lines, message);
                    // Lines are joined with ";" between them and none at the end: "a" and "b" give
                    // "a;b".
                    for (size_t i = 0; i < lines.size(); ++i) result += (i > 0 ? ";" : "") + lines[i];
                }
            } else {
                // Unlike an unknown key, an unknown "Pkg" argument leaves message as the caller
                // passed it.
                code = TOV_E_FAIL;
            }
        } else if (key == "Oil") {
            if (started()) {
                std::string text2;
                code = TovOil(handle, argument, result, text2, message);
                message = text2;
                // The caller's message combines both texts: "A" with a result of "B" becomes "A:
                // B".
                if (!result.empty()) message += ": " + result;
            }
        } else if (key == "GetStoreData") {
            if (started()) {
                ok();
                result = storeRecall.Get(handle);
            }
        } else if (key == "RecallData") {
            if (started()) {
                ok();
                // The inner block gives a failed replay its own text instead of the general one.
                // ProcessRecall writes message only when a segment fails, so the "OK" set above
                // stands otherwise.
                try {
                    code = ProcessRecall(handle, argument, message);
                } catch (...) {
                    code = TOV_E_FAIL;
                    message = "Unhandled exception in CustomCommand.RecallData";
                }
            }
        } else if (key == "KYRThermo") {
            if (started()) {
                std::istringstream in(argument);
                WordReader reader(in, logger);
                // The argument is read in order: the first word is the target, the second the
                // command, and what is left goes along as text.
                const std::string target = reader.NextWord();
                const std::string command = reader.NextWord();
                const std::string text = reader.ReadRest();
                TovThermoContainer* container = nullptr;
                std::string lookUp;
                // The lookup writes into a local text, so the caller sees the fixed message below.
                if (GetContainer(handle, container, lookUp) < 0 || container == nullptr) {
                    code = TOV_E_FAIL;
                    message = "No TovThermoContainer created.";
                } else if (container->Package() == nullptr) {
                    code = TOV_E_FAIL;
                    message = "No property package selected.";
                } else {
                    ok();
                    // The command is stored before it is sent, and so even when no object accepts
                    // it. Only the target "KYRThermo" is stored, for GetStoreData to return.
                    if (target == "KYRThermo") storeRecall.Add(handle, key, argument);
                    const int accepted = container->Package()->SendKyrMessage(target, command, text);
                    if (accepted > 0) {
                        result = "Command processed by " + NumberText(accepted) + " object(s).";
                    } else {
                        code = TOV_E_FAIL;
                        message = "CustomCommand = " + key + ": " + argument + " not catched.";
                    }
                }
            }
        } else {
            code = TOV_E_FAIL;
            message = "Unknown command = " + key + ": " + argument;
            tov::FrameLog(message, kLogWarn);
        }
    } catch (...) {
        code = TOV_E_FAIL;
        message = "Unhandled exception in CustomCommand = " + key + ": " + argument;
        // A branch may have filled result before throwing, so it is emptied again.
        result.clear();
        tov::FrameLog(message, kLogWarn);
    }
    tov::FrameLog("Leaving TovCustomCommand { hr = " + NumberText(code) + ", msg = \"" + message + "\", result = \"" +
                      result + "\"}",
                  kLogDebug);
    return code;
}

long CAPIInstance::ProcessRecall(long handle, const std::string& text, std::string& message)
{
    tov::FrameLog("ProcessRecall", kLogDebug);
    long code = 0;
    // For "A 1;B;C" the first pass runs key "A" with argument "1", the second runs key "B" from
    // index 4, and "C" is left out. Text without ";" returns 0.
    size_t start = 0;
    // Text after the last ";" is never run.
    for (size_t end = text.find(';'); end != std::string::npos; start = end + 1, end = text.find(';', start)) {
        // Empty segments, as in ";;", are skipped; the loop step still moves start past them.
        if (end == start) continue;
        const std::string segment = text.substr(start, end - start);
        // A segment without a blank is a key with an empty argument.
        const size_t blank = segment.find(' ');
        const std::string key = segment.substr(0, blank);
        // Only the first blank splits, so the rest of the segment, blanks included, reaches the
        // command as one argument.
        const std::string argument = blank == std::string::npos ? std::string() : segment.substr(blank + 1);
        std::string scratchResult, scratchMessage;
        // Segments hold no ";", so a "RecallData" segment finds nothing to run and the recursion
        // ends there.
        const long result = TovCustomCommand(handle, key, argument, scratchResult, scratchMessage);
        // A failure does not stop the replay. Later segments still run, and the last failure's
        // code and message are the ones returned.
        if (result < 0) {
            message = scratchMessage;
            code = result;
        }
    }
    return code;
}

// The callback is handed on and not kept in this instance.
void CAPIInstance::InitializeCallback(TovHostCallback callback) { tov::SetHostCallback(callback); }

long CAPIInstance::SendCallbackMessage(const std::string& text, long* code)
{
    return tov::SendHostCallbackMessage(text, code);
}
