/*
 * Gives the molar volume as V = Z R T / P, asking the family's Z factor property for Z on each
 * call.
 */
#include "models/steam/KYRSteam97Volume.h"

#include "foundation/Constants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRSteam97Volume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95Volume, TOVProperty, TOVPropertyPackage, 0, 0);

KYRSteam97Volume::KYRSteam97Volume(TOVPropertyPackage* package, const std::string& name, SteamTables tables)
    : TOVProperty(package, name), tables_(tables)
{
}

KYRSteam97Volume::~KYRSteam97Volume() = default;

void KYRSteam97Volume::Bind()
{
    owner_ = package_;
    if (owner_ == nullptr) return;
    zIndex_ = owner_->GetPropertyIndex(steam::ClassName(tables_, "ZFactor"));
    bound_ = 1;
}

double KYRSteam97Volume::CalculateScalar()
{
    TOVProperty* z = owner_ != nullptr ? owner_->GetPropertyAt(zIndex_) : nullptr;
    // A sibling that cannot be fetched gives the marker instead of an exception.
    if (z == nullptr) return scalarResult_ = -12321.0;
    const double Z = z->CalculateScalar();
    // An undefined Z passes through unscaled. With Z = 0.9, T = 500 and P = 1000, V is about 3.74.
    scalarResult_ = Z == kUndefinedValue ? Z : Z * steam::kR * owner_->GetTemperature() / owner_->GetPressure();
    return scalarResult_;
}
