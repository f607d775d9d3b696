// One FlashReactor reaction of a 10-compound liquid with 5 coupled
// reactions, started from the previous equilibrium (the temperature moves by
// 0.01 K each time, so every call solves): with ideal activity coefficients
// and with a composition-dependent two-suffix activity term (the package's
// NRTL liquid is not in the library yet).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "properties/framework/ObjPropVar.h"
#include "properties/framework/ReactorTestSupport.h"
#include "reactions/FlashReactor.h"
#include "support/AllocationCounter.h"

namespace {

// "C" and the number: the bench's compound names (appended rather than
// "C" + text, which GCC 12 misreads as an overlapping copy).
std::string ReactorCompoundName(int i)
{
    std::string name(1, 'C');
    name += std::to_string(i);
    return name;
}

struct ReactorBench {
    explicit ReactorBench(double margules)
    {
        reactor = pkg.Add<FlashReactor>("FlashReactor");
        gamma = pkg.Add<rxtest::LnGamma>("LnGamma", kStdLnActivityCoefficient);
        gamma->margules = margules;
        pkg.package.SetReactorProperty(reactor);
        // C_k + C_(k+1) = C_(k+5).
        for (int k = 0; k < 5; ++k) {
            const double c[] = {200.0 * (k + 1), 0.0, 0.0, 0.2 * k};
            const double nu[] = {-1.0, -1.0, 1.0};
            const std::string names[] = {ReactorCompoundName(k), ReactorCompoundName(k + 1), ReactorCompoundName(k + 5)};
            reactor->AddReaction(k, 3, 4, c, nu, names);
        }
        pkg.Bind();
        for (int i = 0; i < 10; ++i) pkg.AddCompound(ReactorCompoundName(i), "9000-00-" + std::to_string(i));
        feed.assign(10, 0.1);
    }
    rxtest::Package pkg;
    FlashReactor* reactor = nullptr;
    rxtest::LnGamma* gamma = nullptr;
    std::vector<double> feed;
};

void BM_FlashReactorReact(benchmark::State& state)
{
    ReactorBench b(state.range(0) == 0 ? 0.0 : 0.6);
    TOVPropertyPackage& p = b.pkg.package;
    double T = 350.0;
    p.SetPressure(100.0);
    p.SetPhaseType(1);
    p.SetTemperature(T);
    p.SetComposition(b.feed.data());
    b.reactor->React(1.0);
    const long before = tov::test::AllocationCount();
    long reactions = 0;
    const int solvesBefore = b.reactor->SolveCount();
    for (auto _ : state) {
        T = T > 360.0 ? 350.0 : T + 0.01;
        p.SetTemperature(T);
        p.SetComposition(b.feed.data());
        benchmark::DoNotOptimize(b.reactor->React(1.0));
        ++reactions;
    }
    state.counters["solves/react"] =
        static_cast<double>(b.reactor->SolveCount() - solvesBefore) / static_cast<double>(std::max(reactions, 1L));
    state.counters["allocs/react"] =
        static_cast<double>(tov::test::AllocationCount() - before) / static_cast<double>(std::max(reactions, 1L));
}
BENCHMARK(BM_FlashReactorReact)->Arg(0)->Arg(1)->ArgName("activity")->Unit(benchmark::kMicrosecond);

}  // namespace
