#pragma once
// What the families of oil commands share: the dispatch table they add their
// words to and the look-ups of the oil and assay named by the first words.
#include <string>
#include <unordered_map>

#include "foundation/CLocale.h"
#include "oil/OilManager.h"
#include "oil/OilText.h"
#include "tovpkg.h"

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

// A sub-word (collection, item, mode, type) that the command does not know
// is a reported failure naming it, never the earlier command's answer.
inline bool UnknownWord(OilManager& m, const char* what, const std::string& word)
{
    m.resultText = std::string("Unknown ") + what + " " + word + " in " + m.Token(0);
    m.MarkFailure();
    return true;
}

// Each family adds its words to the interpreter's table.
void AddAssayCommands(CommandTable& table);
void AddBlendCommands(CommandTable& table);
void AddRangeSetCommands(CommandTable& table);
void AddDistributionCommands(CommandTable& table);

}  // namespace oilcommands
