#pragma once
// Small numeric and family services the Peng-Robinson classes share.
#include <string>

#include "foundation/SafeDivide.h"
// SmoothClamp and the process-wide ln phi clamp pair.
#include "properties/framework/FlashProcessOptions.h"

namespace tov {

// Family tests by two-letter code; false for an empty code.
bool IsAromaticFamily(const std::string& code);
bool IsNaphtheneFamily(const std::string& code);
// Non-empty code that is "AA" or a hydrocarbon family.
bool IsHydrocarbonFamily(const std::string& code);

}  // namespace tov
