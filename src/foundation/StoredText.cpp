#include "foundation/StoredText.h"

#include "foundation/CLocale.h"
#include "foundation/WordTokenizer.h"

namespace tov {

std::string StoreWord(const std::string& word)
{
    return " " + (word.empty() ? std::string("NULL") : word) + " ";
}

std::string StoreKeyedText(const std::string& key, const std::string& value)
{
    return StoreWord("Begin" + key) + StoreWord(value) + StoreWord("End" + key);
}

std::string StoreKeyedReal(const std::string& key, double value)
{
    return StoreKeyedText(key, CFormatExponent3(value, 14, 7));
}

std::string ReadStoredText(const std::string& text, size_t& position, const std::string& endWord)
{
    std::string joined;
    for (;;) {
        const std::string word = WordTokenizer::NextWord(text, position);
        if (word.empty() || word == endWord) break;
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    return joined;
}

}  // namespace tov
