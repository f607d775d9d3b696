// Scientific water formulation: one density solve at (T, P) from the start
// value the property bridge uses, and one Helmholtz evaluation.
#include <benchmark/benchmark.h>

#include "models/water/IAPWS95.h"
#include "models/water/WaterPropertyBridge.h"

namespace {

struct DensityCase {
    double T, P, start;  // K, MPa, kg/m3
};
// Compressed liquid, low-pressure vapour, dense supercritical fluid.
constexpr DensityCase kDensityCases[3] = {{300.0, 0.101325, 1000.0}, {500.0, 0.1, 0.43}, {700.0, 30.0, 100.0}};

void BM_Iapws95DensitySolve(benchmark::State& state)
{
    const DensityCase c = kDensityCases[state.range(0)];
    WaterPropertyRecord rec;
    const double start = c.start;
    for (auto _ : state) {
        double rho = 0.0, slope = 0.0;
        const int status = IAPWS95DensityAtTP(c.P, start, c.T, rec.densityFlags, rec.densityValues, rho, slope);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(rho);
    }
}
BENCHMARK(BM_Iapws95DensitySolve)->Arg(0)->Arg(1)->Arg(2);

void BM_Iapws95ResidualHelmholtz(benchmark::State& state)
{
    IAPWS95State s;
    s.tau = kW95Tc / 500.0;
    s.need = kW95NeedAll;
    for (auto _ : state) {
        IAPWS95ResidualHelmholtz(838.025 / kW95RhoC, s);
        benchmark::DoNotOptimize(s.phir_dd);
    }
}
BENCHMARK(BM_Iapws95ResidualHelmholtz);

void BM_WaterBridgeViscosity(benchmark::State& state)
{
    WaterPropertyRecord rec;
    for (auto _ : state) benchmark::DoNotOptimize(WaterViscosityAtTP(1, 300.0, 101.325, rec));
}
BENCHMARK(BM_WaterBridgeViscosity);

}  // namespace
