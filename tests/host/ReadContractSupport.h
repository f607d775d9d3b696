#pragma once
// What a host may rely on in a read, judged from the values alone: the
// domain of each property id is written here once, apart from the library's
// own table, so that a slip in that table shows as a finding. Shared by the
// sweeps that read every id of every package, with their compact report.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tovpkg.h"

namespace readcontract {

constexpr long kFirstId = 0, kLastId = 80;
// Per-compound ids (Composition -4 is one too).
const std::set<long> kPerCompound = {-4, 4, 5, 6, 7, 31, 32, 33, 34, 38, 41, 61, 62, 66, 67, 79};

enum class Domain { kAnyNumber, kAbove0, kAtLeast0, kLogarithm, kFraction, kEnergy };

// The physical domain of a usable value of each id, in internal units.
inline Domain DomainOf(long id)
{
    static const std::set<long> above0 = {-2, -1, 0,  1,  2,  3,  10, 11, 14, 19, 20, 22, 28, 38, 40, 50,
                                          52, 62, 63, 64, 65, 67, 68, 69, 72, 74, 75, 76, 78, 80};
    static const std::set<long> atLeast0 = {21, 79};
    static const std::set<long> logarithm = {4, 5, 6, 7, 30, 31, 32};
    static const std::set<long> fraction = {-8, -7, -6, -5, -4, 33, 34, 41, 61};
    static const std::set<long> energy = {8,  9,  12, 13, 15, 16, 17, 18, 26, 27, 35, 36, 37, 42,
                                          43, 44, 45, 46, 47, 48, 51, 53, 54, 55, 56, 70, 71, 73};
    if (above0.count(id)) return Domain::kAbove0;
    if (atLeast0.count(id)) return Domain::kAtLeast0;
    if (logarithm.count(id)) return Domain::kLogarithm;
    if (fraction.count(id)) return Domain::kFraction;
    if (energy.count(id)) return Domain::kEnergy;
    return Domain::kAnyNumber;
}

// Heat capacities (kJ/(kmol K)): no phase has one near 1e6.
const std::set<long> kHeatCapacity = {10, 11, 14, 17, 18, 44, 45};

inline bool Usable(double v) { return std::isfinite(v) && v != -12321.0 && v != -32767.0; }

inline std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// What puts one value of the id outside its domain, or an empty text.
inline std::string DomainFault(long id, double v)
{
    switch (DomainOf(id)) {
    case Domain::kAnyNumber: return "";
    case Domain::kAbove0: return v > 0.0 ? "" : "not positive";
    case Domain::kAtLeast0: return v >= 0.0 ? "" : "negative";
    case Domain::kLogarithm: return std::fabs(v) <= 700.0 ? "" : "logarithm beyond 700";
    case Domain::kFraction: return v >= 0.0 && v <= 1.0 ? "" : "fraction outside [0, 1]";
    case Domain::kEnergy: return std::fabs(v) < 1e9 ? "" : "energy beyond 1e9";
    }
    return "";
}

// What is impossible for a scalar value read with code 0, or an empty text.
inline std::string ScalarFault(long id, double v)
{
    if (!Usable(v)) return "marker or non-finite with code 0";
    if (kHeatCapacity.count(id) && std::fabs(v) >= 1e6) return "heat capacity beyond 1e6";
    return DomainFault(id, v);
}

// The contract of a per-compound read, or an empty text.
inline std::string ArrayFault(long id, long code, const std::vector<double>& v)
{
    if (code < 0) return "";
    size_t usable = 0;
    for (double e : v) usable += Usable(e) ? 1 : 0;
    if (code == 0 && usable != v.size()) return "marker entries with code 0";
    if (code > 0) {
        if (code != TOV_S_MISSING_ENTRIES && code != TOV_S_TEXT_CUT) return "undocumented positive code";
        if (usable == 0) return "no usable entry with a warning";
        for (double e : v)
            if (!Usable(e) && e != -12321.0) return "an entry neither usable nor -12321";
    }
    double sum = 0.0;
    for (double e : v) {
        if (!Usable(e)) continue;
        if (const std::string fault = DomainFault(id, e); !fault.empty()) return fault;
        sum += e;
    }
    if (code == 0 && DomainOf(id) == Domain::kFraction && std::fabs(sum - 1.0) > 1e-9)
        return "fractions sum to " + Number(sum);
    return "";
}

// The compounds a package's docs name for it; any the package refuses are left out.
inline std::vector<const char*> CompoundsFor(const std::string& package)
{
    const auto starts = [&](const char* prefix) { return package.rfind(prefix, 0) == 0; };
    if (starts("Urea")) return {"Water", "Ammonia", "Carbon Dioxide", "Nitrogen"};
    if (starts("Amine") || package == "NH3FlueGasTreating" || package == "DIPA" || package == "MDEA" ||
        package == "MaxwellBonell" || package == "Benfield")
        return {"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Monoethanolamine", "Methane"};
    if (package == "Sour" || package == "MargulesSOUR")
        return {"Water", "Ammonia", "Carbon Dioxide", "Hydrogen Sulfide", "Methane"};
    if (package == "Claus") return {"Water", "Hydrogen Sulfide", "Sulfur Dioxide", "Sulfur", "S2", "S8", "Nitrogen"};
    if (package == "Kalina") return {"Ammonia", "Water"};
    if (starts("Steam") || starts("GasWater") || package == "S2")
        return {"Water", "Methane", "Carbon Dioxide", "Nitrogen"};
    if (starts("Gasification"))
        return {"Water", "Hydrogen", "Carbon Monoxide", "Carbon Dioxide", "Methane", "Nitrogen"};
    if (package == "SULFON") return {"Sulfolane", "Water", "Methane", "Propane", "n-Hexane"};
    return {"Methane", "Ethane", "Propane", "n-Butane", "n-Hexane", "Water"};
}

// Findings of a sweep, counted by kind and package, the first ones kept as
// text. A finding whose (package, kind) is listed as known is counted apart;
// a listed entry the sweep no longer finds shows in Unseen.
class Report {
public:
    // Whether the known entry (package or "*", kind) covers a finding at where.
    using Scope = std::function<bool(const std::string& package, const std::string& kind, const std::string& where)>;
    explicit Report(std::set<std::pair<std::string, std::string>> known = {}, Scope scope = {})
        : known_(std::move(known)), scope_(std::move(scope))
    {
    }

    // where begins with the package's name.
    void Add(const std::string& kind, const std::string& where)
    {
        if (std::getenv("TOVPKG_SWEEP_LOG") != nullptr) std::fprintf(stderr, "SWEEP %s: %s\n", kind.c_str(), where.c_str());
        const std::string package = where.substr(0, where.find(" at "));
        // A known entry names the kind, or the kind after its "<flash>: " prefix.
        const size_t colon = kind.find(": ");
        // A known package of "*" stands for every package.
        for (const std::string& listed : {kind, colon == std::string::npos ? kind : kind.substr(colon + 2)})
            for (const std::string& named : {package, std::string("*")})
                if (known_.count({named, listed}) != 0 && (!scope_ || scope_(named, listed, where))) {
                    seen_.insert({named, listed});
                    ++known_count_;
                    return;
                }
        if (++counts_[kind] <= 3) lines_.push_back(kind + ": " + where);
        ++packages_[kind][package];
        ++total_;
    }
    int Total() const { return total_; }
    int Known() const { return known_count_; }
    std::string Unseen() const
    {
        std::string text;
        for (const auto& entry : known_)
            if (seen_.count(entry) == 0) text += "\n  {\"" + entry.first + "\", \"" + entry.second + "\"}";
        return text;
    }
    // Per kind: the count, the packages with theirs, then the first findings.
    std::string Text() const
    {
        std::string text;
        for (const auto& [kind, count] : counts_) {
            text += "  " + std::to_string(count) + " x " + kind + " (";
            const char* separator = "";
            for (const auto& [package, n] : packages_.at(kind)) {
                text += separator + package + " " + std::to_string(n);
                separator = ", ";
            }
            text += ")\n";
        }
        for (const std::string& line : lines_) text += "    " + line + "\n";
        return text;
    }

private:
    std::set<std::pair<std::string, std::string>> known_;
    Scope scope_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::map<std::string, int>> packages_;
    std::vector<std::string> lines_;
    int total_ = 0;
    int known_count_ = 0;
    std::set<std::pair<std::string, std::string>> seen_;
};

}  // namespace readcontract
