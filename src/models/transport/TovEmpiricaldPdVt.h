#pragma once
// Liquid pressure derivatives without an equation of state: (dP/dV)_T from
// the COSTALD compressed-liquid correction, the isothermal compressibility
// and the speed of sound built on it.
#include <string>

#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVProperty.h"

// (dP/dV)_T = -(B + P) / (C V), kPa kmol/m3, of the package's Volume.
// Above the mixture's pseudo-critical temperature COSTALD has no B; the
// liquid then takes the ideal-gas slope -P/V of its own volume.
class TovEmpiricaldPdVt : public TOVProperty {
public:
    TovEmpiricaldPdVt(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name)
    {
        requirements_ = &costald_;
    }
    void Bind() override;
    double CalculateScalar() override;

private:
    int tcRow_ = -12321, pcRow_ = -12321, omegaRow_ = -12321;
    int volumeIndex_ = -12321;
    // Also judged here: the class is mostly reached as a phase link.
    RequiredConstants costald_{"CriticalTemperature", "CriticalPressure", "AcentricFactor"};
};

// kappa = -1 / (V (dP/dV)_T), 1/kPa.
class TovEmpiricalIsothermalCompressibility : public TOVProperty {
public:
    TovEmpiricalIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name)
        : TOVProperty(package, name)
    {
    }
    void Bind() override;
    double CalculateScalar() override;

private:
    int volumeIndex_ = -12321;
    int dPdVIndex_ = -12321;
};

// sqrt(-1000 Cp V^2 (dP/dV)_T / (Cv MW)), m/s; -12321 for a negative radicand.
class TovEmpiricalSpeedOfSound : public TOVProperty {
public:
    TovEmpiricalSpeedOfSound(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

private:
    int volumeIndex_ = -12321, cpIndex_ = -12321, cvIndex_ = -12321, mwIndex_ = -12321, dPdVIndex_ = -12321;
};
