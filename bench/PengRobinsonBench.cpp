// Peng-Robinson Z factor plus ln phi at a new state (temperature moves each
// iteration), the cached path at an unchanged state, and the thermal
// evaluator behind residual H and Cp at a new state.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "models/pengrobinson/PengRobinsonTestSupport.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"

namespace {

// The tests' Peng-Robinson package with n made-up alkane-like compounds.
struct PrBenchPackage {
    prtest::Package pr;
    TOVPropertyPackage& package = pr.package;
    TovStdPengRobinsonZFactor* z = pr.z;
    TovStdPengRobinsonLnFugCoef* lnphi = pr.lnphi;
    std::vector<double> x;

    // Evaluator first: the readers find it when they bind.
    TOVProperty* thermal = pr.AddProperty<TovStdPengRobinsonThermal>("TovStdPengRobinsonThermal");
    TOVProperty* h = pr.AddProperty<TovStdPengRobinsonEnthalpy>("TovStdPengRobinsonEnthalpy");
    TOVProperty* cp = pr.AddProperty<TovStdPengRobinsonCp>("TovStdPengRobinsonCp");

    explicit PrBenchPackage(int n)
    {
        for (int i = 0; i < n; ++i) {
            prtest::Compound c{"bench-" + std::to_string(i), "AA", 190.0 + 15.0 * i, 4600.0 - 80.0 * i,
                               0.01 + 0.02 * i, 16.0 + 14.0 * i, 111.0 + 20.0 * i, 300.0 + 10.0 * i,
                               0.1 + 0.05 * i};
            pr.Add(c);
        }
        x.assign(static_cast<size_t>(n), 1.0 / n);
        pr.SetState(300.0, 3000.0, x, 0);
    }
};

void BM_PengRobinsonNewState(benchmark::State& state)
{
    PrBenchPackage pr(static_cast<int>(state.range(0)));
    double T = 300.0;
    for (auto _ : state) {
        T = T > 400.0 ? 300.0 : T + 0.01;
        pr.package.SetTemperature(T);
        benchmark::DoNotOptimize(pr.z->CalculateScalar());
        benchmark::DoNotOptimize(pr.lnphi->CalculateVector());
    }
}
BENCHMARK(BM_PengRobinsonNewState)->Arg(2)->Arg(4)->Arg(10)->Arg(30);

void BM_PengRobinsonCached(benchmark::State& state)
{
    PrBenchPackage pr(static_cast<int>(state.range(0)));
    pr.lnphi->CalculateVector();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pr.z->CalculateScalar());
        benchmark::DoNotOptimize(pr.lnphi->CalculateVector());
    }
}
BENCHMARK(BM_PengRobinsonCached)->Arg(4)->Arg(10);

void BM_PengRobinsonThermalNewState(benchmark::State& state)
{
    PrBenchPackage pr(static_cast<int>(state.range(0)));
    double T = 300.0;
    for (auto _ : state) {
        T = T > 400.0 ? 300.0 : T + 0.01;
        pr.package.SetTemperature(T);
        benchmark::DoNotOptimize(pr.h->CalculateScalar());
        benchmark::DoNotOptimize(pr.cp->CalculateScalar());
    }
}
BENCHMARK(BM_PengRobinsonThermalNewState)->Arg(2)->Arg(10)->Arg(30);

}  // namespace
