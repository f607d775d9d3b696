// Saturation and vapour-fraction flashes of the four-component natural gas of
// the PT-flash benchmark on the built-in Peng-Robinson package: bubble and
// dew temperatures at 3000 kPa, the temperature of vapour fraction 0.5 and
// the bubble and dew pressures at 250 K. Each run reports the answer, the code and
// the heap allocations per flash once the flash object exists (the given
// state alternates slightly so that no flash is answered from the caches).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "FlashBenchCases.h"
#include "flash/BisectionFlash.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTTestSupport.h"
#include "flash/FlashTVo.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;


// kind: the flash kind; searchesT: the answer is a temperature (else a pressure).
// earlierPtFlashes: the PT flashes one saturation-pressure flash took before
// its searches were reworked, printed beside the present count (0: none kept).
void RunSaturationFlash(benchmark::State& state, int kind, double vapourFraction, bool searchesT,
                        double earlierPtFlashes = 0.0)
{
    flashtest::PrSystem system(DatabaseFolder(), benchsupport::kFourTwoPhase.names);
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, kind, nullptr));
    if (!flash) {
        state.SkipWithError("no flash of this kind");
        return;
    }
    flash->Prepare(&system.access);
    auto fluid = system.Fluid(2, benchsupport::kFourTwoPhase.P, benchsupport::kFourTwoPhase.T, benchsupport::kFourTwoPhase.z);
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    FlashPhase* vapour = fluid->Phase(FlashFluid::kVapour);
    auto reset = [&](long k) {
        const double d = 0.01 * static_cast<double>(k & 1);
        feed->SetPressure(searchesT ? benchsupport::kFourTwoPhase.P + d : benchsupport::kFourTwoPhase.P);
        feed->SetTemperature(searchesT ? benchsupport::kFourTwoPhase.T : benchsupport::kFourTwoPhase.T + d);
        vapour->SetFraction(vapourFraction);
    };
    reset(0);
    flash->Flash(*fluid, 0);  // warm-up: caches and work storage sized
    // The innermost PT flash: how many trial points one flash costs.
    BasicFlashObject* search = flash.get();
    if (auto* tvo = dynamic_cast<FlashTVo*>(search)) search = tvo->TVHelper();
    auto* bisection = dynamic_cast<BisectionFlash*>(search);
    BasicFlashObject* pt = bisection != nullptr ? bisection->PTHelper() : nullptr;
    const int ptBefore = pt != nullptr ? pt->RunCounter() : 0;
    long flashes = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        reset(flashes);
        benchmark::DoNotOptimize(flash->Flash(*fluid, 0));
        ++flashes;
    }
    state.counters["allocs/flash"] =
        flashes > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / flashes : 0.0;
    state.counters[searchesT ? "T" : "P"] = searchesT ? feed->Temperature() : feed->Pressure();
    state.counters["code"] = flash->ReturnCode();
    if (pt != nullptr && flashes > 0)
        state.counters["ptFlashes/flash"] = static_cast<double>(pt->RunCounter() - ptBefore) / flashes;
    if (earlierPtFlashes > 0.0) state.counters["earlierPtFlashes"] = earlierPtFlashes;
}

void BM_BubbleT_Kind2_4Comp(benchmark::State& state) { RunSaturationFlash(state, 2, 0.0, true); }
void BM_DewT_Kind3_4Comp(benchmark::State& state) { RunSaturationFlash(state, 3, 1.0, true); }
void BM_VapourFraction_Kind1_4Comp(benchmark::State& state) { RunSaturationFlash(state, 1, 0.5, true); }
void BM_BubbleP_Kind6_4Comp(benchmark::State& state) { RunSaturationFlash(state, 6, 0.0, false, 43.0); }
void BM_DewP_Kind7_4Comp(benchmark::State& state) { RunSaturationFlash(state, 7, 1.0, false, 27.0); }

BENCHMARK(BM_BubbleT_Kind2_4Comp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DewT_Kind3_4Comp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VapourFraction_Kind1_4Comp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BubbleP_Kind6_4Comp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DewP_Kind7_4Comp)->Unit(benchmark::kMicrosecond);

}  // namespace
