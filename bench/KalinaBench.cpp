// One liquid ln phi evaluation of the "Kalina" package (ammonia, water,
// nitrogen) at a new temperature, and a repeated call with no counter moved.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashPTTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;

// The state is set and evaluated once before timing; the loop then either steps the temperature or
// repeats the call on an unchanged state, as the registered argument selects.
void BM_KalinaLiquidLnPhi(benchmark::State& state)
{
    const bool moveCounter = state.range(0) != 0;
    flashtest::PrSystem system(DatabaseFolder(), {"Ammonia", "Water", "Nitrogen"}, "Kalina");
    TOVPropertyPackage& p = system.package;
    TOVProperty* lnphi = p.GetPropertyByName("KYRKalinaLnFugCoef");
    if (!system.ok || lnphi == nullptr) {
        state.SkipWithError("package or database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    state.SetLabel(moveCounter ? "new temperature" : "no counter moved");
    const std::vector<double> x = {0.3, 0.6, 0.1};
    double T = 350.0;
    p.SetTemperature(T);
    p.SetPressure(1000.0);
    p.SetComposition(x.data());
    p.SetPhaseType(1);
    // Runs before the allocation baseline is read, so whatever the first evaluation allocates
    // stays out of allocs/eval.
    benchmark::DoNotOptimize(lnphi->CalculateVector());
    long evaluations = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        if (moveCounter) {
            // Climbs in 0.01 K steps and returns to 350 K once past 360 K, so each pass differs in
            // temperature from the one before while T stays bounded.
            T = T > 360.0 ? 350.0 : T + 0.01;
            p.SetTemperature(T);
        }
        benchmark::DoNotOptimize(lnphi->CalculateVector());
        ++evaluations;
    }
    // The cast keeps fractions: 1 allocation over 4 evaluations reports 0.25, not 0.
    state.counters["allocs/eval"] =
        evaluations > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / evaluations : 0.0;
}
BENCHMARK(BM_KalinaLiquidLnPhi)->Arg(1)->Arg(0);

}  // namespace
