/*
 * Forwards the oil manager's questions about compounds, and its renaming of their owner, to the
 * property package it was made for. Installing pseudo-components goes instead to a callback set
 * afterwards through SetOilAssayInstaller. The adapter keeps only a reference, so the package must
 * outlive it.
 */
#include "properties/framework/PackageOilAccess.h"

#include <utility>

#include "oil/OilManager.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

class PackageOilAccess final : public OilPackageAccess {
public:
    explicit PackageOilAccess(TOVPropertyPackage& package) : package_(package) {}

    int OilCompoundCount() const override { return package_.GetCompoundCount(); }

    std::string OilCompoundText(int c, const std::string& property) const override
    {
        const int k = package_.GetStringConstantIndex(property);
        // An unknown property reads as empty text; the real counterpart below answers -12321
        // instead.
        if (k < 0) return std::string();
        return package_.CompoundStringValue(k, c);
    }

    double OilCompoundReal(int c, const std::string& property) const override
    {
        const int row = package_.FindCompoundDoublePropIndex(property);
        if (row < 0) return -12321.0;
        return package_.CompoundDoubleValue(c, row);
    }

    int OilWaterIndex() const override { return package_.GetWaterIndex(); }

    void ReplaceCompoundOwner(const std::string& newOwner, const std::string& oldOwner) override
    {
        package_.ReplaceCompoundOwner(newOwner, oldOwner);
    }

    // The compounds are added where "InstallOil" adds them, so that the
    // holder of the compound list keeps its objects in step.
    bool AddOilPseudoComponents(int oil, int assay, std::string& why) override
    {
        // With no installer set the call counts as success, adds nothing and leaves why untouched.
        return !installer || installer(oil, assay, why);
    }

    OilAssayInstaller installer;

private:
    TOVPropertyPackage& package_;
};

}  // namespace

std::unique_ptr<OilPackageAccess> MakePackageOilAccess(TOVPropertyPackage& package)
{
    return std::make_unique<PackageOilAccess>(package);
}

void SetOilAssayInstaller(TOVPropertyPackage& package, OilAssayInstaller installer)
{
    // Does nothing when the manager's package is null or another kind of access.
    if (auto* access = dynamic_cast<PackageOilAccess*>(package.GetOilManager().package))
        access->installer = std::move(installer);
}
