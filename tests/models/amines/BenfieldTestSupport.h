#pragma once
// The "Benfield" package from its built-in text over the shipped database,
// potassium carbonate included, every compound added as the interface adds
// it (through the package's estimator).
#include <string>
#include <vector>

#include "flash/FlashPTTestSupport.h"

namespace benfieldtest {

// Water, CO2 and H2S, then K2CO3 (index 3).
struct System {
    explicit System(const std::string& folder)
        : s(folder, {"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Potassium Carbonate"}, "Benfield", true)
    {
    }
    flashtest::PrSystem s;
};

}  // namespace benfieldtest
