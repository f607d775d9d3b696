#pragma once
// Mechanical derivatives of a steam-table mixture phase: (dP/dV)_T, the
// volume expansivity and the isothermal compressibility as mole-fraction
// averages of the pure-compound Peng-Robinson values (water's from the steam
// tables where they answer), and the speed of sound.
#include <string>

#include "models/steam/SteamModel.h"
#include "models/water/WaterPropertyRecord.h"
#include "properties/framework/TOVProperty.h"

// What the three averaging classes share: the bound siblings, the
// per-compound rows and the water slot, refreshed on every compound-list
// notification.
class SteamMechanicalAverage : public TOVProperty {
public:
    ~SteamMechanicalAverage() override;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    int WaterSlot() const { return water_; }

protected:
    SteamMechanicalAverage(TOVPropertyPackage* package, const std::string& name, SteamTables tables);
    // Peng-Robinson value of compound i (Z, a, b, A, B at the state).
    virtual double CompoundValue(double Z, double a, double b, double A, double B, double T, double P) = 0;
    // Water's steam-table value; -12321 when the tables give none.
    virtual double WaterValue(double T, double P, int phase) = 0;
    // Called once per evaluation before the compound loop.
    virtual void Prepare() {}

    SteamTables tables_;
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* zFactor_ = nullptr;
    int aiRow_ = kNotFound, AiRow_ = kNotFound, BiRow_ = kNotFound, bRow_ = kNotFound, casRow_ = kNotFound;
    int water_ = kNotFound;
    WaterPropertyRecord record_;
};

class KYRSteam97dPdVt : public SteamMechanicalAverage {
public:
    KYRSteam97dPdVt(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97dPdVt(package, name, SteamTables::kIF97)
    {
    }

protected:
    KYRSteam97dPdVt(TOVPropertyPackage* package, const std::string& name, SteamTables tables)
        : SteamMechanicalAverage(package, name, tables)
    {
    }
    double CompoundValue(double Z, double a, double b, double A, double B, double T, double P) override;
    double WaterValue(double T, double P, int phase) override;
};

class KYRSteam95dPdVt : public KYRSteam97dPdVt {
public:
    KYRSteam95dPdVt(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97dPdVt(package, name, SteamTables::kIAPWS95)
    {
    }
};

class KYRSteam97dVdTp : public SteamMechanicalAverage {
public:
    KYRSteam97dVdTp(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97dVdTp(package, name, SteamTables::kIF97)
    {
    }
    void Bind() override;

protected:
    KYRSteam97dVdTp(TOVPropertyPackage* package, const std::string& name, SteamTables tables)
        : SteamMechanicalAverage(package, name, tables)
    {
    }
    void Prepare() override;
    double CompoundValue(double Z, double a, double b, double A, double B, double T, double P) override;
    double WaterValue(double T, double P, int phase) override;

private:
    TOVProperty* thermal_ = nullptr;
    double daMix_ = 0.0;
};

class KYRSteam95dVdTp : public KYRSteam97dVdTp {
public:
    KYRSteam95dVdTp(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97dVdTp(package, name, SteamTables::kIAPWS95)
    {
    }
};

class KYRSteam97IsothermalCompressibility : public SteamMechanicalAverage {
public:
    KYRSteam97IsothermalCompressibility(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97IsothermalCompressibility(package, name, SteamTables::kIF97)
    {
    }

protected:
    KYRSteam97IsothermalCompressibility(TOVPropertyPackage* package, const std::string& name, SteamTables tables)
        : SteamMechanicalAverage(package, name, tables)
    {
    }
    double CompoundValue(double Z, double a, double b, double A, double B, double T, double P) override;
    double WaterValue(double T, double P, int phase) override;
};

class KYRSteam95IsothermalCompressibility : public KYRSteam97IsothermalCompressibility {
public:
    KYRSteam95IsothermalCompressibility(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97IsothermalCompressibility(package, name, SteamTables::kIAPWS95)
    {
    }
};

// Water's speed of sound at its partial pressure in a vapour (the total
// pressure otherwise); -12321 in a phase without water.
class KYRSteam97SpeedOfSound : public TOVProperty {
public:
    KYRSteam97SpeedOfSound(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    ~KYRSteam97SpeedOfSound() override;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

private:
    TOVPropertyPackage* owner_ = nullptr;
    int water_ = kNotFound;
    WaterPropertyRecord record_;
};

// The mixture's speed of sound from its Cp, Cv, molar mass, volume and dP/dV.
class KYRSteam95SpeedOfSound : public TOVProperty {
public:
    KYRSteam95SpeedOfSound(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    ~KYRSteam95SpeedOfSound() override;
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVPropertyPackage* owner_ = nullptr;
    int cp_ = kNotFound, cv_ = kNotFound, mw_ = kNotFound, volume_ = kNotFound, dpdv_ = kNotFound;
};
