// The gas-water vapour of 6 compounds (methane, ethane, CO2, H2S, N2,
// water): ln phi and the Dranchuk-Abou-Kassem Z factor at a new state each
// call, with the heap allocations per call once bound.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashPTTestSupport.h"
#include "properties/framework/ObjPropVar.h"
#include "support/AllocationCounter.h"

namespace {

void BM_GasWaterVapourLnPhiAndZ_6Comp(benchmark::State& state)
{
    flashtest::PrSystem s(benchsupport::DatabaseFolder(),
                          {"Methane", "Ethane", "Carbon Dioxide", "Hydrogen Sulfide", "Nitrogen", "Water"}, "GasWater");
    if (!s.ok) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    TOVPropertyPackage& p = s.package;
    const std::vector<double> y{0.80, 0.06, 0.04, 0.03, 0.05, 0.02};
    p.SetComposition(y.data());
    p.SetPressure(5000.0);
    p.SetPhaseType(0);
    p.SetTemperature(320.0);
    TOVProperty* lnPhi = p.GetStdProperty(kStdLnFugacityCoefficient);
    TOVProperty* z = p.GetStdProperty(kStdZFactor);
    lnPhi->CalculateVector();
    z->CalculateScalar();
    long calls = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        p.SetTemperature(320.0 + 0.01 * static_cast<double>(calls & 1));
        benchmark::DoNotOptimize(lnPhi->CalculateVector());
        benchmark::DoNotOptimize(z->CalculateScalar());
        ++calls;
    }
    state.counters["allocs/call"] = calls > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / calls : 0.0;
}

}  // namespace

BENCHMARK(BM_GasWaterVapourLnPhiAndZ_6Comp);
