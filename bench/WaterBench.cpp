// Water and steam: one industrial-formulation (IF97) evaluation at (T, P).
// Targets: under 0.2 us for a region 1 or 2 property, under 2 us in region 3.
#include <benchmark/benchmark.h>

#include "models/water/IAPWSIF97.h"

namespace {

// Nudges the state each iteration so no result can be hoisted out of the loop.
double Nudge(benchmark::State& state)
{
    return 1e-9 * static_cast<double>(state.iterations() & 1023);
}

void BM_IF97Region1Enthalpy(benchmark::State& state)
{
    const WaterPropertyRecord rec;
    for (auto _ : state)
        benchmark::DoNotOptimize(IF97EnthalpyAtTP(1, 300.0 + Nudge(state), 3000.0, rec, 1));
}
BENCHMARK(BM_IF97Region1Enthalpy);

void BM_IF97Region1Density(benchmark::State& state)
{
    const WaterPropertyRecord rec;
    for (auto _ : state)
        benchmark::DoNotOptimize(IF97DensityAtTP(1, 500.0 + Nudge(state), 3000.0, rec, 1));
}
BENCHMARK(BM_IF97Region1Density);

void BM_IF97Region2Enthalpy(benchmark::State& state)
{
    const WaterPropertyRecord rec;
    for (auto _ : state)
        benchmark::DoNotOptimize(IF97EnthalpyAtTP(0, 700.0 + Nudge(state), 3000.0, rec, 2));
}
BENCHMARK(BM_IF97Region2Enthalpy);

void BM_IF97Region2Density(benchmark::State& state)
{
    const WaterPropertyRecord rec;
    for (auto _ : state)
        benchmark::DoNotOptimize(IF97DensityAtTP(0, 700.0 + Nudge(state), 3000.0, rec, 2));
}
BENCHMARK(BM_IF97Region2Density);

void BM_IF97Region1FullState(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(IF97Region1(3.0, 300.0 + Nudge(state)));
}
BENCHMARK(BM_IF97Region1FullState);

void BM_IF97Region2FullState(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(IF97Region2(3.0, 700.0 + Nudge(state)));
}
BENCHMARK(BM_IF97Region2FullState);

// Region 3 needs the volume solve; the states span supercritical liquid-like,
// compressed liquid, superheated vapour and the near-critical isotherm.
void BM_IF97Region3Density(benchmark::State& state)
{
    const WaterPropertyRecord rec;
    static constexpr double kStates[][2] = {{650.0, 25000.0}, {630.0, 30000.0}, {640.0, 19000.0}, {647.0, 22000.0}};
    const double T = kStates[state.range(0)][0], P = kStates[state.range(0)][1];
    const int region = IF97Region(T, P / 1000.0, rec);
    for (auto _ : state)
        benchmark::DoNotOptimize(IF97DensityAtTP(1, T + Nudge(state), P, rec, region));
}
BENCHMARK(BM_IF97Region3Density)->DenseRange(0, 3);

void BM_IF97Region3Enthalpy(benchmark::State& state)
{
    const WaterPropertyRecord rec;
    for (auto _ : state)
        benchmark::DoNotOptimize(IF97EnthalpyAtTP(1, 650.0 + Nudge(state), 25000.0, rec, 3));
}
BENCHMARK(BM_IF97Region3Enthalpy);

void BM_IF97RegionSelect(benchmark::State& state)
{
    const WaterPropertyRecord rec;
    for (auto _ : state)
        benchmark::DoNotOptimize(IF97Region(500.0 + Nudge(state), 1.0, rec));
}
BENCHMARK(BM_IF97RegionSelect);

}  // namespace
