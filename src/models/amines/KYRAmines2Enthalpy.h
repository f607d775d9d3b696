#pragma once
// Enthalpy and Cp of the Amine2 package: the Amine package's apparent
// enthalpy and heat of absorption (they need no speciation). A liquid
// without a base, where no reaction runs, takes the H of its own ln phi
// (ln gamma plus the pure-liquid reference), so that both labels of one
// root give the H of the ln f the flash equilibrates on them.
#include <string>

#include "models/amines/KYRAminesEnthalpy.h"

class SpeciationLnFugCoef;

class KYRAmines2Enthalpy : public KYRAminesEnthalpy {
public:
    using KYRAminesEnthalpy::KYRAminesEnthalpy;
    void Bind() override;

protected:
    bool LiquidOfLnPhi(const double* x) override;

private:
    SpeciationLnFugCoef* speciation_ = nullptr;
};

class KYRAmines2Cp : public KYRAminesCp {
public:
    KYRAmines2Cp(TOVPropertyPackage* package, const std::string& name)
        : KYRAminesCp(package, name, "KYRAmines2Enthalpy")
    {
    }
};
