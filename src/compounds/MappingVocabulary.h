#pragma once
// The variable names the built-in package texts map: the contract between
// the property classes, which bind to compound data by these names, and the
// compound database, which supplies values under the same names.
#include <span>

std::span<const char* const> MappingStringNames();
std::span<const char* const> MappingLongNames();
// In order of first use in the package texts.
std::span<const char* const> MappingDoubleNames();
