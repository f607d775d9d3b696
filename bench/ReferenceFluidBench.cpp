// Reference-fluid water: one residual evaluation with all derivatives, one
// liquid density solve from no guess, one uncached saturation state.
#include <benchmark/benchmark.h>

#include <memory>

#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/PureFluid.h"

namespace {

const double kPure[2] = {0.0, 1.0};

std::unique_ptr<PureFluid> Water() { return std::unique_ptr<PureFluid>(static_cast<PureFluid*>(CreateCatalogueFluid(7732185))); }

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
