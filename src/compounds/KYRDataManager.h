#pragma once
// One compound database held in memory: the record tables read from the
// database's XML files, the field dictionary that names and types compound
// fields, and the per-file keys of the scrambled database family.
//
// All values are kept as the text that was read; queries convert them.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/FileStamp.h"

class Logger;
class TOVInteractionMatrixData;

// One entry of the field dictionary ("ReaderFormat").
struct ReaderFormatEntry {
    std::string Position;    // field id, decimal
    std::string TovKeyword;  // the name callers ask for
    std::string Field;       // element name in compound database files
    std::string Format;      // "VT_BSTR", "VT_I4", "VT_R8"
    std::string Unit;
    std::string UnitType;
};

struct FieldPair {
    std::string id;  // field id, decimal
    std::string value;
};

struct ComponentRecord {
    std::int32_t sourceOrdinal = 0;  // compound databases loaded before this one
    std::int32_t detailsLoaded = 0;
    std::vector<FieldPair> fields;   // file order; a field may repeat

    // The value of the first pair whose id reads as id; "" when none.
    std::string GetFieldText(std::int32_t id) const;
};

struct KijDefinitionRecord {
    std::string Name;
    std::string NumbPanes;
    std::string PaneNames;
    std::string Note;
    std::string SymType1 = "0";
    std::string SymType2 = "0";
    std::string SymType3 = "0";
    std::string SymType4 = "0";
    std::string SymType5 = "0";
    std::int32_t sourceOrdinal = 0;
};

// Binary-pair record; UNIFAC binary records use the same type with source
// ordinal -1 and their group ids in Name1 and Name2.
struct BinaryRecord {
    std::int32_t sourceOrdinal = 0;
    std::string ID, Type1, Type2, Name1, Name2;
    std::string aij, aji, bij, bji, cij, cji, dij, dji, lij, lji;
    std::string Tmin, Tmax, Pmin, Pmax;
    std::string DP, DY1, DK1, DF1;
    std::string Bibliography;
};

struct ElementRecord {
    std::string ID, Symbol, JPCRD531;
    std::string Spare1, Spare2;
};

struct JobackRecord {
    std::string JobackID, GroupName, AtomicStr;
    std::string Tc, Pc, Vc, Tb, Tf, Hf, Gf;
    std::string Cpa, Cpb, Cpc, Cpd;
    std::string Spare;
};

struct UnifacGroupRecord {
    std::string AtomicStr, Example, JobackStr, ID, MainName, SubName;
    std::string MainGroup, SubGroup, Rvalue, Qvalue;
    std::string Spare1, Spare2;
};

struct CriticalDataRecord {
    std::string ID, CASN, Formula, Substance, HysimId, MolecularWeight;
    std::string NormalBoilingPoint, CriticalTemperature, CriticalPressure, CriticalVolume, AcentricFactor;
};

struct DatabaseListEntry {
    std::string kind;  // "Pure", "PureUser", "Binary", "BinaryUserUser", "PureIndexed"
    std::string spare;
    std::string path;
    std::string key;   // "PureIndexed" only
};

struct KeyTableEntry {
    std::string name;   // a file name, possibly with folders
    std::string value;  // that file's key
};

class KYRDataManager {
public:
    KYRDataManager();
    ~KYRDataManager();
    KYRDataManager(const KYRDataManager&) = delete;
    KYRDataManager& operator=(const KYRDataManager&) = delete;

    // Position (as an integer) of the first dictionary entry whose TovKeyword
    // equals name exactly; -1 when none does.
    std::int32_t GetFieldId(const std::string& name) const;
    // 0 "VT_BSTR", 1 "VT_I4", 2 "VT_R8", -1 any other format or no entry.
    std::int32_t GetFieldType(const std::string& name) const;

    // The key of the first key-table entry whose file-name part equals the
    // file-name part of fileName; "" when none.
    std::string GetFileKey(const std::string& fileName) const;

    // Appends the entries of a constants file to the key table.
    static bool ReadPhysCtesFile(const std::string& path, KYRDataManager& manager);
    // The same, with why a constants file that is there does not hold what
    // it must, naming it; "" when it does or when there is none (a reader
    // of unkeyed files may go on without it).
    static std::string ReadCheckedPhysCtesFile(const std::string& path, KYRDataManager& manager);
    static bool LoadPureDatabase(const std::string& path, KYRDataManager& manager, bool standard);
    static bool LoadBinaryDatabase(bool keyed, KYRDataManager& manager, const std::string& path);
    // basePath + "-aw.bin", "-jo.bin", "-ag.bin", "-u5.bin", stopping at the
    // first file that fails; true when all four were read.
    static bool LoadGroupDatabases(KYRDataManager& manager, const std::string& basePath);
    static bool LoadCriticalDataTable(KYRDataManager& manager, const std::string& path);

    // Pair record of binary record i (null outside the table): identifiers
    // without a trailing "{remark}" and trailing blanks, the pane count of the
    // first kij definition, values aij .. lji as that count asks (1 to 5),
    // reference numbers and bibliography. Defined with the pair loaders.
    static std::unique_ptr<TOVInteractionMatrixData> MakeInteractionData(const KYRDataManager& manager,
                                                                         std::int32_t i);

    // Indexed standard database: databasePath + ".i" (read whole) and
    // databasePath + ".d" (walked whole for its check, then read per
    // compound on first look-up).
    static bool LoadIndexedDatabase(const std::string& databaseKey, KYRDataManager& manager,
                                    const std::string& databasePath);
    // Makes sure the compound's details are loaded; true also when there is
    // nothing to load. A details file that is no longer the one checked at
    // load is checked again whole (its manifest line too) before it is read;
    // one that fails is not read: false, with why (naming it) in refusal.
    bool LoadIndexedRecord(std::int32_t compoundIndex, std::int32_t databaseIndex, std::string* refusal = nullptr);

    // Queries. Field keywords are dictionary TovKeywords, compared exactly.
    // Index of the first ordinal-0 record whose "Name" or "CASN" equals text
    // (details loaded); -1 when none.
    std::int32_t FindCompound(const std::string& text);
    // "Undefined" for an unknown keyword, a bad index, no compound database
    // or a record of ordinal other than 0; "" for a known field it lacks.
    std::string GetCompoundString(const std::string& keyword, std::int32_t compoundIndex) const;
    // -12321 where the text read gives "Undefined" or the text is empty.
    std::int32_t GetCompoundLong(const std::string& keyword, std::int32_t compoundIndex) const;
    double GetCompoundDouble(const std::string& keyword, std::int32_t compoundIndex) const;
    // By the pair at the position of the keyword's field id (the indexed
    // layout); -1 when none.
    std::int32_t FindCompoundByIdNumber(std::int32_t idNumber) const;
    std::string GetCompoundStringByIdNumber(const std::string& keyword, std::int32_t idNumber) const;
    std::string GetCompoundName(std::int32_t idNumber) const;
    std::string GetCompoundFormula(std::int32_t idNumber) const;
    std::string GetCompoundCasn(std::int32_t idNumber) const;
    // Loads the details, then counts the "Synonym" pairs; a refused load
    // (LoadIndexedRecord) counts none, with why in refusal.
    std::int32_t GetNumberOfSynonyms(std::int32_t idNumber, std::string* refusal = nullptr);
    // The k-th (from 0) "Synonym" pair as the record stands; "" when none.
    std::string GetCompoundSynonym(std::int32_t idNumber, std::int32_t k) const;
    // criteria: a pattern ("*" leading and/or later) then field keywords.
    // Appends the "Name" of each match, once per keyword matched.
    void GetCompoundNamesFromCriteria(const std::string& criteria, std::vector<std::string>& names) const;
    std::int32_t FindRecordByCasn(const std::string& casn) const;
    // type 0 Tc, 1 Pc, 2 Vc, 3 acentric factor; -12321 otherwise or when empty.
    double GetCriticalDataValue(std::int32_t recordIndex, std::int32_t valueType) const;

    // Why the text of a field of the dictionary format ("VT_R8", "VT_I4") is
    // no value of it; "" when it is one. An empty text is a field without a
    // value, and texts are any text.
    static std::string FieldTextFault(const std::string& format, const std::string& text);
    // Why the critical-constant table read from path (the "DC" records) is
    // not what it must hold: no records, a record without a CAS number, or a Tc, Pc, Vc
    // or acentric factor whose text is no finite number, or a Tc, Pc or Vc
    // not above zero; "" when it is. An empty field gives no value.
    std::string CriticalDataFault(const std::string& path) const;
    // Why the field dictionary, read from path, cannot serve a compound
    // database: an entry without an integer position, a keyword or a known
    // format, or one of the indexed keywords missing; "" when it can.
    std::string FieldDictionaryFault(const std::string& path) const;

    // Parser callbacks; public so the parse of ProcessXMLFile can reach them.
    void OnStartElement(const char* name);
    void OnEndElement(const char* name);
    void OnCharacterData(const char* text, int length);

    // Parse state, set before ProcessXMLFile.
    void SetRecordKind(const std::string& kind) { recordKind_ = kind; }
    const std::string& RecordKind() const { return recordKind_; }
    void SetKeyed(bool keyed) { keyed_ = keyed ? 1 : 0; }
    bool Keyed() const { return keyed_ != 0; }

    const std::string& LastErrorText() const { return lastErrorText_; }
    // Why the last database load found its files not what they must hold,
    // naming the file; "" when they are. The load keeps what it read, and the
    // database holder refuses a database with a fault.
    const std::string& LoadFault() const { return loadFault_; }
    std::int32_t LastErrorLine() const { return lastErrorLine_; }

    std::int32_t ComponentDatabaseCount() const { return componentDatabaseCount_; }
    std::int32_t BinaryDatabaseCount() const { return binaryDatabaseCount_; }
    void SetComponentDatabaseCount(std::int32_t count) { componentDatabaseCount_ = count; }
    void SetBinaryDatabaseCount(std::int32_t count) { binaryDatabaseCount_ = count; }

    // Tables; they grow only by appending during a load.
    std::vector<KeyTableEntry>& KeyTable() { return keyTable_; }
    const std::vector<KeyTableEntry>& KeyTable() const { return keyTable_; }
    std::vector<ReaderFormatEntry>& FieldDictionary() { return fieldDictionary_; }
    const std::vector<ReaderFormatEntry>& FieldDictionary() const { return fieldDictionary_; }
    std::vector<ComponentRecord>& Compounds() { return compounds_; }
    const std::vector<ComponentRecord>& Compounds() const { return compounds_; }
    std::vector<BinaryRecord>& Binaries() { return binaries_; }
    const std::vector<BinaryRecord>& Binaries() const { return binaries_; }
    std::vector<DatabaseListEntry>& Databases() { return databases_; }
    const std::vector<DatabaseListEntry>& Databases() const { return databases_; }
    std::vector<KijDefinitionRecord>& KijDefinitions() { return kijDefinitions_; }
    const std::vector<KijDefinitionRecord>& KijDefinitions() const { return kijDefinitions_; }
    std::vector<ElementRecord>& Elements() { return elements_; }
    const std::vector<ElementRecord>& Elements() const { return elements_; }
    std::vector<JobackRecord>& JobackGroups() { return joback_; }
    const std::vector<JobackRecord>& JobackGroups() const { return joback_; }
    std::vector<UnifacGroupRecord>& UnifacGroups() { return unifacGroups_; }
    const std::vector<UnifacGroupRecord>& UnifacGroups() const { return unifacGroups_; }
    std::vector<BinaryRecord>& UnifacBinaries() { return unifacBinaries_; }
    const std::vector<BinaryRecord>& UnifacBinaries() const { return unifacBinaries_; }
    std::vector<CriticalDataRecord>& CriticalData() { return criticalData_; }
    const std::vector<CriticalDataRecord>& CriticalData() const { return criticalData_; }

    // Field ids of Name, CASN, Formula, Alias, IdentificationNumber in an
    // indexed database.
    std::int32_t indexedFieldIds[5] = {-1, -1, -1, -1, -1};

    static Logger* DataLogger();

private:
    friend bool ProcessXMLFile(KYRDataManager& manager, const std::string& path);
    struct TableSizes;
    TableSizes Sizes() const;
    void TruncateTo(const TableSizes& sizes);
    void PrepareFieldLookup();

    std::int32_t currentRecord_ = -1;
    std::int32_t currentPair_ = -1;
    std::int32_t collecting_ = 0;
    std::string* target_ = nullptr;
    std::string lastErrorText_;
    std::string loadFault_;
    std::int32_t lastErrorLine_ = 0;
    std::string recordKind_;
    std::uint8_t keyed_ = 0;
    std::uint8_t symTypesWritten_ = 0;  // bit n: SymType(n+1) of the current record had its element
    std::int32_t componentDatabaseCount_ = 0;
    std::int32_t binaryDatabaseCount_ = 0;
    std::vector<KeyTableEntry> keyTable_;
    std::vector<ReaderFormatEntry> fieldDictionary_;
    std::vector<ComponentRecord> compounds_;
    std::vector<BinaryRecord> binaries_;
    std::vector<DatabaseListEntry> databases_;
    std::vector<KijDefinitionRecord> kijDefinitions_;
    std::vector<ElementRecord> elements_;
    std::vector<JobackRecord> joback_;
    std::vector<UnifacGroupRecord> unifacGroups_;
    std::vector<BinaryRecord> unifacBinaries_;
    std::vector<CriticalDataRecord> criticalData_;

    // Element name -> Position of the first dictionary entry with that Field,
    // built when a compound file parse starts.
    std::unordered_map<std::string, std::string> fieldLookup_;

    // The details file of an indexed database as last checked whole, the
    // compounds its index gave, and the stamp of a copy that failed its
    // check (not walked again while it stands).
    struct DetailsCheck {
        std::size_t database = 0;
        std::size_t first = 0, end = 0;
        FileStamp checked;
        FileStamp failed;
        std::string failure;
    };
    std::vector<DetailsCheck> detailsChecks_;
    std::string DetailsStillChecked(DetailsCheck& check);
};

// Parses one file into the manager with the record kind and keyed flag
// already set. A file that fails to parse leaves none of its records behind.
bool ProcessXMLFile(KYRDataManager& manager, const std::string& path);
// The file that parse opens for path: path itself, or its copy moved to
// <folder>/Encoded when only that is there.
std::string XmlFileLocation(const std::string& path);
