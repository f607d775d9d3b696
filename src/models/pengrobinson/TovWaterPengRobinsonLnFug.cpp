/*
 * Gives the water Peng-Robinson family its logarithmic fugacities, activity coefficients and
 * standard-state fugacities. The fugacity class combines the family's ln phi vector with
 * composition and the logarithm of pressure. The other two only confirm in Bind that the family
 * property they need is present, then leave binding and calculation to the shared cubic classes.
 */
#include "models/pengrobinson/TovWaterPengRobinsonLnFug.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

void TovWaterPengRobinsonLnFug::Bind()
{
    if (bound_ != 0) return;
    BindLnPhi(package_ != nullptr ? tov::RequirePropertyByName(package_, Name(), "TovWaterPengRobinsonLnFugCoef")
                                  : nullptr);
    bound_ = 1;
}

double* TovWaterPengRobinsonLnFug::CalculateVector()
{
    double* out = values_.get();
    const double *lnphi = nullptr, *x = nullptr;
    int n = 0;
    // ReadLnPhi supplies the coefficients, fractions and count together; the output is filled only
    // when it succeeds.
    if (ReadLnPhi(lnphi, x, n)) LnFugacities(n, package_->GetLnPressure(), x, lnphi, out);
    return out;
}

void TovWaterPengRobinsonLnActCoef::Bind()
{
    if (bound_ != 0) return;
    // The result is dropped: the call only insists that the property is there before the shared
    // Bind runs.
    if (package_ != nullptr) tov::RequirePropertyByName(package_, Name(), "TovWaterPengRobinsonLnFugCoef");
    CubicLnActCoef::Bind();
}

void TovWaterPengRobinsonLnStdStateFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) tov::RequirePropertyByName(package_, Name(), "TovWaterPengRobinsonLnFug");
    CubicLnStdStateFug::Bind();
}
