#pragma once
// Default binary parameters k_ij(T) = k0 + k1/T + k2 ln T of the
// physical-solvent Peng-Robinson equation for a compound pair, with the text
// naming the method: family rules for hydrocarbons, acid gases, water,
// hydrogen, glycols, methanol and HF, then the built-in solvent tables.
#include <string>

// What the estimates read of one compound.
struct PhysicalSolventKijCompound {
    std::string family;
    std::string cas;
    double density = -12321.0;  // standard liquid density, kg/m3
    double boilingPoint = -12321.0;
    double molecularWeight = -12321.0;
    double criticalVolume = -12321.0;
    double acentric = -12321.0;
    double criticalT = -12321.0;
};

void EstimateKijPhysicalSolvent(const PhysicalSolventKijCompound& i, const PhysicalSolventKijCompound& j, double& k0,
                                double& k1, double& k2, std::string& method);

// The table of the first solvent (in the fixed solvent order) that either
// compound is, searched for either CAS number, else that solvent's
// fallback; 0 with "No Estimation Method Available - Set to Zero" when
// neither applies or neither compound is a solvent.
void EstimateKijSolventTables(const std::string& familyI, const std::string& casI, const std::string& familyJ,
                              const std::string& casJ, double acentricI, double acentricJ, double& k0, double& k1,
                              double& k2, std::string& method);
