// The sour-water speciation of NH3, CO2 and H2S in water at 350 K: one whole
// pH search with its volatility constants per call, the state record reused.
#include <benchmark/benchmark.h>

#include "models/sour/SourSpeciationState.h"

namespace {

void BM_SolveSourWaterSpeciation_350K(benchmark::State& state)
{
    SourSpeciationState record;
    double lnK[5];
    long calls = 0;
    for (auto _ : state) {
        // Alternate the feed slightly so nothing is folded away.
        const double xNH3 = 0.03 + 1e-6 * static_cast<double>(calls & 1);
        benchmark::DoNotOptimize(SolveSourWaterSpeciation(350.0, 200.0, 0.95, xNH3, 0.01, 0.01, 0.0, lnK[0], lnK[1],
                                                          lnK[2], lnK[3], lnK[4], 0.0, 0.0, 0.0, 0.0, 0.0, record));
        benchmark::DoNotOptimize(lnK);
        ++calls;
    }
}
BENCHMARK(BM_SolveSourWaterSpeciation_350K);

}  // namespace
