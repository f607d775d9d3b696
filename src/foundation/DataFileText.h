#pragma once
// Small text helpers shared by the readers of keyed data files.
#include <string>
#include <string_view>

// The part of the path after its last "\" or "/"; the whole text when it
// holds neither.
std::string StripDirectory(std::string_view path);

// The byte XORed with every byte of the key in turn (unchanged for an empty key).
unsigned char XorFoldString(unsigned char byte, std::string_view key);
