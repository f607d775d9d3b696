#pragma once
// Small numeric and family services the Peng-Robinson classes share.
#include <string>

namespace tov {

// x inside [-e, e]; beyond, bent smoothly towards +-f (continuous at +-e).
double SmoothClamp(double x, double e, double f);

// Process-wide ln phi clamp settings (145 and 150 unless changed).
double LnPhiClampThreshold();
double LnPhiClampLimit();
void SetLnPhiClampSettings(double threshold, double limit);

// a / b, or a * exp(150) (negated for b < 0) when |b| <= exp(-150).
double SafeDivide(double a, double b);

// Family tests by two-letter code; false for an empty code.
bool IsAromaticFamily(const std::string& code);
bool IsNaphtheneFamily(const std::string& code);
// Non-empty code that is "AA" or a hydrocarbon family.
bool IsHydrocarbonFamily(const std::string& code);

}  // namespace tov
