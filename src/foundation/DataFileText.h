#pragma once
// Small text helpers shared by the readers of keyed data files.
#include <string>
#include <string_view>

// The part of the path after its last "\" or "/"; the whole text when it
// holds neither.
std::string StripDirectory(std::string_view path);

// The byte XORed with every byte of the key in turn (unchanged for an empty key).
unsigned char XorFoldString(unsigned char byte, std::string_view key);

// Whether the text, blanks around it aside, is one finite number in the "C"
// locale and nothing else; a data file's numeric field that is not is
// corrupt, where a leading-number read would take part of it.
bool IsWholeFiniteNumber(std::string_view text);
// The same for an integer that fits 32 bits.
bool IsWholeInteger(std::string_view text);
