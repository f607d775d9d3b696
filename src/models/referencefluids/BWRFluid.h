#pragma once
// A pure reference fluid whose residual part is the modified BWR pressure
// equation. It is built like any pure fluid from its record; its pressure
// and density derivatives come straight from the equation's own routines.
#include "models/referencefluids/PureFluid.h"

class PureBWR;

class BWRFluid : public PureFluid {
public:
    // The BWR form, or null when the record gave another one.
    PureBWR* Equation() const;
    int dPdRhoAt(double T, double rho, double& value);
    int dPdTAt(double T, double rho, double& value);
};
