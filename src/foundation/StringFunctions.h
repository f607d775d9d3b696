#pragma once
// Name, keyword and unit comparisons used throughout the library.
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
