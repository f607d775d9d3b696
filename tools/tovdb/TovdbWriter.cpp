/*
 * Turns a folder of tab-separated source tables into the database files of the library.
 * WriteTovDatabase reads the tables, numbers the fields with BuildDictionary and builds compound
 * entries under those numbers. The CAS numbers of these compounds then filter the pair tables
 * while the XML texts are built in memory. Output starts only after the texts are complete and
 * both data checks have passed. Each XML file is written with a key derived from its own name, and
 * the constants file receives the list of names and keys. Failures travel up as false with the
 * reason in error.
 */
#include "TovdbWriter.h"
#include "FormationCheck.h"
#include "VapourPressureCheck.h"
#include "TsvTable.h"

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

#include "compounds/DatabaseWriter.h"
#include "compounds/KYRIndexedDatabase.h"
#include "compounds/MappingVocabulary.h"
#include "foundation/CLocale.h"
#include "platform/PathUtils.h"

namespace tov {
namespace {

using platform::JoinPath;

using Row = std::vector<std::string>;

using Table = TsvTable;

// A negative result means the header lacks the name. It must be tested before it indexes a row,
// unless there are no rows to index.
int Column(const Table& table, const char* name) { return table.Column(name); }

// Works one character at a time, so the ampersand of an inserted entity is not escaped again:
// "a<b&c" becomes "a&lt;b&amp;c". The apostrophe stays as it is, which is enough because the text
// goes between tags and not into attributes.
std::string XmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Only the text is escaped. The name goes into both tags unchanged, so callers must pass a valid
// XML name. An empty text still gives an opening and a closing tag.
void AppendElement(std::string& xml, const char* name, const std::string& text)
{
    xml += '<';
    xml += name;
    xml += '>';
    xml += XmlEscape(text);
    xml += "</";
    xml += name;
    xml += '>';
}

// Keywords may carry characters an XML name cannot ("LiquidDensity@298").
std::string ElementName(const std::string& keyword)
{
    std::string name;
    for (char c : keyword) {
        // Explicit ranges keep the result independent of the locale. "LiquidDensity@298" becomes
        // "LiquidDensityAt298", and each byte outside the ranges, apart from '@', becomes one
        // underscore.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (plain) name += c;
        else if (c == '@') name += "At";
        else name += '_';
    }
    // An XML name may be neither empty nor start with a digit, so "2ndCoefficient" becomes
    // "F2ndCoefficient".
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name.insert(0, "F");
    return name;
}

// ReaderFormatXml declares a keyword found neither here nor in IsLongField as VT_R8, so a new text
// column has to be added to this set. "Synonym" is listed in the singular because BuildDictionary
// replaces the column "Synonyms" with that field.
bool IsTextField(const std::string& keyword)
{
    static const std::set<std::string> texts = {"Name",  "Formula",      "CASN",           "ChemicalFamily",
                                                "Notes", "Owner",        "CreationInfo",   "UNIFACStructure",
                                                "Alias", "Synonym"};
    return texts.count(keyword) != 0;
}

// Consulted after IsTextField, so a keyword that both accept is declared as text.
bool IsLongField(const std::string& keyword)
{
    if (keyword == "IdentificationNumber") return true;
    for (const char* name : MappingLongNames())
        if (keyword == name) return true;
    return false;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The length test comes first because the sizes are unsigned: with a text shorter than the
    // suffix the subtraction would wrap to a huge position and compare would throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Unit and unit type of a numeric column, as the source table's README states them.
std::pair<std::string, std::string> UnitOf(const std::string& k)
{
    // The first match wins, so exact names must stand before the suffix rules that would also
    // catch them. "LiquidDensity@298" has to reach its kg/m3 line before the "@298" rule, which
    // would give it kJ/kmol.
    if (k == "MinP" || k == "MaxP" || k == "CriticalPressure") return {"kPa", "Pressure"};
    if (k == "MinT" || k == "MaxT" || k == "NormalBoilingPoint" || k == "CriticalTemperature" ||
        k == "LiquidDensityRefT" || EndsWith(k, "Tmin") || EndsWith(k, "Tmax") || EndsWith(k, "Tc"))
        return {"K", "Temperature"};
    if (k == "MolecularWeight") return {"kg/kmol", "MolecularWeight"};
    if (k == "CriticalVolume" || k == "WilsonMolarVolume") return {"m3/kmol", "MolarVolume"};
    if (k == "StandardLiquidDensity" || k == "LiquidDensity@298" || k == "RackettLiquidDensityA")
        return {"kg/m3", "MassDensity"};
    // Of the formation curves only the A coefficient is listed, as it alone has the unit of the
    // result; B and C also carry powers of the temperature and fall through to the empty pair.
    if (EndsWith(k, "@298") || k == "EnthalpyOfCombustionAt298" || k == "IdealGasEnthalpyOfFormationA" ||
        k == "IdealGasGibbsFreeEnergyOfFormationA")
        return {"kJ/kmol", "MolarEnthalpy"};
    if (k == "Poly5IdealGasCpA") return {"kJ/(kmol K)", "MolarHeatCapacity"};
    // Text fields and columns without a rule end here. Their dictionary records still have Unit
    // and UnitType elements, both empty.
    return {"", ""};
}

// Links the number under which a value is stored in a compound's details to the table column it
// comes from. ReaderFormatXml publishes the same number, so both outputs must be built from the
// same list.
struct FieldDef {
    std::string keyword;
    std::int32_t position = -1;
    int column = -1;  // -1: not a column of the table
};

// The order fixes positions 0 to 4. BuildCompounds puts these five into named members of the entry
// and relies on "position < 5" to keep them out of the details, so the length, the order and that
// test belong together.
constexpr const char* kIndexedKeywords[5] = {"Name", "CASN", "Formula", "Alias", "IdentificationNumber"};

// Numbers the fields without gaps: the five indexed keywords, then the other columns in header
// order, then Synonym, then mapped names not yet present. With the header Name, CASN, Formula,
// IdentificationNumber, CriticalPressure, Synonyms, CriticalPressure gets 5, Synonym 6 and the
// first added name 7. Inserting a column therefore shifts later positions, and the dictionary and
// the compound database must come from the same run.
std::vector<FieldDef> BuildDictionary(const Table& table)
{
    std::vector<FieldDef> fields;
    // All five are entered even when the table lacks one, such as Alias; its column is then -1 and
    // its position stays reserved.
    for (std::int32_t i = 0; i < 5; ++i) fields.push_back({kIndexedKeywords[i], i, Column(table, kIndexedKeywords[i])});
    std::int32_t next = 5;
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        const std::string& name = table.header[c];
        // This column holds several values in one cell. BuildCompounds splits it and stores each
        // piece under the Synonym field added below.
        if (name == "Synonyms") continue;
        bool indexed = false;
        for (const char* k : kIndexedKeywords) indexed = indexed || name == k;
        if (!indexed) fields.push_back({name, next++, static_cast<int>(c)});
    }
    fields.push_back({"Synonym", next++, -1});
    // Every name a package maps gets an entry, so that a user database can
    // carry it; names without a column stay absent from the compounds.
    auto known = [&fields](const char* name) {
        // The list is captured by reference, so names appended during the loop below are seen too,
        // and a name that occurs in two mapping lists gets one entry.
        for (const FieldDef& f : fields)
            if (f.keyword == name) return true;
        return false;
    };
    for (std::span<const char* const> names : {MappingStringNames(), MappingLongNames(), MappingDoubleNames()})
        for (const char* name : names)
            if (!known(name)) fields.push_back({name, next++, -1});
    return fields;
}

// Writes one record per field in dictionary order. A field without a column gets its record like
// the others, since the column number plays no part here.
std::string ReaderFormatXml(const std::vector<FieldDef>& fields)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ReaderFormats>\n";
    for (const FieldDef& f : fields) {
        xml += "<ReaderFormat>";
        AppendElement(xml, "Position", std::to_string(f.position));
        AppendElement(xml, "TovKeyword", f.keyword);
        AppendElement(xml, "Field", ElementName(f.keyword));
        const char* format = IsTextField(f.keyword) ? "VT_BSTR" : IsLongField(f.keyword) ? "VT_I4" : "VT_R8";
        AppendElement(xml, "Format", format);
        const auto unit = UnitOf(f.keyword);
        AppendElement(xml, "Unit", unit.first);
        AppendElement(xml, "UnitType", unit.second);
        xml += "</ReaderFormat>\n";
    }
    xml += "</ReaderFormats>\n";
    return xml;
}

// Cuts at semicolons, trims spaces and drops blank pieces: "ethyl alcohol; EtOH;; " gives "ethyl
// alcohol" and "EtOH". Only the space character is trimmed, so a name keeps its inner spaces and
// any other white space.
std::vector<std::string> SplitSynonyms(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // With no semicolon left, end becomes the text size and start moves one past it, which ends
    // the loop. An empty text makes one pass and yields nothing.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string s = text.substr(start, end - start);
        const std::size_t b = s.find_first_not_of(' ');
        const std::size_t e = s.find_last_not_of(' ');
        if (b != std::string::npos) out.push_back(s.substr(b, e - b + 1));
        start = end + 1;
    }
    return out;
}

// Appends one entry per table row. When it fails, compounds may already hold the rows before the
// bad one, so the caller must discard them.
bool BuildCompounds(const Table& table, const std::vector<FieldDef>& fields,
                    std::vector<IndexedCompoundEntry>& compounds, std::string& error)
{
    const int name = Column(table, "Name"), casn = Column(table, "CASN"), formula = Column(table, "Formula"),
              id = Column(table, "IdentificationNumber"), synonyms = Column(table, "Synonyms");
    // These four are read from every row without another test, hence the refusal here. Alias and
    // Synonyms are optional and are tested where they are used.
    if (name < 0 || casn < 0 || formula < 0 || id < 0) {
        error = "compounds.tsv lacks one of the columns Name, CASN, Formula, IdentificationNumber";
        return false;
    }
    const int alias = Column(table, "Alias");
    // Synonyms have no column of their own in the dictionary, so their number is looked up by
    // keyword. BuildDictionary adds that field in every case, so the search succeeds for its
    // lists.
    std::int32_t synonymId = -1;
    for (const FieldDef& f : fields)
        if (f.keyword == "Synonym") synonymId = f.position;
    std::set<std::string> seenCas, seenNames;
    for (const Row& row : table.rows) {
        // The set insertions both test and record the row, and they run only when the earlier
        // conditions hold. CAS number and name must each be unique over the whole table, compared
        // as exact text. Pairs refer to compounds by CAS number, so a repeated one would make them
        // ambiguous.
        if (row[name].empty() || row[casn].empty() || !seenCas.insert(row[casn]).second ||
            !seenNames.insert(row[name]).second) {
            error = "compounds.tsv: empty or repeated Name/CASN at " + row[name] + " " + row[casn];
            return false;
        }
        IndexedCompoundEntry entry;
        entry.name = row[name];
        entry.casn = row[casn];
        entry.formula = row[formula];
        entry.alias = alias >= 0 ? row[alias] : std::string();
        entry.idNumber = row[id];
        for (const FieldDef& f : fields) {
            // Positions below 5 are already in the entry's members. A blank cell leaves no detail
            // at all, so an unknown value stays absent instead of turning into 0.
            if (f.position < 5 || f.column < 0 || row[f.column].empty()) continue;
            entry.details.emplace_back(f.position, row[f.column]);
        }
        // Each synonym becomes a detail of its own, so one field number can occur several times in
        // the same entry.
        if (synonyms >= 0)
            for (const std::string& s : SplitSynonyms(row[synonyms])) entry.details.emplace_back(synonymId, s);
        compounds.push_back(std::move(entry));
    }
    return true;
}

// Accepts a cell only when the parser consumes it to the end, so "0.012" passes while "0.012x" and
// an empty cell fail. The callers use just the result and write the cell's own text to the XML,
// which keeps the digits exactly as the table gives them.
bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty()) return false;
    const char* end = nullptr;
    value = CStrtod(text.c_str(), &end);
    return end != nullptr && *end == '\0';
}

// One kij definition of three symmetric panes; pairs (columns CAS1, CAS2,
// kij, Source) go into pane 0, panes 1 and 2 stay 0. A null table writes
// the definition without pairs.
bool KijXml(const char* matrixName, const char* tableName, const char* note, const Table* table,
            const std::set<std::string>& shipped, std::string& xml, std::string& error)
{
    // The empty table has to outlive the reference bound to it, hence the static. Its column
    // lookups give negative numbers that are never used, because there are no rows to loop over.
    static const Table kNoPairs;
    const Table& pairs = table != nullptr ? *table : kNoPairs;
    const int cas1 = Column(pairs, "CAS1"), cas2 = Column(pairs, "CAS2"), kij = Column(pairs, "kij"),
              source = Column(pairs, "Source");
    // Source is not required; without it each pair gets an empty Bibliography element.
    if (table != nullptr && (cas1 < 0 || cas2 < 0 || kij < 0)) {
        error = std::string(tableName) + " lacks one of the columns CAS1, CAS2, kij";
        return false;
    }
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BinaryDatabase>\n<KijDefinition>";
    AppendElement(xml, "Name", matrixName);
    AppendElement(xml, "NumbPanes", "3");
    AppendElement(xml, "PaneNames", "Aij Bij Cij");
    AppendElement(xml, "Note", note);
    // Type 1 goes with panes whose two directions are equal, as the pairs below are written;
    // DirectedPairXml writes 0 because its directions may differ.
    for (const char* sym : {"SymType1", "SymType2", "SymType3"}) AppendElement(xml, sym, "1");
    xml += "</KijDefinition>\n";
    std::int32_t id = 0;
    for (const Row& row : pairs.rows) {
        double value = 0.0;
        // The number is tested before the pair is filtered, so a bad cell stops the build even in
        // a pair that would have been left out.
        if (!ParseNumber(row[kij], value)) {
            error = std::string(tableName) + ": kij of " + row[cas1] + " " + row[cas2] + " is not a number";
            return false;
        }
        // A pair of a compound we do not ship could never be matched.
        if (!shipped.count(row[cas1]) || !shipped.count(row[cas2])) continue;
        const std::string& k = row[kij];
        xml += "<Binary>";
        // The count rises only for pairs that are written, so the IDs run 1, 2, 3 without gaps
        // where rows were skipped.
        AppendElement(xml, "ID", std::to_string(++id));
        AppendElement(xml, "Type1", "CASN");
        AppendElement(xml, "Type2", "CASN");
        AppendElement(xml, "Name1", row[cas1]);
        AppendElement(xml, "Name2", row[cas2]);
        // Both directions get the same cell text. A kij of 0.0123 gives aij = aji = 0.0123, and
        // the four elements of panes 1 and 2 are 0.
        AppendElement(xml, "aij", k);
        AppendElement(xml, "aji", k);
        for (const char* zero : {"bij", "bji", "cij", "cji"}) AppendElement(xml, zero, "0");
        AppendElement(xml, "Bibliography", source >= 0 ? row[source] : std::string());
        xml += "</Binary>\n";
    }
    xml += "</BinaryDatabase>\n";
    return true;
}

// A data set with its panes and no pairs.
std::string EmptyPairSetXml(const char* name, int panes, const char* paneNames, int symmetry)
{
    // The number of panes and the names in paneNames are not compared with each other, so the
    // caller must keep them in step, such as 4 with "A0 A1 A2 alpha".
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BinaryDatabase>\n<KijDefinition>";
    AppendElement(xml, "Name", name);
    AppendElement(xml, "NumbPanes", std::to_string(panes));
    AppendElement(xml, "PaneNames", paneNames);
    AppendElement(xml, "Note", "no pairs: every pair takes the default of its class");
    // Every pane gets its own SymType element, numbered from 1, all with the same value.
    for (int k = 1; k <= panes; ++k)
        AppendElement(xml, ("SymType" + std::to_string(k)).c_str(), std::to_string(symmetry));
    xml += "</KijDefinition>\n</BinaryDatabase>\n";
    return xml;
}

// Returns false in every case, so a caller can set the message and leave in one statement.
bool Fail(std::string& error, const std::string& text)
{
    error = text;
    return false;
}

// One group file: a record of the given kind per row, each element taken
// from its column. Blank cells were made explicit by the data generator; a
// blank reaching here is refused, since the reader would otherwise keep the
// value of the row before.
bool GroupXml(const Table& table, const char* tableName, const char* kind,
              std::initializer_list<std::pair<const char*, const char*>> fields, bool textBlanksAllowed,
              std::string& xml, std::string& error)
{
    // Columns are looked up once, before any row, and keep the order of the given fields, which is
    // also the order of the elements in each record. The element name and the column name may
    // differ: the JPCRD-531 element is filled from AtomicWeight.
    std::vector<std::pair<const char*, int>> columns;
    for (const auto& [element, column] : fields) {
        const int c = Column(table, column);
        if (c < 0) return Fail(error, std::string(tableName) + " lacks the column " + column);
        columns.emplace_back(element, c);
    }
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Groups>\n";
    for (const Row& row : table.rows) {
        xml += '<';
        xml += kind;
        xml += '>';
        for (const auto& [element, c] : columns) {
            const std::string& cell = row[static_cast<std::size_t>(c)];
            double value = 0.0;
            // The element's name decides its kind: names containing "Str" or "Name", and "Symbol",
            // are text and the rest must be numbers. SubName is text while SubGroup is numeric. A
            // new text element has to fit this test or its cells will be refused as numbers.
            const bool text = std::string_view(element).find("Str") != std::string_view::npos ||
                              std::string_view(element).find("Name") != std::string_view::npos ||
                              std::string_view(element) == "Symbol";
            // A blank numeric cell also fails here, because ParseNumber refuses empty text;
            // textBlanksAllowed has no effect on numbers. The first cell of the row identifies it
            // in the message.
            if (!text && !ParseNumber(cell, value))
                return Fail(error, std::string(tableName) + ": " + element + " is not a number in row " + row[0]);
            // The permission covers all text elements of the table, not just the one that needs
            // it.
            if (text && cell.empty() && !textBlanksAllowed)
                return Fail(error, std::string(tableName) + ": empty " + element + " in row " + row[0]);
            AppendElement(xml, element, cell);
        }
        xml += "</";
        xml += kind;
        xml += ">\n";
    }
    xml += "</Groups>\n";
    return true;
}

bool HenryXml(const Table& table, const std::set<std::string>& shipped, std::string& xml, std::string& error);

// A directed pair table (CAS1, CAS2, then one column per pane value of the
// (CAS1, CAS2) direction) as one binary record per unordered pair, the
// reverse direction from the row (CAS2, CAS1). A direction without its row
// is written as the missing marker, which the class's pair defaults fill.
bool DirectedPairXml(const char* matrixName, const char* tableName, const char* note, const Table& table,
                     const std::vector<std::pair<const char*, const char*>>& panes, const std::set<std::string>& shipped,
                     std::string& xml, std::string& error)
{
    const int cas1 = Column(table, "CAS1"), cas2 = Column(table, "CAS2"), source = Column(table, "Source");
    if (cas1 < 0 || cas2 < 0) return Fail(error, std::string(tableName) + " lacks the column CAS1 or CAS2");
    std::vector<int> valueColumns;
    std::string paneNames;
    // The order of the panes matters: the k-th one is written to the k-th element pair of
    // kElements further down, whatever its name. Alphaij as fourth pane therefore lands in dij and
    // dji.
    for (const auto& [paneName, column] : panes) {
        if (column != nullptr) {
            const int c = Column(table, column);
            if (c < 0) return Fail(error, std::string(tableName) + " lacks the column " + column);
            valueColumns.push_back(c);
        } else {
            valueColumns.push_back(-1);  // a pane the table does not fill: 0
        }
        paneNames += (paneNames.empty() ? "" : " ") + std::string(paneName);
    }
    // Keyed by direction, so the reverse of a pair is a simple lookup. The pointers refer to rows
    // inside the table, which must not change while the map is in use.
    std::map<std::pair<std::string, std::string>, const Row*> directed;
    for (const Row& row : table.rows) {
        // As in KijXml, every row has to hold numbers, including rows that the next test leaves
        // out.
        for (int c : valueColumns) {
            double value = 0.0;
            if (c >= 0 && !ParseNumber(row[static_cast<std::size_t>(c)], value))
                return Fail(error, std::string(tableName) + ": value of " + row[cas1] + " " + row[cas2] + " is not a number");
        }
        // Both compounds must be shipped. If the same direction occurs twice, the later row
        // replaces the earlier one.
        if (shipped.count(row[cas1]) && shipped.count(row[cas2])) directed[{row[cas1], row[cas2]}] = &row;
    }
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BinaryDatabase>\n<KijDefinition>";
    AppendElement(xml, "Name", matrixName);
    AppendElement(xml, "NumbPanes", std::to_string(panes.size()));
    AppendElement(xml, "PaneNames", paneNames);
    AppendElement(xml, "Note", note);
    // At most four SymType elements are written, each 0 because the two directions of a pair are
    // independent values.
    for (std::size_t k = 1; k <= panes.size() && k <= 4; ++k) AppendElement(xml, ("SymType" + std::to_string(k)).c_str(), "0");
    xml += "</KijDefinition>\n";
    // Each entry names the forward and the reverse element of one pane. There are five, which is
    // why the loop over the panes below also stops at 5.
    static const char* const kElements[][2] = {{"aij", "aji"}, {"bij", "bji"}, {"cij", "cji"}, {"dij", "dji"}, {"lij", "lji"}};
    std::int32_t id = 0;
    // The map iterates in the text order of the CAS numbers, so records and IDs follow that order
    // and not the order of the table.
    for (const auto& [key, row] : directed) {
        const auto& [a, b] = key;
        const auto reverse = directed.find({b, a});
        // With both directions present, the key whose first CAS number sorts lower writes the
        // record and the other is skipped. A direction that stands alone is written as it is, even
        // when its first number sorts higher.
        if (reverse != directed.end() && b < a) continue;  // written with (b, a)
        const Row* back = reverse != directed.end() ? reverse->second : nullptr;
        xml += "<Binary>";
        AppendElement(xml, "ID", std::to_string(++id));
        AppendElement(xml, "Type1", "CASN");
        AppendElement(xml, "Type2", "CASN");
        AppendElement(xml, "Name1", a);
        AppendElement(xml, "Name2", b);
        // Given one row with bij = 300 and no reverse row, pane Bij becomes bij = 300 and bji =
        // -12321, while an unfilled pane gives 0 both ways. The marker is thus used only where the
        // table has a column but not the direction.
        for (std::size_t k = 0; k < valueColumns.size() && k < 5; ++k) {
            const int c = valueColumns[k];
            AppendElement(xml, kElements[k][0], c >= 0 ? (*row)[static_cast<std::size_t>(c)] : "0");
            AppendElement(xml, kElements[k][1],
                          c < 0 ? "0" : (back != nullptr ? (*back)[static_cast<std::size_t>(c)] : "-12321"));
        }
        // The source text is taken from the forward row, also when the reverse values come from
        // another row.
        AppendElement(xml, "Bibliography", source >= 0 ? (*row)[static_cast<std::size_t>(source)] : std::string());
        xml += "</Binary>\n";
    }
    xml += "</BinaryDatabase>\n";
    return true;
}

// Henry pairs (solute CAS1, solvent CAS2, ln(H/kPa) = A + B/T + C ln T + D T)
// in the two-pane layout: pane 0 (i, j) = B, (j, i) = C; pane 1 (i, j) = D, (j, i) = A.
bool HenryXml(const Table& table, const std::set<std::string>& shipped, std::string& xml, std::string& error)
{
    const int cas1 = Column(table, "CAS1"), cas2 = Column(table, "CAS2"), a = Column(table, "A"), b = Column(table, "B"),
              c = Column(table, "C"), d = Column(table, "D"), source = Column(table, "Source");
    // All four coefficients are required; only Source may be lacking.
    if (cas1 < 0 || cas2 < 0 || a < 0 || b < 0 || c < 0 || d < 0)
        return Fail(error, "henry_pairs.tsv lacks one of the columns CAS1, CAS2, A, B, C, D");
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BinaryDatabase>\n<KijDefinition>";
    AppendElement(xml, "Name", "KYRHenry");
    AppendElement(xml, "NumbPanes", "2");
    AppendElement(xml, "PaneNames", "Aij Bij");
    AppendElement(xml, "Note", "ln(H/kPa) = h0(i,j)/T + h0(j,i) ln T + h1(i,j) T + h1(j,i), solute i, solvent j, T in K");
    // Type 0 is essential here: the two directions of a pane hold different coefficients of the
    // same equation, not two values of one quantity.
    AppendElement(xml, "SymType1", "0");
    AppendElement(xml, "SymType2", "0");
    xml += "</KijDefinition>\n";
    std::int32_t id = 0;
    for (const Row& row : table.rows) {
        double v = 0.0;
        // Checked for every row before the filter on shipped compounds, so a bad cell is reported
        // wherever it stands.
        for (int col : {a, b, c, d})
            if (!ParseNumber(row[static_cast<std::size_t>(col)], v))
                return Fail(error, "henry_pairs.tsv: value of " + row[cas1] + " " + row[cas2] + " is not a number");
        if (!shipped.count(row[cas1]) || !shipped.count(row[cas2])) continue;
        xml += "<Binary>";
        AppendElement(xml, "ID", std::to_string(++id));
        AppendElement(xml, "Type1", "CASN");
        AppendElement(xml, "Type2", "CASN");
        AppendElement(xml, "Name1", row[cas1]);
        AppendElement(xml, "Name2", row[cas2]);
        // A row with A = 10, B = -1500, C = 0.5 and D = 0.001 becomes aij = -1500, aji = 0.5, bij
        // = 0.001 and bji = 10. Swapping any two would still give a valid file but a different
        // equation, so this must agree with the note written above.
        AppendElement(xml, "aij", row[b]);
        AppendElement(xml, "aji", row[c]);
        AppendElement(xml, "bij", row[d]);
        AppendElement(xml, "bji", row[a]);
        AppendElement(xml, "Bibliography", source >= 0 ? row[source] : std::string());
        xml += "</Binary>\n";
    }
    xml += "</BinaryDatabase>\n";
    return true;
}

}  // namespace

// The key depends on the file name alone, so repeated calls agree. WriteTovDatabase relies on
// this: it stores the keys in a list and later derives some of them again by name.
std::string TovdbFileKey(std::string_view fileName)
{
    // FNV-1a of a salted file name; the salt is bumped until the key's bytes
    // XOR to a non-zero byte, since a zero fold would leave the file plain.
    for (std::uint32_t salt = 0;; ++salt) {
        std::uint64_t hash = 1469598103934665603ull;
        const std::string seed = "tovdb/" + std::to_string(salt) + "/" + std::string(fileName);
        // Bytes are taken as unsigned so that one above 127 does not spread its sign over the
        // upper bits of the hash. The multiplication wraps modulo 2^64, which is defined for
        // unsigned types.
        for (unsigned char c : seed) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        // Zero padding keeps the key at 16 hexadecimal digits even when the hash has leading
        // zeros.
        std::string key = CFormat("%016llx", static_cast<unsigned long long>(hash));
        unsigned char fold = 0;
        // Equal digits cancel in pairs, so a key of sixteen equal digits would fold to 0 and the
        // next salt would be tried.
        for (unsigned char c : key) fold ^= c;
        if (fold != 0) return key;
    }
}

// Works in three stages: read the tables, build and check everything in memory, then write. A
// failure in the first two leaves the output folder untouched; a failed write stops the run with
// the earlier files already in place.
bool WriteTovDatabase(const std::string& sourceFolder, const std::string& outputFolder, std::string& error)
{
    Table compounds, pairs, srkPairs, aprPairs, subgroups, interactions, joback, elements, nrtl, wilson, henry, uniquac;
    if (!ReadTsvTable(JoinPath(sourceFolder, "compounds.tsv"), compounds, error)) return false;
    if (!ReadTsvTable(JoinPath(sourceFolder, "pr_kij.tsv"), pairs, error)) return false;
    if (!ReadTsvTable(JoinPath(sourceFolder, "srk_kij.tsv"), srkPairs, error)) return false;
    if (!ReadTsvTable(JoinPath(sourceFolder, "apr_kij.tsv"), aprPairs, error)) return false;
    // Pairs each file name with the local table it fills, so the first table that cannot be read
    // ends the run with its own message.
    for (const auto& [file, table] : {std::pair<const char*, Table*>{"unifac_subgroups.tsv", &subgroups},
                                      {"unifac_interactions.tsv", &interactions}, {"joback_groups.tsv", &joback},
                                      {"elements.tsv", &elements}, {"nrtl_pairs.tsv", &nrtl},
                                      {"wilson_pairs.tsv", &wilson}, {"henry_pairs.tsv", &henry},
                                      {"uniquac_pairs.tsv", &uniquac}})
        if (!ReadTsvTable(JoinPath(sourceFolder, file), *table, error)) return false;

    // Built once and used twice: for the positions in the compound entries here and for the reader
    // format file at the end. The two would not match if the list changed in between.
    const std::vector<FieldDef> fields = BuildDictionary(compounds);
    std::vector<IndexedCompoundEntry> entries;
    if (!BuildCompounds(compounds, fields, entries, error)) return false;
    // Holds the CAS number of each compound that goes into the database. The pair builders leave
    // out a pair unless both of its numbers are in this set.
    std::set<std::string> shipped;
    for (const IndexedCompoundEntry& e : entries) shipped.insert(e.casn);
    std::string prXml, srkXml, rkXml, apiSrkXml, gpaXml, zsrkXml, aprXml;
    if (!KijXml("KYRPR", "pr_kij.tsv", "kij = Aij + Bij T + Cij / T, T in K; compounds by CAS number", &pairs,
                shipped, prXml, error))
        return false;
    if (!KijXml("KYRStdSRK", "srk_kij.tsv", "kij = Aij + Bij / T + Cij ln T, T in K; compounds by CAS number",
                &srkPairs, shipped, srkXml, error))
        return false;
    // The water Peng-Robinson set holds only pairs its estimator leaves at 0.
    if (!KijXml("KYRAPRKij", "apr_kij.tsv", "kij = Aij + Bij / T + Cij ln T, T in K; compounds by CAS number",
                &aprPairs, shipped, aprXml, error))
        return false;
    // The Redlich-Kwong family estimates nothing: every pair takes 0.
    if (!KijXml("KYRStdRK", "", "kij = Aij + Bij / T + Cij ln T, T in K; no pairs", nullptr, shipped, rkXml, error))
        return false;
    // Refinery SRK, Zudkevitch-Joffe SRK and natural-gas-liquids
    // Peng-Robinson: no open tables, every pair takes its family's estimate.
    if (!KijXml("KYRStdAPISRK", "", "kij = Aij + Bij / T + Cij ln T, T in K; no pairs", nullptr, shipped, apiSrkXml,
                error) ||
        !KijXml("KYRZSRK", "", "kij = Aij + Bij / T + Cij ln T, T in K; no pairs", nullptr, shipped, zsrkXml, error) ||
        !KijXml("KYRStdPRKij", "", "kij = Aij + Bij / T + Cij ln T, T in K; no pairs", nullptr, shipped, gpaXml, error))
        return false;

    // These are filled by the chains of calls below, which stop at the first failure, so a text is
    // complete only when its whole chain has succeeded.
    std::string elementXml, jobackXml, subgroupXml, interactionXml, nrtlXml, wilsonXml, wilsonTkXml, henryXml,
        excessXml, uniquacXml, margulesXml, margules4Xml, vanLaarXml, fattyXml;
    if (!GroupXml(elements, "elements.tsv", "Element", {{"ID", "ID"}, {"Symbol", "Symbol"}, {"JPCRD-531", "AtomicWeight"}},
                  false, elementXml, error) ||
        !GroupXml(joback, "joback_groups.tsv", "Joback",
                  {{"JobackID", "JobackID"}, {"GroupName", "GroupName"}, {"AtomicStr", "AtomicStr"}, {"Tc", "Tc"},
                   {"Pc", "Pc"}, {"Vc", "Vc"}, {"Tb", "Tb"}, {"Tf", "Tf"}, {"Hf", "Hf"}, {"Gf", "Gf"}, {"Cpa", "Cpa"},
                   {"Cpb", "Cpb"}, {"Cpc", "Cpc"}, {"Cpd", "Cpd"}},
                  false, jobackXml, error) ||
        // H2O and the Si groups have no Joback decomposition: an empty text.
        !GroupXml(subgroups, "unifac_subgroups.tsv", "UnifacGroups",
                  {{"ID", "SubGroup"}, {"SubGroup", "SubGroup"}, {"MainGroup", "MainGroup"}, {"MainName", "MainName"},
                   {"SubName", "SubName"}, {"Rvalue", "Rvalue"}, {"Qvalue", "Qvalue"}, {"AtomicStr", "AtomicStr"},
                   {"JobackStr", "JobackStr"}},
                  true, subgroupXml, error) ||
        // The model compares the pair's group numbers with MainGroup - 1.
        !GroupXml(interactions, "unifac_interactions.tsv", "UnifacBinary",
                  {{"id1", "index1"}, {"id2", "index2"}, {"aij", "aij"}, {"aji", "aji"}, {"bij", "bij"}, {"bji", "bji"},
                   {"cij", "cij"}, {"cji", "cji"}},
                  false, interactionXml, error))
        return false;
    // The tables fill only some panes. For NRTL, Bij and Alphaij come from columns while Aij and
    // Cij are 0. The sets without pairs pass a table that has just the two CAS columns, which
    // satisfies the header test and leaves the loop over rows empty.
    if (!DirectedPairXml("KYRNRTLIdeal", "nrtl_pairs.tsv",
                         "tau_ij = a_ij + b_ij / T + c_ij ln T, T in K, alpha_ij; compounds by CAS number", nrtl,
                         {{"Aij", nullptr}, {"Bij", "bij"}, {"Cij", nullptr}, {"Alphaij", "alphaij"}}, shipped, nrtlXml,
                         error) ||
        !DirectedPairXml("KYRWilsonIdeal", "wilson_pairs.tsv",
                         "Lambda_ij = V_j / V_i exp(a_ij + b_ij / T + c_ij ln T), T in K; compounds by CAS number", wilson,
                         {{"Aij", "aij"}, {"Bij", "bij"}, {"Cij", nullptr}}, shipped, wilsonXml, error) ||
        !DirectedPairXml("KYRWilsonTKIdeal", "",
                         "no pairs: every pair takes the UNIFAC estimate of its class", Table{{"CAS1", "CAS2"}, {}},
                         {{"Aij", nullptr}, {"Bij", nullptr}, {"Cij", nullptr}}, shipped, wilsonTkXml, error) ||
        !DirectedPairXml("sulfuriche", "", "no pairs: condensed NRTL excess enthalpy, every pair 0 by default",
                         Table{{"CAS1", "CAS2"}, {}},
                         {{"Aij", nullptr}, {"Bij", nullptr}, {"Cij", nullptr}, {"Alphaij", nullptr}}, shipped,
                         excessXml, error) ||
        !DirectedPairXml("KYRUNIQUACIdeal", "uniquac_pairs.tsv",
                         "tau_ij = exp(a_ij + b_ij / T + c_ij ln T), T in K; compounds by CAS number", uniquac,
                         {{"Aij", nullptr}, {"Bij", "bij"}, {"Cij", nullptr}}, shipped, uniquacXml, error) ||
        !DirectedPairXml("KYRMargulesIdeal", "", "no pairs: A_ij = a_ij + b_ij / T + c_ij ln T, the class defaults",
                         Table{{"CAS1", "CAS2"}, {}}, {{"Aij", nullptr}, {"Bij", nullptr}, {"Cij", nullptr}}, shipped,
                         margulesXml, error) ||
        !DirectedPairXml("KYRFattyAcid", "", "no pairs: A_ij = a_ij + b_ij / T + c_ij ln T, the class defaults",
                         Table{{"CAS1", "CAS2"}, {}}, {{"Aij", nullptr}, {"Bij", nullptr}, {"Cij", nullptr}}, shipped,
                         fattyXml, error) ||
        !DirectedPairXml("KYRMargules4Ideal", "", "no pairs: A_ij = a_ij + b_ij / T + c_ij ln T and D_ij, the class defaults",
                         Table{{"CAS1", "CAS2"}, {}},
                         {{"Aij", nullptr}, {"Bij", nullptr}, {"Cij", nullptr}, {"Dij", nullptr}}, shipped,
                         margules4Xml, error) ||
        !DirectedPairXml("KYRvanLaarIdeal", "", "no pairs: A_ij = a_ij + b_ij / T + c_ij ln T and D_ij, the class defaults",
                         Table{{"CAS1", "CAS2"}, {}},
                         {{"Aij", nullptr}, {"Bij", nullptr}, {"Cij", nullptr}, {"Dij", nullptr}}, shipped,
                         vanLaarXml, error) ||
        // Solute CAS1 in solvent CAS2: ln(H/kPa) = h0(i,j)/T + h0(j,i) ln T + h1(i,j) T + h1(j,i).
        !HenryXml(henry, shipped, henryXml, error))
        return false;
    // Nothing is written from a table whose vapour pressures or formation curves break the rule.
    if (!CheckVapourPressures(sourceFolder, error)) return false;
    // Reads compounds.tsv again from the source folder instead of using the table loaded above. It
    // must stay ahead of the first write, or a breach would be found with files already written.
    if (!CheckFormationCurves(sourceFolder, error)) return false;

    // The order is part of the contract: the reader format and four pair files use entries 0 to 4,
    // and emptySets below refers to entries by number. New files belong at the end, since an
    // insertion would give later files the key of another name.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {kTovdbReaderFormatFile, TovdbFileKey(kTovdbReaderFormatFile)},
        {kTovdbPengRobinsonFile, TovdbFileKey(kTovdbPengRobinsonFile)},
        {kTovdbSrkFile, TovdbFileKey(kTovdbSrkFile)},
        {kTovdbRedlichKwongFile, TovdbFileKey(kTovdbRedlichKwongFile)},
        {kTovdbWaterPengRobinsonFile, TovdbFileKey(kTovdbWaterPengRobinsonFile)},
        {kTovdbWaterDensityFile, TovdbFileKey(kTovdbWaterDensityFile)},
        {kTovdbMathiasDensityFile, TovdbFileKey(kTovdbMathiasDensityFile)},
        {kTovdbPengRobinsonHVFile, TovdbFileKey(kTovdbPengRobinsonHVFile)},
        {kTovdbUnifacElementsFile, TovdbFileKey(kTovdbUnifacElementsFile)},
        {kTovdbUnifacJobackFile, TovdbFileKey(kTovdbUnifacJobackFile)},
        {kTovdbUnifacGroupsFile, TovdbFileKey(kTovdbUnifacGroupsFile)},
        {kTovdbUnifacPairsFile, TovdbFileKey(kTovdbUnifacPairsFile)},
        {kTovdbNrtlFile, TovdbFileKey(kTovdbNrtlFile)},
        {kTovdbWilsonFile, TovdbFileKey(kTovdbWilsonFile)},
        {kTovdbWilsonTkFile, TovdbFileKey(kTovdbWilsonTkFile)},
        {kTovdbHenryFile, TovdbFileKey(kTovdbHenryFile)},
        {kTovdbCondensedExcessEnthalpyFile, TovdbFileKey(kTovdbCondensedExcessEnthalpyFile)},
        {kTovdbLeeKeslerFile, TovdbFileKey(kTovdbLeeKeslerFile)},
        {kTovdbLeeKeslerPlockerFile, TovdbFileKey(kTovdbLeeKeslerPlockerFile)},
        {kTovdbBwrFile, TovdbFileKey(kTovdbBwrFile)},
        {kTovdbBwrsFile, TovdbFileKey(kTovdbBwrsFile)},
        {kTovdbUniquacFile, TovdbFileKey(kTovdbUniquacFile)},
        {kTovdbMargulesFile, TovdbFileKey(kTovdbMargulesFile)},
        {kTovdbMargules4File, TovdbFileKey(kTovdbMargules4File)},
        {kTovdbVanLaarFile, TovdbFileKey(kTovdbVanLaarFile)},
        {kTovdbFattyAcidFile, TovdbFileKey(kTovdbFattyAcidFile)},
        {kTovdbApiSrkFile, TovdbFileKey(kTovdbApiSrkFile)},
        {kTovdbGpaPengRobinsonFile, TovdbFileKey(kTovdbGpaPengRobinsonFile)},
        {kTovdbZudkevitchJoffeFile, TovdbFileKey(kTovdbZudkevitchJoffeFile)},
        {kTovdbExtendedSrkFile, TovdbFileKey(kTovdbExtendedSrkFile)},
        {kTovdbElectrolyteAprFile, TovdbFileKey(kTovdbElectrolyteAprFile)},
        {kTovdbElectrolyteNrtlFile, TovdbFileKey(kTovdbElectrolyteNrtlFile)},
        {kTovdbSourFile, TovdbFileKey(kTovdbSourFile)},
        {kTovdbMargulesSourFile, TovdbFileKey(kTovdbMargulesSourFile)},
        {kTovdbSulfuricNrtlFile, TovdbFileKey(kTovdbSulfuricNrtlFile)},
        {kTovdbSulfuricVolumeFile, TovdbFileKey(kTovdbSulfuricVolumeFile)},
        {kTovdbSulfuricViscosityFile, TovdbFileKey(kTovdbSulfuricViscosityFile)},
        {kTovdbSulfuricConductivityFile, TovdbFileKey(kTovdbSulfuricConductivityFile)},
        {kTovdbSulfuricSurfaceTensionFile, TovdbFileKey(kTovdbSulfuricSurfaceTensionFile)},
        {kTovdbUreaUniquacFile, TovdbFileKey(kTovdbUreaUniquacFile)},
        {kTovdbUreaReactiveVolumeFile, TovdbFileKey(kTovdbUreaReactiveVolumeFile)},
        {kTovdbUrea5UniquacFile, TovdbFileKey(kTovdbUrea5UniquacFile)},
        {kTovdbUrea5lmUniquacFile, TovdbFileKey(kTovdbUrea5lmUniquacFile)},
        {kTovdbUrea5NrtlFile, TovdbFileKey(kTovdbUrea5NrtlFile)},
        {kTovdbUrea5ExcessEnthalpyFile, TovdbFileKey(kTovdbUrea5ExcessEnthalpyFile)},
        {kTovdbUrea5ExcessVolumeFile, TovdbFileKey(kTovdbUrea5ExcessVolumeFile)},
        {kTovdbTejaRiceViscosityFile, TovdbFileKey(kTovdbTejaRiceViscosityFile)},
        {kTovdbSimpleExcessVolumeFile, TovdbFileKey(kTovdbSimpleExcessVolumeFile)},
    };
    const auto out = [&](const char* name) { return JoinPath(outputFolder, name); };
    // The constants file gets the complete list, so a file that is written with a key but is not
    // in the list would have no key recorded there.
    if (!WritePhysCtesFile(out(kTovdbConstantsFile), keys)) return Fail(error, "cannot write " + out(kTovdbConstantsFile));
    if (!WriteKeyedXmlFile(out(kTovdbReaderFormatFile), ReaderFormatXml(fields), keys[0].second))
        return Fail(error, "cannot write " + out(kTovdbReaderFormatFile));
    // The compound database is the exception to the key per file name: it takes its key from
    // BuildDatabaseKey. The name passed has no extension; the message shows the two that belong to
    // it.
    if (!WriteIndexedDatabase(out(kTovdbPureDatabase), entries, BuildDatabaseKey()))
        return Fail(error, "cannot write " + out(kTovdbPureDatabase) + ".i/.d");
    // Entries 1 to 4 are used here by number, in the same order as they stand in keys.
    if (!WriteKeyedXmlFile(out(kTovdbPengRobinsonFile), prXml, keys[1].second))
        return Fail(error, "cannot write " + out(kTovdbPengRobinsonFile));
    if (!WriteKeyedXmlFile(out(kTovdbSrkFile), srkXml, keys[2].second))
        return Fail(error, "cannot write " + out(kTovdbSrkFile));
    if (!WriteKeyedXmlFile(out(kTovdbRedlichKwongFile), rkXml, keys[3].second))
        return Fail(error, "cannot write " + out(kTovdbRedlichKwongFile));
    if (!WriteKeyedXmlFile(out(kTovdbWaterPengRobinsonFile), aprXml, keys[4].second))
        return Fail(error, "cannot write " + out(kTovdbWaterPengRobinsonFile));
    // Describes the files that hold a definition and no pairs. The member key is an index into
    // keys and has to point at the entry for the same file: 5 is the sixth entry,
    // kTovdbWaterDensityFile. The panes count must likewise match the names listed in paneNames.
    const struct {
        const char* file;
        const char* name;
        int panes;
        size_t key;
        const char* paneNames;
        int symmetry;
    } emptySets[] = {{kTovdbWaterDensityFile, "KYRAPRDensity", 2, 5, "Aij Bij", 1},
                     {kTovdbMathiasDensityFile, "KYRMathiasDensity", 2, 6, "Aij Bij", 1},
                     {kTovdbPengRobinsonHVFile, "KYRPRHVAij", 4, 7, "A0 A1 A2 alpha", 0},
                     // The LKP and BWR defaults write a text of their own on (j, i).
                     {kTovdbLeeKeslerFile, "KYRLKkij", 3, 17, "Aij Bij Cij", 1},
                     {kTovdbLeeKeslerPlockerFile, "KYRLKPkij", 3, 18, "Aij Bij Cij", 0},
                     {kTovdbBwrFile, "KYRBWRSkij", 3, 19, "Aij Bij Cij", 0},
                     {kTovdbBwrsFile, "kyrbwrskij", 3, 20, "Aij Bij Cij", 0},
                     {kTovdbExtendedSrkFile, "KYRESRK", 5, 29, "Aij Bij Cij Eij Lij", 0},
                     {kTovdbElectrolyteAprFile, "KYRElectrolyteAPR", 3, 30, "Aij Bij Cij", 0},
                     {kTovdbElectrolyteNrtlFile, "KYRElectrolyteNRTL", 4, 31, "Aij Bij Cij Alphaij", 0},
                     {kTovdbSourFile, "kyrsour", 3, 32, "Aij Bij Cij", 0},
                     {kTovdbMargulesSourFile, "KYRMargulesSour", 3, 33, "Aij Bij Cij", 0},
                     {kTovdbSulfuricNrtlFile, "sulfuric", 4, 34, "Aij Bij Cij Alphaij", 0},
                     {kTovdbSulfuricVolumeFile, "sulfuricve", 4, 35, "Aij Bij Cij Alphaij", 0},
                     {kTovdbSulfuricViscosityFile, "sulfuricmie", 3, 36, "Aij Bij Cij", 0},
                     {kTovdbSulfuricConductivityFile, "sulfuricke", 3, 37, "Aij Bij Cij", 0},
                     {kTovdbSulfuricSurfaceTensionFile, "sulfuricsige", 3, 38, "Aij Bij Cij", 0},
                     {kTovdbUreaUniquacFile, "kyrurea", 3, 39, "Aij Bij Cij", 0},
                     {kTovdbUreaReactiveVolumeFile, "kyrrxnvol", 4, 40, "Aij Bij Cij Alphaij", 0},
                     {kTovdbUrea5UniquacFile, "kyrurea5", 3, 41, "Aij Bij Cij", 0},
                     {kTovdbUrea5lmUniquacFile, "kyrurea5lm", 3, 42, "Aij Bij Cij", 0},
                     {kTovdbUrea5NrtlFile, "kyrurea5l", 4, 43, "Aij Bij Cij Alphaij", 0},
                     {kTovdbUrea5ExcessEnthalpyFile, "kyrurea5he", 4, 44, "Aij Bij Cij Alphaij", 0},
                     {kTovdbUrea5ExcessVolumeFile, "kyrurea5ve", 4, 45, "Aij Bij Cij Alphaij", 0},
                     {kTovdbTejaRiceViscosityFile, "KYRTejaRiceViscosity", 2, 46, "Aij Bij", 0},
                     {kTovdbSimpleExcessVolumeFile, "KYRSimpleExcessVolume", 2, 47, "Aij Bij", 0}};
    // Each text is built just before it is written. These texts need no source table, so nothing
    // in them can fail the earlier checks.
    for (const auto& set : emptySets)
        if (!WriteKeyedXmlFile(out(set.file), EmptyPairSetXml(set.name, set.panes, set.paneNames, set.symmetry),
                               keys[set.key].second))
            return Fail(error, std::string("cannot write ") + out(set.file));
    // Refers to the finished texts by pointer, which avoids copying them; they are locals of this
    // function and live until it returns. These files fill the positions in keys that emptySets
    // passes over, 8 to 16 and 21 to 28.
    const std::pair<const char*, const std::string*> activity[] = {
        {kTovdbUnifacElementsFile, &elementXml}, {kTovdbUnifacJobackFile, &jobackXml},
        {kTovdbUnifacGroupsFile, &subgroupXml},  {kTovdbUnifacPairsFile, &interactionXml},
        {kTovdbNrtlFile, &nrtlXml},              {kTovdbWilsonFile, &wilsonXml},
        {kTovdbWilsonTkFile, &wilsonTkXml},      {kTovdbHenryFile, &henryXml},
        {kTovdbCondensedExcessEnthalpyFile, &excessXml}, {kTovdbUniquacFile, &uniquacXml},
        {kTovdbMargulesFile, &margulesXml},      {kTovdbMargules4File, &margules4Xml},
        {kTovdbVanLaarFile, &vanLaarXml},        {kTovdbFattyAcidFile, &fattyXml},
        {kTovdbApiSrkFile, &apiSrkXml},          {kTovdbGpaPengRobinsonFile, &gpaXml},
        {kTovdbZudkevitchJoffeFile, &zsrkXml}};
    // The key is derived from the name again instead of being taken by index, so the order of this
    // table is free. It equals the key stored in keys because TovdbFileKey gives one result per
    // name.
    for (std::size_t k = 0; k < std::size(activity); ++k)
        if (!WriteKeyedXmlFile(out(activity[k].first), *activity[k].second, TovdbFileKey(activity[k].first)))
            return Fail(error, std::string("cannot write ") + out(activity[k].first));
    return true;
}

}  // namespace tov
