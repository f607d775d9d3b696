#include "models/pengrobinson/TovWaterPengRobinsonLnFug.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "models/pengrobinson/PackageStateGuard.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

TOVProperty* Require(TOVPropertyPackage* p, const std::string& who, const char* partner)
{
    TOVProperty* found = p != nullptr ? p->GetPropertyByName(partner) : nullptr;
    if (p != nullptr && found == nullptr)
        throw KYRException(who + " needs the property " + partner + ", which the package does not have");
    return found;
}

}  // namespace

void TovWaterPengRobinsonLnFug::Bind()
{
    if (bound_ != 0) return;
    lnPhi_ = Require(package_, Name(), "TovWaterPengRobinsonLnFugCoef");
    bound_ = 1;
}

double* TovWaterPengRobinsonLnFug::CalculateVector()
{
    double* out = values_.get();
    if (lnPhi_ == nullptr || out == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const double* lnphi = lnPhi_->CalculateVector();
    const double* x = package_->GetComposition();
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength(),
                            lnPhi_->GetCompoundArrayLength()});
    if (lnphi == nullptr || x == nullptr) return out;
    const double lnP = std::log(package_->GetPressure());
    for (int i = 0; i < n; ++i) out[i] = lnP + (x[i] <= 1e-38 ? kLnAbsentFraction : std::log(x[i])) + lnphi[i];
    return out;
}

void TovWaterPengRobinsonLnActCoef::Bind()
{
    if (bound_ != 0) return;
    lnPhi_ = Require(package_, Name(), "TovWaterPengRobinsonLnFugCoef");
    bound_ = 1;
}

void TovWaterPengRobinsonLnActCoef::Resize()
{
    const size_t n = static_cast<size_t>(package_ != nullptr ? std::max(package_->GetCompoundCount(), 0) : 0);
    saved_.assign(n, 0.0);
    mixture_.assign(n, 0.0);
    unit_.assign(n, 0.0);
}

void TovWaterPengRobinsonLnActCoef::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    Resize();
}

void TovWaterPengRobinsonLnActCoef::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    Resize();
}

double* TovWaterPengRobinsonLnActCoef::CalculateVector()
{
    double* out = values_.get();
    if (lnPhi_ == nullptr || out == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength(),
                            lnPhi_->GetCompoundArrayLength()});
    if (package_->GetComposition() == nullptr || n <= 0) return out;
    if (static_cast<int>(unit_.size()) != package_->GetCompoundCount()) Resize();
    const double* lnphi = lnPhi_->CalculateVector();
    if (lnphi == nullptr) return out;
    std::copy_n(lnphi, n, mixture_.data());
    {
        tov::PackageStateGuard guard(package_, saved_);
        std::fill(unit_.begin(), unit_.end(), 0.0);
        for (int i = 0; i < n; ++i) {
            unit_[i] = 1.0;
            package_->SetComposition(unit_.data());
            const double* pure = lnPhi_->CalculateVector();
            out[i] = pure != nullptr ? mixture_[i] - pure[i] : -12321.0;
            unit_[i] = 0.0;
        }
    }
    lnPhi_->CalculateVector();
    RefreshStateStamps();
    return out;
}

void TovWaterPengRobinsonLnStdStateFug::Bind()
{
    if (bound_ != 0) return;
    lnFug_ = Require(package_, Name(), "TovWaterPengRobinsonLnFug");
    lnFugIndex_ = package_->GetPropertyIndex("TovWaterPengRobinsonLnFug");
    bound_ = 1;
}

void TovWaterPengRobinsonLnStdStateFug::Resize()
{
    const size_t n = static_cast<size_t>(package_ != nullptr ? std::max(package_->GetCompoundCount(), 0) : 0);
    saved_.assign(n, 0.0);
    unit_.assign(n, 0.0);
}

void TovWaterPengRobinsonLnStdStateFug::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    Resize();
    // Finds, once, what the ln f read reaches, so an evaluation only looks.
    if (package_ != nullptr) package_->LackingConstantText(lnFugIndex_, nullptr, 0);
}

void TovWaterPengRobinsonLnStdStateFug::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    Resize();
}

double* TovWaterPengRobinsonLnStdStateFug::CalculateVector()
{
    double* out = values_.get();
    if (lnFug_ == nullptr || out == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength(),
                            lnFug_->GetCompoundArrayLength()});
    if (package_->GetComposition() == nullptr || n <= 0) return out;
    if (static_cast<int>(unit_.size()) != package_->GetCompoundCount()) Resize();
    {
        tov::PackageStateGuard guard(package_, saved_);
        std::fill(unit_.begin(), unit_.end(), 0.0);
        for (int j = 0; j < n; ++j) {
            unit_[j] = 1.0;
            package_->SetComposition(unit_.data());
            // A pure compound lacking a constant its ln f reads has no standard state.
            const bool lacking = !package_->LackingConstantText(lnFugIndex_, unit_.data(), n).empty();
            const double* lnf = lacking ? nullptr : lnFug_->CalculateVector();
            out[j] = lnf != nullptr ? lnf[j] : -12321.0;
            unit_[j] = 0.0;
        }
    }
    lnFug_->CalculateVector();
    RefreshStateStamps();
    return out;
}
