/*
 * Formats numbers and text for the reports from printf-style specifications. Format walks the
 * format string, copies plain characters and hands each conversion with its own argument to a
 * formatter. Exponent conversions go to RealText, which takes the specification apart, because the
 * shared formatter is asked only for the bare number and the sign and padding are added here.
 */
#include "regression/RegressionText.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

#include "foundation/CLocale.h"

namespace tov::regression {

std::string RealText(const char* spec, double value)
{
    // "%[flags][width][.precision]e": the shared formatter writes the bare
    // number, the flags and the width are applied around it.
    std::string flags;
    const char* p = spec + (*spec == '%' ? 1 : 0);
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) flags += *p++;
    std::size_t width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + static_cast<std::size_t>(*p++ - '0');
    // As in C, a missing precision means 6, while a point without digits means 0.
    int precision = 6;
    if (*p == '.') {
        precision = 0;
        for (++p; *p >= '0' && *p <= '9'; ++p) precision = precision * 10 + (*p - '0');
    }
    const bool upper = *p == 'E';
    std::string text = CFormatExponent3(value, 0, precision);
    if (upper)
        for (char& c : text)
            if (c == 'e') c = 'E';
    const bool unsignedText = !text.empty() && text[0] != '-';
    // A plus flag wins over a blank flag, as in C, and a negative number already has its sign.
    if (unsignedText && flags.find('+') != std::string::npos)
        text.insert(0, 1, '+');
    else if (unsignedText && flags.find(' ') != std::string::npos)
        text.insert(0, 1, ' ');
    if (text.size() < width) {
        const std::size_t pad = width - text.size();
        // Left alignment wins over zero padding. Zeros go behind the sign, so "%016.7e" of -2.5
        // gives -02.5000000e+000; infinities and NaN are padded with blanks.
        if (flags.find('-') != std::string::npos)
            text.append(pad, ' ');
        else if (flags.find('0') != std::string::npos && std::isfinite(value))
            text.insert(text[0] == '-' || text[0] == '+' || text[0] == ' ' ? 1 : 0, pad, '0');
        else
            text.insert(0, pad, ' ');
    }
    return text;
}

std::string Format(const char* format, ...)
{
    std::string out;
    va_list args;
    va_start(args, format);
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        while (*p != '\0' && std::strchr("-+ #0123456789.", *p) != nullptr) ++p;
        bool isLong = false;
        while (*p == 'l' || *p == 'h') isLong = isLong || *p++ == 'l';
        // A conversion cut off by the end of the format is dropped: "50%" gives "50".
        if (*p == '\0') break;
        const char conversion = *p++;
        const std::string spec(start, p);
        switch (conversion) {
            case 'e':
            case 'E':
                out += RealText(spec.c_str(), va_arg(args, double));
                break;
            case 'f':
            case 'g':
            case 'G':
                out += CFormat(spec.c_str(), va_arg(args, double));
                break;
            case 'd':
            case 'i':
                // The argument must be fetched with the type it was passed as, so "%ld" needs a
                // long and "%d" an int.
                if (isLong)
                    out += CFormat(spec.c_str(), va_arg(args, long));
                else
                    out += CFormat(spec.c_str(), va_arg(args, int));
                break;
            case 'c':
                out += CFormat(spec.c_str(), va_arg(args, int));
                break;
            case 's': {
                const char* text = va_arg(args, const char*);
                out += CFormat(spec.c_str(), text != nullptr ? text : "");
                break;
            }
            default:
                // An unknown conversion is copied as text and its argument is not fetched, so a
                // following conversion would read that argument instead.
                out += spec;
                break;
        }
    }
    va_end(args);
    return out;
}

}  // namespace tov::regression
