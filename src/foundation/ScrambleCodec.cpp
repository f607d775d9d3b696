/*
 * Turns scrambled text back into bytes and, in ScrambleText, bytes into such text. Unscrambling
 * replaces digits through a table, unpacks each four characters into three bytes, seeds a linear
 * congruential generator from the key and XORs the bytes with its output. Scrambling seeds and
 * XORs first and packs last; the same XOR serves both directions because applying it twice
 * restores the byte. Seeding and XOR share the generator state, so SeedFromKey must run before the
 * XorWithKeystream that starts a text.
 */
#include "foundation/ScrambleCodec.h"

#include <algorithm>

namespace {

constexpr std::size_t kInitialBuffer = 100;

}  // namespace

ScrambleCodec::ScrambleCodec(std::string_view key, const CodecSettings& settings)
    : settings_(settings), key_(key.begin(), key.end())
{
    input_.reserve(kInitialBuffer);
    output_.reserve(kInitialBuffer);
}

void ScrambleCodec::SetInput(const void* bytes, std::size_t count)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    if (p == nullptr) count = 0;
    input_.assign(p, p + count);
}

std::size_t ScrambleCodec::UnpackedLength(std::size_t length)
{
    // Each group of up to four characters loses one to the top bits: 4 gives 3, 6 gives 4, and 5
    // gives 3 because a lone last character carries no byte.
    return length == 0 ? 0 : length - ((length - 1) / 4 + 1);
}

std::uint32_t ScrambleCodec::NextOutput()
{
    state_ = state_ * settings_.multiplier + settings_.increment;
    // Bits 16 to 30 of the state, so 0 to 32767.
    return (state_ >> 16) & 0x7FFFu;
}

std::size_t ScrambleCodec::UnpackScrambledText()
{
    const std::size_t length = input_.size();
    output_.resize(UnpackedLength(length));
    auto value = [&](std::size_t i) {
        return static_cast<unsigned>(input_[i] - settings_.alphabetOffset) & 0x3Fu;
    };
    std::size_t out = 0;
    for (std::size_t start = 0; start < length; start += 4) {
        const std::size_t group = std::min<std::size_t>(4, length - start);
        // The group's last character carries the top two bits of the others.
        const unsigned top = value(start + group - 1);
        for (std::size_t j = 0; j + 1 < group; ++j) {
            // The first byte's pair sits in bits 4 and 5 of top, the second's in 2 and 3, the
            // third's in 0 and 1; a short group leaves the lower pairs unused.
            const unsigned high = (top >> (4 - 2 * j)) & 0x3u;
            output_[out++] = static_cast<unsigned char>(value(start + j) | (high << 6));
        }
    }
    return out;
}

void ScrambleCodec::SeedFromKey()
{
    state_ = settings_.seed;
    const double span = settings_.spanDivisor > 0 ? settings_.spanDivisor : 1;
    for (unsigned char byte : key_) {
        const std::uint32_t r = NextOutput();
        // A byte above 127 counts as its sign-extended pattern read unsigned.
        const double k = byte > 127 ? 4294967296.0 - 256.0 + byte : static_cast<double>(byte);
        const double x = (k - settings_.alphabetOffset) / span * r;
        // The product replaces the whole state, so the order of the key bytes matters. Going
        // through a signed 64-bit integer lets a negative product wrap modulo 2^32; converting it
        // directly to unsigned would be undefined.
        state_ = static_cast<std::uint32_t>(static_cast<std::int64_t>(x));
    }
}

void ScrambleCodec::XorWithKeystream(unsigned char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const double out = NextOutput();
        // Scales 0..32767 to 0..255 by truncation; 255 comes only from 32767.
        const int stream = static_cast<int>(out / 32767.0 * 255.0);
        bytes[i] = static_cast<unsigned char>(bytes[i] ^ stream);
    }
}

std::string ScrambleCodec::Unscramble()
{
    if (input_.size() < 2) {
        output_.clear();
        return {};
    }
    // Must precede unpacking, which would take a digit for its own six-bit value.
    for (unsigned char& c : input_)
        if (c >= '0' && c <= '9') c = static_cast<unsigned char>(settings_.digitTable[c - '0']);
    const std::size_t n = UnpackScrambledText();
    SeedFromKey();
    XorWithKeystream(output_.data(), n);
    return std::string(output_.begin(), output_.begin() + n);
}

std::unique_ptr<ScrambleCodec> CreateScrambleCodec(std::string_view key)
{
    return std::make_unique<ScrambleCodec>(key);
}

void DestroyScrambleCodec(std::unique_ptr<ScrambleCodec>& codec) { codec.reset(); }

std::string UnscrambleText(ScrambleCodec& codec, const char* text)
{
    codec.SetInput(text, text == nullptr ? 0 : std::char_traits<char>::length(text));
    return codec.Unscramble();
}

std::string UnscrambleBuffer(ScrambleCodec& codec, const void* bytes, std::size_t count)
{
    codec.SetInput(bytes, count);
    return codec.Unscramble();
}

std::string ScrambleText(const CodecSettings& settings, std::string_view key, std::string_view bytes,
                         bool emitDigits)
{
    std::vector<unsigned char> plain(bytes.begin(), bytes.end());
    ScrambleCodec codec(key, settings);
    codec.SeedFromKey();
    codec.XorWithKeystream(plain.data(), plain.size());

    // Three bytes become four characters: the low six bits of each, then
    // one character holding the three top-bit pairs. A short last group of
    // m bytes becomes m + 1 characters.
    auto character = [&](unsigned v) { return static_cast<char>(settings.alphabetOffset + (v & 0x3Fu)); };
    std::string text;
    text.reserve(plain.size() / 3 * 4 + 4);
    for (std::size_t start = 0; start < plain.size(); start += 3) {
        const std::size_t group = std::min<std::size_t>(3, plain.size() - start);
        unsigned top = 0;
        for (std::size_t j = 0; j < group; ++j) {
            text.push_back(character(plain[start + j]));
            top |= ((plain[start + j] >> 6) & 0x3u) << (4 - 2 * j);
        }
        text.push_back(character(top));
    }
    if (emitDigits) {
        for (char& c : text)
            for (int d = 0; d < 10; ++d)
                if (c == settings.digitTable[d]) {
                    c = static_cast<char>('0' + d);
                    // Without the stop, a digit just written could match a later table entry and
                    // change again.
                    break;
                }
    }
    return text;
}
