/*
 * Gives the phase enthalpy as one scalar, taken straight from the ideal-gas property in the vapour
 * and built from a composition-weighted sum and a reactor factor in the liquid. Bind looks up the
 * source properties by name. The compound-list notices keep the carbon dioxide index and the
 * reactor's result buffer in step with the package, and the liquid sum relies on both.
 */
#include "models/activity/TovLemEnthalpy.h"

#include <algorithm>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovLemEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);

TovLemEnthalpy::TovLemEnthalpy(TOVPropertyPackage* package, const std::string& name) : ReactiveProperty(package, name)
{
}

void TovLemEnthalpy::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        residualEnthalpy_ = package_->GetPropertyByName("TovStdPengRobinsonEnthalpy");
        idealGasEnthalpy_ = package_->GetPropertyByName("TOVPolyEnthalpy");
        ionicHeatCapacity_ = package_->GetPropertyByName("KYRCrissCobbleCp");
        heatOfVaporisation_ = package_->GetPropertyByName("TovYawsDHV");
    }
    bound_ = 1;
}

void TovLemEnthalpy::UpdateCompoundList()
{
    // Reset first, so that a list without carbon dioxide does not keep the index of an earlier
    // one.
    carbonDioxide_ = kNotFound;
    const TovCasnTableEntry carbonDioxide[] = {{"124-38-9", &carbonDioxide_}};
    if (package_ != nullptr) package_->ResolveCompoundIndicesByCasnTable(carbonDioxide);
}

void TovLemEnthalpy::ResizeWorkArrays()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    reactorResult_.assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
}

void TovLemEnthalpy::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    UpdateCompoundList();
    bound_ = 1;
    ResizeWorkArrays();
}

void TovLemEnthalpy::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    UpdateCompoundList();
    bound_ = 1;
    ResizeWorkArrays();
}

// An exchange or a move leaves the number of compounds as it was, so the work array keeps its size
// and only the index is looked up again.
void TovLemEnthalpy::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    UpdateCompoundList();
    bound_ = 1;
}

void TovLemEnthalpy::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    UpdateCompoundList();
    bound_ = 1;
}

double TovLemEnthalpy::CalculateReactiveScalar()
{
    // Tested before the stamps are refreshed, so a missing source does not mark the state as
    // calculated.
    if (package_ == nullptr || idealGasEnthalpy_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    if (package_->GetPhaseType() == 0) return scalarResult_ = idealGasEnthalpy_->CalculateScalar();
    const int n = std::min(package_->GetCompoundCount(), static_cast<int>(reactorResult_.size()));
    const double* h = idealGasEnthalpy_->CalculateVector();
    const double* L = heatOfVaporisation_ != nullptr ? heatOfVaporisation_->CalculateVector() : nullptr;
    const double* x = package_->GetComposition();
    ReactorProperty* reactor = package_->GetReactor();
    // The liquid needs the reactor of record: without it the value is missing.
    if (h == nullptr || L == nullptr || x == nullptr || reactor == nullptr) return scalarResult_ = -12321.0;
    double s = 0.0;
    // An absent carbon dioxide has a negative index that no i equals, so every compound then uses
    // its own L. With x 0.5 and 0.5, h 1000 and 2000, L 41000 and 40000, s is 0.5 * -40000 + 0.5 *
    // -38000 = -39000.
    for (int i = 0; i < n; ++i) s += x[i] * (h[i] - (i == carbonDioxide_ ? kCarbonDioxideHeatOfVaporisation : L[i]));
    // The call both fills the work array and returns the factor for s; a factor of 1.02 turns
    // -39000 into -39780.
    return scalarResult_ = reactor->CopyResultVector(reactorResult_.data()) * s;
}
