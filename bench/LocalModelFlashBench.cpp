// The local-model flashes (pressure-enthalpy kind 12, pressure-entropy
// kind 9, enthalpy-volume kind 8) and the frozen pressure-enthalpy flash
// (kind 14) on the four-compound two-phase gas of the PT-flash benchmark.
// The requested values are those of the PT result at (P, T); each run reports
// the heap allocations per flash once the flash object exists and the
// temperature error of the answer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "FlashBenchCases.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTTestSupport.h"
#include "properties/framework/ObjPropVar.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;


void RunLocalModelFlash(benchmark::State& state, int kind)
{
    flashtest::PrSystem system(DatabaseFolder(), benchsupport::kFourTwoPhase.names);
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    std::unique_ptr<BasicFlashObject> pt(CreateFlashObject(0, 0, nullptr));
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, kind, nullptr));
    pt->Prepare(&system.access);
    flash->Prepare(&system.access);
    auto fluid = system.Fluid(2, benchsupport::kFourTwoPhase.P, benchsupport::kFourTwoPhase.T, benchsupport::kFourTwoPhase.z);
    pt->Flash(*fluid, 0);
    const double H = flashtest::MixtureValue(system.access, *fluid, kStdEnthalpy);
    const double S = flashtest::MixtureValue(system.access, *fluid, kStdEntropy);
    const double V = flashtest::MixtureValue(system.access, *fluid, kStdVolume);
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    const bool frozen = kind == 14;
    auto start = [&](long i) {
        const double shift = 1e-6 * static_cast<double>(i & 1);
        if (frozen) {
            // The PT phases stay; only the temperature moves back.
            for (int slot = FlashFluid::kFeed; slot < fluid->PhaseCount(); ++slot)
                if (FlashPhase* p = fluid->Phase(slot)) p->SetTemperature(benchsupport::kFourTwoPhase.T - 20.0);
        } else {
            feed->SetPressure(benchsupport::kFourTwoPhase.P);
            feed->SetTemperature(benchsupport::kFourTwoPhase.T - 20.0);
        }
        feed->SetSpecifiedValue(kStdEnthalpy, H + shift);
        feed->SetSpecifiedValue(kStdEntropy, S + shift);
        feed->SetSpecifiedValue(kStdVolume, V);
    };
    start(0);
    flash->Flash(*fluid, 0);  // warm-up: work storage and caches sized
    long flashes = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        start(flashes);
        benchmark::DoNotOptimize(flash->Flash(*fluid, 0));
        ++flashes;
    }
    state.counters["allocs/flash"] =
        flashes > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / flashes : 0.0;
    state.counters["dT"] = feed->Temperature() - benchsupport::kFourTwoPhase.T;
    state.counters["code"] = flash->ReturnCode();
}

void BM_FlashDynPH_4Comp_TwoPhase(benchmark::State& state) { RunLocalModelFlash(state, 12); }
void BM_FlashPS_4Comp_TwoPhase(benchmark::State& state) { RunLocalModelFlash(state, 9); }
void BM_FlashHV_4Comp_TwoPhase(benchmark::State& state) { RunLocalModelFlash(state, 8); }
void BM_FlashFrozenPH_4Comp_TwoPhase(benchmark::State& state) { RunLocalModelFlash(state, 14); }

BENCHMARK(BM_FlashDynPH_4Comp_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashPS_4Comp_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashHV_4Comp_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashFrozenPH_4Comp_TwoPhase)->Unit(benchmark::kMicrosecond);

}  // namespace
