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
// Numbers of command words and stored texts, read by their meaning. Each
// throws KYRException naming the value and the word ("points 1e9 is above
// the ceiling 10000") for a word that is no number, has more after the
// number, or breaks the rule; nothing is cast, clamped or ignored.
// The real the whole word spells; false for any other word.
bool SpellsReal(const std::string& word, double& value);
// Finite.
double FiniteWord(const std::string& name, const std::string& word);
// A share distilled, in percent or as a fraction: finite, 0 to 100.
double PercentWord(const std::string& name, const std::string& word);
// Finite, above 0 and at most TOV_MAX_TEMPERATURE (K).
double TemperatureWord(const std::string& name, const std::string& word);
// Finite, whole, 0 to ceiling.
long CountWord(const std::string& name, const std::string& word, long ceiling);
// A position in a list: a whole number; one beyond any list (below 0 or
// past what a long holds) reads as -1, which no list has.
long IndexWord(const std::string& name, const std::string& word);
// An integer field of a stored text: a finite real truncated toward zero,
// within int's range.
int TruncatedIntWord(const std::string& name, const std::string& word);
// An assay option that holds a number must hold a finite one ("-12321"
// unsets it); NUMBEROFCUTS is a count of at most TOV_MAX_OIL_CUTS, so that
// no cut runs for ever. Any other option passes.
void CheckBulkNumber(const std::string& option, const std::string& value);
// Position of the first text equal to text, -1 when none.
int FindTextIndex(const std::vector<std::string>& texts, const std::string& text);
// Writes the line to the named oil logger when it has the debug bit.
void OilDebug(const char* loggerName, const char* line);
constexpr const char* kAssayLoggerName = "kyrthermo.KYROil.KYRAssay";
constexpr const char* kCutLoggerName = "kyrthermo.KYROil.KYROilCut";

// "YES" / "NO".
inline const char* YesNo(bool flag) { return flag ? "YES" : "NO"; }
