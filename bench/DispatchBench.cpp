// Cost of the per-phase dispatch and of an aggregate property over the class
// they forward to: the ideal-gas ln phi of 10 compounds through
// TovHeterogeneousLnFugacityCoefficient at a new state (the composition moves
// each iteration) and at an unchanged state, beside the ideal-gas class
// alone; and an AggregateProperty scalar beside its member. Each run reports
// heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <vector>

#include "models/idealgas/IdealGasTestSupport.h"
#include "models/idealgas/TovHeterogeneousProperty.h"
#include "models/idealgas/TovIdealGasZFactor.h"
#include "properties/framework/AggregatePkg.h"
#include "support/AllocationCounter.h"

namespace {

// Measures what forwarding costs by timing a class directly and then through the object that
// forwards to it. Every benchmark builds its own DispatchPackage, whose constructor links the
// ideal-gas ln phi and volume as vapour-phase members of the dispatcher and the aggregate. The ln
// phi pair resends the composition each iteration, while the unchanged-state run and the two
// volume runs leave the state alone. The allocation count is read just before each loop and handed
// to ReportAllocations afterwards.
constexpr int kCompounds = 10;

// Members are initialised in declaration order, so pkg must stay first: the Append calls below it
// need a constructed package. The constructor then sets the phase links before Bind, adds the
// compounds, and sets the state last, when all ten compounds that x describes are present. Methane
// and ethane alternate, giving five entries of each.
struct DispatchPackage {
    igtest::Package pkg;
    TovIdealGasLnFugacityCoefficient* ideal = pkg.Append<TovIdealGasLnFugacityCoefficient>(
        "TovIdealGasLnFugacityCoefficient");
    TovHeterogeneousLnFugacityCoefficient* dispatch = pkg.Append<TovHeterogeneousLnFugacityCoefficient>(
        "TovHeterogeneousLnFugacityCoefficient");
    TovIdealGasVolume* volume = pkg.Append<TovIdealGasVolume>("TovIdealGasVolume");
    AggregateProperty* aggregate = pkg.Append<AggregateProperty>("Aggregate-Volume");
    std::vector<double> x = std::vector<double>(kCompounds, 1.0 / kCompounds);

    DispatchPackage()
    {
        dispatch->SetPhaseLink(TOVProperty::kVapourPhase, ideal);
        aggregate->SetPhaseLink(TOVProperty::kVapourPhase, volume);
        pkg.Bind();
        for (int i = 0; i < kCompounds; ++i) pkg.Add(i % 2 == 0 ? igtest::Methane() : igtest::Ethane());
        pkg.SetState(300.0, 500.0, x, 0);
    }
};

// before must be read immediately ahead of the timed loop. The raw difference is passed on because
// kAvgIterations makes the library divide it by the iteration count.
void ReportAllocations(benchmark::State& state, long before)
{
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(tov::test::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_IdealGasLnPhiDirect(benchmark::State& state)
{
    DispatchPackage d;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        // The fractions sent are the same each time; it is the act of setting them that marks a
        // new state. The dispatched run does this too, so its extra time over this one is the
        // dispatch.
        d.pkg.package.SetComposition(d.x.data());
        benchmark::DoNotOptimize(d.ideal->CalculateVector());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_IdealGasLnPhiDirect);

void BM_HeterogeneousLnPhiNewState(benchmark::State& state)
{
    DispatchPackage d;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        d.pkg.package.SetComposition(d.x.data());
        benchmark::DoNotOptimize(d.dispatch->CalculateVector());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_HeterogeneousLnPhiNewState);

void BM_HeterogeneousLnPhiUnchangedState(benchmark::State& state)
{
    DispatchPackage d;
    // Evaluates once before counting, so the loop meets a result that is already up to date.
    d.dispatch->CalculateVector();
    const long before = tov::test::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(d.dispatch->CalculateVector());
    ReportAllocations(state, before);
}
BENCHMARK(BM_HeterogeneousLnPhiUnchangedState);

void BM_VolumeMemberDirect(benchmark::State& state)
{
    DispatchPackage d;
    const long before = tov::test::AllocationCount();
    // No evaluation precedes the loop, so the first iteration does the initial calculation and the
    // later ones repeat it at an unchanged state.
    for (auto _ : state) benchmark::DoNotOptimize(d.volume->CalculateScalar());
    ReportAllocations(state, before);
}
BENCHMARK(BM_VolumeMemberDirect);

void BM_AggregateScalarOverMember(benchmark::State& state)
{
    DispatchPackage d;
    const long before = tov::test::AllocationCount();
    // Has the same shape as the direct volume loop, so the difference between the two is the
    // aggregate's own overhead.
    for (auto _ : state) benchmark::DoNotOptimize(d.aggregate->CalculateScalar());
    ReportAllocations(state, before);
}
BENCHMARK(BM_AggregateScalarOverMember);

}  // namespace
