/*
 * Writes values as blank-separated words between a begin and an end word, and reads them back. The
 * readers look for the end word as a whole word from the reader's offset, cut out the characters
 * before it with only the framing blanks removed, and leave the reader behind it, so that the next
 * field can follow. When no end word is found they fall back on the tokenizer's own reading.
 */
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

std::string StoreRealText(double value) { return CFormatExponent3(value, 0, 16); }

std::string StoreRealWord(double value) { return StoreWord(StoreRealText(value)); }

std::string StoreKeyedReal(const std::string& key, double value)
{
    return StoreKeyedText(key, StoreRealText(value));
}

std::string ReadStoredText(const std::string& text, size_t& position, const std::string& endWord)
{
    return WordTokenizer::ReadUntil(text, position, endWord);
}

namespace {

// Position of endWord as a whole blank-separated word at or after from.
size_t FindWholeWord(const std::string& text, const std::string& word, size_t from)
{
    // Advancing by one character after a rejected hit skips matches inside longer words: "EndX" is
    // passed over in "EndXY" and in "AEndX".
    for (size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool starts = at == 0 || text[at - 1] == ' ';
        const size_t after = at + word.size();
        if (starts && (after == text.size() || text[after] == ' ')) return at;
    }
    return std::string::npos;
}

// The value from the reader's position up to the end word at `at`, less at
// most frame blanks on each side; the reader is left after the end word.
std::string ValueBefore(WordTokenizer& reader, const std::string& endWord, size_t at, size_t frame)
{
    const std::string& text = reader.Text();
    const size_t from = reader.Offset();
    size_t first = from, last = at;
    // A single blank stored by StoreKeyedText has five blanks between its begin and end words;
    // starting right after the begin word, a frame of 2 takes two from each side and leaves the
    // one.
    for (size_t k = 0; k < frame && first < last && text[first] == ' '; ++k) ++first;
    for (size_t k = 0; k < frame && last > first && text[last - 1] == ' '; ++k) --last;
    std::string value = text.substr(first, last - first);
    reader.SetOffset(at + endWord.size());
    return value == "NULL" ? std::string() : value;
}

}  // namespace

std::string ReadStoredValue(WordTokenizer& reader, const std::string& endWord, size_t frame)
{
    const size_t at = endWord.empty() ? std::string::npos : FindWholeWord(reader.Text(), endWord, reader.Offset());
    if (at == std::string::npos) return reader.ReadUntil(endWord);
    return ValueBefore(reader, endWord, at, frame);
}

std::string ReadStoredValueBefore(WordTokenizer& reader, const std::string& endWord,
                                  std::initializer_list<const char*> next, size_t frame)
{
    const std::string& text = reader.Text();
    // An end word with other words after it is taken as part of the value, and the search resumes
    // behind it.
    for (size_t at = endWord.empty() ? std::string::npos : FindWholeWord(text, endWord, reader.Offset());
         at != std::string::npos; at = FindWholeWord(text, endWord, at + endWord.size())) {
        size_t after = at + endWord.size();
        const std::string following = WordTokenizer::NextWord(text, after);
        for (const char* word : next)
            if (following == word) return ValueBefore(reader, endWord, at, frame);
    }
    return ReadStoredValue(reader, endWord, frame);
}

bool IsNameWord(const std::string& word)
{
    // Tests only the first four characters, so "NULLX" is refused too.
    if (word.empty() || word.compare(0, 4, "NULL") == 0) return false;
    const char c = word[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace tov
