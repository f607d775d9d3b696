#pragma once
// What the oil tests share: the text of a refusal, whichever way it is thrown.
#include <exception>
#include <functional>
#include <string>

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
