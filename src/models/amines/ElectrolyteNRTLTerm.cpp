/*
 * Computes the short-range ln gamma of each species with two runs of one routine. CalculateLnGamma
 * refreshes tau and G for the temperature, evaluates the real mixture, then a reference mixture in
 * which non-solvents are mere traces, and subtracts the second from the first for solutes and
 * ions. The pair matrices must be filled before the first evaluation, because tau and G are cached
 * by temperature alone.
 */
#include "models/amines/ElectrolyteNRTLTerm.h"

#include <cmath>

#include "foundation/BoundedExp.h"
#include "models/amines/SpeciationReactionList.h"

namespace {
bool IsUnsymmetric(int type)
{
    return type == kSpeciesSolute || type == kSpeciesCation || type == kSpeciesAnion || type == kSpeciesOtherSolute;
}
}  // namespace

ElectrolyteNRTLTerm::ElectrolyteNRTLTerm(int n, int form)
    : speciesCount(n), temperatureForm(form), speciesType(n, 0), tauA(n, n), tauB(n, n), tauC(n, n), alpha(n, n),
      tau(n, n), G(n, n), lnGamma(n, 0.0), lnGammaReference(n, 0.0), referenceFractions(n, 0.0), sumG(n, 0.0),
      sumGTau(n, 0.0), xOverC(n, 0.0), sOverC(n, 0.0), lnFadeThreshold(std::log(1e-20)), lnCutoff(std::log(1e-32))
{
}

void SetElectrolytePairMatrices(ElectrolyteNRTLTerm& term, const int* types, const double* const* tauConstant,
                                const double* const* tauInverseT, const double* const* tauThird,
                                const double* const* alpha)
{
    const int n = term.speciesCount;
    for (int i = 0; i < n; ++i) {
        term.speciesType[i] = types[i];
        for (int j = 0; j < n; ++j) {
            term.tauA[i][j] = tauConstant[i][j];
            term.tauB[i][j] = tauInverseT[i][j];
            term.tauC[i][j] = tauThird[i][j];
            term.alpha[i][j] = alpha[i][j];
        }
    }
}

void ElectrolyteNRTLTerm::UpdateTemperature(double temperature)
{
    if (temperature == cachedTemperature) return;
    const double third = temperatureForm == 1 ? 1.0 / (temperature * temperature) : std::log(temperature);
    for (int i = 0; i < speciesCount; ++i) {
        for (int j = 0; j < speciesCount; ++j) {
            tau[i][j] = tauA[i][j] + tauB[i][j] / temperature + tauC[i][j] * third;
            G[i][j] = BoundedExp(-alpha[i][j] * tau[i][j]);
        }
    }
    cachedTemperature = temperature;
}

void ElectrolyteNRTLTerm::LocalCompositionLnGamma(double* out, const double* x)
{
    const int n = speciesCount;
    // These column sums must be complete for every i before the second loop starts, since it reads
    // the ratios of all j.
    for (int i = 0; i < n; ++i) {
        double c = 0.0, s = 0.0;
        for (int j = 0; j < n; ++j) {
            c += G[j][i] * x[j];
            s += G[j][i] * tau[j][i] * x[j];
        }
        sumG[i] = c;
        sumGTau[i] = s;
        // An all-absent column has no local composition; it then adds nothing.
        xOverC[i] = c != 0.0 ? x[i] / c : 0.0;
        sOverC[i] = c != 0.0 ? s / c : 0.0;
    }
    for (int i = 0; i < n; ++i) {
        const double threshold = temperatureForm == 1 ? cutoff : presenceThreshold;
        if (x[i] <= threshold) {
            out[i] = 0.0;
            continue;
        }
        double l = sOverC[i];
        for (int j = 0; j < n; ++j) l += xOverC[j] * G[i][j] * (tau[i][j] - sOverC[j]);
        // The value fades linearly in ln x from full at 1e-20 to zero at 1e-32: x = 1e-26 gives
        // (-32 + 26) / (-32 + 20) = 0.5. Without it ln gamma would jump at the cutoff.
        if (temperatureForm == 1 && x[i] < fadeThreshold)
            l *= (lnCutoff - std::log(x[i])) / (lnCutoff - lnFadeThreshold);
        out[i] = l;
    }
}

void ElectrolyteNRTLTerm::CalculateLnGamma(double temperature, const double* x)
{
    UpdateTemperature(temperature);
    LocalCompositionLnGamma(lnGamma.data(), x);
    double solvents = 0.0;
    for (int i = 0; i < speciesCount; ++i)
        if (speciesType[i] == kSpeciesSolvent) solvents += x[i];
    for (int i = 0; i < speciesCount; ++i) {
        // Solvents keep their amounts; other present species get 1e-12, enough to pass the
        // thresholds yet too little to disturb the solvent. Absent ones stay 0 and so get a
        // reference of 0. The 1e-38 in the divisor covers a mixture without solvent.
        const double r = speciesType[i] == kSpeciesSolvent ? x[i] : (x[i] > presenceThreshold ? 1e-12 : 0.0);
        referenceFractions[i] = r / (solvents + 1e-38);
    }
    // This run overwrites the work arrays, so afterwards sumG, sumGTau and the ratios describe the
    // reference mixture, not x.
    LocalCompositionLnGamma(lnGammaReference.data(), referenceFractions.data());
    for (int i = 0; i < speciesCount; ++i)
        if (IsUnsymmetric(speciesType[i])) lnGamma[i] -= lnGammaReference[i];
}
