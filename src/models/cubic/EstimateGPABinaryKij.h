#pragma once
// Default GPA Peng-Robinson interaction parameter of a compound pair with the
// text naming its source: the natural-gas rule table for nitrogen, carbon
// dioxide, hydrogen sulfide, methane, ethane and propane with the paraffin,
// naphthene and aromatic classes, the Gao et al. rule for oil fractions and
// the generalised methods for the rest.
#include <string>

struct GPAKijCompound {
    const std::string& family;  // "ChemicalFamily" code; empty counts as "Unknown"
    const std::string& cas;
    double density;        // standard liquid density, kg/m3
    double boilingPoint;   // K
    double molecularWeight;
    double criticalVolume;
    double acentric;
    double criticalT;      // K
};

double EstimateGPABinaryKij(const GPAKijCompound& i, const GPAKijCompound& j, std::string& description);
