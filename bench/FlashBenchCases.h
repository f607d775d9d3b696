#pragma once
// The natural-gas feeds the flash benchmarks share: 4 and 10 compounds
// inside the two-phase region and a stable single-phase gas.
#include <string>
#include <vector>

namespace benchsupport {

struct FlashCase {
    std::vector<std::string> names;
    std::vector<double> z;
    double P, T;
};

inline const FlashCase kFourTwoPhase{
    {"Methane", "Ethane", "Propane", "n-Butane"}, {0.6, 0.15, 0.15, 0.1}, 3000.0, 250.0};
inline const FlashCase kTenTwoPhase{{"Nitrogen", "Carbon Dioxide", "Methane", "Ethane", "Propane", "Isobutane",
                                     "n-Butane", "Isopentane", "n-Pentane", "n-Hexane"},
                                    {0.01, 0.02, 0.60, 0.10, 0.08, 0.04, 0.05, 0.03, 0.03, 0.04},
                                    4000.0,
                                    260.0};
inline const FlashCase kFourGas{{"Methane", "Ethane", "Propane", "n-Butane"}, {0.9, 0.06, 0.03, 0.01}, 3000.0, 300.0};

}  // namespace benchsupport
