/*
 * Builds two plain texts from compound data. ExportCompoundData collects the variables into one
 * string and writes it to the stream in a single step, using FormatStructureGroups for group
 * lists. BuildCreationInfoText works from a creation request instead, and either passes on a
 * supplied text or lists the request's pairs as "name = value" lines.
 */
#include "compounds/CompoundExportText.h"

#include "compounds/TOVPureComponent.h"
#include "foundation/CLocale.h"

namespace {

// Local date and time as the C library's ctime gives it, newline included.
std::string CTimeText(std::time_t when)
{
    std::tm local{};
    // asctime_r needs room for at least 26 characters.
    char buffer[64] = {};
    // On failure a bare newline stands in for the date, so the line structure of the export stays
    // the same.
    if (localtime_r(&when, &local) == nullptr || asctime_r(&local, buffer) == nullptr) return "\n";
    return buffer;
}

// Quotes inside the text are not escaped.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

std::string FormatStructureGroups(const TOVFSStructureVariable& variable)
{
    std::string text;
    for (size_t i = 0; i < variable.groups.size(); ++i) {
        const TOVStructureGroup& group = variable.groups[i];
        if (i > 0) text += " + ";
        // A count of one is left out: one of group 4 and three of group 7 give "Group4 +
        // 3*Group7".
        if (group.count != 1) text += tov::CFormat("%d*", group.count);
        text += tov::CFormat("Group%d", group.group);
    }
    return text;
}

void ExportCompoundData(const TOVPureComponent& compound, std::ostream& out)
{
    ExportCompoundData(compound, out, std::time(nullptr));
}

void ExportCompoundData(const TOVPureComponent& compound, std::ostream& out, std::time_t when)
{
    // Lines start with their newline rather than end with it. As the date brings its own, a blank
    // line follows it, and the export ends without a newline.
    std::string text = "\n\n$Export Compound Data : " + CTimeText(when);

    text += tov::CFormat("\n %d : Number of String Variables", compound.StringCount());
    for (int i = 0; i < compound.StringCount(); ++i) {
        const TOVFSStringVariable& v = compound.StringPropertyAt(i);
        text += "\n     " + Quoted(v.name) + " " + Quoted(v.value) + " " + Quoted(v.source);
    }

    text += tov::CFormat("\n %d : Number of Structure Variables", compound.StructureCount());
    for (int i = 0; i < compound.StructureCount(); ++i) {
        const TOVFSStructureVariable& v = compound.StructurePropertyAt(i);
        text += "\n     " + Quoted(v.name) + " " + Quoted(FormatStructureGroups(v)) + " " + Quoted(v.source);
    }

    text += tov::CFormat("\n %d : Number of Long Variables", compound.LongCount());
    for (int i = 0; i < compound.LongCount(); ++i) {
        const TOVFSLongVariable& v = compound.LongPropertyAt(i);
        text += "\n     " + Quoted(v.name) + tov::CFormat(" %d ", v.value) + Quoted(v.source);
    }

    text += tov::CFormat("\n %d : Number of Double Variables", compound.DoubleCount());
    for (int i = 0; i < compound.DoubleCount(); ++i) {
        const TOVFSDoubleVariable& v = compound.DoublePropertyAt(i);
        text += "\n     " + Quoted(v.name) + " " + tov::FormatDefaultDouble(v.value) + " " + Quoted(v.source);
    }

    out << text;
}

CreationInfoText BuildCreationInfoText(const CompoundCreationSpec& spec)
{
    CreationInfoText result;
    // A supplied "CreationInfo" wins over the whole listing, wherever it stands among the text
    // pairs; the first one is returned unchanged.
    for (const auto& [name, value] : spec.textPairs) {
        if (name == "CreationInfo") {
            result.text = value;
            result.given = true;
            return result;
        }
    }

    std::string& text = result.text;
    bool first = true;
    auto separator = [&first, &text]() {
        if (!first) text += "\n";
        first = false;
    };
    for (const auto& [name, value] : spec.textPairs) {
        separator();
        text += name + " = " + value;
    }
    for (const auto& [name, value] : spec.longPairs) {
        separator();
        text += name + tov::CFormat(" = %d", value);
    }
    // A field width of 14 is set once before the double lines and applies to
    // the next item only: the separating newline when lines precede them
    // (thirteen blanks, then the newline), else the first double's name.
    bool widthPending = true;
    auto padded = [&widthPending](const std::string& item) {
        if (!widthPending) return item;
        widthPending = false;
        // Without earlier lines a first name "Tc" becomes twelve blanks and "Tc"; names of 14 or
        // more characters stay as they are.
        return item.size() < 14 ? std::string(14 - item.size(), ' ') + item : item;
    };
    for (const auto& [name, value] : spec.doublePairs) {
        // The newline is padded before the name, so it uses up the width whenever a line precedes.
        // Separator() cannot serve here because it adds its newline unpadded.
        if (!first) text += padded("\n");
        first = false;
        // Seven decimals in exponent form: 300 is written as 3.0000000e+02.
        text += padded(name) + " = " + tov::CFormat("%.7e", value);
    }
    return result;
}
