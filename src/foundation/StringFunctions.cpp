/*
 * Compares texts with keywords, reads registry numbers and changes case or trims blanks in place.
 * Keyword tests take two spellings and accept either one at each position, so mixed case passes
 * without any case conversion. Case changes touch ASCII letters only and do not depend on the
 * locale.
 */
#include "foundation/StringFunctions.h"

#include <climits>
#include <cstring>

#include "foundation/CLocale.h"

bool MatchKeyword(std::string_view lowerForm, std::string_view upperForm, std::string_view text)
{
    if (text.size() != lowerForm.size() || upperForm.size() != lowerForm.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != lowerForm[i] && text[i] != upperForm[i]) return false;
    return true;
}

bool StartsWithKeyword(std::string_view firstForm, std::string_view text, std::string_view secondForm)
{
    if (text.size() < firstForm.size()) return false;
    for (size_t i = 0; i < firstForm.size(); ++i) {
        if (text[i] == firstForm[i]) continue;
        // With forms "temp" and "TEMP", "TeMperature" matches. Past the end of a shorter second
        // form only the first form counts.
        if (i < secondForm.size() && text[i] == secondForm[i]) continue;
        return false;
    }
    return true;
}

bool CStringStartsWith(const char* text, const char* prefix)
{
    if (prefix == nullptr || *prefix == '\0') return true;
    if (text == nullptr) return false;
    for (; *prefix != '\0'; ++prefix, ++text)
        if (*text != *prefix) return false;  // also stops at the end of text
    return true;
}

std::int32_t ParseCASNumber(std::string_view text)
{
    std::string digits;
    digits.reserve(text.size());
    // Every dash goes, a leading one included, so "-12" gives 12.
    for (char c : text)
        if (c != '-') digits.push_back(c);
    const long value = tov::CAtol(digits.c_str());
    // A 32-bit result: out-of-range texts saturate instead of wrapping.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

namespace {

inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void ToUpperInPlace(std::string& text)
{
    for (char& c : text) c = UpperAscii(c);
}

void ToLowerInPlace(std::string& text)
{
    for (char& c : text) c = LowerAscii(c);
}

void ToUpperInPlace(char* text)
{
    if (text == nullptr) return;
    for (; *text != '\0'; ++text) *text = UpperAscii(*text);
}

void ToLowerInPlace(char* text)
{
    if (text == nullptr) return;
    for (; *text != '\0'; ++text) *text = LowerAscii(*text);
}

void TrimTrailingBlanks(std::string& text)
{
    const size_t last = text.find_last_not_of(' ');
    // For "ab  " last is 1 and erasing starts at 2; a text of blanks alone has no last and is
    // emptied.
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void TrimTrailingBlanks(char* text)
{
    if (text == nullptr) return;
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') --n;
    // Written even when nothing was trimmed, so the text must be in writable memory.
    text[n] = '\0';
}
