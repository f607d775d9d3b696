#pragma once
// Constants that several model families share, beside the program-wide ones
// of foundation/Constants.h.

// -12321 as an index, row or species number: none found or not set.
inline constexpr int kAbsentIndex = -12321;

// ln 10 as the correlations round it; not the exact kLn10, so results built
// on it keep their digits.
inline constexpr double kLn10Rounded = 2.302585093;

// A mole fraction (or amount) at or below which a compound counts as absent;
// its ln is kLnAbsentFraction of foundation/Constants.h.
inline constexpr double kAbsentFraction = 1e-38;
