#pragma once
// The build's check of the shipped formation curves: a row's dHf(T) and
// dGf(T) = A + B T + C T^2 must give its own 298.15 K value
// (IdealGasEnthalpyOfFormation@298, IdealGasGibbsFreeEnergyOfFormation@298)
// within kFormationTolerance, and a row with A, B, C must have that value.
#include <string>

namespace tov {

inline constexpr double kFormationReferenceT = 298.15;
// kJ/kmol: the curves are fitted with the 298.15 K value held, so only
// rounding separates them from it.
inline constexpr double kFormationTolerance = 1.0;

// Checks compounds.tsv of sourceFolder. Returns false with every breach, one
// a line naming the compound, in error.
bool CheckFormationCurves(const std::string& sourceFolder, std::string& error);

}  // namespace tov
