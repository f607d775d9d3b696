/*
 * Turns the species database text into component records ready for property evaluation. The reader
 * walks the text word by word: a component opens a record, and the formation terms, phases and
 * ranges that follow attach to the latest one. Once the text is used up, terms are linked to
 * component indices, phase limits are computed and tabulated curves are loaded for the keys in a
 * fixed list. Linking and limits come last because a term may name a later component and the
 * limits need the full set of ranges.
 */
#include "models/gaswater/gasification/FormationData.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "foundation/CLocale.h"
#include "foundation/WordTokenizer.h"

namespace {

// The included file has to expand to string literals. sizeof counts the closing null character, so
// users of the array take one less.
constexpr char kG2Text[] =
#include "g2_database.inc"
    ;

constexpr char kCurvesText[] =
#include "formation_curves.inc"
    ;

double Number(const std::string& word) { return tov::CAtof(word.c_str()); }

// Takes the coefficients first, then Tmin and Tmax, and moves the caller's position past them. The
// words are used up even when the range has no phase to go to, so the next keyword is still found.
template <class Range>
void ReadRange(Range& range, double* coefficients, int count, const std::string& text, size_t& at)
{
    for (int i = 0; i < count; ++i) coefficients[i] = Number(WordTokenizer::NextWord(text, at));
    range.Tmin = Number(WordTokenizer::NextWord(text, at));
    range.Tmax = Number(WordTokenizer::NextWord(text, at));
}

// Resets before scanning, so a second call gives the same result. Ranges 200 to 1000 and 1000 to
// 6000 give 200 with index 0 and 6000 with index 1. A phase without ranges keeps index -1, which
// the selection code tests before it indexes.
template <class Range>
void SetLimits(FormationPhase<Range>& phase)
{
    phase.lowestTmin = 1e38;
    phase.highestTmax = -1e38;
    phase.lowestIndex = phase.highestIndex = -1;
    for (size_t i = 0; i < phase.ranges.size(); ++i) {
        if (phase.ranges[i].Tmin < phase.lowestTmin) {
            phase.lowestTmin = phase.ranges[i].Tmin;
            phase.lowestIndex = static_cast<int>(i);
        }
        if (phase.ranges[i].Tmax > phase.highestTmax) {
            phase.highestTmax = phase.ranges[i].Tmax;
            phase.highestIndex = static_cast<int>(i);
        }
    }
}

// The built-in curves by key: kind 'F' formation (heat and Gibbs energy of
// formation), 'T' high-temperature gas enthalpy and entropy from highTLimit.
struct CurveSet {
    char kind = 'F';
    std::vector<double> T, first, second;
};

struct CurveRow {
    const char* key;
    char kind;
    double highTLimit;
};

constexpr CurveRow kCurveRows[] = {
    {"463-58-1", 'F', 0.0},  {"7783-06-4", 'F', 0.0}, {"7440-62-2", 'F', 0.0}, {"7446-09-5", 'F', 0.0},
    {"1317-61-9", 'F', 0.0}, {"1317-60-8", 'F', 0.0}, {"7439-89-6", 'F', 0.0}, {"7446-11-9", 'F', 0.0},
    {"10544500", 'F', 0.0},  {"21459041", 'F', 0.0},  {"13798237", 'F', 0.0},  {"12597103", 'F', 0.0},
    {"19269853", 'F', 0.0},  {"12597034", 'F', 0.0},  {"23550450", 'F', 0.0},  {"7704-34-9", 'F', 0.0},
    {"1345-25-1", 'F', 0.0}, {"75-15-0", 'F', 0.0},   {"1314-62-1", 'F', 0.0}, {"74-90-8", 'F', 0.0},
    {"7727-37-9", 'T', 3000.0}, {"7782-44-7", 'T', 2000.0},
};

// The curve points of the data file, read once; "{ ... }" words are notes.
const std::map<std::string, CurveSet>& BuiltInCurveSets()
{
    static const std::map<std::string, CurveSet> sets = [] {
        std::map<std::string, CurveSet> out;
        const std::string text(kCurvesText, sizeof(kCurvesText) - 1);
        size_t at = 0;
        for (std::string word = WordTokenizer::NextWord(text, at); !word.empty();
             word = WordTokenizer::NextWord(text, at)) {
            // Notes are skipped between curve blocks; inside a block a brace would be read as a
            // temperature.
            if (word == "{") {
                while (!word.empty() && word != "}") word = WordTokenizer::NextWord(text, at);
                continue;
            }
            if (word != "BeginCurves") continue;
            // The set is made on first sight of a key; a key that comes again adds its points to
            // the same set.
            CurveSet& set = out[WordTokenizer::NextWord(text, at)];
            set.kind = WordTokenizer::NextWord(text, at)[0];
            for (std::string t = WordTokenizer::NextWord(text, at); !t.empty() && t != "EndCurves";
                 t = WordTokenizer::NextWord(text, at)) {
                // Points come in threes, T and two values, which keeps the three vectors the same
                // length, as FillCurve expects.
                set.T.push_back(Number(t));
                set.first.push_back(Number(WordTokenizer::NextWord(text, at)));
                set.second.push_back(Number(WordTokenizer::NextWord(text, at)));
            }
        }
        return out;
    }();
    return sets;
}

void FillCurve(KYRCurve& curve, const std::vector<double>& T, const std::vector<double>& y, const char* method)
{
    for (size_t i = 0; i < T.size(); ++i) curve.addpoint(T[i], y[i]);
    curve.SetExtrapolation("LINEAR", "LINEAR");
    curve.BuildInterpolation(method);
}

}  // namespace

EnthalpyRange::EnthalpyRange() { std::fill(a, a + kCoefficients, -12321.0); }
GibbsRange::GibbsRange() { std::fill(b, b + kCoefficients, -12321.0); }

// The codes 0 to 2 equal the phase types a caller asks for, so selection compares them directly.
// The match is exact: a lower-case letter or an empty word gives -12321.
int FormationPhaseCode(const std::string& text)
{
    if (text == "G") return 0;
    if (text == "L") return 1;
    if (text == "S") return 2;
    return -12321;
}

std::string_view G2DatabaseText() { return std::string_view(kG2Text, sizeof(kG2Text) - 1); }

FormationData& ReadFormationData(FormationData& data) { return ReadFormationDataText(data, G2DatabaseText()); }

FormationData& ReadFormationDataText(FormationData& data, std::string_view view)
{
    const std::string text(view);
    size_t at = 0;
    auto next = [&] { return WordTokenizer::NextWord(text, at); };
    // The pointer survives growth of data.components because each record sits in its own
    // allocation.
    FormationComponent* component = nullptr;
    for (std::string word = next(); !word.empty(); word = next()) {
        if (word == "BeginVersion") {
            data.version = std::atoi(next().c_str());
        } else if (word == "BeginComponent") {
            data.components.push_back(std::make_unique<FormationComponent>());
            component = data.components.back().get();
            component->name = next();
            component->key = next();
            component->flag = next() == "Y";
            component->sourceTag = next();
        } else if (word == "BeginFormation") {
            for (std::string key = next(); !key.empty() && key != "EndFormation"; key = next()) {
                FormationTerm term;
                term.key = key;
                term.coefficient = Number(next());
                term.phaseText = next();
                term.phaseCode = FormationPhaseCode(term.phaseText);
                if (component != nullptr) component->formation.push_back(std::move(term));
            }
        } else if (word == "BeginPhase") {
            EnthalpyPhase phase;
            phase.name = next();
            phase.phaseText = next();
            phase.code = FormationPhaseCode(phase.phaseText);
            phase.value = Number(next());
            if (component == nullptr) continue;
            // One phase record of the text feeds both lists. Pushing the twins together keeps
            // their indices equal, which SelectEnthalpyRange needs when it applies a phase index
            // found among the Gibbs phases to the enthalpy phases. The copy has to come before
            // phase is moved from.
            GibbsPhase twin;
            twin.name = phase.name;
            twin.phaseText = phase.phaseText;
            twin.code = phase.code;
            twin.value = phase.value;
            component->enthalpyPhases.push_back(std::move(phase));
            component->gibbsPhases.push_back(std::move(twin));
        } else if (word == "BeginRangeH") {
            EnthalpyRange range;
            ReadRange(range, range.a, EnthalpyRange::kCoefficients, text, at);
            if (component != nullptr && !component->enthalpyPhases.empty())
                component->enthalpyPhases.back().ranges.push_back(range);
        } else if (word == "BeginRangeG") {
            GibbsRange range;
            ReadRange(range, range.b, GibbsRange::kCoefficients, text, at);
            if (component != nullptr && !component->gibbsPhases.empty())
                component->gibbsPhases.back().ranges.push_back(range);
        }
    }
    data.componentCount = static_cast<int>(data.components.size());
    for (auto& c : data.components) {
        for (FormationTerm& term : c->formation) {
            // The first component with the key wins. An index left at -12321 makes Component()
            // return null, and a formation sum over that term then gives no value.
            term.componentIndex = -12321;
            for (int k = 0; k < data.componentCount; ++k)
                if (data.components[static_cast<size_t>(k)]->key == term.key) {
                    term.componentIndex = k;
                    break;
                }
        }
    }
    for (auto& c : data.components) {
        ComputePhaseRangeLimits(*c);
        LoadBuiltInFormationCurves(*c);
    }
    return data;
}

void ComputePhaseRangeLimits(FormationComponent& component)
{
    for (GibbsPhase& p : component.gibbsPhases) SetLimits(p);
    for (EnthalpyPhase& p : component.enthalpyPhases) SetLimits(p);
}

void LoadBuiltInFormationCurves(FormationComponent& component)
{
    const CurveRow* row = nullptr;
    for (const CurveRow& r : kCurveRows)
        if (component.key == r.key) row = &r;
    if (row == nullptr) return;
    const auto& sets = BuiltInCurveSets();
    const auto found = sets.find(row->key);
    // A curve set the data file does not carry leaves the ranges in charge.
    if (found == sets.end() || found->second.T.size() < 2) return;
    const CurveSet& set = found->second;
    // Kind F replaces the formation sums at any temperature. Kind T serves gas enthalpy and
    // entropy from highTLimit up: for key 7727-37-9 the ranges hold below 3000 K and the curves
    // take over at 3000 K.
    if (row->kind == 'F') {
        FillCurve(component.formationEnthalpyCurve, set.T, set.first, "LINEAR");
        FillCurve(component.formationGibbsCurve, set.T, set.second, "LINEAR");
        component.hasFormationCurves = 1;
    } else {
        FillCurve(component.highTEnthalpyCurve, set.T, set.first, "CUBIC");
        FillCurve(component.highTEntropyCurve, set.T, set.second, "CUBIC");
        component.hasHighTCurves = 1;
        component.highTLimit = row->highTLimit;
    }
}
