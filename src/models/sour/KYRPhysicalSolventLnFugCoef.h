#pragma once
// ln fugacity coefficients of the physical-solvent Peng-Robinson equation on
// the shared cubic class, with a soft limit that bends values beyond +-145
// towards +-150 whatever the process-wide clamp; its analytic derivatives
// (unlimited) take the family's own a(T) slope.
#include <string>

#include "models/cubic/CubicLnFugCoef.h"
#include "properties/framework/TOVProperty.h"

class KYRPhysicalSolventZFactor;

class KYRPhysicalSolventLnFugCoef : public CubicLnFugCoef {
public:
    KYRPhysicalSolventLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    // The flashes take each phase type's ln phi from its own evaluation.
    bool LnPhiOfBothTypes(double*, double*) override { return false; }
    bool LnPhiOfType(int, double*) override { return false; }
    bool LnPhiOfBothTypesOf(int, int, const double*, double*, double*) override { return false; }

    KYRPhysicalSolventZFactor* GetZFactor() const { return zFactor_; }
    TOVProperty* GetAlphaProperty() const { return alpha_; }
    int SqrtAcRow() const { return sqrtAcRow_; }
    TOVInteractionMatrix* GetKijMatrix() const;

    // 150 - 725/v above 145, -150 - 725/v below -145, v in between: the
    // smooth clamp of the default pair, fixed for this family.
    static double SoftLimit(double v);

private:
    KYRPhysicalSolventZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    int sqrtAcRow_ = kNotFound;
};

// da/dT of the mixture and d(a_i)/dT of each compound (into dadT, when not
// null) at the package state of the object's alpha and matrix.
double AMixTemperatureDerivative(KYRPhysicalSolventLnFugCoef& lnFugCoef, double* dadT);
