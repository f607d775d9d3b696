#pragma once
// ln fugacity of the DIPA, MDEA and Urea6 packages from their ln phi classes.
#include <string>

#include "properties/framework/TOVProperty.h"

class KYRDIPALnFug : public TOVProperty {
public:
    KYRDIPALnFug(TOVPropertyPackage* package, const std::string& name, const char* lnFugCoefName = "KYRDIPALnFugCoef")
        : TOVProperty(package, name), lnFugCoefName_(lnFugCoefName)
    {
    }

    // Looks the ln phi class up on every binding pass (the bound flag stays clear).
    void Bind() override;
    double* CalculateVector() override;

private:
    const char* lnFugCoefName_;
    TOVProperty* lnFugCoef_ = nullptr;
};

class KYRMDEALnFug : public KYRDIPALnFug {
public:
    KYRMDEALnFug(TOVPropertyPackage* package, const std::string& name)
        : KYRDIPALnFug(package, name, "KYRMDEALnFugCoef")
    {
    }
};

// Urea6's ln phi is its own class: its ln f follows that, not the plain
// Peng-Robinson ln f of the text it edits.
class KYRUrea6LnFug : public KYRDIPALnFug {
public:
    KYRUrea6LnFug(TOVPropertyPackage* package, const std::string& name)
        : KYRDIPALnFug(package, name, "KYRUrea6LnFugCoef")
    {
    }
};
