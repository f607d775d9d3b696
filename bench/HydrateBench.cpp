// One hydrate formation pressure (both structures, default grid-search engine)
// of a wet natural gas of water, methane, ethane and propane at 280 K on the
// built-in Peng-Robinson package, with the flashes it ran.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDataFolder.h"
#include "interface/exports/ExportFrame.h"
#include "interface/instance/CAPIHydrateFluidAccess.h"
#include "interface/instance/CAPIInstance.h"
#include "models/gaswater/hydrates/KYRHydrate.h"
#include "tovpkg.h"

namespace {

using benchsupport::DatabaseFolder;

void HydrateFormationPressure(benchmark::State& state)
{
    long code = 0;
    TovTerminatePkg(&code);
    TovLetUserDBPath("bench", DatabaseFolder().c_str(), &code);
    TovInitializePkg(&code);
    long pkg = -1;
    TovAddPkgFromName("Peng-Robinson", &pkg, &code);
    std::string message;
    for (const char* name : {"Water", "Methane", "Ethane", "Propane"})
        if (code == 0) code = tov::TovAddCompound(pkg, name, message);
    if (code != 0) {
        state.SkipWithError("package not set up (set TOVPKG_BENCH_DB)");
        return;
    }
    CAPIHydrateFluidAccess access(TheAPIInstance());
    const double z[4] = {0.5, 0.4, 0.06, 0.04};
    double pressure = 0.0;
    long flashes = 0, runs = 0;
    for (auto _ : state) {
        KYRHydrate hydrate(&access, pkg, 0);
        std::string structure;
        code = hydrate.CalculateFormationPressure(pressure, 1, 280.0, z, structure, message);
        flashes += hydrate.flashCount;
        ++runs;
    }
    state.counters["P_kPa"] = pressure;
    state.counters["code"] = static_cast<double>(code);
    state.counters["flashes"] = runs > 0 ? static_cast<double>(flashes) / runs : 0.0;
    TovTerminatePkg(&code);
}

BENCHMARK(HydrateFormationPressure)->Unit(benchmark::kMillisecond);

}  // namespace
