/*
 * Loads the pure component databases named in one list, owns them together with a unit system, and
 * turns their records into name lists, menu rows and a text file. Construction runs SetGlobalsDBs
 * first and CreateUnitSystem second. Each list item gets its own data manager, filled with the
 * physical constants, then the field dictionary, then the records. The readers afterwards walk
 * those managers in list order, and both table writers get their cell texts from FieldValue.
 * Compound names and the structure text are kept after the first call that yields something.
 */
#include "interface/objects/ThermoCGlobals.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>

#include "compounds/KYRDataManager.h"
#include "compounds/KYRIndexedDatabase.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"
#include "platform/PathUtils.h"
#include "units/TovUnitSystem.h"

namespace {


// The function-local static creates the logger on first use, so static initialisers and the
// helpers below can call this in whatever order they run.
Logger* GlobalsLogger()
{
    static Logger* const logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.ThermoCGlobals");
    return logger;
}

// The thermo container's and the unit system's loggers exist from load too.
[[maybe_unused]] Logger* const kGlobalsLoggerAtLoad = GlobalsLogger();
[[maybe_unused]] Logger* const kContainerLoggerAtLoad =
    Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TovThermoContainer");
[[maybe_unused]] Logger* const kUnitLoggerAtLoad = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.UnitSystem");

void Debug(const std::string& text)
{
    // The level test spares the write only; callers have already built the text by then.
    if (GlobalsLogger()->Enabled(kLogDebug)) Logger::Write(text, GlobalsLogger(), kLogDebug);
}

void Warn(const std::string& text) { Logger::Write(text, GlobalsLogger(), kLogWarn); }

// Case-insensitive substring test on a copy, since the upper-casing works in place:
// "data/KyrPure.bin" counts as main, and so does a folder name containing the word.
bool IsMainDatabase(const std::string& item)
{
    std::string upper = item;
    ToUpperInPlace(upper);
    return upper.find("KYRPURE") != std::string::npos;
}

// Field names separated by blanks, up to the first empty word ("NULL" counts
// as empty).
std::vector<std::string> FieldNames(const std::string& list)
{
    std::vector<std::string> names;
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && list[i] == ' ') ++i;
        const size_t start = i;
        while (i < list.size() && list[i] != ' ') ++i;
        std::string word = list.substr(start, i - start);
        // Trailing blanks give an empty word here, which ends the scan. "Name NULL Tc" yields only
        // "Name", because nothing after NULL is looked at.
        if (word.empty() || word == "NULL") break;
        names.push_back(std::move(word));
    }
    return names;
}

// Text of one field of record r of a database: "-12321" when the database
// lacks the field or the value is empty; numbers as "%12.5e". Throws when
// the record's details cannot be read as they were checked.
std::string FieldValue(KYRDataManager& db, int recordIndex, int databaseIndex, const std::string& field,
                       bool quoteText)
{
    const int32_t id = db.GetFieldId(field);
    if (id < 0) return kUndefinedText;
    // The record's details have to be loaded before its text is fetched below. A failed load
    // throws only when it gives a refusal text; without one the field is read as the record
    // stands.
    if (std::string refusal; !db.LoadIndexedRecord(recordIndex, databaseIndex, &refusal) && !refusal.empty())
        throw KYRException(refusal);
    const std::string text = db.Compounds()[static_cast<size_t>(recordIndex)].GetFieldText(id);
    if (text.empty()) return kUndefinedText;
    // Type 0 is passed through as text, with quotes if asked for. Other types are parsed and
    // reprinted, so "1234.5" becomes " 1.23450e+03", padded to 12 characters. The undefined marker
    // returned earlier is never quoted.
    if (db.GetFieldType(field) == 0) return quoteText ? "\"" + text + "\"" : text;
    return tov::CFormat("%12.5e", tov::CAtof(text.c_str()));
}

}  // namespace

ThermoCGlobals::ThermoCGlobals(const std::string& databaseList, const std::string& unitFolder,
                               const std::string& physCtesPath, const std::string& readerFormatPath)
{
    Debug("ThermoCGlobals(\"" + databaseList + "\", \"" + unitFolder + "\"...)");
    try {
        SetGlobalsDBs(physCtesPath, readerFormatPath, this, databaseList);
        CreateUnitSystem(unitFolder);
    } catch (const std::exception& e) {
        // The destructor does not run for an object whose constructor throws, so the raw
        // unitSystem_ pointer must be released here. The bare throw passes on the original
        // exception with its type unchanged.
        ClearDatabases();
        delete unitSystem_;
        unitSystem_ = nullptr;
        Logger::Write(e.what(), GlobalsLogger(), kLogError);
        throw;
    } catch (...) {
        ClearDatabases();
        delete unitSystem_;
        unitSystem_ = nullptr;
        const std::string text =
            "Unknown error in ThermoCGlobals constructor, GetLastError()=" + tov::CFormat("%d", errno);
        Logger::Write(text, GlobalsLogger(), kLogError);
        throw KYRException(text);
    }
}

ThermoCGlobals::~ThermoCGlobals()
{
    Debug("entering ~ThermoCGlobals()");
    try {
        ClearDatabases();
        delete unitSystem_;
    } catch (...) {
        Logger::Write("Unexpected exception in ~ThermoCGlobals(), GetLastError()=" + tov::CFormat("%d", errno),
                      GlobalsLogger(), kLogInfo);
    }
    unitSystem_ = nullptr;
    Debug("leaving ~ThermoCGlobals()");
}

void ThermoCGlobals::ClearDatabases() { databases_.clear(); }

// The pointer is borrowed: the object keeps ownership, and ClearDatabases or another SetGlobalsDBs
// run on it destroys the manager. An index outside 0 .. DatabaseCount()-1 gives null.
KYRDataManager* ThermoCGlobals::Database(int i) const
{
    if (i < 0 || i >= DatabaseCount()) return nullptr;
    return databases_[static_cast<size_t>(i)].get();
}

TovUnitSystem* ThermoCGlobals::CreateUnitSystem(const std::string& unitFolder)
{
    // Only the first call creates and initialises the unit system. Later calls return the same
    // object and ignore their folder argument. The object owns the result, so callers must not
    // delete it.
    if (unitSystem_ == nullptr) {
        unitSystem_ = new TovUnitSystem();
        // The result stays in the unit system's status; its look-ups refuse
        // after a failed load.
        unitSystem_->Initialize(unitFolder);
    }
    return unitSystem_;
}

void SetGlobalsDBs(const std::string& physCtesPath, const std::string& readerFormatPath, ThermoCGlobals* globals,
                   const std::string& databaseList)
{
    if (globals == nullptr) return;
    Debug("Entering SetGlobalDBs");
    // Managers from an earlier load are dropped first, so the new list replaces the old one
    // instead of extending it.
    globals->ClearDatabases();
    const std::vector<std::string> items = SplitQuotedWordList(databaseList);
    const bool anyMain = std::any_of(items.begin(), items.end(), IsMainDatabase);
    // Exists only while the databases are read; never logged.
    std::string key = anyMain ? BuildDatabaseKey() : std::string();
    // A file that exists but does not hold what it must stops the load,
    // naming it; a missing user database is only warned of, as before.
    const auto refuse = [&key](const std::string& fault) {
        std::fill(key.begin(), key.end(), '\0');
        throw KYRException(fault);
    };
    for (const std::string& item : items) {
        // The manager is stored before anything is read into it. An item that is skipped by a
        // continue below therefore still has its slot, and database i stays the i-th item of the
        // list.
        globals->databases_.push_back(std::make_unique<KYRDataManager>());
        KYRDataManager& db = *globals->databases_.back();
        if (const std::string fault = KYRDataManager::ReadCheckedPhysCtesFile(physCtesPath, db); !fault.empty())
            refuse(fault);
        // Reached only when the check above found no fault. A missing constants file leaves this
        // manager without dictionary and records, and the loop goes on with the next item.
        if (!tov::platform::FileExists(tov::platform::ResolveCaseInsensitive(physCtesPath))) {
            Warn("Can not find PhysCtes.bin file in SetGlobalsDBs");
            continue;
        }
        db.SetRecordKind("ReaderFormat");
        db.SetKeyed(true);
        if (!ProcessXMLFile(db, readerFormatPath)) {
            // A failed parse has two outcomes: if the dictionary file exists its content is at
            // fault and the whole load stops, otherwise a warning is enough.
            if (tov::platform::FileExists(tov::platform::ResolveCaseInsensitive(readerFormatPath)))
                refuse("the field dictionary " + readerFormatPath + " does not parse: " + db.LastErrorText() +
                       " at line " + tov::CFormat("%d", db.LastErrorLine()));
            Warn("Can not find ReaderFormat.bin file in SetGlobalsDBs");
            continue;
        }
        if (const std::string fault = db.FieldDictionaryFault(readerFormatPath); !fault.empty()) refuse(fault);
        if (IsMainDatabase(item)) {
            if (!KYRDataManager::LoadIndexedDatabase(key, db, item))
                Warn("Error reading pure component database " + item + "in SetGlobalsDBs");
        } else if (!KYRDataManager::LoadPureDatabase(item, db, false)) {
            Warn("Error reading user pure component database " + item + "in SetGlobalsDBs");
        }
        // Tested after both kinds of load, so a recorded fault stops the load even where the
        // branch above has only warned.
        if (!db.LoadFault().empty()) refuse(db.LoadFault());
    }
    std::fill(key.begin(), key.end(), '\0');
    Debug("Leaving SetGlobalDBs");
}

// Names come in database order, then record order, and duplicates are kept. Databases without a
// "Name" field and records with an empty name add nothing. The caller gets a copy of the cache.
std::vector<std::string> ThermoCGlobals::GetAllCompoundNames()
{
    if (!nameCacheBuilt_) {
        for (const auto& db : databases_) {
            const int32_t id = db->GetFieldId("Name");
            if (id < 0) continue;
            for (const ComponentRecord& record : db->Compounds()) {
                std::string name = record.GetFieldText(id);
                if (!name.empty()) nameCache_.push_back(std::move(name));
            }
        }
        // An empty set is built again next time: databases may load later.
        nameCacheBuilt_ = !nameCache_.empty();
    }
    return nameCache_;
}

// Counts cached names, not records: a record without a name is not included. While the cache is
// empty, each call tries to build it again.
long ThermoCGlobals::GlobalCompCount()
{
    if (!nameCacheBuilt_) GetAllCompoundNames();
    return static_cast<long>(nameCache_.size());
}

// Fills one caller-supplied row per record, up to limit rows over all databases together, and
// returns the number of lines built. The caller must provide at least that many row pointers, each
// null or with room for width characters.
long ThermoCGlobals::MakeCustomMenu(char** rows, long width, const std::string& fieldList, long limit)
{
    if (rows == nullptr || width < 1 || limit < 1) return 0;
    const std::vector<std::string> fields = FieldNames(fieldList);
    // Every line first: a record that cannot be read leaves the rows as they were.
    std::vector<std::string> lines;
    for (int d = 0; d < DatabaseCount() && static_cast<long>(lines.size()) < limit; ++d) {
        KYRDataManager& db = *databases_[static_cast<size_t>(d)];
        const int records = static_cast<int>(db.Compounds().size());
        for (int r = 0; r < records && static_cast<long>(lines.size()) < limit; ++r) {
            std::string& line = lines.emplace_back();
            for (const std::string& field : fields)
                line += FieldValue(db, r, db.Compounds()[r].sourceOrdinal, field, false) + ";";
        }
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        char* row = rows[k];
        // A null row is skipped but still counts in the returned total.
        if (row == nullptr) continue;
        // One character is kept for the terminator. With width 10, "Methane;-12321;" is cut to the
        // 9 characters "Methane;-".
        const size_t n = std::min(lines[k].size(), static_cast<size_t>(width - 1));
        std::memcpy(row, lines[k].data(), n);
        row[n] = '\0';
    }
    return static_cast<long>(lines.size());
}

// Writes one line per record of every database, with fields separated by commas and text values in
// quotes. Returns 0, or 1 when the file cannot be opened; an unreadable record throws before the
// file is opened.
long ThermoCGlobals::WritePureComponentDB(const std::string& fieldList, const std::string& path)
{
    // Every line first: a record that cannot be read leaves the file as it was.
    const std::vector<std::string> fields = FieldNames(fieldList);
    std::vector<std::string> lines;
    for (auto& dbPtr : databases_) {
        KYRDataManager& db = *dbPtr;
        const int records = static_cast<int>(db.Compounds().size());
        for (int r = 0; r < records; ++r) {
            std::string& line = lines.emplace_back();
            for (size_t f = 0; f < fields.size(); ++f) {
                if (f > 0) line += ",";
                line += FieldValue(db, r, db.Compounds()[r].sourceOrdinal, fields[f], true);
            }
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return 1;
    // The line break comes first, so the file starts with an empty line and its last record has no
    // line end.
    for (const std::string& line : lines) std::fprintf(file, "\n%s", line.c_str());
    std::fclose(file);
    return 0;
}

// Describes the first database's dictionary as "(keyword,field,format,unit,unit type)" groups
// joined by ";". An entry with neither unit nor unit type ends in ",-12321,-12321)". An empty
// result is not kept as final, so the next call tries again.
std::string ThermoCGlobals::GetDefaultStructure()
{
    if (!defaultStructure_.empty() || databases_.empty()) return defaultStructure_;
    std::string text;
    for (const ReaderFormatEntry& e : databases_.front()->FieldDictionary()) {
        if (!text.empty()) text += ";";
        text += "(" + e.TovKeyword + "," + e.Field + "," + e.Format + "," + (e.Unit.empty() ? kUndefinedText : e.Unit) +
                "," + (e.UnitType.empty() ? kUndefinedText : e.UnitType) + ")";
    }
    defaultStructure_ = text;
    return defaultStructure_;
}

// Splits a list into items, where a quoted item may span several words. The words "my and data"
// come out as the one item my data, without quotes and joined by a single blank.
std::vector<std::string> SplitQuotedWordList(const std::string& text)
{
    std::vector<std::string> items;
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    bool open = false;
    std::string item;
    for (;;) {
        std::string word = reader.NextWord();
        // The last word may arrive together with the end status, so the loop stops only once the
        // word is empty as well.
        if (reader.status == -1 && word.empty()) break;
        if (word.empty()) continue;
        if (!open) {
            if (word[0] != '"') {
                items.push_back(word);
                continue;
            }
            open = true;
            item = word.substr(1);
        } else {
            item += " " + word;
        }
        // The empty test covers an opening quote standing alone as a word, where item has no last
        // character yet. A word of just two quotes closes at once and adds an empty item.
        if (!item.empty() && item.back() == '"') {
            item.pop_back();
            items.push_back(item);
            open = false;
        }
    }
    // A quote that is never closed still gives an item, made of everything after it.
    if (open) items.push_back(item);
    return items;
}

// An index outside the list gives an empty string, which looks the same to the caller as an empty
// item.
std::string GetListItem(long i, const std::vector<std::string>& list)
{
    if (i < 0 || static_cast<size_t>(i) >= list.size()) return {};
    return list[static_cast<size_t>(i)];
}
