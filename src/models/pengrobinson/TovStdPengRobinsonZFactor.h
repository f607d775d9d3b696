#pragma once
// Peng-Robinson compressibility factor: the shared cubic Z factor with the
// family's default interaction parameters, its triangle-sweep attraction
// sums and its results kept in the package's evaluation hint. The names
// below are the ones the family's readers have always used.
#include <string>

#include "foundation/Constants.h"
#include "models/cubic/CubicZFactor.h"

class TovStdPengRobinsonZFactor final : public CubicZFactor {
public:
    static constexpr double kR = kGasConstant;

    TovStdPengRobinsonZFactor(TOVPropertyPackage* package, const std::string& name);

    const double* ConstantRowValues(int which, int n) { return ConstantRow(which, n); }
    TOVInteractionMatrix* GetKijMatrix() const { return matrix_; }
};
