#include "oil/OilText.h"

#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "foundation/WordTokenizer.h"

namespace {
long NonNegative(long value) { return value < 0 ? 0 : value; }
}  // namespace

long ReadCount(WordTokenizer& reader, const std::string& endTag)
{
    return NonNegative(tov::CAtol(reader.ReadUntil(endTag).c_str()));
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
