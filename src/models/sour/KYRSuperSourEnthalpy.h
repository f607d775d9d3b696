#pragma once
// Enthalpy and Cp of the NH3 flue-gas package: the apparent enthalpy of
// the amine families with the flue-gas heat of absorption (CO2, NO2 and SO2
// taken up by aqueous ammonia).
#include <string>

#include "models/amines/KYRAminesEnthalpy.h"

class KYRSuperSourEnthalpy : public KYRAminesEnthalpy {
public:
    using KYRAminesEnthalpy::KYRAminesEnthalpy;
    double HeatOfAbsorption(const double* x) const override;
};

class KYRSuperSourCp : public KYRAminesCp {
public:
    KYRSuperSourCp(TOVPropertyPackage* package, const std::string& name)
        : KYRAminesCp(package, name, "KYRSuperSourEnthalpy")
    {
    }
};
