/*
 * Computes each compound's logarithmic Poynting correction and the enthalpy that belongs to it.
 * Both take the vapour pressure from the package's standard property and limit its logarithm
 * alike, so the enthalpy stays the derivative of the correction.
 */
#include "models/transport/TovSimplePoynting.h"

#include <algorithm>
#include <cmath>

#include "models/activity/TovLnAntoine5VapourPressure.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

void TovSimplePoynting::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    volumeRow_ = tov::DoubleRow(package_, "WilsonMolarVolume");
    lnPsatIndex_ = package_->GetStdPropertyIndex(tov::kStdLnVaporPressure);
    bound_ = 1;
}

double* TovSimplePoynting::CalculateVector()
{
    double* out = GetValueArray();
    if (!RefreshStamps(kDependsOnState) || out == nullptr || package_ == nullptr) return out;
    TOVProperty* lnPsat = package_->GetPropertyAt(lnPsatIndex_);
    const double* L = lnPsat != nullptr ? lnPsat->CalculateVector() : nullptr;
    const int nL = lnPsat != nullptr ? lnPsat->GetCompoundArrayLength() : 0;
    const double P = package_->GetPressure();
    const double RT = tov::kTransportR * package_->GetTemperature();
    for (int i = 0; i < GetCompoundArrayLength(); ++i) {
        if (L == nullptr || i >= nL) {
            out[i] = kUndefinedValue;
            continue;
        }
        const double l = std::clamp(L[i], -150.0, 150.0);
        // With a volume of 0.1, P = 1000, Psat = 100 and RT = 2500 the term is 0.1 x 900 / 2500 =
        // 0.036. It turns negative when P is below Psat.
        out[i] = tov::CompoundValue(package_, i, volumeRow_) * (P - std::exp(l)) / RT;
    }
    return out;
}

double TovSimplePoynting::EnthalpyTerm(int i)
{
    if (package_ == nullptr || i < 0) return kUndefinedValue;
    TOVProperty* lnPsat = package_->GetPropertyAt(lnPsatIndex_);
    const auto* antoine = dynamic_cast<TovLnAntoine5VapourPressure*>(lnPsat);
    // A missing property also ends here, since casting a null pointer gives null and the length is
    // then not read.
    if (antoine == nullptr || i >= lnPsat->GetCompoundArrayLength()) return kUndefinedValue;
    const double* L = lnPsat->CalculateVector();
    const double T = package_->GetTemperature();
    // A null vector makes the slope undefined, so the test below stops before it reads L[i].
    const double slope = L != nullptr ? antoine->LnPDT(i, T) : kUndefinedValue;
    const double vw = tov::CompoundValue(package_, i, volumeRow_);
    // Either marker, from a missing volume or vapour pressure, leaves no term.
    if (!IsUsableValue(slope) || !IsUsableValue(vw) || !IsUsableValue(L[i])) return kUndefinedValue;
    // Where CalculateVector clamps ln Psat the term is flat in Psat.
    const double l = std::clamp(L[i], -150.0, 150.0), psat = std::exp(l);
    // The slope is d(ln Psat)/dT, so psat times slope is dPsat/dT. With a volume of 0.1, P = 1000,
    // Psat = 100, T = 300 and a slope of 0.04, the result is 0.1 x (900 + 1200) = 210.
    return vw * (package_->GetPressure() - psat + (l == L[i] ? T * psat * slope : 0.0));
}
