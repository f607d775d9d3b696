/*
 * Registers the volume, phase identity and density classes under their names; the API volume
 * refers to TovStdPengRobinsonVolume by that name, so the two must agree.
 */
#include "models/pengrobinson/TovStdPengRobinsonVolume.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonPhaseId, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonStableDensity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonAPIVolume, TOVProperty, TOVPropertyPackage, 0, 0);
