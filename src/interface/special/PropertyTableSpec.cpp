/*
 * Turns a table's property words into ids and a flash kind, and checks a host's number format
 * before it reaches a printf-style call. Validate and FlashKind both work from names, so the words
 * must be added first; neither depends on the other having run. Parse rebuilds an accepted text
 * into format_, which is what Format later prints with.
 */
#include "interface/special/PropertyTableSpec.h"

#include <algorithm>
#include <cctype>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "interface/objects/InterfaceTables.h"

namespace {

struct IndependentPair {
    const char* a;
    const char* b;
    long kind;
};

// Each pair is listed in one order; FlashKind compares both orders.
constexpr IndependentPair kPairs[] = {
    {"PRESSURE", "TEMPERATURE", 0}, {"PRESSURE", "VF", 1},          {"PRESSURE", "ENTHALPY", 4},
    {"TEMPERATURE", "VF", 5},       {"TEMPERATURE", "ENTHALPY", 16}, {"PRESSURE", "ENTROPY", 9},
};

constexpr long kMaxFormatWidth = 64;
constexpr long kMaxFormatPrecision = 30;

}  // namespace

void PropertyTableSpec::Validate()
{
    // Emptied first so that a second call does not append the ids again.
    ids.clear();
    for (const std::string& word : names) {
        // VF has no id, so ids can be shorter than names: PRESSURE, VF, ENTHALPY gives two ids,
        // and positions in the two lists no longer match.
        if (word == "VF") {
            hasVF = 1;
            continue;
        }
        const int id = tov::FindPropertyTableKeyword(word);
        if (id == -12321) throw KYRException("Invalid property specification");
        ids.push_back(id);
    }
    // Reached only when no word was refused; after a throw idCopy still holds its earlier content
    // while ids is partly filled.
    idCopy = ids;
}

long PropertyTableSpec::FlashKind() const
{
    if (names.size() >= 2)
        for (const IndependentPair& pair : kPairs)
            if ((names[0] == pair.a && names[1] == pair.b) || (names[0] == pair.b && names[1] == pair.a))
                return pair.kind;
    throw KYRException("Invalid Independent Variable Specification");
}

bool PropertyValueFormat::Parse(const std::string& text)
{
    // Cleared before the checks, so a refused text also drops the format of an earlier successful
    // call.
    format_.clear();
    const std::size_t percent = text.find('%');
    if (percent == std::string::npos) return false;
    std::size_t i = percent + 1;
    std::string flags;
    while (i < text.size() && std::string_view("-+ #0").find(text[i]) != std::string_view::npos) flags += text[i++];
    auto digits = [&](long& out) {
        const std::size_t begin = i;
        long value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // The cap at 1000 keeps a long run of digits from overflowing, yet stays above both
            // limits applied below.
            value = std::min(value * 10 + (text[i] - '0'), 1000L);
            ++i;
        }
        out = value;
        return i > begin;
    };
    long width = 0, precision = -1;
    const bool hasWidth = digits(width);
    if (i < text.size() && text[i] == '.') {
        ++i;
        // A point needs at least one digit after it, so "%.f" is refused.
        if (!digits(precision)) return false;
    }
    if (i >= text.size() || std::string_view("eEfgG").find(text[i]) == std::string_view::npos) return false;
    const char conversion = text[i++];
    // Format passes a single double, so a second percent sign is refused, even as part of "%%".
    if (text.find('%', i) != std::string::npos) return false;
    std::string conv = "%" + flags;
    // The directive is rebuilt from its parsed parts with the limits applied: "%100.40f" becomes
    // "%64.30f".
    if (hasWidth) conv += tov::CFormat("%ld", std::min(width, kMaxFormatWidth));
    if (precision >= 0) conv += tov::CFormat(".%ld", std::min(precision, kMaxFormatPrecision));
    conv += conversion;
    format_ = text.substr(0, percent) + conv + text.substr(i);
    return true;
}

std::string PropertyValueFormat::Format(double value) const
{
    if (format_.empty()) return {};
    // Checked by Parse: one floating conversion, no other directive.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return tov::CFormat(format_.c_str(), value);
#pragma GCC diagnostic pop
}
