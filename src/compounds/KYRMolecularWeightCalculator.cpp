#include "compounds/KYRMolecularWeightCalculator.h"

double KYRMolecularWeightCalculator::MolecularWeightOfFormula(const std::string&) const { return -12321.0; }
