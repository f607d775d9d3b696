#include "models/pengrobinson/TovWaterPengRobinsonLnFugCoef.h"

#include "foundation/KYRException.h"
#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

TovWaterPengRobinsonLnFugCoef::TovWaterPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : CubicLnFugCoef(package, name, kWaterPengRobinsonFamily)
{
}

void TovWaterPengRobinsonLnFugCoef::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    if (dynamic_cast<TovWaterPengRobinsonZFactor*>(package_->GetPropertyByName("TovWaterPengRobinsonZFactor")) ==
            nullptr ||
        package_->GetPropertyByName("TovWaterPengRobinsonAlpha") == nullptr)
        throw KYRException("TovWaterPengRobinsonLnFugCoef needs the properties TovWaterPengRobinsonZFactor and "
                           "TovWaterPengRobinsonAlpha, which the package does not have");
    CubicLnFugCoef::Bind();
}
