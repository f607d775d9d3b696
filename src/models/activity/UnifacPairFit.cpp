/*
 * Fits the binary parameters of an activity model to ln gamma values, given by the caller or
 * computed from UNIFAC. FitPairParameters prepares the targets, may exchange the two compounds,
 * and runs the Powell minimiser on KYRUNIFACOF. Its Evaluate writes each trial into the parameter
 * array through ScatterFreeParameters and sums the squared errors of PairLnGamma. That array is
 * the caller's own, so it is restored before a result is stored in it.
 */
#include "models/activity/UnifacPairFit.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "foundation/numerics/PowellMinimizer.h"
#include "models/activity/TovStandardUNIFAC.h"

void PairLnGamma(int form, double T, double x1, const double* pure, double out[2], const double* P)
{
    const double x2 = std::max(1.0 - x1, 0.0);
    const double lnT = std::log(T);
    // Parameters come in pairs, one value for each direction: constant, 1/T and ln T. P[2] = 150
    // alone gives A = 0.5 at T = 300.
    const double A = P[0] + P[2] / T + P[4] * lnT;
    const double B = P[1] + P[3] / T + P[5] * lnT;
    double g1 = 0.0, g2 = 0.0;
    // Forms 0 to 5 are Margules, van Laar, Wilson, NRTL, UNIQUAC and Tsuboka-Katayama; another
    // number leaves both results at 0 before the clamp. pure holds the two volumes for forms 2 and
    // 5, and r1, r2, q1, q2 for form 4.
    switch (form) {
    case 0:
        g1 = x2 * x2 * (A + 2.0 * (B - A) * x1);
        g2 = x1 * x1 * (B + 2.0 * (A - B) * x2);
        break;
    case 1: {
        // The 1e-12 keeps D above zero when A and B are both 0, as they are at an all-zero start.
        const double D = std::fabs(B) * x2 + std::fabs(A) * x1 + 1e-12;
        g1 = A * B * B * x2 * x2 / (D * D);
        g2 = A * A * B * x1 * x1 / (D * D);
        break;
    }
    case 2: {
        const double L12 = pure[1] / pure[0] * std::exp(A), L21 = pure[0] / pure[1] * std::exp(B);
        const double beta = L12 / (x1 + L12 * x2) - L21 / (x2 + L21 * x1);
        g1 = -std::log(x1 + L12 * x2) + x2 * beta;
        g2 = -std::log(x2 + L21 * x1) - x1 * beta;
        break;
    }
    case 3: {
        if (A == 0.0 && B == 0.0) break;
        // P[6] and P[7] are the non-randomness factors, so this form needs a fourth parameter pair
        // in the array.
        const double G12 = std::exp(-P[6] * A), G21 = std::exp(-P[7] * B);
        const double d1 = x1 + x2 * G21, d2 = x2 + x1 * G12;
        g1 = x2 * x2 * (B * G21 * G21 / (d1 * d1) + A * G12 / (d2 * d2));
        g2 = x1 * x1 * (A * G12 * G12 / (d2 * d2) + B * G21 / (d1 * d1));
        break;
    }
    case 4: {
        const double r1 = pure[0], r2 = pure[1], q1 = pure[2], q2 = pure[3];
        const double t12 = std::exp(A), t21 = std::exp(B);
        const double th1 = q1 * x1 / (q1 * x1 + q2 * x2), th2 = std::max(1.0 - th1, 0.0);
        const double ph1 = r1 * x1 / (r1 * x1 + r2 * x2), ph2 = std::max(1.0 - ph1, 0.0);
        const double l1 = 5.0 * (r1 - q1) - (r1 - 1.0), l2 = 5.0 * (r2 - q2) - (r2 - 1.0);
        const double s1 = th1 + th2 * t21, s2 = th2 + th1 * t12;
        // At x = 0 the logarithm would take 0 / 0, so that compound's value is left at 0. A dilute
        // limit has to be asked for with a small x such as 0.001.
        if (x1 >= 1e-38)
            g1 = std::log(ph1 / x1) + 5.0 * q1 * std::log(th1 / ph1) + ph2 * (l1 - r1 / r2 * l2) - q1 * std::log(s1) +
                 th2 * q1 * (t21 / s1 - t12 / s2);
        if (x2 >= 1e-38)
            g2 = std::log(ph2 / x2) + 5.0 * q2 * std::log(th2 / ph2) + ph1 * (l2 - r2 / r1 * l1) - q2 * std::log(s2) +
                 th1 * q2 * (t12 / s2 - t21 / s1);
        break;
    }
    case 5: {
        const double r12 = pure[1] / pure[0], r21 = pure[0] / pure[1];
        const double L12 = r12 * std::exp(A), L21 = r21 * std::exp(B);
        const double beta = (L12 / (x1 + L12 * x2) - L21 / (x2 + L21 * x1)) - (r12 / (x1 + r12 * x2) - r21 / (x2 + r21 * x1));
        g1 = std::log((x1 + r12 * x2) / (x1 + L12 * x2)) + x2 * beta;
        g2 = std::log((x2 + r21 * x1) / (x2 + L21 * x1)) - x1 * beta;
        break;
    }
    default:
        break;
    }
    out[0] = TovStandardUNIFAC::ClampLnGamma(g1);
    out[1] = TovStandardUNIFAC::ClampLnGamma(g2);
}

// Flag 1 frees both values of a pair, flag 2 frees one value shared by both, and another flag
// keeps what the array holds. Flags {0, 1, 0} put free[0] and free[1] into parameters 2 and 3.
// With skipMissing, a free value of -12321 leaves its entry alone.
void ScatterFreeParameters(const PairFitData& data, const double* free, bool skipMissing)
{
    int f = 0;
    const auto put = [&](int index, double value) {
        if (!skipMissing || value != -12321.0) data.parameters[index] = value;
    };
    for (int p = 0; p < data.pairCount; ++p) {
        if (data.flags[p] == 1) {
            put(2 * p, free[f]);
            put(2 * p + 1, free[f + 1]);
            f += 2;
        } else if (data.flags[p] == 2) {
            put(2 * p, free[f]);
            put(2 * p + 1, free[f]);
            f += 1;
        }
    }
}

double KYRUNIFACOF::Evaluate(const double* free)
{
    ScatterFreeParameters(data_, free, false);
    double sum = 0.0;
    for (int k = 0; k < data_.pointCount; ++k) {
        double g[2];
        PairLnGamma(data_.form, data_.T[k], data_.x1[k], data_.pure, g, data_.parameters);
        const double d1 = g[0] - data_.targets[2 * k], d2 = g[1] - data_.targets[2 * k + 1];
        sum += d1 * d1 + d2 * d2;
    }
    return sum;
}

void WritePairFitReport(const PairFitData& data, std::string& report)
{
    double ssq = 0.0, max1 = -1.0, max2 = -1.0, sum1 = 0.0, sum2 = 0.0;
    for (int k = 0; k < data.pointCount; ++k) {
        double g[2];
        PairLnGamma(data.form, data.T[k], data.x1[k], data.pure, g, data.parameters);
        const double t1 = data.targets[2 * k], t2 = data.targets[2 * k + 1];
        ssq += (g[1] - t2) * (g[1] - t2) + (g[0] - t1) * (g[0] - t1);
        // The percentages compare gamma, not ln gamma: 0.1 against a target of 0 is an error of
        // 10.5 %. ssq stays in ln gamma, the quantity the fit minimises.
        const double e1 = std::fabs(std::exp(g[0]) - std::exp(t1)) / std::exp(t1);
        const double e2 = std::fabs(std::exp(g[1]) - std::exp(t2)) / std::exp(t2);
        max1 = std::max(max1, e1);
        max2 = std::max(max2, e2);
        sum1 += e1;
        sum2 += e2;
    }
    // No point: the averages stay 0 rather than dividing by zero.
    const double n = data.pointCount > 0 ? data.pointCount : 1.0;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(2);
    out << "avg err % (1/2) = (" << 100.0 * sum1 / n << " /" << 100.0 * sum2 / n << ") max err % (1/2) = ("
        << 100.0 * max1 << " /" << 100.0 * max2 << ") ssq = " << std::scientific << ssq;
    report = out.str();
}

bool TovStandardUNIFAC::FitPairParameters(int pureCount, const double* pure, int pointCount, const double* x1,
                                          const double* T, const double* targets, int pairCount, const int* flags,
                                          double* parameters, int form, std::string& report)
{
    if (CompoundCount() < 2 || CompoundPairCount(0) == 0 || CompoundPairCount(1) == 0) {
        for (int k = 0; k < 2 * pairCount; ++k) parameters[k] = 0.0;
        report = "No UNIFAC structure available";
        return false;
    }
    const size_t n = pointCount > 0 ? static_cast<size_t>(pointCount) : 0;
    std::vector<double> computed;
    if (targets == nullptr) {
        computed.resize(2 * n);
        BuildGroupTables();
        for (size_t k = 0; k < n; ++k) {
            const double x[2] = {x1[k], std::max(1.0 - x1[k], 0.0)};
            LnGamma(T[k], x, &computed[2 * k]);
        }
        targets = computed.data();
    }

    // Fit with the more non-ideal compound first at infinite dilution.
    bool exchange = false;
    // Looks for two points that mirror each other, so that both compounds are compared at the same
    // mole fraction of their own. Setting m to n ends the outer loop at the first such pair.
    for (size_t m = 0; m < n && !exchange; ++m)
        for (size_t t = 0; t < n; ++t)
            if (std::fabs(x1[t] + x1[m] - 1.0) < 1e-9) {
                exchange = targets[2 * m] < targets[2 * t + 1];
                m = n;
                break;
            }
    std::vector<double> swappedT, swappedTargets, swappedPure;
    PairFitData data;
    data.T = T;
    data.targets = targets;
    data.x1 = x1;
    data.parameters = parameters;
    data.pure = pure;
    data.pointCount = static_cast<int>(n);
    data.pairCount = pairCount;
    data.flags = flags;
    data.form = form;
    // Reverses the points and swaps the compounds. x1 is reused unchanged, which requires a grid
    // symmetric about 0.5. With x1 = {0.001, 0.999}, targets {1.014, 0, 0, 2.669} become {2.669,
    // 0, 0, 1.014}.
    if (exchange) {
        swappedT.resize(n);
        swappedTargets.resize(2 * n);
        for (size_t k = 0; k < n; ++k) {
            swappedT[k] = T[n - 1 - k];
            swappedTargets[2 * k] = targets[2 * (n - 1 - k) + 1];
            swappedTargets[2 * k + 1] = targets[2 * (n - 1 - k)];
        }
        for (int k = 0; k + 1 < pureCount; k += 2) {
            swappedPure.push_back(pure[k + 1]);
            swappedPure.push_back(pure[k]);
        }
        data.T = swappedT.data();
        data.targets = swappedTargets.data();
        data.pure = swappedPure.empty() ? nullptr : swappedPure.data();
    }

    // A fit that ends badly leaves the caller's values as they came.
    const std::vector<double> given(parameters, parameters + 2 * pairCount);
    int freeCount = 0;
    // Must count just what ScatterFreeParameters consumes: flags {0, 1, 0} give 2 and {0, 1, 0, 2}
    // give 3.
    for (int p = 0; p < pairCount; ++p) freeCount += flags[p] == 1 ? 2 : (flags[p] == 2 ? 1 : 0);
    bool ok = true;
    {
        KYRUNIFACOF objective(data);
        PowellMinimizer minimizer;
        InitPowellSettings(minimizer);
        const std::vector<double> start(static_cast<size_t>(std::max(freeCount, 1)), 0.0);
        if (SetupPowellMinimizer(&objective, 0.001, 1000, freeCount, minimizer, start.data())) {
            minimizer.initialStep = 0.01;
            RunPowellMinimizer(minimizer.point, minimizer.directions, &minimizer.iterations, &minimizer.value,
                               minimizer.tolerance, minimizer);
            // Evaluate left its last trial in the array, which need not be the best one. The given
            // values go back first; the minimum is then taken from point, whose entries start at
            // index 1.
            std::copy(given.begin(), given.end(), parameters);
            bool finite = std::isfinite(minimizer.value);
            for (int k = 1; k <= freeCount; ++k) finite = finite && std::isfinite(minimizer.point[static_cast<size_t>(k)]);
            if (!finite)
                ok = false;
            else if (minimizer.error == PowellMinimizer::kNoError)
                ScatterFreeParameters(data, &minimizer.point[1], true);
        }
        FreePowellMinimizer(minimizer);
    }
    // The report has to come before the swap below, because data still holds the targets and pure
    // values in the fitted order of the compounds.
    WritePairFitReport(data, report);
    if (exchange)
        for (int p = 0; p < pairCount; ++p) std::swap(parameters[2 * p], parameters[2 * p + 1]);
    // Restoring after the swap hands the given values back in the caller's own order.
    if (!ok) {
        std::copy(given.begin(), given.end(), parameters);
        report = "Pair fit failed: non-finite result";
    }
    return ok;
}
