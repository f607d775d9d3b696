#pragma once
// Long-range electrostatic part of the electrolyte activity coefficients:
// Pitzer-Debye-Hueckel form on the mole-fraction scale, with the solvent's
// density and dielectric constant averaged over the solvent species.
#include <vector>

class PitzerDebyeHuckelTerm {
public:
    explicit PitzerDebyeHuckelTerm(int n);

    // ln gamma of every species at T (K) and true mole fractions x.
    void CalculateLnGamma(double temperature, const double* x);

    int speciesCount;
    std::vector<int> speciesType;
    std::vector<double> charge, chargeSquared, halfChargeSquared;
    std::vector<double> molarVolume;         // m3/mol
    std::vector<double> dielectricConstant;  // relative
    std::vector<double> lnGamma;

    double solventDensity = 0.0;  // mol/m3
    double mixtureDielectric = 0.0;
    double ionicStrength = 0.0;
    double debyeHuckelA = 0.0;

    const double avogadro = 6.022137e23;
    const double pi = 3.14159;
    const double vacuumPermittivity = 8.8541878e-12;
    const double boltzmann = 1.38066e-23;
    const double elementaryCharge = 1.602177e-19;
    const double closestApproach = 14.0;
};

// Charges, molar volumes (m3/mol), dielectric constants and type codes of
// the term's n species.
void SetElectrolyteSpeciesData(PitzerDebyeHuckelTerm& term, const double* charges, const double* molarVolumes,
                               const double* dielectricConstants, const int* types);
