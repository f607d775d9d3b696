#include "models/amines/KYRAmines2pH.h"

#include "models/amines/KYRAminespH.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRAmines2pH, TOVProperty, TOVPropertyPackage, 0, 0);

void KYRAmines2pH::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    lnFugCoef_ = package_->GetPropertyByName("KYRAmines2LnFugCoef");
    bound_ = 1;
}

double KYRAmines2pH::CalculateScalar()
{
    if (package_ == nullptr || lnFugCoef_ == nullptr) return -12321.0;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (GetPhaseIndex() == 0) return scalarResult_ = -12321.0;
    lnFugCoef_->CalculateVector();
    // Positions are looked up at every evaluation; a name the class does not
    // publish reads as activity -12321, which no branch accepts as an ion.
    double a[5];
    const char* names[5] = {"x_hco3", "x_hs", "x_h2o", "x_co2", "x_h2s"};
    for (int k = 0; k < 5; ++k) a[k] = lnFugCoef_->GetExtraResult(lnFugCoef_->FindExtraResult(names[k]));
    return scalarResult_ = AminepHFromActivities(package_->GetTemperature(), a[0], a[1], a[2], a[3], a[4], true);
}
