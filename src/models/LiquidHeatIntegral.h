#pragma once
// The enthalpy integral of a liquid Cp cubic, L(T) = l0 T + l1 T^2 + l2 T^3 +
// l3 T^4 (l_k the k-th Cp coefficient over k + 1). Below the fit's Tmin the
// cubic may turn (that of carbon dioxide goes negative below 178 K) and make
// a liquid lose heat as it warms, so there L goes on as a line with its value
// and slope at Tmin: the Cp held at its last fitted value.

// tLow at or below 0 (no Tmin given) leaves the cubic everywhere.
double LiquidHeatIntegral(const double l[4], double tLow, double T);
