// Wide strings: UTF-16 text behind its 32-bit byte length, and the
// conversion to UTF-8 that the wrappers use in place of a code page.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tovpkg_vb.h"

namespace {

// Stands in, in both directions, for what does not decode: malformed UTF-8 coming in, an unpaired
// surrogate going out.
constexpr uint32_t kReplacement = 0xFFFD;

// The next code point of UTF-8 text; advances at.
uint32_t NextUtf8(const unsigned char*& at)
{
    const unsigned char c = *at++;
    if (c < 0x80) return c;
    // Continuation bytes still to come: 0xC3 asks for one, 0xE2 for two, 0xF0 for three. A stray
    // continuation byte such as 0x80 gives -1 and uses up only itself.
    int more = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (more < 0) return kReplacement;
    uint32_t cp = c & (0x3F >> more);
    for (; more > 0; --more) {
        // The offending byte stays unread, so the next call starts on it. The terminating zero
        // fails this test too, which keeps a sequence cut off at the end from running past the
        // text.
        if ((*at & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (*at++ & 0x3F);
    }
    return cp > 0x10FFFF ? kReplacement : cp;
}

int Utf8Length(uint32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

void PutUtf8(uint32_t cp, char* out)
{
    const int n = Utf8Length(cp);
    if (n == 1) {
        out[0] = static_cast<char>(cp);
        return;
    }
    static const unsigned char lead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    // Filled from the back, six bits at a time: U+20AC gives 0xAC, then 0x82, and the 2 left over
    // joins the lead byte as 0xE2.
    for (int k = n - 1; k > 0; --k) {
        out[k] = static_cast<char>(0x80 | (cp & 0x3F));
        cp >>= 6;
    }
    out[0] = static_cast<char>(lead[n] | cp);
}

}  // namespace

extern "C" {

TOVPKG_API TovWideString TovWideStringCreate(const TovWideChar* text, uint32_t count)
{
    // A length by value obeys the ceiling of every count: a larger one is
    // taken for a bad argument, never read from the caller's text.
    if (count > static_cast<uint32_t>(TOV_MAX_COUNT)) return nullptr;
    const uint32_t bytes = count * 2;
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(TovWideChar)));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    auto* units = reinterpret_cast<TovWideChar*>(block + sizeof(uint32_t));
    if (text != nullptr)
        std::memcpy(units, text, bytes);
    else
        std::memset(units, 0, bytes);
    // The terminator has its own room in the block but is not counted in the length prefix.
    units[count] = 0;
    return units;
}

TOVPKG_API TovWideString TovWideStringFromUtf8(const char* text)
{
    if (text == nullptr) return TovWideStringCreate(nullptr, 0);
    const size_t length = std::strlen(text);
    // At most one unit per byte.
    auto* units = static_cast<TovWideChar*>(std::malloc((length + 1) * sizeof(TovWideChar)));
    if (units == nullptr) return nullptr;
    uint32_t count = 0;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    while (*at != 0) {
        uint32_t cp = NextUtf8(at);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            cp -= 0x10000;
            units[count++] = static_cast<TovWideChar>(0xD800 | (cp >> 10));
            units[count++] = static_cast<TovWideChar>(0xDC00 | (cp & 0x3FF));
        } else {
            units[count++] = static_cast<TovWideChar>(cp);
        }
    }
    TovWideString made = TovWideStringCreate(units, count);
    // The units were copied into the prefixed block, so the scratch goes whether or not that block
    // could be made.
    std::free(units);
    return made;
}

TOVPKG_API uint32_t TovWideStringByteLength(TovWideString text)
{
    if (text == nullptr) return 0;
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - sizeof(uint32_t), sizeof bytes);
    return bytes;
}

TOVPKG_API void TovWideStringFree(TovWideString text)
{
    // The allocation begins at the length prefix, four bytes before the pointer callers hold.
    if (text != nullptr) std::free(reinterpret_cast<unsigned char*>(text) - sizeof(uint32_t));
}

TOVPKG_API long TovWideStringToUtf8(TovWideString text, char* buffer, long size)
{
    if (buffer == nullptr || size <= 0) return 0;
    const uint32_t count = TovWideStringByteLength(text) / 2;
    long used = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = kReplacement;
        }
        // A zero unit inside the counted length ends the result, as a reader of the C string would
        // stop there anyway.
        if (cp == 0) break;
        const int n = Utf8Length(cp);
        // One byte is kept for the terminator: with size 5, a second three-byte character is
        // dropped whole, since 3 + 3 exceeds 4.
        if (used + n > size - 1) break;  // never half a character
        PutUtf8(cp, buffer + used);
        used += n;
    }
    buffer[used] = '\0';
    return used;
}

}  // extern "C"
