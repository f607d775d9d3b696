#pragma once
// Per-compound values from the state and the critical constants only: Wilson
// ideal K values and vapour partial pressures; and the pH of packages that
// have no speciation.
#include <string>

#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVProperty.h"

// K_i = (Pc_i / P) exp(5.42 (1 - Tc_i / T)), at every call.
class TovWilsonIdealKFactor : public TOVProperty {
public:
    TovWilsonIdealKFactor(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVPropertyPackage* owner_ = nullptr;
    int tcRow_ = kNotFound;
    int pcRow_ = kNotFound;
    RequiredConstants required_{"CriticalTemperature", "CriticalPressure"};
};

// x_i P in a vapour phase (phase type 0), zeros in any other.
class TovStdPartialPressure : public TOVProperty {
public:
    TovStdPartialPressure(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVPropertyPackage* owner_ = nullptr;
};

// Always -12321.
class TovUnknownpH : public TOVProperty {
public:
    TovUnknownpH(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVPropertyPackage* owner_ = nullptr;
};
