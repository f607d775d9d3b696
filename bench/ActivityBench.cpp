// Activity-coefficient liquids on the built-in NRTL and UNIQUAC packages:
// the liquid ln phi of 4 and 10 compounds at a new state, UNIFAC ln gamma of
// 4 compounds of 8 groups, a two-phase PT flash of a 4-compound
// NRTL/ideal-gas feed, and the Chao-Seader liquid ln phi of 4 compounds.
// Each run reports the heap allocations per call once bound (the state
// alternates so that nothing is answered from the caches).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTTestSupport.h"
#include "foundation/PkgPreferences.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "properties/framework/ObjPropVar.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;

// Times liquid property evaluations and one flash, with all set-up kept outside the timed loops.
// RunLnPhi is the shared body of the four ln phi benchmarks, which differ in compound list,
// package name and base state; the UNIFAC and flash benchmarks carry their own loops. In each loop
// the parity of a call counter moves the temperature by 0.01, so consecutive iterations see
// different states. The ln phi and flash runs evaluate once before reading the allocation counter,
// which keeps first-use storage out of the average.
const std::vector<std::string> kFour{"Water", "Ethanol", "Methanol", "Acetone"};
const std::vector<std::string> kTen{"Water",      "Ethanol",  "Methanol", "Acetone", "1-Propanol",
                                    "Isopropanol", "1-Butanol", "Benzene", "Toluene", "n-Hexane"};

const std::vector<std::string> kRefinery{"Hydrogen", "Methane", "n-Heptane", "Toluene"};

void RunLnPhi(benchmark::State& state, const std::vector<std::string>& names, const char* packageName = "NRTL/Ideal/HC",
              double T0 = 330.0, double P = 101.325)
{
    flashtest::PrSystem system(DatabaseFolder(), names, packageName);
    // Return before the loop is entered: the package is not usable when ok is false.
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    TOVPropertyPackage& package = system.package;
    TOVProperty* lnPhi = package.GetStdProperty(kStdLnFugacityCoefficient);
    // Sized from names because SetComposition receives a bare pointer without a length. Four names
    // give 0.25 each, ten give 0.1.
    const std::vector<double> x(names.size(), 1.0 / static_cast<double>(names.size()));
    package.SetComposition(x.data());
    package.SetPressure(P);
    package.SetPhaseType(1);
    package.SetTemperature(T0);
    lnPhi->CalculateVector();
    long calls = 0;
    const long before = tov::test::AllocationCount();
    // Even calls run at T0 and odd ones at T0 + 0.01, for example 330.0, 330.01, 330.0. With a
    // fixed temperature the loop would time a repeated call instead of a new state.
    for (auto _ : state) {
        package.SetTemperature(T0 + 0.01 * static_cast<double>(calls & 1));
        benchmark::DoNotOptimize(lnPhi->CalculateVector());
        ++calls;
    }
    // The counter difference covers the whole loop, so it is divided by the calls made: 2000
    // allocations over 1000 calls report 2.0. The test avoids dividing by zero if the loop never
    // ran.
    state.counters["allocs/call"] =
        calls > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / calls : 0.0;
}

void BM_NrtlLiquidLnPhi_4Comp(benchmark::State& state) { RunLnPhi(state, kFour); }
void BM_NrtlLiquidLnPhi_10Comp(benchmark::State& state) { RunLnPhi(state, kTen); }
void BM_UniquacLiquidLnPhi_4Comp(benchmark::State& state) { RunLnPhi(state, kFour, "UNIQUAC/Ideal/HC"); }
void BM_ChaoSeaderLiquidLnPhi_4Comp(benchmark::State& state) { RunLnPhi(state, kRefinery, "ChaoSeader", 500.0, 3000.0); }

void BM_UnifacLnGamma_4Comp8Groups(benchmark::State& state)
{
    // The database path must be set before LoadParameters. It is in force for that call alone,
    // since the preferences are reset again before the compounds are added.
    ResetPreferencesForTesting();
    LoadPreferences();
    SetPrfDBPath(DatabaseFolder());
    TovStandardUNIFAC model;
    model.LoadParameters("StandardUNIFAC");
    ResetPreferencesForTesting();
    // Water, 1-propanol, methyl isobutyl ketone, toluene: H2O, CH3, CH2, OH,
    // CH, CH3CO, ACH and ACCH3.
    for (const char* s : {"1 17", "1 1 2 2 1 15", "2 1 1 2 1 3 1 19", "5 10 1 12"})
        if (!model.AddCompound(s)) {
            state.SkipWithError("UNIFAC group files not found (set TOVPKG_BENCH_DB)");
            return;
        }
    // Comes after the last AddCompound, so the tables cover the groups of all four compounds.
    model.BuildGroupTables();
    const double x[4] = {0.4, 0.3, 0.2, 0.1};
    // x and g are passed without a length, so both need one entry for each compound added above.
    double g[4];
    long calls = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        // There is no warm-up call here, so anything the first LnGamma allocates is spread over
        // the reported average.
        model.LnGamma(330.0 + 0.01 * static_cast<double>(calls & 1), x, g);
        benchmark::DoNotOptimize(g[0]);
        ++calls;
    }
    state.counters["groups"] = model.GroupCount();
    state.counters["allocs/call"] =
        calls > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / calls : 0.0;
}

void BM_NrtlPTFlash_4Comp(benchmark::State& state)
{
    flashtest::PrSystem system(DatabaseFolder(), kFour, "NRTL/Ideal/HC");
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    // Declared after system, so it is destroyed first and the access object given to Prepare
    // outlives it.
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, 0, nullptr));
    flash->Prepare(&system.access);
    const double T = 345.0;
    auto fluid = system.Fluid(2, 101.325, T, {0.4, 0.2, 0.2, 0.2});
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    flash->Flash(*fluid, 0);  // warm-up: caches and work storage sized
    long flashes = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        // The same fluid is flashed again each time; the feed temperature is the one input changed
        // here.
        feed->SetTemperature(T + 0.01 * static_cast<double>(flashes & 1));
        benchmark::DoNotOptimize(flash->Flash(*fluid, 0));
        ++flashes;
    }
    state.counters["allocs/flash"] =
        flashes > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / flashes : 0.0;
    // Read after the loop, so it belongs to the last flash, at 345.0 or 345.01. A value between 0
    // and 1 shows that the feed really split.
    state.counters["vapour"] = fluid->Phase(FlashFluid::kVapour)->Fraction();
}

BENCHMARK(BM_NrtlLiquidLnPhi_4Comp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NrtlLiquidLnPhi_10Comp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UniquacLiquidLnPhi_4Comp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChaoSeaderLiquidLnPhi_4Comp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnifacLnGamma_4Comp8Groups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NrtlPTFlash_4Comp)->Unit(benchmark::kMicrosecond);

}  // namespace
