/*
 * Registers the Amine2 ln f and ln gamma classes as package properties.
 */
#include "models/amines/KYRAmines2LnFug.h"

#include "properties/framework/CObjectFactory.h"

TOV_REGISTER_CLASS(KYRAmines2LnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRAmines2LnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
