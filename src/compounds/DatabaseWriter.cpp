/*
 * Writes three kinds of database file. Each writer first builds the complete content in memory and
 * then hands it to WriteWhole, so content that fails a check leaves the disk untouched. Numbers go
 * out lowest byte first, whatever the machine's own order.
 */
#include "compounds/DatabaseWriter.h"

#include <cstdio>
#include <memory>

#include "compounds/KYRIndexedDatabase.h"
#include "foundation/DataFileText.h"
#include "foundation/ScrambleCodec.h"

namespace {

// The largest length that fits into the single length byte of a record.
constexpr std::size_t kMaxRecordBytes = 255;

// One length byte and three zeros form a four-byte length: 5 becomes 05 00 00 00. The caller has
// to check the size, as 256 would be cut to 0.
void AppendRecord(std::string& out, const std::string& scrambled)
{
    const auto count = static_cast<unsigned char>(scrambled.size());
    out.push_back(static_cast<char>(count));
    out.append(3, '\0');
    out += scrambled;
}

bool WriteWhole(const std::string& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a failed write; it can also report
    // an error when flushing buffered bytes.
    return std::fclose(file) == 0 && written;
}

void AppendInt(std::string& out, std::int32_t value)
{
    // The unsigned copy gives negative values well-defined bits to shift; 258 is written as 02 01
    // 00 00.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFFu));
}

void AppendCountedText(std::string& out, const std::string& text, std::string_view key)
{
    AppendInt(out, static_cast<std::int32_t>(text.size()));
    // Descrambling also encodes, because XOR undoes itself.
    out += DescrambleText(text, key);
}

}  // namespace

bool WritePhysCtesFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    const CodecSettings& settings = GetCodecSettings();
    std::unique_ptr<ScrambleCodec> keyCodec = CreateScrambleCodec(settings.keyText);
    // The file key is itself kept scrambled in the settings and has to be recovered before any
    // entry can be scrambled.
    const std::string fileKey = UnscrambleText(*keyCodec, settings.keyCipher.c_str());

    std::string out;
    for (const auto& [name, value] : entries) {
        const std::string scrambledName = ScrambleText(settings, fileKey, name);
        const std::string scrambledValue = ScrambleText(settings, fileKey, value);
        // A zero-length name record would read back as the end marker.
        if (scrambledName.empty() || scrambledName.size() > kMaxRecordBytes ||
            scrambledValue.size() > kMaxRecordBytes)
            return false;
        AppendRecord(out, scrambledName);
        AppendRecord(out, scrambledValue);
    }
    out.append(4, '\0');
    return WriteWhole(path, out);
}

bool WriteKeyedXmlFile(const std::string& path, std::string_view xmlText, std::string_view key)
{
    std::string bytes(xmlText);
    if (!key.empty())
        for (char& c : bytes) c = static_cast<char>(XorFoldString(static_cast<unsigned char>(c), key));
    return WriteWhole(path, bytes);
}

bool WriteIndexedDatabase(const std::string& databasePath, const std::vector<IndexedCompoundEntry>& compounds,
                          std::string_view key)
{
    std::string index;
    std::string details;
    for (const IndexedCompoundEntry& compound : compounds) {
        for (const std::string* text :
             {&compound.name, &compound.casn, &compound.formula, &compound.alias, &compound.idNumber}) {
            AppendInt(index, static_cast<std::int32_t>(text->size()));
            AppendInt(index, 0);  // not read
            index += DescrambleText(*text, key);
        }
        // The size of the details so far is the byte offset where this compound's details begin.
        // If the first compound has one detail of four characters, it takes 4 + 4 + 4 + 4 bytes
        // with its end marker, and the second offset is 16.
        AppendInt(index, static_cast<std::int32_t>(details.size()));
        for (const auto& [id, text] : compound.details) {
            AppendInt(details, id);
            AppendCountedText(details, text, key);
        }
        // A detail id equal to this marker could not be told from the end of the list.
        AppendInt(details, kIndexedEndMarker);
    }
    AppendInt(index, kIndexedEndMarker);
    // The index is written last, and only after the details succeeded, so a new index does not
    // point into details that failed to be written.
    return WriteWhole(databasePath + ".d", details) && WriteWhole(databasePath + ".i", index);
}
