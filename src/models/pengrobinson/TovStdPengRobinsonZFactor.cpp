/*
 * Registers the Peng-Robinson Z factor with the object factory and hands the shared cubic class
 * its family constants.
 */
#include "models/pengrobinson/TovStdPengRobinsonZFactor.h"

#include "properties/framework/CObjectFactory.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

TovStdPengRobinsonZFactor::TovStdPengRobinsonZFactor(TOVPropertyPackage* package, const std::string& name)
    : CubicZFactor(package, name, kPengRobinsonFamily)
{
}
