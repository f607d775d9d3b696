#pragma once
// Gas-water residual thermal properties: a truncated second-virial gas for
// the vapour; for the liquid, water's heat of vaporisation and a liquid
// density correlation. One calculator writes the six results, the classes
// of the standard properties read them.
#include <string>

#include "models/gaswater/KYRGasWaterZFactor.h"
#include "properties/framework/TOVProperty.h"

class KYRGasWaterThermal : public TOVProperty {
public:
    // Positions of the named results.
    enum Result { kEnthalpy = 0, kEntropy, kCp, kCv, kDPdV, kDVdT, kResultCount };

    KYRGasWaterThermal(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Writes the six named results; the scalar itself is -12321.
    double CalculateScalar() override;

private:
    void FindKeys();
    int tcRow_ = kNotFound, pcRow_ = kNotFound, omegaRow_ = kNotFound;
    GasWaterKeys keys_;
};

// One named result of the package's KYRGasWaterThermal.
class KYRGasWaterThermalResult : public TOVProperty {
public:
    KYRGasWaterThermalResult(TOVPropertyPackage* package, const std::string& name, int result);
    void Bind() override;
    double CalculateScalar() override;

protected:
    double Evaluate();
    TOVProperty* thermal_ = nullptr;
    int result_;
};

#define TOV_GAS_WATER_RESULT(Class, Result)                                                            \
    class Class : public KYRGasWaterThermalResult {                                                    \
    public:                                                                                            \
        Class(TOVPropertyPackage* package, const std::string& name)                                    \
            : KYRGasWaterThermalResult(package, name, KYRGasWaterThermal::Result)                      \
        {                                                                                              \
        }                                                                                              \
    }

TOV_GAS_WATER_RESULT(KYRGasWaterEnthalpy, kEnthalpy);
TOV_GAS_WATER_RESULT(KYRGasWaterEntropy, kEntropy);
TOV_GAS_WATER_RESULT(KYRGasWaterCp, kCp);
TOV_GAS_WATER_RESULT(KYRGasWaterCv, kCv);
TOV_GAS_WATER_RESULT(KYRGasWaterdPdVt, kDPdV);
TOV_GAS_WATER_RESULT(KYRGasWaterdVdTp, kDVdT);

#undef TOV_GAS_WATER_RESULT

// -1 / (V dP/dV) with V of KYRGasWaterVolume.
class KYRGasWaterIsothermalCompressibility : public KYRGasWaterThermalResult {
public:
    KYRGasWaterIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    int volumeIndex_ = kNotFound;
};

// sqrt(-1000 (Cp / Cv) V^2 dP/dV / MW) with the package's Cp, Cv and MW.
class KYRGasWaterSpeedOfSound : public KYRGasWaterThermalResult {
public:
    KYRGasWaterSpeedOfSound(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    int volumeIndex_ = kNotFound, dPdVIndex_ = kNotFound;
    int cpIndex_ = kNotFound, cvIndex_ = kNotFound, mwIndex_ = kNotFound;
};
