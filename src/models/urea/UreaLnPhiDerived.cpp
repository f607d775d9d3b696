/*
 * Derives one output vector from the ln phi property that Bind looks up, either straight from the
 * mixture or by evaluating each pure compound in turn. Bind must come first: without it lnPhi_ is
 * null and CalculateVector hands back its buffer unfilled. The work arrays follow the compound
 * count through the add and delete hooks.
 */
#include "models/urea/UreaLnPhiDerived.h"

#include <algorithm>
#include <cmath>

#include "properties/framework/CompositionRestorer.h"
#include "properties/framework/TOVPropertyPackage.h"

UreaLnPhiDerived::UreaLnPhiDerived(TOVPropertyPackage* package, const std::string& name, const char* lnPhiClass,
                                   Kind kind, double lnTrace)
    : TOVProperty(package, name), lnPhiClass_(lnPhiClass), kind_(kind), lnTrace_(lnTrace)
{
}

void UreaLnPhiDerived::Bind()
{
    // A second call keeps the pointer and arrays of the first.
    if (bound_ != 0) return;
    if (package_ != nullptr) lnPhi_ = package_->GetPropertyByName(lnPhiClass_);
    Resize();
    bound_ = 1;
}

void UreaLnPhiDerived::Resize()
{
    const size_t n = package_ != nullptr ? static_cast<size_t>(std::max(package_->GetStateArrayLength(), 0)) : 0;
    saved_.assign(n, 0.0);
    unit_.assign(n, 0.0);
    mixture_.assign(n, 0.0);
}

void UreaLnPhiDerived::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    Resize();
}

void UreaLnPhiDerived::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    Resize();
}

double* UreaLnPhiDerived::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || lnPhi_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    TOVPropertyPackage& p = *package_;
    // The shortest of the three lengths keeps each index below inside its array.
    const int n = std::min({p.GetCompoundCount(), GetCompoundArrayLength(), static_cast<int>(saved_.size())});
    const double* x = p.GetComposition();
    const double lnP = p.GetLnPressure();
    if (kind_ == kLnFug) {
        const double* phi = lnPhi_->CalculateVector();
        if (phi == nullptr) return out;
        for (int i = 0; i < n; ++i) out[i] = x[i] > 1e-38 ? lnP + std::log(x[i]) + phi[i] : lnTrace_;
        return out;
    }
    if (kind_ == kLnActCoef) {
        const double* phi = lnPhi_->CalculateVector();
        if (phi == nullptr) return out;
        // Copied because the pure-compound calls below go through the same property and may
        // overwrite its buffer.
        std::copy_n(phi, n, mixture_.begin());
    }
    std::copy_n(x, n, saved_.begin());
    std::fill(unit_.begin(), unit_.end(), 0.0);
    {
        tov::CompositionRestorer restore(p, saved_.data());
        for (int i = 0; i < n; ++i) {
            unit_[static_cast<size_t>(i)] = 1.0;
            p.SetComposition(unit_.data());
            const double* pure = lnPhi_->CalculateVector();
            const double lnPhiPure = pure != nullptr ? pure[i] : 0.0;
            out[i] = kind_ == kLnActCoef ? mixture_[static_cast<size_t>(i)] - lnPhiPure : lnP + lnPhiPure;
            // Zero again, or the next pass would evaluate a mixture instead of pure compound i +
            // 1.
            unit_[static_cast<size_t>(i)] = 0.0;
        }
    }
    // Must follow the inner block, whose end destroys the restorer and so brings back the mixture.
    lnPhi_->CalculateVector();
    // Back at the mixture under a new composition counter.
    RefreshStateStamps();
    return out;
}
