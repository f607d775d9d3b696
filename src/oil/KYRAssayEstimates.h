#pragma once
// Density and molecular weight of a boiling slice by a named method, as the
// assay's boiling ranges and its MWESTIMATION option name them.
#include <string>

// Density (kg/m3) from the boiling point (K) and Watson K; -12321 for an
// unknown method.
double EstimateRangeDensity(double T, double K, const std::string& method);
// Molecular weight from the boiling point (K) and density (kg/m3); -12321
// for an unknown method.
double EstimateRangeMolecularWeight(double T, double d, const std::string& method);
// The same for the eight MWESTIMATION names; throws KYRException naming any
// other value, which would leave the slices without a molecular weight.
double SliceMolecularWeight(double T, double d, const std::string& method);
