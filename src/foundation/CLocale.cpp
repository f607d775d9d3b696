/*
 * Formats and parses numbers independently of the host's locale. Formatting switches the calling
 * thread to a shared "C" locale for the length of one call, while parsing passes that locale
 * directly to the C library and switches nothing.
 */
#include "foundation/CLocale.h"

#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tov {

namespace {

// One process-wide "C" locale object; uselocale only swaps a thread-local
// pointer, so switching costs next to nothing.
locale_t CLocaleHandle()
{
    // Created once on first use and kept for the life of the process, so any thread can use it.
    static locale_t handle = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return handle;
}

class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(CLocaleHandle())) {}
    // Restores the thread's former locale on every way out of CFormat, including an exception from
    // an allocation.
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

}  // namespace

std::string CFormat(const char* format, ...)
{
    CLocaleScope scope;
    char small[256];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass over long text needs its own copy.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(copy);
        return {};
    }
    // n leaves out the terminator: 255 characters still fit, 256 need the second pass.
    if (static_cast<size_t>(n) < sizeof small) {
        va_end(copy);
        return std::string(small, static_cast<size_t>(n));
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    return std::string(big.data(), static_cast<size_t>(n));
}

double CStrtod(const char* text, const char** end)
{
    char* stop = nullptr;
    const double v = strtod_l(text, &stop, CLocaleHandle());
    if (end != nullptr) *end = stop;
    return v;
}

long CStrtol(const char* text, const char** end)
{
    char* stop = nullptr;
    const long v = strtol_l(text, &stop, 10, CLocaleHandle());
    if (end != nullptr) *end = stop;
    return v;
}

std::string CFormatExponent3(double value, int width, int precision)
{
    std::string text = CFormat("%.*e", precision < 0 ? 0 : precision, value);
    const size_t e = text.find('e');
    if (e != std::string::npos && e + 1 < text.size()) {
        // Skips the e and its sign, so "5.00e+00" has digits "00" and becomes "5.00e+000".
        // Infinity and NaN contain no e and are only padded.
        const std::string digits = text.substr(e + 2);
        if (digits.size() < 3) text = text.substr(0, e + 2) + std::string(3 - digits.size(), '0') + digits;
    }
    // Padding follows the widening so that the width counts the added digit: at width 12 that text
    // gets three leading spaces.
    if (width > 0 && text.size() < static_cast<size_t>(width)) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

std::string FormatDefaultDouble(double value) { return CFormat("%g", value); }

}  // namespace tov
