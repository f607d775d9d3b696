#pragma once
// Reading the optional arguments of the C exports and writing numbers into
// their log lines, shared by the exports and the instance methods.
#include <algorithm>
#include <climits>
#include <string>

#include "foundation/CLocale.h"
#include "interface/instance/CAPIInstance.h"

// The caller's value, or fallback for a null pointer.
inline long ValueOr(const long* value, long fallback) { return value != nullptr ? *value : fallback; }
inline double ValueOr(const double* value, double fallback) { return value != nullptr ? *value : fallback; }

// A caller's position, id, kind or handle where the library holds an int: a
// value past the int range becomes the nearest end of it, out of range of
// every position and id the library knows, so it is refused (or reads and
// writes nothing) as any other out-of-range value is, instead of being cut
// onto a valid one (2^32 + 1 is not 1).
inline int ClampedInt(long value)
{
    return static_cast<int>(std::clamp(value, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX)));
}
// Whether a caller's long fits the int the library holds (flags and other
// numbers where every int means something are refused when it does not).
inline bool FitsInt(long value) { return value >= INT_MIN && value <= INT_MAX; }

inline int IntOr(const long* value, int fallback) { return value != nullptr ? ClampedInt(*value) : fallback; }

// The caller's text in the current string mode; "" for a null pointer.
inline std::string CallerText(const char* text) { return text != nullptr ? ReadCallerString(text) : std::string(); }

// A whole number as the log lines write it.
inline std::string NumberText(long value) { return tov::CFormat("%ld", value); }
