// The "Benfield" package (water, CO2, H2S, K2CO3): one speciated liquid ln
// phi at a new temperature each call, with the heap allocations per call
// once bound.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchDataFolder.h"
#include "models/amines/BenfieldTestSupport.h"
#include "properties/framework/ObjPropVar.h"
#include "support/AllocationCounter.h"

namespace {

void BM_BenfieldLiquidLnPhi(benchmark::State& state)
{
    benfieldtest::System b(benchsupport::DatabaseFolder());
    if (!b.s.ok) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    TOVPropertyPackage& p = b.s.package;
    TOVProperty* lnPhi = p.GetStdProperty(kStdLnFugacityCoefficient);
    const std::vector<double> x = {0.86, 0.04, 0.02, 0.08};
    p.SetComposition(x.data());
    p.SetPressure(2000.0);
    p.SetPhaseType(1);
    p.SetTemperature(370.0);
    lnPhi->CalculateVector();
    long calls = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        p.SetTemperature(370.0 + 0.01 * static_cast<double>(calls & 1));
        benchmark::DoNotOptimize(lnPhi->CalculateVector());
        ++calls;
    }
    state.counters["allocs/call"] = calls > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / calls : 0.0;
}

}  // namespace

BENCHMARK(BM_BenfieldLiquidLnPhi);
