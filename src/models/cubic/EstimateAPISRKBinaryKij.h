#pragma once
// Default API SRK interaction parameter of a compound pair with the text
// naming its method: the refinery procedures for nitrogen, hydrogen sulfide
// and carbon dioxide with a hydrocarbon from the difference of the two
// solubility parameters, the sulfur compounds by Won-Baltatu-Walker, water
// with a hydrocarbon 0.5, hydrogen and hydrocarbon pairs 0.
#include <string>

// Solubility parameters in (cal/cm3)^0.5; -12321 marks a missing one, and a
// pair whose correlation needs it gets 0 "No Estimation Method Available -
// Set to Zero".
double EstimateAPISRKBinaryKij(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                               const std::string& casJ, std::string& description, double densityI,
                               double densityJ, double boilingPointI, double boilingPointJ, double criticalTI,
                               double criticalTJ, double solubilityI, double solubilityJ);

// Factor from (J/m3)^0.5 to (cal/cm3)^0.5.
inline constexpr double kSolubilityToCalCm3 = 0.00048888;
