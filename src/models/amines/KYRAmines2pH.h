#pragma once
// pH of an Amine2 liquid from the species activities its ln phi class
// publishes by name.
#include <string>

#include "properties/framework/TOVProperty.h"

class KYRAmines2pH : public TOVProperty {
public:
    KYRAmines2pH(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* lnFugCoef_ = nullptr;
};
