#pragma once
// Plain-text renderings of a compound record: the export of every variable
// with its value and source, and the creation information of a hypothetical
// compound.
#include <ctime>
#include <ostream>
#include <string>

class TOVFSStructureVariable;
class TOVPureComponent;
struct CompoundCreationSpec;

// Appends the export text (date line, then the string, structure, long and
// double variables with their counts) to out, dated now.
void ExportCompoundData(const TOVPureComponent& compound, std::ostream& out);
// The same, dated at when (local time).
void ExportCompoundData(const TOVPureComponent& compound, std::ostream& out, std::time_t when);

// Group list of a structure variable: "2*Group1 + Group15"; "" for no groups.
std::string FormatStructureGroups(const TOVFSStructureVariable& variable);

struct CreationInfoText {
    std::string text;
    // True when the creation request supplied a "CreationInfo" text itself.
    bool given = false;
};

// The text stored in a hypothetical compound's "CreationInfo" variable.
CreationInfoText BuildCreationInfoText(const CompoundCreationSpec& spec);
