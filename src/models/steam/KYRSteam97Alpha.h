#pragma once
// Peng-Robinson sqrt(alpha) of every compound of a steam-table mixture
// package: the acentric-factor form for ordinary compounds, the
// Mathias-Copeman form for nine special compounds (the exponential
// extrapolation above Tc, except for hydrogen and helium), with analytic
// first and second temperature derivatives. The vector is cached on the
// package's temperature counter.
#include <string>

#include "models/cubic/SpecialCompoundAlphaCoeffs.h"
#include "models/steam/SteamModel.h"
#include "properties/framework/TOVProperty.h"

class KYRSteam97Alpha : public TOVProperty {
public:
    KYRSteam97Alpha(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97Alpha(package, name, SteamTables::kIF97)
    {
    }
    ~KYRSteam97Alpha() override;

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;     // sqrt(alpha_i)
    double* CalculateVectorDT() override;   // d sqrt(alpha_i)/dT; also fills the second derivatives
    double* CalculateVectorDT2() override;  // d2 sqrt(alpha_i)/dT2

    // Compound index held by special slot s (SpecialAlphaSlot); -12321 when none.
    int SpecialIndex(int s) const { return s >= 0 && s < kSpecialAlphaSlotCount ? special_[s] : kNotFound; }

protected:
    KYRSteam97Alpha(TOVPropertyPackage* package, const std::string& name, SteamTables tables);

private:
    void RefreshSpecialCompounds();
    // Slot of compound i; -1 for an ordinary compound.
    int SlotOf(int i) const;
    void Evaluate(int i, double T, double& s, double& ds, double& d2s) const;

    SteamTables tables_;
    int tcRow_ = kNotFound, fwRow_ = kNotFound, casRow_ = kNotFound, omegaRow_ = kNotFound;
    int special_[kSpecialAlphaSlotCount];
    TOVPropertyPackage* owner_ = nullptr;
    int d2Result_ = kNotFound;
};

// The same alpha function in the IAPWS-95 family.
class KYRSteam95Alpha : public KYRSteam97Alpha {
public:
    KYRSteam95Alpha(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97Alpha(package, name, SteamTables::kIAPWS95)
    {
    }
};
