#pragma once
// The element and oxide records of the gasification calculations (name,
// formation enthalpy in J/mol, formula) parsed once from the compiled text,
// and the fixed element tables: symbols with atomic weights, and element
// names with the oxide each forms and the oxide amount per element.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ElementOxideRecord {
    std::string name;
    double value = 0.0;
    struct Element {
        std::string symbol;
        double count = 0.0;
        double weight = 0.0;
    };
    std::vector<Element> elements;
};

class ElementOxideTable {
public:
    static constexpr int kElementCount = 31;

    // The records of the built-in text (parsed and finished on first use).
    static const std::vector<ElementOxideRecord>& Records();
    // Parses a text of records (name, number, symbol-count pairs, "q").
    static std::vector<ElementOxideRecord> Load(std::string_view text);
    // Underscores in names become blanks; atomic weights are attached.
    static void Finish(std::vector<ElementOxideRecord>& records);

    // Fixed tables, 31 entries each in element order.
    static const char* const* Symbols();       // ends with "q"
    static const double* AtomicWeights();      // ends with -1.0
    static const char* const* ElementNames();  // ends with "q"
    static const char* const* OxideNames();    // ends with "q"; "" for oxygen
    static const double* OxideFactors();
    // -1.0 for a symbol outside the table.
    static double AtomicWeight(const std::string& symbol);
};
