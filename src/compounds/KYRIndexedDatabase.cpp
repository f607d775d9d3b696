/*
 * Loads a compound database kept as two scrambled files: an index (".i") read whole into the
 * manager's compound list, and a details file (".d") from which one compound's further fields are
 * read on demand. When the index is sound, loading it also walks the details record of each new
 * compound and keeps a stamp of the bytes walked. LoadIndexedRecord compares that stamp with the
 * file and has the walk repeated if they differ, before it seeks to the record. The index must be
 * loaded first, because each record's position and the key for its details come from that load.
 */
#include "compounds/KYRIndexedDatabase.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <unordered_map>

#include "compounds/KYRDataManager.h"
#include "foundation/CLocale.h"
#include "foundation/DataFileText.h"
#include "foundation/DataManifest.h"
#include "foundation/FileStamp.h"
#include "foundation/Logger.h"
#include "foundation/ScrambleCodec.h"
#include "platform/PathUtils.h"

namespace {

// Extra room asked for on each load, not a limit: both lists still grow past it.
constexpr std::size_t kReservedCompounds = 25000;
constexpr std::size_t kReservedDatabases = 10;
// The place of a keyword here is the field id its text gets in the index, so the order must match
// the file: "Formula" is at place 2 and its dictionary entry gets the Position "2".
constexpr const char* kIndexedKeywords[5] = {"Name", "CASN", "Formula", "Alias", "IdentificationNumber"};

// A binary file with the count of bytes still unread, so that every count
// read from it is checked against what the file can hold before anything
// is allocated for it.
class BinaryReader {
public:
    explicit BinaryReader(const std::string& path)
        : file_(std::fopen(tov::platform::ResolveCaseInsensitive(path).c_str(), "rb"))
    {
        if (file_ == nullptr) return;
        if (std::fseek(file_, 0, SEEK_END) == 0) size_ = std::ftell(file_);
        // size_ stays negative when either the seek or ftell fails, so one test covers both. A
        // file that cannot be measured counts as not open.
        if (size_ < 0 || std::fseek(file_, 0, SEEK_SET) != 0) Close();
        remaining_ = size_;
    }
    ~BinaryReader() { Close(); }
    // A copy would share the handle and both destructors would close it.
    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    long Remaining() const { return remaining_; }

    // Moves to an absolute position and recomputes the unread count, so that later reads stay
    // bounded. The end of the file itself is accepted; it leaves 0 bytes, and the next ReadInt
    // fails.
    bool Seek(long position)
    {
        if (position < 0 || position > size_ || std::fseek(file_, position, SEEK_SET) != 0) return false;
        remaining_ = size_ - position;
        return true;
    }

    // 4-byte little-endian signed.
    bool ReadInt(std::int32_t& value)
    {
        unsigned char b[4];
        if (remaining_ < 4 || std::fread(b, 1, 4, file_) != 4) return false;
        remaining_ -= 4;
        // The bytes are joined as unsigned values, so the top byte can be shifted into the sign
        // bit. The end marker -32766 is 0xFFFF8002 and is stored as 02 80 FF FF.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                          (static_cast<std::uint32_t>(b[2]) << 16) |
                                          (static_cast<std::uint32_t>(b[3]) << 24));
        return true;
    }

    // count bytes descrambled with key; false for a negative count or one
    // past the end of the file.
    bool ReadText(std::int32_t count, std::string_view key, std::string& text)
    {
        if (count < 0 || count > remaining_) return false;
        text.resize(static_cast<std::size_t>(count));
        if (count > 0 && std::fread(text.data(), 1, text.size(), file_) != text.size()) return false;
        remaining_ -= count;
        text = DescrambleText(text, key);
        return true;
    }

private:
    // Clearing the handle lets the destructor run after the constructor has already closed the
    // file.
    void Close()
    {
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
    }

    std::FILE* file_ = nullptr;
    long size_ = -1;
    long remaining_ = 0;
};

// Reads index entries until the marker; false when the file ends or holds
// an impossible count before it (what was read is kept).
bool ReadIndexEntries(BinaryReader& reader, const std::string& key, std::vector<ComponentRecord>& compounds)
{
    // An entry cut short before its first text leaves no empty record.
    const auto dropEmpty = [&compounds]() {
        // When the missing count is the first of an entry, the last record is the one before it,
        // which has fields and so stays.
        if (!compounds.empty() && compounds.back().fields.empty()) compounds.pop_back();
        return false;
    };
    // An entry is five texts, each led by its byte count and a second integer that is read and
    // ignored, then the position of its details. A text of 5 bytes thus takes 4 + 4 + 5 = 13
    // bytes.
    for (;;) {
        ComponentRecord* record = nullptr;
        for (int field = 0; field < 5; ++field) {
            std::int32_t count = 0;
            std::int32_t unused = 0;
            if (!reader.ReadInt(count)) return dropEmpty();
            if (field == 0) {
                // The marker counts only in place of an entry's first byte count, and is tested
                // before a record is added. In a later field the same value is a negative count,
                // which ReadText refuses.
                if (count == kIndexedEndMarker) return true;
                record = &compounds.emplace_back();
                record->sourceOrdinal = 0;
                record->detailsLoaded = 0;
            }
            std::string text;
            if (!reader.ReadInt(unused) || !reader.ReadText(count, key, text)) return dropEmpty();
            record->fields.push_back({tov::CFormat("%d", field), std::move(text)});
        }
        std::int32_t position = 0;
        // Failing here leaves a record with its five texts but no "-1" pair, which
        // LoadIndexedRecord takes as having no details.
        if (!reader.ReadInt(position)) return false;
        // The position travels as an ordinary field under the id "-1", written as decimal text.
        record->fields.push_back({"-1", tov::CFormat("%d", position)});
    }
}

// The caller must have made sure that 4 bytes exist from at on. Going through unsigned char keeps
// a byte of 0x80 or more from spreading its sign over the higher bytes.
std::int32_t LittleEndianInt(const std::string& bytes, std::size_t at)
{
    const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])); };
    return static_cast<std::int32_t>(byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24));
}

std::string QuotedStart(const std::string& text)
{
    // Built by append: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary.
    std::string quoted(1, '"');
    // At most 40 bytes are quoted, so a damaged text cannot swell a message.
    quoted.append(text, 0, 40);
    quoted += '"';
    return quoted;
}

// The details file read whole, with the stamp of the bytes read; why it
// cannot be, or "".
std::string ReadDetailsFile(const std::string& detailsPath, std::string& details, FileStamp& stamp)
{
    // stamp.exists decides alone whether the read worked; the second look at the path only picks
    // the wording of the message.
    stamp = ReadStampedFile(detailsPath, details);
    if (stamp.exists) return {};
    return "the details file " + detailsPath +
           (tov::platform::FileExists(tov::platform::ResolveCaseInsensitive(detailsPath)) ? " cannot be read"
                                                                                          : " cannot be opened");
}

// Why the compounds first to end, as the index gave them, and their records
// in details (the bytes of the details file) are not what the two files must
// hold; "" when they are. The details file is walked whole, so a damaged
// record is refused before a package adds its compound.
std::string IndexedRecordsFault(const KYRDataManager& manager, std::size_t first, std::size_t end,
                                const std::string& databasePath, const std::string& details, const std::string& key)
{
    const std::string indexPath = databasePath + ".i";
    const std::string detailsPath = databasePath + ".d";
    // Field id to format, with the id taken from each entry's Position. The first entry wins when
    // two share an id. The map points into the manager's dictionary, which must not change during
    // the walk.
    std::unordered_map<std::int32_t, const std::string*> formats;
    for (const ReaderFormatEntry& entry : manager.FieldDictionary())
        formats.emplace(static_cast<std::int32_t>(tov::CStrtol(entry.Position.c_str())), &entry.Format);

    // The same one-byte mask as in DescrambleText, applied in place below so that one buffer
    // serves all fields.
    const unsigned char mask = XorFoldString(0, key);
    const auto& compounds = manager.Compounds();
    std::string text;
    for (std::size_t c = first; c < end && c < compounds.size(); ++c) {
        const ComponentRecord& record = compounds[c];
        const std::string name = record.GetFieldText(0);
        // Entries are numbered from 1 within this database: with first = 100, the compound at
        // place 102 is entry 3.
        const std::string entry = "entry " + tov::CFormat("%zu", c - first + 1) + " (" + QuotedStart(name) + ")";
        if (name.empty()) return "the index file " + indexPath + " holds an " + entry + " without a name";
        if (!KYRDataManager::FieldTextFault("VT_I4", record.GetFieldText(4)).empty())
            return "the index file " + indexPath + " holds an identification number " +
                   QuotedStart(record.GetFieldText(4)) + " in " + entry;
        const std::string positionText = record.GetFieldText(-1);
        const long position = tov::CStrtol(positionText.c_str());
        // The position must lie inside the file, not at its end. In a file of 100 bytes, 99 passes
        // here but fails the 4-byte test below, since only 1 byte is left.
        if (position < 0 || static_cast<std::size_t>(position) >= details.size())
            return "the index file " + indexPath + " gives " + entry + " the position " + positionText +
                   ", outside the " + tov::CFormat("%zu", details.size()) + " bytes of " + detailsPath;
        for (std::size_t at = static_cast<std::size_t>(position);;) {
            // at never passes details.size(), because each step forward is checked beforehand;
            // otherwise this unsigned subtraction would wrap to a huge number.
            if (details.size() - at < 4)
                return "the details file " + detailsPath + " ends inside the record of " + entry + " of " + indexPath;
            const std::int32_t id = LittleEndianInt(details, at);
            at += 4;
            if (id == kIndexedEndMarker) break;
            const auto format = formats.find(id);
            if (format == formats.end())
                return "the details file " + detailsPath + " holds the field id " + tov::CFormat("%d", id) +
                       ", which the field dictionary does not name, in the record of " + entry;
            // A missing count becomes -1, so the next test refuses it together with a negative
            // one, and does so before its own subtraction could wrap.
            const std::int32_t count = details.size() - at >= 4 ? LittleEndianInt(details, at) : -1;
            // at still stands before the count, hence the 4. With 12 bytes left, a text of up to 8
            // bytes is accepted.
            if (count < 0 || details.size() - at - 4 < static_cast<std::size_t>(count))
                return "the details file " + detailsPath + " ends inside the record of " + entry + " of " + indexPath;
            at += 4;
            text.assign(details, at, static_cast<std::size_t>(count));
            for (char& ch : text) ch = static_cast<char>(static_cast<unsigned char>(ch) ^ mask);
            at += static_cast<std::size_t>(count);
            if (const std::string fault = KYRDataManager::FieldTextFault(*format->second, text); !fault.empty())
                return "the details file " + detailsPath + " holds " + QuotedStart(text) + ", " + fault + ", in field " +
                       tov::CFormat("%d", id) + " of the record of " + entry;
        }
    }
    return {};
}

// Tells whether the index already supplied a field, so that LoadIndexedRecord does not add it
// twice.
bool IsIndexedFieldId(const KYRDataManager& manager, std::int32_t id)
{
    for (std::int32_t indexed : manager.indexedFieldIds)
        if (indexed == id) return true;
    return false;
}

}  // namespace

std::string DescrambleText(std::string_view text, std::string_view key)
{
    // Folding the key into one byte gives the same result as applying its bytes in turn. Key bytes
    // 0x01 and 0x02 make the mask 0x03, which turns "A" (0x41) into "B" (0x42). The length does
    // not change, so a stored byte count is also the length of the clear text.
    const unsigned char mask = XorFoldString(0, key);
    std::string out(text);
    for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ mask);
    return out;
}

std::string BuildDatabaseKey()
{
    const CodecSettings& settings = GetCodecSettings();
    std::unique_ptr<ScrambleCodec> codec = CreateScrambleCodec(settings.databaseKeyText);
    std::string key = UnscrambleText(*codec, settings.databaseKeyCipher.c_str());
    DestroyScrambleCodec(codec);
    return key;
}

// False means that the index could not be opened or that something threw. Damaged content still
// returns true: the entries read are kept, the database is listed, and the fault goes to the log
// and to loadFault_, which a later sound load sets back to "".
bool KYRDataManager::LoadIndexedDatabase(const std::string& databaseKey, KYRDataManager& manager,
                                         const std::string& databasePath)
{
    try {
        BinaryReader reader(databasePath + ".i");
        if (!reader.IsOpen()) {
            std::cout << "\n failure opening index file" << std::flush;
            return false;
        }
        // Taken before anything is read: the compounds from first to the new end are the ones of
        // this database.
        const std::size_t first = manager.compounds_.size();
        manager.compounds_.reserve(manager.compounds_.size() + kReservedCompounds);
        manager.databases_.reserve(manager.databases_.size() + kReservedDatabases);
        std::string fault;
        if (!ReadIndexEntries(reader, databaseKey, manager.compounds_))
            fault = "the index file " + databasePath + ".i ends before its end marker";
        else if (reader.Remaining() != 0)
            fault = "the index file " + databasePath + ".i holds " + tov::CFormat("%ld", reader.Remaining()) +
                    " bytes after its end marker";

        // These are the field ids under which ReadIndexEntries stored the five texts.
        for (std::int32_t i = 0; i < 5; ++i) manager.indexedFieldIds[i] = i;
        // Field-id look-ups of the indexed keywords must find the index pairs.
        bool set[5] = {false, false, false, false, false};
        int setCount = 0;
        // This must come before IndexedRecordsFault, which builds its id map from the Positions
        // rewritten here.
        for (ReaderFormatEntry& entry : manager.fieldDictionary_) {
            for (int i = 0; i < 5; ++i) {
                // The first dictionary entry with a keyword takes the index id; a later one with
                // the same keyword keeps its own Position.
                if (set[i] || entry.TovKeyword != kIndexedKeywords[i]) continue;
                entry.Position = tov::CFormat("%d", i);
                set[i] = true;
                ++setCount;
                break;
            }
            if (setCount == 5) break;
        }

        // The bytes walked are the bytes stamped: a look-up reads the file
        // again only while it is the one checked here.
        FileStamp stamp;
        // The details are walked only when the index is sound, so the fault reported is the first
        // one found.
        if (fault.empty()) {
            std::string details;
            fault = ReadDetailsFile(databasePath + ".d", details, stamp);
            if (fault.empty())
                fault = IndexedRecordsFault(manager, first, manager.compounds_.size(), databasePath, details,
                                            databaseKey);
        }
        if (!fault.empty()) Logger::Write(fault, DataLogger(), kLogWarn);
        manager.loadFault_ = fault;
        // databases_.size() is the place the new database takes in the push_back below, so this
        // must run before it.
        if (fault.empty())
            manager.detailsChecks_.push_back({manager.databases_.size(), first, manager.compounds_.size(), stamp, {}, {}});

        // LoadIndexedRecord tests for this kind and reads the details with the path and key stored
        // here.
        manager.databases_.push_back({"PureIndexed", "", databasePath, databaseKey});
        ++manager.componentDatabaseCount_;
        return true;
    } catch (...) {
        return false;
    }
}

// Returns "" when the details file may be read, else the reason to refuse it. Unchanged files are
// settled by their stamps; only a file matching neither stamp is read and walked again.
std::string KYRDataManager::DetailsStillChecked(DetailsCheck& check)
{
    const DatabaseListEntry& database = databases_[check.database];
    const std::string detailsPath = database.path + ".d";
    if (FileStillMatches(check.checked, detailsPath)) return {};
    // A file already refused and not changed since gets the same answer, without being walked and
    // logged again for each compound.
    if (!check.failure.empty() && FileStillMatches(check.failed, detailsPath)) return check.failure;
    std::string details;
    FileStamp stamp;
    std::string fault = ReadDetailsFile(detailsPath, details, stamp);
    if (fault.empty()) {
        // A changed file must also pass the data manifest, which is asked by folder and bare file
        // name of the resolved path.
        const std::string resolved = tov::platform::ResolveCaseInsensitive(detailsPath);
        fault = tov::DataManifestFileFault(tov::platform::RemoveFileSpec(resolved), StripDirectory(resolved));
    }
    // first and end are places in compounds_, so the compounds of a checked database must keep
    // their places there.
    if (fault.empty())
        fault = IndexedRecordsFault(*this, check.first, check.end, database.path, details, database.key);
    if (fault.empty()) {
        // The new stamp replaces the old one, so the next call returns at the first comparison.
        check.checked = stamp;
        check.failure.clear();
        return {};
    }
    check.failed = stamp;
    check.failure = "the details file " + detailsPath + " changed since start-up and is not read: " + fault;
    Logger::Write(check.failure, DataLogger(), kLogWarn);
    return check.failure;
}

// Appends the details fields to a compound that has only its index fields. True also covers having
// nothing to read: another kind of database, a record already loaded or one without a position.
// refusal may be null, and is filled only when the details file is refused or cannot be opened,
// not for an index out of range or an exception.
bool KYRDataManager::LoadIndexedRecord(std::int32_t compoundIndex, std::int32_t databaseIndex, std::string* refusal)
{
    if (compoundIndex < 0 || static_cast<std::size_t>(compoundIndex) >= compounds_.size() || databaseIndex < 0 ||
        static_cast<std::size_t>(databaseIndex) >= databases_.size())
        return false;
    ComponentRecord& record = compounds_[static_cast<std::size_t>(compoundIndex)];
    const DatabaseListEntry& database = databases_[static_cast<std::size_t>(databaseIndex)];
    if (database.kind != "PureIndexed" || record.detailsLoaded) return true;
    try {
        // A record cut short in the index has no position and so no details.
        const FieldPair* positionPair = nullptr;
        for (const FieldPair& pair : record.fields)
            if (pair.id == "-1") {
                positionPair = &pair;
                break;
            }
        if (positionPair == nullptr) return true;
        const long position = tov::CStrtol(positionPair->value.c_str());

        // The check comes before the file is opened, because the position is only good for the
        // bytes it was checked against.
        for (DetailsCheck& check : detailsChecks_) {
            if (check.database != static_cast<std::size_t>(databaseIndex)) continue;
            if (std::string fault = DetailsStillChecked(check); !fault.empty()) {
                if (refusal != nullptr) *refusal = std::move(fault);
                return false;
            }
            break;
        }
        BinaryReader reader(database.path + ".d");
        if (!reader.IsOpen()) {
            if (refusal != nullptr) *refusal = "the details file " + database.path + ".d cannot be opened";
            return false;
        }
        if (!reader.Seek(position)) return true;
        // A field here is its id, its byte count and its text, without the ignored integer of the
        // index.
        for (;;) {
            std::int32_t id = 0;
            std::int32_t count = 0;
            if (!reader.ReadInt(id) || id == kIndexedEndMarker) break;
            std::string text;
            if (!reader.ReadInt(count) || !reader.ReadText(count, database.key, text)) {
                Logger::Write("Details file " + database.path + ".d ends before its end marker", DataLogger(),
                              kLogWarn);
                break;
            }
            // The indexed fields are already in the record from the index, so their copies in the
            // details are read past and dropped.
            if (!IsIndexedFieldId(*this, id)) record.fields.push_back({tov::CFormat("%d", id), std::move(text)});
        }
        // Loaded even when cut short: reading again would append duplicates.
        record.detailsLoaded = 1;
        return true;
    } catch (...) {
        return false;
    }
}
