/*
 * Reads a compound database's XML files into the manager's record tables, and the constants file
 * that holds the keys of scrambled files. A load sets the record kind and keyed flag;
 * ProcessXMLFile then runs a SAX parse whose events return to the manager, where a record element
 * appends a record, an inner element aims target_ at a string and character data is appended
 * there. The key table must be filled before a keyed file is parsed, and the field dictionary
 * before a compound file. A file that fails to parse is rolled back; values that parse but are
 * unfit stay and are reported as a fault text.
 */
#include "compounds/KYRDataManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "foundation/CLocale.h"
#include "foundation/DataFileText.h"
#include "foundation/Logger.h"
#include "foundation/ScrambleCodec.h"
#include "foundation/xml/SaxReader.h"
#include "platform/PathUtils.h"

namespace {

// Bytes handed to the parser, and to the unmasking filter, at a time. The filter treats each byte
// alone, so a block may end anywhere in the text.
constexpr std::size_t kXmlBlockSize = 512;

// Ties an XML element name to the string member that takes its text. The pointer to member lets
// one lookup, FindField, serve each record type that has a table here.
template <class Record>
struct ElementField {
    const char* element;
    std::string Record::*member;
};

// A new dictionary element needs a line here as well as a member; text of a name missing from this
// table is dropped for this kind.
const ElementField<ReaderFormatEntry> kReaderFormatFields[] = {
    {"Position", &ReaderFormatEntry::Position}, {"TovKeyword", &ReaderFormatEntry::TovKeyword},
    {"Field", &ReaderFormatEntry::Field},       {"Format", &ReaderFormatEntry::Format},
    {"Unit", &ReaderFormatEntry::Unit},         {"UnitType", &ReaderFormatEntry::UnitType},
};

const ElementField<KijDefinitionRecord> kKijDefinitionFields[] = {
    {"Name", &KijDefinitionRecord::Name},         {"NumbPanes", &KijDefinitionRecord::NumbPanes},
    {"Note", &KijDefinitionRecord::Note},         {"SymType1", &KijDefinitionRecord::SymType1},
    {"SymType2", &KijDefinitionRecord::SymType2}, {"SymType3", &KijDefinitionRecord::SymType3},
    {"SymType4", &KijDefinitionRecord::SymType4}, {"SymType5", &KijDefinitionRecord::SymType5},
};

const ElementField<BinaryRecord> kBinaryFields[] = {
    {"ID", &BinaryRecord::ID},         {"Type1", &BinaryRecord::Type1},
    {"Type2", &BinaryRecord::Type2},   {"Name1", &BinaryRecord::Name1},
    {"Name2", &BinaryRecord::Name2},   {"aij", &BinaryRecord::aij},
    {"aji", &BinaryRecord::aji},       {"bij", &BinaryRecord::bij},
    {"bji", &BinaryRecord::bji},       {"cij", &BinaryRecord::cij},
    {"cji", &BinaryRecord::cji},       {"dij", &BinaryRecord::dij},
    {"dji", &BinaryRecord::dji},       {"lij", &BinaryRecord::lij},
    {"lji", &BinaryRecord::lji},       {"Tmin", &BinaryRecord::Tmin},
    {"Tmax", &BinaryRecord::Tmax},     {"Pmin", &BinaryRecord::Pmin},
    {"Pmax", &BinaryRecord::Pmax},     {"DP", &BinaryRecord::DP},
    {"DY1", &BinaryRecord::DY1},       {"DK1", &BinaryRecord::DK1},
    {"DF1", &BinaryRecord::DF1},       {"Bibliography", &BinaryRecord::Bibliography},
    {"Alphaij", &BinaryRecord::dij},   {"betaij", &BinaryRecord::dij},
    {"Alphaji", &BinaryRecord::dji},   {"betaji", &BinaryRecord::dji},
};

// The element name "JPCRD-531" is no C++ identifier, so the member is spelled without the hyphen.
const ElementField<ElementRecord> kElementFields[] = {
    {"ID", &ElementRecord::ID}, {"Symbol", &ElementRecord::Symbol}, {"JPCRD-531", &ElementRecord::JPCRD531},
};

const ElementField<JobackRecord> kJobackFields[] = {
    {"JobackID", &JobackRecord::JobackID}, {"GroupName", &JobackRecord::GroupName},
    {"AtomicStr", &JobackRecord::AtomicStr}, {"Tc", &JobackRecord::Tc},
    {"Pc", &JobackRecord::Pc},             {"Vc", &JobackRecord::Vc},
    {"Tb", &JobackRecord::Tb},             {"Tf", &JobackRecord::Tf},
    {"Hf", &JobackRecord::Hf},             {"Gf", &JobackRecord::Gf},
    {"Cpa", &JobackRecord::Cpa},           {"Cpb", &JobackRecord::Cpb},
    {"Cpc", &JobackRecord::Cpc},           {"Cpd", &JobackRecord::Cpd},
};

const ElementField<UnifacGroupRecord> kUnifacGroupFields[] = {
    {"AtomicStr", &UnifacGroupRecord::AtomicStr}, {"Example", &UnifacGroupRecord::Example},
    {"JobackStr", &UnifacGroupRecord::JobackStr}, {"ID", &UnifacGroupRecord::ID},
    {"MainName", &UnifacGroupRecord::MainName},   {"SubName", &UnifacGroupRecord::SubName},
    {"MainGroup", &UnifacGroupRecord::MainGroup}, {"SubGroup", &UnifacGroupRecord::SubGroup},
    {"Rvalue", &UnifacGroupRecord::Rvalue},       {"Qvalue", &UnifacGroupRecord::Qvalue},
};

// The record type is shared with kBinaryFields, but the element names differ: id1 and id2 land in
// Name1 and Name2.
const ElementField<BinaryRecord> kUnifacBinaryFields[] = {
    {"ID", &BinaryRecord::ID},   {"id1", &BinaryRecord::Name1}, {"id2", &BinaryRecord::Name2},
    {"aij", &BinaryRecord::aij}, {"aji", &BinaryRecord::aji},   {"bij", &BinaryRecord::bij},
    {"bji", &BinaryRecord::bji}, {"cij", &BinaryRecord::cij},   {"cji", &BinaryRecord::cji},
};

const ElementField<CriticalDataRecord> kCriticalDataFields[] = {
    {"ID", &CriticalDataRecord::ID},
    {"CASN", &CriticalDataRecord::CASN},
    {"Formula", &CriticalDataRecord::Formula},
    {"Substance", &CriticalDataRecord::Substance},
    {"HysimId", &CriticalDataRecord::HysimId},
    {"MolecularWeight", &CriticalDataRecord::MolecularWeight},
    {"NormalBoilingPoint", &CriticalDataRecord::NormalBoilingPoint},
    {"CriticalTemperature", &CriticalDataRecord::CriticalTemperature},
    {"CriticalPressure", &CriticalDataRecord::CriticalPressure},
    {"CriticalVolume", &CriticalDataRecord::CriticalVolume},
    {"AcentricFactor", &CriticalDataRecord::AcentricFactor},
};

// The record's field for an element name, or null.
template <class Record, std::size_t N>
std::string* FindField(Record& record, const ElementField<Record> (&table)[N], const char* name)
{
    // Exact, case-sensitive comparison; the first matching row wins. The returned pointer goes
    // into the record itself, so it dies when the record's vector reallocates or shrinks.
    for (const auto& entry : table)
        if (std::strcmp(entry.element, name) == 0) return &(record.*entry.member);
    return nullptr;
}

// atoi semantics, through the "C" locale.
std::int32_t ReadInt(const std::string& text) { return static_cast<std::int32_t>(tov::CStrtol(text.c_str())); }

// Passes the parser's events on to the manager's public callbacks. Attributes are ignored, so
// values written as attributes do not reach a record.
class ManagerSaxHandler final : public tov::xml::SaxHandler {
public:
    explicit ManagerSaxHandler(KYRDataManager& manager) : manager_(manager) {}
    void StartElement(const char* name, const char**) override { manager_.OnStartElement(name); }
    void EndElement(const char* name) override { manager_.OnEndElement(name); }
    void Characters(const char* text, int length) override { manager_.OnCharacterData(text, length); }

private:
    // Borrowed: the manager must outlive the parse.
    KYRDataManager& manager_;
};

// Sets the parse state and parses in one step. The kind has to be set anew for each file, because
// OnEndElement changes it to "Binary" once a KijDefinition has closed.
bool ProcessAs(KYRDataManager& manager, const std::string& path, const char* kind, bool keyed)
{
    manager.SetRecordKind(kind);
    manager.SetKeyed(keyed);
    return ProcessXMLFile(manager, path);
}

}  // namespace

// Lengths of the tables a parse can append to, taken before a file so that a failed parse can be
// undone. The key table and the database list are not part of it, as the XML callbacks do not
// touch them.
struct KYRDataManager::TableSizes {
    // Sizes() fills these by position, so a table added here must go at the same place there, and
    // into TruncateTo.
    std::size_t fieldDictionary, compounds, binaries, kijDefinitions, elements, joback, unifacGroups,
        unifacBinaries, criticalData;
};

std::string ComponentRecord::GetFieldText(std::int32_t id) const
{
    // Ids are compared as numbers, not as text: a pair with id "07" answers to 7.
    for (const FieldPair& pair : fields)
        if (ReadInt(pair.id) == id) return pair.value;
    return {};
}

KYRDataManager::KYRDataManager() = default;
KYRDataManager::~KYRDataManager() = default;

Logger* KYRDataManager::DataLogger()
{
    // Created on the first call and shared by all managers afterwards.
    static Logger* const logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.KYRDataManager");
    return logger;
}

std::int32_t KYRDataManager::GetFieldId(const std::string& name) const
{
    // The id is the entry's Position text, not its index in the dictionary: an entry with Position
    // "12" gives 12 wherever it stands.
    for (const ReaderFormatEntry& entry : fieldDictionary_)
        if (entry.TovKeyword == name) return ReadInt(entry.Position);
    return -1;
}

std::int32_t KYRDataManager::GetFieldType(const std::string& name) const
{
    for (const ReaderFormatEntry& entry : fieldDictionary_) {
        // The first entry with the name decides. If its format is unknown the answer is -1, even
        // if a later entry of that name has a known one.
        if (entry.TovKeyword != name) continue;
        if (entry.Format == "VT_BSTR") return 0;
        if (entry.Format == "VT_I4") return 1;
        if (entry.Format == "VT_R8") return 2;
        return -1;
    }
    return -1;
}

std::string KYRDataManager::GetFileKey(const std::string& fileName) const
{
    // Folders are stripped on both sides, so a key recorded for "a/x.bin" also opens "b/x.bin". Of
    // two entries with the same file name the earlier one wins, so a constants file read later
    // does not override a key.
    const std::string wanted = StripDirectory(fileName);
    for (const KeyTableEntry& entry : keyTable_)
        if (StripDirectory(entry.name) == wanted) return entry.value;
    return {};
}

KYRDataManager::TableSizes KYRDataManager::Sizes() const
{
    return {fieldDictionary_.size(), compounds_.size(), binaries_.size(),       kijDefinitions_.size(),
            elements_.size(),        joback_.size(),    unifacGroups_.size(),   unifacBinaries_.size(),
            criticalData_.size()};
}

void KYRDataManager::TruncateTo(const TableSizes& sizes)
{
    // Cleared first, since target_ may point into a record that the resizes below destroy.
    target_ = nullptr;
    collecting_ = 0;
    // These calls can only shrink the tables, because a parse only appends. Records of files read
    // earlier keep their indexes.
    fieldDictionary_.resize(sizes.fieldDictionary);
    compounds_.resize(sizes.compounds);
    binaries_.resize(sizes.binaries);
    kijDefinitions_.resize(sizes.kijDefinitions);
    elements_.resize(sizes.elements);
    joback_.resize(sizes.joback);
    unifacGroups_.resize(sizes.unifacGroups);
    unifacBinaries_.resize(sizes.unifacBinaries);
    criticalData_.resize(sizes.criticalData);
}

void KYRDataManager::PrepareFieldLookup()
{
    // Emptied for other kinds too, so no entry of an earlier dictionary can be used. For compounds
    // the map is built from the dictionary as it stands now; entries added during the parse would
    // not be seen.
    fieldLookup_.clear();
    if (recordKind_ != "Component") return;
    // emplace keeps the first entry of a Field name.
    for (const ReaderFormatEntry& entry : fieldDictionary_) fieldLookup_.emplace(entry.Field, entry.Position);
}

// Handles two cases: the element that opens a record of the current kind, and an element inside an
// open record, which chooses where the following text goes.
void KYRDataManager::OnStartElement(const char* name)
{
    // Tested before the inner elements, so an element named like the kind starts a new record even
    // while another is open.
    if (recordKind_ == name) {
        if (recordKind_ == "ReaderFormat") {
            fieldDictionary_.emplace_back();
            currentRecord_ = static_cast<std::int32_t>(fieldDictionary_.size() - 1);
        } else if (recordKind_ == "Component") {
            ComponentRecord& record = compounds_.emplace_back();
            // The count is raised only after the whole file has loaded, so records of the first
            // database get 0 and those of the second get 1.
            record.sourceOrdinal = componentDatabaseCount_;
            currentRecord_ = static_cast<std::int32_t>(compounds_.size() - 1);
            currentPair_ = -1;
        } else if (recordKind_ == "KijDefinition") {
            // The definition and the Binary records of the same file get the same ordinal, as the
            // count is raised after both.
            kijDefinitions_.emplace_back().sourceOrdinal = binaryDatabaseCount_;
            // The new definition holds its default "0" texts again, so each symmetry type may be
            // cleared once more.
            symTypesWritten_ = 0;
            currentRecord_ = static_cast<std::int32_t>(kijDefinitions_.size() - 1);
        } else if (recordKind_ == "Binary") {
            binaries_.emplace_back().sourceOrdinal = binaryDatabaseCount_;
            currentRecord_ = static_cast<std::int32_t>(binaries_.size() - 1);
        } else if (recordKind_ == "Element") {
            elements_.emplace_back();
            currentRecord_ = static_cast<std::int32_t>(elements_.size() - 1);
        } else if (recordKind_ == "Joback") {
            joback_.emplace_back();
            currentRecord_ = static_cast<std::int32_t>(joback_.size() - 1);
        } else if (recordKind_ == "UnifacGroups") {
            unifacGroups_.emplace_back();
            currentRecord_ = static_cast<std::int32_t>(unifacGroups_.size() - 1);
        } else if (recordKind_ == "UnifacBinary") {
            // -1 keeps these apart from pair records of a binary database, whose ordinals count up
            // from 0.
            unifacBinaries_.emplace_back().sourceOrdinal = -1;
            currentRecord_ = static_cast<std::int32_t>(unifacBinaries_.size() - 1);
        } else if (recordKind_ == "DC") {
            criticalData_.emplace_back();
            currentRecord_ = static_cast<std::int32_t>(criticalData_.size() - 1);
        } else {
            return;  // not a kind this manager collects
        }
        collecting_ = 1;
        // The append above may have moved the table, which would leave an old target dangling.
        // Text directly inside the record element is dropped until a field element opens.
        target_ = nullptr;
        return;
    }
    // Elements outside a record, such as the document's root, end here.
    if (!collecting_ || currentRecord_ < 0) return;

    const auto index = static_cast<std::size_t>(currentRecord_);
    std::string* field = nullptr;
    if (recordKind_ == "ReaderFormat") {
        // An element missing from the table sets the target to null, so its text is dropped.
        target_ = FindField(fieldDictionary_[index], kReaderFormatFields, name);
        return;
    }
    if (recordKind_ == "Component") {
        // Reset before the push_back below, which may reallocate the pairs that target_ pointed
        // into.
        target_ = nullptr;
        // A compound has no fixed members: the dictionary's Field names decide which elements are
        // kept, and the pair stores the dictionary's Position as its id.
        const auto found = fieldLookup_.find(name);
        if (found == fieldLookup_.end()) return;
        ComponentRecord& record = compounds_[index];
        // The pair is added when the element opens, so an empty element leaves a pair with an
        // empty value, and a repeated element gives a pair of its own instead of longer text.
        record.fields.push_back({found->second, {}});
        currentPair_ = static_cast<std::int32_t>(record.fields.size() - 1);
        // Taken after the push_back, when the pair is at its final address until the next field is
        // added.
        target_ = &record.fields.back().value;
        return;
    }
    if (recordKind_ == "KijDefinition") {
        KijDefinitionRecord& record = kijDefinitions_[index];
        // Any element whose name starts with "PaneName" feeds the one PaneNames string, in file
        // order and with no separator added here.
        field = std::strncmp(name, "PaneName", 8) == 0 ? &record.PaneNames
                                                       : FindField(record, kKijDefinitionFields, name);
        // The symmetry types' default "0" is replaced, not prefixed, by the
        // file's text; further elements of the same type append as usual.
        if (std::strncmp(name, "SymType", 7) == 0 && name[7] >= '1' && name[7] <= '5' && name[8] == '\0') {
            // SymType1 uses bit 0 and SymType5 bit 4; SymType3, for example, gives 1 << 2 = 4. The
            // length test above keeps a name such as "SymType12" out.
            const auto bit = static_cast<std::uint8_t>(1u << (name[7] - '1'));
            // field is not null here, as the table holds all five names the test lets through.
            if ((symTypesWritten_ & bit) == 0) field->clear();
            symTypesWritten_ |= bit;
        }
    } else if (recordKind_ == "Binary") {
        field = FindField(binaries_[index], kBinaryFields, name);
    } else if (recordKind_ == "Element") {
        field = FindField(elements_[index], kElementFields, name);
    } else if (recordKind_ == "Joback") {
        field = FindField(joback_[index], kJobackFields, name);
    } else if (recordKind_ == "UnifacGroups") {
        field = FindField(unifacGroups_[index], kUnifacGroupFields, name);
    } else if (recordKind_ == "UnifacBinary") {
        field = FindField(unifacBinaries_[index], kUnifacBinaryFields, name);
    } else if (recordKind_ == "DC") {
        field = FindField(criticalData_[index], kCriticalDataFields, name);
    }
    // An unmapped element keeps the current target in these kinds.
    if (field != nullptr) target_ = field;
}

void KYRDataManager::OnEndElement(const char* name)
{
    // The end of any element stops the collecting of text, a nested one too: after an unmapped
    // child closes, the rest of its parent's text is dropped.
    if (collecting_) target_ = nullptr;
    // Must come before the switch of kind below. With the kind already "Binary", the closing
    // KijDefinition would not match, and collecting_ would stay set with an index that belongs to
    // the other table.
    if (recordKind_ == name) collecting_ = 0;
    // A binary database file opens with its definition and goes on with pairs, so the first closed
    // definition turns the same parse over to Binary records. Pairs ahead of it, and further
    // definitions, are not collected.
    if (std::strcmp(name, "KijDefinition") == 0) recordKind_ = "Binary";
}

void KYRDataManager::OnCharacterData(const char* text, int length)
{
    // Appends, because a SAX parser may deliver one element's text in several pieces. The text is
    // not null-terminated, hence the length.
    if (collecting_ && target_ != nullptr && length > 0) target_->append(text, static_cast<std::size_t>(length));
}

std::string XmlFileLocation(const std::string& path)
{
    using tov::platform::FileExists;
    // Files of the scrambled family may have been moved to <folder>/Encoded.
    if (FileExists(path)) return path;
    // For "db/x.bin" the second place tried is "db/Encoded/x.bin". A path without a folder has no
    // second place.
    const std::string folder = tov::platform::RemoveFileSpec(path);
    if (!folder.empty()) {
        const std::string encoded =
            tov::platform::JoinPath(tov::platform::JoinPath(folder, "Encoded"), StripDirectory(path));
        if (FileExists(encoded)) return encoded;
    }
    // Neither file is there: the path asked for is returned, so that the failed open is reported
    // under that name.
    return path;
}

bool ProcessXMLFile(KYRDataManager& manager, const std::string& path)
{
    Logger* const logger = KYRDataManager::DataLogger();

    const std::string chosen = XmlFileLocation(path);
    const std::string resolved = tov::platform::ResolveCaseInsensitive(chosen);

    // Clears what an earlier parse left behind; currentRecord_ of -1 makes inner elements be
    // ignored until a record opens.
    manager.target_ = nullptr;
    manager.collecting_ = 0;
    manager.currentRecord_ = -1;
    manager.currentPair_ = -1;
    // Looked up under the name that was asked for, not the resolved one, so a copy in Encoded or
    // one with other letter case uses the same key.
    const std::string key = manager.keyed_ ? manager.GetFileKey(StripDirectory(path)) : std::string();
    // The whole key is folded into a single byte, starting from 0.
    const unsigned char mask = XorFoldString(0, key);
    tov::xml::BlockFilter filter;
    // Without a key no filter is set and the file is parsed as it is. That holds for unkeyed loads
    // and also for a keyed one whose name is not in the key table.
    if (!key.empty())
        filter = [mask](char* bytes, std::size_t count) {
            // XOR with the same byte undoes itself: with a mask of 0x5A, a stored 0x66 becomes
            // 0x3C, which is '<'.
            for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(bytes[i] ^ mask);
        };

    manager.PrepareFieldLookup();
    // Must be taken before the parse starts, as it is what TruncateTo goes back to.
    const KYRDataManager::TableSizes before = manager.Sizes();
    ManagerSaxHandler handler(manager);
    std::string errorText;
    int errorLine = 0;
    const tov::xml::SaxResult result =
        tov::xml::ParseFile(resolved, handler, kXmlBlockSize, filter, &errorText, &errorLine);
    // Done whatever the result, since the map serves this one parse.
    manager.fieldLookup_.clear();

    if (result == tov::xml::SaxResult::kOpenFailed) {
        Logger::Write("Could not open " + chosen + " for reading", logger, kLogWarn);
        return false;
    }
    if (result == tov::xml::SaxResult::kParseError) {
        // Kept in the manager because the loaders build their fault texts from it after this
        // function has returned false.
        manager.lastErrorText_ = errorText;
        manager.lastErrorLine_ = errorLine;
        // A half-read file would leave records with missing fields visible
        // to the queries; drop everything this file added.
        manager.TruncateTo(before);
        Logger::Write("ProcessXMLFile for " + path + ":" + errorText, logger, kLogWarn);
        return false;
    }
    // The tables may grow or change after this call, so no pointer into them is kept.
    manager.target_ = nullptr;
    manager.collecting_ = 0;
    return true;
}

// The file is a run of name and key records, each a four-byte length followed by scrambled bytes,
// closed by an end marker. The return value tells whether the marker was reached; unfit content
// behind a true result is told by loadFault_.
bool KYRDataManager::ReadPhysCtesFile(const std::string& path, KYRDataManager& manager)
{
    Logger* const logger = DataLogger();
    std::FILE* file = std::fopen(tov::platform::ResolveCaseInsensitive(path).c_str(), "rb");
    if (file == nullptr) {
        Logger::Write("Unable to open " + path, logger, kLogInfo);
        return false;
    }
    // Bytes not yet read, or -1 when the size cannot be found; the size checks are then skipped
    // and short reads alone reveal a cut file.
    long remaining = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) remaining = std::ftell(file);
    std::rewind(file);

    const CodecSettings& settings = GetCodecSettings();
    // Two steps: a codec made from keyText unscrambles keyCipher, and the result is the key of the
    // codec that reads the records.
    std::unique_ptr<ScrambleCodec> keyCodec = CreateScrambleCodec(settings.keyText);
    const std::string fileKey = UnscrambleText(*keyCodec, settings.keyCipher.c_str());
    DestroyScrambleCodec(keyCodec);
    std::unique_ptr<ScrambleCodec> codec = CreateScrambleCodec(fileKey);

    unsigned char length[4];
    unsigned char bytes[256];
    // One record: its length was read already; only the low byte counts.
    // The count is checked against what the file still holds.
    const auto readRecord = [&](std::string& text) {
        // At most 255, as it comes from one byte, so it fits the 256-byte buffer without a further
        // check.
        const std::size_t count = length[0];
        if (remaining >= 0 && static_cast<long>(count) > remaining) return false;
        if (std::fread(bytes, 1, count, file) != count) return false;
        if (remaining >= 0) remaining -= static_cast<long>(count);
        text = UnscrambleBuffer(*codec, bytes, count);
        return true;
    };
    // Fills the length array that readRecord uses, so the two must be called in turn.
    const auto readLength = [&]() {
        if (std::fread(length, 1, 4, file) != 4) return false;
        if (remaining >= 0) remaining -= 4;
        return true;
    };

    // Set only at the end marker; a file that stops earlier, even between two entries, counts as
    // failed.
    bool ok = false;
    // Entries from here on come from this file; the checks below leave earlier ones alone.
    const std::size_t first = manager.keyTable_.size();
    for (;;) {
        if (!readLength()) break;
        const bool allZero = length[0] == 0 && length[1] == 0 && length[2] == 0 && length[3] == 0;
        // The marker is a length of zero or one with the top bit of its last byte set, as in a
        // negative little-endian number: FF FF FF FF is -1. It is looked for only where a name
        // would start, not before a key.
        if (allZero || (length[3] & 0x80) != 0) {
            ok = true;
            break;
        }
        KeyTableEntry entry;
        // An entry is added only when both halves were read. Entries completed before a failure
        // stay in the key table though the call returns false.
        if (!readRecord(entry.name) || !readLength() || !readRecord(entry.value)) break;
        manager.keyTable_.push_back(std::move(entry));
    }
    std::fclose(file);
    if (!ok) Logger::Write("Failure while reading " + path, logger, kLogInfo);
    // A read past the marker, or a name that is no file name, is a file
    // that was damaged: its keys would open the keyed files as noise.
    manager.loadFault_.clear();
    if (ok && remaining > 0)
        manager.loadFault_ = "the constants file " + path + " holds " + tov::CFormat("%ld", remaining) +
                             " bytes after its end marker";
    // Stops at the first unfit entry. It is numbered from 1 within this file, and the entries
    // remain in the table.
    for (std::size_t k = first; ok && manager.loadFault_.empty() && k < manager.keyTable_.size(); ++k) {
        const std::string& name = manager.keyTable_[k].name;
        // Accepts ASCII 0x20 to 0x7E. The cast matters where char is signed: a byte such as 0xE9
        // would otherwise compare as a negative number.
        const bool printable = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
        });
        if (!printable || manager.keyTable_[k].value.empty())
            manager.loadFault_ = "the constants file " + path + " holds an entry (" + tov::CFormat("%zu", k - first + 1) +
                                 ") that is no file name and key";
    }
    return ok;
}

std::string KYRDataManager::ReadCheckedPhysCtesFile(const std::string& path, KYRDataManager& manager)
{
    // A complete read may still carry a fault, so the result is that text and not simply "".
    if (ReadPhysCtesFile(path, manager)) return manager.loadFault_;
    // Tells a file that is not there, which is no fault, from one that is there but could not be
    // read to its marker.
    if (!tov::platform::FileExists(tov::platform::ResolveCaseInsensitive(path))) return {};
    return "the constants file " + path + " ends before its end marker";
}

std::string KYRDataManager::FieldTextFault(const std::string& format, const std::string& text)
{
    if (text.empty()) return {};
    if (format == "VT_R8" && !IsWholeFiniteNumber(text)) return "no finite number";
    if (format == "VT_I4" && !IsWholeInteger(text)) return "no 32-bit integer";
    // Formats other than the two numeric ones are not checked. The texts above are fragments that
    // the caller sets into a full sentence.
    return {};
}

std::string KYRDataManager::FieldDictionaryFault(const std::string& path) const
{
    static const char* const kRequired[] = {"Name", "CASN", "Formula", "Alias", "IdentificationNumber"};
    for (std::size_t k = 0; k < fieldDictionary_.size(); ++k) {
        const ReaderFormatEntry& entry = fieldDictionary_[k];
        // The same three formats that GetFieldType knows; one added there has to be added here
        // too.
        const bool knownFormat = entry.Format == "VT_BSTR" || entry.Format == "VT_I4" || entry.Format == "VT_R8";
        if (!IsWholeInteger(entry.Position) || entry.TovKeyword.empty() || !knownFormat)
            return "the field dictionary " + path + " holds an entry (" + tov::CFormat("%zu", k + 1) +
                   ") without an integer position, a keyword and a known format";
    }
    // An id alone cannot show that a keyword is missing, as a Position may itself be negative. The
    // loop above has made sure that each entry has a known format, so a negative type means no
    // such entry. An empty dictionary is reported here, by its missing Name.
    for (const char* keyword : kRequired)
        if (GetFieldId(keyword) < 0 && GetFieldType(keyword) < 0)
            return "the field dictionary " + path + " names no field " + keyword;
    return {};
}

std::string KYRDataManager::CriticalDataFault(const std::string& path) const
{
    // In the same order as texts below; the index k selects from both, and k == 3 stands for the
    // acentric factor.
    static const char* const kValues[] = {"CriticalTemperature", "CriticalPressure", "CriticalVolume",
                                          "AcentricFactor"};
    if (criticalData_.empty()) return "the critical-constant table " + path + " holds no records";
    for (std::size_t r = 0; r < criticalData_.size(); ++r) {
        const CriticalDataRecord& record = criticalData_[r];
        const std::string where = " in record " + tov::CFormat("%zu", r + 1);
        // True for an empty text as well as for one of blanks only.
        if (record.CASN.find_first_not_of(" \t\r\n") == std::string::npos)
            return "the critical-constant table " + path + " holds no CAS number" + where;
        const std::string* const texts[] = {&record.CriticalTemperature, &record.CriticalPressure,
                                            &record.CriticalVolume, &record.AcentricFactor};
        for (int k = 0; k < 4; ++k) {
            const std::string& text = *texts[k];
            if (text.empty()) continue;
            const bool number = IsWholeFiniteNumber(text);
            // An acentric factor may be zero or negative, the other three may not: "-0.2" passes
            // as AcentricFactor but is refused as CriticalVolume.
            if (number && (k == 3 || tov::CStrtod(text.c_str()) > 0.0)) continue;
            // The quoted text is cut to 40 characters to keep the message short; the first unfit
            // value ends the check.
            return "the critical-constant table " + path + " holds \"" + text.substr(0, 40) + "\", " +
                   (number ? "not above zero" : "no finite number") + ", as the " + kValues[k] + where + " (" +
                   record.CASN + ")";
        }
    }
    return {};
}

namespace {

// Why the compounds from first on, read from path, are not what a compound
// database holds: a record without a name, or a field whose text is no
// value of its format; "" when they are.
std::string CompoundRecordsFault(const KYRDataManager& manager, std::size_t first, const std::string& path)
{
    // Maps a dictionary Position to its format, to avoid a search of the dictionary for each pair.
    // The pointers refer to the manager's own entries, which do not change during this check.
    std::unordered_map<std::string, const std::string*> formats;
    for (const ReaderFormatEntry& entry : manager.FieldDictionary()) formats.emplace(entry.Position, &entry.Format);
    const std::int32_t nameId = manager.GetFieldId("Name");
    const auto& compounds = manager.Compounds();
    for (std::size_t c = first; c < compounds.size(); ++c) {
        const std::string record = "record " + tov::CFormat("%zu", c - first + 1);
        // The test is skipped when the dictionary has no Name field. A name element that is there
        // but empty counts as no name.
        if (nameId >= 0 && compounds[c].GetFieldText(nameId).empty())
            return "the compound database " + path + " holds a " + record + " without a name";
        for (const FieldPair& pair : compounds[c].fields) {
            // Compared as text, which matches because OnStartElement copied the pair's id from the
            // same Position. A pair whose id the dictionary lacks is not checked.
            const auto format = formats.find(pair.id);
            if (format == formats.end()) continue;
            if (const std::string fault = KYRDataManager::FieldTextFault(*format->second, pair.value); !fault.empty())
                return "the compound database " + path + " holds \"" + pair.value.substr(0, 40) + "\", " + fault +
                       ", in field " + pair.id + " of " + record + " (" + compounds[c].GetFieldText(nameId) + ")";
        }
    }
    return {};
}

}  // namespace

bool KYRDataManager::LoadPureDatabase(const std::string& path, KYRDataManager& manager, bool standard)
{
    // Taken before the parse, so that the check below covers the compounds of this file and
    // numbers them from 1.
    const std::size_t first = manager.compounds_.size();
    if (!ProcessAs(manager, path, "Component", standard)) {
        // A file that is not there leaves loadFault_ empty; the false result and the log are then
        // the only signs.
        manager.loadFault_ = tov::platform::FileExists(tov::platform::ResolveCaseInsensitive(path))
                                 ? "the compound database " + path + " does not parse: " + manager.lastErrorText_ +
                                       " at line " + tov::CFormat("%d", manager.lastErrorLine_)
                                 : std::string();
        Logger::Write("Unable to read pure component database " + path, DataLogger(), kLogInfo);
        return false;
    }
    // Unfit values do not fail the load: the records stay and the result is true, so a caller has
    // to look at LoadFault() as well.
    manager.loadFault_ = CompoundRecordsFault(manager, first, path);
    if (!manager.loadFault_.empty()) Logger::Write(manager.loadFault_, DataLogger(), kLogWarn);
    manager.databases_.push_back({standard ? "Pure" : "PureUser", "", path, ""});
    // Raised last, because the records just read carry the old count as their ordinal. A failed
    // load leaves the count as it was.
    ++manager.componentDatabaseCount_;
    return true;
}

bool KYRDataManager::LoadBinaryDatabase(bool keyed, KYRDataManager& manager, const std::string& path)
{
    // Starts with the definition; OnEndElement moves on to the pairs in the same pass. When the
    // parse fails, neither the database list nor the count changes.
    if (!ProcessAs(manager, path, "KijDefinition", keyed)) return false;
    manager.databases_.push_back({keyed ? "Binary" : "BinaryUserUser", "", path, ""});
    ++manager.binaryDatabaseCount_;
    return true;
}

bool KYRDataManager::LoadGroupDatabases(KYRDataManager& manager, const std::string& basePath)
{
    // File name ending and record kind, in load order. A base path of "db/k" gives "db/k-aw.bin"
    // first.
    static const char* const kFiles[][2] = {
        {"-aw.bin", "Element"}, {"-jo.bin", "Joback"}, {"-ag.bin", "UnifacGroups"}, {"-u5.bin", "UnifacBinary"}};
    manager.loadFault_.clear();
    for (const auto& file : kFiles) {
        const std::string path = basePath + file[0];
        // These files are read as keyed, so the constants file has to be loaded beforehand. If a
        // later file fails, the tables of those already read stay filled.
        if (ProcessAs(manager, path, file[1], true)) continue;
        manager.loadFault_ = "the group file " + path +
                             (!tov::platform::FileExists(tov::platform::ResolveCaseInsensitive(path))
                                  ? std::string(" cannot be opened")
                                  : " does not parse: " + manager.lastErrorText_ + " at line " +
                                        tov::CFormat("%d", manager.lastErrorLine_));
        return false;
    }
    return true;
}

bool KYRDataManager::LoadCriticalDataTable(KYRDataManager& manager, const std::string& path)
{
    // Only parses. Whether the values are usable is for CriticalDataFault to tell, which the
    // caller has to ask for separately.
    return ProcessAs(manager, path, "DC", true);
}
