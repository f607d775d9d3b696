#include "models/pengrobinson/TovStdPengRobinsonLnFugCoef.h"

#include <utility>

#include "models/cubic/CubicFamily.h"
#include "properties/framework/CObjectFactory.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

TovStdPengRobinsonLnFugCoef::TovStdPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : CubicLnFugCoef(package, name, kPengRobinsonFamily)
{
}

TovStdPengRobinsonLnFugCoef::TovStdPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name,
                                                         std::string alphaClass)
    : CubicLnFugCoef(package, name, kPengRobinsonFamily, std::move(alphaClass))
{
}
