/*
 * Reads words, numbers and line ends straight from the stream's buffer, setting eofbit itself
 * because buffer calls leave the stream's state alone. ReadLineWord stops in front of a newline,
 * so a caller must use SkipToNextLine to move on; until then further reads return empty words.
 */
#include "foundation/LineReaders.h"

#include "foundation/CLocale.h"

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

}  // namespace

std::string ReadLineWord(std::istream& in)
{
    std::string word;
    std::streambuf* buffer = in.rdbuf();
    if (!in.good() || buffer == nullptr) return word;
    int c = buffer->sgetc();
    if (c == kEnd) {
        in.setstate(std::ios::eofbit);
        return word;
    }
    if (c == '\n') return word;
    while (c == ' ' || c == '\t') c = buffer->snextc();
    // When only blanks remained on the line, the word stays empty although the blanks have been
    // consumed.
    while (c != kEnd && c != ' ' && c != '\t' && c != '\n') {
        word.push_back(static_cast<char>(c));
        c = buffer->snextc();
        // Where char is signed, byte 200 would compare as -56 and miss the test against 127
        // without this cast.
        const unsigned char taken = static_cast<unsigned char>(word.back());
        if (taken == 0 || taken > 127) break;
    }
    if (c == kEnd) in.setstate(std::ios::eofbit);
    return word;
}

void SkipToNextLine(std::istream& in)
{
    // Bytes above 127 are ordinary line content: only the newline ends a line.
    std::streambuf* buffer = in.rdbuf();
    if (!in.good() || buffer == nullptr) return;
    int c = buffer->sbumpc();
    while (c != kEnd && c != '\n') c = buffer->sbumpc();
    if (c == kEnd) in.setstate(std::ios::eofbit);
}

double ReadLineReal(std::istream& in)
{
    std::string word = ReadLineWord(in);
    const size_t d = word.find('d');
    if (d != std::string::npos) word[d] = 'e';
    const size_t upper = word.find('D');
    if (upper != std::string::npos) word[upper] = 'e';
    return tov::CAtof(word.c_str());
}
