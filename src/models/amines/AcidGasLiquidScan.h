#pragma once
// The acid-gas liquid as the amine solubility classes see it: water, the
// acid gases, sulfolane and the amines found by CAS text, with their
// fractions; and the acid gases' second virial coefficients.
#include <string>

class TOVPropertyPackage;

struct AcidGasLiquid {
    int water = -1, h2s = -1, co2 = -1, sulfolane = -1;
    double xW = 0.0, xH2S = 0.0, xCO2 = 0.0, xS = 0.0, xDIPA = 0.0, xMDEA = 0.0;
    double amineSum = 0.0;
    bool amine = false;

    // Water and an amine present, an acid gas present, 0.1 < x_w < 0.99 and
    // an acid-gas fraction above 1e-6: the range of the reacted and
    // solubility branches, which add their own amine condition.
    bool InAcidGasRange() const
    {
        return water >= 0 && amine && (co2 >= 0 || h2s >= 0) && xW > 0.1 && xW < 0.99 &&
               (xCO2 > 1e-6 || xH2S > 1e-6);
    }
};

// Each compound takes the first test it passes, in the order water, H2S,
// CO2, sulfolane, MEA/DEA/MDEA/DIPA; a later compound with the same CAS wins.
AcidGasLiquid ScanAcidGasLiquid(const TOVPropertyPackage& package, int casIndex, const double* x);

// Second virial coefficients, m3/kmol, T in K.
double CO2SecondVirial(double T);
double H2SSecondVirial(double T);
