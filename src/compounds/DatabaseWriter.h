#pragma once
// Writers of the database file formats that KYRDataManager reads: used by
// the database tool and to build test fixtures.
#include <cstdint>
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

// One compound of an indexed database: the five indexed fields and the
// (field id, text) pairs of its details, in order.
struct IndexedCompoundEntry {
    std::string name, casn, formula, alias, idNumber;
    std::vector<std::pair<std::int32_t, std::string>> details;
};

// Writes databasePath + ".i" and databasePath + ".d", every text XORed with
// every byte of key, each file closed by its end marker.
bool WriteIndexedDatabase(const std::string& databasePath, const std::vector<IndexedCompoundEntry>& compounds,
                          std::string_view key);
