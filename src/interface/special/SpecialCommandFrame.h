#pragma once
// The shared frame of the special-properties commands: the command words,
// the number format of the answers, the working objects and phase fractions
// of one call, and the flash and value calls the commands make through the
// interface (feed values in K and kPa).
#include <cstddef>
#include <string>
#include <vector>

namespace tov::special {

inline constexpr double kUndefined = -12321.0;
// Caller widths and precisions above these are cut to them.
inline constexpr long kMaxWidth = 64;
inline constexpr long kMaxPrecision = 30;
inline constexpr long kWorkingObjectCount = 4;
// Width of the first number of an answer and the digits of every number.
inline constexpr long kAnswerWidth = 21;
inline constexpr long kAnswerPrecision = 14;

// "%<width>.<precision>e" with a signed exponent of at least three digits;
// width and precision are clamped to 0 .. 64 and 0 .. 30.
std::string FormatNumber(double value, long width, long precision);

// Blank-separated words of a command text, read in order. Once a number
// cannot be read every later read fails too (the value is left as it was),
// the way a text stream behaves after a failed read.
class CommandWords {
public:
    explicit CommandWords(std::string text);
    // False at the end of the text (out unchanged).
    bool Word(std::string& out);
    bool Number(double& out);
    bool Integer(long& out);
    bool Failed() const { return failed_; }

private:
    bool Next(std::string& out);

    std::string text_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// Letter case ignored, lengths equal.
bool SameWordIgnoringCase(const std::string& a, const char* keyword);

// One command of the dispatcher: the handles, the working objects, the
// phase fractions, the answer strings and the code.
struct SpecialCall {
    long pkg = 0;
    long feed = 0;
    long objects[kWorkingObjectCount] = {0, 0, 0, 0};
    double fractions[kWorkingObjectCount] = {0.0, 1.0, 0.0, 0.0};
    std::string word;  // the command word as the host wrote it
    CommandWords* words = nullptr;
    std::string* result = nullptr;
    std::string* status = nullptr;
    std::string* message = nullptr;
    long code = 0;
    bool numberWritten = false;

    // The answer's number format: width 21 for the first number of the
    // call, then no padding; 14 digits.
    std::string Number(double value);
    // The undefined number in that format.
    std::string Undefined() { return Number(kUndefined); }
    void Answer(const std::string& text, const char* statusText, long answerCode);

    // Sets the pressure and temperature among ids to their values on the
    // feed (unit set), then the flash of kind with two liquids into the
    // working objects (unit set 3); values come back as the bulk values of
    // the ids. The feed's own pressure and temperature are put back.
    long ObjectFlash(long kind, const std::vector<long>& ids, std::vector<double>& values, long setUnitSet = 3);
    long SetFeedValues(const std::vector<long>& ids, const std::vector<double>& values, long unitSet = 0);
    long ReadFeedValues(const std::vector<long>& ids, std::vector<double>& values, long unitSet = 0);
    long CompoundCount();
    long ReadComposition(long object, std::vector<double>& x);
    long WriteComposition(long object, const std::vector<double>& x);
};

}  // namespace tov::special
