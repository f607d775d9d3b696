#pragma once
// The flash type numbers of the class table that several flash suites run
// their fluids through.

namespace flashtest {

inline constexpr int kPT = 0;
inline constexpr int kBubbleT = 2;
inline constexpr int kDewT = 3;
inline constexpr int kHV = 8;
inline constexpr int kPS = 9;
inline constexpr int kDynPH = 12;
inline constexpr int kTH = 16;

}  // namespace flashtest
