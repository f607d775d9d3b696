#pragma once
// The number texts of the assay records and results: a stored value read in
// the "C" locale, a result written 14 wide with 7 decimals (three-digit
// exponent), and the percentage bases of the amount texts.
#include <string>

#include "foundation/CLocale.h"

inline std::string Real14(double v) { return tov::CFormatExponent3(v, 14, 7); }
inline double Num(const std::string& text) { return tov::CAtof(text.c_str()); }
inline bool IsPercent(const std::string& basis)
{
    return basis == "VOLUMEPCT" || basis == "MASSPCT" || basis == "MOLEPCT";
}
