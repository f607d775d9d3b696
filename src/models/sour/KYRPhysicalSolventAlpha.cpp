/*
 * Registers the physical-solvent alpha class, whose calculation is inherited from CubicAlpha.
 */
#include "models/sour/KYRPhysicalSolventAlpha.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventAlpha, TOVProperty, TOVPropertyPackage, 0, 0);
