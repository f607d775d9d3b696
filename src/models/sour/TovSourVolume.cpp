/*
 * Makes the sour-water volume class available to the object factory.
 */
#include "models/sour/TovSourVolume.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovSourVolume, TOVProperty, TOVPropertyPackage, 0, 0);
