#pragma once
// ln fugacity coefficients of the Peng-Robinson equation of state: the
// shared cubic ln phi on the Peng-Robinson family.
#include <string>

#include "models/cubic/CubicLnFugCoef.h"

class TovStdPengRobinsonLnFugCoef : public CubicLnFugCoef {
public:
    TovStdPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name);

protected:
    // A variant whose temperature derivatives follow the named alpha class
    // (its ln phi stays that of the Z factor's own alpha).
    TovStdPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name, std::string alphaClass);
};
