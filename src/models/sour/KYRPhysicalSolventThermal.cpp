/*
 * Registers the physical-solvent thermal calculation and its four readers for enthalpy, entropy,
 * Cp and Cv, and binds the calculation to kPhysicalSolventFamily. The readers refer to it by the
 * string "KYRPhysicalSolventThermal", so the class name and that string must change together.
 */
#include "models/sour/KYRPhysicalSolventThermal.h"

#include "models/sour/KYRPhysicalSolventLnFug.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventThermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventCv, TOVProperty, TOVPropertyPackage, 0, 0);

KYRPhysicalSolventThermal::KYRPhysicalSolventThermal(TOVPropertyPackage* package, const std::string& name)
    : CubicThermal(package, name, kPhysicalSolventFamily)
{
}
