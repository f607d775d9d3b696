/*
 * Registers the ln f classes of the activity liquids and gives them one shared evaluation. The
 * classes differ only in the name of their coefficient property, which Bind looks up once;
 * CalculateVector takes ln phi from that property and adds ln P and ln x. The result stays in the
 * object's own buffer and is refilled only when a state stamp has moved.
 */
#include "models/activity/ActivityLnFug.h"

#include <algorithm>
#include <cmath>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovNRTLLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRNRTLExtractionLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWilsonLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWilsonTKLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGammaLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUNIQUACLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovvanLaarLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovMargulesLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovMargules4LnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovMargulesSourLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovMargulesUreaLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUNIFACLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovZUQUNIQUACLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovZUQUNIQUACVLnFug, TOVProperty, TOVPropertyPackage, 0, 0);

ActivityLnFug::ActivityLnFug(TOVPropertyPackage* package, const std::string& name, const char* coefficientClass)
    : TOVProperty(package, name), coefficientClass_(coefficientClass)
{
}

void ActivityLnFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) lnFugCoef_ = package_->GetPropertyByName(coefficientClass_);
    // The vector depends on the partner just looked up, so the next call has to compute it afresh.
    Invalidate();
    bound_ = 1;
}

double* ActivityLnFug::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || lnFugCoef_ == nullptr) return out;
    // Bounded by the allocated length as well as the compound count, so the loop cannot write past
    // the buffer.
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    if (n <= 0 || !RefreshStamps(kDependsOnState)) return out;
    const double* lnPhi = lnFugCoef_->CalculateVector();
    const double* x = package_->GetComposition();
    if (lnPhi == nullptr || x == nullptr) return out;
    const double lnP = package_->GetLnPressure();
    // For ln P = 4.6, x = 0.5 and ln phi = 0.2 this is 4.6 - 0.693 + 0.2 = 4.107. The test comes
    // before the logarithm, so a zero or negative fraction never reaches it, and a NaN fraction
    // fails the comparison and gets the marker too.
    for (int i = 0; i < n; ++i) out[i] = x[i] > 1e-38 ? lnP + std::log(x[i]) + lnPhi[i] : -12321.0;
    return out;
}
