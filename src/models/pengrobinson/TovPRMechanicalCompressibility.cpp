/*
 * Answers with a fixed number for each of four model families, stored in scalarResult_ and
 * returned. No state, composition or compound data is read, so the result cannot change with them.
 */
#include "models/pengrobinson/TovPRMechanicalCompressibility.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovPRMechanicalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSRKMechanicalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovvdWMechanicalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovActivityMechanicalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);

double TovPRMechanicalCompressibility::CalculateScalar() { return scalarResult_ = kValue; }
double TovSRKMechanicalCompressibility::CalculateScalar() { return scalarResult_ = kValue; }
double TovvdWMechanicalCompressibility::CalculateScalar() { return scalarResult_ = kValue; }
// Callers must test for this marker before using the value in arithmetic.
double TovActivityMechanicalCompressibility::CalculateScalar() { return scalarResult_ = kUndefinedValue; }
