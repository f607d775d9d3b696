#include "foundation/DataFileText.h"

#include <cmath>
#include <cstdint>

#include "foundation/CLocale.h"

std::string StripDirectory(std::string_view path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

unsigned char XorFoldString(unsigned char byte, std::string_view key)
{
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

bool IsWholeFiniteNumber(std::string_view text)
{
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
    return end == number.c_str() + number.size() && value >= INT32_MIN && value <= INT32_MAX;
}
