#pragma once
// Default interaction parameters of the water Peng-Robinson family, k_ij(T) =
// k0 + k1/T + k2 ln T, with the text naming the method. Follows the standard
// estimator's rows with the family's own for hydrogen, the sulfur compounds,
// mercury and carbon dioxide with glycerol, and none for HF.
#include "models/pengrobinson/EstimatePengRobinsonKij.h"

PengRobinsonKijEstimate EstimateWaterPengRobinsonKij;
