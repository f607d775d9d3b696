#pragma once
// Number text of the flash debug logs, the default C-locale form, shared by
// the flash methods that write their iterations.
#include <string>

#include "foundation/CLocale.h"

inline std::string Num(double v) { return tov::FormatDefaultDouble(v); }
