#pragma once
// Symmetric quadratic short-range part of the electrolyte activity
// coefficients: G^E/RT = -sum_i sum_j x_i x_j W_ij with W = A + B T + C T^2,
// T held inside its fitted range.
#include <vector>

#include "models/amines/RowTable.h"

class QuadraticInteractionTerm {
public:
    // temperatureForm 1 limits T to [273.15, 493.15] K, 0 to [273.15, 500] K.
    QuadraticInteractionTerm(int n, int temperatureForm);

    void UpdateTemperature(double temperature);
    void CalculateLnGamma(double temperature, const double* x);

    int speciesCount;
    int temperatureForm;
    RowTable constantTerm, secondTerm, thirdTerm, linearTerm, quadraticTerm;
    RowTable interaction;
    std::vector<double> weightedSum;
    std::vector<double> lnGamma;
    double cachedTemperature = -12321.0;
};

// Mirrors the upper triangle of each source into both halves of the term's
// five pair matrices (constant, two kept, linear, quadratic).
void SetElectrolyteSymmetricPairs(const double* const* constant, const double* const* second,
                                  const double* const* third, const double* const* linear,
                                  const double* const* quadratic, QuadraticInteractionTerm& term);
