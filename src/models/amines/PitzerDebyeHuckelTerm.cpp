/*
 * Computes the long-range ionic part of ln gamma for every species. SetElectrolyteSpeciesData must
 * fill the species arrays first; CalculateLnGamma then averages the solvent properties, forms the
 * ionic strength and the Debye-Hueckel parameter, and writes lnGamma. The intermediate results
 * stay in public members until the next call.
 */
#include "models/amines/PitzerDebyeHuckelTerm.h"

#include <algorithm>
#include <cmath>

#include "models/amines/SpeciationReactionList.h"

PitzerDebyeHuckelTerm::PitzerDebyeHuckelTerm(int n)
    : speciesCount(n), speciesType(n, 0), charge(n, 0.0), chargeSquared(n, 0.0), halfChargeSquared(n, 0.0),
      molarVolume(n, 0.0), dielectricConstant(n, 0.0), lnGamma(n, 0.0)
{
}

void SetElectrolyteSpeciesData(PitzerDebyeHuckelTerm& term, const double* charges, const double* molarVolumes,
                               const double* dielectricConstants, const int* types)
{
    for (int i = 0; i < term.speciesCount; ++i) {
        term.charge[i] = charges[i];
        term.chargeSquared[i] = charges[i] * charges[i];
        term.halfChargeSquared[i] = 0.5 * term.chargeSquared[i];
        term.molarVolume[i] = molarVolumes[i];
        term.dielectricConstant[i] = dielectricConstants[i];
        term.speciesType[i] = types[i];
    }
}

void PitzerDebyeHuckelTerm::CalculateLnGamma(double temperature, const double* x)
{
    double solventFraction = 0.0, dielectricSum = 0.0, volumeSum = 0.0, strength = 0.0;
    for (int i = 0; i < speciesCount; ++i) {
        if (speciesType[i] == kSpeciesSolvent) {
            solventFraction += x[i];
            dielectricSum += dielectricConstant[i] * x[i];
            volumeSum += molarVolume[i] * x[i];
        }
        strength += halfChargeSquared[i] * x[i];
    }
    // The 1e-38 keeps a solvent-free mixture from dividing by zero: the dielectric constant
    // becomes 0, and the branch below switches the term off.
    mixtureDielectric = dielectricSum / (solventFraction + 1e-38);
    solventDensity = 1.0 / (volumeSum / (solventFraction + 1e-38) + 1e-38);
    ionicStrength = strength;
    if (mixtureDielectric <= 0.0) {
        debyeHuckelA = 0.0;
    } else {
        // This is the Bjerrum length in metres. At 298.15 K and a dielectric constant of 78.4 it
        // is about 7.15e-10, and with a solvent volume of 1.8e-5 m3/mol debyeHuckelA comes to
        // about 2.92.
        const double bjerrum = elementaryCharge * elementaryCharge /
                               (4.0 * pi * vacuumPermittivity * mixtureDielectric * boltzmann * temperature);
        debyeHuckelA = std::sqrt(2.0 * pi * avogadro * solventDensity) * std::pow(bjerrum, 1.5) / 3.0;
    }
    const double rootI = std::sqrt(std::max(ionicStrength, 0.0));
    const double denominator = 1.0 + closestApproach * rootI;
    const double logTerm = std::log(denominator);
    const double strength15 = ionicStrength * rootI;
    for (int i = 0; i < speciesCount; ++i) {
        const double z2 = chargeSquared[i];
        // For an ionic strength of 0.01 the denominator is 2.4: a singly charged ion gets about
        // -0.166 A, and a neutral species, with z2 = 0, a small positive 0.00083 A. At zero
        // strength every entry is 0.
        lnGamma[i] = -debyeHuckelA * ((2.0 * z2 / closestApproach) * logTerm + (z2 * rootI - 2.0 * strength15) / denominator);
    }
}
