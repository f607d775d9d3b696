// The steam-table mixture package ("Steam97"): one ln phi evaluation of a
// 4-compound vapour at a new state (the temperature alternates by 0.01 K),
// and a three-phase PT flash of a wet gas over decane. Each run reports the
// heap allocations per evaluation or flash once the objects exist.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTn.h"
#include "flash/FlashPTTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;

void BM_Steam97_LnPhi_4CompVapour(benchmark::State& state)
{
    flashtest::PrSystem system(DatabaseFolder(), {"Water", "Nitrogen", "Carbon Dioxide", "Methane"}, "Steam97");
    // The lookup runs only on a system that was built, so the one null test below covers a failed
    // system and a missing property alike.
    TOVProperty* lnphi = system.ok ? system.package.GetPropertyByName("KYRSteam97LnFugCoef") : nullptr;
    if (lnphi == nullptr) {
        state.SkipWithError("Steam97 package not created (set TOVPKG_BENCH_DB)");
        return;
    }
    TOVPropertyPackage& p = system.package;
    // In the order of the names above: water 0.1, nitrogen 0.6, carbon dioxide 0.1, methane 0.2.
    const std::vector<double> x = {0.1, 0.6, 0.1, 0.2};
    p.SetComposition(x.data());
    p.SetPressure(1000.0);
    p.SetPhaseType(0);
    p.SetTemperature(450.0);
    // Evaluated once before the count is read, so first-use allocations stay out of allocs/eval.
    lnphi->CalculateVector();
    long evaluations = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        p.SetTemperature(450.0 + 0.01 * (evaluations & 1));
        benchmark::DoNotOptimize(lnphi->CalculateVector());
        ++evaluations;
    }
    // The test on evaluations avoids a division by zero when the loop made no pass.
    state.counters["allocs/eval"] =
        evaluations > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / evaluations : 0.0;
}

void BM_Steam97_ThreePhaseFlashPT(benchmark::State& state)
{
    flashtest::PrSystem system(DatabaseFolder(), {"Water", "Nitrogen", "Carbon Dioxide", "n-Decane"}, "Steam97");
    if (!system.ok) {
        state.SkipWithError("Steam97 package not created (set TOVPKG_BENCH_DB)");
        return;
    }
    // The flash object is owned here and goes before system, whose access it was given in Prepare.
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPTn::kClassId, nullptr));
    flash->Prepare(&system.access);
    const double T = 350.0;
    // Half water and a fifth decane: the two hardly mix, so each can form its own liquid beside
    // the gas.
    auto fluid = system.Fluid(2, 500.0, T, {0.5, 0.2, 0.1, 0.2});
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    flash->Flash(*fluid, 0);
    long flashes = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        // Only the feed's temperature changes, 350.00 and 350.01 K in turn; the fluid and the
        // flash object are reused, so building them is not timed.
        feed->SetTemperature(T + 0.01 * (flashes & 1));
        benchmark::DoNotOptimize(flash->Flash(*fluid, 0));
        ++flashes;
    }
    state.counters["allocs/flash"] =
        flashes > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / flashes : 0.0;
    // The return code of the last flash alone; earlier ones are not recorded.
    state.counters["code"] = flash->ReturnCode();
}

}  // namespace

BENCHMARK(BM_Steam97_LnPhi_4CompVapour);
// Reported in microseconds, while the ln phi benchmark above keeps the library's default of
// nanoseconds.
BENCHMARK(BM_Steam97_ThreePhaseFlashPT)->Unit(benchmark::kMicrosecond);
