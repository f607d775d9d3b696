#pragma once
// What the families of oil commands share: the dispatch table they add their
// words to and the look-ups of the oil and assay named by the first words.
#include <string>
#include <unordered_map>

#include "foundation/CLocale.h"
#include "oil/OilManager.h"

namespace oilcommands {

using Handler = bool (*)(OilManager&);
using CommandTable = std::unordered_map<std::string, Handler>;

inline bool Ok(OilManager& m, std::string result)
{
    m.resultText = std::move(result);
    m.statusText = "OK";
    return true;
}

inline KYROilNode& OilAt(OilManager& m, int word) { return *m.oils[static_cast<size_t>(m.FindOil(m.Token(word)))]; }

struct AssayAt {
    int oil;
    int assay;
    KYRAssay& record;
};

// The assay named by words 2 of the oil named by word 1.
inline AssayAt Assay(OilManager& m)
{
    const int oil = m.FindOil(m.Token(1));
    const int assay = m.FindAssay(oil, m.Token(2));
    return {oil, assay, *m.oils[static_cast<size_t>(oil)]->assays[static_cast<size_t>(assay)]};
}

inline std::string Where(OilManager& m) { return "(" + m.Token(1) + "," + m.Token(2) + ")"; }

// A word read as a whole number (an index into a list).
inline int IndexWord(const std::string& word) { return static_cast<int>(tov::CAtol(word.c_str())); }

// Each family adds its words to the interpreter's table.
void AddAssayCommands(CommandTable& table);
void AddBlendCommands(CommandTable& table);
void AddRangeSetCommands(CommandTable& table);
void AddDistributionCommands(CommandTable& table);

}  // namespace oilcommands
