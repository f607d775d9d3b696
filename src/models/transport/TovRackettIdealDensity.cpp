/*
 * Computes a mixture's standard liquid density and molar volume from the standard liquid volumes
 * of its compounds. The density reads those volumes through KYRStdLiqVolumePerCmp, weights them by
 * mole fraction and divides the mixture's molecular weight by the sum. The volume property looks
 * the density up by name and inverts it, so a change in the density reaches both. A missing input
 * travels along this chain as kUndefinedValue.
 */
#include "models/transport/TovRackettIdealDensity.h"

#include <algorithm>

#include "models/ModelConstants.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

void TovRackettIdealDensity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    molWeightIndex_ = package_->GetPropertyIndex("TovStdMolWeight");
    stdVolumes_ = package_->GetPropertyByName("KYRStdLiqVolumePerCmp");
}

// A reset package counter may count up to a value a stale stamp holds, so
// every compound change drops the cached density.
void TovRackettIdealDensity::OnCompoundAdded(int)
{
    // Bind leaves bound_ at 0, so its lookups repeat on each binding pass until the first compound
    // arrives and fixes them here.
    bound_ = 1;
    Invalidate();
}
void TovRackettIdealDensity::OnCompoundDeleted(int)
{
    Invalidate();
}
void TovRackettIdealDensity::OnCompoundsExchanged(int, int)
{
    Invalidate();
}
void TovRackettIdealDensity::OnCompoundMoved(int, int)
{
    Invalidate();
}

double* TovRackettIdealDensity::CalculateVector()
{
    double* out = GetValueArray();
    if (out == nullptr) return out;
    const double* v = stdVolumes_ != nullptr ? stdVolumes_->CalculateVector() : nullptr;
    const int n =
        std::min(GetCompoundArrayLength(), stdVolumes_ != nullptr ? stdVolumes_->GetCompoundArrayLength() : 0);
    for (int i = 0; i < GetCompoundArrayLength(); ++i) out[i] = v != nullptr && i < n ? v[i] : kUndefinedValue;
    return out;
}

// With fractions 0.5 and 0.5, volumes 0.02 and 0.04 m3/kmol and a molecular weight of 30, the sum
// is 0.03 and the density 1000 kg/m3.
double TovRackettIdealDensity::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const double* v = CalculateVector();
    const int n = std::min(tov::StateCompoundCount(package_), GetCompoundArrayLength());
    double sum = 0.0;
    bool missing = v == nullptr;
    for (int i = 0; v != nullptr && i < n; ++i) {
        const double x = tov::MoleFraction(package_, i);
        // Written as a negated comparison so that a NaN fraction is skipped as well.
        if (!(x > kAbsentFraction)) continue;
        // A present compound without a standard liquid volume leaves the
        // mixture without one.
        if (!(v[i] > 0.0)) missing = true;
        sum += x * v[i];
    }
    const double mw = tov::PropertyScalar(package_, molWeightIndex_);
    scalarResult_ = missing || mw == kUndefinedValue || !(sum > 0.0) ? kUndefinedValue : mw / sum;
    return scalarResult_;
}

void TovRackettIdealVolume::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    densityIndex_ = package_->GetPropertyIndex("TovRackettIdealDensity");
    molWeightIndex_ = package_->GetPropertyIndex("TovStdMolWeight");
    bound_ = 1;
}

// Keeps no stamps of its own and asks for both inputs on every call. The density is tested for
// zero before it divides.
double TovRackettIdealVolume::CalculateScalar()
{
    const double mw = tov::PropertyScalar(package_, molWeightIndex_);
    const double rho = tov::PropertyScalar(package_, densityIndex_);
    scalarResult_ = mw == kUndefinedValue || rho == kUndefinedValue || rho == 0.0 ? kUndefinedValue : mw / rho;
    return scalarResult_;
}

double* TovRackettIdealVolume::CalculateVector()
{
    double* out = GetValueArray();
    TOVProperty* density = package_ != nullptr ? package_->GetPropertyAt(densityIndex_) : nullptr;
    if (out == nullptr) return out;
    const double* v = density != nullptr ? density->CalculateVector() : nullptr;
    const int n = density != nullptr ? std::min(GetCompoundArrayLength(), density->GetCompoundArrayLength()) : 0;
    for (int i = 0; i < GetCompoundArrayLength(); ++i) out[i] = v != nullptr && i < n ? v[i] : kUndefinedValue;
    return out;
}
