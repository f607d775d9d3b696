/*
 * Registers four volumetric property classes with the object factory; their calculations come from
 * the shared cubic classes that the header ties to the Peng-Robinson family.
 */
#include "models/pengrobinson/TovStdPengRobinsondPdVt.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsondPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsondVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
