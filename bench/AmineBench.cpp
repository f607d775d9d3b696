// The speciating packages: "Amine" (water, MEA, CO2, H2S, methane),
// "Amine2" (water, MDEA, piperazine, CO2) and "NH3FlueGasTreating" (water,
// NH3, CO2, N2). One speciated liquid ln phi at a new state, a repeated call
// with no counter moved, and a set-up rebuild after a compound-list change.
// Each liquid run reports the heap allocations per call once built.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashPTTestSupport.h"
#include "models/amines/KYRAminesLnFugCoef.h"
#include "models/amines/SpeciationLnFugCoef.h"
#include "properties/framework/ObjPropVar.h"
#include "support/AllocationCounter.h"

namespace {

struct AmineCase {
    const char* package;
    std::vector<std::string> names;
    std::vector<double> liquid;
};

const AmineCase kAmine{"Amine", {"Water", "Monoethanolamine", "Carbon Dioxide", "Hydrogen Sulfide", "Methane"},
                  {0.85, 0.10, 0.04, 0.0, 0.01}};
const AmineCase kAmineCases[] = {
    {"Amine2", {"Water", "Methyldiethanolamine", "Piperazine", "Carbon Dioxide"}, {0.885, 0.075, 0.013, 0.027}},
    {"NH3FlueGasTreating", {"Water", "Ammonia", "Carbon Dioxide", "Nitrogen"}, {0.86, 0.08, 0.04, 0.02}},
};

struct SpeciatingSystem {
    explicit SpeciatingSystem(const AmineCase& c) : system(benchsupport::DatabaseFolder(), c.names, c.package)
    {
        if (!system.ok) return;
        package = &system.package;
        lnPhi = package->GetStdProperty(kStdLnFugacityCoefficient);
        package->SetComposition(c.liquid.data());
        package->SetPressure(200.0);
        package->SetPhaseType(1);
        package->SetTemperature(313.15);
        lnPhi->CalculateVector();
    }
    // Rebuilds the chemistry as the first evaluation after a compound change does.
    void RebuildSetUp()
    {
        lnPhi->OnCompoundAdded(0);
        if (auto* amine = dynamic_cast<KYRAminesLnFugCoef*>(lnPhi)) amine->SetUpSpeciation();
        else if (auto* model = dynamic_cast<SpeciationLnFugCoef*>(lnPhi)) model->SetUpSpeciation();
    }
    flashtest::PrSystem system;
    TOVPropertyPackage* package = nullptr;
    TOVProperty* lnPhi = nullptr;
};

void LiquidLnPhi(benchmark::State& state, const AmineCase& c)
{
    SpeciatingSystem s(c);
    if (s.package == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    long calls = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        s.package->SetTemperature(313.15 + 0.01 * static_cast<double>(calls & 1));
        benchmark::DoNotOptimize(s.lnPhi->CalculateVector());
        ++calls;
    }
    state.counters["allocs/call"] = calls > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / calls : 0.0;
}

void LnPhiCached(benchmark::State& state, const AmineCase& c, const std::vector<double>& x)
{
    SpeciatingSystem s(c);
    if (s.package == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    s.package->SetComposition(x.data());
    s.lnPhi->CalculateVector();
    for (auto _ : state) benchmark::DoNotOptimize(s.lnPhi->CalculateVector());
}

void SetUpRebuild(benchmark::State& state, const AmineCase& c)
{
    SpeciatingSystem s(c);
    if (s.package == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    for (auto _ : state) s.RebuildSetUp();
}

void BM_AmineLiquidLnPhi(benchmark::State& state) { LiquidLnPhi(state, kAmine); }
// A molecular Amine liquid (no acid gas) is answered from the cache: a
// speciated one moves the composition counter itself.
void BM_AmineLnPhiCached(benchmark::State& state) { LnPhiCached(state, kAmine, {0.88, 0.12, 0.0, 0.0, 0.0}); }
void BM_AmineSetUpRebuild(benchmark::State& state) { SetUpRebuild(state, kAmine); }

void BM_SpeciatingLiquidLnPhi(benchmark::State& state)
{
    state.SetLabel(kAmineCases[state.range(0)].package);
    LiquidLnPhi(state, kAmineCases[state.range(0)]);
}
void BM_SpeciatingLnPhiCached(benchmark::State& state)
{
    state.SetLabel(kAmineCases[state.range(0)].package);
    LnPhiCached(state, kAmineCases[state.range(0)], kAmineCases[state.range(0)].liquid);
}
void BM_SpeciatingSetUpRebuild(benchmark::State& state)
{
    state.SetLabel(kAmineCases[state.range(0)].package);
    SetUpRebuild(state, kAmineCases[state.range(0)]);
}

BENCHMARK(BM_AmineLiquidLnPhi);
BENCHMARK(BM_AmineLnPhiCached);
BENCHMARK(BM_AmineSetUpRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpeciatingLiquidLnPhi)->Arg(0)->Arg(1);
BENCHMARK(BM_SpeciatingLnPhiCached)->Arg(0)->Arg(1);
BENCHMARK(BM_SpeciatingSetUpRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
