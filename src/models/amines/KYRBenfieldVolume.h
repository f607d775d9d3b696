#pragma once
// Molar volume of the hot potassium carbonate package: the translated
// Peng-Robinson volume of the vapour; the Rackett volume of a liquid, taken
// per true mole when the liquid holds the carbonate chemistry.
#include <string>

#include "models/amines/BenfieldSpeciation.h"
#include "properties/framework/TOVProperty.h"

class KYRBenfieldVolume : public TOVProperty {
public:
    KYRBenfieldVolume(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* translated_ = nullptr;
    int rackettIndex_ = kNotFound;
    int casIndex_ = kNotFound;
    BenfieldCompounds compounds_;
};
