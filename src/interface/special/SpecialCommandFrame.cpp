/*
 * Reads a command's words as checked values, formats the numbers of its answer, and runs flashes
 * and value calls on its feed. CommandWords moves one position through the text: Next cuts a word,
 * Word adds the end-of-text state, Real converts, and the typed readers apply a rule before they
 * touch the caller's variable. Running out of text returns false, whereas a bad word throws.
 * SpecialCall writes through its string pointers and passes message to the interface calls, so the
 * pointers must be set before its methods are used.
 */
#include "interface/special/SpecialCommandFrame.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "foundation/CLocale.h"
#include "foundation/InputRules.h"
#include "interface/exports/ArrayValueExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/FlashExports.h"

namespace tov::special {

std::string FormatNumber(double value, long width, long precision)
{
    const long w = std::clamp(width, 0L, kMaxWidth);
    const long p = std::clamp(precision, 0L, kMaxPrecision);
    return CFormatExponent3(value, static_cast<int>(w), static_cast<int>(p));
}

CommandWords::CommandWords(std::string text) : text_(std::move(text)) {}

// Leaves at_ just behind the word, where the next call resumes; leading blanks are skipped here,
// so trailing ones count as the end of the text.
bool CommandWords::Next(std::string& out)
{
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    if (at_ >= text_.size()) return false;
    const std::size_t begin = at_;
    while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    out = text_.substr(begin, at_ - begin);
    return true;
}

// Once failed_ is set, by the end of the text or by a refusal, no further word is handed out.
bool CommandWords::Word(std::string& out)
{
    if (failed_) return false;
    std::string w;
    if (!Next(w)) {
        failed_ = true;
        return false;
    }
    out = std::move(w);
    return true;
}

// Refusal turns on whether the conversion consumed any character. Refuse throws, so out is
// assigned only after a conversion.
bool CommandWords::Real(double& out, std::string& word, const char* name)
{
    if (!Word(word)) return false;
    const char* end = nullptr;
    const double v = CStrtod(word.c_str(), &end);
    // A word where a number belongs is refused: read as nothing it left
    // the value as it was and the command answered as if it had none.
    if (end == word.c_str()) Refuse(name, word, "is not a number");
    out = v;
    return true;
}

// The text and the flag are stored before the throw, so Fault and Failed already describe the
// refusal when a handler looks at them.
void CommandWords::Refuse(const std::string& name, const std::string& word, const std::string& fault)
{
    fault_ = input_rules::Refusal(name, word, fault);
    failed_ = true;
    throw CommandWordFault(fault_);
}

// An empty string from fault means the value passed. The value stays in a local until then, so a
// refused one never reaches out.
bool CommandWords::Ruled(double& out, const char* name, std::string (*fault)(double))
{
    std::string w;
    double v = 0.0;
    if (!Real(v, w, name)) return false;
    if (const std::string f = fault(v); !f.empty()) Refuse(name, w, f);
    out = v;
    return true;
}

bool CommandWords::Number(double& out, const char* name) { return Ruled(out, name, input_rules::FiniteFault); }

bool CommandWords::Temperature(double& out, const char* name)
{
    return Ruled(out, name, input_rules::TemperatureFault);
}

bool CommandWords::Pressure(double& out, const char* name) { return Ruled(out, name, input_rules::PressureFault); }

bool CommandWords::Count(long& out, const char* name, long ceiling)
{
    std::string w;
    double v = 0.0;
    if (!Real(v, w, name)) return false;
    long whole = 0;
    // WholeValue is called only if the rule found no fault, and fills whole. The fixed text covers
    // a value that passes the rule but cannot be converted.
    if (const std::string f = input_rules::CountFault(v, ceiling); !f.empty() || !input_rules::WholeValue(v, whole))
        Refuse(name, w, f.empty() ? "must be a whole number" : f);
    out = whole;
    return true;
}

bool CommandWords::Whole(long& out, const char* name, long lowest, long highest)
{
    std::string w;
    double v = 0.0;
    if (!Real(v, w, name)) return false;
    long whole = 0;
    // Same order as in Count, with the caller's two limits as the rule.
    if (const std::string f = input_rules::IndexFault(v, lowest, highest);
        !f.empty() || !input_rules::WholeValue(v, whole))
        Refuse(name, w, f.empty() ? "must be a whole number" : f);
    out = whole;
    return true;
}

bool SameWordIgnoringCase(const std::string& a, const char* keyword)
{
    const std::string_view k(keyword);
    if (a.size() != k.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(a[i]);
        const unsigned char kc = static_cast<unsigned char>(k[i]);
        // Each character is compared with both cases of the keyword's character, so the keyword
        // itself may be written in either case.
        if (c != std::tolower(kc) && c != std::toupper(kc)) return false;
    }
    return true;
}

std::string SpecialCall::Number(double value)
{
    // Only the first number of a call is padded; later ones get width 0, so the separators the
    // command adds decide the spacing. Undefined goes through here too and counts as a number
    // written.
    const long width = numberWritten ? 0 : kAnswerWidth;
    numberWritten = true;
    return FormatNumber(value, width, kAnswerPrecision);
}

void SpecialCall::Answer(const std::string& text, const char* statusText, long answerCode)
{
    *result = text;
    *status = statusText;
    code = answerCode;
}

long SpecialCall::SetFeedValues(const std::vector<long>& ids, const std::vector<double>& values, long unitSet)
{
    return TovLetMultipleObjectDoubleValuesWithUnit(pkg, feed, ids, values, unitSet, *message);
}

long SpecialCall::ReadFeedValues(const std::vector<long>& ids, std::vector<double>& values, long unitSet)
{
    // Sizes the buffer for the raw pointer passed below and marks every entry undefined, so
    // earlier content is lost.
    values.assign(ids.size(), kUndefinedValue);
    return TovGetMultipleObjectDoubleValuesWithUnit(pkg, feed, static_cast<long>(ids.size()), ids.data(),
                                                    values.data(), unitSet, *message);
}

long SpecialCall::ObjectFlash(long kind, const std::vector<long>& ids, std::vector<double>& values, long setUnitSet)
{
    // values is input and output: the loop below reads one entry per id and the flash writes as
    // many, so a shorter vector is extended with undefined values.
    values.resize(ids.size(), kUndefinedValue);
    // The flash reads only pressure and temperature from the feed; the
    // other ids ask for bulk values, and setting them would leave the host
    // specified values on its feed. The host's state is put back afterwards.
    const std::vector<long> stateIds{-1, -2};
    std::vector<long> specIds;
    std::vector<double> specValues;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // With ids {-1, 5, -2} only the first and third values are set on the feed; the second is
        // purely an output.
        if (ids[i] != -1 && ids[i] != -2) continue;
        specIds.push_back(ids[i]);
        specValues.push_back(values[i]);
    }
    std::vector<double> hostState(stateIds.size(), kUndefinedValue);
    long result = TovGetMultipleObjectDoubleValuesWithUnit(pkg, feed, static_cast<long>(stateIds.size()),
                                                           stateIds.data(), hostState.data(), 0, *message);
    // Without a saved state nothing could be restored, so the call stops before changing the feed.
    if (result < 0) return result;
    // Failure here skips the flash but not the restore below. The state is saved and restored in
    // unit set 0, whatever setUnitSet is.
    result = SetFeedValues(specIds, specValues, setUnitSet);
    if (result >= 0)
        result = TovEquilibriumObjectFlashWithProps(pkg, 0, kind, 2, 0, 0, feed, objects, fractions,
                                                    static_cast<long>(ids.size()), ids.data(), values.data(), 3,
                                                    *message);
    // A separate string keeps the restore from overwriting the message of the flash.
    std::string scratch;
    TovLetMultipleObjectDoubleValuesWithUnit(pkg, feed, stateIds, hostState, 0, scratch);
    return result;
}

long SpecialCall::CompoundCount()
{
    long n = 0;
    const long got = TovGetSelectedCompoundCount(pkg, &n, *message);
    // A failing code takes the place of the count; being negative, it also fails a caller's test
    // for at least two compounds.
    return got < 0 ? got : n;
}

long SpecialCall::ReadComposition(long object, std::vector<double>& x)
{
    // Id -4 is the composition, here and in WriteComposition.
    return TovGetObjectDoubleArrayValue2(pkg, object, -4, x, 0, *message);
}

long SpecialCall::WriteComposition(long object, const std::vector<double>& x)
{
    return TovLetObjectDoubleArrayValue2(pkg, object, -4, x, *message);
}

}  // namespace tov::special
