// The flashes of flash version 1 on the feeds of FlashBench.cpp (built-in
// Peng-Robinson package): the N-phase PT flash with 4 and 10 compounds in the
// two-phase region and with a single-phase gas, the two-phase PT flash, the
// pressure-vapour-fraction flash at a vapour fraction of 0.5 and the
// bubble-pressure flash. Each run reports the heap allocations per flash
// once the flash object exists.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "FlashBenchCases.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;

using Case = benchsupport::FlashCase;
using benchsupport::kFourGas;
using benchsupport::kFourTwoPhase;
using benchsupport::kTenTwoPhase;

// classId: the flash; vapourFraction: the specification put into the vapour
// slot before each run (negative for a PT flash).
void Run(benchmark::State& state, const Case& c, int32_t classId, double vapourFraction)
{
    flashtest::PrSystem system(DatabaseFolder(), c.names);
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(1, classId, nullptr));
    flash->Prepare(&system.access);
    auto fluid = system.Fluid(2, c.P, c.T, c.z);
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    FlashPhase* vapour = fluid->Phase(FlashFluid::kVapour);
    const auto once = [&](long i) {
        feed->SetPressure(c.P);
        feed->SetTemperature(c.T + 0.01 * (i & 1));
        if (vapourFraction >= 0.0) vapour->SetFraction(vapourFraction);
        return flash->Flash(*fluid, 0);
    };
    once(1);  // warm-up: caches and work storage sized
    long flashes = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(once(flashes));
        ++flashes;
    }
    state.counters["allocs/flash"] =
        flashes > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / flashes : 0.0;
    state.counters["beta"] = vapour->Fraction();
    state.counters["code"] = flash->ReturnCode();
}

constexpr int32_t kPTn = 30019;
constexpr int32_t kPV = 30020;
constexpr int32_t kPB = 30025;
constexpr int32_t kPT2 = 30037;

void BM_v385_FlashPTn_4Comp_TwoPhase(benchmark::State& state) { Run(state, kFourTwoPhase, kPTn, -1.0); }
void BM_v385_FlashPTn_10Comp_TwoPhase(benchmark::State& state) { Run(state, kTenTwoPhase, kPTn, -1.0); }
void BM_v385_FlashPTn_4Comp_SinglePhase(benchmark::State& state) { Run(state, kFourGas, kPTn, -1.0); }
void BM_v385_FlashPT2_4Comp_TwoPhase(benchmark::State& state) { Run(state, kFourTwoPhase, kPT2, -1.0); }
void BM_v385_BisectionPV_4Comp(benchmark::State& state) { Run(state, kFourTwoPhase, kPV, 0.5); }
void BM_v385_FlashPBo_4Comp(benchmark::State& state) { Run(state, kFourTwoPhase, kPB, 0.0); }

}  // namespace

BENCHMARK(BM_v385_FlashPTn_4Comp_TwoPhase);
BENCHMARK(BM_v385_FlashPTn_10Comp_TwoPhase);
BENCHMARK(BM_v385_FlashPTn_4Comp_SinglePhase);
BENCHMARK(BM_v385_FlashPT2_4Comp_TwoPhase);
BENCHMARK(BM_v385_BisectionPV_4Comp);
BENCHMARK(BM_v385_FlashPBo_4Comp);
