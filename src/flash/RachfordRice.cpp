/*
 * Solves the Rachford-Rice equation for the phase split of a feed, with each K held as a ratio A /
 * B. The solve reserves the shared workspace, fills it through SplitK, then picks a shortcut, a
 * bound or a bracketed Newton iteration, and turns beta into normalised x and y. The compositions
 * call takes the same path for a beta the caller already has. Both overwrite the same two rows, so
 * nothing in them lasts from one call to the next. The multiphase correction stands apart: it
 * works in local arrays, reads its K values from the compositions and writes to the caller last.
 */
#include "flash/RachfordRice.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/CLocale.h"
#include "foundation/Logger.h"

namespace {

// exp(-150) is about 7e-66, so A / B stays between about 7e-66 and 1.4e65 and neither it nor its
// inverse overflows.
constexpr double kExpFloorArg = -150.0;
constexpr int kMaxIterations = 100;
constexpr double kTolerance = 1e-14;

// Both rows hold capacity entries. Growth does not copy the old ones, because the callers refill
// their n entries first.
struct RachfordRiceWorkspace {
    std::unique_ptr<double[]> a;
    std::unique_ptr<double[]> b;
    int capacity = 0;
};

RachfordRiceWorkspace& Workspace()
{
    static RachfordRiceWorkspace workspace;
    return workspace;
}

// K = A / B with max(A, B) = 1 and both at least exp(-150): K >= 1 gives
// A = 1, B = 1/K; K < 1 gives A = K, B = 1 (no logarithm needed). Zero or
// negative K reads as the smallest K; a NaN K as 1 (no split from garbage).
void SplitK(double k, double& a, double& b)
{
    static const double floorValue = std::exp(kExpFloorArg);
    // Must come before the comparisons: a NaN fails them both and would land in A.
    if (std::isnan(k)) k = 1.0;
    if (k >= 1.0) {
        a = 1.0;
        // An infinite K also takes the floor here, where 1 / K would make B zero. K = 4 gives A =
        // 1, B = 0.25.
        b = k >= 1.0 / floorValue ? floorValue : 1.0 / k;
    } else {
        a = k <= floorValue ? floorValue : k;
        b = 1.0;
    }
}

void Normalise(double* v, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += v[i];
    // A sum that is zero, negative or not finite leaves the row as it is.
    if (sum > 0.0 && std::isfinite(sum) && sum != 1.0)
        for (int i = 0; i < n; ++i) v[i] /= sum;
}

// With z = {0.5, 0.5}, K = {2, 0.5} and beta 0.5, both D are 0.75, so x = {1/3, 2/3} and y = {2/3,
// 1/3}. Away from a root the sums differ from 1, and the normalising corrects that.
void WriteCompositions(const double* z, int n, const double* a, const double* b, double beta, double* x, double* y)
{
    for (int i = 0; i < n; ++i) {
        const double d = beta * a[i] + (1.0 - beta) * b[i];
        x[i] = d != 0.0 ? z[i] * b[i] / d : 0.0;
        y[i] = d != 0.0 ? z[i] * a[i] / d : 0.0;
    }
    Normalise(x, n);
    Normalise(y, n);
}

}  // namespace

void ReserveRachfordRiceWorkspace(int n)
{
    RachfordRiceWorkspace& w = Workspace();
    if (n <= 0) {
        w.a.reset();
        w.b.reset();
        w.capacity = 0;
        return;
    }
    if (w.capacity >= n) return;
    // Both rows exist before either replaces the old one.
    std::unique_ptr<double[]> a(new double[static_cast<size_t>(n) + 20]);
    std::unique_ptr<double[]> b(new double[static_cast<size_t>(n) + 20]);
    w.a = std::move(a);
    w.b = std::move(b);
    w.capacity = n + 20;
}

int RachfordRiceWorkspaceCapacity() { return Workspace().capacity; }

int SolveRachfordRice(const double* z, int n, const double* K, double& beta, double* x, double* y, double* work1,
                      double* work2, int shortcut, Logger* logger)
{
    if (n < 1 || !z || !K || !x || !y || !work1 || !work2) return 0;
    ReserveRachfordRiceWorkspace(n);
    // Fetched after the reserve, which may have replaced both rows.
    double* a = Workspace().a.get();
    double* b = Workspace().b.get();

    // For a feed that sums to 1 these become the function at beta 0 (sum z K - 1) and at beta 1 (1
    // - sum z / K). K = {2, 0.5} with equal feed gives 0.25 and -0.25.
    double f0 = -1.0;
    double f1 = 1.0;
    for (int i = 0; i < n; ++i) {
        SplitK(K[i], a[i], b[i]);
        const double k = a[i] / b[i];
        work1[i] = k;
        work2[i] = a[i] - b[i];
        f0 += z[i] * k;
        f1 -= z[i] / k;
    }

    int result = 1;
    // The function falls as beta rises, so a value still not negative at beta 1 puts the root at 1
    // or beyond. When both end values are 0, as with all K = 1, this branch wins and beta is 1.
    if (shortcut == 1 && f1 >= 0.0) {
        beta = 1.0;
        for (int i = 0; i < n; ++i) {
            y[i] = z[i];
            x[i] = z[i] / work1[i];
        }
        Normalise(x, n);
    } else if (shortcut == 1 && f0 <= 0.0) {
        beta = 0.0;
        for (int i = 0; i < n; ++i) {
            x[i] = z[i];
            y[i] = work1[i] * z[i];
        }
        Normalise(y, n);
    } else if (f0 * f1 > 0.0) {
        // No root inside [0, 1] (a single-phase feed without the shortcut):
        // the bracket would drift away from the root, so take the bound.
        beta = f0 <= 0.0 ? 0.0 : 1.0;
        WriteCompositions(z, n, a, b, beta, x, y);
    } else {
        double lo = 0.0, hi = 1.0, fLo = f0, fHi = f1;
        // Starts where the straight line between the end values crosses zero, kept off the ends:
        // 0.25 and -0.25 give 0.5.
        beta = f0 != f1 ? std::clamp(f0 / (f0 - f1), 0.0001, 0.9999) : 0.5;
        int iterations = 0;
        int aboveAttempts = 0;
        int belowAttempts = 0;
        bool converged = false;
        bool failed = false;
        double f = 0.0;
        for (; iterations < kMaxIterations; ++iterations) {
            f = 0.0;
            double df = 0.0;
            for (int i = 0; i < n; ++i) {
                const double d = b[i] * (1.0 - beta) + a[i] * beta;
                if (d == 0.0) continue;
                // Numerator and denominator are both scaled by B, so this equals (K - 1) / (1 +
                // beta (K - 1)).
                const double t = (a[i] - b[i]) / d;
                f += z[i] * t;
                df -= z[i] * t * t;
            }
            if (std::fabs(f) < kTolerance) {
                converged = true;
                break;
            }
            // A flat function (all K = 1) gives no Newton direction: bisect.
            double step = df != 0.0 ? -f / df : (lo + hi) / 2.0 - beta;
            // A Newton step past an end goes half way to that end instead: from beta 0.4 with lo =
            // 0, a step of -0.7 becomes -0.2.
            if (beta + step < lo) {
                step = (lo - beta) / 2.0;
                ++belowAttempts;
            } else if (beta + step > hi) {
                step = (hi - beta) / 2.0;
                ++aboveAttempts;
            }
            if (beta + step < lo + kTolerance || beta + step > hi - kTolerance) step = (lo + hi) / 2.0 - beta;
            if (std::fabs(step) < kTolerance) {
                if (std::fabs(hi - lo) <= kTolerance) {
                    // With extreme K the function can be so steep that f never gets near zero in
                    // doubles. A closed bracket still counts as solved if the remaining Newton
                    // correction is within tolerance: f = 1e-6 with df = -1e9 leaves 1e-15.
                    failed = std::fabs(f) > 1e-10 && (df == 0.0 || std::fabs(f / df) > kTolerance);
                    converged = !failed;
                    break;
                }
                step = (lo + hi) / 2.0 - beta;
            }
            // The same sign as at lo means the root lies above beta, so lo moves up.
            if (f * fLo >= 0.0) {
                lo = beta;
                fLo = f;
            } else {
                hi = beta;
                fHi = f;
            }
            beta += step;
        }
        if (logger != nullptr && logger->Enabled(kLogDebug))
            Logger::Write(tov::CFormat("    ...Rachford-Rice: iter = %d, error = %g, fv = %g, %d attempts to go "
                                       "beyond upper bound %g, %d attempts to go below lower bound %g",
                                       iterations, f, beta, aboveAttempts, fHi, belowAttempts, fLo),
                          logger, kLogDebug);
        beta = std::clamp(beta, 0.0, 1.0);
        WriteCompositions(z, n, a, b, beta, x, y);
        // Ran out of iterations, or the bracket closed on a non-root: report it
        // rather than claim a solution.
        result = converged ? 1 : 0;
    }
    // Runs for every branch and replaces the plain K values that the shortcuts read from work1.
    for (int i = 0; i < n; ++i) {
        const double k = a[i] / b[i];
        work2[i] = k - 1.0;
        work1[i] = (k - 1.0) * z[i];
    }
    return result;
}

void RachfordRiceCompositions(const double* z, int n, const double* K, double beta, double* x, double* y)
{
    if (n < 1 || !z || !K || !x || !y) return;
    ReserveRachfordRiceWorkspace(n);
    double* a = Workspace().a.get();
    double* b = Workspace().b.get();
    for (int i = 0; i < n; ++i) SplitK(K[i], a[i], b[i]);
    WriteCompositions(z, n, a, b, std::clamp(beta, 0.0, 1.0), x, y);
}

bool HoldFeedAtSplitK(const double* z, int n, int m, double* beta, double* const* x, double maxShift)
{
    if (z == nullptr || beta == nullptr || x == nullptr || n < 1 || m < 2 || m > kMostHeldPhases) return false;
    int r = 0;
    for (int j = 0; j < m; ++j) {
        // Written as a negated test so that a NaN fraction is refused too.
        if (x[j] == nullptr || !(beta[j] > 0.0 && beta[j] < 1.0)) return false;
        if (beta[j] > beta[r]) r = j;
    }
    // x[r][i] is the divisor of every K below, so each compound in the feed must be present in the
    // reference phase.
    for (int i = 0; i < n; ++i)
        if (z[i] > 0.0 && !(x[r][i] > 0.0)) return false;
    // K_ji - 1 of the phases other than the reference, by compound.
    const auto kMinusOne = [&](int j, int i) { return x[j][i] / x[r][i] - 1.0; };
    // Newton moves this copy, so a failed return leaves the caller's fractions untouched.
    double b[kMostHeldPhases];
    std::copy_n(beta, m, b);
    constexpr int kIterations = 30;
    bool converged = false;
    for (int iter = 0; iter < kIterations && !converged; ++iter) {
        double F[kMostHeldPhases] = {};
        double J[kMostHeldPhases][kMostHeldPhases + 1] = {};
        for (int i = 0; i < n; ++i) {
            if (!(z[i] > 0.0)) continue;
            double t = 1.0;
            for (int j = 0; j < m; ++j)
                if (j != r) t += b[j] * kMinusOne(j, i);
            // z / t becomes the reference composition, so t has to stay positive.
            if (!(t > 0.0)) return false;
            for (int j = 0; j < m; ++j) {
                if (j == r) continue;
                const double kj = kMinusOne(j, i);
                F[j] += z[i] * kj / t;
                for (int l = 0; l < m; ++l)
                    if (l != r) J[j][l] -= z[i] * kj * kMinusOne(l, i) / (t * t);
            }
        }
        double largest = 0.0;
        for (int j = 0; j < m; ++j)
            if (j != r) largest = std::max(largest, std::fabs(F[j]));
        if (largest <= 1e-13) {
            converged = true;
            break;
        }
        // Gaussian elimination with partial pivoting over the phases other
        // than r, in compact order.
        int phases[kMostHeldPhases];
        // Row and column r of J are zero and would make the system singular. With m = 3 and r = 1,
        // phases is {0, 2} and k is 2.
        int k = 0;
        for (int j = 0; j < m; ++j)
            if (j != r) phases[k++] = j;
        double A[kMostHeldPhases][kMostHeldPhases + 1];
        for (int e = 0; e < k; ++e) {
            for (int c = 0; c < k; ++c) A[e][c] = J[phases[e]][phases[c]];
            A[e][k] = -F[phases[e]];
        }
        for (int c = 0; c < k; ++c) {
            int p = c;
            for (int q = c + 1; q < k; ++q)
                if (std::fabs(A[q][c]) > std::fabs(A[p][c])) p = q;
            if (p != c)
                for (int l = 0; l <= k; ++l) std::swap(A[c][l], A[p][l]);
            // Stops on a singular system, for example two of the other phases with identical
            // compositions, and on a NaN pivot.
            if (!(std::fabs(A[c][c]) > 0.0)) return false;
            for (int q = c + 1; q < k; ++q) {
                const double f = A[q][c] / A[c][c];
                for (int l = c; l <= k; ++l) A[q][l] -= f * A[c][l];
            }
        }
        double d[kMostHeldPhases] = {};
        for (int c = k - 1; c >= 0; --c) {
            double v = A[c][k];
            for (int q = c + 1; q < k; ++q) v -= A[c][q] * d[phases[q]];
            d[phases[c]] = v / A[c][c];
        }
        for (int j = 0; j < m; ++j)
            if (j != r) b[j] += d[j];
    }
    if (!converged) return false;
    double others = 0.0;
    for (int j = 0; j < m; ++j)
        if (j != r) others += b[j];
    // The reference fraction is not an unknown; taking the remainder makes the total 1, and the
    // limits below then test it as well.
    b[r] = 1.0 - others;
    for (int j = 0; j < m; ++j)
        if (!(b[j] > 0.0 && b[j] < 1.0) || !(std::fabs(b[j] - beta[j]) <= maxShift)) return false;
    // x_r = z / t and x_j = K_j x_r: each compound's amounts sum to z_i.
    for (int i = 0; i < n; ++i) {
        if (!(z[i] > 0.0)) continue;
        double t = 1.0;
        for (int j = 0; j < m; ++j)
            if (j != r) t += b[j] * kMinusOne(j, i);
        // Rounding may lift a phase's only compound an ulp above 1.
        const double xr = std::min(z[i] / t, 1.0);
        // The other phases go first, because their ratios still need the old x[r][i].
        for (int j = 0; j < m; ++j)
            if (j != r) x[j][i] = std::min(x[j][i] / x[r][i] * xr, 1.0);
        x[r][i] = xr;
    }
    std::copy_n(b, m, beta);
    return true;
}
