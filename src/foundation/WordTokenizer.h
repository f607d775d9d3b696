#pragma once
// Blank-separated words of a stored text (curve texts, built-in tables).
#include <cstddef>
#include <string>

class WordTokenizer {
public:
    // Skips blanks (the character 32 only: tabs and line ends belong to
    // words) from position, returns the characters up to the next blank or
    // the end and leaves position at that blank (or the end). Empty when the
    // text is used up; the stored word "NULL" stands for an empty word and is
    // returned empty. A position past the end gives an empty word.
    static std::string NextWord(const std::string& text, size_t& position);
};
