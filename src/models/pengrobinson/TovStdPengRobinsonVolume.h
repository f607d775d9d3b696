#pragma once
// Molar volume, phase identity, stable-root density and the API volume of a
// Peng-Robinson phase, all formed from the Z factor's results.
#include <string>
#include <utility>

#include "properties/framework/TOVProperty.h"

namespace tov {

// Peng-Robinson liquid-like test: A/B at or above Omega_a/Omega_b and Z
// below (Zc/Omega_b) B. False for a non-positive B.
bool PengRobinsonIsLiquidLike(double Z, double A, double B);

}  // namespace tov

// V = Z R T / P in m3/kmol.
class TovStdPengRobinsonVolume : public TOVProperty {
public:
    TovStdPengRobinsonVolume(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

protected:
    // The same evaluation on another family's Z factor.
    TovStdPengRobinsonVolume(TOVPropertyPackage* package, const std::string& name, std::string zClass);

private:
    std::string zClass_ = "TovStdPengRobinsonZFactor";
    int zIndex_ = kNotFound;
};

// 1 for a liquid-like root, 0 otherwise; evaluated at every call.
class TovStdPengRobinsonPhaseId : public TOVProperty {
public:
    TovStdPengRobinsonPhaseId(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

protected:
    TovStdPengRobinsonPhaseId(TOVPropertyPackage* package, const std::string& name, std::string zClass);

private:
    std::string zClass_ = "TovStdPengRobinsonZFactor";
    TOVProperty* zFactor_ = nullptr;
};

// Mass density (kg/m3) of the root of lower Gibbs energy; the package phase
// type is moved to "stable" for the evaluation and put back.
class TovStdPengRobinsonStableDensity : public TOVProperty {
public:
    static constexpr int kStablePhaseType = 5;

    TovStdPengRobinsonStableDensity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

protected:
    TovStdPengRobinsonStableDensity(TOVPropertyPackage* package, const std::string& name, std::string zClass);

private:
    std::string zClass_ = "TovStdPengRobinsonZFactor";
    TOVProperty* zFactor_ = nullptr;
    TOVProperty* molWeight_ = nullptr;
};

// Liquids take the Rackett volume, other phases the cubic volume (the
// Peng-Robinson one unless a family names its own); -12321 when the property
// the phase needs is missing.
class TovStdPengRobinsonAPIVolume : public TOVProperty {
public:
    static constexpr int kLiquidPhaseType = 1;

    TovStdPengRobinsonAPIVolume(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

protected:
    TovStdPengRobinsonAPIVolume(TOVPropertyPackage* package, const std::string& name, const char* cubicVolume);

private:
    const char* cubicVolume_ = "TovStdPengRobinsonVolume";
    int volumeIndex_ = kNotFound;
    int rackettIndex_ = kNotFound;
};
