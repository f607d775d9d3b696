// The reactive multiphase PT flash on a 5-compound two-phase feed with two
// isomerisations (ideal solution over an ideal gas), and Gibbs minimisation
// (method 1) of 10 gas species of C, H, O and N at 1000 K.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashFluid.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/RxnSystem.h"
#include "reactions/FlashRxnPT.h"
#include "reactions/GibbsReactor.h"
#include "reactions/IdealReactingPackage.h"

namespace {

// The package, its reactions and the prepared flash object are built once and serve all
// iterations; only the fluid is new each time, so no phase result of an earlier pass remains in it
// as a starting point.
void BM_FlashRxnPT(benchmark::State& state)
{
    TOVPropertyPackage package;
    reacttest::Read(package, reacttest::PackageText("", ""));
    const char* names[] = {"A", "B", "C", "D", "E"};
    const double antoine[] = {6.0, 5.8, 5.0, 4.8, 5.5};
    // Names and Antoine values pair by index, and the index also makes the identifiers distinct,
    // from 9001-00-0 to 9001-00-4. The temporary string behind c_str() lives only until the call
    // returns.
    for (int i = 0; i < 5; ++i)
        reacttest::AddCompound(package, names[i], ("9001-00-" + std::to_string(i)).c_str(), antoine[i]);
    std::string message;
    package.GetReactionSystem()->AddReaction("A=B", {{"A", -1.0}, {"B", 1.0}}, std::log(2.0), 0, 0, 0, 0, message);
    package.GetReactionSystem()->AddReaction("C=D", {{"C", -1.0}, {"D", 1.0}}, std::log(3.0), 0, 0, 0, 0, message);
    FlashPkgAccess access(&package);
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashRxnPT::kClassId, nullptr));
    flash->Prepare(&access);
    int code = 0;
    double beta = 0.0;
    for (auto _ : state) {
        // Constructing the fluid is kept out of the measured time. Its destruction at the end of
        // the loop body is not, since the clock is running again by then.
        state.PauseTiming();
        FlashFluid fluid(2, 0, 5);
        state.ResumeTiming();
        FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
        feed->SetPressure(10.0);
        feed->SetTemperature(350.0);
        // Setting the feed is part of the timed section. The five equal fractions sum to 1 and
        // match the compound count given to the fluid.
        feed->Composition() = {0.2, 0.2, 0.2, 0.2, 0.2};
        code = flash->Flash(fluid, 0);
        beta = fluid.Phase(FlashFluid::kVapour)->Fraction();
        benchmark::DoNotOptimize(beta);
    }
    // Holds the return code of the last flash only; a different code in an earlier iteration does
    // not show.
    state.counters["code"] = code;
}
BENCHMARK(BM_FlashRxnPT)->Unit(benchmark::kMicrosecond);

// Gibbs energies of formation at 1000 K, kJ/mol (NIST-JANAF, Chase 1998).
struct Species {
    const char* formula;
    double dGf;
    // Amount charged to the reactor; a species with 0 is absent from the feed and can appear only
    // as a product.
    double feed;
};
// The feed fixes the element totals: 1 H2O, 1 CH4 and 0.2 N2 give C 1, H 2 + 4 = 6, O 1 and N 0.4.
// H2, N2 and O2 carry 0 because they are the reference states of their elements.
const Species kSpecies[] = {{"CO", -200.275, 0.0}, {"CO2", -395.886, 0.0}, {"H2", 0.0, 0.0},
                            {"H2O", -192.590, 1.0}, {"CH4", 19.492, 1.0}, {"N2", 0.0, 0.2},
                            {"NH3", 61.910, 0.0},  {"NO", 77.775, 0.0},  {"O2", 0.0, 0.0},
                            {"C2H6", 110.841, 0.0}};

void BM_GibbsMethod1(benchmark::State& state)
{
    bool ok = false;
    for (auto _ : state) {
        // A new reactor per iteration makes every solve start from the feed rather than from the
        // last solution; the measured time therefore includes construction and adding the ten
        // species.
        GibbsReactor reactor(nullptr, nullptr, nullptr, nullptr);
        reactor.T = 1000.0;
        reactor.P = 101.325;
        for (const Species& s : kSpecies)
            reactor.AddSpecies(s.formula, s.formula, GibbsReactor::kGas, s.feed, 0.0, 0.0, s.dGf);
        ok = reactor.SolveEquilibMethod1();
        benchmark::DoNotOptimize(ok);
    }
    // Reports the outcome of the last solve, which is why ok is declared outside the loop.
    state.counters["converged"] = ok ? 1 : 0;
}
BENCHMARK(BM_GibbsMethod1)->Unit(benchmark::kMicrosecond);

}  // namespace
