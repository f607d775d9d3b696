#include "flash/TwoPhaseNewton.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "properties/framework/FlashPkgAccess.h"

namespace {

// A package without analytic composition derivatives gives numeric ones,
// and a linear rate: 0.74 a step for two dense Lee-Kesler liquids, 55 steps
// from gaps of 1e-3.
constexpr int kIterationLimit = 100;
constexpr int kHalvings = 10;
constexpr double kConverged = 1e-10;
// Below this largest |ln K| the two phases are one (the trivial solution).
constexpr double kDistinct = 1e-5;

}  // namespace

TwoPhaseNewton::~TwoPhaseNewton() { FreeLUWorkspace(lu_); }

void TwoPhaseNewton::Allocate(int n)
{
    n_ = std::max(n, 0);
    const size_t sz = static_cast<size_t>(n_);
    for (std::vector<double>* v : {&v_, &l_, &vTrial_, &lTrial_, &ya_, &xb_, &lnPhiA_, &lnPhiB_, &g_, &step_})
        v->assign(sz, 0.0);
    active_.assign(sz, 0);
    dA_.assign(sz * sz, 0.0);
    dB_.assign(sz * sz, 0.0);
    hessian_.assign(sz * sz, 0.0);
    dARows_.resize(sz);
    dBRows_.resize(sz);
    hRows_.resize(sz);
    for (size_t i = 0; i < sz; ++i) {
        dARows_[i] = dA_.data() + i * sz;
        dBRows_[i] = dB_.data() + i * sz;
        hRows_[i] = hessian_.data() + i * sz;
    }
    EnsureLUWorkspace(n_, lu_);
}

bool TwoPhaseNewton::Evaluate(FlashPkgAccess& access, double P, double T, const TwoPhaseNewtonPhase& phase,
                              const double* m, double M, double* x, double* lnPhi, double** dlnPhi)
{
    if (!(M > 0.0)) return false;
    for (int i = 0; i < n_; ++i) x[i] = m[i] / M;
    return access.CalcLnFugCoefDerivatives(phase.phaseType, phase.selector, n_, nullptr, nullptr, dlnPhi, P, T, x,
                                           lnPhi, nullptr, nullptr);
}

bool TwoPhaseNewton::Gradient(FlashPkgAccess& access, double P, double T, const TwoPhaseNewtonPhase& a,
                              const TwoPhaseNewtonPhase& b, double& gibbs, double& largest)
{
    double V = 0.0, L = 0.0;
    for (int i = 0; i < n_; ++i) {
        V += v_[static_cast<size_t>(i)];
        L += l_[static_cast<size_t>(i)];
    }
    if (!Evaluate(access, P, T, a, v_.data(), V, ya_.data(), lnPhiA_.data(), dARows_.data())) return false;
    if (!Evaluate(access, P, T, b, l_.data(), L, xb_.data(), lnPhiB_.data(), dBRows_.data())) return false;
    gibbs = 0.0;
    largest = 0.0;
    for (int i = 0; i < n_; ++i) {
        const size_t s = static_cast<size_t>(i);
        if (active_[s] == 0) {
            g_[s] = 0.0;
            continue;
        }
        // Phase a off its root reads the marker; the step still counts it
        // (a BWR CO-N2 fluid beside a butanol liquid near where its root
        // ends converges only so), but the polish is told.
        if (!IsUsableValue(lnPhiA_[s])) metRootlessA_ = true;
        const double muA = std::log(ya_[s]) + lnPhiA_[s];
        const double muB = std::log(xb_[s]) + lnPhiB_[s];
        g_[s] = muA - muB;
        gibbs += v_[s] * muA + l_[s] * muB;
        largest = std::max(largest, std::fabs(g_[s]));
    }
    return std::isfinite(gibbs) && std::isfinite(largest);
}

bool TwoPhaseNewton::Solve(FlashPkgAccess& access, double P, double T, const double* z, double tolerance,
                           double& beta, TwoPhaseNewtonPhase a, TwoPhaseNewtonPhase b)
{
    iterations_ = 0;
    residual_ = 0.0;
    metRootlessA_ = false;
    if (n_ <= 0 || z == nullptr || a.x == nullptr || b.x == nullptr || !(beta > 0.0 && beta < 1.0)) return false;
    int na = 0;
    for (int i = 0; i < n_; ++i) {
        const size_t s = static_cast<size_t>(i);
        active_[s] = z[i] > tolerance ? 1 : 0;
        v_[s] = l_[s] = 0.0;
        if (active_[s] == 0) continue;
        ++na;
        // The start's mass balance may be off by the outer loop's last step.
        // Each side's share is its own quotient: eicosane at 2e-19 in an
        // H2S liquid beside its alkane liquid has a share of 1 - 5e-20 on
        // the other side, which z less that side's moles cannot hold.
        const double wa = beta * a.x[i], wb = (1.0 - beta) * b.x[i];
        if (!(wa > 0.0 && wb > 0.0)) return false;
        v_[s] = z[i] * (wa / (wa + wb));
        l_[s] = z[i] * (wb / (wa + wb));
    }
    if (na < 2) return false;

    double G = 0.0, largest = 0.0;
    if (!Gradient(access, P, T, a, b, G, largest)) return false;
    for (; iterations_ < kIterationLimit && largest >= kConverged; ++iterations_) {
        double V = 0.0, L = 0.0;
        for (int i = 0; i < n_; ++i) {
            V += v_[static_cast<size_t>(i)];
            L += l_[static_cast<size_t>(i)];
        }
        // Hessian of G in the active vapour-side mole numbers.
        int r = 0;
        for (int i = 0; i < n_; ++i) {
            if (active_[static_cast<size_t>(i)] == 0) continue;
            int c = 0;
            for (int j = 0; j < n_; ++j) {
                if (active_[static_cast<size_t>(j)] == 0) continue;
                const size_t ij = static_cast<size_t>(i) * static_cast<size_t>(n_) + static_cast<size_t>(j);
                double h = (dA_[ij] - 1.0) / V + (dB_[ij] - 1.0) / L;
                if (i == j) h += 1.0 / v_[static_cast<size_t>(i)] + 1.0 / l_[static_cast<size_t>(i)];
                hRows_[static_cast<size_t>(r)][c++] = h;
            }
            step_[static_cast<size_t>(r++)] = -g_[static_cast<size_t>(i)];
        }
        if (SolveLUWithLog(lu_, hRows_.data(), na, nullptr, step_.data(), nullptr) != 0) return false;
        // Longest step that keeps every mole number inside (0, z).
        double alpha = 1.0;
        r = 0;
        for (int i = 0; i < n_; ++i) {
            const size_t s = static_cast<size_t>(i);
            if (active_[s] == 0) continue;
            const double d = step_[static_cast<size_t>(r++)];
            if (d < 0.0) alpha = std::min(alpha, -0.9 * v_[s] / d);
            if (d > 0.0) alpha = std::min(alpha, 0.9 * l_[s] / d);
        }
        std::copy(v_.begin(), v_.end(), vTrial_.begin());
        std::copy(l_.begin(), l_.end(), lTrial_.begin());
        const double oldG = G, oldLargest = largest;
        bool accepted = false;
        for (int h = 0; h <= kHalvings && !accepted; ++h, alpha *= 0.5) {
            r = 0;
            for (int i = 0; i < n_; ++i) {
                const size_t s = static_cast<size_t>(i);
                if (active_[s] == 0) continue;
                // The smaller side takes the step, the other the rest of z.
                const double d = alpha * step_[static_cast<size_t>(r++)];
                if (vTrial_[s] <= lTrial_[s]) {
                    v_[s] = vTrial_[s] + d;
                    l_[s] = z[i] - v_[s];
                } else {
                    l_[s] = lTrial_[s] - d;
                    v_[s] = z[i] - l_[s];
                }
            }
            if (!Gradient(access, P, T, a, b, G, largest)) return false;
            accepted = G <= oldG + 1e-12 * std::fabs(oldG) || largest < oldLargest;
        }
        if (!accepted) return false;
    }
    residual_ = largest;
    if (!(largest < kConverged)) return false;

    double V = 0.0, L = 0.0, distinct = 0.0;
    for (int i = 0; i < n_; ++i) {
        const size_t s = static_cast<size_t>(i);
        V += v_[s];
        L += l_[s];
        if (active_[s] != 0) distinct = std::max(distinct, std::fabs(std::log(ya_[s] / xb_[s])));
    }
    if (!(V > 0.0 && L > 0.0) || distinct < kDistinct) return false;
    beta = V / (V + L);
    std::copy(ya_.begin(), ya_.end(), a.x);
    std::copy(xb_.begin(), xb_.end(), b.x);
    return true;
}
