#include "foundation/WordReader.h"

#include <climits>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"

namespace {

constexpr std::int32_t kUndefinedLong = -12321;

// The C white-space set, fixed so that the host's locale cannot change it.
inline bool IsWordSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(const std::string& s, std::string_view p)
{
    return s.size() >= p.size() && s.compare(0, p.size(), p) == 0;
}
bool EndsWith(const std::string& s, std::string_view p)
{
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// Length of the decimal real at the start of text: [sign] digits [. digits]
// [e|E [sign] digits], at least one mantissa digit. 0 when there is none.
// Keeps strtod's extra forms (inf, nan, hexadecimal) out of definition texts.
size_t DecimalRealLength(const std::string& text)
{
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

}  // namespace

WordReader::WordReader(std::istream& in, Logger* logger) : in_(in), logger_(logger) {}

// A stream in a failed state counts as ended too, so that a reader over a
// file that could not be opened ends at once instead of returning "" forever.
bool WordReader::AtEnd() const { return !in_.good() || in_.rdbuf() == nullptr; }

std::string WordReader::ReadRawWord()
{
    std::string word;
    std::streambuf* buffer = in_.rdbuf();
    if (buffer == nullptr) {
        in_.setstate(std::ios::eofbit);
        return word;
    }
    int c = buffer->sgetc();
    while (c != std::char_traits<char>::eof() && IsWordSpace(c)) c = buffer->snextc();
    while (c != std::char_traits<char>::eof() && !IsWordSpace(c)) {
        word.push_back(static_cast<char>(c));
        c = buffer->snextc();
    }
    // The character after the word stays in the stream (ReadRest returns it).
    if (c == std::char_traits<char>::eof()) in_.setstate(std::ios::eofbit);
    return word;
}

std::string WordReader::NextWord()
{
    if (AtEnd()) {
        status = -1;
        return {};
    }
    std::string word = ReadRawWord();
    while (StartsWith(word, kCommentOpener)) {
        bool closed = EndsWith(word, kCommentCloser);
        while (!closed && !AtEnd()) {
            word = ReadRawWord();
            closed = EndsWith(word, kCommentCloser);
        }
        if (!closed || AtEnd()) {
            status = -1;
            return {};
        }
        word = ReadRawWord();
    }
    if (logger_ != nullptr && logger_->Enabled(kLogInfo)) Logger::Write(word, logger_, kLogInfo);
    return word;
}

std::string WordReader::ReadString()
{
    std::string word = NextWord();
    if (caseMode == kWordCaseUpper)
        ToUpperInPlace(word);
    else if (caseMode == kWordCaseLower)
        ToLowerInPlace(word);
    return word;
}

std::int32_t WordReader::ReadLong()
{
    const std::string word = NextWord();
    if (status == -1) return kUndefinedLong;
    size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    if (i >= word.size() || !IsDigit(word[i])) return kUndefinedLong;
    const long value = tov::CStrtol(word.c_str());
    // The result is 32-bit: saturate rather than wrap.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

double WordReader::ReadDouble()
{
    std::string word = NextWord();
    if (status == -1) return kUndefinedValue;
    const size_t length = DecimalRealLength(word);
    if (length == 0) return kUndefinedValue;
    word.resize(length);
    return tov::CStrtod(word.c_str());
}

std::string WordReader::ReadRest()
{
    std::string rest;
    std::streambuf* buffer = in_.rdbuf();
    if (buffer != nullptr && in_.good()) {
        char chunk[4096];
        std::streamsize n;
        while ((n = buffer->sgetn(chunk, sizeof chunk)) > 0) rest.append(chunk, static_cast<size_t>(n));
    }
    in_.setstate(std::ios::eofbit);
    return rest;
}
