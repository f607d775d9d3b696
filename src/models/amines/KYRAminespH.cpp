/*
 * Finds pH as minus the decimal logarithm of the h that one acid-gas equilibrium gives, using
 * activities read from the ln phi property.
 */
#include "models/amines/KYRAminespH.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/SafeMath.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRAminespH, TOVProperty, TOVPropertyPackage, 0, 0);

double AminepHFromActivities(double T, double aHCO3, double aHS, double aH2O, double aCO2, double aH2S, bool guarded)
{
    const double t = std::clamp(T, 250.0, 450.0);
    double h;
    // Solves the equilibrium constant for h, so doubling aHCO3 halves h and raises pH by about
    // 0.30. Bisulfide is tried only when bicarbonate is a trace.
    if (aHCO3 > 1e-38) h = std::exp(231.465 - 12092.1 / t - 36.7816 * std::log(t)) * aH2O * aH2O * aCO2 / aHCO3;
    else if (aHS > 1e-38) h = std::exp(214.582 - 12995.4 / t - 33.5471 * std::log(t)) * aH2O * aH2S / aHS;
    else return -12321.0;
    return guarded ? -SafeLog10(h) : -std::log10(h);
}

void KYRAminespH::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    lnFugCoef_ = package_->GetPropertyByName("KYRAminesLnFugCoef");
    bound_ = 1;
}

double KYRAminespH::CalculateScalar()
{
    if (package_ == nullptr || lnFugCoef_ == nullptr) return -12321.0;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (GetPhaseIndex() == 0) return scalarResult_ = -12321.0;
    // Must come before the GetExtraResult reads: this call brings the activities up to the present
    // state, and its returned vector is not needed.
    lnFugCoef_->CalculateVector();
    scalarResult_ = AminepHFromActivities(package_->GetTemperature(), lnFugCoef_->GetExtraResult(1),
                                          lnFugCoef_->GetExtraResult(2), lnFugCoef_->GetExtraResult(3),
                                          lnFugCoef_->GetExtraResult(4), lnFugCoef_->GetExtraResult(5));
    return scalarResult_;
}
