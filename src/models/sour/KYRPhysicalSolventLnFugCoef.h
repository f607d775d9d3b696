#pragma once
// ln fugacity coefficients of the physical-solvent Peng-Robinson equation from
// the Z factor's published mixing sums, with a soft limit that bends values
// beyond +-145 towards +-150.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class KYRPhysicalSolventZFactor;

class KYRPhysicalSolventLnFugCoef : public TOVProperty {
public:
    KYRPhysicalSolventLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    double* CalculateVector() override;

    KYRPhysicalSolventZFactor* GetZFactor() const { return zFactor_; }
    TOVProperty* GetAlphaProperty() const { return alpha_; }
    int SqrtAcRow() const { return sqrtAcRow_; }
    TOVInteractionMatrix* GetKijMatrix() const;

    // 150 - 725/v above 145, -150 - 725/v below -145, v in between.
    static double SoftLimit(double v);

private:
    TOVPropertyPackage* owner_ = nullptr;
    KYRPhysicalSolventZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    int sqrtAcRow_ = kNotFound;
    int bRow_ = kNotFound;
};

// da/dT of the mixture and d(a_i)/dT of each compound (into dadT, when not
// null) at the package state of the object's alpha and matrix.
double AMixTemperatureDerivative(KYRPhysicalSolventLnFugCoef& lnFugCoef, double* dadT);
