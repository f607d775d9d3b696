#pragma once
// What the oil tests share: the text of a refusal, whichever way it is thrown.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CLocale.h"

// The message of the exception f throws ("text:" before a bare text); empty
// when it throws nothing.
inline std::string RefusalOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& text) {
        return "text:" + text;
    }
    return "";
}

// The numbers of a ";"-separated text (a trailing ";" adds none).
inline std::vector<double> SemicolonNumbers(const std::string& text)
{
    std::vector<double> v;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find(';', at);
        v.push_back(tov::CAtof(text.substr(at, end - at).c_str()));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return v;
}
