#pragma once
// Second-generation gas-water model: the gas Z factor from a reduced-density
// equation whose residual enthalpy, entropy and heat capacities come from
// the same equation, so the gas's thermal results are consistent with it.
// The liquid is the first generation's water.
#include <string>

#include "models/gaswater/KYRGasWaterZFactor.h"

// One solve of the reduced-density equation at Tr, Ppr.
struct GasWaterMK2State {
    bool converged = false;
    double Z = -1.0;   // -1 without convergence in 30 iterates
    double r = 0.0;    // reduced density of the root
    double dF = 0.0;   // dF/dr at the root
};
GasWaterMK2State GasWaterMK2Solve(double Tr, double Ppr);

// Step d at reduced density r limited to r / 2 (to 2 from r <= 0).
double GasWaterMK2LimitStep(double d, double r);

// Residual enthalpy (kJ/kmol), entropy, Cp and Cv (kJ/(kmol K)) of a
// converged state at temperature T and reduced temperature Tr.
struct GasWaterMK2Residual {
    double H, S, Cp, Cv;
};
GasWaterMK2Residual GasWaterMK2Thermal(const GasWaterMK2State& s, double T, double Tr);

class KYRGasWaterMK2ZFactor : public GasWaterKeyedProperty {
public:
    // Named results, in the order of the first generation's thermal calculator.
    enum Result { kEnthalpy = 0, kEntropy, kCp, kCv, kDPdV, kDVdT, kResultCount };

    KYRGasWaterMK2ZFactor(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    // The vapour writes the six named results (-12321 without convergence);
    // the liquid's water Z leaves them as they are.
    double CalculateScalar() override;

private:
    int mwRow_ = kNotFound;
};
