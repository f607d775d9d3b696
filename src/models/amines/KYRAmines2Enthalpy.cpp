#include "models/amines/KYRAmines2Enthalpy.h"

#include "properties/framework/CObjectFactory.h"

TOV_REGISTER_CLASS(KYRAmines2Enthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRAmines2Cp, TOVProperty, TOVPropertyPackage, 0, 0);
