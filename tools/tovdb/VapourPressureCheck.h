#pragma once
// The build's check of the shipped vapour pressures. Every compound with a
// five-term correlation must give 101.325 kPa at its own normal boiling point
// within 0.3 % and follow the points of its source within their tolerance,
// unless vapour_pressure_exceptions.tsv names the compound and that check with
// its reason. An exception that is not needed is a breach too, so the list
// stays the list of real exceptions.
#include <string>

namespace tov {

inline constexpr const char* kVapourPressurePointsFile = "vapour_pressure_points.tsv";
inline constexpr const char* kVapourPressureExceptionsFile = "vapour_pressure_exceptions.tsv";
inline constexpr double kNormalBoilingPressureKPa = 101.325;
inline constexpr double kBoilingPointTolerance = 0.003;

// kPa from log10 P = A + B/T + C log10 T + D T + E T^2 (T in K).
double Antoine5LogPressure(const double (&coefficients)[5], double temperature);

// Checks compounds.tsv of sourceFolder against the two tables beside it.
// Returns false with every breach, one a line, in error.
bool CheckVapourPressures(const std::string& sourceFolder, std::string& error);

}  // namespace tov
