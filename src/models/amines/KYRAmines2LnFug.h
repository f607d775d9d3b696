#pragma once
// ln f and ln gamma of the Amine2 package, read from its ln phi class.
#include <string>

#include "models/amines/KYRAminesLnFug.h"

class KYRAmines2LnFug : public KYRAminesLnFug {
public:
    KYRAmines2LnFug(TOVPropertyPackage* package, const std::string& name)
        : KYRAminesLnFug(package, name, "KYRAmines2LnFugCoef")
    {
    }
};

class KYRAmines2LnActCoef : public KYRAminesLnActCoef {
public:
    KYRAmines2LnActCoef(TOVPropertyPackage* package, const std::string& name)
        : KYRAminesLnActCoef(package, name, "KYRAmines2LnFugCoef")
    {
    }
};
