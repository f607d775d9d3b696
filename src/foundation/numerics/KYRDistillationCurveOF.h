#pragma once
// Objective of the composition fit: how far the boiling curve of trial
// pseudo-component amounts lies from a reference boiling curve.
#include <vector>

#include "foundation/numerics/TovObjectiveFunction.h"

class KYRCurve;

// Parameters at or below this (ln 1e-38) stand for an amount of zero.
inline constexpr double kLogAmountFloor = -87.49823353;

class KYRDistillationCurveOF : public TovObjectiveFunction {
public:
    // reference: boiling point against cumulative fraction; boilingPoints:
    // count values. Neither is owned.
    KYRDistillationCurveOF(KYRCurve* reference, int count, const double* boilingPoints);

    // p holds the logarithm of each amount. The amounts are normalised and
    // laid out as a cumulative curve (components of 1e-6 or less add no
    // point); the result is the sum of squared differences from the
    // reference at the fractions 0, 0.1, ..., 1.
    double Evaluate(const double* p) override;

private:
    KYRCurve* reference_;
    int count_;
    std::vector<double> amounts_;
    const double* boilingPoints_;
};
