#include "models/activity/TovLemEnthalpy.h"

#include "properties/framework/TOVPropertyPackage.h"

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
