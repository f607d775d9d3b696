/*
 * Registers the molar volume, phase identity and stable-density classes, whose constructors only
 * pass the physical-solvent family to the shared cubic bases.
 */
#include "models/sour/KYRPhysicalSolventVolume.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventPhaseId, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventStableDensity, TOVProperty, TOVPropertyPackage, 0, 0);
