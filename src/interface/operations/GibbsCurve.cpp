/*
 * Samples the vapour and liquid branches at evenly spaced blends of two phases, then subtracts the
 * straight line joining the lower branch at each end. Calculate builds a trial composition in the
 * first half of the work row, and Evaluate keeps the vapour coefficients in the second half while
 * it obtains the liquid ones. The subtraction has to wait until both ends are known.
 */
#include "interface/operations/GibbsCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"

void GibbsCurve::Evaluate(FlashPkgAccess& access, const double* z, double P, double T, int engine, double& gv,
                          double& gl)
{
    const double* lnPhiV = access.CalcLnFugCoef(FlashPhase::kTypeVapour, nullptr, P, T, engine, z);
    if (lnPhiV == nullptr) throw std::runtime_error("The package has no fugacity coefficients");
    // The copy keeps the vapour values whatever the liquid call does to the array behind the first
    // pointer.
    double* keep = work_.data() + capacity_;
    std::copy(lnPhiV, lnPhiV + n_, keep);
    const double* lnPhiL = access.CalcLnFugCoef(FlashPhase::kTypeLiquid, nullptr, P, T, engine, z);
    if (lnPhiL == nullptr) throw std::runtime_error("The package has no fugacity coefficients");
    gv = 0.0;
    gl = 0.0;
    for (int i = 0; i < n_; ++i) {
        // An absent compound contributes the limit of z ln z, which is 0; computing it would give
        // 0 times minus infinity, a NaN.
        if (!(z[i] > 0.0)) continue;
        const double lnz = std::log(z[i]);
        gv += z[i] * (lnz + keep[i]);
        gl += z[i] * (lnz + lnPhiL[i]);
    }
}

int GibbsCurve::Calculate(FlashPkgAccess& access, const FlashPhase& first, const FlashPhase& second, int n,
                          double* positions, double* vapourCurve, double* liquidCurve, double start, double end)
{
    if (n < 2 || positions == nullptr || vapourCurve == nullptr || liquidCurve == nullptr) return kTooFewPoints;
    const int n0 = std::min(first.CompoundCount(), second.CompoundCount());
    // Sizes are recorded once the work row holds them.
    if (n0 > capacity_) {
        work_.resize(2 * static_cast<size_t>(n0));
        capacity_ = n0;
    }
    n_ = n0;
    const double P = first.Pressure();
    const double T = first.Temperature();
    const int engine = std::min(first.Configuration(), second.Configuration());
    const double* z1 = first.CompositionData();
    const double* z2 = second.CompositionData();
    double* z = work_.data();
    const double step = (end - start) / (n - 1);
    for (int k = 0; k < n; ++k) {
        const double s = start + k * step;
        for (int i = 0; i < n_; ++i) z[i] = (1.0 - s) * z1[i] + s * z2[i];
        positions[k] = s;
        Evaluate(access, z, P, T, engine, vapourCurve[k], liquidCurve[k]);
    }
    double gv0 = vapourCurve[0], gl0 = liquidCurve[0];
    // The chord is anchored at s = 0 and s = 1 even when the samples cover less, so an end that
    // was not sampled is evaluated separately with its own phase's configuration.
    if (start != 0.0) Evaluate(access, z1, P, T, first.Configuration(), gv0, gl0);
    double gv1 = vapourCurve[n - 1], gl1 = liquidCurve[n - 1];
    if (!(std::fabs(end - 1.0) < 1e-5)) Evaluate(access, z2, P, T, second.Configuration(), gv1, gl1);
    const double E = std::min(gv0, gl0);
    const double F = std::min(gv1, gl1) - E;
    for (int k = 0; k < n; ++k) {
        const double chord = E + F * positions[k];
        vapourCurve[k] -= chord;
        liquidCurve[k] -= chord;
    }
    return 0;
}
