// The user distributions of a package's installed oils for hosts: list,
// read, indexes, mixing over a composition and editing one value. A
// distribution that is not there is no error: it shows as -12321 or an
// empty text.
#include <string>

#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// The method frame of these calls: the container look-up's message on a bad
// handle, exceptions of the package caught by name. work(package) returns
// nothing; the result is the look-up's.
template <class Work>
long RunDistributionCall(const char* name, long handle, std::string& message, Work&& work)
{
    return tov::RunMethodFrame(
        name, message,
        [&]() -> long {
            TovThermoContainer* container = nullptr;
            const long found = TheAPIInstance().GetContainer(handle, container, message);
            if (found != 0 || container == nullptr) return found != 0 ? found : TOV_E_FAIL;
            TOVPropertyPackage* package = container->Package();
            if (package == nullptr) {
                message = "No property package in the container";
                return TOV_E_FAIL;
            }
            work(*package);
            return found;
        },
        tov::FrameCatch::kNamed, false);
}

}  // namespace

long CAPIInstance::TovGetUserDistributionNames(long handle, std::string& text, std::string& message)
{
    text.clear();
    return RunDistributionCall("TovGetUserDistributionNames", handle, message,
                               [&](TOVPropertyPackage& p) { text = p.GetUserDistributionNames(); });
}

long CAPIInstance::TovGetUserDistributionData(long handle, std::string& text, const std::string& oil,
                                              const std::string& assay, const std::string& property,
                                              std::string& message)
{
    text.clear();
    return RunDistributionCall("TovGetUserDistributionData", handle, message, [&](TOVPropertyPackage& p) {
        text = p.GetUserDistributionData(oil, assay, property);
    });
}

long CAPIInstance::TovGetUserDistributionIndexes(long handle, std::string& text, const std::string& oil,
                                                 const std::string& assay, const std::string& property,
                                                 std::string& message)
{
    text.clear();
    return RunDistributionCall("TovGetUserDistributionIndexes", handle, message, [&](TOVPropertyPackage& p) {
        text = p.GetUserDistributionIndexes(oil, assay, property);
    });
}

long CAPIInstance::TovCalculateUserDistribution(long handle, double& result, const double* amounts, double total,
                                                const std::string& oil, const std::string& assay,
                                                const std::string& property, std::string& message)
{
    // One finite amount per compound; without a live package the frame says why.
    tov::ExportArguments args("TovCalculateUserDistribution", message);
    if (!args.Finite(total, "total amount") ||
        !args.FiniteArray(amounts, tov::PackageCompoundCount(&handle), "amounts"))
        return args.Refusal();
    result = -12321.0;
    return RunDistributionCall("TovCalculateUserDistribution", handle, message, [&](TOVPropertyPackage& p) {
        result = p.CalculateUserDistribution(assay, property, oil, amounts, total);
    });
}

long CAPIInstance::TovEditUserDistribution(long handle, double value, long compoundIndex, const std::string& oil,
                                           const std::string& assay, const std::string& property,
                                           std::string& message)
{
    tov::ExportArguments args("TovEditUserDistribution", message);
    if (!args.Finite(value, "value")) return args.Refusal();
    return RunDistributionCall("TovEditUserDistribution", handle, message, [&](TOVPropertyPackage& p) {
        int o, a, e;
        if (!p.FindUserDistribution(oil, assay, property, o, a, e)) return;
        if (compoundIndex < 0 || compoundIndex > 0x7fffffffL) return;
        p.EditUserDistribution(e, static_cast<int>(compoundIndex), value);
    });
}
