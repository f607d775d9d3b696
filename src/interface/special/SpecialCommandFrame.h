#pragma once
// The shared frame of the special-properties commands: the command words,
// the number format of the answers, the working objects and phase fractions
// of one call, and the flash and value calls the commands make through the
// interface (feed values in K and kPa).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "tovpkg.h"
#include "foundation/Constants.h"

namespace tov::special {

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

// A word that was read as a number but breaks the rule of its meaning (a
// temperature of nan, a count of 2.5): the command fails with the refusal.
class CommandWordFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Blank-separated words of a command text, read in order. Once the text
// has run out every later read fails too (the value is left as it was), the
// way a text stream behaves at its end. A word where a number belongs that
// is no number, or one that reads as a number but breaks its rule (see
// src/foundation/InputRules.h), is refused: the refusal, naming the word, is
// kept in Fault() and thrown as a CommandWordFault before the value reaches
// any work.
class CommandWords {
public:
    explicit CommandWords(std::string text);
    // False at the end of the text (out unchanged).
    bool Word(std::string& out);
    // Any real: finite.
    bool Number(double& out, const char* name = "number");
    // K and kPa: finite, above 0 and at most the ceilings.
    bool Temperature(double& out, const char* name = "temperature");
    bool Pressure(double& out, const char* name = "pressure");
    // A count: whole, 0 to ceiling.
    bool Count(long& out, const char* name, long ceiling = TOV_MAX_COUNT);
    // A whole number within [lowest, highest] (an id, a choice, an index).
    bool Whole(long& out, const char* name, long lowest, long highest);
    bool Failed() const { return failed_; }

    // Refuses a value the command read in its own way (a word converted
    // later, a number of its own making): keeps the refusal and throws.
    [[noreturn]] void Refuse(const std::string& name, const std::string& word, const std::string& fault);
    // The refusal of the command, empty while every value passed.
    const std::string& Fault() const { return fault_; }

private:
    bool Next(std::string& out);
    // The next word read as a real; false when there is none, refused (as
    // name) when it is not a number.
    bool Real(double& out, std::string& word, const char* name);
    // The next real, refused when fault finds one.
    bool Ruled(double& out, const char* name, std::string (*fault)(double));

    std::string text_;
    std::size_t at_ = 0;
    bool failed_ = false;
    std::string fault_;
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
    std::string Undefined() { return Number(kUndefinedValue); }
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
