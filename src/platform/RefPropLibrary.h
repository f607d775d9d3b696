#pragma once
// The outside reference-fluid library behind the "KYRRefProp" package. This
// build carries no such library: the mixture set-up reports it as not
// available, so every compound change of that package is refused.
#include <string>
#include <vector>

namespace tov {

struct RefPropFluid {
    std::string casNumber;
    std::string name;
};

// Set-up codes the callers tell apart.
inline constexpr long kRefPropOk = 0;
inline constexpr long kRefPropNothingToSetUp = -191;
inline constexpr long kRefPropCannotOpenFile = 101;
inline constexpr long kRefPropFluidMissing = 777;

// Prepares the library for the mixture of the fluids, looking for its files
// in folder. -191 for an empty list; otherwise 101, as the library cannot
// be opened.
long SetupRefPropMixture(const std::vector<RefPropFluid>& fluids, const std::string& folder);

}  // namespace tov
