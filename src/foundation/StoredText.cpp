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
    return WordTokenizer::ReadUntil(text, position, endWord);
}

bool IsNameWord(const std::string& word)
{
    if (word.empty() || word.compare(0, 4, "NULL") == 0) return false;
    const char c = word[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace tov
