/*
 * Declares the volume property; the table family is fixed at construction, so the 1995 class adds
 * only a constructor.
 */
#pragma once
// Molar volume of a steam-table mixture phase from its Z factor, m3/kmol.
#include <string>

#include "models/steam/SteamModel.h"
#include "properties/framework/TOVProperty.h"

class KYRSteam97Volume : public TOVProperty {
public:
    KYRSteam97Volume(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97Volume(package, name, SteamTables::kIF97)
    {
    }
    ~KYRSteam97Volume() override;
    void Bind() override;
    double CalculateScalar() override;

protected:
    KYRSteam97Volume(TOVPropertyPackage* package, const std::string& name, SteamTables tables);

private:
    SteamTables tables_;
    TOVPropertyPackage* owner_ = nullptr;
    // An index, not a pointer: the sibling is fetched from the package again at each evaluation.
    // It stays kNotFound until Bind.
    int zIndex_ = kNotFound;
};

class KYRSteam95Volume : public KYRSteam97Volume {
public:
    KYRSteam95Volume(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97Volume(package, name, SteamTables::kIAPWS95)
    {
    }
};
