/*
 * Registers the Amine2 enthalpy and Cp, and sends liquids that the speciation class reports as
 * molecular-only down the inherited branch built on the slope of ln phi.
 */
#include "models/amines/KYRAmines2Enthalpy.h"

#include "models/amines/SpeciationLnFugCoef.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRAmines2Enthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRAmines2Cp, TOVProperty, TOVPropertyPackage, 0, 0);

void KYRAmines2Enthalpy::Bind()
{
    // Tested before the base call, because that call sets bound_ itself.
    if (bound_ != 0 || package_ == nullptr) return;
    KYRAminesEnthalpy::Bind();
    speciation_ = dynamic_cast<SpeciationLnFugCoef*>(package_->GetStdProperty(kStdLnFugacityCoefficient));
}

bool KYRAmines2Enthalpy::LiquidOfLnPhi(const double* x)
{
    return speciation_ != nullptr && speciation_->MolecularOnly(x);
}
