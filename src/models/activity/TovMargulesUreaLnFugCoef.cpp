/*
 * Computes ln fugacity coefficients by working on one output vector in steps: Margules activity
 * plus standard state first, then carbamate or correlation values for NH3, CO2 and water, then
 * fixed values for the held compounds, and a clamp at the end. The order matters because later
 * steps replace or add to what earlier ones left. Refresh() resolves the compound roles that
 * CalculateVector() relies on.
 */
#include "models/activity/TovMargulesUreaLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "models/sour/CarbamateCalculator.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovMargulesUreaLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

void UreaRoles::Resolve(const TOVPropertyPackage& package)
{
    const TovCasnTableEntry table[] = {{"7732-18-5", &water},   {"7664-41-7", &ammonia},       {"124-38-9", &carbonDioxide},
                                       {"7783-06-4", &hydrogenSulfide}, {"57-13-6", &urea}, {"7727-37-9", &nitrogen},
                                       {"7782-44-7", &oxygen},  {"108-78-1", &melamine}};
    package.ResolveCompoundIndicesByCasnTable(table);
}

void UreaRoles::CarbamateInputs(const double* x, double& xw, double& xN, double& xC) const
{
    xw = water != TOVProperty::kNotFound ? x[water] : 0.0;
    xN = ammonia != TOVProperty::kNotFound ? std::max(x[ammonia], 1e-12) : 1e-12;
    xC = carbonDioxide != TOVProperty::kNotFound ? std::max(x[carbonDioxide], 1e-12) : 1e-12;
}

TovMargulesUreaLnFugCoef::TovMargulesUreaLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TovMargulesLnFugCoef(package, name)
{
    skipTraceCompounds_ = false;
    waterRule_ = false;
}

void TovMargulesUreaLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    roles_ = UreaRoles{};
    if (package_ != nullptr) BindLiquid();
    bound_ = 1;
    Refresh();
}

void TovMargulesUreaLnFugCoef::Refresh()
{
    if (package_ == nullptr) return;
    // The base refresh runs first, so that it cannot undo the ammonia flag cleared below.
    ActivityLiquidLnFugCoef::Refresh();
    roles_.Resolve(*package_);
    // Ammonia is a solvent here, never a Henry solute.
    if (roles_.ammonia >= 0 && roles_.ammonia < n_) nonCondensable_[static_cast<size_t>(roles_.ammonia)] = 0;
}

double* TovMargulesUreaLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    const double *lnf0 = nullptr, *x = nullptr;
    double* h = nullptr;
    const int n = MargulesLnGamma(out, lnf0, x, h);
    if (n <= 0) return out;
    // Every role is checked against the evaluated count before it is used.
    auto has = [n](int role) { return role >= 0 && role < n; };
    const UreaRoles& r = roles_;
    // Both ln gammas are saved now, because AddStandardState() works on the same vector and they
    // are needed again further down.
    const double gammaW = has(r.water) ? out[r.water] : 0.0;
    const double gammaN = has(r.ammonia) ? out[r.ammonia] : 0.0;
    AddStandardState(n, lnf0, h, out);

    const double T = package_->GetTemperature(), P = package_->GetPressure();
    const double lnT = package_->GetLnTemperature(), lnP = package_->GetLnPressure();
    double xw, xN, xC;
    r.CarbamateInputs(x, xw, xN, xC);
    if (has(r.ammonia) && has(r.carbonDioxide) && UreaRoles::FormsCarbamate(xN, xC)) {
        double lnN, lnC, lnW;
        // On failure the Margules values stand for NH3, CO2 and water.
        if (UreaLnFugCoefTerms(&rootFinderOk_, lnN, lnC, T, P, xw, xN, xC, lnW)) {
            out[r.ammonia] = lnN;
            out[r.carbonDioxide] = lnC;
            if (has(r.water)) out[r.water] = lnW;
        }
    } else {
        // Each value is the log of a saturation or Henry pressure minus ln P. For CO2 at 300 K and
        // 100 kPa: 21.927 - 13.764 - 4.605 = 3.558.
        if (has(r.water)) out[r.water] = std::log(WaterVapourPressure(T)) - lnP;
        if (has(r.ammonia)) out[r.ammonia] = 59.655 - 4261.5 / T - 6.9048 * lnT + 0.000010017 * T * T - lnP;
        if (has(r.carbonDioxide)) out[r.carbonDioxide] = 21.927 - 4129.1 / T - lnP;
    }
    // The saved activity terms count only below an ammonia fraction of 0.05: 0.04 gets them, 0.05
    // does not. Water follows the ammonia test, so without ammonia it gets none.
    if (has(r.ammonia) && x[r.ammonia] < 0.05) {
        out[r.ammonia] += gammaN;
        if (has(r.water)) out[r.water] += gammaW;
    }
    // The fixed values make phi about 3e-7 here and 1.6e5 for the gases below, whatever the steps
    // above produced.
    for (int held : {r.urea, r.melamine})
        if (has(held)) out[held] = -15.0;
    for (int gas : {r.nitrogen, r.oxygen})
        if (has(gas)) out[gas] = 12.0;
    ClampLnPhi(n, out);
    return out;
}
