#pragma once
// What the C++ host cases share: the C side's last message, and outcomes of
// a method form and of its C export as comparable texts.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tovpkg.h"

namespace cxxhosttest {

inline std::string CMessage()
{
    char buffer[1024] = {};
    long length = sizeof buffer;
    TovMessageString(buffer, &length);
    return buffer;
}

// A call's code and its values as a text.
struct Outcome {
    long code = 0;
    std::string values;
    bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Outcome& o) { return out << o.code << " [" << o.values << "]"; }

template <class T>
std::string Join(const T* values, size_t n)
{
    std::string text;
    char number[40];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(number, sizeof number, "%.17g ", static_cast<double>(values[i]));
        text += number;
    }
    return text;
}

template <class T>
std::string Join(const std::vector<T>& v)
{
    return Join(v.data(), v.size());
}

// count text buffers of size bytes, and the pointers a C export takes.
inline std::vector<char*> Buffers(std::vector<std::vector<char>>& storage, size_t count, size_t size)
{
    storage.assign(count, std::vector<char>(size, '\0'));
    std::vector<char*> pointers;
    for (auto& b : storage) pointers.push_back(b.data());
    return pointers;
}

}  // namespace cxxhosttest
