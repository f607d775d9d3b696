#pragma once
// Per-compound ln Poynting correction of liquid fugacities,
// Vw_i (P - Psat_i) / (R T), with Vw the compound's WilsonMolarVolume and
// ln Psat from the package's LnVaporPressure, limited to +-150.
#include <string>

#include "properties/framework/TOVProperty.h"

class TovSimplePoynting : public TOVProperty {
public:
    TovSimplePoynting(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double* CalculateVector() override;
    // -R T^2 d(ln Poy_i)/dT at the package state, Vw_i (P - Psat_i + T
    // dPsat_i/dT): the enthalpy that goes with the term in a liquid's ln f.
    // -12321 where the vapour pressure gives no slope.
    double EnthalpyTerm(int i);

private:
    int volumeRow_ = -12321;
    int lnPsatIndex_ = -12321;
};
