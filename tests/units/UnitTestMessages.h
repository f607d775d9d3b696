#pragma once
// The message of a unit system asked for anything before its tables loaded.

namespace unittest {

inline constexpr char kNotLoaded[] = "Missing Initialization() call or Initialization Failed";

}  // namespace unittest
