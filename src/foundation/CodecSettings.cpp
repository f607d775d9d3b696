#include "foundation/CodecSettings.h"

#include "foundation/PkgPreferences.h"

namespace {

// The constants-file key, and the text of 29 characters that the built-in
// key text unscrambles to it (28 characters of packed bytes plus one that
// carries none; produced with ScrambleText, digits emitted). A data set
// scrambled with other keys is served by overriding the two key texts, not
// by editing these.
constexpr const char* kDefaultFileKey = "Rk9$Wm2%Tq7&Hz4!Pv6*J";
constexpr const char* kDefaultKeyText = "vN4;qT8@Lm2#Xe";
constexpr const char* kDefaultKeyCipher = "Awp>Gz[4L_slOmh6tbN^<\\Cgb14]G";
// The same for the indexed standard database: a key text of 19 characters
// and the 23 characters it unscrambles to the database key of 17 bytes.
constexpr const char* kDefaultDatabaseKeyText = "2718281.82845904523";
constexpr const char* kDefaultDatabaseKeyCipher = "Blq04Xrl8YTmB=m>IT\\MVMc";

}  // namespace

CodecSettings DefaultCodecSettings()
{
    CodecSettings s;
    s.seed = 7;
    // A full-period generator mod 2^32 (increment odd, multiplier - 1 a
    // multiple of 4).
    s.multiplier = 214013u;
    s.increment = 2531011u;
    // ';' .. 'z': 64 characters and no digit among them, so digits are free
    // to stand for table characters.
    s.alphabetOffset = 59;
    s.spanDivisor = 64;
    s.digitTable = {'K', 'f', 'W', ';', 'x', 'R', '@', 'n', 'J', 'd'};
    s.keyText = kDefaultKeyText;
    s.keyCipher = kDefaultKeyCipher;
    s.databaseKeyText = kDefaultDatabaseKeyText;
    s.databaseKeyCipher = kDefaultDatabaseKeyCipher;
    return s;
}

CodecSettings& GetCodecSettings()
{
    static CodecSettings settings = DefaultCodecSettings();
    return settings;
}

void ApplyCodecPreferences()
{
    CodecSettings& settings = GetCodecSettings();
    std::string value;
    if (GetPrfValue("PhysCtesKeyText", value) && !value.empty()) settings.keyText = value;
    if (GetPrfValue("PhysCtesKeyCipher", value) && !value.empty()) settings.keyCipher = value;
    if (GetPrfValue("DatabaseKeyText", value) && !value.empty()) settings.databaseKeyText = value;
    if (GetPrfValue("DatabaseKeyCipher", value) && !value.empty()) settings.databaseKeyCipher = value;
}

std::string_view DefaultPhysCtesFileKey() { return kDefaultFileKey; }
