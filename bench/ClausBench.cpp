// The Claus liquid ln phi of 8 compounds (water, H2S, CO2, SO2, N2, S2, S6,
// S8) over the four-suffix Margules ln gamma at a new temperature each
// call, with the heap allocations per call once bound.
#include <benchmark/benchmark.h>

#include <vector>

#include "models/activity/ActivityTestSupport.h"
#include "models/activity/TovMargulesLnFugCoef.h"
#include "models/sour/KYRClausLnFugCoef.h"
#include "support/AllocationCounter.h"

namespace {

void BM_ClausLiquidLnPhi_8Comp(benchmark::State& state)
{
    acttest::ModelPackage<TovCondMargules4LnGamma> m(4, "TovCondMargules4LnGamma");
    TOVProperty* lnPhi = m.p.Add<KYRClausLnFugCoef>("KYRClausLnFugCoef");
    m.p.Bind();
    m.p.AddCompound(acttest::Water());
    m.p.AddCompound(acttest::Compound{"H2S", "7783-06-4", ""});
    m.p.AddCompound(acttest::CarbonDioxide());
    m.p.AddCompound(acttest::Compound{"SO2", "7446-09-5", ""});
    m.p.AddCompound(acttest::Nitrogen());
    for (const char* cas : {"23550450", "13798237", "10544500"}) m.p.AddCompound(acttest::Compound{"S", cas, ""});
    const std::vector<double> x(8, 0.125);
    m.p.SetState(500.0, 100.0, x, 1);
    lnPhi->CalculateVector();
    long calls = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        m.p.package.SetTemperature(500.0 + 0.01 * static_cast<double>(calls & 1));
        benchmark::DoNotOptimize(lnPhi->CalculateVector());
        ++calls;
    }
    state.counters["allocs/call"] =
        calls > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / calls : 0.0;
}

}  // namespace

BENCHMARK(BM_ClausLiquidLnPhi_8Comp);
