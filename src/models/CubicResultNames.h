#pragma once
// Names of the extra results that the cubic Z factor and thermal classes of
// every family publish, in the order of their NamedResult enums; the other
// classes of a family find them by these names.

inline constexpr int kCubicZFactorResultCount = 6;
inline constexpr const char* kCubicZFactorResultNames[kCubicZFactorResultCount] = {"amix",  "bmix", "AStar",
                                                                                   "BStar", "smix", "SqrtAlpha"};

inline constexpr int kCubicThermalResultCount = 5;
inline constexpr const char* kCubicThermalResultNames[kCubicThermalResultCount] = {"Enthalpy", "Entropy", "Cp", "Cv",
                                                                                   "da"};
