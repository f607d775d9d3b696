#pragma once
// Joule-Thomson coefficient from the package's volume, dV/dT at constant P
// and Cp: (T V dV/dT - V) / Cp.
#include <string>

#include "properties/framework/TOVProperty.h"

class KYRJT : public TOVProperty {
public:
    KYRJT(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    // At every call. -12321 when the package serves one of the three with no
    // property; a Cp of 0 is divided as SafeDivide does.
    double CalculateScalar() override;

    static double Coefficient(double T, double V, double dVdT, double Cp);

private:
    TOVPropertyPackage* owner_ = nullptr;
    int volumeIndex_ = kNotFound;
    int dVdTIndex_ = kNotFound;
    int cpIndex_ = kNotFound;
};
