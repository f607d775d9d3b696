#pragma once
// The edits the built-in package texts are composed with: a base text with
// lines or words of it replaced.
#include <string>
#include <utility>
#include <vector>

// (from, to) pairs, applied in order.
using Edits = std::vector<std::pair<std::string, std::string>>;

// The line from the first key to its line end becomes line; no key, no change.
inline void ReplaceLine(std::string& text, const std::string& key, const std::string& line)
{
    const size_t at = text.find(key);
    if (at == std::string::npos) return;
    text.replace(at, text.find('\n', at) - at, line);
}

inline void ReplaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

inline void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Replaces the first occurrence of each text; one that is not found leaves
// the base alone.
inline std::string Edit(std::string text, const Edits& edits)
{
    for (const auto& [from, to] : edits) ReplaceFirst(text, from, to);
    return text;
}
