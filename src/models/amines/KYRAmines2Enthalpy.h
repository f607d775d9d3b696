#pragma once
// Enthalpy and Cp of the Amine2 package: the Amine package's apparent
// enthalpy and heat of absorption (they need no speciation).
#include <string>

#include "models/amines/KYRAminesEnthalpy.h"

class KYRAmines2Enthalpy : public KYRAminesEnthalpy {
public:
    using KYRAminesEnthalpy::KYRAminesEnthalpy;
};

class KYRAmines2Cp : public KYRAminesCp {
public:
    KYRAmines2Cp(TOVPropertyPackage* package, const std::string& name)
        : KYRAminesCp(package, name, "KYRAmines2Enthalpy")
    {
    }
};
