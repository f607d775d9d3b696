// One Z plus ln phi evaluation at a new state (the temperature alternates by
// 0.01 K) in the Huron-Vidal package for 4 and 10 compounds and in the
// liquid of the solid carbon dioxide package for 4 compounds. Each run
// reports the heap allocations per evaluation.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashPTTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;

// Shared body of the three benchmarks. The entries of x belong to names by position, and only a
// bare pointer to x reaches the package, so both lists need the same length. Only ln phi is
// requested here; no separate Z property is looked up or called.
void RunLnPhiPengRobinsonVariant(benchmark::State& state, const char* package, const char* lnPhiClass,
              const std::vector<std::string>& names, const std::vector<double>& x, double T, double P, int phase)
{
    flashtest::PrSystem system(DatabaseFolder(), names, package, true);
    // The lookup runs only after a successful setup, so a failed setup and an unknown class name
    // both end as a null pointer and share one skip path.
    TOVProperty* lnphi = system.ok ? system.package.GetPropertyByName(lnPhiClass) : nullptr;
    if (lnphi == nullptr) {
        state.SkipWithError("package not created (set TOVPKG_BENCH_DB)");
        return;
    }
    TOVPropertyPackage& p = system.package;
    p.SetComposition(x.data());
    p.SetPressure(P);
    p.SetPhaseType(phase);
    p.SetTemperature(T);
    // Warm-up at T, ahead of the allocation count, so that storage created on first use is not
    // charged to the loop.
    lnphi->CalculateVector();
    long evaluations = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        // The lowest bit of the counter switches the state: with T = 300 the passes see 300.00,
        // 300.01, 300.00 and so on. The first pass therefore repeats the warm-up temperature, and
        // each later one differs from its predecessor.
        p.SetTemperature(T + 0.01 * (evaluations & 1));
        benchmark::DoNotOptimize(lnphi->CalculateVector());
        ++evaluations;
    }
    state.counters["allocs/eval"] =
        evaluations > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / evaluations : 0.0;
}

void BM_HuronVidalPR_ZLnPhi_4Comp(benchmark::State& state)
{
    RunLnPhiPengRobinsonVariant(state, "Ge_Peng-Robinson", "KYRPengRobinsonHVLnFugCoef",
             {"Methane", "n-Hexane", "Acetonitrile", "Toluene"}, {0.4, 0.3, 0.2, 0.1}, 300.0, 3000.0, 1);
}
void BM_HuronVidalPR_ZLnPhi_10Comp(benchmark::State& state)
{
    // Ten names against ten fractions in the same order; the fractions add up to 1, which has to
    // be kept when a compound is exchanged.
    RunLnPhiPengRobinsonVariant(state, "Ge_Peng-Robinson", "KYRPengRobinsonHVLnFugCoef",
             {"Nitrogen", "Carbon Dioxide", "Methane", "Ethane", "Propane", "n-Butane", "n-Pentane", "n-Hexane",
              "Acetonitrile", "Toluene"},
             {0.02, 0.03, 0.4, 0.1, 0.08, 0.07, 0.06, 0.1, 0.1, 0.04}, 300.0, 3000.0, 1);
}
void BM_SolidCO2PR_LiquidZLnPhi_4Comp(benchmark::State& state)
{
    RunLnPhiPengRobinsonVariant(state, "ZADEvoreVI2", "TovStdPengRobinsonLnFugCoefSolidCO2",
             {"Nitrogen", "Methane", "Ethane", "Carbon Dioxide"}, {0.02, 0.3, 0.08, 0.6}, 210.0, 3000.0, 1);
}

}  // namespace

BENCHMARK(BM_HuronVidalPR_ZLnPhi_4Comp);
BENCHMARK(BM_HuronVidalPR_ZLnPhi_10Comp);
BENCHMARK(BM_SolidCO2PR_LiquidZLnPhi_4Comp);
