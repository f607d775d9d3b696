// Z factor plus ln phi at a new temperature for the Lee-Kesler, BWRS and
// Hayden-O'Connell packages built by name over the generated database, with
// the heap allocations per evaluation once the model core exists.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashPTTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;

// One row of the benchmark: the package to build and the names under which its Z factor and ln phi
// are looked up at run time. Each row must list exactly four compounds, because the benchmark
// hands every package the same four-entry composition.
struct EosCase {
    const char* package;
    const char* z;
    const char* lnphi;
    std::vector<std::string> compounds;
    double T, P;
};

// The benchmark argument is the index into this table, so a further row runs only once the
// DenseRange at the registration is widened too.
const EosCase kEosCases[] = {
    {"LK", "KYRLKZFactor", "KYRLKLnFugCoef", {"Methane", "Ethane", "Propane", "n-Butane"}, 300.0, 3000.0},
    {"BWRS", "KYRBWRSZFactor", "KYRBWRSLnFugCoef", {"Methane", "Ethane", "Propane", "n-Butane"}, 300.0, 3000.0},
    {"HaydenOConnell",
     "TovHaydenOConnellZFactor",
     "TovHaydenOConnellLnFugCoef",
     {"Water", "Acetic Acid", "Methanol", "Ethanol"},
     400.0,
     100.0},
};

void BM_OtherEosNewState(benchmark::State& state)
{
    const EosCase& c = kEosCases[state.range(0)];
    flashtest::PrSystem system(DatabaseFolder(), c.compounds, c.package);
    TOVPropertyPackage& p = system.package;
    TOVProperty* z = p.GetPropertyByName(c.z);
    TOVProperty* lnphi = p.GetPropertyByName(c.lnphi);
    // Both lookups are tested together with the setup result before any pointer is used, so a
    // mistyped property name skips the run instead of crashing it.
    if (!system.ok || z == nullptr || lnphi == nullptr) {
        state.SkipWithError("package or database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    state.SetLabel(c.package);
    const std::vector<double> x(4, 0.25);
    double T = c.T;
    p.SetTemperature(T);
    p.SetPressure(c.P);
    p.SetComposition(x.data());
    p.SetPhaseType(0);
    // One evaluation of each property before the counter is read keeps first-use allocations out
    // of the reported figure.
    benchmark::DoNotOptimize(z->CalculateScalar());
    benchmark::DoNotOptimize(lnphi->CalculateVector());
    long evaluations = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        // Saw-tooth in temperature: from 300 K it climbs by 0.01 K per pass until it exceeds 350
        // K, then drops back to 300 K, so no two successive passes share a state.
        T = T > c.T + 50.0 ? c.T : T + 0.01;
        p.SetTemperature(T);
        benchmark::DoNotOptimize(z->CalculateScalar());
        benchmark::DoNotOptimize(lnphi->CalculateVector());
        ++evaluations;
    }
    state.counters["allocs/eval"] =
        evaluations > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / evaluations : 0.0;
}
BENCHMARK(BM_OtherEosNewState)->DenseRange(0, 2);

}  // namespace
