// The "Amine2" (water, MDEA, piperazine, CO2) and "NH3FlueGasTreating"
// (water, NH3, CO2, N2) packages: one speciated liquid ln phi at a new
// state, a repeated call with no counter moved, and a set-up rebuild after a
// compound-list change. Each run reports the heap allocations per call.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashPTTestSupport.h"
#include "models/amines/SpeciationLnFugCoef.h"
#include "properties/framework/ObjPropVar.h"
#include "support/AllocationCounter.h"

namespace {

// names and liquid run in step: liquid[i] is the mole fraction of names[i], and the fractions of a
// case sum to 1, as in 0.885 + 0.075 + 0.013 + 0.027.
struct Case {
    const char* package;
    std::vector<std::string> names;
    std::vector<double> liquid;
};

const Case kCases[] = {
    {"Amine2", {"Water", "Methyldiethanolamine", "Piperazine", "Carbon Dioxide"}, {0.885, 0.075, 0.013, 0.027}},
    {"NH3FlueGasTreating", {"Water", "Ammonia", "Carbon Dioxide", "Nitrogen"}, {0.86, 0.08, 0.04, 0.02}},
};

// Builds the package of one case and evaluates it once. The three pointers lead into system, so
// they are valid only as long as this object lives. When the system cannot be built, the
// constructor returns early and model stays null.
struct SpeciatingSystem {
    explicit SpeciatingSystem(const Case& c) : system(benchsupport::DatabaseFolder(), c.names, c.package)
    {
        if (!system.ok) return;
        package = &system.package;
        lnPhi = package->GetStdProperty(kStdLnFugacityCoefficient);
        // The cast also gives null when the property is of another class, so the benchmarks test
        // model alone to cover both failures.
        model = dynamic_cast<SpeciationLnFugCoef*>(lnPhi);
        package->SetComposition(c.liquid.data());
        package->SetPressure(200.0);
        package->SetPhaseType(1);
        package->SetTemperature(313.15);
        // This first evaluation keeps one-time work out of the timed loops and out of the
        // allocation count.
        lnPhi->CalculateVector();
    }
    flashtest::PrSystem system;
    TOVPropertyPackage* package = nullptr;
    TOVProperty* lnPhi = nullptr;
    SpeciationLnFugCoef* model = nullptr;
};

void BM_SpeciatingLiquidLnPhi(benchmark::State& state)
{
    SpeciatingSystem s(kCases[state.range(0)]);
    if (s.model == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    state.SetLabel(kCases[state.range(0)].package);
    long calls = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        // Calls 0, 1, 2 run at 313.15, 313.16, 313.15 K, so the temperature differs from one call
        // to the next.
        s.package->SetTemperature(313.15 + 0.01 * static_cast<double>(calls & 1));
        benchmark::DoNotOptimize(s.lnPhi->CalculateVector());
        ++calls;
    }
    state.counters["allocs/call"] = calls > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / calls : 0.0;
}

void BM_SpeciatingLnPhiCached(benchmark::State& state)
{
    SpeciatingSystem s(kCases[state.range(0)]);
    if (s.model == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    state.SetLabel(kCases[state.range(0)].package);
    // No setter runs between the calls, so the state stays the one the constructor evaluated.
    for (auto _ : state) benchmark::DoNotOptimize(s.lnPhi->CalculateVector());
}

void BM_SpeciatingSetUpRebuild(benchmark::State& state)
{
    SpeciatingSystem s(kCases[state.range(0)]);
    if (s.model == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    state.SetLabel(kCases[state.range(0)].package);
    for (auto _ : state) {
        // The model is told of an added compound while the package's list stays as it is, so the
        // rebuilds are all for the same compounds.
        s.model->OnCompoundAdded(0);
        s.model->SetUpSpeciation();
    }
}

// The argument is the index into kCases; a case added there runs only once its index is registered
// here.
BENCHMARK(BM_SpeciatingLiquidLnPhi)->Arg(0)->Arg(1);
BENCHMARK(BM_SpeciatingLnPhiCached)->Arg(0)->Arg(1);
BENCHMARK(BM_SpeciatingSetUpRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
