// The "DIPA" package (water, DIPA, CO2, H2S, methane): one liquid ln phi at
// a new state, and a repeated call with no counter moved, for the package's
// solubility ln phi and for the 2002 amine ln phi, which reacts the liquid
// through the extended reactor. Each run reports heap allocations per call.
// The reacted form is timed with DIPA and with MDEA as the amine, with the
// reactor's result flag (1 converged) beside it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashPTTestSupport.h"
#include "properties/framework/ObjPropVar.h"
#include "support/AllocationCounter.h"

namespace {

const std::vector<std::string> kNames{"Water", "Diisopropanolamine", "Carbon Dioxide", "Hydrogen Sulfide", "Methane"};
const std::vector<double> kLoaded{0.85, 0.10, 0.03, 0.01, 0.01};

struct DipaSystem {
    explicit DipaSystem(const std::vector<std::string>& names = kNames)
        : system(benchsupport::DatabaseFolder(), names, "DIPA")
    {
        if (!system.ok) return;
        package = &system.package;
        package->SetComposition(kLoaded.data());
        package->SetPressure(200.0);
        package->SetPhaseType(1);
        package->SetTemperature(313.15);
    }
    TOVProperty* Property(bool reactor) const
    {
        return reactor ? package->GetPropertyByName("KYRAminesLnFugCoef2002")
                       : package->GetStdProperty(kStdLnFugacityCoefficient);
    }
    flashtest::PrSystem system;
    TOVPropertyPackage* package = nullptr;
};

// range(0): 0 the package's ln phi, 1 the reacted 2002 ln phi.
void BM_DipaLiquidLnPhi(benchmark::State& state)
{
    DipaSystem s;
    if (s.package == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    TOVProperty* lnPhi = s.Property(state.range(0) == 1);
    lnPhi->CalculateVector();
    long calls = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        s.package->SetTemperature(313.15 + 0.01 * static_cast<double>(calls & 1));
        benchmark::DoNotOptimize(lnPhi->CalculateVector());
        ++calls;
    }
    state.counters["allocs/call"] = calls > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / calls : 0.0;
}

void BM_DipaLnPhiCached(benchmark::State& state)
{
    DipaSystem s;
    if (s.package == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    TOVProperty* lnPhi = s.Property(state.range(0) == 1);
    lnPhi->CalculateVector();
    for (auto _ : state) benchmark::DoNotOptimize(lnPhi->CalculateVector());
}

// range(0): 0 DIPA, 1 MDEA as the amine of the reacted 2002 ln phi.
void BM_ReactedAmineLnPhi(benchmark::State& state)
{
    std::vector<std::string> names = kNames;
    if (state.range(0) == 1) names[1] = "Methyldiethanolamine";
    DipaSystem s(names);
    if (s.package == nullptr) return state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
    TOVProperty* lnPhi = s.Property(true);
    TOVProperty* reactor = s.package->GetPropertyByName("TovExtendedReactor");
    lnPhi->CalculateVector();
    long calls = 0;
    for (auto _ : state) {
        s.package->SetTemperature(313.15 + 0.01 * static_cast<double>(calls & 1));
        benchmark::DoNotOptimize(lnPhi->CalculateVector());
        ++calls;
    }
    state.counters["converged"] = reactor != nullptr ? reactor->CalculateScalar() : -1.0;
}

BENCHMARK(BM_DipaLiquidLnPhi)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReactedAmineLnPhi)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DipaLnPhiCached)->Arg(0)->Arg(1);

}  // namespace
