/*
 * Turns the compiled-in species text into a G2Database in two stages. ReadText first walks the
 * words once, opening a component, phase or range at each Begin word and filling the one opened
 * last, so nested blocks must follow their owner. Once all components are known, it links
 * formation entries to component indices by CAS text and records each phase's temperature extents.
 * Words it does not know are passed over, and an empty word ends the text.
 */
#include "reactions/G2Database.h"

#include <cmath>
#include <cstdlib>

#include "foundation/CLocale.h"
#include "foundation/WordTokenizer.h"
#include "models/idealgas/GasificationFormationData.h"

namespace {

constexpr char kG2Text[] =
#include "g2_database.inc"
    ;

// An unknown code gives -12321, the value the database fields hold while unset.
int StateCode(const std::string& word)
{
    if (word == "G") return 0;
    if (word == "L") return 1;
    if (word == "S") return 2;
    return -12321;
}

// A word that is not a number reads as 0.
double Number(const std::string& word)
{
    const char* end = nullptr;
    const double value = tov::CStrtod(word.c_str(), &end);
    return end == word.c_str() ? 0.0 : value;
}

}  // namespace

double G2EnthalpyRange::Evaluate(double T) const { return SpeciesEnthalpyForm(c, T); }

double G2GibbsRange::Evaluate(double T) const { return SpeciesGibbsForm(c, T); }

// Without ranges the indices stay -1 and the limits keep their 1e38 start values. Ranges 300 to
// 1000 and 1000 to 3000, in that order, give lowestIndex 0 and highestIndex 1.
template <class Range>
void G2Phase<Range>::FindRangeExtents()
{
    lowestTmin = 1e38;
    highestTmax = -1e38;
    lowestIndex = highestIndex = -1;
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].Tmax() > highestTmax) {
            highestTmax = ranges[i].Tmax();
            highestIndex = static_cast<int>(i);
        }
        if (ranges[i].Tmin() < lowestTmin) {
            lowestTmin = ranges[i].Tmin();
            lowestIndex = static_cast<int>(i);
        }
    }
}

// The member body is in this source file, so both forms are instantiated here for other sources to
// link against.
template struct G2Phase<G2EnthalpyRange>;
template struct G2Phase<G2GibbsRange>;

void BuildG2FormationCurves(G2Component&) {}

std::string_view G2Database::BuiltInText() { return std::string_view(kG2Text, sizeof(kG2Text) - 1); }

G2Database& G2Database::Read(G2Database& database) { return ReadText(database, BuiltInText()); }

G2Database& G2Database::ReadText(G2Database& database, std::string_view view)
{
    const std::string text(view);
    size_t at = 0;
    auto next = [&] { return WordTokenizer::NextWord(text, at); };
    G2Component* component = nullptr;
    for (std::string word = next(); !word.empty(); word = next()) {
        if (word == "BeginVersion") {
            database.version = std::atoi(next().c_str());
        } else if (word == "BeginComponent") {
            database.components.emplace_back();
            component = &database.components.back();
            component->name = next();
            component->cas = next();
            component->flag = next() == "Y";
            component->source = next();
        } else if (word == "BeginFormation") {
            // The empty-word test ends the loop when EndFormation is missing. Entries ahead of any
            // component are read and dropped.
            for (std::string w = next(); !w.empty() && w != "EndFormation"; w = next()) {
                G2FormationEntry entry;
                entry.cas = w;
                entry.coefficient = Number(next());
                entry.state = StateCode(next());
                if (component != nullptr) component->formation.push_back(entry);
            }
        } else if (word == "BeginPhase" && component != nullptr) {
            const std::string name = next();
            const int state = StateCode(next());
            const double density = Number(next());
            // Both phases are added together so that one index names the same phase in both lists;
            // later range blocks go to the last pair.
            component->enthalpyPhases.emplace_back();
            component->gibbsPhases.emplace_back();
            for (auto* p : {&component->enthalpyPhases.back().name, &component->gibbsPhases.back().name}) *p = name;
            component->enthalpyPhases.back().state = component->gibbsPhases.back().state = state;
            component->enthalpyPhases.back().density = component->gibbsPhases.back().density = density;
        } else if (word == "BeginRangeH" && component != nullptr && !component->enthalpyPhases.empty()) {
            G2EnthalpyRange range;
            // Takes 14 coefficients, then Tmin and Tmax.
            for (double& v : range.c) v = Number(next());
            component->enthalpyPhases.back().ranges.push_back(range);
        } else if (word == "BeginRangeG" && component != nullptr && !component->gibbsPhases.empty()) {
            G2GibbsRange range;
            for (double& v : range.c) v = Number(next());
            component->gibbsPhases.back().ranges.push_back(range);
        }
    }
    database.componentCount = static_cast<int>(database.components.size());
    for (G2Component& c : database.components) {
        for (G2FormationEntry& e : c.formation) {
            // Linking waits for the whole text because an entry may name a component that comes
            // later. The first component with the same CAS wins, and -12321 marks one that is
            // absent.
            e.component = -12321;
            for (size_t k = 0; k < database.components.size(); ++k)
                if (database.components[k].cas == e.cas) {
                    e.component = static_cast<int>(k);
                    break;
                }
        }
        for (auto& p : c.enthalpyPhases) p.FindRangeExtents();
        for (auto& p : c.gibbsPhases) p.FindRangeExtents();
    }
    for (G2Component& c : database.components) BuildG2FormationCurves(c);
    return database;
}
