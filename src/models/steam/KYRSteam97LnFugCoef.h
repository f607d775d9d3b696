#pragma once
// Fugacities of the water-decantation model: an ideal vapour, light gases
// dissolved in a water-rich liquid by Henry's law, water held at its
// solubility in a liquid that is not water-rich, the other compounds of such
// a liquid by Grayson-Streed (below 298.15 K critical temperature) or
// Raoult. Water's vapour pressure, liquid density and fugacity come from the
// family's steam tables.
#include <string>
#include <vector>

#include "models/steam/SteamModel.h"
#include "models/water/WaterPropertyRecord.h"
#include "properties/framework/TOVProperty.h"

// Rows of the light-gas table, water first.
enum SteamLightGas : int {
    kLightWater, kLightH2, kLightHe3, kLightHe, kLightNe, kLightAr, kLightKr, kLightXe, kLightN2, kLightO2,
    kLightCH4, kLightC2H6, kLightCO2, kLightH2S, kSteamLightGasCount
};

// One row: CAS number and the Henry's-law coefficients of
// T ln(kH/f_water) = A + B (rho_w - rho_c) + C T rho_w exp((273.15 - T)/50),
// valid up to tMax (K). Water, carbon dioxide and hydrogen sulfide carry
// their own forms (hasCoefficients false).
struct SteamLightGasRow {
    const char* cas;
    bool hasCoefficients;
    double A, B, C;
    double tMax;
};
const SteamLightGasRow& SteamLightGasTable(int row);

class KYRSteam97LnFugCoef : public TOVProperty {
public:
    KYRSteam97LnFugCoef(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97LnFugCoef(package, name, SteamTables::kIF97)
    {
    }
    ~KYRSteam97LnFugCoef() override;
    // Throws KYRException without the family's Z factor or a LnVaporPressure
    // standard property (the model cannot work without either).
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;

    int LightGasSlot(int row) const { return row >= 0 && row < kSteamLightGasCount ? light_[row] : kNotFound; }

    // ln nu of the Grayson-Streed liquid correlation at (Tr, Pr, omega) with
    // set 0 general, 1 methane, 2 hydrogen.
    static double GraysonStreedLnNu(int set, double Tr, double Pr, double omega);

protected:
    KYRSteam97LnFugCoef(TOVPropertyPackage* package, const std::string& name, SteamTables tables);

private:
    void RefreshSlots();
    double HenryLnPhi(int i, double T, double lnP, double lnf1, double rho1, double G) const;

    SteamTables tables_;
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* zFactor_ = nullptr;
    TOVProperty* lnVaporPressure_ = nullptr;
    int casRow_ = kNotFound, tcRow_ = kNotFound, pcRow_ = kNotFound, omegaRow_ = kNotFound;
    int light_[kSteamLightGasCount];
    WaterPropertyRecord record_;
    // Water's saturation terms at the last (T, P) they were made for.
    struct WaterTerms {
        double T = -1.0, P = -1.0, psat = 0.0, rho1 = 0.0, lnf1 = 0.0;
    } water_;
};

class KYRSteam95LnFugCoef : public KYRSteam97LnFugCoef {
public:
    KYRSteam95LnFugCoef(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97LnFugCoef(package, name, SteamTables::kIAPWS95)
    {
    }
};

// ln f_i = ln x_i + ln phi_i + ln P (ln x_i = -87.49823353 for x_i <= 1e-38).
class KYRSteam97LnFug : public TOVProperty {
public:
    KYRSteam97LnFug(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97LnFug(package, name, SteamTables::kIF97)
    {
    }
    ~KYRSteam97LnFug() override;
    void Bind() override;
    double* CalculateVector() override;

protected:
    KYRSteam97LnFug(TOVPropertyPackage* package, const std::string& name, SteamTables tables);

private:
    SteamTables tables_;
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* lnFugCoef_ = nullptr;
};

class KYRSteam95LnFug : public KYRSteam97LnFug {
public:
    KYRSteam95LnFug(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97LnFug(package, name, SteamTables::kIAPWS95)
    {
    }
};

// ln fugacity of each compound pure at the phase's T, P and phase type; the
// composition is restored (and the ln fugacity re-evaluated at it) after.
class KYRSteam97LnStdStateFug : public TOVProperty {
public:
    KYRSteam97LnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97LnStdStateFug(package, name, SteamTables::kIF97)
    {
    }
    ~KYRSteam97LnStdStateFug() override;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double* CalculateVector() override;

protected:
    KYRSteam97LnStdStateFug(TOVPropertyPackage* package, const std::string& name, SteamTables tables);

private:
    void Resize();

    SteamTables tables_;
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* lnFug_ = nullptr;
    std::vector<double> unit_, saved_;
};

class KYRSteam95LnStdStateFug : public KYRSteam97LnStdStateFug {
public:
    KYRSteam95LnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97LnStdStateFug(package, name, SteamTables::kIAPWS95)
    {
    }
};

// Zeros: the model has no activity coefficients.
class KYRSteam97LnActCoef : public TOVProperty {
public:
    KYRSteam97LnActCoef(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    ~KYRSteam97LnActCoef() override;
    void Bind() override;
    void OnCompoundAdded(int) override {}
    void OnCompoundDeleted(int) override {}
    double* CalculateVector() override;

private:
    TOVPropertyPackage* owner_ = nullptr;
};

class KYRSteam95LnActCoef : public KYRSteam97LnActCoef {
public:
    using KYRSteam97LnActCoef::KYRSteam97LnActCoef;
};
