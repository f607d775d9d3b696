#pragma once
// ln fugacity coefficients of the physical-solvent Peng-Robinson equation on
// the shared cubic class, with a soft limit that bends values beyond +-145
// towards +-150 whatever the process-wide clamp (the family's clamp pair);
// its analytic derivatives (unlimited) take the family's own a(T) slope.
#include <string>

#include "models/cubic/CubicLnFugCoef.h"

class KYRPhysicalSolventLnFugCoef : public CubicLnFugCoef {
public:
    KYRPhysicalSolventLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    // The flashes take each phase type's ln phi from its own evaluation.
    bool LnPhiOfBothTypes(double*, double*) override { return false; }
    bool LnPhiOfType(int, double*) override { return false; }
    bool LnPhiOfBothTypesOf(int, int, const double*, double*, double*) override { return false; }

    // 150 - 725/v above 145, -150 - 725/v below -145, v in between: the
    // smooth clamp of the family's pair.
    static double SoftLimit(double v);
};

// da/dT of the mixture and d(a_i)/dT of each compound (into dadT, when not
// null) at the package state of the object's alpha and matrix.
double AMixTemperatureDerivative(KYRPhysicalSolventLnFugCoef& lnFugCoef, double* dadT);
