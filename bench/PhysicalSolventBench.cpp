// The "PhysicalSolvent" package built from its text: Z and ln phi of the
// liquid of methane, CO2, H2S and propylene carbonate at a new temperature
// each call, with the heap allocations per call once bound.
#include <benchmark/benchmark.h>

#include <vector>

#include "compounds/TOVPureComponent.h"
#include "flash/FlashPTTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

void BM_PhysicalSolventZAndLnPhi_4Comp(benchmark::State& state)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane", "Carbon Dioxide", "Hydrogen Sulfide"}, "PhysicalSolvent");
    if (!s.ok) {
        state.SkipWithError(s.setupError.c_str());
        return;
    }
    TOVPropertyPackage& p = s.package;
    // Propylene carbonate is not in the database: fixture constants.
    TOVPureComponent* c = p.NewCompound();
    c->SetStringValueByName("CASN", "108-32-7");
    c->SetDoubleValueByName("CriticalTemperature", 763.0);
    c->SetDoubleValueByName("CriticalPressure", 4100.0);
    c->SetDoubleValueByName("AcentricFactor", 0.5);
    c->SetDoubleValueByName("MolecularWeight", 102.09);
    c->UpdateLimits();
    p.AddCompound(p.GetCompoundCount() - 1);
    TOVProperty* z = p.GetPropertyByName("KYRPhysicalSolventZFactor");
    TOVProperty* lnPhi = p.GetPropertyByName("KYRPhysicalSolventLnFugCoef");
    const std::vector<double> x = {0.4, 0.2, 0.1, 0.3};
    p.SetPressure(5000.0);
    p.SetComposition(x.data());
    p.SetPhaseType(1);
    p.SetTemperature(300.0);
    lnPhi->CalculateVector();
    long calls = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        p.SetTemperature(300.0 + 0.01 * static_cast<double>(calls & 1));
        benchmark::DoNotOptimize(z->CalculateScalar());
        benchmark::DoNotOptimize(lnPhi->CalculateVector());
        ++calls;
    }
    state.counters["allocs/call"] =
        calls > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / calls : 0.0;
}

}  // namespace

BENCHMARK(BM_PhysicalSolventZAndLnPhi_4Comp);
