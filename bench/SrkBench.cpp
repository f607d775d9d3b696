// The SRK package built by name over the generated database: Z factor plus
// ln phi at a new temperature (4 and 10 compounds, with the heap allocations
// per evaluation), the cached path, the thermal evaluator, and a two-phase
// PT flash of 4 compounds (also on the natural-gas-liquids Peng-Robinson).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "FlashBenchCases.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTTestSupport.h"
#include "flash/FlashPTn.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;


// Holds an SRK package at 300 K and 3000 kPa with the four properties the benchmarks time. An n of
// 4 picks the four-compound list and any other n the ten-compound one, while x gets n entries, so
// n has to be 4 or 10 for the two to agree. The property pointers come from the package inside
// system and must not outlive it.
struct SrkBench {
    explicit SrkBench(int n) : system(DatabaseFolder(), n == 4 ? benchsupport::kFourTwoPhase.names : benchsupport::kTenTwoPhase.names, "SRK")
    {
        TOVPropertyPackage& p = system.package;
        z = p.GetPropertyByName("TovStdSRKZFactor");
        lnphi = p.GetPropertyByName("TovStdSRKLnFugCoef");
        h = p.GetPropertyByName("TovStdSRKEnthalpy");
        cp = p.GetPropertyByName("TovStdSRKCp");
        // One flag for the system and the four lookups, so a benchmark that has tested ok can use
        // the pointers without further checks.
        ok = system.ok && z != nullptr && lnphi != nullptr && h != nullptr && cp != nullptr;
        // Equal mole fractions: 0.25 each for 4 compounds, 0.1 each for 10.
        x.assign(static_cast<size_t>(n), 1.0 / n);
        if (!ok) return;
        p.SetTemperature(300.0);
        p.SetPressure(3000.0);
        p.SetComposition(x.data());
        p.SetPhaseType(0);
    }
    flashtest::PrSystem system;
    TOVProperty *z = nullptr, *lnphi = nullptr, *h = nullptr, *cp = nullptr;
    std::vector<double> x;
    bool ok = false;
};

void BM_SrkNewState(benchmark::State& state)
{
    SrkBench b(static_cast<int>(state.range(0)));
    if (!b.ok) {
        state.SkipWithError("SRK package or database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    double T = 300.0;
    // Evaluated once before the count starts, so that allocations made only on first use are not
    // spread over the loop.
    b.lnphi->CalculateVector();
    long evaluations = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        // Climbs 300.01, 300.02 and so on, and drops back to 300 once past 400, so two passes in a
        // row never share a temperature and the range stays bounded.
        T = T > 400.0 ? 300.0 : T + 0.01;
        b.system.package.SetTemperature(T);
        benchmark::DoNotOptimize(b.z->CalculateScalar());
        benchmark::DoNotOptimize(b.lnphi->CalculateVector());
        ++evaluations;
    }
    // One evaluation here is the pair of Z factor and ln phi, so the figure is the sum for both.
    state.counters["allocs/eval"] =
        evaluations > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / evaluations : 0.0;
}
BENCHMARK(BM_SrkNewState)->Arg(4)->Arg(10);

void BM_SrkCached(benchmark::State& state)
{
    SrkBench b(static_cast<int>(state.range(0)));
    if (!b.ok) {
        state.SkipWithError("SRK package or database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    b.lnphi->CalculateVector();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.z->CalculateScalar());
        // The temperature, pressure and composition are left alone in this loop, which is what
        // sets it apart from BM_SrkNewState.
        benchmark::DoNotOptimize(b.lnphi->CalculateVector());
    }
}
BENCHMARK(BM_SrkCached)->Arg(4);

void BM_SrkThermalNewState(benchmark::State& state)
{
    SrkBench b(static_cast<int>(state.range(0)));
    if (!b.ok) {
        state.SkipWithError("SRK package or database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    double T = 300.0;
    for (auto _ : state) {
        // The same sweep as in BM_SrkNewState, here timing enthalpy and Cp together as one pass.
        T = T > 400.0 ? 300.0 : T + 0.01;
        b.system.package.SetTemperature(T);
        benchmark::DoNotOptimize(b.h->CalculateScalar());
        benchmark::DoNotOptimize(b.cp->CalculateScalar());
    }
}
BENCHMARK(BM_SrkThermalNewState)->Arg(4)->Arg(10);

// Also serves the natural-gas-liquids Peng-Robinson package.
void BM_SrkFlashPT_4Comp_TwoPhase(benchmark::State& state, const char* package)
{
    flashtest::PrSystem system(DatabaseFolder(), benchsupport::kFourTwoPhase.names, package);
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    const std::vector<double> feedZ = {0.6, 0.15, 0.15, 0.1};
    const double P = 3000.0, T = 250.0;
    // Declared after system, so it is destroyed first; Prepare hands it a pointer to
    // system.access.
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPTn::kClassId, nullptr));
    flash->Prepare(&system.access);
    auto fluid = system.Fluid(2, P, T, feedZ);
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    // An untimed flash at 250 K takes the first-use work; the timed ones then alternate between
    // 250.00 and 250.01 K on the same fluid.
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
    // Both values come from the last flash only. A beta strictly between 0 and 1 shows that it did
    // end with two phases.
    state.counters["beta"] = fluid->Phase(FlashFluid::kVapour)->Fraction();
    state.counters["code"] = flash->ReturnCode();
}
// The second argument becomes the suffix of the benchmark's name, and the string is the package
// name passed to the function.
BENCHMARK_CAPTURE(BM_SrkFlashPT_4Comp_TwoPhase, SRK, "SRK");
BENCHMARK_CAPTURE(BM_SrkFlashPT_4Comp_TwoPhase, NGLPR, "NGLPR");

}  // namespace
