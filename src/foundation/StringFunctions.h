#pragma once
// Name, keyword and unit comparisons used throughout the library, and small
// byte-level text helpers.
#include <cstdint>
#include <string>
#include <string_view>

// True when the bytes are equal, or both are ASCII letters differing only in
// case. Bytes above 127 compare exactly.
inline bool CharsEqualNoCase(char a, char b)
{
    if (a == b) return true;
    const unsigned char x = static_cast<unsigned char>(a) | 0x20u;
    return x == (static_cast<unsigned char>(b) | 0x20u) && x >= 'a' && x <= 'z';
}

// Equal length and every pair of characters equal under CharsEqualNoCase.
inline bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!CharsEqualNoCase(a[i], b[i])) return false;
    return true;
}

// The text has exactly the keyword's length and each of its characters
// equals the character of either form at the same position.
bool MatchKeyword(std::string_view lowerForm, std::string_view upperForm, std::string_view text);

// The text is at least as long as the keyword (firstForm) and each of its
// leading characters equals either form at that position. An empty keyword
// matches every text.
bool StartsWithKeyword(std::string_view firstForm, std::string_view text, std::string_view secondForm);

// Byte-for-byte, case-sensitive prefix test of NUL-terminated texts; an empty
// prefix matches. A null pointer counts as the empty text.
bool CStringStartsWith(const char* text, const char* prefix);

// A CAS registry number without its dashes, as an integer (7732-18-5 gives
// 7732185); 0 when no digits lead. Read in the "C" locale.
std::int32_t ParseCASNumber(std::string_view text);

// ASCII-only case changes; every other byte stays. The char* forms take a
// NUL-terminated text and ignore a null pointer.
void ToUpperInPlace(std::string& text);
void ToLowerInPlace(std::string& text);
void ToUpperInPlace(char* text);
void ToLowerInPlace(char* text);

// Removes trailing blanks (character 32 only; tabs stay).
void TrimTrailingBlanks(std::string& text);
void TrimTrailingBlanks(char* text);

// Option bit 64 x 2^n with which the spinodal-curve solver marks its variable
// n as fixed; 0 for an n whose bit would not fit (outside 0 to 24).
constexpr int FixedVariableFlag(int n) { return n >= 0 && n <= 24 ? 64 << n : 0; }
