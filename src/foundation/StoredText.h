#pragma once
// The keyword text in which curves, oils and assays are stored: words
// separated by blanks, a value framed by "Begin" + key and "End" + key, an
// empty word written "NULL", reals in the "C" locale with seventeen
// significant digits and a three-digit exponent, so that a recalled real is
// the stored one (texts written with fewer digits read as before).
#include <cstddef>
#include <initializer_list>
#include <string>

class WordTokenizer;

namespace tov {

// " " + word + " ", with "NULL" for an empty word.
std::string StoreWord(const std::string& word);
// StoreWord of "Begin" + key, of the value and of "End" + key.
std::string StoreKeyedText(const std::string& key, const std::string& value);
// A real as stored: "%.16e" with a three-digit exponent.
std::string StoreRealText(double value);
// StoreWord of StoreRealText.
std::string StoreRealWord(double value);
// As StoreKeyedText with the value written by StoreRealText.
std::string StoreKeyedReal(const std::string& key, double value);

// Words from position up to endWord or an empty word (neither included),
// joined by single blanks; position is left after the last word read.
std::string ReadStoredText(const std::string& text, size_t& position, const std::string& endWord);

// The value of a field as it was stored, blanks included: the characters
// from the reader's position up to the word endWord (consumed), less at most
// frame blanks on each side (2 for a StoreKeyedText field, 1 where the value
// was written bare between two StoreWord words); "NULL" reads as empty.
// Without endWord ahead it reads as WordTokenizer::ReadUntil does.
std::string ReadStoredValue(WordTokenizer& reader, const std::string& endWord, size_t frame = 2);
// As ReadStoredValue, for a free text that may hold endWord itself: the
// value ends at the first endWord followed by one of the words the writer
// puts next; without such an endWord, as ReadStoredValue.
std::string ReadStoredValueBefore(WordTokenizer& reader, const std::string& endWord,
                                  std::initializer_list<const char*> next, size_t frame = 2);

// True when the word begins with an ASCII letter and not with "NULL": a
// further word of a multi-word name that is followed by a number.
bool IsNameWord(const std::string& word);

}  // namespace tov
