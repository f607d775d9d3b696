// Reference-fluid water: one residual evaluation with all derivatives, one
// liquid density solve from no guess, one uncached saturation state.
// Propane: density and enthalpy at (T, P) from no guess, on the liquid,
// vapour and supercritical sides and beside the critical point.
#include <benchmark/benchmark.h>

#include <memory>

#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/PureFluid.h"

namespace {

const double kPure[2] = {0.0, 1.0};

std::unique_ptr<PureFluid> Water() { return std::unique_ptr<PureFluid>(static_cast<PureFluid*>(CreateCatalogueFluid(7732185))); }

// T (K), P (kPa), branch (-1 liquid-like, -2 vapour-like).
constexpr double kPropaneStates[][3] = {{300.0, 5000.0, -1}, {300.0, 500.0, -2}, {400.0, 6000.0, -1}, {372.0, 4400.0, -1}};

void BM_ReferencePropaneDensityEnthalpyAtTP(benchmark::State& state)
{
    std::unique_ptr<PureFluid> propane(static_cast<PureFluid*>(CreateCatalogueFluid(74986)));
    const double* s = kPropaneStates[state.range(0)];
    long calls = 0;
    for (auto _ : state) {
        // A new temperature every call: nothing of the last call is reused.
        const double T = s[0] + 1e-9 * static_cast<double>(calls++ & 1023);
        double rho = 0.0, h = 0.0;
        int ierr = 0;
        propane->DensityFromTP(T, s[1], kPure, static_cast<int>(s[2]), 0, rho, ierr);
        propane->Enthalpy(T, rho, kPure, h);
        benchmark::DoNotOptimize(rho);
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_ReferencePropaneDensityEnthalpyAtTP)->DenseRange(0, 3);

void BM_ReferenceWaterResidualAllDerivatives(benchmark::State& state)
{
    auto water = Water();
    double tau = 647.096 / 500.0;
    const double delta = 838.025 / 322.0;
    for (auto _ : state) {
        tau += 1e-9;  // a new state every time: no cached result
        double sum = 0.0;
        for (int i = 0; i <= 2; ++i)
            for (int j = 0; j <= 3 - i; ++j) sum += water->ResidualPhi(i, j, tau, delta, kPure);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReferenceWaterResidualAllDerivatives);

void BM_ReferenceWaterLiquidDensity(benchmark::State& state)
{
    auto water = Water();
    for (auto _ : state) {
        double rho = 0.0;
        int ierr = 0;
        water->DensityFromTP(300.0, 1000.0, kPure, 1, 0, rho, ierr);
        benchmark::DoNotOptimize(rho);
    }
}
BENCHMARK(BM_ReferenceWaterLiquidDensity);

void BM_ReferenceWaterSaturation(benchmark::State& state)
{
    auto water = Water();
    for (auto _ : state) {
        water->saturationCache.valid = false;
        double P = 0.0, rl = 0.0, rv = 0.0, xl[2], xv[2];
        int ierr = 0;
        water->SaturationAtT(450.0, kPure, 1, P, rl, rv, xl, xv, ierr);
        benchmark::DoNotOptimize(P);
    }
}
BENCHMARK(BM_ReferenceWaterSaturation);

}  // namespace
