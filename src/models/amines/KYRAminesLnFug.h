#pragma once
// ln f and ln gamma of the Amine package, read from its ln phi class.
#include <string>

#include "properties/framework/TOVProperty.h"

class KYRAminesLnFug : public TOVProperty {
public:
    KYRAminesLnFug(TOVPropertyPackage* package, const std::string& name) : KYRAminesLnFug(package, name, "KYRAminesLnFugCoef") {}
    void Bind() override;
    double* CalculateVector() override;

protected:
    // The same over another family's ln phi class.
    KYRAminesLnFug(TOVPropertyPackage* package, const std::string& name, const char* lnFugCoefClass)
        : TOVProperty(package, name), lnFugCoefClass_(lnFugCoefClass)
    {
    }

private:
    const char* lnFugCoefClass_;
    TOVProperty* lnFugCoef_ = nullptr;
};

// ln gamma of each compound's molecular species: the "lng" result of the ln phi class.
class KYRAminesLnActCoef : public TOVProperty {
public:
    KYRAminesLnActCoef(TOVPropertyPackage* package, const std::string& name) : KYRAminesLnActCoef(package, name, "KYRAminesLnFugCoef") {}
    void Bind() override;
    double* CalculateVector() override;

protected:
    // The same over another family's ln phi class.
    KYRAminesLnActCoef(TOVPropertyPackage* package, const std::string& name, const char* lnFugCoefClass)
        : TOVProperty(package, name), lnFugCoefClass_(lnFugCoefClass)
    {
    }

private:
    const char* lnFugCoefClass_;
    TOVProperty* lnFugCoef_ = nullptr;
};
