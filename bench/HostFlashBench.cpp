// PT and PH flashes of a seven-compound natural gas through the C exports, each
// beside the same flash run directly on the package's flash object, so that
// the cost of the export layer reads off as a ratio. Every iteration times
// both: the host's calls (state change and flash) and the flash object's
// (the same state change and flash); the reported time is the host's, the
// counter "export/direct" the ratio of the two sums. The state alternates by
// 0.01 K or 0.01 kJ/kmol so that no flash is answered from the caches.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "flash/FlashClassTable.h"
#include "flash/FlashPTTestSupport.h"
#include "properties/framework/ObjPropVar.h"
#include "BenchDataFolder.h"
#include "support/AllocationCounter.h"
#include "BenchHostMessage.h"
#include "tovpkg.h"

namespace {

using benchsupport::DatabaseFolder;

const std::vector<std::string> kHostGasNames{"Methane",   "Ethane",         "Propane", "n-Butane",
                                             "n-Pentane", "Carbon Dioxide", "Nitrogen"};
const std::vector<double> kGas{0.70, 0.10, 0.08, 0.05, 0.02, 0.03, 0.02};
constexpr double kHostP = 5000.0;      // kPa
constexpr double kTwoPhaseT = 233.15;  // K
constexpr double kGasT = 353.15;       // K
constexpr long kMetricSet = 4;         // bar and degrees Celsius
// The package option that selects the flash version of its flash objects.
constexpr int kFlashVersionOption = 5;

using benchsupport::LastMessage;

// A started system with the gas (or the given compounds) in a Peng-Robinson
// package, a feed, a vapour and a liquid object.
struct HostSession {
    explicit HostSession(const std::vector<std::string>& names = kHostGasNames)
    {
        long code = 0;
        TovTerminatePkg(&code);
        TovLetUserDBPath("bench", DatabaseFolder().c_str(), &code);
        TovInitializePkg(&code);
        if (code != 0) {
            Fail("TovInitializePkg");
            return;
        }
        TovAddPkgFromName("Peng-Robinson", &pkg, &code);
        if (code != 0) {
            Fail("TovAddPkgFromName");
            return;
        }
        for (const std::string& name : names) {
            TovAddCompound(&pkg, name.c_str(), &code);
            if (code != 0) {
                Fail(name.c_str());
                return;
            }
        }
        for (long* obj : {&feed, &phases[0], &phases[1]}) {
            TovRegisterObject(&pkg, "Bench", obj, &code);
            if (code != 0) {
                Fail("TovRegisterObject");
                return;
            }
        }
        ok = true;
    }
    ~HostSession()
    {
        long code = 0;
        TovTerminatePkg(&code);
    }
    void Fail(const char* what) { error = std::string(what) + ": " + LastMessage(); }

    long Define(double T, double P = kHostP, const std::vector<double>& z = kGas)
    {
        long code = 0;
        const long overall = 6, internal = 0;
        TovDefineObject(&pkg, &feed, &overall, &P, &T, z.data(), &internal, &code);
        return code;
    }
    long Let(const std::vector<long>& ids, const std::vector<double>& values)
    {
        long code = 0;
        const long n = static_cast<long>(ids.size());
        TovLetMultipleObjectDoubleValues(&pkg, &feed, &n, ids.data(), values.data(), &code);
        return code;
    }
    // Props and values may be empty: then the call without properties.
    long Flash(long kind, const std::vector<long>& props, std::vector<double>& values, long unitSet)
    {
        long code = 0;
        const long init = 0, liqCount = 1, withSolid = 0, others = 0;
        if (props.empty()) {
            TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases, fractions,
                                      &code);
        } else {
            const long n = static_cast<long>(props.size());
            TovEquilibriumObjectFlashWithProps(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases,
                                               fractions, &n, props.data(), values.data(), &unitSet, &code);
        }
        return code;
    }

    bool ok = false;
    std::string error;
    long pkg = -1;
    long feed = -1;
    long phases[2] = {-1, -1};
    double fractions[2] = {0.0, 0.0};
};

// The package's flash object of a kind, bound to the same compounds.
struct DirectFlash {
    explicit DirectFlash(long kind) : system(DatabaseFolder(), kHostGasNames)
    {
        if (!system.ok) return;
        const int version = system.package.GetPackageSpecificOption(kFlashVersionOption);
        flash.reset(CreateFlashObject(version, static_cast<int>(kind), nullptr));
        if (flash) flash->Prepare(&system.access);
    }
    flashtest::PrSystem system;
    std::unique_ptr<BasicFlashObject> flash;
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Export and direct times and allocations over the iterations.
struct Tally {
    double exportSeconds = 0.0;
    double directSeconds = 0.0;
    long flashes = 0;
    long exportAllocations = 0;
    long directAllocations = 0;

    // One export flash, timed and counted, then the same flash run directly;
    // the export call is the benchmark's manual time.
    template <class Export, class Direct>
    void Measure(benchmark::State& state, Export exportFlash, Direct directFlash)
    {
        const long before = tov::test::AllocationCount();
        const Clock::time_point t0 = Clock::now();
        exportFlash();
        const Clock::time_point t1 = Clock::now();
        const long between = tov::test::AllocationCount();
        exportAllocations += between - before;
        directFlash();
        const Clock::time_point t2 = Clock::now();
        directAllocations += tov::test::AllocationCount() - between;
        exportSeconds += Seconds(t0, t1);
        directSeconds += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
        ++flashes;
    }

    void Write(benchmark::State& state) const
    {
        const double count = static_cast<double>(flashes);
        state.counters["export/direct"] = directSeconds > 0.0 ? exportSeconds / directSeconds : 0.0;
        state.counters["direct_us"] = 1e6 * directSeconds / count;
        state.counters["allocs/flash"] = static_cast<double>(exportAllocations) / count;
        state.counters["allocs_direct"] = static_cast<double>(directAllocations) / count;
    }
};

// False (and the benchmark skipped) when either side could not be set up.
bool Ready(benchmark::State& state, const HostSession& host, const DirectFlash& direct, const char* missing)
{
    if (host.ok && direct.system.ok && direct.flash) return true;
    state.SkipWithError(host.ok ? missing : host.error.c_str());
    return false;
}

struct Options {
    double T;                 // the flash's temperature (PT) or answer (PH)
    std::vector<long> props;  // requested bulk values; empty for the plain call
    long unitSet;
};

void RunPT(benchmark::State& state, const Options& o)
{
    // The direct system first: building it resets the process's preferences,
    // which the host's start-up then reads again.
    DirectFlash direct(0);
    HostSession host;
    if (!Ready(state, host, direct, "database files or PT flash not found (set TOVPKG_BENCH_DB)")) return;
    std::vector<double> values(o.props.size(), 0.0);
    if (host.Define(o.T) < 0 || host.Flash(0, o.props, values, o.unitSet) < 0) {  // warm-up
        host.Fail("PT flash");
        state.SkipWithError(host.error.c_str());
        return;
    }
    auto fluid = direct.system.Fluid(1, kHostP, o.T, kGas);
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    direct.flash->Flash(*fluid, 0);

    const std::vector<long> temperatureId{-2};
    std::vector<double> temperature{o.T};
    Tally tally;
    long code = 0;
    for (auto _ : state) {
        const double T = o.T + 0.01 * static_cast<double>(tally.flashes & 1);
        temperature[0] = T;
        tally.Measure(
            state,
            [&] {
                host.Let(temperatureId, temperature);
                code = host.Flash(0, o.props, values, o.unitSet);
            },
            [&] {
                feed->SetTemperature(T);
                benchmark::DoNotOptimize(direct.flash->Flash(*fluid, 0));
            });
    }
    if (tally.flashes == 0) return;
    tally.Write(state);
    state.counters["beta"] = host.fractions[0];
    state.counters["beta_direct"] = fluid->Phase(FlashFluid::kVapour)->Fraction();
    state.counters["code"] = static_cast<double>(code);
}

// PH at the enthalpy the PT flash gives at o.T, started 20 K away on both
// sides, as the flash benchmark of the package does.
void RunPH(benchmark::State& state, const Options& o)
{
    // The direct system first: building it resets the process's preferences,
    // which the host's start-up then reads again.
    DirectFlash direct(4);
    HostSession host;
    if (!Ready(state, host, direct, "database files or PH flash not found (set TOVPKG_BENCH_DB)")) return;
    std::vector<double> H(1, 0.0);
    if (host.Define(o.T) < 0 || host.Flash(0, {8}, H, 0) < 0) {
        host.Fail("PT flash");
        state.SkipWithError(host.error.c_str());
        return;
    }
    const double start = o.T - 20.0;
    std::vector<double> values(o.props.size(), 0.0);
    const std::vector<long> specIds{-2, 8};
    std::vector<double> spec{start, H[0]};
    if (host.Let(specIds, spec) < 0 || host.Flash(4, o.props, values, o.unitSet) < 0) {  // warm-up
        host.Fail("PH flash");
        state.SkipWithError(host.error.c_str());
        return;
    }
    auto fluid = direct.system.Fluid(1, kHostP, start, kGas);
    FlashPhase* feed = fluid->Phase(FlashFluid::kFeed);
    feed->SetSpecifiedValue(kStdEnthalpy, H[0]);
    direct.flash->Flash(*fluid, 0);

    Tally tally;
    long code = 0;
    for (auto _ : state) {
        const double h = H[0] + 0.01 * static_cast<double>(tally.flashes & 1);
        spec[1] = h;
        tally.Measure(
            state,
            [&] {
                host.Let(specIds, spec);
                code = host.Flash(4, o.props, values, o.unitSet);
            },
            [&] {
                feed->SetTemperature(start);
                feed->SetSpecifiedValue(kStdEnthalpy, h);
                benchmark::DoNotOptimize(direct.flash->Flash(*fluid, 0));
            });
    }
    if (tally.flashes == 0) return;
    tally.Write(state);
    long readCode = 0;
    const long one = 1, temperatureId = -2;
    double T = 0.0;
    TovGetMultipleObjectDoubleValues(&host.pkg, &host.phases[0], &one, &temperatureId, &T, &readCode);
    state.counters["dT"] = T - o.T;
    state.counters["dT_direct"] = feed->Temperature() - o.T;
    state.counters["code"] = static_cast<double>(code);
}

const std::vector<long> kBulkProps{-2, -1, 8, 9};

// The loop a host pays for: set the feed's temperature, flash it (PT, one
// liquid), then read ten scalar ids and two arrays of each phase object.
struct ReadLoop {
    std::vector<std::string> names;
    std::vector<double> z;
    double P, T;
};

void RunPhaseReads(benchmark::State& state, const ReadLoop& loop)
{
    HostSession host(loop.names);
    if (!host.ok) {
        state.SkipWithError(host.error.c_str());
        return;
    }
    const std::vector<long> scalarIds{1, 2, 3, 8, 9, 10, 11, 19, 20, 0};
    const long arrayIds[2] = {4, -4};
    std::vector<double> values(scalarIds.size(), 0.0), array(loop.z.size(), 0.0), none;
    if (host.Define(loop.T, loop.P, loop.z) < 0 || host.Flash(0, {}, none, 0) < 0) {
        host.Fail("PT flash");
        state.SkipWithError(host.error.c_str());
        return;
    }
    const std::vector<long> temperatureId{-2};
    std::vector<double> temperature{loop.T};
    const long nIds = static_cast<long>(scalarIds.size()), nArray = static_cast<long>(loop.z.size()), keep = 0,
               internal = 0;
    long flashes = 0, failures = 0;
    const long before = tov::test::AllocationCount();
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        temperature[0] = loop.T + 0.01 * static_cast<double>(flashes & 1);
        host.Let(temperatureId, temperature);
        if (host.Flash(0, {}, none, 0) != 0) ++failures;
        for (long phase : host.phases) {
            long code = 0;
            TovGetMultipleObjectDoubleValuesWithUnit(&host.pkg, &phase, &nIds, scalarIds.data(), values.data(),
                                                     &internal, &code);
            failures += code != 0 ? 1 : 0;
            for (long id : arrayIds) {
                TovGetObjectDoubleArrayValue2(&host.pkg, &phase, &id, array.data(), &nArray, &keep, &code);
                failures += code != 0 ? 1 : 0;
            }
        }
        state.SetIterationTime(Seconds(t0, Clock::now()));
        ++flashes;
    }
    if (flashes == 0) return;
    state.counters["allocs/loop"] =
        static_cast<double>(tov::test::AllocationCount() - before) / static_cast<double>(flashes);
    state.counters["failures"] = static_cast<double>(failures);
}

void BM_HostFlashPT_TwoPhase_PhaseReads(benchmark::State& s)
{
    RunPhaseReads(s, {kHostGasNames, kGas, kHostP, kTwoPhaseT});
}
// The same loop on a liquid of three alkanes at 1 atm: one phase, whose
// stability test runs every near-pure trial.
void BM_HostFlashPT_Liquid_PhaseReads(benchmark::State& s)
{
    RunPhaseReads(s, {{"n-Hexane", "n-Heptane", "n-Octane"}, {0.3, 0.4, 0.3}, 101.325, 300.0});
}

void BM_HostFlashPT_TwoPhase(benchmark::State& s) { RunPT(s, {kTwoPhaseT, {}, 0}); }
void BM_HostFlashPT_TwoPhase_Props(benchmark::State& s) { RunPT(s, {kTwoPhaseT, kBulkProps, kMetricSet}); }
void BM_HostFlashPT_SinglePhase(benchmark::State& s) { RunPT(s, {kGasT, {}, 0}); }
void BM_HostFlashPT_SinglePhase_Props(benchmark::State& s) { RunPT(s, {kGasT, kBulkProps, kMetricSet}); }
void BM_HostFlashPH_TwoPhase(benchmark::State& s) { RunPH(s, {kTwoPhaseT, {}, 0}); }
void BM_HostFlashPH_TwoPhase_Props(benchmark::State& s) { RunPH(s, {kTwoPhaseT, kBulkProps, kMetricSet}); }
void BM_HostFlashPH_SinglePhase(benchmark::State& s) { RunPH(s, {kGasT, {}, 0}); }
void BM_HostFlashPH_SinglePhase_Props(benchmark::State& s) { RunPH(s, {kGasT, kBulkProps, kMetricSet}); }

BENCHMARK(BM_HostFlashPT_TwoPhase)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFlashPT_TwoPhase_PhaseReads)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFlashPT_Liquid_PhaseReads)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFlashPT_TwoPhase_Props)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFlashPT_SinglePhase)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFlashPT_SinglePhase_Props)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFlashPH_TwoPhase)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFlashPH_TwoPhase_Props)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFlashPH_SinglePhase)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFlashPH_SinglePhase_Props)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
