#pragma once
// Margules liquid of the sour-water package: the two-parameter Margules
// liquid on Raoult's law (ln Psat in place of the standard state, Henry's
// law for the light gases), onto which the speciation of NH3, CO2, H2S and
// SO2 in water is blended. The blend fades out for water-poor liquids
// (weight J), for trace and for concentrated solutes (weights w); sodium
// salts and urea are held in the liquid. The scalar result is the pH, and
// the "IONCOMPOSITION" command posts an ion-composition report.
#include <string>
#include <vector>

#include "models/activity/TovMargulesLnFugCoef.h"
#include "models/sour/SourSpeciationState.h"

// (ln c - ln a)/(ln b - ln a) for c strictly between a and b (either
// order), each logarithm floored at -150; 0 on the side of a, 1 on the side of b.
double LogRamp(double a, double b, double c);
// Speciation weight J of the normalised water fraction: 0 to 0.05, up to 1
// at 0.1, 1 to 0.999999999, down to 0 at 1.
double SourSpeciationWeight(double xw);
// Blend weight of a solute of normalised fraction xs under J: 0 at trace
// level (1e-12), 1 from 1e-6, fading between 0.4 and 0.5.
double SourSoluteWeight(double xs, double J);

class TovMargulesSourLnFugCoef : public TovMargulesLnFugCoef {
public:
    // Compound roles by exact CAS number.
    enum Role : int {
        kWater, kAmmonia, kCarbonDioxide, kHydrogenSulfide, kSodiumHydroxide, kUrea,
        kHydrogenChloride, kSodiumChloride, kSodiumBicarbonate, kSodiumCarbonate, kSulfurDioxide, kRoleCount
    };

    TovMargulesSourLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    int CustomCommand(const std::string& owner, const std::string& keyword, const std::string& text) override;
    void Bind() override;
    double CalculateScalar() override;
    double* CalculateVector() override;

    // Compound index of a role; -12321 when the package lacks it.
    int RoleIndex(Role role) const { return roles_[role]; }
    const SourSpeciationState& Speciation() const { return state_; }
    // The Margules-Raoult values before the speciation blend, of the last evaluation.
    const std::vector<double>& UnspeciatedLnFugCoefs() const { return margules_; }

protected:
    void Refresh() override;

private:
    // The blend of steps after the Margules part; false when the speciation
    // failed (out then untouched).
    bool Speciate(int n, const double* x, double s, double E, double J, double xw, double T, double* out);
    void PostReport(int n, const double* x, double xw, bool speciated);
    bool Has(Role role, int n) const { return roles_[role] >= 0 && roles_[role] < n; }

    int roles_[kRoleCount];
    int nameIndex_ = kNotFound;
    TOVProperty* massDensity_ = nullptr;
    TOVProperty* molWeight_ = nullptr;
    SourSpeciationState state_;
    std::vector<double> margules_;  // the unspeciated values of the last evaluation
    double pH_ = -12321.0;
    bool reporting_ = false;
};

// pH of the liquid from the sour-water Margules liquid; -12321 for a vapour.
class TovMargulesSourpH : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* lnFugCoef_ = nullptr;
};
