/*
 * Measures how far each compound's solubility parameter lies from the mixture mean and turns the
 * squared distance into ln gamma. Bind finds the three constant columns by name; CalculateVector
 * then passes over the compounds twice, first for the mean and then for the deviations. values_
 * carries the molar volumes from the first pass to the second, which reads an entry before
 * overwriting it.
 */
#include "models/activity/TovRegularSolutionLnGamma.h"

#include <algorithm>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovRegularSolutionLnGamma, TOVProperty, TOVPropertyPackage, 0, 0);

void TovRegularSolutionLnGamma::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        mwIndex_ = package_->FindCompoundDoublePropIndex("MolecularWeight");
        densityIndex_ = package_->FindCompoundDoublePropIndex("LiquidDensity@298");
        deltaIndex_ = package_->FindCompoundDoublePropIndex("SolubilityParameter");
    }
    bound_ = 1;
}

double* TovRegularSolutionLnGamma::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    if (n <= 0 || !RefreshStamps(kDependsOnTemperature | kDependsOnComposition)) return out;
    const double* x = package_->GetComposition();
    if (x == nullptr) return out;
    // out holds the molar volumes until the mean is known.
    double volume = 0.0, weighted = 0.0;
    for (int j = 0; j < n; ++j) {
        out[j] = package_->CompoundDoubleValue(j, mwIndex_) / package_->CompoundDoubleValue(j, densityIndex_);
        volume += x[j] * out[j];
        weighted += x[j] * out[j] * package_->CompoundDoubleValue(j, deltaIndex_);
    }
    // An empty liquid (no volume) takes the plain mean, 0: every entry stays finite.
    const double mean = volume != 0.0 ? weighted / volume : 0.0;
    const double scale = 1.0 / (8.31439 * package_->GetTemperature());
    for (int i = 0; i < n; ++i) {
        // With a volume of 0.1, a parameter 2000 above the mean and T = 300, d is 63.2 and the
        // result 0.1 * 4000 / 2494.3 = 0.16.
        const double d = (package_->CompoundDoubleValue(i, deltaIndex_) - mean) * 0.031622777;
        out[i] = out[i] * d * d * scale;
    }
    return out;
}
