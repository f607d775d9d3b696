#pragma once
// Writers of the database file formats that KYRDataManager reads: used by
// the database tool and to build test fixtures.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writes a constants file: each (name, value) entry as a scrambled name
// record and a scrambled value record, then the four-zero-byte end marker.
// False, with nothing written, when a scrambled record would exceed the 255
// bytes a record can hold, or when the file cannot be written.
bool WritePhysCtesFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);

// Writes xmlText with every byte XORed with every byte of key (a key file's
// encoding; XOR is its own inverse). An empty key writes the text as is.
bool WriteKeyedXmlFile(const std::string& path, std::string_view xmlText, std::string_view key);
