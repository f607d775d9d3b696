#pragma once
// Every constant of the scramble codec in one place. The values must agree
// with the scrambled data files the library reads (and the database writer
// produces), so they change only together with those files.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct CodecSettings {
    // Generator: state := state * multiplier + increment (mod 2^32); the
    // output of a step is bits 16..30 of the new state.
    std::uint32_t seed;
    std::uint32_t multiplier;
    std::uint32_t increment;
    // Scrambled characters are alphabetOffset .. alphabetOffset + 63.
    int alphabetOffset;
    // Divides each key byte's distance from the offset while seeding.
    int spanDivisor;
    // Decimal digit d in scrambled text stands for digitTable[d].
    std::array<char, 10> digitTable;
    // The key text of the codec that unscrambles keyCipher into the key of
    // the constants file "PhysCtes.bin".
    std::string keyText;
    std::string keyCipher;
    // The key text (digits and a decimal point) of the codec that
    // unscrambles databaseKeyCipher into the key of the indexed standard
    // compound database.
    std::string databaseKeyText;
    std::string databaseKeyCipher;
};

// The built-in values.
CodecSettings DefaultCodecSettings();

// The process-wide settings, initialised to the built-in values.
CodecSettings& GetCodecSettings();

// Takes the preference values "PhysCtesKeyText" and "PhysCtesKeyCipher",
// when present and not empty, as the two key texts, and likewise
// "DatabaseKeyText" and "DatabaseKeyCipher" for the database key. Values are read as the
// preference file gives them, so a key with leading blanks must be quoted
// there. Nothing is logged.
void ApplyCodecPreferences();

// The constants-file key that the built-in keyCipher unscrambles to.
std::string_view DefaultPhysCtesFileKey();
