#pragma once
// Enthalpy, entropy, Cp and Cv of a steam-table mixture phase, and the same
// four as residual properties: every compound pure by Peng-Robinson with its
// ideal-gas properties, water from the family's steam tables where they
// answer, mixed by mole fraction with the ideal entropy of mixing. One
// calculating class fills five named results per pass; thin readers serve
// them as standard properties.
#include <string>

#include "models/steam/SteamModel.h"
#include "models/water/WaterPropertyRecord.h"
#include "properties/framework/TOVProperty.h"

class KYRSteam97Thermal : public TOVProperty {
public:
    enum NamedResult : int { kEnthalpy, kEntropy, kCp, kCv, kDa, kNamedResultCount };

    KYRSteam97Thermal(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97Thermal(package, name, SteamTables::kIF97, false)
    {
    }
    ~KYRSteam97Thermal() override;
    // Throws KYRException without the family's Z factor and alpha classes.
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Fills the named results; returns -12321.
    double CalculateScalar() override;

    int WaterSlot() const { return water_; }

    // Pure-compound Peng-Robinson residual H, S, Cp, Cv at Z, a, b, B and the
    // temperature derivatives of a.
    static void PengRobinsonResiduals(double Z, double a, double b, double B, double da, double d2a, double T,
                                      double P, double out[4]);

protected:
    KYRSteam97Thermal(TOVPropertyPackage* package, const std::string& name, SteamTables tables, bool residual);

private:
    void RefreshWater();
    // da/dT and d2a/dT2 of every compound into the package's work arrays;
    // returns the mixture sum of x_i da_i/dT.
    double ADerivatives(int n, const double* x, double* da, double* d2a);
    // Water's four values (H, S, Cp, Cv) from the steam tables, shifted to
    // the ideal-gas basis when the package asks; -12321 where none.
    void WaterValues(double T, double P, double Pw, int phase, int region, double out[4]);

    SteamTables tables_;
    bool residual_;
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    TOVProperty* idealH_ = nullptr;
    TOVProperty* idealS_ = nullptr;
    TOVProperty* idealCp_ = nullptr;
    int acRow_ = kNotFound, biRow_ = kNotFound, bRow_ = kNotFound, aiRow_ = kNotFound, casRow_ = kNotFound;
    int water_ = kNotFound;
    int firstResult_ = kNotFound;
    WaterPropertyRecord record_;
};

class KYRSteam95Thermal : public KYRSteam97Thermal {
public:
    KYRSteam95Thermal(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97Thermal(package, name, SteamTables::kIAPWS95, false)
    {
    }
};

// Residual (real minus ideal gas) values, no enthalpy-basis shift.
class KYRSteam97ResidualThermal : public KYRSteam97Thermal {
public:
    KYRSteam97ResidualThermal(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97Thermal(package, name, SteamTables::kIF97, true)
    {
    }

protected:
    KYRSteam97ResidualThermal(TOVPropertyPackage* package, const std::string& name, SteamTables tables)
        : KYRSteam97Thermal(package, name, tables, true)
    {
    }
};

class KYRSteam95ResidualThermal : public KYRSteam97ResidualThermal {
public:
    KYRSteam95ResidualThermal(TOVPropertyPackage* package, const std::string& name)
        : KYRSteam97ResidualThermal(package, name, SteamTables::kIAPWS95)
    {
    }
};

// Reader of one named result of the calculating class `role` of a family.
class SteamThermalReader : public TOVProperty {
public:
    SteamThermalReader(TOVPropertyPackage* package, const std::string& name, SteamTables tables, const char* role,
                       int result);
    ~SteamThermalReader() override;
    void Bind() override;
    double CalculateScalar() override;

private:
    SteamTables tables_;
    const char* role_;
    int result_;
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* thermal_ = nullptr;
};

#define TOV_STEAM_THERMAL_READER(ClassName, Tables, Role, Result)                  \
    class ClassName : public SteamThermalReader {                                  \
    public:                                                                        \
        ClassName(TOVPropertyPackage* package, const std::string& name)            \
            : SteamThermalReader(package, name, SteamTables::Tables, Role, Result) \
        {                                                                          \
        }                                                                          \
    }

TOV_STEAM_THERMAL_READER(KYRSteam97Enthalpy, kIF97, "Thermal", KYRSteam97Thermal::kEnthalpy);
TOV_STEAM_THERMAL_READER(KYRSteam97Entropy, kIF97, "Thermal", KYRSteam97Thermal::kEntropy);
TOV_STEAM_THERMAL_READER(KYRSteam97Cp, kIF97, "Thermal", KYRSteam97Thermal::kCp);
TOV_STEAM_THERMAL_READER(KYRSteam97Cv, kIF97, "Thermal", KYRSteam97Thermal::kCv);
TOV_STEAM_THERMAL_READER(KYRSteam97ResidualEnthalpy, kIF97, "ResidualThermal", KYRSteam97Thermal::kEnthalpy);
TOV_STEAM_THERMAL_READER(KYRSteam97ResidualEntropy, kIF97, "ResidualThermal", KYRSteam97Thermal::kEntropy);
TOV_STEAM_THERMAL_READER(KYRSteam97ResidualCp, kIF97, "ResidualThermal", KYRSteam97Thermal::kCp);
TOV_STEAM_THERMAL_READER(KYRSteam97ResidualCv, kIF97, "ResidualThermal", KYRSteam97Thermal::kCv);
TOV_STEAM_THERMAL_READER(KYRSteam95Enthalpy, kIAPWS95, "Thermal", KYRSteam97Thermal::kEnthalpy);
TOV_STEAM_THERMAL_READER(KYRSteam95Entropy, kIAPWS95, "Thermal", KYRSteam97Thermal::kEntropy);
TOV_STEAM_THERMAL_READER(KYRSteam95Cp, kIAPWS95, "Thermal", KYRSteam97Thermal::kCp);
TOV_STEAM_THERMAL_READER(KYRSteam95Cv, kIAPWS95, "Thermal", KYRSteam97Thermal::kCv);
TOV_STEAM_THERMAL_READER(KYRSteam95ResidualEnthalpy, kIAPWS95, "ResidualThermal", KYRSteam97Thermal::kEnthalpy);
TOV_STEAM_THERMAL_READER(KYRSteam95ResidualEntropy, kIAPWS95, "ResidualThermal", KYRSteam97Thermal::kEntropy);
TOV_STEAM_THERMAL_READER(KYRSteam95ResidualCp, kIAPWS95, "ResidualThermal", KYRSteam97Thermal::kCp);
TOV_STEAM_THERMAL_READER(KYRSteam95ResidualCv, kIAPWS95, "ResidualThermal", KYRSteam97Thermal::kCv);

#undef TOV_STEAM_THERMAL_READER
