#include "models/LnFugFromLnFugCoef.h"

#include <cmath>

#include "foundation/Constants.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

void LnFugFromLnFugCoef(TOVPropertyPackage& package, TOVProperty* lnFugCoef, double* out, int n)
{
    if (lnFugCoef == nullptr || out == nullptr) return;
    const double* lnPhi = lnFugCoef->CalculateVector();
    const double* x = package.GetComposition();
    if (lnPhi == nullptr || x == nullptr) return;
    const double lnP = package.GetLnPressure();
    // A compound without ln phi has no ln f: the marker is no term of a sum.
    for (int i = 0; i < n; ++i)
        out[i] = IsMarkerValue(lnPhi[i]) ? kUndefinedValue
                                         : lnP + (x[i] <= 1e-38 ? kLnAbsentFraction : std::log(x[i])) + lnPhi[i];
}
