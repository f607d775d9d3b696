#pragma once
// f(x) = (a - 2x)^2 (x + d) / ((c - x) (b - 2x)^2) - K, whose root is the
// carbamate extent of reaction of the urea enthalpy model. No state beyond
// the five constants its owner sets.
#include "foundation/numerics/TovRootFunction.h"

class TovCarbamateExtentOfReaction : public TovRootFunction {
public:
    double Evaluate(double x) override;

    double a = 0.0, b = 0.0, c = 0.0, d = 0.0, K = 0.0;
};
