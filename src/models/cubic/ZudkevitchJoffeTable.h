#pragma once
// Fitted a(T) = R^2 (A0 + A1 t) and b(T) = R (B0 + B1 t), t = T - 311 K, of
// the six light compounds of the Zudkevitch-Joffe SRK (nitrogen, methane,
// carbon dioxide, ethane, hydrogen sulfide, propane).
#include <vector>

class TOVPropertyPackage;

namespace tov {

inline constexpr int kZudkevitchJoffeRows = 6;
// Fitted alpha up to here, the generalised one from kZudkevitchJoffeUpperT on,
// a linear blend in between.
inline constexpr double kZudkevitchJoffeFittedT = 423.15;
inline constexpr double kZudkevitchJoffeUpperT = 473.15;
// A fitted or stored co-volume of 0 or less enters the mixture as this.
inline constexpr double kZudkevitchJoffeMinimumB = 0.01;

double ZudkevitchJoffeA(int row, double T);
double ZudkevitchJoffeB(int row, double T);
// The co-volume of table row `row` at T, and its slope db/dT in *slope: the
// fit, except where it falls below 2 kZudkevitchJoffeMinimumB, from where a
// smooth join takes it to kZudkevitchJoffeMinimumB when the fit reaches 0
// (carried on, the propane fit nearly vanishes near 1213 K and gave liquids of
// 41,000 kg/m3). *curvature (when asked) gets d2b/dT2, not 0 only in the join.
double ZudkevitchJoffeCoVolume(int row, double T, double* slope, double* curvature = nullptr);

// Per package compound its table row, or -1; a later compound of the same
// CAS number takes the row over.
void ResolveZudkevitchJoffeRows(const TOVPropertyPackage& package, std::vector<int>& rowOf);

}  // namespace tov
