// The refinery, Zudkevitch-Joffe, extended, predictive SRK and the
// natural-gas-liquids Peng-Robinson packages built by name over the
// generated database: Z factor plus ln phi of 4 compounds at a new
// temperature (with the heap allocations per evaluation), and a two-phase
// PT flash of 4 compounds on the natural-gas-liquids package.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPTTestSupport.h"
#include "flash/FlashPTn.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;

const std::vector<std::string> kFour = {"Methane", "Ethane", "Propane", "n-Butane"};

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
    flashtest::PrSystem system(DatabaseFolder(), kFour, f.package);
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

void BM_NglPengRobinsonFlashPT_4Comp_TwoPhase(benchmark::State& state)
{
    flashtest::PrSystem system(DatabaseFolder(), kFour, "NGLPR");
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    const std::vector<double> feedZ = {0.6, 0.15, 0.15, 0.1};
    const double P = 3000.0, T = 250.0;
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPTn::kClassId, nullptr));
    flash->Prepare(&system.access);
    auto fluid = system.Fluid(2, P, T, feedZ);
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
    state.counters["beta"] = fluid->Phase(FlashFluid::kVapour)->Fraction();
    state.counters["code"] = flash->ReturnCode();
}
BENCHMARK(BM_NglPengRobinsonFlashPT_4Comp_TwoPhase);

}  // namespace
