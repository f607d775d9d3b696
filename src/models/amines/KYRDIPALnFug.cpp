/*
 * Turns the vector of a named ln phi property into ln fugacities through LnFugFromLnFugCoef, and
 * registers the three packages' classes, which differ just in that name.
 */
#include "models/amines/KYRDIPALnFug.h"

#include <algorithm>

#include "models/LnFugFromLnFugCoef.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRDIPALnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRMDEALnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRUrea6LnFug, TOVProperty, TOVPropertyPackage, 0, 0);

void KYRDIPALnFug::Bind()
{
    if (package_ != nullptr) lnFugCoef_ = package_->GetPropertyByName(lnFugCoefName_);
}

double* KYRDIPALnFug::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr) return out;
    // The smaller count keeps the write inside both the package's compounds and this property's
    // own array.
    LnFugFromLnFugCoef(*package_, lnFugCoef_, out, std::min(package_->GetCompoundCount(), GetCompoundArrayLength()));
    return out;
}
