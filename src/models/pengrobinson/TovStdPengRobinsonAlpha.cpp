/*
 * Registers the standard Peng-Robinson alpha, whose calculation is inherited from CubicAlpha.
 */
#include "models/pengrobinson/TovStdPengRobinsonAlpha.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonAlpha, TOVProperty, TOVPropertyPackage, 0, 0);
