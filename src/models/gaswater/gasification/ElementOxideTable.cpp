/*
 * Holds constant tables of elements and their oxides, and parses species records from text. The
 * accessors hand out pointers to static arrays, so callers neither free them nor outlive them. The
 * arrays fall into two groups with different element orders, and an index is valid only within its
 * own group. Load works on whatever text it is given, the built-in one included, and does not
 * check symbols against the tables; AtomicWeight is the lookup by symbol.
 */
#include "models/gaswater/gasification/ElementOxideTable.h"

#include <cstdlib>
#include <string>

#include "foundation/CLocale.h"
#include "foundation/WordTokenizer.h"

namespace {

// The included file has to expand to string literals, since it forms the initialiser of this
// array.
constexpr char kText[] =
#include "element_oxide_table.inc"
    ;

// Shares its order with kWeights alone. Calcium is index 30 here but 9 in the name and oxide
// tables, which place calcium, magnesium and phosphorus right after potassium. The closing "q"
// ends searches.
const char* const kSymbols[] = {"C",  "H",  "O",  "N",  "S",  "Cl", "Li", "Na", "K",  "Sc", "Ti",
                                "V",  "Cr", "Th", "Fe", "Mo", "Si", "Al", "As", "Ga", "Se", "Cd",
                                "Mn", "Pb", "Sn", "Cu", "Ni", "Zn", "Mg", "P",  "Ca", "q"};
// Parallel to kSymbols, with -1.0 beside the closing "q". A new element needs an entry at the same
// place in both.
const double kWeights[] = {12.0107, 1.00794, 15.9994, 14.00674, 32.066,   35.4527,   6.941,  22.98977,
                           39.0983, 44.95591, 47.867, 50.9415,  51.9961,  232.038,   55.845, 95.94,
                           28.0855, 26.981538, 74.9216, 69.723, 78.96,    112.411,   54.938049, 207.2,
                           118.71,  63.546,  58.6934, 65.39,    24.305,   30.973761, 40.078, -1.0};
// Sets the order that kOxideNames, kFactors and kOxygenCounts follow, so these four must be edited
// together.
const char* const kElementNames[] = {
    "gCARBON",    "HYDROGEN",   "OXYGEN",   "NITROGEN",  "SULFUR",    "CHLORINE",    "gLITHIUM", "gSODIUM",
    "gPOTASSIUM", "gCALCIUM",   "gMAGNESIUM", "gPHOSPHOROUS", "gSCANDIUM", "gTITANIUM", "gVANADIUM", "gCHROMIUM",
    "gTHORIUM",   "gIRON",      "gMOLYBDENUM", "gSILICON", "gALUMINUM",  "gARSENIC",    "gGALLIUM", "gSELENIUM",
    "gCADMIUM",   "gMANGANESE", "gLEAD",    "gTIN",      "gCOPPER",   "gNICKEL",     "gZINC",    "q"};
const char* const kOxideNames[] = {"CARBON DIOXIDE",
                                   "WATER",
                                   "",
                                   "NITROGEN DIOXIDE",
                                   "SULFUR DIOXIDE",
                                   "CHLORINE MONOXIDE",
                                   "gDILITHIUM OXIDE",
                                   "gDISODIUM OXIDE",
                                   "gDIPOTASSIUM OXIDE",
                                   "gCALCIUM OXIDE",
                                   "gMAGNESIUM OXIDE",
                                   "gDIPHOSPHOROUS PENTOXIDE",
                                   "gSCANDIUM(III) TRIOXIDE",
                                   "gTITANIUM DIOXIDE",
                                   "gVANADIUM(V) OXIDE",
                                   "gCHROMIUM(III) TRIOXIDE",
                                   "gTHORIUM DIOXIDE",
                                   "gDIIRON TRIOXIDE",
                                   "gMOLYBDENUM(IV) OXIDE",
                                   "gSILICON DIOXIDE",
                                   "gALUMINUM OXIDE",
                                   "gDIARSENIC OXIDE",
                                   "gGALLIUM(III) TRIOXIDE",
                                   "gSELENIUM DIOXIDE",
                                   "gCADMIUM OXIDE",
                                   "gMANGANESE OXIDE",
                                   "gLEAD OXIDE",
                                   "gTIN OXIDE",
                                   "gCOPPER OXIDE",
                                   "gNICKEL OXIDE",
                                   "gZINC OXIDE",
                                   "q"};
// Moles of oxide formed per mole of element atoms. Iron, index 17, has 0.5 here and 3 oxygens
// below, as in Fe2O3, so one atom binds 1.5 oxygens. There is no entry for the closing "q", so a
// loop must stop before index 31.
const double kFactors[] = {1.0, 0.5, 0.0, 1.0, 1.0, 0.5, 0.5, 0.5, 0.5, 1.0, 1.0, 0.5, 0.5, 1.0, 0.5, 0.5,
                           1.0, 0.5, 1.0, 1.0, 0.5, 0.5, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
// Oxygen atoms per oxide molecule. Oxygen itself, index 2, has no oxide and carries -1, with a
// factor of 0 above.
const int kOxygenCounts[] = {2, 1, -1, 2, 2, 1, 1, 1, 1, 1, 1, 5, 3, 2, 5, 3,
                             2, 3, 2, 2, 3, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1};

}  // namespace

const char* const* ElementOxideTable::Symbols() { return kSymbols; }
const double* ElementOxideTable::AtomicWeights() { return kWeights; }
const char* const* ElementOxideTable::ElementNames() { return kElementNames; }
const char* const* ElementOxideTable::OxideNames() { return kOxideNames; }
const double* ElementOxideTable::OxideFactors() { return kFactors; }
const int* ElementOxideTable::OxideOxygenCounts() { return kOxygenCounts; }
// The length leaves out the literal's terminating null, which would otherwise become part of the
// text.
std::string_view ElementOxideTable::BuiltInText() { return std::string_view(kText, sizeof(kText) - 1); }

// Linear, case-sensitive search: "Ca" stops at index 30 and returns 40.078. An unknown symbol, or
// "q" itself, returns -1.0, which callers must test before using it as a weight.
double ElementOxideTable::AtomicWeight(const std::string& symbol)
{
    for (int i = 0; std::string(kSymbols[i]) != "q"; ++i)
        if (symbol == kSymbols[i]) return kWeights[i];
    return -1.0;
}

// Each record is a name, a formation enthalpy, then symbol and count pairs closed by "q". For
// example, "A -5 C 1 O 2 q" gives one record with two elements. All reads advance the same
// position, so their order is the format.
std::vector<GasificationSpecies> ElementOxideTable::Load(std::string_view view)
{
    const std::string text(view);
    size_t at = 0;
    std::vector<GasificationSpecies> records;
    for (std::string name = WordTokenizer::NextWord(text, at); !name.empty();
         name = WordTokenizer::NextWord(text, at)) {
        GasificationSpecies record;
        record.name = name;
        record.formationEnthalpy = tov::CStrtod(WordTokenizer::NextWord(text, at).c_str());
        // Without the closing "q" the next record's name would be read as a symbol. If the text
        // ends first, the record is still stored with the elements read so far.
        for (std::string symbol = WordTokenizer::NextWord(text, at); !symbol.empty() && symbol != "q";
             symbol = WordTokenizer::NextWord(text, at)) {
            SpeciesElement e;
            e.symbol = symbol;
            e.count = tov::CStrtod(WordTokenizer::NextWord(text, at).c_str());
            record.elements.push_back(e);
        }
        records.push_back(std::move(record));
    }
    return records;
}
