/*
 * Turns words of commands and stored texts into numbers, pairs and lists. The checked readers
 * share one path: SpellsReal parses the word, WordNumberOf throws when that fails, and
 * CheckWordFault throws when a rule reports a fault text. The count readers are lenient instead: a
 * negative count becomes 0, and the loops that use a count also end with the text.
 */
#include "oil/OilText.h"

#include <climits>
#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/InputRules.h"
#include "foundation/KYRException.h"
#include "foundation/Logger.h"
#include "foundation/WordTokenizer.h"

namespace {
long NonNegative(long value) { return value < 0 ? 0 : value; }

double WordNumberOf(const std::string& name, const std::string& word)
{
    double value = 0.0;
    if (!SpellsReal(word, value)) throw KYRException(tov::input_rules::Refusal(name, word, "is not a number"));
    return value;
}

// An empty fault text means that the value passed, so the result of a rule can be handed over
// without a test at the call.
void CheckWordFault(const std::string& name, const std::string& word, const std::string& fault)
{
    if (!fault.empty()) throw KYRException(tov::input_rules::Refusal(name, word, fault));
}

}  // namespace

bool SpellsReal(const std::string& word, double& value)
{
    if (word.empty()) return false;
    const char* end = nullptr;
    value = tov::CStrtod(word.c_str(), &end);
    // The end pointer stays at the start when no number was converted, as for "abc"; "12x" gets
    // past this test and fails the one on the last character.
    if (end == word.c_str()) return false;
    // A stored field may keep a blank after its number.
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    return *end == '\0';
}

double FiniteWord(const std::string& name, const std::string& word)
{
    const double value = WordNumberOf(name, word);
    CheckWordFault(name, word, tov::input_rules::FiniteFault(value));
    return value;
}

double PercentWord(const std::string& name, const std::string& word)
{
    const double value = FiniteWord(name, word);
    if (!(value >= 0.0 && value <= 100.0)) CheckWordFault(name, word, "must lie within 0 and 100");
    return value;
}

double TemperatureWord(const std::string& name, const std::string& word)
{
    const double value = WordNumberOf(name, word);
    CheckWordFault(name, word, tov::input_rules::TemperatureFault(value));
    return value;
}

long CountWord(const std::string& name, const std::string& word, long ceiling)
{
    const double value = WordNumberOf(name, word);
    CheckWordFault(name, word, tov::input_rules::CountFault(value, ceiling));
    long count = 0;
    // The result needs no test, because CountFault has already made the call above throw for a
    // value that is not a whole number within the ceiling.
    tov::input_rules::WholeValue(value, count);
    return count;
}

long IndexWord(const std::string& name, const std::string& word)
{
    const double value = WordNumberOf(name, word);
    long index = -1;
    // "2.5" and "inf" throw here, while "-3" is whole, passes, and comes out as -1 below.
    if (!std::isfinite(value) || value != std::floor(value)) CheckWordFault(name, word, "must be a whole number");
    if (!tov::input_rules::WholeValue(value, index) || index < 0) return -1;
    return index;
}

int TruncatedIntWord(const std::string& name, const std::string& word)
{
    const double read = WordNumberOf(name, word);
    // The fraction is dropped before the range is checked, so "-3.7" becomes -3 rather than being
    // refused as not whole.
    const double value = std::isfinite(read) ? std::trunc(read) : NAN;
    CheckWordFault(name, word, tov::input_rules::IndexFault(value, INT_MIN, INT_MAX));
    long whole = 0;
    tov::input_rules::WholeValue(value, whole);
    return static_cast<int>(whole);
}

long ReadCount(WordTokenizer& reader, const std::string& endTag)
{
    return NonNegative(tov::CAtol(reader.ReadUntil(endTag).c_str()));
}

void CheckBulkNumber(const std::string& option, const std::string& value)
{
    static const char* const kReals[] = {"LD60",     "MW",      "UOPK",    "ABP",        "PRESSURE",
                                         "FLOWVALUE", "VISC100", "VISC210", "GAMMAALPHA", "GAMMAETA"};
    // The marker is compared as text: "-12321.0" does not match it and goes through the number
    // checks like any other word.
    if (value == "-12321") return;
    if (option == "NUMBEROFCUTS") {
        CountWord(option, value, TOV_MAX_OIL_CUTS);
        return;
    }
    for (const char* real : kReals)
        if (option == real) FiniteWord(option, value);
}

int FindTextIndex(const std::vector<std::string>& texts, const std::string& text)
{
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return static_cast<int>(i);
    return -1;
}

long ReadCountWord(WordTokenizer& reader) { return NonNegative(tov::CAtol(reader.NextWord().c_str())); }

void ReadNamedPairs(WordTokenizer& reader, long count, std::vector<std::pair<std::string, std::string>>& pairs)
{
    // The end of the text is tested once per pair, before the key, so a key that is the last word
    // still gets an entry.
    for (long i = 0; i < count && reader.HasWords(); ++i) {
        std::string key = reader.NextWord();
        std::string value = reader.NextWord();
        pairs.emplace_back(std::move(key), std::move(value));
    }
}

std::vector<std::string> ReadWords(WordTokenizer& reader, long count)
{
    std::vector<std::string> words;
    for (long i = 0; i < count && reader.HasWords(); ++i) words.push_back(reader.NextWord());
    return words;
}

void OilDebug(const char* loggerName, const char* line)
{
    Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, loggerName);
    if (logger != nullptr && logger->Enabled(kLogDebug)) Logger::Write(line, logger, kLogDebug);
}
