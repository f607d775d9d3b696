#pragma once
// Gas-water residual thermal properties: a truncated second-virial gas for
// the vapour; for the liquid, water's heat of vaporisation and a liquid
// density correlation. One calculator writes the six results, the classes
// of the standard properties read them.
#include <string>

#include "models/gaswater/KYRGasWaterZFactor.h"
#include "properties/framework/TOVProperty.h"

class KYRGasWaterThermal : public GasWaterKeyedProperty {
public:
    // Positions of the named results.
    enum Result { kEnthalpy = 0, kEntropy, kCp, kCv, kDPdV, kDVdT, kResultCount };

    KYRGasWaterThermal(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    // Writes the six named results; the scalar itself is -12321.
    double CalculateScalar() override;

private:
    int tcRow_ = kNotFound, pcRow_ = kNotFound, omegaRow_ = kNotFound;
    // What the vapour reads (the liquid is water's alone, whatever else is present).
    RequiredConstants vapourConstants_{"CriticalTemperature", "CriticalPressure", "AcentricFactor"};
};

// The classes a generation's thermal readers look up by name.
struct GasWaterFamily {
    const char* thermal;  // the class that writes the six named results
    const char* volume;
    const char* dPdVt;
    bool liquidMissing;   // the thermal results hold for the vapour only
};
inline constexpr GasWaterFamily kGasWaterFamily{"KYRGasWaterThermal", "KYRGasWaterVolume", "KYRGasWaterdPdVt",
                                                false};
inline constexpr GasWaterFamily kGasWaterMK2Family{"KYRGasWaterMK2ZFactor", "KYRGasWaterMK2Volume",
                                                   "KYRGasWaterMK2dPdVt", true};

// One named result of the family's thermal calculator.
class KYRGasWaterThermalResult : public TOVProperty {
public:
    KYRGasWaterThermalResult(TOVPropertyPackage* package, const std::string& name, int result,
                             const GasWaterFamily& family = kGasWaterFamily);
    void Bind() override;
    double CalculateScalar() override;

protected:
    double Evaluate();
    const GasWaterFamily& family_;
    TOVProperty* thermal_ = nullptr;
    int result_;
};

#define TOV_GAS_WATER_RESULT(Class, Result, Family)                                                    \
    class Class : public KYRGasWaterThermalResult {                                                    \
    public:                                                                                            \
        Class(TOVPropertyPackage* package, const std::string& name)                                    \
            : KYRGasWaterThermalResult(package, name, KYRGasWaterThermal::Result, Family)              \
        {                                                                                              \
        }                                                                                              \
    }

TOV_GAS_WATER_RESULT(KYRGasWaterEnthalpy, kEnthalpy, kGasWaterFamily);
TOV_GAS_WATER_RESULT(KYRGasWaterEntropy, kEntropy, kGasWaterFamily);
TOV_GAS_WATER_RESULT(KYRGasWaterCp, kCp, kGasWaterFamily);
TOV_GAS_WATER_RESULT(KYRGasWaterCv, kCv, kGasWaterFamily);
TOV_GAS_WATER_RESULT(KYRGasWaterdPdVt, kDPdV, kGasWaterFamily);
TOV_GAS_WATER_RESULT(KYRGasWaterdVdTp, kDVdT, kGasWaterFamily);
TOV_GAS_WATER_RESULT(KYRGasWaterMK2Enthalpy, kEnthalpy, kGasWaterMK2Family);
TOV_GAS_WATER_RESULT(KYRGasWaterMK2Entropy, kEntropy, kGasWaterMK2Family);
TOV_GAS_WATER_RESULT(KYRGasWaterMK2Cp, kCp, kGasWaterMK2Family);
TOV_GAS_WATER_RESULT(KYRGasWaterMK2Cv, kCv, kGasWaterMK2Family);
TOV_GAS_WATER_RESULT(KYRGasWaterMK2dPdVt, kDPdV, kGasWaterMK2Family);
TOV_GAS_WATER_RESULT(KYRGasWaterMK2dVdTp, kDVdT, kGasWaterMK2Family);

#undef TOV_GAS_WATER_RESULT

// -1 / (V dP/dV) with V of KYRGasWaterVolume.
class KYRGasWaterIsothermalCompressibility : public KYRGasWaterThermalResult {
public:
    KYRGasWaterIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name,
                                         const GasWaterFamily& family = kGasWaterFamily);
    void Bind() override;
    double CalculateScalar() override;

private:
    int volumeIndex_ = kNotFound;
};

// sqrt(-1000 (Cp / Cv) V^2 dP/dV / MW) with the package's Cp, Cv and MW.
class KYRGasWaterSpeedOfSound : public KYRGasWaterThermalResult {
public:
    KYRGasWaterSpeedOfSound(TOVPropertyPackage* package, const std::string& name,
                            const GasWaterFamily& family = kGasWaterFamily);
    void Bind() override;
    double CalculateScalar() override;

private:
    int volumeIndex_ = kNotFound, dPdVIndex_ = kNotFound;
    int cpIndex_ = kNotFound, cvIndex_ = kNotFound, mwIndex_ = kNotFound;
};

class KYRGasWaterMK2IsothermalCompressibility : public KYRGasWaterIsothermalCompressibility {
public:
    KYRGasWaterMK2IsothermalCompressibility(TOVPropertyPackage* package, const std::string& name)
        : KYRGasWaterIsothermalCompressibility(package, name, kGasWaterMK2Family)
    {
    }
};

class KYRGasWaterMK2SpeedOfSound : public KYRGasWaterSpeedOfSound {
public:
    KYRGasWaterMK2SpeedOfSound(TOVPropertyPackage* package, const std::string& name)
        : KYRGasWaterSpeedOfSound(package, name, kGasWaterMK2Family)
    {
    }
};
