#pragma once
// Text formatting of the regression's reports, in the "C" locale. Reals in
// exponent form carry a three-digit exponent on every platform
// ("%14.7e" of -12321 is "-1.2321000e+004"), so reports read the same
// wherever they were written.
#include <string>

namespace tov::regression {

// One real in an exponent conversion such as "%14.7e" or "%+12.5e", through
// the library's shared three-digit-exponent formatter.
std::string RealText(const char* spec, double value);

// printf-style: every %e / %E conversion goes through RealText, the others
// (d, i, ld, s, c, f, g, %) through the C library. Only those conversions.
std::string Format(const char* format, ...);

}  // namespace tov::regression
