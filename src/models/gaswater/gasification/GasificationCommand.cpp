#include "models/gaswater/gasification/GasificationCommand.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/InputRules.h"
#include "models/gaswater/gasification/GasificationSpecies.h"

namespace {

constexpr char kUnknownAshComposition[] =
    "gIRON;48.0;CHLORINE;3.0;gALUMINUM OXIDE;6.0;gMAGNESIUM;3.0;gSILICON DIOXIDE;34.0;gDISODIUM OXIDE;6.0";
constexpr double kWaterGasFormation = -241826.0;
constexpr double kWaterLiquidFormation = -285830.0;
// Heat of condensation per kmol of water formed, higher to lower heating value.
constexpr double kCondensation = 44004.0;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The first word of the text and the position just after it.
std::string FirstWord(const std::string& text, size_t& end)
{
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    end = start;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return text.substr(start, end - start);
}

// The tokens between ";" separators; empty tokens are dropped.
std::vector<std::string> SplitAtSemicolons(const std::string& text)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start <= text.size()) {
        size_t stop = text.find(';', start);
        if (stop == std::string::npos) stop = text.size();
        if (stop > start) tokens.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return tokens;
}

int FindSpecies(const std::string& name)
{
    const auto& table = GasificationSpeciesTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return static_cast<int>(i);
    return -1;
}

// The element row of an element species (by name), -1 for other species.
int ElementRowOfSpecies(const std::string& name)
{
    for (int i = 0; i < ElementOxideTable::kElementCount; ++i)
        if (name == ElementOxideTable::ElementNames()[i]) return i;
    return -1;
}

// The element row whose element species is made of the symbol alone.
int ElementRowOfSymbol(const std::string& symbol)
{
    const auto& table = GasificationSpeciesTable();
    for (int i = 0; i < ElementOxideTable::kElementCount; ++i) {
        const int s = FindSpecies(ElementOxideTable::ElementNames()[i]);
        if (s >= 0 && table[static_cast<size_t>(s)].elements.size() == 1 &&
            table[static_cast<size_t>(s)].elements[0].symbol == symbol)
            return i;
    }
    return -1;
}

// The combustion product species of an element row, -1 when it has none.
int ProductSpecies(int row)
{
    if (row < 0) return -1;
    const char* product = ElementOxideTable::OxideNames()[row];
    return product[0] == '\0' ? -1 : FindSpecies(product);
}

void ClearAmounts()
{
    for (GasificationSpecies& s : GasificationSpeciesTable()) s.amount = s.moles = 0.0, s.present = false;
}

void SetWaterFormation(double value)
{
    const int water = FindSpecies("WATER");
    if (water >= 0) GasificationSpeciesTable()[static_cast<size_t>(water)].formationEnthalpy = value;
}

std::string E(double v) { return tov::CFormat("%14.7e", v); }

// A value that is not a finite number; the request fails with the text.
class RefusedValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The real of a key's value: a number, finite, and at least lowest (with
// above: more than lowest), else the request fails naming the key.
double KeyValue(const std::string& key, const std::string& text, double lowest = -HUGE_VAL, bool above = false)
{
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) throw RefusedValue(key + " has no value");
    const char* end = nullptr;
    const double v = tov::CStrtod(text.c_str(), &end);
    while (end != text.c_str() && IsBlank(*end)) ++end;
    if (end == text.c_str() || *end != '\0')
        throw RefusedValue(tov::input_rules::Refusal(key, text, "is not a number"));
    if (const std::string fault = tov::input_rules::FiniteFault(v); !fault.empty())
        throw RefusedValue(tov::input_rules::Refusal(key, text, fault));
    if (above && !(v > lowest)) throw RefusedValue(tov::input_rules::Refusal(key, text, "must be above 0"));
    if (v < lowest) throw RefusedValue(tov::input_rules::Refusal(key, text, "must not be negative"));
    return v;
}

// The command word as a message shows it, cut to a readable length.
std::string ShownWord(const std::string& word)
{
    constexpr size_t kShown = 40;
    return word.size() > kShown ? word.substr(0, kShown) + "..." : word;
}

std::string PseudoProperties(const std::string& rest, GasificationCaller& caller)
{
    auto& table = GasificationSpeciesTable();
    ClearAmounts();
    double MW = 0.0, HV = 0.0;
    bool higher = false, weighed = false;
    const std::vector<std::string> tokens = SplitAtSemicolons(rest);
    const auto value = [&](size_t& i) { return ++i < tokens.size() ? tokens[i] : std::string(); };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& key = tokens[i];
        // The blank between the command word and the first ";" is no key.
        if (key.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        if (key == "MW") {
            MW = KeyValue(key, value(i), 0.0, true);
            weighed = true;
        } else if (key == "LHV" || key == "HHV") {
            // A heating value is the heat the fuel gives off: never negative.
            HV = KeyValue(key, value(i), 0.0);
            higher = key == "HHV";
            SetWaterFormation(kWaterGasFormation);
        } else if (key == "UnknownAsh") {
            // Its value is not used, but a key without one is a cut request.
            if (value(i).find_first_not_of(" \t\r\n") == std::string::npos) throw RefusedValue(key + " has no value");
        } else if (key == "OxygenBalanceStyle") {
            const std::string text = value(i);
            const double style = KeyValue(key, text);
            if (const std::string fault = tov::input_rules::IndexFault(style, INT_MIN, INT_MAX); !fault.empty())
                throw RefusedValue(tov::input_rules::Refusal(key, text, fault));
            caller.oxygenBalanceStyle = static_cast<int>(style);
        } else if (const int s = FindSpecies(key); s >= 0) {
            GasificationSpecies& sp = table[static_cast<size_t>(s)];
            sp.amount = KeyValue(key, value(i), 0.0);
            const double mw = SpeciesMolecularWeight(sp);
            sp.moles = mw > 0.0 ? sp.amount / mw : 0.0;
            sp.present = sp.moles > 0.0;
        } else {
            throw RefusedValue("Key \"" + ShownWord(key) + "\" is not known");
        }
    }
    // Every number of the answer scales with the molecular weight.
    if (!weighed) throw RefusedValue("MW is missing");

    // Element balance and products enthalpy of the species given.
    std::vector<SpeciesElement> atoms;
    double Cprod = 0.0;
    for (const GasificationSpecies& sp : table) {
        if (!(sp.moles > 0.0)) continue;
        for (const SpeciesElement& e : sp.elements) {
            SpeciesElement* slot = nullptr;
            for (SpeciesElement& a : atoms)
                if (a.symbol == e.symbol) slot = &a;
            if (slot == nullptr) {
                atoms.push_back({e.symbol, e.atomicWeight, 0.0});
                slot = &atoms.back();
            }
            slot->count += sp.moles * e.count;
        }
        const int row = ElementRowOfSpecies(sp.name);
        const int product = ProductSpecies(row);
        if (row >= 0 && product >= 0)
            Cprod += ElementOxideTable::OxideFactors()[row] * sp.moles *
                     table[static_cast<size_t>(product)].formationEnthalpy;
        else
            Cprod += sp.moles * sp.formationEnthalpy;
    }

    // Per mole of pseudo-component; a balance without mass scales nothing.
    double mass = 0.0, hydrogen = 0.0;
    for (const SpeciesElement& a : atoms) {
        mass += a.atomicWeight * a.count;
        if (a.symbol == "H") hydrogen = a.count;
    }
    const double D = mass > 0.0 ? MW / mass : 0.0;
    for (SpeciesElement& a : atoms) a.count *= D;
    Cprod *= D;
    const double water = D * hydrogen * 0.5;
    if (higher) HV -= kCondensation * water;
    const double Hx = Cprod + HV - (2001.85 * MW - 10.0 * 106.0 * MW - 1104.0 * MW - 106.0 * MW - 897.85 * 1.3 * MW);

    // Combustion products and the oxygen they need.
    struct Product {
        int species;
        double moles;
    };
    std::vector<Product> products;
    double s = 0.0;
    for (const SpeciesElement& a : atoms) {
        if (a.symbol == "O") {
            s -= a.count;
            continue;
        }
        const int row = ElementRowOfSymbol(a.symbol);
        const int product = ProductSpecies(row);
        if (product < 0) continue;
        const double n = a.count * ElementOxideTable::OxideFactors()[row];
        products.push_back({product, n});
        s += ElementOxideTable::OxideOxygenCounts()[row] * n;
    }

    std::string out;
    out += tov::CFormat("%14.7e;0.0;0.0;0.0;0.0;200.0;5000.0;", -38.0);
    out += tov::CFormat("%14.7e;0.0;0.0;0.0;0.0;200.0;5000.0;", MW);
    out += tov::CFormat("%14.7e;0.0;0.0;0.0;%7.2f;%7.2f;", MW, 1196.0, 2300.0);
    out += tov::CFormat("%14.7e;0.0;0.0;%7.2f;%7.2f;", 1.3 * MW, 200.0, 1196.0);
    out += E(1060.0 * MW) + ";" + E(5000.0) + ";" + E(0.0) + ";" + E(200.0) + ";" + E(5000.0) + ";";
    out += E(1196.0) + ";" + E(106.0 * MW) + ";" + E(2300.0) + ";" + E(Hx) + ";" + E(1400.0) + ";";
    out += tov::CFormat("%d;", static_cast<int>(atoms.size()));
    for (const SpeciesElement& a : atoms) out += a.symbol + ";" + E(a.count) + ";";
    out += tov::CFormat("%d;", static_cast<int>(products.size()));
    for (const Product& p : products) {
        const GasificationSpecies& sp = table[static_cast<size_t>(p.species)];
        out += sp.name + ";" + SpeciesFormulaText(sp) + ";" + E(p.moles) + ";" + E(SpeciesMolecularWeight(sp)) + ";";
    }
    out += E(0.5 * s) + ";";
    out += E(HV);

    ClearAmounts();
    SetWaterFormation(kWaterLiquidFormation);
    return out;
}

}  // namespace

bool GasificationCommand(std::string& result, std::string& status, GasificationCaller& caller,
                         const std::string& command)
{
    size_t end = 0;
    const std::string word = FirstWord(command, end);
    if (word == "GETSPECIESFORTABLE") {
        result = SpeciesNameList();
        status = "OK";
    } else if (word == "GETASHLIST") {
        result = "UnknownAsh;";
        status = "OK";
    } else if (word == "GETASHCOMPOSITION") {
        size_t next = 0;
        const std::string ash = FirstWord(command.substr(end), next);
        if (ash != "UnknownAsh") {
            // The marker stays the text hosts look for; the code tells the failure too.
            result = "-12321";
            status = "Error";
            return false;
        }
        result = kUnknownAshComposition;
    } else if (word == "CALCULATEPSEUDOPROPERTIES") {
        try {
            result = PseudoProperties(command.substr(end), caller);
        } catch (const RefusedValue& refusal) {
            ClearAmounts();
            result = refusal.what();
            status = "Error";
            return false;
        }
        status = "OK";
    } else {
        result = word.empty() ? std::string("No gasification command is given")
                              : "Gasification command \"" + ShownWord(word) + "\" was not found";
        status = "Error";
        return false;
    }
    return true;
}

long RunGasificationCharacterization(std::string& result, std::string& status, const std::string& command)
{
    try {
        GasificationCaller caller;
        return GasificationCommand(result, status, caller, command) ? 0 : -1;
    } catch (...) {
        // A request that raised leaves no amounts behind for the next one.
        ClearAmounts();
        return -1;
    }
}
