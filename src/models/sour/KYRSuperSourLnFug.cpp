/*
 * Registers the ln f and ln gamma classes, which both name KYRSuperSourLnFugCoef as their source.
 */
#include "models/sour/KYRSuperSourLnFug.h"

#include "properties/framework/CObjectFactory.h"

TOV_REGISTER_CLASS(KYRSuperSourLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSuperSourLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
