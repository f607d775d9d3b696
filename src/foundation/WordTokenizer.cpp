/*
 * Cuts a text into words by moving a position along it; the member forms run the static ones on
 * the stored text and turn a used-up position into npos.
 */
#include "foundation/WordTokenizer.h"

std::string WordTokenizer::NextWord(const std::string& text, size_t& position)
{
    // This also brings npos back to the text size, so a finished reader keeps giving empty words.
    if (position > text.size()) position = text.size();
    while (position < text.size() && text[position] == ' ') ++position;
    const size_t start = position;
    while (position < text.size() && text[position] != ' ') ++position;
    std::string word = text.substr(start, position - start);
    if (word == "NULL") word.clear();
    return word;
}

std::string WordTokenizer::ReadUntil(const std::string& text, size_t& position, const std::string& endWord)
{
    std::string joined;
    for (;;) {
        const std::string word = NextWord(text, position);
        // A stored NULL arrives here empty and ends the reading too, leaving later words unread.
        if (word.empty() || word == endWord) break;
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    return joined;
}

std::string WordTokenizer::NextWord()
{
    std::string word = NextWord(text_, position_);
    if (position_ >= text_.size()) position_ = std::string::npos;
    return word;
}

std::string WordTokenizer::ReadUntil(const std::string& endWord)
{
    std::string joined = ReadUntil(text_, position_, endWord);
    if (position_ >= text_.size()) position_ = std::string::npos;
    return joined;
}
