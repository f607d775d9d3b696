#pragma once
// The numbers of the C interface that several host suites pass or expect:
// value ids, flash and phase types, a unit set and the markers. Host tests see
// only the public headers, so these stand here rather than in the library.
#include <limits>

namespace hosttest {

// Value ids of an object; the negative ones are the defining variables.
inline constexpr long kPressure = -1;
inline constexpr long kTemperature = -2;
inline constexpr long kPhaseType = -3;
inline constexpr long kComposition = -4;
inline constexpr long kLnFugacityCoefficient = 4;
inline constexpr long kLnActivityCoefficient = 5;
inline constexpr long kLnFugacity = 7;
inline constexpr long kEnthalpy = 8;
inline constexpr long kEntropy = 9;
inline constexpr long kCp = 10;

inline constexpr long kPT = 0;       // flash type
inline constexpr long kOverall = 6;  // phase type of a feed
inline constexpr long kMetricSet = 4;  // bar and degrees Celsius
inline constexpr long kCritical = 2;   // point kind of an envelope row

// What the library writes for a value it has not got.
inline constexpr double kMissing = -12321.0;
// A value the library never writes, to see which entries it left alone.
inline constexpr double kSentinel = 777.0;
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace hosttest
