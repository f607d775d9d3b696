// Every creatable package through the C exports as a host meets it: seeded
// compound sets drawn from the compounds it accepts, states on a grid with
// the edges a host reaches (a few kPa, tens of MPa, 120 K, 1200 K, near the
// mixture's critical point), every flash kind, then every id of the feed,
// each present phase and every bulk value. A code-0 answer is held to the
// read contract (ReadContractSupport.h) and a code-0 flash to what makes it
// an equilibrium: the asked target met, the feed held, equal ln f across
// the phases, no trial phase below the tangent plane, the PH and PS flashes
// at its own H and S returning its temperature, Cp the slope of H, the same
// bits from a fresh define, the same equilibrium after the other kinds and
// in reverse compound order, and a refused call changing nothing.
// It runs as its own CTest entry (TOVPKG_SWEEP=1, a minute and a half): the
// shards, the shuffled whole-binary runs and the sanitizer runs skip it.
// TOVPKG_SWEEP_SEEDS="7,8" runs other seeds, TOVPKG_SWEEP_PACKAGES="SRK,BWR"
// fewer packages, TOVPKG_SWEEP_LOG=1 writes every finding, each flash's code
// and a line per package.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "ReadContractSupport.h"
#include "tovpkg.h"

namespace conformance_sweep {

using readcontract::ArrayFault;
using readcontract::kPerCompound;
using readcontract::Number;
using readcontract::Report;
using readcontract::ScalarFault;
using readcontract::Usable;

// The seeds CI runs.
const std::vector<std::uint64_t> kCiSeeds = {1, 2};

// A pool a host draws from, by group: light gases, n-alkanes to C20, polar
// compounds (aromatics, alcohols, glycols, ammonia, water), and the species
// of the chemistry packages.
enum class Group { kLightGas, kAlkane, kPolar, kSpecies };
struct PoolCompound {
    const char* name;
    Group group;
};
const PoolCompound kPool[] = {
    {"Nitrogen", Group::kLightGas},
    {"Carbon Dioxide", Group::kLightGas},
    {"Hydrogen Sulfide", Group::kLightGas},
    {"Hydrogen", Group::kLightGas},
    {"Carbon Monoxide", Group::kLightGas},
    {"Methane", Group::kAlkane},
    {"Ethane", Group::kAlkane},
    {"Propane", Group::kAlkane},
    {"n-Butane", Group::kAlkane},
    {"n-Pentane", Group::kAlkane},
    {"n-Hexane", Group::kAlkane},
    {"n-Heptane", Group::kAlkane},
    {"n-Octane", Group::kAlkane},
    {"n-Nonane", Group::kAlkane},
    {"n-Decane", Group::kAlkane},
    {"n-Undecane", Group::kAlkane},
    {"n-Dodecane", Group::kAlkane},
    {"n-Tridecane", Group::kAlkane},
    {"n-Tetradecane", Group::kAlkane},
    {"n-Pentadecane", Group::kAlkane},
    {"n-Hexadecane", Group::kAlkane},
    {"n-Heptadecane", Group::kAlkane},
    {"n-Octadecane", Group::kAlkane},
    {"n-Nonadecane", Group::kAlkane},
    {"n-Eicosane", Group::kAlkane},
    {"Benzene", Group::kPolar},
    {"Toluene", Group::kPolar},
    {"Methanol", Group::kPolar},
    {"Ethanol", Group::kPolar},
    {"1-Propanol", Group::kPolar},
    {"1-Butanol", Group::kPolar},
    {"Ethylene Glycol", Group::kPolar},
    {"Triethylene Glycol", Group::kPolar},
    {"Ammonia", Group::kPolar},
    {"Water", Group::kPolar},
    {"Monoethanolamine", Group::kSpecies},
    {"Diethanolamine", Group::kSpecies},
    {"Methyldiethanolamine", Group::kSpecies},
    {"Diisopropanolamine", Group::kSpecies},
    {"Sulfur Dioxide", Group::kSpecies},
    {"Sulfur", Group::kSpecies},
    {"S2", Group::kSpecies},
    {"S8", Group::kSpecies},
    {"Sulfolane", Group::kSpecies},
    {"Urea", Group::kSpecies},
    {"Potassium Carbonate", Group::kSpecies},
};

// Draws that give the same numbers on every platform: the engine's output
// is fixed by the standard, the library's distributions are not.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}
    double Uniform(double low, double high)
    {
        return low + (high - low) * static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
    }
    size_t Index(size_t n) { return static_cast<size_t>(engine_() % n); }
    // Geometric between the bounds (pressures over decades).
    double LogUniform(double low, double high) { return std::exp(Uniform(std::log(low), std::log(high))); }

private:
    std::mt19937_64 engine_;
};

std::vector<std::string> Split(const char* text)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char* c = text;; ++c) {
        if (*c != ',' && *c != '\0') {
            part += *c;
            continue;
        }
        if (!part.empty()) parts.push_back(part);
        part.clear();
        if (*c == '\0') break;
    }
    return parts;
}

std::vector<std::uint64_t> Seeds()
{
    const char* text = std::getenv("TOVPKG_SWEEP_SEEDS");
    if (text == nullptr) return kCiSeeds;
    std::vector<std::uint64_t> seeds;
    for (const std::string& part : Split(text))
        seeds.push_back(std::strtoull(part.c_str(), nullptr, 10));
    return seeds;
}

// FNV-1a: the same on every platform, unlike std::hash.
std::uint64_t NameHash(const std::string& name)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : name)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string Precise(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

bool Log()
{
    return std::getenv("TOVPKG_SWEEP_LOG") != nullptr;
}

struct CompoundSet {
    std::string name;
    std::vector<std::string> compounds;
    std::vector<double> z;
};

struct StatePoint {
    std::string name;
    double T, P;
};

// Three sets a seed draws from what the package accepts: light gases with
// alkanes, polar compounds with a light gas, one pure compound. A package
// without alkanes or polar compounds gets a mix of what it takes instead.
std::vector<CompoundSet> DrawSets(const std::vector<PoolCompound>& accepted, Draw& draw)
{
    std::map<Group, std::vector<std::string>> by;
    std::vector<std::string> all;
    for (const PoolCompound& c : accepted) {
        by[c.group].push_back(c.name);
        all.push_back(c.name);
    }
    const auto take = [&](std::vector<std::string> from, size_t count, std::vector<std::string>& into) {
        for (size_t k = 0; k < count && !from.empty(); ++k) {
            const size_t at = draw.Index(from.size());
            if (std::find(into.begin(), into.end(), from[at]) == into.end()) into.push_back(from[at]);
            from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
        }
    };
    std::vector<CompoundSet> sets;
    const auto mixed = [&](const char* name, Group main, size_t mainCount) {
        CompoundSet set{name, {}, {}};
        if (by[main].empty()) {
            take(all, 2 + draw.Index(4), set.compounds);
        } else {
            take(by[Group::kLightGas], 1 + draw.Index(2), set.compounds);
            take(by[main], mainCount, set.compounds);
            if (main == Group::kPolar) take(by[Group::kSpecies], draw.Index(2), set.compounds);
        }
        if (set.compounds.size() >= 2) sets.push_back(set);
    };
    mixed("gas-alkanes", Group::kAlkane, 2 + draw.Index(3));
    mixed("polar-gas", Group::kPolar, 1 + draw.Index(3));
    sets.push_back({"pure", {all[draw.Index(all.size())]}, {}});
    for (CompoundSet& set : sets) {
        // No trace: every compound at 2 % or more, so that a ln f gap is
        // not a trace's loose ln K.
        double sum = 0.0;
        for (size_t i = 0; i < set.compounds.size(); ++i)
            sum += set.z.emplace_back(draw.Uniform(0.05, 1.0));
        for (double& v : set.z)
            v /= sum;
    }
    return sets;
}

// Each of the nine cells of the grid with one drawn point in it; a seed
// visits some of them per set, so that seeds together visit them all.
std::vector<StatePoint> DrawStates(Draw& draw, size_t count)
{
    struct Range {
        const char* name;
        double low, high;
    };
    const Range temperatures[] = {
        {"120-160 K", 120.0, 160.0}, {"250-500 K", 250.0, 500.0}, {"900-1200 K", 900.0, 1200.0}};
    const Range pressures[] = {
        {"1-10 kPa", 1.0, 10.0}, {"0.1-5 MPa", 100.0, 5000.0}, {"50-100 MPa", 50000.0, 100000.0}};
    std::vector<size_t> cells(9);
    for (size_t k = 0; k < cells.size(); ++k)
        cells[k] = k;
    std::vector<StatePoint> states;
    for (size_t k = 0; k < count && !cells.empty(); ++k) {
        const size_t at = draw.Index(cells.size());
        const Range& t = temperatures[cells[at] / 3];
        const Range& p = pressures[cells[at] % 3];
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
        const double T = draw.Uniform(t.low, t.high), P = draw.LogUniform(p.low, p.high);
        states.push_back({Number(T) + " K/" + Number(P) + " kPa", T, P});
    }
    return states;
}

// The flash kinds and what each specifies.
enum Spec { kByPT, kByPV, kByTV, kByPH, kByPS, kByTH, kByHV };
struct FlashKind {
    long kind;
    const char* name;
    Spec spec;
    double vapourFraction;  // for the vapour-fraction kinds
};
const FlashKind kPT = {0, "PT", kByPT, 0.0};
const FlashKind kKinds[] = {
    {1, "PV", kByPV, 0.5},  {2, "bubble T", kByPV, 0.0}, {3, "dew T", kByPV, 1.0}, {4, "PH", kByPH, 0.0},
    {5, "TV", kByTV, 0.5},  {6, "bubble P", kByTV, 0.0}, {7, "dew P", kByTV, 1.0}, {9, "PS", kByPS, 0.0},
    {16, "TH", kByTH, 0.0}, {8, "HV", kByHV, 0.0},
};

struct Reading {
    long code = -1;
    std::vector<double> values;
};
using Readings = std::map<long, Reading>;

constexpr int kPhaseSlots = 3;  // vapour, two liquids
const char* const kSlotNames[kPhaseSlots] = {"vapour", "liquid 1", "liquid 2"};

struct FlashResult {
    long code = -1;
    double T = 0.0, P = 0.0;
    std::array<double, kPhaseSlots> fractions{};
    std::array<bool, kPhaseSlots> present{};
    std::array<Readings, kPhaseSlots> phases;
    Readings feed;
    std::map<long, double> bulk;  // the bulk values read with code 0
};

// The scalar ids and the per-compound ids of an object, -9 to 80.
std::vector<long> ObjectIds()
{
    std::vector<long> ids;
    for (long id = -9; id <= 80; ++id)
        if (id != 60) ids.push_back(id);
    return ids;
}

// What the sweep ran, and what it saw within the library's tolerances but
// short of its own target: counted, not failed.
struct Tally {
    // By kind: flashes run, code 0, not offered (-7, -8), no usable result (-17).
    std::map<std::string, std::array<int, 4>> flashes;
    // Trial phases judged, and those without a usable ln f either way.
    std::array<int, 2> trials{};
    // By kind of note: the decade of the value -> count, and the first example.
    std::map<std::string, std::map<int, int>> notes;
    std::map<std::string, std::string> examples;

    void Note(const std::string& kind, double value, const std::string& where)
    {
        ++notes[kind][static_cast<int>(std::floor(std::log10(value)))];
        if (examples.count(kind) == 0) examples[kind] = where;
    }
    std::string Text() const
    {
        std::string text = "flashes by kind (run, code 0, not offered, no usable result):";
        for (const auto& [kind, c] : flashes)
            text += " " + kind + " " + std::to_string(c[0]) + "/" + std::to_string(c[1]) + "/" + std::to_string(c[2]) +
                    "/" + std::to_string(c[3]);
        text += "; trial phases " + std::to_string(trials[0]) + ", without ln f " + std::to_string(trials[1]);
        for (const auto& [kind, decades] : notes) {
            text += "\n" + kind + ":";
            for (const auto& [decade, n] : decades)
                text += " 1e" + std::to_string(decade) + " " + std::to_string(n);
            text += "; first: " + examples.at(kind);
        }
        return text;
    }
};

class PackageSweep {
public:
    PackageSweep(Report& report, Tally& tally, const std::string& package, const CompoundSet& set,
                 const std::string& where)
        : report_(report), tally_(tally), package_(package), set_(set), where_(where)
    {
    }
    ~PackageSweep()
    {
        long code = 0;
        if (pkg_ >= 0) TovDeletePkg(&pkg_, &code);
    }
    PackageSweep(const PackageSweep&) = delete;
    PackageSweep& operator=(const PackageSweep&) = delete;

    bool Start()
    {
        long code = -1;
        TovAddPkgFromName(package_.c_str(), &pkg_, &code);
        if (code != 0) return false;
        for (const std::string& name : set_.compounds) {
            TovAddCompound(&pkg_, name.c_str(), &code);
            if (code != 0) return false;
        }
        n_ = static_cast<long>(set_.compounds.size());
        feed_ = Register("Feed");
        trial_ = Register("Trial");
        const char* names[kPhaseSlots] = {"Vapour", "Liquid1", "Liquid2"};
        for (int k = 0; k < kPhaseSlots; ++k)
            phases_[static_cast<size_t>(k)] = Register(names[k]);
        return feed_ >= 0 && trial_ >= 0 && phases_[0] >= 0 && phases_[1] >= 0 && phases_[2] >= 0;
    }

    // The state near the mixture's critical point, where it converges.
    bool NearCritical(StatePoint& state)
    {
        const long flags = 2, reserved = 0, unitSet = 0;
        double P = 0.0, T = 0.0;
        long code = -1;
        TovCriticalPoint(&pkg_, &flags, &reserved, set_.z.data(), &P, &T, &unitSet, &code);
        if (code != 0 || !Usable(P) || !Usable(T) || P <= 0.0 || T <= 0.0) return false;
        state = {"0.99 Tc/0.97 Pc (" + Number(0.99 * T) + " K/" + Number(0.97 * P) + " kPa)", 0.99 * T, 0.97 * P};
        return true;
    }

    void RunState(const StatePoint& state)
    {
        const std::string at = where_ + " " + state.name;
        FlashResult pt;
        if (!Flash(kPT, state.T, state.P, {}, pt, at)) return;
        JudgePT(pt, state, at);
        JudgeRefusedCalls(pt, at);
        JudgeRepeat(state, pt, at);
        for (const FlashKind& kind : kKinds) {
            std::vector<std::pair<long, double>> lets;
            const double H = Bulk(pt, 8), S = Bulk(pt, 9), V = Bulk(pt, 2);
            if (kind.spec == kByPH || kind.spec == kByTH || kind.spec == kByHV) {
                if (!Usable(H)) continue;
                lets.push_back({8, H});
            }
            if (kind.spec == kByPS) {
                if (!Usable(S)) continue;
                lets.push_back({9, S});
            }
            if (kind.spec == kByHV) {
                // An H-V pair pins a state where the volume moves with it: not in a liquid.
                if (!Usable(V) || !pt.present[0]) continue;
                lets.push_back({2, V});
            }
            // A start away from the answer where the answer is the PT state.
            const double startT =
                kind.spec == kByPH || kind.spec == kByPS || kind.spec == kByHV ? state.T * 1.05 + 5.0 : state.T;
            const double startP = kind.spec == kByHV ? state.P * 1.1 : state.P;
            FlashResult r;
            const std::string kat = at + " " + kind.name;
            if (!Flash(kind, startT, startP, lets, r, kat)) continue;
            JudgeSpec(kind, state, lets, r, kat);
            if (kind.spec == kByPH || kind.spec == kByPS) JudgeReturn(kind, pt, r, kat);
        }
    }

    // The PT flash's code and bulk H and S, unjudged: the same state from
    // another compound order must give the same equilibrium.
    std::array<double, 3> PtSummary(const StatePoint& state)
    {
        std::array<double, 3> out{-1.0, 0.0, 0.0};
        std::array<double, kPhaseSlots> fractions{};
        if (!Prepare(kPT, state.T, state.P, {}, fractions)) return out;
        out[0] = static_cast<double>(CallFlash(kPT.kind, fractions));
        const long liq = 2, solid = 0, others = 0, one = 1, unitSet = 0;
        for (long id : {8L, 9L}) {
            double value = 0.0;
            long code = -1;
            TovGetMultipleBulkObjectDoubleValues(&pkg_, &liq, &solid, &others, &feed_, phases_.data(),
                                                 fractions.data(), &one, &id, &value, &unitSet, &code);
            out[id == 8 ? 1 : 2] = code == 0 ? value : -12321.0;
        }
        return out;
    }

private:
    long Register(const char* name)
    {
        long handle = -1, code = -1;
        TovRegisterObject(&pkg_, name, &handle, &code);
        return code == 0 ? handle : -1;
    }

    long Define(long obj, long type, double T, double P, const std::vector<double>& z)
    {
        long code = -1;
        const long unitSet = 0;
        TovDefineObject(&pkg_, &obj, &type, &P, &T, z.data(), &unitSet, &code);
        return code;
    }

    Reading Read(long obj, long id)
    {
        Reading r;
        if (kPerCompound.count(id)) {
            r.values.assign(static_cast<size_t>(n_), 0.0);
            const long keep = 0;
            TovGetObjectDoubleArrayValue2(&pkg_, &obj, &id, r.values.data(), &n_, &keep, &r.code);
        } else {
            r.values.assign(1, 0.0);
            const long one = 1;
            TovGetMultipleObjectDoubleValues(&pkg_, &obj, &one, &id, r.values.data(), &r.code);
        }
        return r;
    }

    // Every id of the object, each judged by the read contract.
    Readings ReadAll(long obj, const std::string& at, bool judge = true)
    {
        Readings all;
        for (long id : ObjectIds()) {
            Reading r = Read(obj, id);
            if (judge) Judge(id, r, at + " id " + std::to_string(id));
            all[id] = std::move(r);
        }
        if (judge) {
            const double cp = Value(all, 10), cv = Value(all, 11);
            if (Usable(cp) && Usable(cv) && cp < cv * (1.0 - 1e-9))
                report_.Add("Cp below Cv", at + ": " + Number(cp) + " < " + Number(cv));
        }
        return all;
    }

    void Judge(long id, const Reading& r, const std::string& at)
    {
        if (kPerCompound.count(id)) {
            if (const std::string fault = ArrayFault(id, r.code, r.values); !fault.empty())
                report_.Add(fault, at + " code " + std::to_string(r.code) + " first " + Number(r.values[0]));
            return;
        }
        if (r.code > 0) report_.Add("positive code on a scalar read", at + " code " + std::to_string(r.code));
        if (r.code != 0) return;
        if (const std::string fault = ScalarFault(id, r.values[0]); !fault.empty())
            report_.Add(fault, at + " = " + Number(r.values[0]));
    }

    static double Value(const Readings& all, long id, size_t i = 0)
    {
        const auto it = all.find(id);
        if (it == all.end() || it->second.code != 0 || i >= it->second.values.size()) return -12321.0;
        return it->second.values[i];
    }
    static double Bulk(const FlashResult& r, long id)
    {
        const auto it = r.bulk.find(id);
        return it == r.bulk.end() ? -12321.0 : it->second;
    }

    long CallFlash(long kind, std::array<double, kPhaseSlots>& fractions)
    {
        const long init = 0, liq = 2, solid = 0, others = 0;
        long code = -1;
        TovEquilibriumObjectFlash(&pkg_, &init, &kind, &liq, &solid, &others, &feed_, phases_.data(), fractions.data(),
                                  &code);
        return code;
    }

    // Defines the feed, sets what the kind specifies, flashes; on code 0
    // reads and judges the feed, the present phases and the bulk values.
    // False unless the flash answered 0.
    bool Flash(const FlashKind& kind, double T, double P, const std::vector<std::pair<long, double>>& lets,
               FlashResult& r, const std::string& at)
    {
        std::array<int, 4>& count = tally_.flashes[kind.name];
        if (!Prepare(kind, T, P, lets, r.fractions)) return false;
        ++count[0];
        r.code = CallFlash(kind.kind, r.fractions);
        if (Log()) std::fprintf(stderr, "FLASH %s code %ld: %s\n", kind.name, r.code, at.c_str());
        if (r.code == -7 || r.code == -8) ++count[2];
        if (r.code == -17) {
            ++count[3];
            if (Log()) std::fprintf(stderr, "NO USABLE RESULT %s: %s\n", at.c_str(), hosttest::Message().c_str());
        }
        if (r.code != 0) return false;
        ++count[1];
        Collect(kind, r, at);
        return true;
    }

    bool Prepare(const FlashKind& kind, double T, double P, const std::vector<std::pair<long, double>>& lets,
                 std::array<double, kPhaseSlots>& fractions)
    {
        if (Define(feed_, 6, T, P, set_.z) != 0) return false;
        for (const auto& [id, value] : lets) {
            long code = -1;
            const long one = 1;
            TovLetMultipleObjectDoubleValues(&pkg_, &feed_, &one, &id, &value, &code);
            if (code != 0) return false;
        }
        fractions = {kind.spec == kByPV || kind.spec == kByTV ? kind.vapourFraction : 0.0, 0.0, 0.0};
        return true;
    }

    void Collect(const FlashKind& kind, FlashResult& r, const std::string& at)
    {
        r.feed = ReadAll(feed_, at + " feed");
        for (size_t k = 0; k < kPhaseSlots; ++k) {
            r.present[k] = r.fractions[k] > 0.0;
            if (r.present[k]) r.phases[k] = ReadAll(phases_[k], at + " " + kSlotNames[k]);
        }
        const long liq = 2, solid = 0, others = 0, one = 1, unitSet = 0;
        for (long id : ObjectIds()) {
            if (kPerCompound.count(id)) continue;
            double value = 0.0;
            long code = -1;
            TovGetMultipleBulkObjectDoubleValues(&pkg_, &liq, &solid, &others, &feed_, phases_.data(),
                                                 r.fractions.data(), &one, &id, &value, &unitSet, &code);
            if (code != 0) continue;
            if (const std::string fault = ScalarFault(id, value); !fault.empty())
                report_.Add("bulk: " + fault, at + " id " + std::to_string(id) + " = " + Number(value));
            r.bulk[id] = value;
        }
        for (size_t k = 0; k < kPhaseSlots; ++k)
            if (r.present[k]) {
                r.T = Value(r.phases[k], -2);
                r.P = Value(r.phases[k], -1);
                break;
            }
        JudgeBalance(kind, r, at);
        JudgeFugacities(kind, r, at);
        JudgeStability(kind, r, at);
        JudgeHeatCapacity(kind, r, at);
    }

    // Fractions within [0, 1] summing to 1, every present phase at one
    // state, the phases holding the feed.
    void JudgeBalance(const FlashKind& kind, const FlashResult& r, const std::string& at)
    {
        double sum = 0.0;
        for (size_t k = 0; k < kPhaseSlots; ++k) {
            if (!(r.fractions[k] >= 0.0 && r.fractions[k] <= 1.0))
                report_.Add(std::string(kind.name) + ": " + "phase fraction outside [0, 1]",
                            at + " " + kSlotNames[k] + " " + Number(r.fractions[k]));
            sum += r.fractions[k];
        }
        if (std::fabs(sum - 1.0) > 1e-9)
            report_.Add(std::string(kind.name) + ": " + "phase fractions do not sum to 1", at + ": " + Number(sum));
        for (size_t k = 0; k < kPhaseSlots; ++k) {
            if (!r.present[k]) continue;
            const double T = Value(r.phases[k], -2), P = Value(r.phases[k], -1);
            if (T != r.T || P != r.P)
                report_.Add(std::string(kind.name) + ": " + "present phases at different states",
                            at + " " + kSlotNames[k] + " " + Number(T) + " K/" + Number(P) + " kPa against " +
                                Number(r.T) + " K/" + Number(r.P) + " kPa");
        }
        // A saturation flash's one phase is a bisection step from the point:
        // a few 1e-6 off the feed is its convergence, 1e-3 a wrong phase.
        size_t presentCount = 0;
        for (size_t k = 0; k < kPhaseSlots; ++k) presentCount += r.present[k] ? 1 : 0;
        const double heldTolerance = presentCount == 1 ? 1e-4 : 1e-8;
        for (size_t i = 0; i < set_.z.size(); ++i) {
            double held = 0.0;
            for (size_t k = 0; k < kPhaseSlots; ++k)
                if (r.present[k]) held += r.fractions[k] * Value(r.phases[k], -4, i);
            if (std::fabs(held - set_.z[i]) > heldTolerance) {
                std::string detail;
                for (size_t k = 0; k < kPhaseSlots; ++k)
                    detail += std::string(" ") + kSlotNames[k] + " " + Precise(r.fractions[k]) + " x " +
                              Precise(Value(r.phases[k], -4, i)) + " type " + Number(Value(r.phases[k], -3));
                report_.Add(std::string(kind.name) + ": " + "phases do not hold the feed",
                            at + " compound " + std::to_string(i) + ": " + Precise(held) + " against " +
                                Precise(set_.z[i]) + ";" + detail);
                return;
            }
        }
    }

    // ln f of each compound in a phase as ln x + ln phi + ln P, the ln phi
    // the flashes equilibrate; -12321 where the phase has none. The phase's
    // own ln f read must say the same.
    std::vector<double> LnF(const Readings& phase, const std::string& at)
    {
        std::vector<double> lnF(set_.z.size(), -12321.0);
        const double P = Value(phase, -1);
        for (size_t i = 0; i < lnF.size(); ++i) {
            const double x = Value(phase, -4, i), lnPhi = Value(phase, 4, i), read = Value(phase, 7, i);
            if (!Usable(P) || !Usable(x) || !(x > 0.0)) continue;
            if (!Usable(lnPhi)) {
                lnF[i] = read;
                continue;
            }
            lnF[i] = std::log(x) + lnPhi + std::log(P);
            // At or below 1e-38 the library counts a compound absent, its ln x
            // that of 1e-38: no route to compare. Beyond 145 the ln phi read is
            // bent towards 150 where the ln f read is not: no route either.
            if (Usable(read) && x > 1e-38 && std::fabs(lnPhi) < 145.0 &&
                std::fabs(read - lnF[i]) > 1e-7 * std::max(1.0, std::fabs(read)))
                report_.Add("ln f read is not ln x + ln phi + ln P", at + " compound " + std::to_string(i) + ": " +
                                                                         Number(read) + " against " + Number(lnF[i]) +
                                                                         " (x " + Number(x) + ")");
        }
        return lnF;
    }

    // Each compound's ln f equal across the present phases, weighted by its
    // larger mole fraction of the two as the library weighs it: above the
    // library's 1e-3 a finding, between 1e-6 and 1e-3 counted in decades.
    void JudgeFugacities(const FlashKind& kind, const FlashResult& r, const std::string& at)
    {
        std::array<std::vector<double>, kPhaseSlots> lnF;
        for (size_t k = 0; k < kPhaseSlots; ++k)
            if (r.present[k]) lnF[k] = LnF(r.phases[k], at + " " + kSlotNames[k]);
        for (size_t j = 0; j < kPhaseSlots; ++j)
            for (size_t k = j + 1; k < kPhaseSlots; ++k) {
                if (!r.present[j] || !r.present[k]) continue;
                double worst = 0.0;
                size_t worstAt = 0;
                for (size_t i = 0; i < set_.z.size(); ++i) {
                    const double xj = Value(r.phases[j], -4, i), xk = Value(r.phases[k], -4, i);
                    if (!Usable(lnF[j][i]) || !Usable(lnF[k][i])) continue;
                    // Past a K of e^100 (ln phi or the mole fractions that far apart)
                    // the flashes' K is a bounded exponential's: the lean side, below
                    // 4e-44, weights the gap.
                    const double phiJ = Value(r.phases[j], 4, i), phiK = Value(r.phases[k], 4, i);
                    const bool bounded =
                        (xj > 0.0 && xk > 0.0 && std::fabs(std::log(xj) - std::log(xk)) > 100.0) ||
                        (Usable(phiJ) && Usable(phiK) && std::fabs(phiJ - phiK) > 100.0);
                    const double gap = std::fabs(lnF[j][i] - lnF[k][i]) * (bounded ? std::min(xj, xk) : std::max(xj, xk));
                    if (gap > worst) {
                        worst = gap;
                        worstAt = i;
                    }
                }
                const std::string text = at + " " + kSlotNames[j] + "/" + kSlotNames[k] + " compound " +
                                         std::to_string(worstAt) + ": weighted gap " + Number(worst);
                if (worst > 1e-3)
                    report_.Add(std::string(kind.name) + ": ln f unequal across phases", text);
                else if (worst > 1e-6)
                    tally_.Note(std::string(kind.name) + ": ln f gap above 1e-6 (within the library's 1e-3)", worst,
                                text);
            }
    }

    // No trial phase (each compound at 0.99, the rest shared evenly; the
    // pure compound itself) lies below the tangent plane of the result's
    // main phase: sum w (ln f(w) - ln f) >= -1e-8, with ln f(w) of the
    // trial as a vapour and as a liquid (an activity package's liquid is no
    // root of its vapour's model), the lower of the two.
    void JudgeStability(const FlashKind& kind, const FlashResult& r, const std::string& at)
    {
        // Against each present phase's plane, the highest: a gap in ln f
        // between the phases is the fugacity check's, not this one's.
        std::vector<std::vector<double>> planes;
        for (size_t k = 0; k < kPhaseSlots; ++k)
            if (r.present[k]) planes.push_back(LnF(r.phases[k], at + " " + kSlotNames[k]));
        const size_t n = set_.z.size();
        for (size_t c = 0; c < n; ++c) {
            std::vector<double> w(n, n > 1 ? 0.01 / static_cast<double>(n - 1) : 1.0);
            if (n > 1) w[c] = 0.99;
            double lowest = 0.0;
            long lowestType = -1;
            for (long type : {0L, 1L}) {
                if (Define(trial_, type, r.T, r.P, w) != 0) continue;
                Readings trial;
                for (long id : {-4L, -1L, 4L, 7L})
                    trial[id] = Read(trial_, id);
                const std::vector<double> lnFw = LnF(trial, at + " trial " + std::to_string(c));
                bool any = false;
                double highest = 0.0;
                for (const std::vector<double>& lnF : planes) {
                    double tpd = 0.0;
                    bool usable = true;
                    for (size_t i = 0; i < n && usable; ++i) {
                        usable = Usable(lnFw[i]) && Usable(lnF[i]);
                        tpd += w[i] * (lnFw[i] - lnF[i]);
                    }
                    if (usable && (!any || tpd > highest)) highest = tpd;
                    any = any || usable;
                }
                if (any && (lowestType < 0 || highest < lowest)) {
                    lowest = highest;
                    lowestType = type;
                }
            }
            ++tally_.trials[lowestType < 0 ? 1 : 0];
            if (lowestType < 0 || lowest >= -1e-8) continue;
            const std::string text =
                at + " trial " + std::to_string(c) + (lowestType == 0 ? " vapour" : " liquid") + ": " + Number(lowest);
            const std::string check = std::string(kind.name) + ": a trial phase below the tangent plane";
            if (lowest < -1e-4)
                report_.Add(check, text);
            else
                tally_.Note(check + " by less than 1e-4", -lowest, text);
        }
    }

    void JudgePT(const FlashResult& r, const StatePoint& state, const std::string& at)
    {
        if (r.T != state.T || r.P != state.P)
            report_.Add("PT: not at the specified state", at + ": " + Number(r.T) + " K/" + Number(r.P) + " kPa");
    }

    // Each present phase's Cp against the slope of its H at its own
    // composition and phase type: the central difference, or either
    // one-sided one. At a pure compound's dew or bubble point a model that
    // keeps no metastable root reads the other phase on one side, and only
    // the other side's slope is the phase's. Near a critical point H bends
    // within the step: steps down to 1e-7 T are tried before a finding (a
    // pure compound's saturation 4 K below its Tc: 1.6 % off at 7e-3 K, 5e-6
    // at 7.5e-5 K; rounding is 1e-9 there).
    void JudgeHeatCapacity(const FlashKind& kind, const FlashResult& r, const std::string& at)
    {
        for (size_t k = 0; k < kPhaseSlots; ++k) {
            if (!r.present[k]) continue;
            const double cp = Value(r.phases[k], 10), type = Value(r.phases[k], -3);
            if (!Usable(cp) || !Usable(type)) continue;
            std::vector<double> x(set_.z.size());
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = Value(r.phases[k], -4, i);
            const auto off = [cp](double s) { return std::fabs(s - cp) > 0.01 * std::fabs(cp); };
            bool found = false, read = true;
            double slope = 0.0;
            for (double step : {1e-4, 1e-5, 1e-6, 1e-7}) {
                const double dT = step * r.T;
                double H[3];
                for (int side = 0; side < 3 && read; ++side) {
                    read = Define(trial_, static_cast<long>(type), r.T + (side - 1) * dT, r.P, x) == 0;
                    const Reading h = Read(trial_, 8);
                    read = read && h.code == 0;
                    H[side] = h.values[0];
                }
                if (!read) break;
                if (step == 1e-4) slope = (H[2] - H[0]) / (2.0 * dT);
                found = off((H[2] - H[0]) / (2.0 * dT)) && off((H[1] - H[0]) / dT) && off((H[2] - H[1]) / dT);
                if (!found) break;
            }
            if (read && found)
                report_.Add(std::string(kind.name) + ": Cp not the slope of H",
                            at + " " + kSlotNames[k] + ": Cp " + Number(cp) + " against dH/dT " + Number(slope));
        }
    }

    // Calls that must be refused leave every read of the feed and the
    // phases as it was, bit for bit: a define below 0 K, and a PV flash at a
    // vapour fraction of 1.5, which writes back only the phase fractions it
    // was given (the phases' PhaseFrac, -5, reads them).
    void JudgeRefusedCalls(const FlashResult& pt, const std::string& at)
    {
        // First the reads again with no call between: a read that answers
        // otherwise after reads of other objects is a finding of its own.
        std::array<Readings, kPhaseSlots + 1> base;
        const auto compare = [&](const std::string& call) {
            for (size_t k = 0; k <= kPhaseSlots; ++k) {
                if (k < kPhaseSlots && !pt.present[k]) continue;
                const long obj = k < kPhaseSlots ? phases_[k] : feed_;
                Readings& before = base[k];
                if (before.empty()) {
                    before = k < kPhaseSlots ? pt.phases[k] : pt.feed;
                    Readings again = ReadAll(obj, at, false);
                    std::swap(before, again);
                    bool same = true;
                    for (const auto& [id, r] : again)
                        if (same && !(before.at(id).code == r.code && Same(before.at(id).values, r.values))) {
                            report_.Add(k < kPhaseSlots ? "a read answers otherwise after reads of other objects"
                                                        : "a feed read answers otherwise after the bulk reads",
                                        at + " " + (k < kPhaseSlots ? kSlotNames[k] : "feed") + " id " +
                                            std::to_string(id) + ": code " + std::to_string(r.code) + " then " +
                                            std::to_string(before.at(id).code) + ", " + Precise(r.values[0]) +
                                            " then " + Precise(before.at(id).values[0]));
                            same = false;
                        }
                }
                for (const auto& [id, r] : before) {
                    if (id == -5 && call == "a refused flash") continue;
                    const Reading now = Read(obj, id);
                    if (now.code == r.code && Same(now.values, r.values)) continue;
                    report_.Add(call + " changed a read",
                                at + " " + (k < kPhaseSlots ? kSlotNames[k] : "feed") + " id " + std::to_string(id) +
                                    ": code " + std::to_string(r.code) + " then " + std::to_string(now.code) + ", " +
                                    Precise(r.values[0]) + " then " + Precise(now.values[0]));
                    return;
                }
            }
        };
        compare("no call");
        if (Define(phases_[0], 0, -1.0, pt.P, set_.z) >= 0) report_.Add("a define at -1 K accepted", at);
        compare("a refused define");
        std::array<double, kPhaseSlots> fractions = {1.5, 0.0, 0.0};
        if (CallFlash(1, fractions) >= 0) report_.Add("a PV flash at vapour fraction 1.5 accepted", at);
        compare("a refused flash");
    }

    // The PT flash again from a fresh define: the same bits.
    void JudgeRepeat(const StatePoint& state, const FlashResult& pt, const std::string& at)
    {
        std::array<double, kPhaseSlots> fractions{};
        if (!Prepare(kPT, state.T, state.P, {}, fractions)) return;
        const long code = CallFlash(kPT.kind, fractions);
        std::string differs;
        if (code != 0) differs = " code " + std::to_string(code);
        for (size_t k = 0; k < kPhaseSlots && differs.empty(); ++k) {
            if (fractions[k] != pt.fractions[k])
                differs = std::string(" ") + kSlotNames[k] + " fraction " + Precise(pt.fractions[k]) + " then " +
                          Precise(fractions[k]);
            if (!pt.present[k] || !differs.empty()) continue;
            for (long id : {-4L, 1L, 8L}) {
                const Reading now = Read(phases_[k], id);
                if (now.code == pt.phases[k].at(id).code && Same(now.values, pt.phases[k].at(id).values)) continue;
                differs = std::string(" ") + kSlotNames[k] + " id " + std::to_string(id) + " " +
                          Precise(pt.phases[k].at(id).values[0]) + " then " + Precise(now.values[0]);
                break;
            }
        }
        if (!differs.empty()) report_.Add("PT: a repeated flash differs", at + ":" + differs);
    }

    // Bit for bit.
    static bool Same(const std::vector<double>& a, const std::vector<double>& b)
    {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return false;
        return true;
    }

    // A PH or PS flash at the PT result's own H or S comes back at its T
    // within 1e-4 K; what the flash's own tolerance on H or S leaves (its
    // tolerance times T / Cp) is counted, more is a finding.
    void JudgeReturn(const FlashKind& kind, const FlashResult& pt, const FlashResult& r, const std::string& at)
    {
        const double off = std::fabs(r.T - pt.T);
        if (off <= 1e-4) return;
        const long id = kind.spec == kByPH ? 8 : 9;
        const double cp = Bulk(pt, 10), value = Bulk(pt, id);
        const double allowed =
            Usable(cp) && cp > 0.0 ? 1e-4 + SpecTolerance(id, value) * (id == 9 ? pt.T : 1.0) / cp : 1e-4;
        const std::string text = at + ": " + Precise(r.T) + " K against " + Precise(pt.T) + " K";
        const std::string check = std::string(kind.name) + " at the PT result's " + (id == 8 ? "H" : "S");
        if (off <= allowed) {
            tally_.Note(check + ": T off by more than 1e-4 K (within the flash's tolerance)", off, text);
            return;
        }
        // The PT flash at the temperature it came back at: with the same H
        // or S there the model's equilibrium value is not monotonic in T (two
        // answers to one specification); otherwise the flash ended on what
        // is no equilibrium at that temperature.
        const double there = PTBulk(r.T, r.P, id);
        // A hair away, on a value that rises with T between the two: the
        // tolerance band in S or H is wider in T than the PT result's Cp says
        // where the model's S is no integral of its Cp/T (the activity
        // liquids' entropy of vaporisation, at 90 MPa 0.0034 K for 1e-3 in S).
        if (Usable(there) && std::fabs(there - value) <= SpecTolerance(id, value) && off <= 0.05 &&
            (there - value) * (r.T - pt.T) > 0.0) {
            tally_.Note(check + ": T off by more than 1e-4 K (within the flash's tolerance)", off, text);
            return;
        }
        // A phase change at the temperature it came back at (a pure
        // compound's saturation): the PT flash there answers one side, and
        // the value lies between the two sides a hair away.
        const bool same = (Usable(there) && std::fabs(there - value) <= SpecTolerance(id, value)) ||
                          Brackets(r.T, r.P, id, value);
        if (same) {
            const std::string sameText = check + ": another temperature of the same " + (id == 8 ? "H" : "S");
            // Where the library refuses a Cp of the PT results, at the PT
            // result or between the two temperatures, H and S fall with T
            // there and the flash target has two answers: the flash gave
            // the other, which the model holds too, and the host was told.
            if (!(Usable(cp) && cp > 0.0))
                tally_.Note(sameText + " (no Cp above 0 at the PT result)", off, text);
            else if (CpRefusedBetween(pt.T, r.T, r.P))
                tally_.Note(sameText + " (a Cp refused between the two temperatures)", off, text);
            else
                report_.Add(sameText, text + " (the PT flash there: " + Precise(there) + ")");
        }
        else
            report_.Add(check + ": another temperature, not the PT result there",
                        text + " (the PT flash there: " + Precise(there) + " for " + Precise(value) + ")");
    }

    // Whether value lies between the PT flashes' bulk values 1e-3 K either
    // side of T.
    bool Brackets(double T, double P, long id, double value)
    {
        const double below = PTBulk(T - 1e-3, P, id), above = PTBulk(T + 1e-3, P, id);
        return Usable(below) && Usable(above) && std::min(below, above) <= value && value <= std::max(below, above);
    }

    // Whether a PT flash that answers 0 at one of 15 temperatures strictly
    // between T1 and T2 has its bulk Cp refused (or not above 0).
    bool CpRefusedBetween(double T1, double T2, double P)
    {
        constexpr int kSteps = 16;
        for (int k = 1; k < kSteps; ++k) {
            const double T = T1 + (T2 - T1) * k / kSteps;
            std::array<double, kPhaseSlots> fractions{};
            if (!Prepare(kPT, T, P, {}, fractions) || CallFlash(kPT.kind, fractions) != 0) continue;
            const long liq = 2, solid = 0, others = 0, one = 1, unitSet = 0, id = 10;
            double cp = 0.0;
            long code = -1;
            TovGetMultipleBulkObjectDoubleValues(&pkg_, &liq, &solid, &others, &feed_, phases_.data(),
                                                 fractions.data(), &one, &id, &cp, &unitSet, &code);
            if (code != 0 || !(cp > 0.0)) return true;
        }
        return false;
    }

    // The bulk value of one id after a PT flash of the feed at (T, P), -12321
    // when either fails; nothing else is read or judged.
    double PTBulk(double T, double P, long id)
    {
        std::array<double, kPhaseSlots> fractions{};
        if (!Prepare(kPT, T, P, {}, fractions) || CallFlash(kPT.kind, fractions) != 0) return -12321.0;
        const long liq = 2, solid = 0, others = 0, one = 1, unitSet = 0;
        double value = 0.0;
        long code = -1;
        TovGetMultipleBulkObjectDoubleValues(&pkg_, &liq, &solid, &others, &feed_, phases_.data(), fractions.data(),
                                             &one, &id, &value, &unitSet, &code);
        return code == 0 ? value : -12321.0;
    }

    // How closely a result meets a specified H, S or volume: what the
    // library holds a code-0 flash to, the flashes' own convergence tests
    // (H within 5e-3 kJ/kmol or 1e-8 of it, S within 1e-3 kJ/(kmol K), V
    // within 1e-3 m3/kmol), with room for the bulk value's rounding.
    static double SpecTolerance(long id, double value)
    {
        if (id == 9) return 1e-3 * (1.0 + 1e-6);
        if (id == 2) return 1e-3 * (1.0 + 1e-6);
        return std::max(5e-3, 1e-8 * std::fabs(value)) * (1.0 + 1e-6);
    }

    // What the kind specifies, met by the result.
    void JudgeSpec(const FlashKind& kind, const StatePoint& state, const std::vector<std::pair<long, double>>& lets,
                   const FlashResult& r, const std::string& at)
    {
        std::string miss;
        const bool fixedP = kind.spec == kByPV || kind.spec == kByPH || kind.spec == kByPS;
        const bool fixedT = kind.spec == kByTV || kind.spec == kByTH;
        if (fixedP && r.P != state.P) miss += " P " + Number(r.P);
        if (fixedT && r.T != state.T) miss += " T " + Number(r.T);
        if ((kind.spec == kByPV || kind.spec == kByTV) && std::fabs(r.fractions[0] - kind.vapourFraction) > 1e-6)
            miss += " vapour fraction " + Number(r.fractions[0]);
        for (const auto& [id, value] : lets) {
            const double got = Bulk(r, id);
            if (!(std::fabs(got - value) <= SpecTolerance(id, value)))
                miss += " id " + std::to_string(id) + " " + Precise(got) + " for " + Precise(value);
        }
        if (!miss.empty()) report_.Add(std::string(kind.name) + ": flash target not met", at + ":" + miss);
    }

    Report& report_;
    Tally& tally_;
    std::string package_;
    CompoundSet set_;
    std::string where_;
    long pkg_ = -1;
    long n_ = 0;
    long feed_ = -1, trial_ = -1;
    std::array<long, kPhaseSlots> phases_{-1, -1, -1};
};

// Model faults the sweep finds at its seeds, one line each: the package, the
// check and why it is the model's and not the sweep's. A listed line the
// sweep no longer finds fails the sweep, so that a mend takes its line.
// A package of "*" stands for every package: a fault of an exit, not of a
// model. A line the CI seeds do not reach names the seed and the compound
// set that find it: the CI sweep runs that set of its package there too.
struct KnownException {
    const char* package;
    const char* check;
    const char* reason;
    std::uint64_t seed = 0;
    const char* set = nullptr;
    const char* state = nullptr;  // the start of the state's name; none: every state of the set
};
const char* const kSameS =
    "the model's equilibrium S takes the PT result's value again at the other temperature (not monotonic in T), and "
    "the PS flash meets its specification there";
const char* const kBk10LiquidRootEnds =
    "the package's H and S are Peng-Robinson's, its ln phi the K-value charts': in a hydrogen-rich liquid (3.9 MPa, "
    "392 K) the Peng-Robinson liquid root ends between 72 and 72.5 % hydrogen and the phase takes the vapour root's "
    "H (10,212 against 17,557 kJ/kmol) while its ln phi goes on smoothly, so as the equilibrium liquid falls below "
    "72 % hydrogen between 390 and 395 K the equilibrium H drops 4,337 kJ/kmol and the PT result's H and S are met "
    "again at 419 and 426 K";
const char* const kSteam97WaterRegionSwitch =
    "a vapour's water stands at its partial pressure, and its IF97 region changes where that pressure meets water's "
    "saturation pressure, where the PV and dew points of a wet gas lie: at 6.43 kPa and 84.5 % hydrogen sulfide H "
    "rises by 1.683, 1.669 and 1.697 kJ/kmol in steps of 0.05 K across 280.0-280.15 K while Cp steps from 33.917 "
    "to 33.933, so no difference quotient of H there is the Cp of either side";
const char* const kBwrNoColdLiquid =
    "far below the equation's range a pure compound has no liquid root (BWRS: hydrogen sulfide at 283 kPa below "
    "about 190 K, Tr 0.5, and methanol at 7.5 kPa below 279.97 K, Tr 0.55; BWR: methanol at 8.3 kPa below about "
    "280 K): the vapour is the only state there, and where the liquid root appears the equilibrium H and S drop to "
    "the liquid's, so the cold vapour's value is met again on the saturation segment (235.61, 279.97 and 281.68 K), "
    "where the flash's two phases have equal ln f";
const char* const kCpSlope = "the model's Cp differs from the slope of its own H by more than 1 %";
const char* const kLnFRoute =
    "the ln f read takes another route (ln x gamma f0, or ln phi alone) than the ln phi read the flash equilibrates";
const char* const kLiquidSOfH =
    "the liquid's S is its H / T, the package's rule: with H above 0 and rising, S falls with T and takes the PT "
    "result's value again at another temperature, where the PS result is the PT result";
const char* const kLkpNearBoundary =
    "near the mixture's critical point at 63 MPa the split's G lies only 2.5e-6 RT below the one phase's, with "
    "near-equal phases: the split at 479.638 K holds the H and S of the one phase 0.02-0.04 K colder, where the PT "
    "flash answers that phase";
const char* const kZsrkAlphaSeams =
    "the Zudkevitch-Joffe alpha of its table compounds (here CO2 and H2S) takes the fitted form up to 423.15 K, a "
    "linear blend to the generalised one by 473.15 K and the generalised one above, equal in value at both seams "
    "but not in slope: the equilibrium H steps by -1,376 kJ/kmol at 423.15 K (CO2, H2S, ethane, n-heptane near its "
    "critical point at 9.8 MPa) and by -1,765 kJ/kmol at 473.15 K (H2S, methanol, ammonia, benzene at 11.0 MPa), "
    "so H and S take the PT result's values at a second temperature";
const char* const kMethanolKijStep =
    "the factor of the methanol-hydrocarbon kij is the package's cubic in T up to 350 K (0.942 there) and 0.77 "
    "above: in a 90 % methanol liquid benzene's ln phi steps by 1.8 at 350 K, a benzene-rich liquid forms on "
    "heating and the equilibrium H drops by 6.4 MJ/kmol between 350 and 352 K at 4.7 MPa";
const char* const kCaloricModelApart =
    "the package's H is not the one its ln phi implies (its caloric properties come from another model than its "
    "fugacities), so the equilibrium H need not rise with T along the isobar: SARARegularSolution's cold liquid at "
    "4.2 MPa and 145 K holds H - H_ig -39,267 kJ/kmol where -RT^2 d(G/RT)/dT gives -21,034; APRLK's Lee-Kesler H "
    "of a dense benzene-rich phase drops 5.1 kJ/mol as the phase changes root between 161.49 and 161.495 K at "
    "4.5 MPa, where its Peng-Robinson ln phi goes on smoothly";
const char* const kGraysonStreedColdDea =
    "far below their Tc (Tr 0.17-0.21 at 124 K, 3.0 MPa) the Grayson-Streed liquid ln phi of diethanolamine rises "
    "more slowly with T than its Redlich-Kwong vapour's and a 99.9 % DEA liquid forms on heating from 124.17 K "
    "(0.3 % of the feed at 124.2 K, 5.6 % at 124.77 K); its H and S are the Peng-Robinson root's, as the package "
    "takes them, not its ln f's (the slope of ln K puts the liquid's DEA 31 MJ/kmol above the vapour's, "
    "Peng-Robinson 2.3 MJ/kmol of liquid below), so the equilibrium H falls from -54,220.7 at 124.17 K to -54,289.0 "
    "kJ/kmol at 124.9 K, and S with it";
const char* const kMaxwellBonellTwoModels =
    "the package's vapour and liquid are two models: at 95.6 MPa the hydrogen-rich phase beside liquid water is "
    "the liquid model's (98.3 % hydrogen, 1.67 % water) up to 393.1 K and the vapour model's (99.8 % hydrogen, "
    "0.21 % water) from 393.2 K, where their G cross, so the equilibrium H falls from 4,101.4 to 3,696.6 kJ/kmol "
    "and S from 96.794 to 95.817 on heating through that point, and the PT result's H and S at 393.27 K are met "
    "again near 385 K";
const KnownException kKnownExceptions[] = {
    {"*", "a feed read answers otherwise after the bulk reads",
     "a bulk read (TovGetMultipleBulkObjectDoubleValues) keeps its value on the feed, as the header says: the "
     "feed's own Z, weight, viscosity ... read the bulk value after it (Z 0.056 of one liquid, then 0.439)"},
    {"Gasification", "ln f read is not ln x + ln phi + ln P", kLnFRoute},
    {"Sour", "PS at the PT result's S: another temperature of the same S", kSameS},
    {"ZADEvoreVI2", "ln f read is not ln x + ln phi + ln P", kLnFRoute},
    {"BWR", "PH at the PT result's H: another temperature of the same H",
     "far below the equation's range (pure water at 59 MPa, Tr 0.3-0.5) the densest root has Cv < 0 below about "
     "318 K and is no phase, so the liquid falls to a lighter root and the equilibrium H drops: it takes the PT "
     "result's value again at 206.8 K, where PT and PH agree with equal ln f",
     41, "pure"},
    {"BK10", "PH at the PT result's H: another temperature of the same H", kBk10LiquidRootEnds, 1399, "polar-gas",
     "387.066 K"},
    {"BK10", "PS at the PT result's S: another temperature of the same S", kBk10LiquidRootEnds, 1399, "polar-gas",
     "387.066 K"},
    {"BWR", "PS at the PT result's S: another temperature of the same S", kBwrNoColdLiquid, 1181, "pure", "137.574 K"},
    {"MDEA", "PH at the PT result's H: another temperature of the same H",
     "the liquid's H takes the heats of absorption where its acid gases take the solubility data's ln phi, its S "
     "keeps the Peng-Robinson value: at 89.9 MPa the split's H steps by -12.8 MJ/kmol between 302.0 and 302.5 K "
     "while S goes on smoothly (102.43 to 102.55), so the equilibrium H takes one value at 194.3 and 312.6 K",
     2777, "polar-gas", "312.633 K"},
    {"Amine", "PH at the PT result's H: another temperature of the same H",
     "at 3.8 MPa a dense phase of pure TEG on the vapour model (ln phi -66.8) stands beside the CO2-amine liquid up "
     "to 129.5 K and is gone at 129.7 K, where the one liquid's H lies 1,441 kJ/kmol below the split's while its S "
     "lies 2.4 kJ/(kmol K) above (T dS is +311): the package's H is not the one its ln phi imply, and the one "
     "liquid takes the 126.519 K split's H again at 137.19 K",
     5209, "polar-gas", "126.519 K"},
    {"SARARegularSolution", "PH at the PT result's H: another temperature of the same H", kCaloricModelApart, 2311,
     "polar-gas", "145.021 K"},
    {"APRLK", "PH at the PT result's H: another temperature of the same H", kCaloricModelApart, 2309, "polar-gas",
     "148.876 K"},
    {"BWRS", "PH at the PT result's H: another temperature of the same H", kBwrNoColdLiquid, 1151, "pure", "149.2 K"},
    {"BWRS", "PS at the PT result's S: another temperature of the same S", kBwrNoColdLiquid, 1151, "pure", "149.2 K"},
    {"BWRS", "PS at the PT result's S: another temperature of the same S", kBwrNoColdLiquid, 1093, "pure", "141.395 K"},
    {"Sour", "PH at the PT result's H: another temperature of the same H",
     "the vapour-pressure rule gives a non-condensable compound ln Psat = 0 above its Tc: hydrogen sulfide's liquid "
     "ln phi falls by 9.0 at 373.53 K, a liquid rich in it forms on heating through that temperature (vapour "
     "fraction 0.885 at 370 K, 0.378 at 375 K, 8.6 kPa) and H drops by 3.3 MJ/kmol",
     197, "gas-alkanes", "347.76 K"},
    {"GraysonStreed", "PS at the PT result's S: another temperature of the same S",
     "far above their Tc (Tr 3.35 at 422 K, 5.5 kPa) the Grayson-Streed liquid ln phi of nitrogen and carbon "
     "monoxide falls below 0 and a 39 % N2, 61 % CO liquid forms; its H and S are the Peng-Robinson root's, as the "
     "package takes them, not its ln f's, so the equilibrium S takes one value at two temperatures",
     179, "gas-alkanes"},
    {"UNIQUAC/Ideal/HC", "PS at the PT result's S: another temperature of the same S",
     "far above every compound's Tc (urea's 705 K, triethylene glycol's 770 K; 933 K, 55 MPa) the activity liquid's "
     "S is the ideal gas's less vaporisation entropies that are 0 there, so it does not follow the liquid's Cp: as "
     "the urea-rich phase grows from 24 to 32 % between 932.5 and 933.5 K the equilibrium S rises to 305.803 and "
     "falls to 305.785 while H rises with Cp 181",
     1489, "polar-gas", "933.603 K"},
    {"KYRNRTLExtraction", "PS at the PT result's S: another temperature of the same S",
     "the liquid's H and S are the ideal gas's less the Pitzer heat and entropy of vaporisation, nothing for a "
     "compound above its Tc: dissolved nitrogen keeps its ideal-gas H and S while its Henry ln f drives it out of "
     "the liquid on heating (x 0.67 to 0.31 from 134 to 142 K), so S falls there",
     73, "polar-gas"},
    {"ZSRK", "PH at the PT result's H: another temperature of the same H", kZsrkAlphaSeams, 409, "gas-alkanes",
     "0.99 Tc"},
    {"ZSRK", "PS at the PT result's S: another temperature of the same S", kZsrkAlphaSeams, 409, "gas-alkanes",
     "0.99 Tc"},
    {"Steam97", "PV: Cp not the slope of H", kSteam97WaterRegionSwitch, 1583, "polar-gas", "479.56 K"},
    {"Steam97", "dew T: Cp not the slope of H", kSteam97WaterRegionSwitch, 1583, "polar-gas", "479.56 K"},
    {"Steam97", "dew P: Cp not the slope of H", kSteam97WaterRegionSwitch, 10313, "polar-gas", "306.138 K"},
    {"Steam97", "PS at the PT result's S: another temperature of the same S",
     "far above its Tc (Tr 3.3-3.5 at 440-465 K, 3.8 kPa) carbon monoxide's Grayson-Streed liquid ln phi lets a "
     "99.97 % CO liquid form on heating (4 % of the feed at 450 K); its H and S are the package's Peng-Robinson "
     "root's, not its ln f's, so the equilibrium S falls from 201.45 at 442.5 K to 200.86 at 455 K",
     271, "polar-gas", "448.835 K"},
    {"Steam95", "PH at the PT result's H: another temperature of the same H",
     "far above their Tc (Tr 2.4-2.7 at 318-336 K, 175 kPa) the Grayson-Streed liquid ln phi of nitrogen and carbon "
     "monoxide falls by 0.042 per K (nitrogen's 0.615 at 326 K, 0.364 at 332 K), so they dissolve on heating into "
     "the methanol-glycol liquid of 0.3 % water (nitrogen 0.349 to 0.416 of it) and the vapour goes (0.169 of the "
     "feed to none), its methanol and water condensing; the dissolved gases keep their Peng-Robinson H, the "
     "vapour's, not the 36-39 MJ/kmol above it that their ln phi imply, so the equilibrium H falls from -8,967.8 "
     "at 326 K to -9,436.5 kJ/kmol at 332 K and meets the 335.989 K result's again at 322.09 K",
     7789, "polar-gas", "335.989 K"},
    {"ChaoSeader", "PS at the PT result's S: another temperature of the same S",
     "far above its Tc (Tr 1.64-1.71 at 880-920 K, 499 kPa) the Chao-Seader liquid ln phi of 1-propanol lets a pure "
     "propanol liquid form on heating (0.5 % of the feed at 880 K, 14 % at 920 K); its H and S are not those of its "
     "ln f (H 102,500 against the vapour's 33,490 kJ/kmol at 900 K), so the equilibrium S falls from 225.05 at "
     "880 K to 224.78 at 900 K",
     227, "polar-gas", "916.002 K"},
    {"APRNGL", "PH at the PT result's H: another temperature of the same H", kMethanolKijStep, 461, "polar-gas",
     "361.327 K"},
    {"APRNGL", "PS at the PT result's S: another temperature of the same S", kMethanolKijStep, 719, "polar-gas",
     "343.712 K"},
    {"TKWilson/Ideal/Chemical", "PS at the PT result's S: another temperature of the same S",
     "a light gas in the liquid keeps its ideal-gas H and S, Henry's law giving only its ln f: at 81 MPa carbon "
     "dioxide leaves the water-butanol liquid on heating above 318 K as a 99.98 % CO2 vapour with the H and S it "
     "had there (10,535 and 109.98 at 330 K in either phase), so the liquid's mixing entropy goes and nothing "
     "replaces it: the equilibrium S falls from 131.52 at 320 K to 127.70 at 340 K",
     709, "polar-gas", "342.527 K"},
    {"GraysonStreed", "PH at the PT result's H: another temperature of the same H", kGraysonStreedColdDea, 389,
     "polar-gas", "124.772 K"},
    {"GraysonStreed", "PS at the PT result's S: another temperature of the same S", kGraysonStreedColdDea, 389,
     "polar-gas", "124.772 K"},
    {"APRLK", "PS at the PT result's S: another temperature of the same S",
     "the package's H and S are Lee-Kesler's at the root of the phase's label, its ln phi Peng-Robinson's: the "
     "dense phase in the vapour slot (37 % n-dodecane, 47 % methane, 3.0 MPa) has a Lee-Kesler vapour root up to "
     "138 K and the liquid one above (H -16,282 at 138 K, -22,193 kJ/kmol at 138.5 K, the same ln phi for both "
     "labels), so the equilibrium S falls from 248.34 at 138 K to 233.62 at 140 K",
     617, "gas-alkanes", "139.457 K"},
    {"Steam97", "TV: Cp not the slope of H",
     "where the vapour's water partial pressure lies within 1e-6 MPa of its saturation pressure the 1997 tables "
     "answer the saturation region: water's H is the saturated vapour's, flat over about 0.008 K, and its Cp the "
     "region-2 equation's, so no difference of H matches Cp there (water alone at 4.198 kPa and 302.952 K: Cp "
     "34.55 against dH/dT 37.80)",
     433, "polar-gas", "302.952 K"},
    {"IdealLiquid/Ideal/HC", "PS at the PT result's S: another temperature of the same S",
     "far above every compound's Tc (H2S 373 K, CO 133 K, water 647 K; 944 K, 2.5 MPa) the ideal liquid's H and S "
     "are the ideal gas's, its vaporisation terms 0 there (CO as a liquid at 945 K reads H 28,759.7 kJ/kmol and S "
     "187.566 kJ/(kmol K), as the vapour does), while its K-values come from vapour pressures far past their "
     "range: a 56 % H2S, 44 % CO liquid forms on heating at 944.2 K (1.9 % of the feed at 944.5 K, 12 % at 946 K) "
     "and the equilibrium S falls from 213.933 at 944 K to 213.844 at 946 K while H rises with Cp 40",
     7621, "polar-gas", "979.534 K"},
    {"NRTL/Ideal/HC", "PS at the PT result's S: another temperature of the same S",
     "the liquid's H and S are not those of its ln f: at 2.12 MPa a 79.6 % carbon monoxide, 20.4 % water liquid "
     "boils between 170.5 and 172 K (vapour 0 to 0.43 of the feed, sum z ln f rising smoothly), where the "
     "equilibrium H rises with Cp 35.6 while S falls from 113.270 to 102.599 kJ/(kmol K), so the S of the "
     "liquid at 158.694 K (106.4525) is met again on the vapour-liquid split at 206.006 K",
     8461, "polar-gas", "158.694 K"},
    {"IdealLiquid/Ideal/Chemical", "PS at the PT result's S: another temperature of the same S",
     "a light gas in the liquid keeps its vapour H and S, Henry's law giving only its ln f: carbon monoxide as a "
     "liquid at 3.92 MPa and 158.5 K reads H 4,860.9 kJ/kmol and S 130.34 kJ/(kmol K), as the vapour does; as CO "
     "leaves the CO2-ammonia liquid on heating (0.512 of it at 154 K, 0.444 at 158.5 K) the equilibrium H rises "
     "(-3,113.3 to -2,888.5 kJ/kmol) while S falls from 101.957 to 101.411 and comes back to 101.68 at 161.9 K",
     5689, "polar-gas", "155.166 K"},
    {"MargulesSOUR", "PS at the PT result's S: another temperature of the same S",
     "the liquid's ln phi is not the derivative of one G where the sour-water speciation is blended into a liquid "
     "of little water (sum x d ln phi -183, +54 and -32 in an H2S-CO2 liquid with 6 % water at 79 MPa; H2S's ln "
     "gamma runs from -31.5 at 0.30 H2S to +3.1 at 0.50 in a CO2 liquid with 17.5 % water at 300 K), and its H and S "
     "go with it: at 79 MPa the split changes between 305 and 315 K from a CO2 vapour of 0.12 to an H2S-CO2 vapour "
     "of 0.73, the equilibrium H rises by 5,255 kJ/kmol while S falls from 137.84 to 122.88, so the S of the "
     "362.6 K three-phase result is met again at 296.3 K",
     5737, "polar-gas", "362.611 K"},
    {"Wilson/Ideal/HC", "PS at the PT result's S: another temperature of the same S",
     "the liquid takes ammonia's vapour-pressure standard state far above its critical temperature (405 K): at "
     "1.32 MPa a 92.6 % ammonia liquid forms on heating above 1094 K with H 48,196 and S 233.84 beside the "
     "vapour's 42,380 and 215.82 (1095 K), H and S that are not those of its ln f, so the equilibrium H rises "
     "(42,390.8 at 1095 K, 42,870.7 kJ/kmol at 1105 K) while S falls from 215.857 to 215.702 and the PT result's "
     "S at 1101.8 K is met again at 1092.0 K",
     6113, "polar-gas", "1101.84 K"},
    {"Wilson/Ideal/Chemical", "PS at the PT result's S: another temperature of the same S",
     "the liquid takes hydrogen sulfide's vapour-pressure standard state far above its critical temperature (373 "
     "K): at 3.68 MPa an 85 % H2S, 14 % CO liquid forms on heating above 938 K (3.1 % of the feed at 940 K, 14.2 % "
     "at 946 K, ln gamma of H2S -5.49 there) with H and S that are not those of its ln f (H2S alone reads the "
     "ideal gas's 35,249.0 and 211.639 under either label at 936 K), so the equilibrium H rises (34,325.7 at 938 "
     "K, 34,923.8 kJ/kmol at 952 K) while S falls from 218.120 to 217.755 and the PT result's S at 951.9 K is met "
     "again at 930.0 K",
     6829, "polar-gas", "951.871 K"},
    {"UNIFAC/Ideal/Chemical", "PS at the PT result's S: another temperature of the same S",
     "the liquid's H takes carbon dioxide's heat of vaporisation out as it vanishes near its critical temperature "
     "(304.1 K) but its S never held it: at 66.12 MPa CO2 alone reads on the liquid label H 4,588.2 at 300 K and "
     "9,701.4 kJ/kmol at 308 K while S moves from 108.060 to 109.041 (the vapour's 108.064 and 109.048), so across "
     "a 0.34-0.27 CO2 liquid beside the CO2 vapour the equilibrium H rises (-14,574.8 at 306 K, -14,236.7 kJ/kmol "
     "at 312 K) while S falls from 98.023 to 97.609 and the PT result's S at 315.19 K is met again at 304.19 K",
     7297, "polar-gas", "315.195 K"},
    {"MaxwellBonell", "PH at the PT result's H: another temperature of the same H", kMaxwellBonellTwoModels, 6131,
     "polar-gas", "393.272 K"},
    {"MaxwellBonell", "PS at the PT result's S: another temperature of the same S", kMaxwellBonellTwoModels, 6131,
     "polar-gas", "393.272 K"},
    {"ChaoSeader", "PH at the PT result's H: another temperature of the same H",
     "far below its Tc the Chao-Seader liquid ln phi of urea rises more slowly with T than the vapour's (urea alone "
     "at 129 K and 1.36 MPa: -RT^2 d ln phi/dT -51,373 as a liquid, -69,646 kJ/kmol as a vapour), so a 90 % urea "
     "liquid forms on heating above 128.75 K (0.9 % of the feed at 128.8 K, 10.4 % at 129 K); its H is the package's "
     "Peng-Robinson one, -63,224 kJ/kmol for urea alone under either label, not that of its ln f, so the "
     "equilibrium H falls from -32,610.4 at 128.75 K to -33,253.0 kJ/kmol at 132.5 K and the PT result's H at "
     "140.76 K is met again at 126.86 K",
     6323, "polar-gas", "140.756 K"},
    {"Claus", "PS at the PT result's S: another temperature of the same S",
     "the liquid's S is the ideal gas's less an empirical entropy of vaporisation (its heat of vaporisation over T "
     "and a pressure term), not the one its H implies: ethanol alone as a liquid at 63.5 MPa and 293 K has Cp 110.3 "
     "where T dS/dT is 277.9 kJ/(kmol K); along the nitrogen-ethanol split at 63.5 MPa the equilibrium H rises "
     "(-41,229.4 at 292.5 K, -40,735.0 kJ/kmol at 300 K) while S falls from -84.319 to -85.121, so the S of the "
     "298.16 K result is met again at 284.62 K",
     6361, "polar-gas", "298.165 K"},
    {"SULFON", "PS at the PT result's S: another temperature of the same S",
     "far above its Tc (Tr 2.8 at 1050 K, 1.75 MPa) hydrogen sulfide's liquid ln phi lets a 90.5 % H2S liquid form "
     "on heating above 1048.05 K (1.2 % of the feed at 1050 K, 8.6 % at 1065 K): that ln phi (-1.316 at 1050 K) "
     "falls with T as if the liquid's H2S lay 135,343 kJ/kmol above the ideal vapour's, while the liquid takes the "
     "ideal gas's H and S (40,895.3 and 199.613 under either label), so the equilibrium S falls from 201.3609 at "
     "1048.1 K to 201.3444 at 1055 K while H rises, and the S of the 1057.06 K result is met again at 1047.76 K",
     6571, "polar-gas", "1057.06 K"},
    {"NH3FlueGasTreating", "PS at the PT result's S: another temperature of the same S",
     "the speciating liquid maps its own H and Cp but keeps the Peng-Robinson S, and with the package's electrolyte "
     "pair set that equation has one root at 55.5 MPa whose S falls with T (the feed as a vapour at 130 K: dH/dT "
     "= T dS/dT = -13.23 kJ/(kmol K), its Cp refused): the one liquid reads Cp 78.35 where T dS/dT is -13.23 at "
     "130 K, -0.23 at 140 K and +10.38 at 150 K, so its S has a minimum near 140 K (89.9067) and the PT result's "
     "S at 131.50 K (90.2547) is met again at 149.86 K while H rises by 1,440 kJ/kmol",
     6737, "polar-gas", "131.504 K"},
    {"NH3FlueGasTreating", "PH at the PT result's H: another temperature of the same H",
     "the liquid's ln phi has no temperature limit: far above water's Tc (3.76 kPa, 725 K) the carbon dioxide-water "
     "electrolyte pair terms in 1/T and 1/T^2 reach tau -12.0 and -1.75 (7.5 and 3.0 at 298 K) and give water in a "
     "16 % CO2 liquid ln gamma -9.26, so that liquid forms on heating above 721 K (11 % of the feed at 722 K, 51 % "
     "at 730 K); its ln phi falls with T as if it lay 228,400 kJ/kmol above the ideal gas, while its H is the ideal "
     "gas's less a fixed vaporisation gap and CO2's heat of absorption (33,956 kJ/kmol below), so the equilibrium H "
     "falls from -290,021.7 at 721 K to -310,488.6 kJ/kmol at 750 K and the PT result's H at 966.07 K is met again "
     "at 501.47 K",
     8423, "polar-gas", "966.066 K"},
    {"NRTL/Ideal/Chemical", "PS at the PT result's S: another temperature of the same S",
     "Henry's law mixes the pair constants over the condensable fraction however small: a 99.5 % CO2 liquid with "
     "0.075 % water takes carbon dioxide's Henry constant in water, which the pair's extrapolation puts at 1.5 MPa "
     "at 1190 K, so a CO2 liquid forms on heating above 1184 K at 2.6 MPa and the equilibrium S falls from 216.064 "
     "at 1186 K to 216.048 at 1192 K",
     769, "polar-gas", "1192.88 K"},
    {"RefinerySRKLK", "PS at the PT result's S: another temperature of the same S",
     "the package's H and S are Lee-Kesler's, its ln phi SRK's: for this water-butanol mixture at 8.2 MPa the "
     "Lee-Kesler H lies 8.6 MJ/kmol below the H of the SRK ln phi at 558 K, and near the mixture's critical point "
     "the vapour fraction goes from 0.54 to 1 between 558 and 560 K, so the equilibrium H drops by 2.2 MJ/kmol "
     "and S by 3.9 between 558 and 559 K",
     853, "polar-gas", "0.99 Tc"},
    {"Kalina", "PS at the PT result's S: another temperature of the same S",
     "the reference fluid answers down to 10 K under its equation's lowest temperature (water's: 263.16 K) and a "
     "phase falls back to Peng-Robinson below it, on another H and S basis: the water-rich liquid's S is 72.32 at "
     "262.5 K and 60.97 at 265 K (2.8 MPa), so the equilibrium S falls by 7.1 on heating through 263.16 K",
     947, "polar-gas", "271.418 K"},
    {"Urea6", "PH at the PT result's H: another temperature of the same H",
     "a light gas in the liquid takes its Peng-Robinson H, not the H of the liquid model's ln phi: nitrogen as a "
     "liquid at 56 MPa and 143 K reads 838 kJ/kmol where its ln phi implies -7,898, so as the two liquids give up "
     "their 20-25 % nitrogen on heating the equilibrium H falls (-19,113 at 142 K, -19,192 kJ/kmol at 147 K)",
     929, "polar-gas", "143.224 K"},
    {"Urea6", "PS at the PT result's S: another temperature of the same S",
     "a light gas in the liquid takes its Peng-Robinson H and S, not those of the liquid model's ln phi: as a "
     "nitrogen-rich second phase grows from 0 to 26 % of a CO2-nitrogen-ammonia liquid at 84 MPa between 127.7 and "
     "136 K, the equilibrium H rises (-11,881 to -11,780 kJ/kmol) while S falls from 61.265 to 60.995 at 133 K and "
     "comes back to 61.265 at 136 K",
     4649, "polar-gas", "136.035 K"},
    {"Urea50LM", "PH at the PT result's H: another temperature of the same H",
     "the liquid's H and S are not those of its ln phi: at 2.3 MPa, as a carbon monoxide vapour grows on heating "
     "from 1.4 % of the feed at 140 K to 27.6 % at 155 K, the CO-water-methanol liquid's H falls from -22,613.8 to "
     "-32,954.3 kJ/kmol, so the equilibrium H falls (-22,242.4 to -22,725.6) while S rises from 52.898 to 65.741 "
     "(and (H - TS)/RT falls from -25.470 to -25.617 between 140 and 142.5 K, where H < 0 says it rises), and the "
     "H of the 155.25 K result is met again at 134.1 K",
     7321, "polar-gas", "155.251 K"},
    {"Urea40", "PS at the PT result's S: another temperature of the same S",
     "the package's H and S are not those its ln phi implies: a nitrogen-carbonate phase splits off a water-"
     "carbonate liquid at 59.6 MPa on heating through 199 K, where sum z ln f goes on smoothly (the split lies 0.03 "
     "below the one liquid at 211 K) while (H - TS)/RT steps up by 4.1 and S falls from 219.2 at 190 K to 190.3 at "
     "200 K, so the S of the 137 K liquid is met again at 211.3 K",
     4561, "polar-gas", "137.143 K"},
    {"Urea40", "PS at the PT result's S: another temperature, not the PT result there",
     "the liquid's ln f is not the derivative of its G: of the cold H2S-CO2-alkane liquid at 232 kPa and 139.86 K "
     "the derivative along an H2S-rich trial lies 0.233 per RT off the plane, so the PT flash's test does not take "
     "that trial's place below the plane for an instability and answers the one liquid, while the PS flash "
     "converges the split of equal ln f with a 0.8 % H2S liquid (0.887 H2S), 0.002 lower in sum z ln f",
     9001, "gas-alkanes", "139.696 K"},
    {"Margules/Ideal/Chemical", "PS at the PT result's S: another temperature of the same S",
     "the activity liquid's S rises with T faster than its H does (pure liquid water at 175 K: T dS/dT 333 against "
     "dH/dT 60 kJ/(kmol K), the same in every activity package), so as CO leaves the water-ammonia liquid on "
     "heating at 2.6 MPa the equilibrium S falls from 105.69 at 166 K to 101.73 at 176 K while H rises by 35.7 "
     "kJ/kmol per K, and the S of the 158.12 K result is met again at 184.89 K, where the PT flash answers it",
     10313, "polar-gas", "158.121 K"},
    {"RefinerySRKLK", "PH at the PT result's H: another temperature of the same H",
     "the package's H is Lee-Kesler's, its ln phi and the split SRK's: in the two liquids of methanol, water and "
     "potassium carbonate at 83 MPa the split moves with T so that the equilibrium H peaks at -544 kJ/kmol at "
     "410 K and falls to -3,827 at 460 K while S rises (284.5 to 302.2), and H takes the PT result's value at "
     "363.3 K and 455.9 K",
     977, "polar-gas", "455.87 K"},
    {"Kalina", "PH at the PT result's H: another temperature of the same H",
     "the pair's root follows the phase label: at 1.58 MPa the carbon monoxide-rich gas (49 % CO) labelled liquid "
     "takes water's liquid root beside carbon monoxide's Peng-Robinson part and has the lower G/RT from 396 K on, "
     "so the equilibrium H falls from -5,309 at 392 K to -7,910 kJ/kmol at 396 K and the PT result's H is met "
     "again at 428.83 K",
     1201, "polar-gas", "386.176 K"},
    {"Kalina", "PH at the PT result's H: another temperature of the same H",
     "below the reference fluid's floor (263.16 K) water has no root of either label and the phase is "
     "Peng-Robinson's whatever its label, but water's ln phi falls back to the vapour-pressure estimate as a liquid "
     "and 0 as a vapour: the PT flash labels the propanol-butanol liquid vapour at 142.75 K and 3.73 MPa, the PH "
     "flash labels it liquid (G/RT -23.57826044 against -23.57825803, equal ln f, H 0.026 kJ/kmol apart), so it "
     "meets H 2.1e-4 K below the PT result",
     947, "polar-gas", "142.751 K"},
    {"LKP", "PH at the PT result's H: another temperature of the same H", kLkpNearBoundary, 31, "gas-alkanes"},
    {"LKP", "PS at the PT result's S: another temperature of the same S", kLkpNearBoundary, 31, "gas-alkanes"},
    {"MargulesU5", "PS at the PT result's S: another temperature of the same S", kLiquidSOfH, 29, "polar-gas"},
    {"S2", "PS at the PT result's S: another temperature of the same S", kLiquidSOfH, 13, "polar-gas"},

};

const char* const kZsrkAlphaSlopeStraddle =
    "the slopes of the Zudkevitch-Joffe alpha were central differences over 1e-5 T, and within that of its seams "
    "at 423.15 and 473.15 K they straddled the kink: the second derivative took the kink over the step, and H the "
    "straddled slope (a CO2-hexane vapour 4 mK above 473.15 K at 5.2 kPa: Cp 191.9 against dH/dT 178.2; a "
    "CO2-alkane liquid at 473.15 K and 59.5 MPa: 547,064 against 29,926; a dew point 1 mK below 423.15 K at 4.2 "
    "kPa: Cp 69.78 against 76.52); each side's form is now differenced alone";

// Faults the sweep found at other seeds and that are mended: the CI sweep
// runs each one's set and state at its seed too, and finds nothing there.
const KnownException kMendedAtTheirSeeds[] = {
    {"ZSRK", "PT: Cp not the slope of H", kZsrkAlphaSlopeStraddle, 709, "gas-alkanes", "473.154 K"},
    {"ZSRK", "PH: Cp not the slope of H", kZsrkAlphaSlopeStraddle, 709, "gas-alkanes", "473.154 K"},
    {"ZSRK", "PS: Cp not the slope of H", kZsrkAlphaSlopeStraddle, 709, "gas-alkanes", "473.154 K"},
    {"ZSRK", "HV: Cp not the slope of H", kZsrkAlphaSlopeStraddle, 709, "gas-alkanes", "473.154 K"},
    {"ZSRK", "TH: Cp not the slope of H", kZsrkAlphaSlopeStraddle, 709, "gas-alkanes", "473.154 K"},
    {"ZSRK", "TV: Cp not the slope of H", kZsrkAlphaSlopeStraddle, 709, "gas-alkanes", "473.154 K"},
    {"ZSRK", "bubble P: Cp not the slope of H", kZsrkAlphaSlopeStraddle, 709, "gas-alkanes", "473.154 K"},
    {"ZSRK", "dew P: Cp not the slope of H", kZsrkAlphaSlopeStraddle, 709, "gas-alkanes", "473.154 K"},
    {"ZSRK", "dew T: Cp not the slope of H", kZsrkAlphaSlopeStraddle, 8117, "polar-gas", "349.169 K"},
    {"ZSRK", "PT: Cp not the slope of H", kZsrkAlphaSlopeStraddle, 7193, "gas-alkanes", "473.15 K"},
    {"BWR", "PT: another compound order, another answer",
     "as listed -1, reversed 0 (CO2-ethylene glycol-DEA at 326.2 K and 219 kPa) until a rerun converged but for "
     "two slots of one phase was kept and, lumped, stands where it is stable",
     8573, "polar-gas", "326.178 K"},
    {"Kalina", "PS at the PT result's S: another temperature, not the PT result there",
     "the package's vapour and liquid are two models whose G for a near-pure CO gas at 8.9 kPa and 153.7 K agree "
     "within 1e-5 RT (ln f of CO 2.18408 as a vapour, 2.18404 as a liquid) while their S differ by 0.05 kJ/(kmol "
     "K): the PT flash carries the gas in a liquid slot on the lower G, the PS flash from its start kept it a "
     "vapour and met S 0.087 K above the PT result; a vapour lower as a liquid now restarts from the PT flash",
     5437, "polar-gas", "153.618 K"},
    {"vanLaar/Ideal/HC", "PS at the PT result's S: another temperature, not the PT result there",
     "a stability trial that wandered to its limit 0.23 below the plane of a methanol-MDEA liquid whose ln f is "
     "0.037 off its G's derivative was taken for no instability (123.3 K, 5.3 kPa): the PT flash answered 0 with "
     "a toluene-water and a methanol-MDEA liquid, sum z ln f -16.244, where the split it goes on to is -16.271 "
     "(-2, a further phase wanted), and the PS flash at that S came back 0.11 K away",
     7321, "polar-gas", "123.279 K"},
    {"MargulesSOUR", "PH at the PT result's H: another temperature, not the PT result there",
     "far below water's freezing point (151.6 K, 1.08 MPa) the sour-water liquid's Gibbs energy is far from convex; "
     "the PT flash answered the vapour and one liquid, 0.46 RT above the vapour, a CO2-water-toluene liquid and a "
     "toluene liquid that it now finds (a trial step from below the plane to above it is taken back), and the PS "
     "flash at 152.491 K answers -2 where the PT flash there finds a further phase below its split",
     661, "polar-gas", "151.634 K"},
    {"MDEA", "PH at the PT result's H: another temperature of the same H",
     "a liquid of DEA without MDEA, whose H2S keeps the Peng-Robinson ln phi, took DEA's 43 MJ/kmol heat of "
     "absorption once its water rose through 10 % (between 310 and 330 K at 75 MPa), so the equilibrium H took one "
     "value at 79.5 K and at 401.6 K; the heats now go only with a liquid holding the data's amine",
     347, "polar-gas", "401.613 K"},
    {"Kalina", "PS at the PT result's S: another temperature, not the PT result there",
     "at 54.4 MPa the PS flash met S 3.83 K above the PT result on three phases with equal ln f and a lower G/RT "
     "(8.10819 against 8.10835) than the PT flash's there; the stability test now also iterates from the nearest "
     "pure liquid's first step where that step lands near the plane (its sum of W within 0.01 of 1)",
     433, "polar-gas", "425.571 K"},
    {"GraysonStreed", "PH at the PT result's H: another temperature, not the PT result there",
     "far above the correlation's range (900 K, 81 MPa) the Grayson-Streed liquid ln phi of nitrogen and carbon "
     "monoxide falls to about -100: the PT flash's stability test left out the near-pure trials whose first step "
     "heads far below the plane, and answered one liquid where two lie 3e-4 RT lower (the PH flash found them at "
     "902.156 K)",
     937, "polar-gas", "901.477 K"},
    {"GraysonStreed", "bubble P: flash target not met",
     "a bubble-point flash answered 0 with a vapour fraction of 0.1999: the flash entry held the P-V and T-V kinds "
     "to their vapour fraction, not the bubble and dew kinds",
     193, "polar-gas", "276.534 K"},
    {"PhysicalSolvent", "PS at the PT result's S: another temperature, not the PT result there",
     "after the flashes before it a PS flash near the mixture's critical point dropped a 0.3 % water-rich liquid "
     "and answered 0 at 486.361 K; the PT flash there found that liquid 9.3e-6 per RT lower in Gibbs energy, "
     "under the margin the PS took for a lost phase",
     613, "polar-gas", "0.99 Tc"},
    {"Kalina", "PH at the PT result's H: another temperature, not the PT result there",
     "the pair's root follows the phase label: the PH flash ended with the hydrogen-nitrogen gas labelled liquid, "
     "the vapour slot empty (H 8,738 against 8,751 kJ/kmol as vapour at 305.80 K and 81 MPa, equal ln f, G/RT "
     "4.5495259 against the PT result's 4.5495266), so it met H 0.058 K above the PT result; such a result, where "
     "the PT flash at its temperature has a vapour, now goes to the bisection on PT flashes",
     1013, "polar-gas", "305.738 K"},
    {"GraysonStreed", "PS at the PT result's S: another temperature, not the PT result there",
     "at 59.8 MPa a 51 % hydrogen, 47 % CO liquid splits off the lone hexane-decane liquid up to 315 K: the PT "
     "flash lost it from 309 K, where the sum of W of its 0.99 hydrogen trial falls below 1.01 (1.0059 at 310.77 "
     "K, the first step 0.006 RT below the plane), and answered the one liquid 6.4e-5 RT above the split, so the PS "
     "flash at its S came back at 310.977 K on the split; that step now seeds",
     8087, "gas-alkanes", "310.773 K"},
};

// The pool compounds a package accepts, in pool order.
// The PT flash's equilibrium, from a fresh define, is the same after the
// other flash kinds ran in the package and with the compounds in reverse
// order: the same code class (0 or not) and G/RT within 1e-5.
void JudgeHistoryAndOrder(Report& report, Tally& tally, const std::string& package, const CompoundSet& set,
                          const std::string& where, const StatePoint& state, const std::array<double, 3>& first,
                          PackageSweep& sweep)
{
    const auto gibbs = [&](const std::array<double, 3>& a) {
        return (a[1] - state.T * a[2]) / (8.314462618 * state.T);
    };
    const auto compare = [&](const char* check, const std::array<double, 3>& then) {
        if ((first[0] == 0.0) == (then[0] == 0.0) && (first[0] != 0.0 || std::fabs(gibbs(first) - gibbs(then)) <= 1e-5))
            return;
        // Exact inputs, to repeat the case.
        std::string exact(64, '\0');
        exact.resize(static_cast<size_t>(
            std::snprintf(exact.data(), exact.size(), " (%.17g K/%.17g kPa, z", state.T, state.P)));
        for (double zi : set.z) {
            char text[32];
            std::snprintf(text, sizeof text, " %.17g", zi);
            exact += text;
        }
        report.Add(check, where + " " + state.name + exact + "): code " + Number(first[0]) + " G/RT " + Precise(gibbs(first)) + ", then code " +
                              Number(then[0]) + " G/RT " + Precise(gibbs(then)));
    };
    compare("PT: after the other flash kinds, another answer", sweep.PtSummary(state));
    CompoundSet back = set;
    std::reverse(back.compounds.begin(), back.compounds.end());
    std::reverse(back.z.begin(), back.z.end());
    PackageSweep reversed(report, tally, package, back, where);
    if (reversed.Start()) compare("PT: another compound order, another answer", reversed.PtSummary(state));
}

std::vector<PoolCompound> Accepted(const std::string& package)
{
    std::vector<PoolCompound> accepted;
    long pkg = -1, code = -1;
    TovAddPkgFromName(package.c_str(), &pkg, &code);
    if (code != 0) return accepted;
    for (const PoolCompound& c : kPool) {
        TovAddCompound(&pkg, c.name, &code);
        if (code == 0) accepted.push_back(c);
    }
    TovDeletePkg(&pkg, &code);
    return accepted;
}

std::vector<std::string> Packages()
{
    std::vector<std::string> names = hosttest::PackageDefinitionNames();
    if (const char* only = std::getenv("TOVPKG_SWEEP_PACKAGES")) names = Split(only);
    return names;
}

TEST(ConformanceSweep, EveryPackageSetStateAndFlashKind)
{
    if (std::getenv("TOVPKG_SWEEP") == nullptr && std::getenv("TOVPKG_SWEEP_SEEDS") == nullptr &&
        std::getenv("TOVPKG_SWEEP_PACKAGES") == nullptr)
        GTEST_SKIP() << "the sweep runs as its own test (TOVPKG_SWEEP=1)";
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    std::set<std::pair<std::string, std::string>> known;
    for (const KnownException& e : kKnownExceptions)
        known.insert({e.package, e.check});
    // A line listed with its seed covers that seed's set (and state) alone,
    // but where its kind is the model's own (H or S met at a second
    // temperature, a Cp apart from the slope of H: the package's caloric
    // properties are not its fugacities'), which holds wherever the state
    // reaches it: at other seeds a finding of a flash's kind is a finding.
    const auto modelWide = [](const std::string& kind) {
        return kind.find("another temperature of the same") != std::string::npos ||
               kind.find("Cp not the slope of H") != std::string::npos;
    };
    Report report(known, [&](const std::string& package, const std::string& kind, const std::string& where) {
        for (const KnownException& e : kKnownExceptions) {
            if (package != e.package || kind != e.check) continue;
            if (e.seed == 0 || modelWide(kind)) return true;
            const std::string at =
                " at seed " + std::to_string(e.seed) + " " + (e.set != nullptr ? std::string(e.set) + " {" : "");
            const size_t found = where.find(at);
            if (found == std::string::npos) continue;
            if (e.state == nullptr) return true;
            const size_t close = where.find("} ", found);
            if (close != std::string::npos && where.compare(close + 2, std::strlen(e.state), e.state) == 0) return true;
        }
        return false;
    });
    Tally tally;
    int swept = 0;
    for (const std::string& package : Packages()) {
        const std::vector<PoolCompound> accepted = Accepted(package);
        if (accepted.empty()) continue;
        ++swept;
        std::vector<std::uint64_t> seeds = Seeds();
        // The listed lines' own seeds, each with the sets that run there.
        std::map<std::uint64_t, std::vector<const KnownException*>> listed;
        if (std::getenv("TOVPKG_SWEEP_SEEDS") == nullptr)
            for (const std::span<const KnownException> list :
                 {std::span<const KnownException>(kKnownExceptions), std::span<const KnownException>(kMendedAtTheirSeeds)})
                for (const KnownException& e : list)
                    if (e.seed != 0 && package == e.package &&
                        std::find(seeds.begin(), seeds.end(), e.seed) == seeds.end())
                        listed[e.seed].push_back(&e);
        for (const auto& [seed, sets] : listed)
            seeds.push_back(seed);
        for (std::uint64_t seed : seeds) {
            const auto only = listed.find(seed);
            Draw draw(seed * 1000003u + NameHash(package));
            for (const CompoundSet& set : DrawSets(accepted, draw)) {
                std::string where = package + " at seed " + std::to_string(seed) + " " + set.name + " {";
                for (size_t i = 0; i < set.compounds.size(); ++i)
                    where += (i ? ", " : "") + set.compounds[i] + " " + Number(set.z[i]);
                where += "}";
                PackageSweep sweep(report, tally, package, set, where);
                if (!sweep.Start()) {
                    report.Add("set refused", where + ": " + hosttest::Message());
                    continue;
                }
                std::vector<StatePoint> states = DrawStates(draw, 4);
                StatePoint critical;
                if (set.compounds.size() > 1 && sweep.NearCritical(critical)) states.push_back(critical);
                for (const StatePoint& state : states) {
                    // At a listed line's own seed only its set and state run;
                    // the rest is drawn all the same, so the draws match.
                    const auto isListed = [&](const KnownException* e) {
                        return set.name == e->set && (e->state == nullptr || state.name.rfind(e->state, 0) == 0);
                    };
                    if (only != listed.end() && std::none_of(only->second.begin(), only->second.end(), isListed))
                        continue;
                    const std::array<double, 3> first = sweep.PtSummary(state);
                    sweep.RunState(state);
                    JudgeHistoryAndOrder(report, tally, package, set, where, state, first, sweep);
                }
            }
        }
        if (Log()) std::fprintf(stderr, "SWEPT %s: %zu compounds accepted\n", package.c_str(), accepted.size());
    }
    std::printf("%s\n", tally.Text().c_str());
    EXPECT_GE(swept, 70);
    EXPECT_EQ(report.Total(), 0) << report.Text();
    // The list is what the CI seeds (and the lines' own seeds) find: other
    // seeds need not find each line.
    if (std::getenv("TOVPKG_SWEEP_SEEDS") == nullptr && std::getenv("TOVPKG_SWEEP_PACKAGES") == nullptr) {
        EXPECT_EQ(report.Unseen(), "") << "listed as known exceptions, no longer found";
    }
    hosttest::Terminate();
}

}  // namespace conformance_sweep
