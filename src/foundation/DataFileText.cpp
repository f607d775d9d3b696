/*
 * Helpers for text taken from data files: one cuts a path to its last part, one folds a key into a
 * byte, and two judge whether a field is a number. The number checks share one trimming step and
 * demand that the conversion consume everything left. They report only yes or no, so a caller
 * converts the text itself.
 */
#include "foundation/DataFileText.h"

#include <cmath>
#include <cstdint>

#include "foundation/CLocale.h"

std::string StripDirectory(std::string_view path)
{
    // A path that ends in a separator gives an empty string.
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

unsigned char XorFoldString(unsigned char byte, std::string_view key)
{
    // XOR undoes itself, so a second fold with the same key restores the byte.
    for (const char c : key) byte ^= static_cast<unsigned char>(c);
    return byte;
}

namespace {

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

namespace {

// A plain decimal number, [sign] digits [. digits] [e [sign] digits], small
// enough to be finite: the common case, judged without a conversion.
bool IsPlainDecimal(std::string_view text)
{
    std::size_t at = 0, digits = 0;
    const auto run = [&]() {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - start;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    digits = run();
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += run();
    }
    // A hundred digits and a two-digit exponent stay below 1e199, well inside a double; longer
    // text is left to the real conversion.
    if (digits == 0 || digits > 100) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t exponent = run();
        if (exponent == 0 || exponent > 2) return false;
    }
    return at == text.size();
}

}  // namespace

bool IsWholeFiniteNumber(std::string_view text)
{
    if (IsPlainDecimal(Trimmed(text))) return true;
    const std::string number(Trimmed(text));
    if (number.empty()) return false;
    const char* end = nullptr;
    const double value = tov::CStrtod(number.c_str(), &end);
    return end == number.c_str() + number.size() && std::isfinite(value);
}

bool IsWholeInteger(std::string_view text)
{
    const std::string number(Trimmed(text));
    if (number.empty()) return false;
    const char* end = nullptr;
    const long value = tov::CStrtol(number.c_str(), &end);
    // Where long has 64 bits, 2147483648 converts without error and only this range test refuses
    // it.
    return end == number.c_str() + number.size() && value >= INT32_MIN && value <= INT32_MAX;
}
