#pragma once
// Speciation definition texts of the nine amines, potassium carbonate and
// piperazine, in the order the amine model parses them.
#include <string>

struct AmineDefinitionText {
    const char* name;  // short name: MEA, DEA, TEA, DGA, MDEA, DIPA, AMP, K2CO3, PIP
    const char* text;
};

inline constexpr int kAmineDefinitionTextCount = 9;
extern const AmineDefinitionText kAmineDefinitionTexts[kAmineDefinitionTextCount];

// The text of a short name; null when there is none.
const char* AmineDefinitionTextOf(const std::string& name);
