#pragma once
// Reading helpers shared by the oil record readers.
#include <string>
#include <utility>
#include <vector>

class WordTokenizer;

// The integer value of a count field, read up to endTag; a negative count
// reads as 0.
long ReadCount(WordTokenizer& reader, const std::string& endTag);
// The integer value of the next single word (0 when not a number, a
// negative value as 0).
long ReadCountWord(WordTokenizer& reader);
// Appends up to count (name, value) word pairs; stops early at the end of
// the text, so a count larger than the text never allocates on its own.
void ReadNamedPairs(WordTokenizer& reader, long count, std::vector<std::pair<std::string, std::string>>& pairs);
// Up to count single words; stops at the end of the text.
std::vector<std::string> ReadWords(WordTokenizer& reader, long count);
// Position of the first text equal to text, -1 when none.
int FindTextIndex(const std::vector<std::string>& texts, const std::string& text);
// Writes the line to the named oil logger when it has the debug bit.
void OilDebug(const char* loggerName, const char* line);
constexpr const char* kAssayLoggerName = "kyrthermo.KYROil.KYRAssay";
constexpr const char* kCutLoggerName = "kyrthermo.KYROil.KYROilCut";

// "YES" / "NO".
inline const char* YesNo(bool flag) { return flag ? "YES" : "NO"; }
