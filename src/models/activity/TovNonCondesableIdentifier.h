#pragma once
// Which compounds the activity packages treat by Henry's law: a fixed list
// of light gases by CAS number. Every other compound (water, solvents,
// hypothetical compounds, oils) is condensable.
#include <cstdint>
#include <string>
#include <vector>

class TOVPropertyPackage;

class TovNonCondesableIdentifier {
public:
    virtual ~TovNonCondesableIdentifier() = default;
    // 1 when cas equals one of the light-gas CAS numbers exactly (hyphens
    // included), else 0.
    int IsNonCondensableCAS(const std::string& cas) const;
};

namespace tov {
// The same test without an identifier object.
bool IsNonCondensableCasNumber(const std::string& cas);
// One byte per compound of the package, 1 for a non-condensable compound by
// its string constant casIndex (the "CASN" row; -12321 reads the default text).
void FillNonCondensableFlags(const TOVPropertyPackage& package, int casIndex, std::vector<uint8_t>& flags);
}  // namespace tov
