#pragma once
// How the flashes ask a package which compounds may seed a new phase: the
// vector of its "TovStartPhaseSplit" property read as integer flags at a
// liquid state, or every compound when the package lacks the property.
#include <span>

class TOVPropertyPackage;

// Sets the package to (P, T), phase type 1 (liquid) and composition x (one
// value per compound), and makes configuration 0 or 2 active when given
// (any other value keeps the active one); then writes flag i (1 for a
// non-zero value of the property, else 0; 1 for all without it). Writes at
// most flags.size() entries and returns the number written.
int GetStartPhaseSplitFlags(TOVPropertyPackage& package, double P, double T, const double* x, int configuration,
                            std::span<int> flags);

// Present compounds (x_i > 1e-10) that are inside their limits at (P, T) when
// the package has "TovStartPhaseSplit", otherwise all present compounds; the
// number of present compounds goes to presentCount.
int CountStartPhaseSplitCompounds(const TOVPropertyPackage& package, double P, double T, const double* x,
                                  int& presentCount);
