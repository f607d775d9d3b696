/*
 * Computes a short-range contribution to ln gamma from a symmetric table of pair parameters that
 * depend on temperature. Load the pairs with SetElectrolyteSymmetricPairs before the first
 * CalculateLnGamma, because the interaction table is rebuilt only when the temperature changes.
 */
#include "models/amines/QuadraticInteractionTerm.h"

#include <algorithm>

QuadraticInteractionTerm::QuadraticInteractionTerm(int n, int form)
    : speciesCount(n), temperatureForm(form), constantTerm(n, n), secondTerm(n, n), thirdTerm(n, n),
      linearTerm(n, n), quadraticTerm(n, n), interaction(n, n), weightedSum(n, 0.0), lnGamma(n, 0.0)
{
}

void SetElectrolyteSymmetricPairs(const double* const* constant, const double* const* second,
                                  const double* const* third, const double* const* linear,
                                  const double* const* quadratic, QuadraticInteractionTerm& term)
{
    const double* const* sources[5] = {constant, second, third, linear, quadratic};
    RowTable* targets[5] = {&term.constantTerm, &term.secondTerm, &term.thirdTerm, &term.linearTerm,
                            &term.quadraticTerm};
    for (int k = 0; k < 5; ++k) {
        for (int i = 0; i < term.speciesCount; ++i) {
            // Just the diagonal and upper triangle of each source are read, then mirrored: [0][1]
            // fills both [0][1] and [1][0], and a source's [1][0] is ignored.
            for (int j = i; j < term.speciesCount; ++j) {
                (*targets[k])[i][j] = sources[k][i][j];
                (*targets[k])[j][i] = sources[k][i][j];
            }
        }
    }
}

void QuadraticInteractionTerm::UpdateTemperature(double temperature)
{
    if (temperature == cachedTemperature) return;
    const double upper = temperatureForm == 1 ? 493.15 : 500.0;
    // Outside the range the parameters freeze at its edge: with form 1, 520 K is evaluated as
    // 493.15 K.
    const double t = std::clamp(temperature, 273.15, upper);
    for (int i = 0; i < speciesCount; ++i)
        for (int j = 0; j < speciesCount; ++j)
            interaction[i][j] = constantTerm[i][j] + linearTerm[i][j] * t + quadraticTerm[i][j] * t * t;
    // Stores the temperature as asked, not the clamped one, so repeated calls at 520 K still match
    // and skip the rebuild.
    cachedTemperature = temperature;
}

void QuadraticInteractionTerm::CalculateLnGamma(double temperature, const double* x)
{
    UpdateTemperature(temperature);
    double q = 0.0;
    for (int i = 0; i < speciesCount; ++i) {
        double s = 0.0;
        for (int j = 0; j < speciesCount; ++j) s += interaction[i][j] * x[j];
        weightedSum[i] = s;
        q += x[i] * s;
    }
    // This is the derivative of an excess energy of -q, and the factor 2 relies on the table being
    // symmetric. With two species at 0.5 each and only a cross parameter of 0.5, both sums and q
    // are 0.25, so each ln gamma is -0.25.
    for (int i = 0; i < speciesCount; ++i) lnGamma[i] = q - 2.0 * weightedSum[i];
}
