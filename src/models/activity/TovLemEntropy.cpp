/*
 * Registers TovLemEntropy and TovLemCp as TOVProperty classes; their calculations come from the
 * sour-water bases.
 */
#include "models/activity/TovLemEntropy.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovLemEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovLemCp, TOVProperty, TOVPropertyPackage, 0, 0);
