#include "models/activity/ActivityLiquidLnFugCoef.h"

#include "models/activity/TovNonCondesableIdentifier.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

ActivityLiquidLnFugCoef::ActivityLiquidLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

ActivityLiquidLnFugCoef::~ActivityLiquidLnFugCoef() = default;

void ActivityLiquidLnFugCoef::BindLiquid()
{
    if (package_ == nullptr) return;
    casIndex_ = package_->GetStringConstantIndex("CASN");
    TOVProperty* henry = package_->GetPropertyByName("TovLnIncompressibleIdealHenryConstant");
    henryMatrix_ = henry != nullptr ? henry->GetMatrix() : nullptr;
    standardState_ = package_->GetStdProperty(kStdLnStandardStateFugacity);
    estimator_ = tov::CreatePairEstimator(*package_);
    structureIndex_ = package_->GetStringConstantIndex("UNIFACStructure");
    if (TOVProperty* vapourPressure = package_->GetStdProperty(kStdLnVaporPressure)) vapourPressure->SetActive(0);
}

void ActivityLiquidLnFugCoef::Refresh()
{
    if (package_ == nullptr) return;
    tov::FillNonCondensableFlags(*package_, casIndex_, nonCondensable_);
    n_ = static_cast<int>(nonCondensable_.size());
    Invalidate();
}

void ActivityLiquidLnFugCoef::ResetLiquid()
{
    henry_.Copy(henryMatrix_, n_);
    standardState0_.Reset(n_);
}

void ActivityLiquidLnFugCoef::OnCompoundDeleted(int) { Refresh(); }
void ActivityLiquidLnFugCoef::OnCompoundsExchanged(int, int) { Refresh(); }
void ActivityLiquidLnFugCoef::OnCompoundMoved(int, int) { Refresh(); }

std::string ActivityLiquidLnFugCoef::CompoundText(int index, int compound) const
{
    return index == kNotFound || package_ == nullptr ? std::string() : package_->CompoundStringValue(index, compound);
}

int ActivityLiquidLnFugCoef::CompoundCount() const { return package_ != nullptr ? package_->GetCompoundCount() : 0; }
