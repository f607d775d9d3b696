// How package set-up grows with the compound count, through the C exports:
// adding n database compounds one by one to a Peng-Robinson package, installing
// one assay cut into N fixed cuts behind four light compounds ("InstallOil"),
// the first flash after such an install, and creating and deleting a
// package. Set-up outside the timed part (new package, light compounds,
// cutting the assays) runs with the clock paused.
// Counters: "per_compound" and "per_cut" are the time per compound added, so
// a flat per_compound over n means O(n) for each compound; "pkg_bytes" is
// the heap a package of n compounds holds (malloc's count, before minus after
// deleting it).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "BenchHostMessage.h"
#include "tovpkg.h"

namespace {

using benchsupport::DatabaseFolder;
using benchsupport::LastMessage;

const std::vector<std::string> kLightEnds{"Methane", "Ethane", "Propane", "n-Butane"};

void StartSystem()
{
    long code = 0;
    TovTerminatePkg(&code);
    TovLetUserDBPath("bench", DatabaseFolder().c_str(), &code);
    TovInitializePkg(&code);
}

long NewPackage(benchmark::State& state)
{
    long pkg = -1, code = -1;
    TovAddPkgFromName("Peng-Robinson", &pkg, &code);
    if (code != 0) state.SkipWithError(("TovAddPkgFromName: " + LastMessage()).c_str());
    return pkg;
}

void DeletePackage(long pkg)
{
    long code = 0;
    TovDeletePkg(&pkg, &code);
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// The first `count` database compounds that a Peng-Robinson package takes, in
// database order; fewer when the databases hold fewer.
const std::vector<std::string>& DatabaseCompounds(size_t count)
{
    static std::vector<std::string> names;
    if (names.size() >= count) return names;
    names.clear();
    long total = 0, code = -1;
    TovGetCompoundCount(&total, &code);
    if (code != 0 || total <= 0) return names;
    const long size = 128;
    std::vector<std::vector<char>> storage(static_cast<size_t>(total), std::vector<char>(size, '\0'));
    std::vector<char*> buffers;
    for (std::vector<char>& s : storage) buffers.push_back(s.data());
    TovGetCompoundNames(buffers.data(), &total, &size, &code);
    long pkg = -1;
    TovAddPkgFromName("Peng-Robinson", &pkg, &code);
    if (code != 0) return names;
    for (char* name : buffers) {
        if (names.size() >= count) break;
        if (name[0] == '\0') continue;
        bool seen = false;
        for (const std::string& kept : names) seen = seen || kept == name;
        if (seen) continue;
        TovAddCompound(&pkg, name, &code);
        if (code == 0) names.emplace_back(name);
    }
    DeletePackage(pkg);
    return names;
}

// A fresh system and the first n database compounds; null (the benchmark
// skipped) when the databases hold fewer.
const std::vector<std::string>* StartWithCompounds(benchmark::State& state, size_t n)
{
    StartSystem();
    const std::vector<std::string>& names = DatabaseCompounds(n);
    if (names.size() >= n) return &names;
    state.SkipWithError("the databases hold too few compounds");
    return nullptr;
}

// Adds n database compounds one by one to a new package.
void BM_AddCompoundsOneByOne(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const std::vector<std::string>* const list = StartWithCompounds(state, n);
    if (list == nullptr) return;
    const std::vector<std::string>& names = *list;
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t heapBefore = HeapInUse();
        const long pkg = NewPackage(state);
        state.ResumeTiming();
        long code = 0;
        for (size_t k = 0; k < n && code == 0; ++k) TovAddCompound(&pkg, names[k].c_str(), &code);
        state.PauseTiming();
        if (code != 0) state.SkipWithError(("TovAddCompound: " + LastMessage()).c_str());
        const size_t heapAfter = HeapInUse();
        bytes = heapAfter > heapBefore ? heapAfter - heapBefore : 0;
        DeletePackage(pkg);
        state.ResumeTiming();
    }
    state.counters["per_compound"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    state.counters["pkg_bytes"] = static_cast<double>(bytes);
    StartSystem();
}
BENCHMARK(BM_AddCompoundsOneByOne)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

struct OilText {
    long code = -1;
    std::string text;
};

OilText Oil(long pkg, const std::string& command)
{
    std::vector<char> text(1 << 16, '\0'), status(256, '\0');
    const long textSize = static_cast<long>(text.size()), statusSize = static_cast<long>(status.size());
    OilText r;
    TovOil(&pkg, command.c_str(), &textSize, &statusSize, text.data(), status.data(), &r.code);
    r.text = text.data();
    return r;
}

// One assay of a light crude cut into `cuts` fixed cuts.
bool CutAssay(long pkg, const std::string& assay, long cuts)
{
    static const long kTbp[][2] = {{0, 330}, {10, 380}, {30, 440}, {50, 500}, {70, 560}, {90, 640}, {100, 700}};
    std::vector<std::string> commands{"AddAssay Crude " + assay, "AssayBulkValue Crude " + assay + " LD60 850",
                                      "AssayBulkValue Crude " + assay + " SLICESTYLE FIXEDCUTS",
                                      "AssayBulkValue Crude " + assay + " NUMBEROFCUTS " + std::to_string(cuts)};
    for (const auto& p : kTbp)
        commands.push_back("AddDistillationCurve Crude " + assay + " " + std::to_string(p[0]) + " " +
                           std::to_string(p[1]));
    commands.push_back("Cut Crude " + assay);
    for (const std::string& command : commands)
        if (Oil(pkg, command).code != 0) return false;
    return true;
}

// The assays of N cuts: at most the most cuts of one assay each.
std::vector<long> AssaySizes(long total)
{
    std::vector<long> assays;
    for (long left = total; left > 0; left -= TOV_MAX_OIL_CUTS) assays.push_back(std::min(left, TOV_MAX_OIL_CUTS));
    return assays;
}

// A new package of the four light compounds and an oil of the assays, cut
// but not installed; -1 (the benchmark skipped) when that fails.
long PackageWithCutAssays(benchmark::State& state, const std::vector<long>& assays)
{
    const long pkg = NewPackage(state);
    long code = 0;
    for (const std::string& name : kLightEnds) TovAddCompound(&pkg, name.c_str(), &code);
    bool ok = code == 0 && Oil(pkg, "AddOil Crude").code == 0;
    for (size_t a = 0; ok && a < assays.size(); ++a) {
        std::string assay = "A";
        assay += std::to_string(a);  // appended in place: GCC 12 warns falsely on "A" + string
        ok = CutAssay(pkg, assay, assays[a]);
    }
    if (ok) return pkg;
    state.SkipWithError(("cutting the assays: " + LastMessage()).c_str());
    DeletePackage(pkg);
    return -1;
}

// "InstallOil" of N cuts into a package of four light compounds; above the
// most cuts of one assay, the cuts come in assays of at most that many.
void BM_InstallOilCuts(benchmark::State& state)
{
    const long total = state.range(0);
    StartSystem();
    const std::vector<long> assays = AssaySizes(total);
    for (auto _ : state) {
        state.PauseTiming();
        const long pkg = PackageWithCutAssays(state, assays);
        if (pkg < 0) break;
        long code = 0;
        bool ok = true;
        state.ResumeTiming();
        for (size_t a = 0; ok && a < assays.size(); ++a) ok = Oil(pkg, "InstallOil Crude A" + std::to_string(a)).code == 0;
        state.PauseTiming();
        long count = 0;
        TovGetSelectedCompoundCount(&pkg, &count, &code);
        if (!ok || count != static_cast<long>(kLightEnds.size()) + total)
            state.SkipWithError(("InstallOil: " + LastMessage()).c_str());
        DeletePackage(pkg);
        state.ResumeTiming();
    }
    state.counters["per_cut"] = benchmark::Counter(static_cast<double>(total),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    StartSystem();
}
BENCHMARK(BM_InstallOilCuts)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// The first PT flash after "InstallOil" of N cuts behind the four light
// compounds (the timed part), against a later flash of the same feed.
// Counters: "later_ms" the second flash, "first_over_later" the ratio, and
// "pkg_MB" the heap the package holds after its first flash (malloc's count
// before the package was made and after the flash).
void BM_FirstFlashAfterOilInstall(benchmark::State& state)
{
    const long cuts = state.range(0);
    StartSystem();
    const std::vector<long> assays = AssaySizes(cuts);
    double laterSeconds = 0.0, firstSeconds = 0.0, megabytes = 0.0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t heapBefore = HeapInUse();
        const long pkg = PackageWithCutAssays(state, assays);
        if (pkg < 0) break;
        long code = 0;
        bool ok = true;
        for (size_t a = 0; ok && a < assays.size(); ++a) ok = Oil(pkg, "InstallOil Crude A" + std::to_string(a)).code == 0;
        long count = 0;
        TovGetSelectedCompoundCount(&pkg, &count, &code);
        if (!ok || count != static_cast<long>(kLightEnds.size()) + cuts) {
            state.SkipWithError(("installing the cuts: " + LastMessage()).c_str());
            break;
        }
        // The light ends take 0.7, the cuts share the rest.
        std::vector<double> z(static_cast<size_t>(count), 0.3 / static_cast<double>(cuts));
        for (size_t i = 0; i < kLightEnds.size(); ++i) z[i] = 0.7 / static_cast<double>(kLightEnds.size());
        long feed = -1, vapour = -1, liquid = -1;
        TovRegisterObject(&pkg, "Feed", &feed, &code);
        TovRegisterObject(&pkg, "Vapour", &vapour, &code);
        TovRegisterObject(&pkg, "Liquid", &liquid, &code);
        const long overall = 6, unitSet = 0;
        const double P = 2000.0, T = 300.0;
        TovDefineObject(&pkg, &feed, &overall, &P, &T, z.data(), &unitSet, &code);
        const long init = 0, kind = 0, liqCount = 1, withSolid = 0, others = 0;
        const long objects[2] = {vapour, liquid};
        double fractions[2] = {0.0, 0.0};
        auto flash = [&] {
            TovEquilibriumObjectFlash(&pkg, &init, &kind, &liqCount, &withSolid, &others, &feed, objects, fractions,
                                      &code);
        };
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        flash();
        state.PauseTiming();
        const auto t1 = std::chrono::steady_clock::now();
        if (code < 0) {
            state.SkipWithError(("the first flash: " + LastMessage()).c_str());
            break;
        }
        const size_t heapAfter = HeapInUse();
        megabytes = heapAfter > heapBefore ? static_cast<double>(heapAfter - heapBefore) / 1.0e6 : 0.0;
        TovDefineObject(&pkg, &feed, &overall, &P, &T, z.data(), &unitSet, &code);
        const auto t2 = std::chrono::steady_clock::now();
        flash();
        const auto t3 = std::chrono::steady_clock::now();
        firstSeconds += std::chrono::duration<double>(t1 - t0).count();
        laterSeconds += std::chrono::duration<double>(t3 - t2).count();
        ++runs;
        DeletePackage(pkg);
        state.ResumeTiming();
    }
    if (runs > 0) {
        state.counters["later_ms"] = 1000.0 * laterSeconds / static_cast<double>(runs);
        state.counters["first_over_later"] = laterSeconds > 0.0 ? firstSeconds / laterSeconds : 0.0;
        state.counters["pkg_MB"] = megabytes;
    }
    StartSystem();
}
BENCHMARK(BM_FirstFlashAfterOilInstall)->Arg(400)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

// A Peng-Robinson package made by name and deleted again; false (the
// benchmark skipped) when it cannot be made.
bool CreateAndDelete(benchmark::State& state)
{
    long pkg = -1, code = -1;
    TovAddPkgFromName("Peng-Robinson", &pkg, &code);
    if (code != 0) {
        state.SkipWithError(("TovAddPkgFromName: " + LastMessage()).c_str());
        return false;
    }
    TovDeletePkg(&pkg, &code);
    return true;
}

void BM_CreateDeletePackage(benchmark::State& state)
{
    StartSystem();
    for (auto _ : state)
        if (!CreateAndDelete(state)) break;
    StartSystem();
}
BENCHMARK(BM_CreateDeletePackage)->Unit(benchmark::kMicrosecond);

// The same after N packages were made and deleted in this start-up (clock
// paused): the create and delete cost no more after N than after none, and
// "heap_per_deleted" (the heap the N left behind, per package) stays 0, as
// a host that runs for days makes and deletes packages by the million.
void BM_CreateDeleteAfterManyPackages(benchmark::State& state)
{
    StartSystem();
    const long earlier = state.range(0);
    const size_t heapBefore = HeapInUse();
    for (long k = 0; k < earlier; ++k)
        if (!CreateAndDelete(state)) return;
    const size_t heapAfter = HeapInUse();
    for (auto _ : state)
        if (!CreateAndDelete(state)) break;
    state.counters["heap_per_deleted"] =
        earlier > 0 && heapAfter > heapBefore ? static_cast<double>(heapAfter - heapBefore) / earlier : 0.0;
    StartSystem();
}
BENCHMARK(BM_CreateDeleteAfterManyPackages)->Arg(0)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// One edit of the compound list of an n-compound package, where it moves
// the most cells: deleting the first compound (added back at the end outside
// the clock), moving the first to the end, exchanging the first and last.
enum class ListEdit { Delete, Move, Exchange };

void EditCompoundList(benchmark::State& state, ListEdit edit)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const std::vector<std::string>* const list = StartWithCompounds(state, n);
    if (list == nullptr) return;
    const std::vector<std::string>& names = *list;
    const long pkg = NewPackage(state);
    long code = 0;
    for (size_t k = 0; k < n && code == 0; ++k) TovAddCompound(&pkg, names[k].c_str(), &code);
    // Deleting the first and adding it back walks the list round.
    size_t next = 0;
    const long first = 0, last = static_cast<long>(n) - 1;
    for (auto _ : state) {
        if (code != 0) break;
        switch (edit) {
        case ListEdit::Delete:
            TovDeleteCompound(&pkg, &first, &code);
            state.PauseTiming();
            if (code == 0) TovAddCompound(&pkg, names[next].c_str(), &code);
            next = (next + 1) % n;
            state.ResumeTiming();
            break;
        case ListEdit::Move: TovMoveCompound(&pkg, &first, &last, &code); break;
        case ListEdit::Exchange: TovExchangeCompound(&pkg, &first, &last, &code); break;
        }
    }
    if (code != 0) state.SkipWithError(("editing the compound list: " + LastMessage()).c_str());
    DeletePackage(pkg);
    StartSystem();
}

void BM_DeleteFirstCompound(benchmark::State& state) { EditCompoundList(state, ListEdit::Delete); }
void BM_MoveFirstCompoundToEnd(benchmark::State& state) { EditCompoundList(state, ListEdit::Move); }
void BM_ExchangeFirstAndLastCompound(benchmark::State& state) { EditCompoundList(state, ListEdit::Exchange); }
BENCHMARK(BM_DeleteFirstCompound)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveFirstCompoundToEnd)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExchangeFirstAndLastCompound)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
