#pragma once
// Volumetric classes of the water Peng-Robinson family, formed from its Z
// factor: untranslated volume, (dP/dV)_T, (1/V)(dV/dT)_P, isothermal
// compressibility, speed of sound, phase identity and stable-root density.
#include <string>
#include <vector>

#include "models/cubic/CubicVolumetric.h"
#include "properties/framework/TOVProperty.h"

class TovWaterPengRobinsonZFactor;

namespace tov {
// Base of the classes that read the Z factor; Bind throws KYRException when
// the package has no TovWaterPengRobinsonZFactor.
class WaterPengRobinsonZReader : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;

protected:
    TovWaterPengRobinsonZFactor* zFactor_ = nullptr;
};
}  // namespace tov

// V = Z R T / P in m3/kmol.
class TovWaterPengRobinsonVolume : public tov::WaterPengRobinsonZReader {
public:
    using WaterPengRobinsonZReader::WaterPengRobinsonZReader;
    double CalculateScalar() override;
};

// (dP/dV)_T in kPa kmol/m3; -12321 when V <= b or a denominator is 0.
class TovWaterPengRobinsondPdVt : public tov::WaterPengRobinsonZReader {
public:
    using WaterPengRobinsonZReader::WaterPengRobinsonZReader;
    double CalculateScalar() override;
};

// kappa_T = 1/P + (dF/dP) / (Z dF/dZ) in 1/kPa.
class TovWaterPengRobinsonIsothermalCompressibility : public tov::WaterPengRobinsonZReader {
public:
    using WaterPengRobinsonZReader::WaterPengRobinsonZReader;
    double CalculateScalar() override;
};

// 1 for a liquid-like root, 0 otherwise; evaluated at every call.
class TovWaterPengRobinsonPhaseId : public tov::WaterPengRobinsonZReader {
public:
    using WaterPengRobinsonZReader::WaterPengRobinsonZReader;
    double CalculateScalar() override;
};

// (1/V)(dV/dT)_P in 1/K.
class TovWaterPengRobinsondVdTp : public tov::WaterPengRobinsonZReader {
public:
    using WaterPengRobinsonZReader::WaterPengRobinsonZReader;
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* thermal_ = nullptr;
};

// Mass density (kg/m3) of the root of lower Gibbs energy; the phase type is
// moved to 5 for the evaluation and put back on every way out.
class TovWaterPengRobinsonStableDensity : public tov::WaterPengRobinsonZReader {
public:
    using WaterPengRobinsonZReader::WaterPengRobinsonZReader;
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* molWeight_ = nullptr;
    std::vector<double> saved_;
};

// c = sqrt(-1000 (Cp/Cv) V^2 (dP/dV)_T / MW) in m/s with this family's
// untranslated volume and dP/dV; -12321 when an input is missing or the
// radicand is not positive.
class TovWaterPengRobinsonSpeedOfSound : public CubicSpeedOfSound {
public:
    TovWaterPengRobinsonSpeedOfSound(TOVPropertyPackage* package, const std::string& name)
        : CubicSpeedOfSound(package, name, kWaterPengRobinsonAlphaFamily)
    {
    }
    // Throws KYRException when the package lacks the family's volume or dP/dV.
    void Bind() override;
};
