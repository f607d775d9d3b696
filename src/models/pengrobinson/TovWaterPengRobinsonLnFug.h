#pragma once
// Fugacity wrappers of the water Peng-Robinson family: ln fugacities, and
// the shared cubic ln activity coefficients against the pure compounds and
// standard-state ln fugacities on the family's classes.
#include <string>

#include "models/cubic/CubicLnFug.h"
#include "properties/framework/TOVProperty.h"

// ln f_i = ln P + ln x_i + ln phi_i (kPa); x_i <= 1e-38 counts as ln 1e-38.
class TovWaterPengRobinsonLnFug : public CubicLnPhiSum {
public:
    using CubicLnPhiSum::CubicLnPhiSum;
    void Bind() override;
    double* CalculateVector() override;
};

// ln gamma_i = ln phi_i(mixture) - ln phi_i(pure i). Throws KYRException
// when binding without the family's ln phi.
class TovWaterPengRobinsonLnActCoef : public CubicLnActCoef {
public:
    TovWaterPengRobinsonLnActCoef(TOVPropertyPackage* package, const std::string& name)
        : CubicLnActCoef(package, name, std::string("TovWaterPengRobinsonLnFugCoef"))
    {
    }
    void Bind() override;
};

// ln f of each pure compound at the package T, P and phase type. Throws
// KYRException when binding without the family's ln f.
class TovWaterPengRobinsonLnStdStateFug : public CubicLnStdStateFug {
public:
    TovWaterPengRobinsonLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : CubicLnStdStateFug(package, name, std::string("TovWaterPengRobinsonLnFug"))
    {
    }
    void Bind() override;
};
