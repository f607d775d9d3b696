#pragma once
// Amounts of light compounds that reproduce the front of a TBP curve.
#include <string>
#include <vector>

struct LightEndsSlice {
    std::string family;
    double amount;
    double temperature;
};

// One amount per candidate, in the caller's order. Candidates of family
// "OIL" are estimated (simplex on the logarithms of their amounts) so that
// the cumulative amount against temperature follows that of the slices;
// they share 1 minus the amount the others hold. With sort true both lists
// are ordered by temperature first.
std::vector<double> EstimateLightEndsFromTBP(std::vector<LightEndsSlice> slices,
                                             const std::vector<LightEndsSlice>& candidates, bool sort);
