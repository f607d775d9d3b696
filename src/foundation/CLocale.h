#pragma once
// Number text in the "C" locale whatever locale the host has set: every
// number the library reads from or writes to text goes through here, never
// through plain printf/strtod/atof or an un-imbued stream.
#include <string>

namespace tov {

// printf-style formatting in the "C" locale.
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// strtod / strtol in the "C" locale. end (optional) receives the first
// character not used; leading white space is skipped as the C library does.
double CStrtod(const char* text, const char** end = nullptr);
long CStrtol(const char* text, const char** end = nullptr);

// atof / atol in the "C" locale: 0 when the text does not begin with a number.
inline double CAtof(const char* text) { return CStrtod(text); }
inline long CAtol(const char* text) { return CStrtol(text); }

// "%<width>.<precision>e" in the "C" locale with a signed exponent of at
// least three digits ("-1.2321000e+004" for -12321 at 14.7), the form of the
// stored oil, curve and report texts whatever the C library writes. CStrtod
// reads two- and three-digit exponents alike.
std::string CFormatExponent3(double value, int width, int precision);

// Default stream formatting of a double (six significant digits, "%g").
std::string FormatDefaultDouble(double value);

}  // namespace tov
