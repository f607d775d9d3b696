// Cubic equation-of-state kernels: root choice and ln-phi / ln-f kernels
// with every derivative at 10 compounds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "foundation/CubicEOSKernels.h"

namespace {

// Times three cubic equation-of-state kernels directly, without a property package. BenchMixture
// computes pure-compound parameters, k_ij and mixture sums by hand, so that the two derivative
// benchmarks get mutually consistent inputs. Both solve once for Z from the mixture's A() and B()
// before the loop, then call their kernel repeatedly on unchanged input. Each benchmark creates
// its own workspace and must free it after the last kernel call.
constexpr double R = kCubicGasConstant;
constexpr int kCount = 10;

// A 10-compound Peng-Robinson mixture with temperature-dependent k_ij.
struct BenchMixture {
    // The constructor evaluates a, dadT and k_ij at this T, so changing T later would leave them
    // stale. P enters only through A() and B().
    double T = 300.0, P = 4000.0;
    std::vector<double> amounts, a, dadT, b, psi, dPsidN, dDaTdNdT, block;
    // Totals over the amounts, not mole-fraction averages: N is 1 + 1/2 + ... + 1/10, about 2.93.
    double aT = 0, bT = 0, daTdT = 0, N = 0;
    // Built on block's buffer, so block must not be resized once this is set.
    CubicBinaryPanes panes;

    BenchMixture()
        : amounts(kCount), a(kCount), dadT(kCount), b(kCount), psi(kCount), dPsidN(kCount * kCount),
          dDaTdNdT(kCount), block(3 * kCount * kCount)
    {
        std::vector<double> sa(kCount), dsa(kCount);
        for (int i = 0; i < kCount; ++i) {
            // Made-up compounds on a straight line: i = 0 has Tc 190, Pc 4600 and omega 0.01; i =
            // 9 has 595, 2350 and 0.46.
            const double Tc = 190.0 + 45.0 * i, Pc = 4600.0 - 250.0 * i, omega = 0.01 + 0.05 * i;
            const double kappa = 0.37464 + 1.54226 * omega - 0.26992 * omega * omega;
            const double ac = 0.45724 * R * R * Tc * Tc / Pc;
            const double m = 1.0 + kappa * (1.0 - std::sqrt(T / Tc));
            a[i] = ac * m * m;
            // Follows from a = ac m^2 with dm/dT = -kappa / (2 sqrt(T Tc)); the two factors of 2
            // cancel.
            dadT[i] = -ac * m * kappa / std::sqrt(T * Tc);
            b[i] = 0.07780 * R * Tc / Pc;
            amounts[i] = 1.0 / (1.0 + i);
            sa[i] = std::sqrt(a[i]);
            dsa[i] = 0.5 * dadT[i] / sa[i];
        }
        for (int i = 0; i < kCount; ++i)
            for (int j = 0; j < kCount; ++j) {
                // The diagonal stays zero in all three panes, so k_ii = 0 and aij[i][i] equals the
                // pure a[i].
                const bool off = i != j;
                // The panes hold the constant, 1/T and ln T coefficients of k_ij. For i = 1, j = 2
                // at 300 K, k = 0.03 + 0.5/300 + 0.001 ln 300, about 0.0374. Each pane is
                // symmetric, which the factor 2 in the sums below relies on.
                block[j + i * kCount] = off ? 0.01 * ((i + j) % 4) : 0.0;
                block[j + i * kCount + kCount * kCount] = off ? 0.5 : 0.0;
                block[j + i * kCount + 2 * kCount * kCount] = off ? 1e-3 : 0.0;
            }
        // The numbers must match the layout just written: j steps by one, i by kCount, and the
        // coefficient panes by kCount * kCount.
        panes = {block.data(), kCount, kCount * kCount, 3, kCount};
        std::vector<double> aij(kCount * kCount), daij(kCount * kCount);
        for (int i = 0; i < kCount; ++i)
            for (int j = 0; j < kCount; ++j) {
                const double* c = block.data() + j + i * kCount;
                const double k = c[0] + c[kCount * kCount] / T + c[2 * kCount * kCount] * std::log(T);
                const double dk = c[2 * kCount * kCount] / T - c[kCount * kCount] / (T * T);
                aij[i * kCount + j] = sa[i] * sa[j] * (1.0 - k);
                // Product rule on sqrt(a_i) sqrt(a_j) (1 - k), with dk the temperature slope of k.
                daij[i * kCount + j] = (dsa[i] * sa[j] + sa[i] * dsa[j]) * (1.0 - k) - sa[i] * sa[j] * dk;
            }
        for (int i = 0; i < kCount; ++i) {
            N += amounts[i];
            bT += amounts[i] * b[i];
            for (int j = 0; j < kCount; ++j) {
                aT += amounts[i] * amounts[j] * aij[i * kCount + j];
                daTdT += amounts[i] * amounts[j] * daij[i * kCount + j];
            }
        }
        // Needs the finished aT. psi[i] is the derivative of aT by amount i divided by aT, so the
        // amounts times psi sum to 2; dDaTdNdT is left undivided.
        for (int i = 0; i < kCount; ++i) {
            double d = 0, dd = 0;
            for (int j = 0; j < kCount; ++j) {
                d += amounts[j] * 2.0 * aij[i * kCount + j];
                dd += amounts[j] * 2.0 * daij[i * kCount + j];
            }
            psi[i] = d / aT;
            dDaTdNdT[i] = dd;
        }
        // Quotient rule on psi[i] = d_i / aT: the derivative of aT by amount k is psi[k] aT, which
        // gives the product term.
        for (int i = 0; i < kCount; ++i)
            for (int k = 0; k < kCount; ++k)
                dPsidN[i * kCount + k] = 2.0 * aij[i * kCount + k] / aT - psi[i] * psi[k];
    }
    // aT grows with N squared and bT with N, so these divisors make A and B independent of the
    // total amount.
    double A() const { return P * aT / (N * R * T * N * R * T); }
    double B() const { return P * bT / (N * R * T); }
};

void BM_SolveCubicZFactor(benchmark::State& state)
{
    CubicEOSWorkspace* ws = CreateCubicEOSWorkspace(1, 3);
    CubicZWork work;
    FillCubicZWork(*ws, work);
    // Arg 0: one real root (supercritical-like); 1: three real roots, liquid root.
    const bool three = state.range(0) == 1;
    double A = three ? 0.1 : 0.5, B = three ? 0.01 : 0.1;
    const int selector = three ? kCubicLiquidRoot : kCubicVapourRoot;
    // A and B are non-const and pass through DoNotOptimize, so the compiler must assume they
    // changed and cannot fold the solve or move it out of the loop.
    for (auto _ : state) {
        benchmark::DoNotOptimize(A);
        benchmark::DoNotOptimize(B);
        benchmark::DoNotOptimize(SolveCubicZFactor(selector, 0, A, B, 0.0, 0.0, 0.0, work));
    }
    FreeCubicEOSWorkspace(ws);
}
BENCHMARK(BM_SolveCubicZFactor)->Arg(0)->Arg(1);

void BM_CubicLnFugCoefDerivatives(benchmark::State& state)
{
    const BenchMixture mix;
    CubicEOSWorkspace* ws = CreateCubicEOSWorkspace(kCount, 3);
    CubicZWork work;
    FillCubicZWork(*ws, work);
    CubicLnFugCoefInput in;
    in.amounts = mix.amounts;
    in.a = mix.a;
    in.b = mix.b;
    in.psi = mix.psi;
    in.dadT = mix.dadT;
    in.kij = &mix.panes;
    in.T = mix.T;
    in.P = mix.P;
    // Solved outside the loop, so the root search is not timed. Z must belong to the same T, P and
    // mixture sums as the other inputs.
    in.Z = SolveCubicZFactor(kCubicVapourRoot, 0, mix.A(), mix.B(), 0, 0, 0, work);
    in.aT = mix.aT;
    in.bT = mix.bT;
    in.daTdT = mix.daTdT;
    std::vector<double> lnPhi(kCount), dT(kCount), dP(kCount), dN(kCount * kCount), dZdN(kCount);
    double dZdT = 0, dZdP = 0;
    CubicLnFugCoefOutput out{lnPhi, dT, dP, dN, dZdN, &dZdT, &dZdP, 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(CubicLnFugCoefDerivatives(in, out, *ws));
        // Makes the compiler treat the output arrays as read, so their stores are kept.
        benchmark::ClobberMemory();
    }
    FreeCubicEOSWorkspace(ws);
}
BENCHMARK(BM_CubicLnFugCoefDerivatives);

void BM_CubicLnFugDerivatives(benchmark::State& state)
{
    const BenchMixture mix;
    CubicEOSWorkspace* ws = CreateCubicEOSWorkspace(kCount, 3);
    CubicZWork work;
    FillCubicZWork(*ws, work);
    const double Z = SolveCubicZFactor(kCubicVapourRoot, 0, mix.A(), mix.B(), 0, 0, 0, work);
    // This kernel takes the total volume Z N R T / P instead of P, which puts it at the same state
    // as the ln phi benchmark. It also receives dPsidN and dDaTdNdT ready-made rather than the
    // k_ij panes.
    CubicLnFugInput in{mix.amounts, mix.b, mix.psi, mix.dPsidN, mix.dDaTdNdT,
                       Z * mix.N * R * mix.T / mix.P, mix.T, mix.N, mix.aT, mix.bT, mix.daTdT};
    std::vector<double> lnF(kCount), dT(kCount), dV(kCount), dN(kCount * kCount), dZdN(kCount);
    double z = 0, zT = 0, zV = 0;
    CubicLnFugOutput out{lnF, dT, dV, dN, dZdN, &z, &zT, &zV, 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(CubicLnFugDerivatives(in, out, *ws));
        benchmark::ClobberMemory();
    }
    FreeCubicEOSWorkspace(ws);
}
BENCHMARK(BM_CubicLnFugDerivatives);

}  // namespace
