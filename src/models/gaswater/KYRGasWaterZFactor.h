#pragma once
// Gas-water model: a natural gas described by its gravity and acid-gas and
// nitrogen contents over liquid water. The Z factor of the gas comes from a
// sour-gas pseudo-critical point and the Dranchuk-Abou-Kassem equation; the
// liquid is water, its density from the saturated liquid plus a compression
// term. Compounds are found by CAS number, never by position.
#include <string>

#include "properties/framework/TOVProperty.h"

// Names of the results that the thermal and MK2 Z factor classes publish,
// in the order of their Result enums.
inline constexpr int kGasWaterThermalResultCount = 6;
inline constexpr const char* kGasWaterThermalResultNames[kGasWaterThermalResultCount] = {
    "Enthalpy", "Entropy", "Cp", "Cv", "dpdvt", "dvdtp"};

// Positions of the key compounds (-12321 when absent).
struct GasWaterKeys {
    int water = TOVProperty::kNotFound;
    int co2 = TOVProperty::kNotFound;
    int h2s = TOVProperty::kNotFound;
    int n2 = TOVProperty::kNotFound;
    int nacl = TOVProperty::kNotFound;
    void Find(const TOVPropertyPackage& package);
};

// A gas-water property that holds key-compound slots: every change of the
// compound list drops its cache and finds the slots again.
class GasWaterKeyedProperty : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;

protected:
    // Runs after the slots are found again (per-compound arrays resize here).
    virtual void OnKeysFound() {}
    GasWaterKeys keys_;

private:
    void FindKeys();
};

// Pseudo-critical point of a sour natural gas (degrees Rankine, psia) from
// its gravity (air = 1) and the mole fractions of CO2, N2 and H2S.
double GasPseudoCriticalTemperature(double gravity, double yCO2, double yN2, double yH2S);
double GasPseudoCriticalPressure(double gravity, double yCO2, double yN2, double yH2S);

// Dranchuk-Abou-Kassem Z at reduced temperature and pressure; -12321 below
// Tpr 0.26, without convergence in 30 steps, or when neither pass ends on an
// acceptable root below Tpr 1.021705 (no value of another state is reused).
double DranchukAbouKassemZ(double Tpr, double Ppr);

// The liquid is water: its fits of density, viscosity and conductivity hold
// from the triple point (273.16 K) to the critical point (647.096 K); outside
// it the liquid has no values (the density fit turns negative near 200 K).
inline bool GasWaterLiquidInRange(double T) { return T >= 273.16 && T < 647.096; }

// Liquid water: Z from the saturated density and the compression term above
// the vapour pressure; -12321 outside GasWaterLiquidInRange.
double GasWaterLiquidZ(double T, double P);

// Gas gravity (air = 1) of the stored mole fractions less water, and the
// water-free fractions of CO2, N2 and H2S.
struct GasWaterGas {
    double gravity = 0.0, yCO2 = 0.0, yN2 = 0.0, yH2S = 0.0;
};
GasWaterGas GasWaterGasOf(const TOVPropertyPackage& package, const GasWaterKeys& keys, int mwRow);

class KYRGasWaterZFactor : public GasWaterKeyedProperty {
public:
    KYRGasWaterZFactor(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    int mwRow_ = kNotFound;
};

// V = Z R T / P with Z of the family's Z factor.
class KYRGasWaterVolume : public TOVProperty {
public:
    KYRGasWaterVolume(TOVPropertyPackage* package, const std::string& name,
                      const char* zFactorName = "KYRGasWaterZFactor");
    void Bind() override;
    double CalculateScalar() override;

private:
    const char* zFactorName_;
    int zIndex_ = kNotFound;
};

class KYRGasWaterMK2Volume : public KYRGasWaterVolume {
public:
    KYRGasWaterMK2Volume(TOVPropertyPackage* package, const std::string& name)
        : KYRGasWaterVolume(package, name, "KYRGasWaterMK2ZFactor")
    {
    }
};
