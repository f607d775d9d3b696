// The flashes of flash version 1 on the feeds of FlashBench.cpp (built-in
// Peng-Robinson package): the N-phase PT flash with 4 and 10 compounds in the
// two-phase region and with a single-phase gas, the two-phase PT flash, the
// pressure-vapour-fraction flash at a vapour fraction of 0.5 and the
// bubble-pressure flash; the energy flashes (PH by bisection and by the
// dynamic method, TH, PS, HV) on the requested values of a PT result of the
// 4-compound feed, the bubble- and dew-temperature flashes, and the
// three-phase bubble-temperature flash on water and n-hexane. Each run reports the heap allocations per flash
// once the flash object exists.
//
// Measured on one core of a shared 8-core x86 server (load about 12),
// Release build, December 2026, no heap allocation per flash in any run:
// dynamic PH 44 us, PH bisection 209 us, TH bisection 625 us, PS 116 us,
// HV 67 us, two-phase bubble T 11 us, dew T 153 us (its own iteration ends
// with -1 on a backtrack request in iteration 2 and the vapour-fraction
// backup answers), three-phase bubble T on water and n-hexane 22 us; the
// default PH flash of 4 compounds 47 us.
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

using CaseLegacyFlashBench = benchsupport::FlashCase;
using benchsupport::kFourGas;
using benchsupport::kFourTwoPhase;
using benchsupport::kTenTwoPhase;

// Times once(i) after a warm-up run that sizes caches and work storage.
template <class Once>
void TimeFlashes(benchmark::State& state, BasicFlashObject& flash, const FlashPhase& vapour, const Once& once)
{
    once(1);
    long flashes = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(once(flashes));
        ++flashes;
    }
    state.counters["allocs/flash"] =
        flashes > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / flashes : 0.0;
    state.counters["beta"] = vapour.Fraction();
    state.counters["code"] = flash.ReturnCode();
}

// classId: the flash; vapourFraction: the requested fraction put into the vapour
// slot before each run (negative for a PT flash).
void Run(benchmark::State& state, const CaseLegacyFlashBench& c, int32_t classId, double vapourFraction)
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
    TimeFlashes(state, *flash, *vapour, once);
}

enum class Spec { kNone, kPH, kTH, kPS, kHV };

const CaseLegacyFlashBench kWaterHexane{{"Water", "n-Hexane"}, {0.5, 0.5}, 150.0, 350.0};

// The requested values come from a version-1 PT flash of the feed at (P, T).
void RunSpecified(benchmark::State& state, const CaseLegacyFlashBench& c, int32_t classId, Spec spec)
{
    flashtest::PrSystem system(DatabaseFolder(), c.names);
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    std::unique_ptr<BasicFlashObject> pt(CreateFlashObject(1, 30019, nullptr));
    pt->Prepare(&system.access);
    auto reference = system.Fluid(2, c.P, c.T, c.z);
    pt->Flash(*reference, 0);
    const double H = flashtest::MixtureValue(system.access, *reference, kStdEnthalpy);
    const double S = flashtest::MixtureValue(system.access, *reference, kStdEntropy);
    const double V = flashtest::MixtureValue(system.access, *reference, kStdVolume);

    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(1, classId, nullptr));
    flash->Prepare(&system.access);
    auto fluid = system.Fluid(2, c.P, c.T, c.z);
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    FlashPhase* vapour = fluid->Phase(FlashFluid::kVapour);
    const auto once = [&](long i) {
        feed->SetPressure(c.P);
        feed->SetTemperature(spec == Spec::kNone ? 250.0 + 0.01 * (i & 1) : c.T);
        if (spec == Spec::kPH || spec == Spec::kTH || spec == Spec::kHV) feed->SetSpecifiedValue(kStdEnthalpy, H);
        if (spec == Spec::kPS) feed->SetSpecifiedValue(kStdEntropy, S);
        if (spec == Spec::kHV) feed->SetSpecifiedValue(kStdVolume, V);
        return flash->Flash(*fluid, 0);
    };
    TimeFlashes(state, *flash, *vapour, once);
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
void BM_v385_FlashDynPH_4Comp_TwoPhase(benchmark::State& state) { RunSpecified(state, kFourTwoPhase, 30029, Spec::kPH); }
void BM_v385_BisectionPHn_4Comp_TwoPhase(benchmark::State& state)
{
    RunSpecified(state, kFourTwoPhase, 30023, Spec::kPH);
}
void BM_v385_BisectionTHn_4Comp_TwoPhase(benchmark::State& state)
{
    RunSpecified(state, kFourTwoPhase, 30030, Spec::kTH);
}
void BM_v385_FlashPS_4Comp_TwoPhase(benchmark::State& state) { RunSpecified(state, kFourTwoPhase, 30028, Spec::kPS); }
void BM_v385_FlashHV_4Comp_TwoPhase(benchmark::State& state) { RunSpecified(state, kFourTwoPhase, 30027, Spec::kHV); }
void BM_v385_FlashTB2_4Comp(benchmark::State& state) { RunSpecified(state, kFourTwoPhase, 30038, Spec::kNone); }
void BM_v385_FlashTD2_4Comp(benchmark::State& state) { RunSpecified(state, kFourTwoPhase, 30022, Spec::kNone); }
void BM_v385_FlashTB3_WaterHexane(benchmark::State& state) { RunSpecified(state, kWaterHexane, 30021, Spec::kNone); }

}  // namespace

BENCHMARK(BM_v385_FlashPTn_4Comp_TwoPhase);
BENCHMARK(BM_v385_FlashPTn_10Comp_TwoPhase);
BENCHMARK(BM_v385_FlashPTn_4Comp_SinglePhase);
BENCHMARK(BM_v385_FlashPT2_4Comp_TwoPhase);
BENCHMARK(BM_v385_BisectionPV_4Comp);
BENCHMARK(BM_v385_FlashPBo_4Comp);
BENCHMARK(BM_v385_FlashDynPH_4Comp_TwoPhase);
BENCHMARK(BM_v385_BisectionPHn_4Comp_TwoPhase);
BENCHMARK(BM_v385_BisectionTHn_4Comp_TwoPhase);
BENCHMARK(BM_v385_FlashPS_4Comp_TwoPhase);
BENCHMARK(BM_v385_FlashHV_4Comp_TwoPhase);
BENCHMARK(BM_v385_FlashTB2_4Comp);
BENCHMARK(BM_v385_FlashTD2_4Comp);
BENCHMARK(BM_v385_FlashTB3_WaterHexane);
