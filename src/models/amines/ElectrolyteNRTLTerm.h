#pragma once
// Local-composition (NRTL) short-range part of the electrolyte activity
// coefficients. Solutes and ions are referred to infinite dilution in the
// solvent species; solvents and salts keep the pure-liquid reference.
#include <vector>

#include "models/amines/RowTable.h"

class ElectrolyteNRTLTerm {
public:
    // temperatureForm 1: tau = a + b/T + c/T^2 with trace species faded out
    // between 1e-20 and 1e-32; 0: tau = a + b/T + c ln T.
    ElectrolyteNRTLTerm(int n, int temperatureForm);

    void UpdateTemperature(double temperature);
    void LocalCompositionLnGamma(double* out, const double* x);
    void CalculateLnGamma(double temperature, const double* x);

    int speciesCount;
    int temperatureForm;
    std::vector<int> speciesType;
    RowTable tauA, tauB, tauC, alpha, tau, G;
    std::vector<double> lnGamma, lnGammaReference, referenceFractions;
    std::vector<double> sumG, sumGTau, xOverC, sOverC;

    const double fadeThreshold = 1e-20;
    const double cutoff = 1e-32;
    const double lnFadeThreshold;
    const double lnCutoff;
    const double presenceThreshold = 1e-38;
    double cachedTemperature = -12321.0;
};

// Types and the tau (constant, 1/T, third) and alpha matrices, copied as
// given: entry (i, j) belongs to tau_ij.
void SetElectrolytePairMatrices(ElectrolyteNRTLTerm& term, const int* types, const double* const* tauConstant,
                                const double* const* tauInverseT, const double* const* tauThird,
                                const double* const* alpha);
