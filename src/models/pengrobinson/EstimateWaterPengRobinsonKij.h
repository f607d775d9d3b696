#pragma once
// Default interaction parameters of the water Peng-Robinson family, k_ij(T) =
// k0 + k1/T + k2 ln T, with the text naming the method. Follows the standard
// estimator with the family's own rows for hydrogen, the sulfur compounds,
// mercury and carbon dioxide with glycerol.
#include <string>

void EstimateWaterPengRobinsonKij(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                                  const std::string& casJ, std::string& method, double& k0, double& k1, double& k2,
                                  double densityI, double densityJ, double boilingPointI, double boilingPointJ,
                                  double molecularWeightI, double molecularWeightJ, double criticalVolumeI,
                                  double criticalVolumeJ, double acentricI, double acentricJ, double criticalTI,
                                  double criticalTJ);
