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

// A caller's index or handle as an int; values past the int range stay out
// of range instead of wrapping onto a valid one.
inline int IntOr(const long* value, int fallback)
{
    if (value == nullptr) return fallback;
    return static_cast<int>(std::clamp(*value, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX)));
}

// The caller's text in the current string mode; "" for a null pointer.
inline std::string CallerText(const char* text) { return text != nullptr ? ReadCallerString(text) : std::string(); }

// A whole number as the log lines write it.
inline std::string NumberText(long value) { return tov::CFormat("%ld", value); }
