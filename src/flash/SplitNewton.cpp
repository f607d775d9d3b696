#include "flash/SplitNewton.h"

#include <algorithm>
#include <cmath>

#include "properties/framework/FlashPkgAccess.h"

namespace {

constexpr int kSplitNewtonIterations = 100;
constexpr int kSplitNewtonHalvings = 10;
constexpr double kSplitNewtonConverged = 1e-10;
// Below this largest |ln x ratio| two phases are one.
constexpr double kSplitNewtonDistinct = 1e-5;

}  // namespace

SplitNewton::~SplitNewton() { FreeLUWorkspace(lu_); }

void SplitNewton::Allocate(int n, int maxPhases)
{
    n_ = std::max(n, 0);
    np_ = std::max(maxPhases, 0);
    sized_ = 0;
}

void SplitNewton::Size(int m)
{
    // Sized at the first solve of m phases: the flash comes here rarely, and
    // its matrices grow as (n m)^2.
    if (sized_ >= m) return;
    sized_ = m;
    const size_t sz = static_cast<size_t>(n_), all = sz * static_cast<size_t>(m);
    const size_t unknowns = sz * static_cast<size_t>(m - 1);
    active_.assign(sz, 0);
    holder_.assign(sz, 0);
    for (std::vector<double>* v : {&change_, &shifted_, &plus_, &minus_}) v->assign(sz, 0.0);
    for (std::vector<double>* v : {&moles_, &trial_, &x_, &lnPhi_, &mu_}) v->assign(all, 0.0);
    total_.assign(static_cast<size_t>(m), 0.0);
    g_.assign(unknowns, 0.0);
    step_.assign(unknowns, 0.0);
    free_.reserve(unknowns);
    d_.assign(all * sz, 0.0);
    hessian_.assign(unknowns * unknowns, 0.0);
    dRows_.resize(all);
    hRows_.resize(unknowns);
    for (size_t r = 0; r < all; ++r) dRows_[r] = d_.data() + r * sz;
    for (size_t r = 0; r < unknowns; ++r) hRows_[r] = hessian_.data() + r * unknowns;
    EnsureLUWorkspace(static_cast<int>(unknowns), lu_);
}

bool SplitNewton::Gradient(FlashPkgAccess& access, double P, double T, int m, const TwoPhaseNewtonPhase* phases,
                           double& gibbs, double& largest)
{
    gibbs = 0.0;
    largest = 0.0;
    for (int j = 0; j < m; ++j) {
        const size_t row = static_cast<size_t>(j * n_);
        double M = 0.0;
        for (int i = 0; i < n_; ++i) M += Moles(j, i);
        if (!(M > 0.0)) return false;
        total_[static_cast<size_t>(j)] = M;
        for (int i = 0; i < n_; ++i) x_[row + static_cast<size_t>(i)] = Moles(j, i) / M;
        // ln phi on the root the derivative evaluation takes (the plain one
        // may find none there).
        if (!access.CalcLnFugCoefDerivatives(phases[j].phaseType, phases[j].selector, n_, nullptr, nullptr,
                                             dRows_.data() + row, P, T, x_.data() + row, lnPhi_.data() + row,
                                             nullptr, nullptr))
            return false;
        {
            // The package's composition derivatives do not serve here (Lee-
            // Kesler's rows for a trace are 0, and its salt's in the CO-rich
            // phase 48.6 where the differences give 733): central
            // differences in each active mole number, forward ones in a
            // trace's, which the difference would take below 0.
            for (int k = 0; k < n_; ++k) {
                if (active_[static_cast<size_t>(k)] == 0) continue;
                const double h = 1e-5 * M;
                const bool central = Moles(j, k) > 2.0 * h;
                for (int side = 0; side < 2; ++side) {
                    const double sign = side == 0 ? 1.0 : (central ? -1.0 : 0.0);
                    for (int i = 0; i < n_; ++i)
                        shifted_[static_cast<size_t>(i)] = (Moles(j, i) + (i == k ? sign * h : 0.0)) / (M + sign * h);
                    const double* lnPhi = access.CalcLnFugCoef(phases[j].phaseType, nullptr, P, T, phases[j].selector,
                                                               shifted_.data());
                    if (lnPhi == nullptr) return false;
                    for (int i = 0; i < n_; ++i)
                        (side == 0 ? plus_ : minus_)[static_cast<size_t>(i)] = lnPhi[i];
                }
                for (int i = 0; i < n_; ++i)
                    dRows_[row + static_cast<size_t>(i)][k] =
                        M * (plus_[static_cast<size_t>(i)] - minus_[static_cast<size_t>(i)]) / ((central ? 2.0 : 1.0) * h);
            }
        }
        for (int i = 0; i < n_; ++i) {
            const size_t s = row + static_cast<size_t>(i);
            if (active_[static_cast<size_t>(i)] == 0) continue;
            mu_[s] = std::log(x_[s]) + lnPhi_[s];
            gibbs += Moles(j, i) * mu_[s];
        }
    }
    for (size_t u = 0; u < free_.size(); ++u) {
        const int p = free_[u].first, i = free_[u].second;
        g_[u] = mu_[static_cast<size_t>(p * n_ + i)] - mu_[static_cast<size_t>(holder_[static_cast<size_t>(i)] * n_ + i)];
        largest = std::max(largest, std::fabs(g_[u]));
    }
    return std::isfinite(gibbs) && std::isfinite(largest);
}

double SplitNewton::DMu(int p, int i, int k) const
{
    const size_t row = static_cast<size_t>(p * n_ + i);
    double h = (dRows_[row][k] - 1.0) / total_[static_cast<size_t>(p)];
    if (i == k) h += 1.0 / moles_[row];
    return h;
}

bool SplitNewton::Solve(FlashPkgAccess& access, double P, double T, const double* z, double tolerance, int m,
                        double* fractions, const TwoPhaseNewtonPhase* phases)
{
    iterations_ = 0;
    residual_ = 0.0;
    if (n_ <= 0 || m < 2 || m > np_ || z == nullptr || fractions == nullptr || phases == nullptr) return false;
    for (int j = 0; j < m; ++j)
        if (phases[j].x == nullptr || !(fractions[j] > 0.0)) return false;
    Size(m);
    free_.clear();
    int na = 0;
    for (int i = 0; i < n_; ++i) {
        const size_t s = static_cast<size_t>(i);
        active_[s] = z[i] > tolerance ? 1 : 0;
        double sum = 0.0, most = -1.0;
        for (int j = 0; j < m; ++j) {
            const double held = fractions[j] * phases[j].x[i];
            sum += held;
            if (held > most) {
                most = held;
                holder_[s] = j;
            }
        }
        for (int j = 0; j < m; ++j) Moles(j, i) = 0.0;
        if (active_[s] == 0) continue;
        ++na;
        // The start's mass balance may be off by the outer loop's last step;
        // the phase that holds most of a compound takes what the others leave.
        double others = 0.0;
        for (int j = 0; j < m; ++j) {
            if (j == holder_[s]) continue;
            Moles(j, i) = fractions[j] * phases[j].x[i] / sum * z[i];
            if (!(Moles(j, i) > 0.0)) return false;
            others += Moles(j, i);
            free_.emplace_back(j, i);
        }
        Moles(holder_[s], i) = z[i] - others;
        if (!(Moles(holder_[s], i) > 0.0)) return false;
    }
    if (na < 2) return false;
    const int unknowns = static_cast<int>(free_.size());

    double G = 0.0, largest = 0.0;
    bool byResidual = false;
    if (!Gradient(access, P, T, m, phases, G, largest)) return false;
    for (; iterations_ < kSplitNewtonIterations && largest >= kSplitNewtonConverged; ++iterations_) {
        // Hessian of G in the free mole numbers: n_pi moves the holder's of
        // compound i the other way.
        // Where G is not convex at the iterate the step may climb: the
        // diagonal grows until the step descends.
        bool descends = false;
        double slope = 0.0;
        for (double shift = 0.0; shift <= 1e4 && !descends; shift = shift == 0.0 ? 1e-2 : 10.0 * shift) {
            for (int r = 0; r < unknowns; ++r) {
                const int p = free_[static_cast<size_t>(r)].first, i = free_[static_cast<size_t>(r)].second;
                const int di = holder_[static_cast<size_t>(i)];
                for (int c = 0; c < unknowns; ++c) {
                    const int q = free_[static_cast<size_t>(c)].first, k = free_[static_cast<size_t>(c)].second;
                    const int dk = holder_[static_cast<size_t>(k)];
                    double h = 0.0;
                    if (p == q) h += DMu(p, i, k);
                    if (p == dk) h -= DMu(p, i, k);
                    if (di == q) h -= DMu(di, i, k);
                    if (di == dk) h += DMu(di, i, k);
                    if (r == c) h += shift * std::fabs(h);
                    hRows_[static_cast<size_t>(r)][c] = h;
                }
                step_[static_cast<size_t>(r)] = -g_[static_cast<size_t>(r)];
            }
            if (SolveLUWithLog(lu_, hRows_.data(), unknowns, nullptr, step_.data(), nullptr) != 0) continue;
            slope = 0.0;
            for (int r = 0; r < unknowns; ++r) slope += step_[static_cast<size_t>(r)] * g_[static_cast<size_t>(r)];
            descends = slope < 0.0;
        }
        if (!descends) return false;
        // Longest step that keeps every mole number of every phase positive.
        std::copy(moles_.begin(), moles_.end(), trial_.begin());
        std::fill(change_.begin(), change_.end(), 0.0);
        double alpha = 1.0;
        for (int r = 0; r < unknowns; ++r) {
            const int p = free_[static_cast<size_t>(r)].first, i = free_[static_cast<size_t>(r)].second;
            const double d = step_[static_cast<size_t>(r)];
            if (d < 0.0) alpha = std::min(alpha, -0.9 * Moles(p, i) / d);
            change_[static_cast<size_t>(i)] -= d;
        }
        for (int i = 0; i < n_; ++i) {
            const double d = change_[static_cast<size_t>(i)];
            if (active_[static_cast<size_t>(i)] != 0 && d < 0.0)
                alpha = std::min(alpha, -0.9 * Moles(holder_[static_cast<size_t>(i)], i) / d);
        }
        const double oldG = G, oldLargest = largest, longest = alpha;
        bool accepted = false;
        for (int pass = 0; pass < 2 && !accepted; ++pass) {
            alpha = longest;
            double last = 0.0;
            for (int h = 0; h <= kSplitNewtonHalvings && !accepted; ++h, alpha *= 0.5) {
                std::copy(trial_.begin(), trial_.end(), moles_.begin());
                for (int r = 0; r < unknowns; ++r) {
                    const int p = free_[static_cast<size_t>(r)].first, i = free_[static_cast<size_t>(r)].second;
                    Moles(p, i) += alpha * step_[static_cast<size_t>(r)];
                    Moles(holder_[static_cast<size_t>(i)], i) -= alpha * step_[static_cast<size_t>(r)];
                }
                if (!Gradient(access, P, T, m, phases, G, largest)) return false;
                accepted = byResidual ? largest < oldLargest
                                      : G <= oldG + 1e-12 * std::fabs(oldG) ||
                                            (largest < oldLargest && G <= oldG + 1e-9 * std::fabs(oldG));
                last = alpha;
            }
            // G rising along a descent direction at the shortest step, by
            // about as much as the slope said it would fall, is no G whose
            // gradient the ln f differences are (an activity liquid's Henry
            // compound: its standard state moves with the solvents', which
            // their own ln gamma do not answer). The equations stand, G does
            // not: from here the steps are taken on the largest difference.
            if (!accepted && !byResidual && G - oldG > -0.5 * last * slope) byResidual = true;
            else break;
        }
        if (!accepted) return false;
    }
    residual_ = largest;
    if (!(largest < kSplitNewtonConverged)) return false;

    const size_t sz = static_cast<size_t>(n_);
    double all = 0.0;
    for (int j = 0; j < m; ++j) all += total_[static_cast<size_t>(j)];
    for (int j = 0; j < m; ++j)
        for (int t = j + 1; t < m; ++t) {
            double distinct = 0.0;
            for (int i = 0; i < n_; ++i) {
                if (active_[static_cast<size_t>(i)] == 0) continue;
                const double ratio = x_[static_cast<size_t>(j) * sz + static_cast<size_t>(i)] /
                                     x_[static_cast<size_t>(t) * sz + static_cast<size_t>(i)];
                distinct = std::max(distinct, std::fabs(std::log(ratio)));
            }
            if (distinct < kSplitNewtonDistinct) return false;
        }
    for (int j = 0; j < m; ++j) {
        fractions[j] = total_[static_cast<size_t>(j)] / all;
        std::copy(x_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(j) * sz),
                  x_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(j + 1) * sz), phases[j].x);
    }
    return true;
}
