#pragma once
// Default Peng-Robinson interaction parameters k_ij(T) = k0 + k1/T + k2 ln T
// for a compound pair, with the text naming the method used.
#include <string>

void EstimatePengRobinsonKij(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                             const std::string& casJ, std::string& method, double& k0, double& k1, double& k2,
                             double densityI, double densityJ, double boilingPointI, double boilingPointJ,
                             double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                             double criticalVolumeJ, double acentricI, double acentricJ, double criticalTI,
                             double criticalTJ);

double EstimateKijNishiumiAraiTakeuchi(const std::string& familyI, const std::string& familyJ,
                                       const std::string& casI, const std::string& casJ, std::string& method,
                                       double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                                       double criticalVolumeJ, double acentricI, double acentricJ);

double EstimateKijWonBaltatuWalker(const std::string& familyI, const std::string& casI, const std::string& casJ,
                                   std::string& method, double densityI, double densityJ, double boilingPointI,
                                   double boilingPointJ, double criticalTI, double criticalTJ);

// The rules for a pair of which exactly one is a hydrocarbon and the other a
// light gas, water, a glycol, methanol or HF; false, leaving the method
// text, when the partner is none of these.
bool EstimateOneHydrocarbonKij(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                               const std::string& casJ, std::string& method, double& k0, double& k1, double& k2,
                               double densityI, double densityJ, double boilingPointI, double boilingPointJ,
                               double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                               double criticalVolumeJ, double acentricI, double acentricJ, double criticalTI,
                               double criticalTJ);

// 1 - (2 sqrt(Tc_i Tc_j) / (Tc_i + Tc_j))^0.27 for two hydrocarbons, "Gao et al. Method".
double EstimateKijGao(double criticalTI, double criticalTJ, std::string& method);
