// The "Amine" package (water, MEA, CO2, H2S, methane): one speciated liquid
// ln phi at a new state, a repeated call with no counter moved, and a set-up
// rebuild after a compound-list change. Each run reports the heap
// allocations per call once built.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashPTTestSupport.h"
#include "models/amines/KYRAminesLnFugCoef.h"
#include "properties/framework/ObjPropVar.h"
#include "support/AllocationCounter.h"

namespace {

const std::vector<std::string> kNames{"Water", "Monoethanolamine", "Carbon Dioxide", "Hydrogen Sulfide", "Methane"};
const std::vector<double> kLoaded{0.85, 0.10, 0.04, 0.0, 0.01};

struct AmineSystem {
    AmineSystem() : system(benchsupport::DatabaseFolder(), kNames, "Amine")
    {
        if (!system.ok) return;
        package = &system.package;
        lnPhi = package->GetStdProperty(kStdLnFugacityCoefficient);
        amine = dynamic_cast<KYRAminesLnFugCoef*>(package->GetPropertyByName("KYRAminesLnFugCoef"));
        package->SetComposition(kLoaded.data());
        package->SetPressure(200.0);
        package->SetPhaseType(1);
        package->SetTemperature(313.15);
        lnPhi->CalculateVector();
    }
    flashtest::PrSystem system;
    TOVPropertyPackage* package = nullptr;
    TOVProperty* lnPhi = nullptr;
    KYRAminesLnFugCoef* amine = nullptr;
};

void BM_AmineLiquidLnPhi(benchmark::State& state)
{
    AmineSystem s;
    if (s.package == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    long calls = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        s.package->SetTemperature(313.15 + 0.01 * static_cast<double>(calls & 1));
        benchmark::DoNotOptimize(s.lnPhi->CalculateVector());
        ++calls;
    }
    state.counters["allocs/call"] = calls > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / calls : 0.0;
}

void BM_AmineLnPhiCached(benchmark::State& state)
{
    AmineSystem s;
    if (s.package == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    // A molecular liquid (no acid gas) is answered from the cache: a
    // speciated one moves the composition counter itself.
    const std::vector<double> unloaded{0.88, 0.12, 0.0, 0.0, 0.0};
    s.package->SetComposition(unloaded.data());
    s.lnPhi->CalculateVector();
    for (auto _ : state) benchmark::DoNotOptimize(s.lnPhi->CalculateVector());
}

void BM_AmineSetUpRebuild(benchmark::State& state)
{
    AmineSystem s;
    if (s.package == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    for (auto _ : state) {
        s.amine->OnCompoundAdded(0);
        s.amine->SetUpSpeciation();
    }
}

BENCHMARK(BM_AmineLiquidLnPhi);
BENCHMARK(BM_AmineLnPhiCached);
BENCHMARK(BM_AmineSetUpRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
