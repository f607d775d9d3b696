/*
 * Derives two vectors from one ln phi property that Bind finds by class name. The first class
 * hands that property to a shared conversion routine; the second runs it and copies its extra
 * result 0. Both return the values already held when the source is absent or the state stamps show
 * no change.
 */
#include "models/amines/KYRAminesLnFug.h"

#include <algorithm>

#include "models/LnFugFromLnFugCoef.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRAminesLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRAminesLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);

void KYRAminesLnFug::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    lnFugCoef_ = package_->GetPropertyByName(lnFugCoefClass_);
    bound_ = 1;
}

double* KYRAminesLnFug::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr) return out;
    if (lnFugCoef_ == nullptr || !RefreshStamps(kDependsOnState)) return out;
    LnFugFromLnFugCoef(*package_, lnFugCoef_, out,
                       std::min({package_->GetCompoundCount(), GetCompoundArrayLength(),
                                 lnFugCoef_->GetCompoundArrayLength()}));
    return out;
}

void KYRAminesLnActCoef::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    lnFugCoef_ = package_->GetPropertyByName(lnFugCoefClass_);
    bound_ = 1;
}

double* KYRAminesLnActCoef::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr || lnFugCoef_ == nullptr) return out;
    if (!RefreshStamps(kDependsOnState)) return out;
    // The run must come first, because the source fills its extra result 0 during the calculation;
    // a null result leaves out as it was.
    lnFugCoef_->CalculateVector();
    const auto* lng = static_cast<const double*>(lnFugCoef_->GetExtraResultData(0));
    if (lng != nullptr) std::copy(lng, lng + std::min(package_->GetCompoundCount(), GetCompoundArrayLength()), out);
    return out;
}
