#pragma once
// ln f and ln gamma of the NH3 flue-gas package, read from its ln phi class.
#include <string>

#include "models/amines/KYRAminesLnFug.h"

class KYRSuperSourLnFug : public KYRAminesLnFug {
public:
    KYRSuperSourLnFug(TOVPropertyPackage* package, const std::string& name)
        : KYRAminesLnFug(package, name, "KYRSuperSourLnFugCoef")
    {
    }
};

class KYRSuperSourLnActCoef : public KYRAminesLnActCoef {
public:
    KYRSuperSourLnActCoef(TOVPropertyPackage* package, const std::string& name)
        : KYRAminesLnActCoef(package, name, "KYRSuperSourLnFugCoef")
    {
    }
};
