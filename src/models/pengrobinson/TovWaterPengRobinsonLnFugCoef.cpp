/*
 * Registers the family's ln fugacity coefficient class for creation through the object factory.
 */
#include "models/pengrobinson/TovWaterPengRobinsonLnFugCoef.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
