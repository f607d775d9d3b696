#pragma once
// Standard liquid density and volume of a mixture from the compounds'
// standard liquid volumes: rho = MW / sum x_i Vstd_i and V = MW / rho.
#include <string>

#include "properties/framework/TOVProperty.h"

class TovRackettIdealDensity : public TOVProperty {
public:
    TovRackettIdealDensity(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;
    // The standard liquid volume of each compound, m3/kmol.
    double* CalculateVector() override;

private:
    int molWeightIndex_ = -12321;
    TOVProperty* stdVolumes_ = nullptr;
};

class TovRackettIdealVolume : public TOVProperty {
public:
    TovRackettIdealVolume(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

    void Bind() override;
    double CalculateScalar() override;
    // The standard liquid volume of each compound, m3/kmol (the density
    // property's vector already holds it).
    double* CalculateVector() override;

private:
    int densityIndex_ = -12321;
    int molWeightIndex_ = -12321;
};
