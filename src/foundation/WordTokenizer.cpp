#include "foundation/WordTokenizer.h"

std::string WordTokenizer::NextWord(const std::string& text, size_t& position)
{
    if (position > text.size()) position = text.size();
    while (position < text.size() && text[position] == ' ') ++position;
    const size_t start = position;
    while (position < text.size() && text[position] != ' ') ++position;
    std::string word = text.substr(start, position - start);
    if (word == "NULL") word.clear();
    return word;
}
