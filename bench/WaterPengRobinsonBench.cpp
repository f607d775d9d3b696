// The water Peng-Robinson package ("APRNGL"): one Z plus ln phi evaluation
// at a new state (the temperature alternates by 0.01 K) for 4 and 10
// compounds, and a PT flash of a wet gas. Each run reports the heap
// allocations per evaluation or flash once the objects exist.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPT2.h"
#include "flash/FlashPTTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;

// The benchmarks pass mole fractions by position, so the order here fixes which fraction belongs
// to which compound: in the four-compound run 0.04 is water and 0.01 the glycol. Reordering the
// names means reordering the fractions.
const std::vector<std::string> kWaterFour = {"Methane", "Ethane", "Water", "Triethylene Glycol"};
const std::vector<std::string> kWaterTen = {"Nitrogen", "Carbon Dioxide", "Methane", "Ethane", "Propane",
                                       "Isobutane", "n-Butane", "n-Pentane", "Water", "Triethylene Glycol"};

// Set-up and a first evaluation run before the timed loop, so building the package is neither
// timed nor counted. x must hold one fraction per name, because SetComposition receives a bare
// pointer without a length.
void RunLnPhiWaterPengRobinson(benchmark::State& state, const std::vector<std::string>& names, const std::vector<double>& x)
{
    flashtest::PrSystem system(DatabaseFolder(), names, "APRNGL");
    TOVProperty* lnphi = system.ok ? system.package.GetPropertyByName("TovWaterPengRobinsonLnFugCoef") : nullptr;
    // The null test covers both a package that was not created and a package without this property
    // class.
    if (lnphi == nullptr) {
        state.SkipWithError("APRNGL package not created (set TOVPKG_BENCH_DB)");
        return;
    }
    TOVPropertyPackage& p = system.package;
    p.SetComposition(x.data());
    p.SetPressure(5000.0);
    p.SetPhaseType(0);
    p.SetTemperature(300.0);
    lnphi->CalculateVector();
    long evaluations = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        // The low bit of the counter switches between 300.00 and 300.01 K, so consecutive timed
        // calls never see the same temperature.
        p.SetTemperature(300.0 + 0.01 * (evaluations & 1));
        benchmark::DoNotOptimize(lnphi->CalculateVector());
        ++evaluations;
    }
    // The count is a difference across the loop divided by its evaluations; the test avoids
    // dividing by zero when no iteration ran.
    state.counters["allocs/eval"] =
        evaluations > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / evaluations : 0.0;
}

void BM_WaterPR_ZLnPhi_4Comp(benchmark::State& state) { RunLnPhiWaterPengRobinson(state, kWaterFour, {0.85, 0.1, 0.04, 0.01}); }
void BM_WaterPR_ZLnPhi_10Comp(benchmark::State& state)
{
    RunLnPhiWaterPengRobinson(state, kWaterTen, {0.01, 0.02, 0.75, 0.07, 0.05, 0.02, 0.02, 0.01, 0.04, 0.01});
}

void BM_WaterPR_WetGasFlashPT(benchmark::State& state)
{
    flashtest::PrSystem system(DatabaseFolder(), {"Methane", "Ethane", "Propane", "Carbon Dioxide", "Water"},
                               "APRNGL");
    if (!system.ok) {
        state.SkipWithError("APRNGL package not created (set TOVPKG_BENCH_DB)");
        return;
    }
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPT2::kClassId, nullptr));
    // Prepare comes before the first Flash and receives the address of a member of system. As
    // system is declared earlier, it is destroyed after the flash object.
    flash->Prepare(&system.access);
    const double T = 300.0;
    auto fluid = system.Fluid(1, 5000.0, T, {0.85, 0.05, 0.03, 0.02, 0.05});
    // Flash is given the same fluid each time, so a temperature set through this pointer is the
    // input of the next flash.
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    flash->Flash(*fluid, 0);
    long flashes = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        feed->SetTemperature(T + 0.01 * (flashes & 1));
        benchmark::DoNotOptimize(flash->Flash(*fluid, 0));
        ++flashes;
    }
    state.counters["allocs/flash"] =
        flashes > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / flashes : 0.0;
    // The vapour fraction and return code are read after the loop and describe the last flash
    // only, not an average.
    state.counters["beta"] = fluid->Phase(FlashFluid::kVapour)->Fraction();
    state.counters["code"] = flash->ReturnCode();
}

}  // namespace

BENCHMARK(BM_WaterPR_ZLnPhi_4Comp);
BENCHMARK(BM_WaterPR_ZLnPhi_10Comp);
BENCHMARK(BM_WaterPR_WetGasFlashPT)->Unit(benchmark::kMicrosecond);
