#include "regression/RegressionText.h"

#include <cstdarg>
#include <cstring>

#include "foundation/CLocale.h"

namespace tov::regression {

std::string RealText(const char* spec, double value)
{
    // Split "%[flags][width][.precision]e" so the width applies after the
    // exponent is widened.
    std::string flags, precision;
    const char* p = spec + (*spec == '%' ? 1 : 0);
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) flags += *p++;
    std::size_t width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + static_cast<std::size_t>(*p++ - '0');
    if (*p == '.') {
        precision += *p++;
        while (*p >= '0' && *p <= '9') precision += *p++;
    }
    const char conversion = *p == 'E' ? 'E' : 'e';
    const bool left = flags.find('-') != std::string::npos;
    const bool zeros = !left && flags.find('0') != std::string::npos;
    std::string bare = "%";
    for (const char f : flags)
        if (f != '-' && f != '0') bare += f;
    bare += precision;
    bare += conversion;
    std::string text = CFormat(bare.c_str(), value);
    // The C library writes at least two exponent digits; make it three.
    const std::size_t e = text.find(conversion);
    if (e != std::string::npos && e + 2 < text.size()) {
        std::size_t end = e + 2;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end - (e + 2) < 3) text.insert(e + 2, 3 - (end - (e + 2)), '0');
    }
    if (text.size() < width) {
        const std::size_t pad = width - text.size();
        if (left) {
            text.append(pad, ' ');
        } else if (zeros && e != std::string::npos) {
            const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ') ? 1 : 0;
            text.insert(digits, pad, '0');
        } else {
            text.insert(0, pad, ' ');
        }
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
                out += spec;
                break;
        }
    }
    va_end(args);
    return out;
}

}  // namespace tov::regression
