/*
 * Registers the mechanical derivatives of the physical-solvent phase: the pressure slope,
 * isothermal compressibility, thermal expansion and speed of sound, each a cubic base class bound
 * to the family.
 */
#include "models/sour/KYRPhysicalSolventdPdVt.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventdVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
