// The refinery, Zudkevitch-Joffe, extended, predictive SRK and the
// natural-gas-liquids Peng-Robinson packages built by name over the
// generated database: Z factor plus ln phi of 4 compounds at a new
// temperature, with the heap allocations per evaluation (the flash of the
// natural-gas-liquids package is in SrkBench.cpp).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "FlashBenchCases.h"
#include "flash/FlashPTTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;


struct Family {
    const char* package;
    const char* prefix;
};
const Family kFamilies[] = {{"NGLPR", "TovGPAPengRobinson"}, {"RefinerySRK", "TovAPISRK"}, {"ZSRK", "TovZSRK"},
                            {"ESRK", "KYRESRK"},             {"PSRK", "TovStdPSRK"}};

void BM_CubicFamilyNewState(benchmark::State& state)
{
    const Family& f = kFamilies[state.range(0)];
    state.SetLabel(f.package);
    flashtest::PrSystem system(DatabaseFolder(), benchsupport::kFourTwoPhase.names, f.package);
    TOVPropertyPackage& p = system.package;
    TOVProperty* z = p.GetPropertyByName(std::string(f.prefix) + "ZFactor");
    TOVProperty* lnphi = p.GetPropertyByName(std::string(f.prefix) + "LnFugCoef");
    if (!system.ok || z == nullptr || lnphi == nullptr) {
        state.SkipWithError("package or database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    const std::vector<double> x(4, 0.25);
    p.SetTemperature(300.0);
    p.SetPressure(3000.0);
    p.SetComposition(x.data());
    p.SetPhaseType(0);
    lnphi->CalculateVector();
    double T = 300.0;
    long evaluations = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        T = T > 400.0 ? 300.0 : T + 0.01;
        p.SetTemperature(T);
        benchmark::DoNotOptimize(z->CalculateScalar());
        benchmark::DoNotOptimize(lnphi->CalculateVector());
        ++evaluations;
    }
    state.counters["allocs/eval"] =
        evaluations > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / evaluations : 0.0;
}
BENCHMARK(BM_CubicFamilyNewState)->DenseRange(0, 4);

}  // namespace
