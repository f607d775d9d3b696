/*
 * Scores trial amounts by turning them into a temporary linear curve and comparing it with the
 * reference at eleven fractions. Taking exponentials and dividing by their total lets an optimiser
 * search unbounded logarithms while the amounts stay non-negative and sum to 1.
 */
#include "foundation/numerics/KYRDistillationCurveOF.h"

#include <cmath>

#include "foundation/numerics/KYRCurve.h"

KYRDistillationCurveOF::KYRDistillationCurveOF(KYRCurve* reference, int count, const double* boilingPoints)
    : reference_(reference), count_(count < 0 ? 0 : count), amounts_(count_, 0.0), boilingPoints_(boilingPoints)
{
}

double KYRDistillationCurveOF::Evaluate(const double* p)
{
    double total = 0.0;
    for (int k = 0; k < count_; ++k) {
        amounts_[k] = p[k] < kLogAmountFloor ? 0.0 : std::exp(p[k]);
        total += amounts_[k];
    }
    if (total > 0.0)
        for (double& a : amounts_) a /= total;

    KYRCurve local;
    double cumulative = 0.0;
    for (int k = 0; k < count_; ++k) {
        if (amounts_[k] <= 1e-6) continue;
        // Each component sits at the middle of its share: amounts 0.2, 0.3 and 0.5 give x = 0.1,
        // 0.35 and 0.75.
        local.addpoint(cumulative + amounts_[k] / 2.0, boilingPoints_[k]);
        cumulative += amounts_[k];
    }
    local.BuildInterpolation("LINEAR");

    double sum = 0.0;
    for (int i = 0; i <= 10; ++i) {
        const double fraction = 0.1 * i;
        const double difference = reference_->Evaluate(fraction) - local.Evaluate(fraction);
        sum += difference * difference;
    }
    return sum;
}
