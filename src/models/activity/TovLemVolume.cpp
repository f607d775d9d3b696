/*
 * Passes on the molar volume of the translated Peng-Robinson property and keeps it until the state
 * changes. Separately, it tracks the positions of water and urea and a per-compound array, which
 * all four compound-list notices rebuild through one shared routine after the base class has
 * handled the notice.
 */
#include "models/activity/TovLemVolume.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovLemVolume, TOVProperty, TOVPropertyPackage, 0, 0);

TovLemVolume::TovLemVolume(TOVPropertyPackage* package, const std::string& name) : ReactiveProperty(package, name) {}

void TovLemVolume::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        translatedVolume_ = package_->GetPropertyByName("TovTranslatedPengRobinsonV");
    }
    bound_ = 1;
}

void TovLemVolume::UpdateCompoundList()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    // Zeroed even when the count is unchanged, since after an exchange or a move the old entries
    // would belong to other compounds.
    perCompound_.assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
    // Cleared before the search, because the table below holds pointers to these members and an
    // absent compound must read as not found.
    water_ = urea_ = kNotFound;
    const TovCasnTableEntry roles[] = {{"7732-18-5", &water_}, {"57-13-6", &urea_}};
    if (package_ != nullptr) package_->ResolveCompoundIndicesByCasnTable(roles);
}

void TovLemVolume::CompoundListChanged()
{
    UpdateCompoundList();
    bound_ = 1;
}

void TovLemVolume::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    CompoundListChanged();
}

void TovLemVolume::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    CompoundListChanged();
}

void TovLemVolume::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    CompoundListChanged();
}

void TovLemVolume::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    CompoundListChanged();
}

double TovLemVolume::CalculateReactiveScalar()
{
    // Returns the previous result and leaves the stamps alone, so the state is not marked as
    // calculated.
    if (package_ == nullptr || translatedVolume_ == nullptr) return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    scalarResult_ = translatedVolume_->CalculateScalar();
    return scalarResult_;
}
