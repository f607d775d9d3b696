/*
 * Registers the standard Peng-Robinson ln phi, calculated by CubicLnFugCoef.
 */
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoef.h"

#include "properties/framework/CObjectFactory.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
