// What calls from several host threads cost: every export takes its turn on
// the library's one lock, so N threads can at best give the throughput of one
// thread; whatever they lose goes to handing the lock over and to data moving
// between cores. Each thread flashes its own Peng-Robinson package (a PT flash
// of four alkanes: the temperature through TovLetMultipleObjectDoubleValues,
// then TovEquilibriumObjectFlash), pinned to a core of its own.
//
// BM_ThreadedFlash/N: every iteration is a round of one thread alone and a
// round of N threads side by side, in turn first, each thread making the same
// number of flashes; the manual time is the N-thread round's. Counters:
//   rel        throughput of the N threads over that of the one thread of the
//              same iterations (1.0: taking turns costs nothing)
//   us/flash   wall time per flash of the N-thread rounds, and us/flash_1 of
//              the one-thread rounds
//   csw/flash  voluntary context switches (sleeps on the lock) per flash
// BM_OneThreadFlash: one thread, no other started, microseconds per flash;
// BM_OneThreadCall the same for a call that does next to nothing
// (TovGetSelectedCompoundCount), so that the cost of taking the turn shows.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchDataFolder.h"
#include "BenchHostMessage.h"
#include "tovpkg.h"

namespace {

using ThreadClock = std::chrono::steady_clock;

constexpr int kFlashesPerRound = 300;  // per thread
constexpr double kTurnP = 2000.0;      // kPa
constexpr double kTurnT = 230.0;       // K: two phases
constexpr double kTurnZ[4] = {0.55, 0.2, 0.15, 0.1};

// A started system; shut down when the benchmark ends.
struct TurnSession {
    TurnSession()
    {
        long code = 0;
        TovTerminatePkg(&code);
        TovLetUserDBPath("bench", benchsupport::DatabaseFolder().c_str(), &code);
        TovInitializePkg(&code);
        if (code != 0) {
            error = "TovInitializePkg: " + benchsupport::LastMessage();
            return;
        }
        // One package per thread: more than the default limit lets live.
        char answer[64] = {};
        const long length = sizeof answer;
        TovCustomCommand(nullptr, "MaxPkgInstances", "16", answer, &length, &code);
        if (code != 0) error = "MaxPkgInstances: " + benchsupport::LastMessage();
    }
    ~TurnSession()
    {
        long code = 0;
        TovTerminatePkg(&code);
    }
    std::string error;
};

// One host thread's package: a feed and its two phases.
struct TurnPackage {
    TurnPackage()
    {
        long code = 0;
        TovAddPkgFromName("Peng-Robinson", &pkg, &code);
        for (const char* name : {"Methane", "Ethane", "Propane", "n-Butane"})
            if (code == 0) TovAddCompound(&pkg, name, &code);
        for (long* obj : {&feed, &phases[0], &phases[1]})
            if (code == 0) TovRegisterObject(&pkg, "Bench", obj, &code);
        const long overall = 6, internal = 0;
        if (code == 0) TovDefineObject(&pkg, &feed, &overall, &kTurnP, &kTurnT, kTurnZ, &internal, &code);
        if (code == 0) code = Flash(kTurnT);
        if (code != 0) error = benchsupport::LastMessage();
    }
    ~TurnPackage()
    {
        long code = 0;
        TovDeletePkg(&pkg, &code);
    }
    // The temperature moves by 0.01 K from flash to flash, so that none is
    // answered from a cache.
    long Flash(double T)
    {
        long code = 0;
        const long one = 1, temperatureId = -2;
        TovLetMultipleObjectDoubleValues(&pkg, &feed, &one, &temperatureId, &T, &code);
        const long init = 0, kind = 0, liqCount = 1, withSolid = 0, others = 0;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, phases, fractions, &code);
        return code;
    }

    long pkg = -1;
    long feed = -1;
    long phases[2] = {-1, -1};
    double fractions[2] = {0.0, 0.0};
    std::string error;
};

long VoluntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// The cores the process may run on.
std::vector<int> AllowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set)) cores.push_back(c);
    return cores;
}

// Host threads, each pinned to its own core with its own package, that flash
// in rounds on command.
class TurnCrew {
public:
    explicit TurnCrew(int size) : members_(static_cast<size_t>(size))
    {
        const std::vector<int> cores = AllowedCores();
        for (size_t k = 0; k < members_.size(); ++k) {
            const int core = cores.empty() ? -1 : cores[k % cores.size()];
            members_[k].thread = std::thread([this, k, core] { Serve(k, core); });
        }
        std::unique_lock<std::mutex> hold(mutex_);
        done_.wait(hold, [this] { return ready_ == members_.size(); });
    }
    ~TurnCrew()
    {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
        }
        start_.notify_all();
        for (Member& member : members_) member.thread.join();
    }
    TurnCrew(const TurnCrew&) = delete;
    TurnCrew& operator=(const TurnCrew&) = delete;

    std::string Error() const
    {
        for (const Member& member : members_)
            if (!member.error.empty()) return member.error;
        return {};
    }

    struct Round {
        double seconds = 0.0;  // first flash of any thread to last flash of all
        long switches = 0;
        long failures = 0;
        double fraction = 0.0;  // vapour fraction of the first thread's last flash
    };

    // The first active members flash kFlashesPerRound times each.
    Round Run(size_t active)
    {
        std::unique_lock<std::mutex> hold(mutex_);
        active_ = active;
        pending_ = active;
        ++round_;
        start_.notify_all();
        done_.wait(hold, [this] { return pending_ == 0; });
        Round round;
        ThreadClock::time_point first = members_[0].from, last = members_[0].to;
        for (size_t k = 0; k < active; ++k) {
            first = std::min(first, members_[k].from);
            last = std::max(last, members_[k].to);
            round.switches += members_[k].switches;
            round.failures += members_[k].failures;
        }
        round.seconds = std::chrono::duration<double>(last - first).count();
        round.fraction = members_[0].fraction;
        return round;
    }

private:
    struct Member {
        std::thread thread;
        std::string error;
        ThreadClock::time_point from, to;
        long switches = 0;
        long failures = 0;
        double fraction = 0.0;
    };

    void Serve(size_t k, int core)
    {
        if (core >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            pthread_setaffinity_np(pthread_self(), sizeof set, &set);
        }
        Member& me = members_[k];
        TurnPackage package;
        std::unique_lock<std::mutex> hold(mutex_);
        me.error = package.error;
        ++ready_;
        done_.notify_all();
        long seen = round_;
        for (;;) {
            start_.wait(hold, [&] { return stop_ || (round_ != seen && k < active_); });
            if (stop_) return;
            seen = round_;
            hold.unlock();
            const long switches = VoluntarySwitches();
            long failures = 0;
            const ThreadClock::time_point from = ThreadClock::now();
            for (int i = 0; i < kFlashesPerRound; ++i)
                if (package.Flash(kTurnT + 0.01 * (i & 1)) != 0) ++failures;
            const ThreadClock::time_point to = ThreadClock::now();
            const long switched = VoluntarySwitches() - switches;
            hold.lock();
            me.from = from;
            me.to = to;
            me.switches = switched;
            me.failures = failures;
            me.fraction = package.fractions[0];
            if (--pending_ == 0) done_.notify_all();
        }
    }

    std::vector<Member> members_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    size_t ready_ = 0;
    size_t active_ = 0;
    size_t pending_ = 0;
    long round_ = 0;
    bool stop_ = false;
};

// True (and the benchmark skipped) when the set-up failed.
bool Skipped(benchmark::State& state, const std::string& error)
{
    if (error.empty()) return false;
    state.SkipWithError(error.c_str());
    return true;
}

void BM_ThreadedFlash(benchmark::State& state)
{
    const auto threads = static_cast<size_t>(state.range(0));
    TurnSession session;
    if (Skipped(state, session.error)) return;
    TurnCrew crew(static_cast<int>(threads));
    if (Skipped(state, crew.Error())) return;
    crew.Run(threads);  // warm-up
    double alone = 0.0, together = 0.0, fraction = 0.0;
    long switches = 0, failures = 0, rounds = 0;
    for (auto _ : state) {
        // Each order half of the time, so that neither round gains from going first.
        const bool oneFirst = (rounds & 1) == 0;
        const TurnCrew::Round first = crew.Run(oneFirst ? 1 : threads);
        const TurnCrew::Round second = crew.Run(oneFirst ? threads : 1);
        const TurnCrew::Round& one = oneFirst ? first : second;
        const TurnCrew::Round& all = oneFirst ? second : first;
        state.SetIterationTime(all.seconds);
        alone += one.seconds;
        together += all.seconds;
        switches += all.switches;
        failures += one.failures + all.failures;
        fraction = all.fraction;
        ++rounds;
    }
    if (rounds == 0) return;
    const double flashes = static_cast<double>(rounds) * kFlashesPerRound;
    state.SetItemsProcessed(static_cast<int64_t>(flashes * static_cast<double>(threads)));
    state.counters["rel"] = together > 0.0 ? static_cast<double>(threads) * alone / together : 0.0;
    state.counters["us/flash"] = 1e6 * together / (flashes * static_cast<double>(threads));
    state.counters["us/flash_1"] = 1e6 * alone / flashes;
    state.counters["csw/flash"] = static_cast<double>(switches) / (flashes * static_cast<double>(threads));
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["beta"] = fraction;
}

void BM_OneThreadFlash(benchmark::State& state)
{
    TurnSession session;
    TurnPackage package;
    if (Skipped(state, session.error.empty() ? package.error : session.error)) return;
    long flashes = 0, failures = 0;
    for (auto _ : state)
        if (package.Flash(kTurnT + 0.01 * static_cast<double>(flashes++ & 1)) != 0) ++failures;
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["beta"] = package.fractions[0];
}

void BM_OneThreadCall(benchmark::State& state)
{
    TurnSession session;
    TurnPackage package;
    if (Skipped(state, session.error.empty() ? package.error : session.error)) return;
    long count = 0, code = 0;
    for (auto _ : state) {
        TovGetSelectedCompoundCount(&package.pkg, &count, &code);
        benchmark::DoNotOptimize(count);
    }
    state.counters["count"] = static_cast<double>(count);
}

BENCHMARK(BM_ThreadedFlash)->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_OneThreadFlash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneThreadCall);

}  // namespace
