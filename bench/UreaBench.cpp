// The liquid ln phi of the urea generations and the first sulfuric-acid
// model at a new temperature each call: generation 6 (closed-form
// speciation) and generation 1 (equilibrium-engine solve) over six
// compounds, generation 5 over eight compounds on both sides of its 3000 kPa
// switch, generation 4 in its built-in package, the sulfuric-acid model (its
// reactor) over the seven species, with the heap allocations per call once
// bound.
#include <benchmark/benchmark.h>

#include <vector>

#include "models/urea/UreaPackageTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

void RunUrea(benchmark::State& state, TOVPropertyPackage& p, TOVProperty* lnPhi, double T, double P,
         const std::vector<double>& x)
{
    if (lnPhi == nullptr) {
        state.SkipWithError("the package has no such ln phi class");
        return;
    }
    ureatest::SetState(p, T, P, x, 1);
    lnPhi->CalculateVector();
    long calls = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        p.SetTemperature(T + 0.01 * static_cast<double>(calls & 1));
        benchmark::DoNotOptimize(lnPhi->CalculateVector());
        ++calls;
    }
    state.counters["allocs/call"] =
        calls > 0 ? static_cast<double>(tov::test::AllocationCount() - before) / calls : 0.0;
}

void BM_UreaGeneration6LiquidLnPhi_6Comp(benchmark::State& state)
{
    ureatest::RegisterGeneration6Text();
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Ammonia", "Carbon Dioxide", "Water", "Nitrogen", "Oxygen"},
                          "UreaGeneration6ForTest");
    ureatest::AddFixture(s.package, ureatest::kUrea);
    RunUrea(state, s.package, s.package.GetPropertyByName("TovUreaLnFugCoef6"), 420.0, 14000.0,
        {0.35, 0.15, 0.35, 0.02, 0.03, 0.1});
}
BENCHMARK(BM_UreaGeneration6LiquidLnPhi_6Comp);

void BM_UreaGeneration1LiquidLnPhi_6Comp(benchmark::State& state)
{
    ureatest::RegisterGeneration1Text();
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Water", "Ammonia", "Carbon Dioxide"}, "UreaGeneration1ForTest");
    for (const auto* f : {&ureatest::kUrea, &ureatest::kCarbamate, &ureatest::kBicarbonate})
        ureatest::AddFixture(s.package, *f);
    RunUrea(state, s.package, s.package.GetPropertyByName("TovUreaLnFugCoef"), 450.0, 14000.0,
        {0.3, 0.35, 0.2, 0.05, 0.05, 0.05});
}
BENCHMARK(BM_UreaGeneration1LiquidLnPhi_6Comp);


void AddUreaSolutes(TOVPropertyPackage& p, bool carbamate, bool carbamateIon)
{
    const std::vector<std::pair<const char*, double>> uniquac = {{"UNIQUACR", 2.0}, {"UNIQUACQ", 1.8}};
    ureatest::AddFixture(p, ureatest::kUrea, uniquac);
    if (carbamate) ureatest::AddFixture(p, ureatest::kCarbamate, uniquac);
    if (carbamateIon) ureatest::AddFixture(p, ureatest::kCarbamateIon, uniquac, {{"ElectricCharge", -1}});
    ureatest::AddFixture(p, ureatest::kAmmoniumIon, uniquac, {{"ElectricCharge", 1}});
    ureatest::AddFixture(p, ureatest::kBicarbonateIon, uniquac, {{"ElectricCharge", -1}});
}

// Water, ammonia, CO2, nitrogen, urea, carbamate and two ions; state.range(0) is P in kPa.
void BM_UreaGeneration5LiquidLnPhi_8Comp(benchmark::State& state)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Water", "Ammonia", "Carbon Dioxide", "Nitrogen"}, "Urea50");
    AddUreaSolutes(s.package, true, false);
    RunUrea(state, s.package, s.package.GetPropertyByName("TovUreaLnFugCoef5"), 440.0,
        static_cast<double>(state.range(0)), {0.3, 0.44, 0.2, 0.01, 0.05, 0.0, 0.0, 0.0});
}
BENCHMARK(BM_UreaGeneration5LiquidLnPhi_8Comp)->Arg(14000)->Arg(1000);

// Water, ammonia, CO2, urea and the three ions of the flash reactor.
void BM_UreaGeneration4LiquidLnPhi_7Comp(benchmark::State& state)
{
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Water", "Ammonia", "Carbon Dioxide"}, "Urea40");
    AddUreaSolutes(s.package, false, true);
    RunUrea(state, s.package, s.package.GetPropertyByName("TovUreaLnFugCoef4"), 440.0, 14000.0,
        {0.3, 0.4, 0.15, 0.05, 0.04, 0.04, 0.02});
}
BENCHMARK(BM_UreaGeneration4LiquidLnPhi_7Comp);

void BM_SulfuricLiquidLnPhi_7Species(benchmark::State& state)
{
    ureatest::RegisterSulfuric1Text();
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Water", "Sulfur Trioxide"}, "SulfuricGeneration1ForTest");
    using namespace sulfurictest;
    for (const sulfurictest::Species* sp : {&kAcid, &kDisulfuric, &kProductA, &kProductB, &kProductC}) Add(s.package, *sp);
    RunUrea(state, s.package, s.package.GetPropertyByName("TovSulfuricLnFugCoef"), 330.0, 200.0,
        {0.6, 0.0, 0.3, 0.1, 0.0, 0.0, 0.0});
}
BENCHMARK(BM_SulfuricLiquidLnPhi_7Species);

}  // namespace
