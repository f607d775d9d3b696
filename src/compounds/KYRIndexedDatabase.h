#pragma once
// The indexed standard compound database: a scrambled index file read whole
// at start-up and a scrambled details file read one compound at a time. The
// loaders are members of KYRDataManager; this header holds the text codec
// and the database key they use.
#include <cstdint>
#include <string>
#include <string_view>

// End marker of both files, in place of a byte count or a field id.
inline constexpr std::int32_t kIndexedEndMarker = -32766;

// Every byte XORed with every byte of the key (its own inverse).
std::string DescrambleText(std::string_view text, std::string_view key);

// The database key, unscrambled from the codec settings' database key text
// and cipher. Never log it.
std::string BuildDatabaseKey();
