#pragma once
// Blank-separated word reader with brace comments, used by every reader of
// definition texts.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

class Logger;

// Case folding applied by WordReader::ReadString.
enum WordCaseMode : int {
    kWordCaseAsRead = 0,
    kWordCaseUpper = 1,
    kWordCaseLower = 2,
};

// Reads words separated by white space. A word that begins with "{" opens a
// comment that the next word ending with "}" closes (possibly the same word);
// comments do not nest and are never returned. Words are logged at info level
// when a logger is given. Callers loop until status becomes -1.
class WordReader {
public:
    static constexpr std::string_view kCommentOpener = "{";
    static constexpr std::string_view kCommentCloser = "}";

    // The stream is not owned; the logger may be null.
    WordReader(std::istream& in, Logger* logger);

    // Next word outside comments. "" with status -1 once the input has ended
    // (also when it ends inside a comment or right after one); "" with status
    // 0 when only white space was left, the end then shows at the next call.
    std::string NextWord();
    // Next word, folded to upper case in mode 1 and lower case in mode 2.
    std::string ReadString();
    // Decimal integer at the start of the next word (12abc gives 12);
    // -12321 when the word does not begin with one or the input has ended.
    std::int32_t ReadLong();
    // Decimal real at the start of the next word (sign, digits, point,
    // exponent with e or E); -12321 when there is none or the input has ended.
    double ReadDouble();
    // Everything left in the stream, white space included and comments not
    // removed; the stream is at its end afterwards.
    std::string ReadRest();

    int caseMode = kWordCaseAsRead;  // set by the caller after construction
    int status = 0;                  // 0, or -1 once the end of the input was met

private:
    bool AtEnd() const;
    std::string ReadRawWord();

    std::istream& in_;
    Logger* logger_;
};
