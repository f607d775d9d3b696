// Phase envelopes and a critical point of natural gases on the built-in
// Peng-Robinson package: the full two-branch envelope from a dew point at
// 500 kPa (up the dew line, through the critical point, down the bubble line
// to 1 kPa), with the points traced and the heap allocations per point once
// the tracer is sized; and the mixture critical point of the stability-limit
// calculator from its mixing-rule estimate, on the four-compound gas and
// the ten-compound gas of the flash benchmarks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "FlashBenchCases.h"
#include "envelopes/EnvelopeTestSupport.h"
#include "envelopes/PTEnvelop.h"
#include "envelopes/TovStbLimit.h"
#include "support/AllocationCounter.h"

namespace {

using benchsupport::DatabaseFolder;

const std::vector<std::string> kEnvelopeFour{"Methane", "Ethane", "Propane", "n-Butane"};
const std::vector<double> kEnvelopeFourZ{0.80, 0.10, 0.06, 0.04};
const std::vector<std::string> kEnvelopeTen{"Carbon Dioxide", "Nitrogen", "Methane",  "Ethane",    "Propane",
                                    "n-Butane",       "n-Pentane", "n-Hexane", "n-Heptane", "n-Octane"};
const std::vector<double> kEnvelopeTenZ{0.02, 0.01, 0.80, 0.07, 0.04, 0.025, 0.015, 0.01, 0.007, 0.003};

void RunEnvelope(benchmark::State& state, const std::vector<std::string>& names, const std::vector<double>& z,
                 double startT)
{
    ResetFlashOptionsForTesting();
    flashtest::PrSystem system(DatabaseFolder(), names);
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    const envelopetest::StartPoint start = envelopetest::DewPoint(system, z, 500.0, startT);
    if (start.code < 0) {
        state.SkipWithError("no dew point to start from");
        return;
    }
    PTEnvelop tracer;
    tracer.Settings().MaxPoints = 500;
    tracer.Calculate(start.K.data(), start.P, start.T, 1.0, &system.access, 0, z.data());  // sizes the tracer
    long traces = 0, points = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tracer.Calculate(start.K.data(), start.P, start.T, 1.0, &system.access, 0, z.data()));
        points += tracer.PointCount();
        ++traces;
    }
    state.counters["points"] = tracer.PointCount();
    state.counters["code"] = tracer.StatusCode();
    state.counters["allocs/point"] =
        points > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / static_cast<double>(points) : 0.0;
    state.counters["critical"] = tracer.FindCriticalPointIndex();
}

void BM_Envelope_4Comp(benchmark::State& state) { RunEnvelope(state, kEnvelopeFour, kEnvelopeFourZ, 250.0); }
void BM_Envelope_10Comp(benchmark::State& state) { RunEnvelope(state, kEnvelopeTen, kEnvelopeTenZ, 300.0); }

void RunCriticalPoint(benchmark::State& state, const std::vector<std::string>& names, const std::vector<double>& z)
{
    ResetFlashOptionsForTesting();
    flashtest::PrSystem system(DatabaseFolder(), names);
    if (!system.ok) {
        state.SkipWithError("database files not found (set TOVPKG_BENCH_DB)");
        return;
    }
    TovStbLimit limit(&system.package);
    std::string message;
    double T = 0.0, P = 0.0;
    int status = 0;
    for (auto _ : state) {
        status = limit.CalculateCriticalPoint(T, message, TovStbLimit::kMixingRuleEstimate, z.data(), P);
        benchmark::DoNotOptimize(T);
    }
    state.counters["status"] = status;
    state.counters["T"] = T;
    state.counters["P"] = P;
}

void BM_CriticalPoint_4Comp(benchmark::State& state) { RunCriticalPoint(state, kEnvelopeFour, kEnvelopeFourZ); }
void BM_CriticalPoint_10Comp(benchmark::State& state)
{
    RunCriticalPoint(state, benchsupport::kTenTwoPhase.names, benchsupport::kTenTwoPhase.z);
}

BENCHMARK(BM_Envelope_4Comp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Envelope_10Comp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CriticalPoint_4Comp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CriticalPoint_10Comp)->Unit(benchmark::kMicrosecond);

}  // namespace
