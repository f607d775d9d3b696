#pragma once
// What the oil manager needs of the property package that holds it. The
// package sits above the oil layer, so it hands the manager this view.
#include <string>

class OilPackageAccess {
public:
    virtual ~OilPackageAccess() = default;
    virtual int OilCompoundCount() const = 0;
    // A text property ("Name", "ChemicalFamily", "CASN") of compound c;
    // empty when the package has no such property.
    virtual std::string OilCompoundText(int c, const std::string& property) const = 0;
    // A real property of compound c; -12321 when the package has none.
    virtual double OilCompoundReal(int c, const std::string& property) const = 0;
    // Index of water among the compounds, -12321 when absent.
    virtual int OilWaterIndex() const = 0;
    // Every compound whose "Owner" text equals oldOwner gets newOwner.
    virtual void ReplaceCompoundOwner(const std::string& newOwner, const std::string& oldOwner) = 0;
    // Adds the pseudo-components of that assay of that oil as compounds;
    // false, with the reason, when they could not all be added. The package
    // has then taken out every compound it added since the recall began.
    virtual bool AddOilPseudoComponents(int oil, int assay, std::string& why) = 0;
};
