#pragma once
// The species text of the gasification calculations (name with underscores
// for blanks, formation enthalpy in kJ/kmol, element symbol and count pairs,
// "q"; 65 records) and the fixed element tables: symbols with atomic
// weights, and per element species its combustion product, the product
// moles per atom and the oxygen atoms per product.
#include <string>
#include <string_view>
#include <vector>

struct SpeciesElement {
    std::string symbol;
    double atomicWeight = 0.0;
    double count = 0.0;  // in a request's element balance: an amount of atoms
};

struct GasificationSpecies {
    std::string name;
    double formationEnthalpy = 0.0;
    std::vector<SpeciesElement> elements;
    double amount = 0.0;  // mass amount of the current request
    double moles = 0.0;
    bool present = false;
};

class ElementOxideTable {
public:
    static constexpr int kElementCount = 31;

    // The built-in species text.
    static std::string_view BuiltInText();
    // Parses a text of records (name, number, symbol-count pairs, "q"); names
    // and weights as the text has them.
    static std::vector<GasificationSpecies> Load(std::string_view text);

    // Fixed tables, 31 entries each. Symbols and weights in symbol order:
    static const char* const* Symbols();   // ends with "q"
    static const double* AtomicWeights();  // ends with -1.0
    // In the order of the element species of the text:
    static const char* const* ElementNames();   // ends with "q"
    static const char* const* OxideNames();     // ends with "q"; "" for oxygen
    static const double* OxideFactors();        // product moles per atom
    static const int* OxideOxygenCounts();      // oxygen atoms per product; -1 for oxygen
    // -1.0 for a symbol outside the table.
    static double AtomicWeight(const std::string& symbol);
};
