#include "models/idealgas/GasificationFormationData.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "models/idealgas/TovIdealGasPolyProps.h"

namespace {

struct FormationBlock {
    const char* key;
    const char* text;
};

constexpr FormationBlock kBuiltinBlocks[] = {
#include "GasificationFormationText.inc"
};

constexpr double kMissing = -12321.0;
// The ranges are per R; the same R as the NASA ideal-gas classes, so a gas
// range from the same record gives their value.
constexpr double kR = tov::kIdealGasR;

double Terms(const double* c, double T)
{
    const double lnT = std::log(T), sq = std::sqrt(T), inv = 1.0 / T;
    return c[0] + T * (c[1] + T * (c[2] + T * (c[3] + T * (c[4] + T * c[5])))) + c[6] * lnT + c[7] * T * lnT +
           inv * (c[8] + inv * c[9]) + c[10] * sq + c[11] * T * sq + c[12] / sq + c[13] * inv * inv * inv;
}

}  // namespace

GasificationFormationData::GasificationFormationData()
{
    for (const FormationBlock& b : kBuiltinBlocks) Parse(b.key, b.text);
    ResolveFormationRecords();
}

GasificationFormationData::GasificationFormationData(
    const std::vector<std::pair<std::string, std::string>>& blocks)
{
    for (const auto& [key, text] : blocks) Parse(key, text);
    ResolveFormationRecords();
}

void GasificationFormationData::Parse(const std::string& key, const std::string& text)
{
    // Statements end with '|'.
    std::string line;
    std::istringstream lines(text);
    while (std::getline(lines, line, '|')) {
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        if (word == "BeginVersion") {
            in >> version_;
        } else if (word == "BeginComponent") {
            components_.emplace_back();
            components_.back().cas = key;
            in >> components_.back().name;
        } else if (components_.empty() || components_.back().cas != key) {
            continue;
        } else if (word == "BeginPhase") {
            GasificationPhase p;
            std::string letter;
            in >> p.name >> letter >> p.value;
            p.kind = letter == "G" ? 0 : letter == "L" ? 1 : 2;
            components_.back().phases.push_back(std::move(p));
        } else if (word == "BeginRangeH" || word == "BeginRangeG") {
            size_t phase = 0;
            double lo = 0.0, hi = 0.0, c[14] = {};
            in >> phase >> lo >> hi;
            for (double& x : c) in >> x;
            auto& phases = components_.back().phases;
            if (phase >= phases.size()) continue;
            auto& ranges = phases[phase].ranges;
            if (word == "BeginRangeH") {
                ranges.emplace_back();
                ranges.back().Tmin = lo;
                ranges.back().Tmax = hi;
                std::copy(std::begin(c), std::end(c), ranges.back().h);
            } else if (!ranges.empty()) {
                std::copy(std::begin(c), std::end(c), ranges.back().g);
            }
        } else if (word == "BeginFormation") {
            GasificationFormationRecord r;
            in >> r.cas >> r.kind >> r.coefficient;
            components_.back().formation.push_back(std::move(r));
        }
    }
}

void GasificationFormationData::ResolveFormationRecords()
{
    for (GasificationComponent& c : components_)
        for (GasificationFormationRecord& r : c.formation) r.component = IndexOfNamedRecord(*this, r.cas);
}

const GasificationRange* GasificationFormationData::FindCondensedEnthalpyRange(int kind, double T, int c) const
{
    const GasificationComponent* comp = Component(c);
    if (comp == nullptr) return nullptr;
    if (kind == 0 || kind == 1) {
        const GasificationRange* first = nullptr;
        const GasificationRange* last = nullptr;
        for (const GasificationPhase& p : comp->phases) {
            if (p.kind != kind) continue;
            for (const GasificationRange& r : p.ranges) {
                if (T >= r.Tmin && T <= r.Tmax) return &r;
                if (first == nullptr || r.Tmin < first->Tmin) first = &r;
                if (last == nullptr || r.Tmax > last->Tmax) last = &r;
            }
        }
        if (first == nullptr) return nullptr;
        return T < first->Tmin ? first : last;
    }
    if (kind != 2 && kind != 3) return nullptr;
    const GasificationRange* best = nullptr;
    double bestG = 0.0;
    const GasificationRange* nearest = nullptr;
    double nearestGap = 0.0;
    for (const GasificationPhase& p : comp->phases) {
        if (p.kind != 2 && !(kind == 3 && p.kind == 1)) continue;
        for (const GasificationRange& r : p.ranges) {
            if (T >= r.Tmin && T <= r.Tmax) {
                const double g = EvaluateGibbsRange(T, r);
                if (best == nullptr || g < bestG) best = &r, bestG = g;
            }
            const double gap = std::min(std::fabs(T - r.Tmin), std::fabs(T - r.Tmax));
            if (nearest == nullptr || gap < nearestGap) nearest = &r, nearestGap = gap;
        }
    }
    return best != nullptr ? best : nearest;
}

int IndexOfNamedRecord(const GasificationFormationData& data, const std::string& name)
{
    for (int i = 0; i < data.ComponentCount(); ++i)
        if (data.Component(i)->cas == name) return i;
    return -12321;
}

double EvaluateEnthalpyRange(double T, const GasificationRange& range) { return kR * Terms(range.h, T); }
double EvaluateGibbsRange(double T, const GasificationRange& range) { return kR * Terms(range.g, T); }

double GasificationComponentEnthalpy(const GasificationFormationData& data, double T, int kind, int c)
{
    const GasificationRange* r = data.FindCondensedEnthalpyRange(kind, T, c);
    return r != nullptr ? EvaluateEnthalpyRange(T, *r) : kMissing;
}

double GasificationComponentEntropy(const GasificationFormationData& data, double T, int kind, int c)
{
    const GasificationRange* r = data.FindCondensedEnthalpyRange(kind, T, c);
    return r != nullptr ? (EvaluateEnthalpyRange(T, *r) - EvaluateGibbsRange(T, *r)) / T : kMissing;
}

double GasificationComponentCp(const GasificationFormationData& data, double T, int kind, int c)
{
    const double h0 = GasificationComponentEnthalpy(data, T, kind, c);
    const double h1 = GasificationComponentEnthalpy(data, T + 0.01, kind, c);
    return h0 == kMissing || h1 == kMissing ? kMissing : (h1 - h0) / 0.01;
}

namespace {

template <class Value>
double FormationSum(int c, double T, const GasificationFormationData& data, Value value)
{
    const GasificationComponent* comp = data.Component(c);
    if (comp == nullptr) return kMissing;
    bool other = false;
    for (const GasificationFormationRecord& r : comp->formation) {
        if (r.component < 0 || r.component >= data.ComponentCount()) return kMissing;
        other = other || r.component != c;
    }
    if (!other) return 0.0;
    double sum = 0.0;
    for (const GasificationFormationRecord& r : comp->formation) {
        const double v = value(r.component, r.kind);
        if (v == kMissing) return kMissing;
        sum += r.coefficient * v;
    }
    return sum;
}

}  // namespace

double GasificationFormationEnthalpy(int c, double T, const GasificationFormationData& data)
{
    return FormationSum(c, T, data, [&](int k, int kind) { return GasificationComponentEnthalpy(data, T, kind, k); });
}

double GasificationFormationGibbs(int c, double T, const GasificationFormationData& data)
{
    return FormationSum(c, T, data, [&](int k, int kind) {
        const GasificationRange* r = data.FindCondensedEnthalpyRange(kind, T, k);
        return r != nullptr ? EvaluateGibbsRange(T, *r) : kMissing;
    });
}
