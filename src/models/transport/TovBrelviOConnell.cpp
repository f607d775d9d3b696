/*
 * Fills a vector of partial molar volumes by evaluating the Rackett property repeatedly on the
 * package's own state. The mixture volume is taken first, then the composition is replaced by one
 * pure compound after another and put back. The pure volumes decide which compounds count as
 * solvents; the rest get a correlation in reduced density.
 */
#include "models/transport/TovBrelviOConnell.h"

#include <algorithm>
#include <cmath>

#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVPropertyPackage.h"

void TovBrelviOConnell::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    rackettIndex_ = package_->GetPropertyIndex("TovRackettVolume");
    vcRow_ = tov::DoubleRow(package_, "CriticalVolume");
    bound_ = 1;
}

double* TovBrelviOConnell::CalculateVector()
{
    double* out = GetValueArray();
    if (!RefreshStamps(kDependsOnState) || out == nullptr || package_ == nullptr) return out;
    TOVProperty* rackett = package_->GetPropertyAt(rackettIndex_);
    const int n = std::min(tov::StateCompoundCount(package_), GetCompoundArrayLength());
    if (rackett == nullptr || n <= 0) {
        for (int i = 0; i < GetCompoundArrayLength(); ++i) out[i] = kUndefinedValue;
        return out;
    }
    // The buffers span the whole state array, not just n, because the full composition is saved
    // and swapped.
    const size_t count = static_cast<size_t>(package_->GetStateArrayLength());
    if (saved_.size() != count) {
        saved_.assign(count, 0.0);
        unit_.assign(count, 0.0);
        pure_.assign(count, 0.0);
    }
    // Has to be read before the loop below overwrites the composition.
    const double Vmix = rackett->CalculateScalar();
    std::copy(package_->GetComposition(), package_->GetComposition() + count, saved_.begin());
    double d = 0.0;
    for (int i = 0; i < n; ++i) {
        std::fill(unit_.begin(), unit_.end(), 0.0);
        unit_[static_cast<size_t>(i)] = 1.0;
        package_->SetComposition(unit_.data());
        pure_[static_cast<size_t>(i)] = rackett->CalculateScalar();
        if (pure_[static_cast<size_t>(i)] > 0.0)
            d += tov::CompoundValue(package_, i, vcRow_) * saved_[static_cast<size_t>(i)];
    }
    package_->SetComposition(saved_.data());
    // Our own evaluation moved the composition counter; the result belongs
    // to the restored state.
    RefreshStamps(kDependsOnState);

    // No solvent is present, so there is no reduced density to work from and the critical volumes
    // stand in.
    if (d <= 0.0) {
        for (int i = 0; i < n; ++i) out[i] = tov::CompoundValue(package_, i, vcRow_);
        return out;
    }
    const double rho = std::clamp(d / Vmix, 1.5, 3.7);
    const double f = rho - 1.0;
    const double h = std::exp(2.089 * f * f - 0.42704 * f - 0.42367 * f * f * f);
    const double o =
        rho < 2.785 ? std::exp(2.12074 * rho - 2.4467) : std::exp(3.02214 - 1.87085 * rho + 0.71955 * rho * rho);
    // The lower clamp keeps f at 0.5 or more, where h is about 1.29, so h - 1 stays above zero
    // over the clamped range.
    const double l = Vmix / (h - 1.0);
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (pure_[k] > 0.0) {
            out[i] = pure_[k];
            continue;
        }
        const double Vc = tov::CompoundValue(package_, i, vcRow_);
        out[i] = l * (o / std::pow(d / Vc, 0.62) + 1.0);
    }
    return out;
}
