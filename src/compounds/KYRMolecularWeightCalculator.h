#pragma once
// Molecular weight of a chemical formula. The element table of the
// ideal-gas property family is not part of this library yet, so no formula
// is recognised and the result is always the missing marker.
#include <string>

class KYRMolecularWeightCalculator {
public:
    KYRMolecularWeightCalculator() = default;
    // -12321 when no element is parsed.
    double MolecularWeightOfFormula(const std::string& formula) const;
};
