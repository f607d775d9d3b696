/*
 * Keeps the one shared species table and the helpers that read it. While the library loads, the
 * built-in text is parsed into the table and each entry is then finished in place; weights,
 * formulas and the name list are worked out from the entries at each call, so they follow later
 * edits.
 */
#include "models/gaswater/gasification/GasificationSpecies.h"

#include "foundation/CLocale.h"

namespace {

const bool kLoaded = (LoadGasificationSpecies(), true);

}  // namespace

std::vector<GasificationSpecies>& GasificationSpeciesTable()
{
    // A function-local static is built on first use, so it exists when kLoaded fills it during
    // static initialization.
    static std::vector<GasificationSpecies> table;
    return table;
}

void LoadGasificationSpecies()
{
    std::vector<GasificationSpecies>& table = GasificationSpeciesTable();
    table = ElementOxideTable::Load(ElementOxideTable::BuiltInText());
    ResolveSpeciesElementWeights(table);
}

void ResolveSpeciesElementWeights(std::vector<GasificationSpecies>& species)
{
    for (GasificationSpecies& s : species) {
        for (char& c : s.name)
            if (c == '_') c = ' ';
        for (SpeciesElement& e : s.elements) {
            const double w = ElementOxideTable::AtomicWeight(e.symbol);
            if (w != -1.0) e.atomicWeight = w;
        }
    }
}

double SpeciesMolecularWeight(const GasificationSpecies& species)
{
    double mw = 0.0;
    for (const SpeciesElement& e : species.elements) mw += e.atomicWeight * e.count;
    return mw;
}

std::string SpeciesFormulaText(const GasificationSpecies& species)
{
    std::string text;
    for (const SpeciesElement& e : species.elements) {
        text += e.symbol;
        // A count of 1.5 prints as 1, while 0.5 prints no digit at all.
        if (e.count > 1.0) text += tov::CFormat("%d", static_cast<int>(e.count));
    }
    return text;
}

int GasificationSpeciesCount() { return static_cast<int>(GasificationSpeciesTable().size()); }

// A negative index turns into a huge size_t, so at() throws for it just as for one past the end.
GasificationSpecies& GasificationSpeciesAt(int i) { return GasificationSpeciesTable().at(static_cast<size_t>(i)); }

std::string SpeciesNameList()
{
    std::string list;
    for (const GasificationSpecies& s : GasificationSpeciesTable()) list += s.name + ";";
    return list;
}
