#pragma once
// ln f and ln gamma of the Amine package, read from its ln phi class.
#include <string>

#include "properties/framework/TOVProperty.h"

class KYRAminesLnFug : public TOVProperty {
public:
    KYRAminesLnFug(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* lnFugCoef_ = nullptr;
};

// ln gamma of each compound's molecular species: the "lng" result of the ln phi class.
class KYRAminesLnActCoef : public TOVProperty {
public:
    KYRAminesLnActCoef(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* lnFugCoef_ = nullptr;
};
