// One PT and one PH flash of a natural gas on the built-in Peng-Robinson package:
// 4 and 10 compounds inside the two-phase region, and a stable single-phase
// gas. Each run reports the vapour fraction and the heap allocations per
// flash once the flash object exists (the temperature alternates by 0.01 K
// so that no flash is answered from the package's caches).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashPTTestSupport.h"
#include "flash/BisectionPHn.h"
#include "flash/FlashPTn.h"
#include "properties/framework/ObjPropVar.h"
#include "BenchDataFolder.h"
#include "FlashBenchCases.h"
#include "support/AllocationCounter.h"


namespace {

using benchsupport::DatabaseFolder;

using Case = benchsupport::FlashCase;
using benchsupport::kFourGas;
using benchsupport::kFourTwoPhase;
using benchsupport::kTenTwoPhase;

void RunFlash(benchmark::State& state, const Case& c)
{
    flashtest::PrSystem system(DatabaseFolder(), c.names);
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPTn::kClassId, nullptr));
    flash->Prepare(&system.access);
    auto fluid = system.Fluid(2, c.P, c.T, c.z);
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    flash->Flash(*fluid, 0);  // warm-up: caches and work storage sized
    long flashes = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        feed->SetTemperature(c.T + 0.01 * (flashes & 1));
        benchmark::DoNotOptimize(flash->Flash(*fluid, 0));
        ++flashes;
    }
    state.counters["allocs/flash"] = flashes > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / flashes : 0.0;
    state.counters["beta"] = fluid->Phase(FlashFluid::kVapour)->Fraction();
    state.counters["code"] = flash->ReturnCode();
}

void BM_FlashPT_4Comp_TwoPhase(benchmark::State& state) { RunFlash(state, kFourTwoPhase); }
void BM_FlashPT_10Comp_TwoPhase(benchmark::State& state) { RunFlash(state, kTenTwoPhase); }
void BM_FlashPT_4Comp_SinglePhase(benchmark::State& state) { RunFlash(state, kFourGas); }

// The PH flash of the package (kind 4) at the enthalpy the PT flash gives at
// (P, T), started 20 K away from the answer.
void RunPHFlash(benchmark::State& state, const Case& c)
{
    flashtest::PrSystem system(DatabaseFolder(), c.names);
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    std::unique_ptr<BasicFlashObject> pt(CreateFlashObject(0, 0, nullptr));
    std::unique_ptr<BasicFlashObject> ph(CreateFlashObject(0, 4, nullptr));
    if (!pt || !ph) {
        state.SkipWithError("no PT or PH flash registered");
        return;
    }
    pt->Prepare(&system.access);
    ph->Prepare(&system.access);
    auto reference = system.Fluid(2, c.P, c.T, c.z);
    pt->Flash(*reference, 0);
    BisectionPHn probe(nullptr, "Probe");
    probe.Prepare(&system.access);
    probe.SetCurrentFluid(reference.get());
    double H = 0.0, Cp = 0.0;
    probe.MixtureEnthalpy(c.P, c.T, H, Cp);

    auto fluid = system.Fluid(2, c.P, c.T - 20.0, c.z);
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    feed->SetSpecifiedValue(kStdEnthalpy, H);
    ph->Flash(*fluid, 0);  // warm-up
    long flashes = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        feed->SetTemperature(c.T - 20.0);
        feed->SetSpecifiedValue(kStdEnthalpy, H + 0.01 * (flashes & 1));
        benchmark::DoNotOptimize(ph->Flash(*fluid, 0));
        ++flashes;
    }
    state.counters["allocs/flash"] = flashes > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / flashes : 0.0;
    state.counters["dT"] = feed->Temperature() - c.T;
    state.counters["code"] = ph->ReturnCode();
}

void BM_FlashPH_4Comp_TwoPhase(benchmark::State& state) { RunPHFlash(state, kFourTwoPhase); }
void BM_FlashPH_10Comp_TwoPhase(benchmark::State& state) { RunPHFlash(state, kTenTwoPhase); }
void BM_FlashPH_4Comp_SinglePhase(benchmark::State& state) { RunPHFlash(state, kFourGas); }

BENCHMARK(BM_FlashPH_4Comp_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashPH_10Comp_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashPH_4Comp_SinglePhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashPT_4Comp_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashPT_10Comp_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlashPT_4Comp_SinglePhase)->Unit(benchmark::kMicrosecond);

}  // namespace
