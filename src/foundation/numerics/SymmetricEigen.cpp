/*
 * Copies the matrix into the first n*n doubles of work and accumulates the rotations in the second
 * n*n, starting from the identity. Sweeps over the off-diagonal pairs then drive the copy towards
 * a diagonal matrix. Afterwards diagonal entry i is an eigenvalue and column i of v its
 * eigenvector, and the smallest one is copied out. Failures return before eigenvalue or vector is
 * written.
 */
#include "foundation/numerics/SymmetricEigen.h"

#include <cmath>

int SmallestSymmetricEigenpair(int n, const double* matrix, double* work, double& eigenvalue, double* vector)
{
    if (n < 1 || matrix == nullptr || work == nullptr || vector == nullptr) return -1;
    const int nn = n * n;
    double* a = work;
    double* v = work + nn;
    double scale = 0.0;
    for (int k = 0; k < nn; ++k) {
        if (!std::isfinite(matrix[k])) return -1;
        a[k] = matrix[k];
        v[k] = 0.0;
        scale += matrix[k] * matrix[k];
    }
    for (int i = 0; i < n; ++i) v[i * n + i] = 1.0;
    constexpr int kMaxSweeps = 60;
    bool converged = false;
    for (int sweep = 0; sweep < kMaxSweeps && !converged; ++sweep) {
        double off = 0.0;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) off += a[p * n + q] * a[p * n + q];
        // Both sides are sums of squares, so 1e-32 here means off-diagonal entries of about 1e-16
        // of the matrix norm.
        if (off <= 1e-32 * scale || off == 0.0) {
            converged = true;
            break;
        }
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                if (apq == 0.0) continue;
                const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * apq);
                // The smaller root of t*t + 2*theta*t - 1 = 0, so |t| <= 1 and the rotation stays
                // within 45 degrees. With diagonal 2, 2 and apq = 1, theta is 0, t is 1, and the
                // diagonal becomes 1 and 3.
                const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (int k = 0; k < n; ++k) {
                    const double akp = a[k * n + p], akq = a[k * n + q];
                    a[k * n + p] = c * akp - s * akq;
                    a[k * n + q] = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const double apk = a[p * n + k], aqk = a[q * n + k];
                    a[p * n + k] = c * apk - s * aqk;
                    a[q * n + k] = s * apk + c * aqk;
                }
                // Written as exact zeros so that rounding leaves no residue; later rotations can
                // fill the pair again, hence the repeated sweeps.
                a[p * n + q] = a[q * n + p] = 0.0;
                for (int k = 0; k < n; ++k) {
                    const double vkp = v[k * n + p], vkq = v[k * n + q];
                    v[k * n + p] = c * vkp - s * vkq;
                    v[k * n + q] = s * vkp + c * vkq;
                }
            }
    }
    if (!converged) return -1;
    int smallest = 0;
    for (int i = 1; i < n; ++i)
        if (a[i * n + i] < a[smallest * n + smallest]) smallest = i;
    eigenvalue = a[smallest * n + smallest];
    // An eigenvector is fixed only up to its sign. (-0.8, 0.6) is returned as (0.8, -0.6); on a
    // tie in magnitude the lowest index decides.
    int largest = 0;
    for (int k = 1; k < n; ++k)
        if (std::fabs(v[k * n + smallest]) > std::fabs(v[largest * n + smallest])) largest = k;
    const double sign = v[largest * n + smallest] < 0.0 ? -1.0 : 1.0;
    double norm = 0.0;
    for (int k = 0; k < n; ++k) norm += v[k * n + smallest] * v[k * n + smallest];
    norm = std::sqrt(norm);
    for (int k = 0; k < n; ++k) vector[k] = sign * v[k * n + smallest] / norm;
    return 0;
}
