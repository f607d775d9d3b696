#pragma once
// Default SRK interaction parameter of a compound pair with the text naming
// its method: sulfur compounds with a hydrocarbon go to the Won-Baltatu-Walker
// correlation, water with a hydrocarbon takes 0.5, everything else 0.
#include <string>

double EstimateSRKBinaryKij(const std::string& familyI, const std::string& familyJ, const std::string& casI,
                            const std::string& casJ, std::string& description, double densityI, double densityJ,
                            double boilingPointI, double boilingPointJ, double criticalTI, double criticalTJ);
