// Information queries and keyed package messages.
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/PkgPreferences.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/InterfaceTables.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

// Two reals separated by blanks, and nothing but blanks after them; false
// (first and second untouched) otherwise.
bool ReadTwoReals(const std::string& text, double& first, double& second)
{
    const char* cursor = text.c_str();
    const char* end = nullptr;
    // An end pointer that has not moved means no number was read. "1.5 2e-3" gives 1.5 and 0.002;
    // "1.5" alone fails at the second read, and so does "1.5,2", because the comma stops it.
    const double a = tov::CStrtod(cursor, &end);
    if (end == cursor) return false;
    cursor = end;
    const double b = tov::CStrtod(cursor, &end);
    if (end == cursor) return false;
    // Only spaces and tabs may follow the second number, so "1 2 x" is refused, and so is a
    // trailing newline.
    for (cursor = end; *cursor != '\0'; ++cursor)
        if (*cursor != ' ' && *cursor != '\t') return false;
    // Stored only after every check has passed, which lets callers pass live values directly.
    first = a;
    second = b;
    return true;
}

}  // namespace

long CAPIInstance::TovGetPackageVersion(double& version) const
{
    version = tov::kPackageVersion;
    tov::FrameLog("TovGetPackageVersion = " + tov::FormatDefaultDouble(version), kLogDebug);
    return 0;
}

long CAPIInstance::TovGetPackageBuild(long& build) const
{
    build = tov::kPackageBuild;
    tov::FrameLog(tov::CFormat("TovGetBuildNumber = %ld", build), kLogDebug);
    return 0;
}

// Both outputs receive the same package constant, and message is left untouched.
long CAPIInstance::TovCheckPackageVersion(double& version, double& secondVersion, std::string& /*message*/) const
{
    version = tov::kPackageVersion;
    secondVersion = tov::kPackageVersion;
    return 0;
}

long CAPIInstance::TovGetPackageInfo(std::vector<std::string>& lines, std::string& /*message*/)
{
    tov::FrameLog("TovGetPackageInfo", kLogDebug);
    lines.clear();
    lines.push_back(tov::CFormat("Version = %.4f (ServicePack %s)", tov::kPackageVersion, tov::kServicePack));
    lines.push_back(tov::CFormat("Build = %ld", tov::kPackageBuild));
    lines.push_back(tov::CFormat("Extension SDK Version = %.4f", tov::kExtensionSdkVersion));
    lines.push_back("UserDatabasePath = " + userDatabaseNames);
    lines.push_back(tov::CFormat("Default Flash Version = %d", tov::GetProcessFlashVersion()));
    // Secret keys are listed with their values masked.
    ListPrfValues(lines);
    return 0;
}

// Gives an empty text on every path; the return code only tells whether CheckInitialized
// succeeded.
long CAPIInstance::TovOptionEnabled(std::string& text, std::string& message)
{
    text.clear();
    message = "OK";
    if (!CheckInitialized(message)) return TOV_E_FAIL;
    tov::FrameLog("TovOptionEnabled", kLogDebug);
    return 0;
}

long CAPIInstance::TovSendKyrMessage(long handle, const std::string& target, const std::string& key,
                                     const std::string& value, long& handled, std::string& message)
{
    tov::FrameLog("TovSendKyrMessage", kLogDebug);
    message = "OK";
    // Stays 0 unless the package itself takes the message, so the two amine keys below succeed
    // with handled still 0.
    handled = 0;
    if (!CheckInitialized(message)) return TOV_E_FAIL;
    TovThermoContainer* container = nullptr;
    const long result = GetContainer(handle, container, message);
    // Only negative codes end the call here; a null container with any other code falls through to
    // the package check.
    if (result < 0) return result;
    TOVPropertyPackage* package = container != nullptr ? container->Package() : nullptr;
    if (package == nullptr) {
        message = "No property package in the container";
        return TOV_E_FAIL;
    }
    // A reference, so the writes below change the object AmineMassTransfer returns, not a copy.
    // The handle plays no part in choosing it, yet the call still needs a valid container and
    // package to get this far.
    tov::AmineMassTransferConstants& amine = tov::AmineMassTransfer();
    if (target == "USER" && key == "AMINEMTCP") {
        // A half-read text must not leave one constant changed.
        if (!ReadTwoReals(value, amine.first, amine.second)) {
            message = "AMINEMTCP needs two numbers: " + value;
            tov::FrameLog("TovSendKyrMessage: " + message, kLogError);
            return TOV_E_FAIL;
        }
        return 0;
    }
    if (target == "USER" && key == "AMINEMTCPRESTORE") {
        // Assigning a default-constructed object puts all the constants back to their initial
        // values.
        amine = tov::AmineMassTransferConstants();
        return 0;
    }
    // Everything else, including other "USER" keys, goes to the package. Its answer is reported
    // through handled, while the return code stays 0.
    handled = package->SendKyrMessage(target, key, value);
    return 0;
}
