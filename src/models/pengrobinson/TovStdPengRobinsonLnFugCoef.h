#pragma once
// ln fugacity coefficients of the Peng-Robinson equation of state: the
// shared cubic ln phi on the Peng-Robinson family.
#include "models/cubic/CubicBuiltOn.h"
#include "models/cubic/CubicLnFugCoef.h"

class TovStdPengRobinsonLnFugCoef : public tov::BuiltOn<CubicLnFugCoef, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};
