#pragma once
// The keyword text in which curves, oils and assays are stored: words
// separated by blanks, a value framed by "Begin" + key and "End" + key, an
// empty word written "NULL", reals as "%14.7e" in the "C" locale with a
// three-digit exponent.
#include <cstddef>
#include <string>

namespace tov {

// " " + word + " ", with "NULL" for an empty word.
std::string StoreWord(const std::string& word);
// StoreWord of "Begin" + key, of the value and of "End" + key.
std::string StoreKeyedText(const std::string& key, const std::string& value);
// As StoreKeyedText with the value written "%14.7e" (three-digit exponent).
std::string StoreKeyedReal(const std::string& key, double value);

// Words from position up to endWord or an empty word (neither included),
// joined by single blanks; position is left after the last word read.
std::string ReadStoredText(const std::string& text, size_t& position, const std::string& endWord);

}  // namespace tov
