#pragma once
// Unscrambling of the library's scrambled data texts, and the matching
// scrambler used by the database-writing tool.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CodecSettings.h"

// Created from a key; unscrambles any number of inputs, each independently
// (the keystream restarts from the key every time).
class ScrambleCodec {
public:
    explicit ScrambleCodec(std::string_view key, const CodecSettings& settings = GetCodecSettings());

    // Copies the bytes into the input buffer.
    void SetInput(const void* bytes, std::size_t count);

    // Unscrambles the input buffer. Fewer than two input bytes give "".
    std::string Unscramble();

    // Steps of Unscramble, public for the scrambler.
    // Input buffer (digits already replaced) -> output buffer; its length.
    std::size_t UnpackScrambledText();
    // Generator state from the fixed seed and the key.
    void SeedFromKey();
    // XORs each byte with the next keystream byte.
    void XorWithKeystream(unsigned char* bytes, std::size_t count);

    // Output length for an input of length characters.
    static std::size_t UnpackedLength(std::size_t length);

private:
    std::uint32_t NextOutput();

    CodecSettings settings_;
    std::vector<unsigned char> key_;
    std::vector<unsigned char> input_;
    std::vector<unsigned char> output_;
    std::uint32_t state_ = 0;
};

std::unique_ptr<ScrambleCodec> CreateScrambleCodec(std::string_view key);
void DestroyScrambleCodec(std::unique_ptr<ScrambleCodec>& codec);

// NUL-terminated text (null gives "").
std::string UnscrambleText(ScrambleCodec& codec, const char* text);
std::string UnscrambleBuffer(ScrambleCodec& codec, const void* bytes, std::size_t count);

// The scrambled text that ScrambleCodec(key, settings) unscrambles to bytes.
// With emitDigits every character of the digit table is written as its digit.
std::string ScrambleText(const CodecSettings& settings, std::string_view key, std::string_view bytes,
                         bool emitDigits = false);
