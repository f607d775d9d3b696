/*
 * Reads numbers and words from two sources: compact record text through a cursor, and line-based
 * fluid files through a stream. Each cursor read consumes its token, so calls must follow the
 * order in which the record stores its fields. The count checks let a caller refuse a section
 * before filling fixed-size arrays.
 */
#include "models/referencefluids/RecordTokens.h"

#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/InputRules.h"
#include "foundation/LineReaders.h"

double RecordReal(TextCursor& cursor)
{
    const std::string token = NextTextToken(cursor);
    return tov::CStrtod(token.c_str());
}

int RecordInt(TextCursor& cursor)
{
    const std::string token = NextTextToken(cursor);
    const double value = tov::CStrtod(token.c_str());
    // Bounding the magnitude before the cast keeps it within int range; a fraction is cut, so 3.9
    // gives 3.
    if (!std::isfinite(value) || std::fabs(value) > 2.0e9) return 0;
    return static_cast<int>(value);
}

int RecordRealCount(TextCursor& cursor) { return RecordInt(cursor); }

std::string RecordWord(TextCursor& cursor, size_t maxLength)
{
    std::string token = NextTextToken(cursor);
    if (token.size() > maxLength) token.resize(maxLength);
    return token;
}

void ReadTransportLimits(TextCursor& cursor, TransportLimits& limits)
{
    limits.Tmin = RecordReal(cursor);
    limits.Tmax = RecordReal(cursor);
    limits.Pmax = RecordReal(cursor);
    limits.Dmax = RecordReal(cursor);
}

int RecordRowTotal(const int* counts, int n, int capacity)
{
    long total = 0;
    for (int i = 0; i < n; ++i) {
        // A negative count is refused on its own because it could hide an excess: 8 and -3 would
        // sum to 5.
        if (counts[i] < 0) return -1;
        total += counts[i];
    }
    return total <= capacity ? static_cast<int>(total) : -1;
}

bool RecordCount(const std::string& name, double value, int ceiling, int& count, std::string& why)
{
    const std::string fault = tov::input_rules::CountFault(value, ceiling);
    // On refusal only why is written; count keeps its earlier value.
    if (!fault.empty()) {
        why = tov::input_rules::Refusal(name, tov::CFormat("%g", value), fault);
        return false;
    }
    long whole = 0;
    tov::input_rules::WholeValue(value, whole);
    count = static_cast<int>(whole);
    return true;
}

void SkipFluidFileComments(std::istream& in)
{
    while (in) {
        const int ch = in.peek();
        if (ch == '!' || ch == '?' || ch == '\n') SkipToNextLine(in);
        else break;
    }
}

double ReadFluidFileValue(std::istream& in)
{
    SkipFluidFileComments(in);
    const double v = ReadLineReal(in);
    SkipToNextLine(in);
    return v;
}

// The search runs forward from the current position and, on success, leaves the stream on the line
// after word.
bool SeekFluidFileSection(std::istream& in, const char* header, const std::string& word)
{
    bool inSection = false;
    while (in && in.peek() != std::char_traits<char>::eof()) {
        const std::string first = ReadLineWord(in);
        SkipToNextLine(in);
        if (first == header) inSection = true;
        else if (inSection && first == word) return true;
    }
    return false;
}
