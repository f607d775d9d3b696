#pragma once
// Margules liquid of the urea system: the two-parameter Margules liquid with
// Henry's law for the light gases (NH3 kept condensable), whose NH3, CO2 and
// water values come from the ammonium-carbamate equilibrium when both NH3
// and CO2 are present, from Henry and vapour-pressure correlations when one
// is missing. Urea and melamine are held in the liquid, N2 and O2 out of it.
#include <string>

#include "models/activity/TovMargulesLnFugCoef.h"

class TOVPropertyPackage;

// Compounds of the urea system by exact CAS number; -12321 when absent.
struct UreaRoles {
    int water = TOVProperty::kNotFound;
    int ammonia = TOVProperty::kNotFound;
    int carbonDioxide = TOVProperty::kNotFound;
    int hydrogenSulfide = TOVProperty::kNotFound;  // found, not used
    int urea = TOVProperty::kNotFound;
    int nitrogen = TOVProperty::kNotFound;
    int oxygen = TOVProperty::kNotFound;
    int melamine = TOVProperty::kNotFound;

    void Resolve(const TOVPropertyPackage& package);
    // Inputs of the carbamate equilibrium: the water fraction (0 without
    // water) and the NH3 and CO2 fractions floored at 1e-12.
    void CarbamateInputs(const double* x, double& xw, double& xN, double& xC) const;
    // Both NH3 and CO2 above the trace floor.
    static bool FormsCarbamate(double xN, double xC) { return xN > 1e-12 && xC > 1e-12; }
};

class TovMargulesUreaLnFugCoef : public TovMargulesLnFugCoef {
public:
    TovMargulesUreaLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    double* CalculateVector() override;

    const UreaRoles& Roles() const { return roles_; }

protected:
    void Refresh() override;

private:
    UreaRoles roles_;
    bool rootFinderOk_ = false;  // the carbamate root finder's flag, kept between calls
};
