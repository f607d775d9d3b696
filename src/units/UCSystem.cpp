/*
 * Loads unit items, unit types and unit sets from the text files of one folder, then converts
 * values and answers queries from those tables. Initialize reads items first, then types, then set
 * definitions and sets, because each step looks up pointers to records of the steps before;
 * Validate links items back to their types last. A conversion goes through the base unit of the
 * type. The status tells whether the load succeeded: listing and most lookup calls refuse to
 * answer without it, while conversions use whatever the tables hold. Failing calls leave their
 * reason in message_.
 */
#include "units/UCSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "platform/PathUtils.h"

namespace fs = std::filesystem;
using tov::platform::JoinPath;
using tov::platform::ResolveCaseInsensitive;

Logger* UnitSystemLogger()
{
    static Logger* const logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.UnitSystem");
    return logger;
}

namespace {

// Creates the logger while the library loads, rather than at the first message.
[[maybe_unused]] Logger* const kUnitLoggerAtLoad = UnitSystemLogger();

constexpr size_t kMaxLineLength = 1023;
constexpr char kNotLoadedMessage[] = "Missing Initialization() call or Initialization Failed";

void Debug(const std::string& text)
{
    Logger* logger = UnitSystemLogger();
    // Debug texts are frequent, one or more per record read, so the level is checked before the
    // write.
    if (logger->Enabled(kLogDebug)) Logger::Write(text, logger, kLogDebug);
}

void Log(const std::string& text, int level) { Logger::Write(text, UnitSystemLogger(), level); }

std::string Num(long value) { return tov::CFormat("%ld", value); }

// Reads the next line of a text file: CR of Windows files removed, cut to
// the line length the tables allow.
bool NextLine(std::istream& in, std::string& line)
{
    // False means the end of the file; a blank line still returns true, so callers test for blank
    // lines themselves.
    if (!std::getline(in, line)) return false;
    tov::platform::StripTrailingCR(line);
    if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    return true;
}

bool IsBlank(const std::string& line)
{
    // The unsigned char parameter matters, as isspace is undefined for negative char values. An
    // empty line counts as blank.
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Field scanner with the semantics of a scan format: fields are taken in
// order until the first one that does not convert; the later ones keep the
// caller's defaults.
class FieldScanner {
public:
    // Keeps a pointer into the line's own buffer, so the line must outlive the scanner and stay
    // unchanged while it is in use.
    explicit FieldScanner(const std::string& line) : p_(line.c_str()) {}

    bool Long(long& value)
    {
        if (failed_) return false;
        const char* end = nullptr;
        const long v = tov::CStrtol(p_, &end);
        // An end pointer that has not moved means no number was found. The caller's value is
        // written only after this check.
        if (end == p_) return Fail();
        value = v;
        p_ = end;
        return true;
    }
    bool Int(int& value)
    {
        // Goes through Long, so a failed field stops the scan here as well and leaves the caller's
        // value alone.
        long v = 0;
        if (!Long(v)) return false;
        value = static_cast<int>(v);
        return true;
    }
    bool Double(double& value)
    {
        if (failed_) return false;
        const char* end = nullptr;
        const double v = tov::CStrtod(p_, &end);
        if (end == p_) return Fail();
        value = v;
        p_ = end;
        return true;
    }
    // Takes the characters up to the next white space, so a name in these files cannot contain a
    // blank. Only the end of the line makes it fail.
    bool Word(std::string& value)
    {
        if (failed_) return false;
        while (*p_ != '\0' && std::isspace(static_cast<unsigned char>(*p_))) ++p_;
        if (*p_ == '\0') return Fail();
        const char* start = p_;
        while (*p_ != '\0' && !std::isspace(static_cast<unsigned char>(*p_))) ++p_;
        value.assign(start, p_);
        return true;
    }

private:
    bool Fail()
    {
        // Failure is sticky: in "12 3 m 1.0 x 1" the offset fails at "x", and the operation type
        // is then not read although a number follows.
        failed_ = true;
        return false;
    }
    const char* p_;
    bool failed_ = false;
};

// Checked before a record is stored, since the id becomes a table index. The limit also bounds how
// far one line of a file can grow a table.
bool IdInRange(long id) { return id >= 0 && id <= UCSystem::kMaxId; }

// Puts a record at the index equal to its id, growing the table as needed: id 12 in an empty table
// makes 13 slots, 12 of them null. Loops over a table must therefore skip null slots. The records
// live on the heap, so growing the table does not move them, but storing to a used slot destroys
// the old record and leaves pointers to it dangling.
template <typename T>
void StoreInSlot(std::vector<std::unique_ptr<T>>& table, long id, std::unique_ptr<T> record)
{
    if (static_cast<long>(table.size()) <= id) table.resize(static_cast<size_t>(id) + 1);
    table[static_cast<size_t>(id)] = std::move(record);
}

bool EndsWithSetExtension(const std::string& name)
{
    // Compares letter by letter, so ".set", ".SET" and ".Set" all match.
    if (name.size() < 4) return false;
    const std::string ext = name.substr(name.size() - 4);
    return ext[0] == '.' && (ext[1] == 's' || ext[1] == 'S') && (ext[2] == 'e' || ext[2] == 'E') &&
           (ext[3] == 't' || ext[3] == 'T');
}

}  // namespace

UCSystem::UCSystem() = default;

UCSystem::~UCSystem() { Clear(); }

// Empties all tables but leaves status_, folder_ and message_ to the caller.
void UCSystem::Clear()
{
    // Sets and types refer to items, so the referring tables go first.
    sets_.clear();
    setDefs_.clear();
    types_.clear();
    itemsByName_.clear();
    items_.clear();
}

long UCSystem::Initialize(const std::string& folder)
{
    // Only a successful load of the same folder text is skipped; after a failed load the same
    // folder is read again.
    if (status_ == 0 && folder == folder_) {
        message_ = "UCSystem has already been initialized.  This path is ignored.";
        return 0;
    }
    try {
        // Every load starts from empty tables: reading into the tables of an
        // earlier, failed load would replace items that sets of that load
        // still refer to.
        Clear();
        lineFault_.clear();
        message_ = "OK";
        // Set before reading starts, so an exception on the way leaves the object marked as not
        // loaded.
        status_ = kNotLoaded;
        folder_ = folder;

        std::error_code ec;
        // The error code overload reports a failed directory check as "not a directory" instead of
        // throwing.
        if (folder.empty() || !fs::is_directory(ResolveCaseInsensitive(folder), ec)) {
            message_ = "Unit folder not found:" + folder;
            Log(message_, kLogWarn);
            status_ = kNoUnitTables;
            return status_;
        }
        long result = ReadUnitItems(JoinPath(folder, "UnitItem.txt"));
        // A missing item file is not an error to ReadUnitItems, so it shows up here as an empty
        // table.
        if (result == 0 && items_.empty()) {
            message_ = "No unit items found in unit folder:" + folder;
            Log(message_, kLogWarn);
            status_ = kNoUnitTables;
            return status_;
        }
        // Types need the items for their base units, and sets need both tables, so this order must
        // stay. Each step runs only when the one before returned 0.
        if (result == 0) result = ReadUnitTypes(JoinPath(folder, "UnitType.txt"));
        if (result == 0) result = ReadUnitSets(folder);
        if (result == 0) result = Validate();
        // A failed validation is kept as the status, so later queries refuse to answer although
        // the tables are filled.
        status_ = result;
        return result;
    } catch (...) {
        message_ = "Unknown error in Initialize.";
        return kLoadException;
    }
}

void UCSystem::StoreItem(std::unique_ptr<UnitItem> item)
{
    const long id = item->id;
    // This must come before the new item is stored, because storing destroys the old one and the
    // index would then hold a dangling pointer.
    if (const UnitItem* old = Item(id)) {
        // The replaced item must not stay reachable through the name index.
        for (auto it = itemsByName_.begin(); it != itemsByName_.end();)
            it = it->second == old ? itemsByName_.erase(it) : std::next(it);
    }
    // The raw pointer is taken before the move, which leaves item empty.
    const UnitItem* stored = item.get();
    StoreInSlot(items_, id, std::move(item));
    itemsByName_.emplace(stored->name, stored);
}

// Makes one item per line after the heading. Faulty lines do not stop the load: the first fault is
// noted for StructureFault, and an item is still stored if its id is in range. A file that cannot
// be opened returns 0 and leaves the table empty.
long UCSystem::ReadUnitItems(const std::string& path)
{
    items_.reserve(600);
    std::ifstream in(ResolveCaseInsensitive(path));
    if (!in) {
        Log("Unable to open unit item file:" + path, kLogInfo);
        return 0;
    }
    Debug("Opening unit item file:" + path);
    std::string line;
    if (!NextLine(in, line)) NoteLineFault(path, 0, "is empty");  // heading
    for (long number = 2; NextLine(in, line); ++number) {
        auto item = std::make_unique<UnitItem>();
        FieldScanner scan(line);
        // The && chain fixes the order of the columns and stops at the first missing one. The note
        // is read separately because it is optional.
        const bool read = scan.Long(item->id) && scan.Long(item->unitTypeId) && scan.Word(item->name) &&
                          scan.Double(item->scale) && scan.Double(item->offset) && scan.Int(item->operationType);
        scan.Word(item->note);
        if (!IsBlank(line)) {
            if (!read)
                NoteLineFault(path, number, "holds no id, unit type, name, scale, offset and operation");
            else if (!std::isfinite(item->scale) || !std::isfinite(item->offset))
                NoteLineFault(path, number, "holds a scale or offset that is no finite number");
            else if (item->operationType < 1 || item->operationType > 6)
                NoteLineFault(path, number, "holds no operation type from 1 to 6");
            else if (item->scale == 0.0 && item->operationType != 5)
                NoteLineFault(path, number, "holds a scale of 0");
        }
        if (!IdInRange(item->id)) {
            Log("Unit item id out of range in " + path + ": " + line, kLogWarn);
            continue;
        }
        Debug(item->name);
        StoreItem(std::move(item));
    }
    Debug("Closing unit item file:" + path);
    return 0;
}

// Reads id, name and base unit item of each type. It relies on ReadUnitItems having run, since the
// base item's id is turned into a pointer at once.
long UCSystem::ReadUnitTypes(const std::string& path)
{
    std::ifstream in(ResolveCaseInsensitive(path));
    if (!in) {
        Log("Unable to open unit type file:" + path, kLogInfo);
        return 0;
    }
    Debug("Opening unit type file:" + path);
    std::string line;
    if (!NextLine(in, line)) NoteLineFault(path, 0, "is empty");  // heading
    // Both ids live outside the loop, so a field that does not convert keeps the value of the line
    // before; such a line is noted as a fault.
    long id = 0;
    long baseId = 0;
    for (long number = 2; NextLine(in, line); ++number) {
        // A blank line would otherwise re-create the previous type without a name.
        if (IsBlank(line)) continue;
        std::string name;
        FieldScanner scan(line);
        if (!(scan.Long(id) && scan.Word(name) && scan.Long(baseId)))
            NoteLineFault(path, number, "holds no id, name and base unit item");
        if (!IdInRange(id)) {
            Log("Unit type id out of range in " + path + ": " + line, kLogWarn);
            continue;
        }
        auto type = std::make_unique<UnitType>();
        type->id = id;
        type->name = name;
        // A type whose base item is not in the table is kept with a null base; StructureFault
        // reports it and GetUnitTypeFromId answers it with -2.
        type->baseItem = Item(baseId);
        Debug(type->name);
        StoreInSlot(types_, id, std::move(type));
    }
    Debug("Closing unit type file:" + path);
    return 0;
}

// Reads the unit type file a second time and makes one definition per type under the same id. That
// shared id is what lets a definition's id be used to look up a set's item by type. Faults are not
// noted here, as ReadUnitTypes has already checked the same lines.
long UCSystem::ReadUnitSetDefs(const std::string& path)
{
    std::ifstream in(ResolveCaseInsensitive(path));
    if (!in) {
        Log("Unable to open unit set definition file:" + path, kLogInfo);
        return 0;
    }
    Debug("Opening unit set definition file:" + path);
    std::string line;
    NextLine(in, line);  // heading
    long id = 0;
    long unused = 0;
    while (NextLine(in, line)) {
        if (IsBlank(line)) continue;
        std::string name;
        FieldScanner scan(line);
        // The result is not tested: the && only stops the scan at the first field that does not
        // convert.
        scan.Long(id) && scan.Word(name) && scan.Long(unused);
        if (!IdInRange(id)) {
            Log("Unit set definition id out of range in " + path + ": " + line, kLogWarn);
            continue;
        }
        auto def = std::make_unique<UnitSetDef>();
        def->id = id;
        def->name = name;
        def->unitType = Type(id);
        Debug(def->name);
        StoreInSlot(setDefs_, id, std::move(def));
    }
    Debug("Closing unit set definition file:" + path);
    return 0;
}

// Loads the sets in two passes. Sets named in the enumeration come first and take their ids from
// it; the remaining set files of the folder follow and are numbered after them.
long UCSystem::ReadUnitSets(const std::string& folder)
{
    const long result = ReadUnitSetDefs(JoinPath(folder, "UnitType.txt"));

    const std::string enumPath = JoinPath(folder, "setEnum.txt");
    std::ifstream in(ResolveCaseInsensitive(enumPath));
    if (in) {
        Debug("Opening unit set enum file:" + enumPath);
        // Pairs of name and id, whatever the line breaks.
        std::string name, idText;
        while (in >> name >> idText) {
            const char* end = nullptr;
            const long id = tov::CStrtol(idText.c_str(), &end);
            // An id that is no number ends the list, and the pairs after it are not read.
            if (end == idText.c_str()) break;
            Debug(name);
            LoadUnitSet(folder, name, id);
        }
        Debug("Closing unit set enum file:" + enumPath);
    }

    // Set files not named in the enumeration get automatic ids, in name order
    // so that the ids do not depend on the directory's own order.
    std::vector<std::string> names;
    // With an error code a folder that cannot be listed ends the loop instead of throwing.
    std::error_code ec;
    for (fs::directory_iterator it(ResolveCaseInsensitive(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (EndsWithSetExtension(file) && it->is_regular_file(ec)) names.push_back(file);
    }
    std::sort(names.begin(), names.end());
    // The four characters of the extension are cut off, so "SI.SET" is loaded as "SI". Sets from
    // the enumeration are met again here and skipped by LoadUnitSet through their names.
    for (const auto& file : names) LoadUnitSet(folder, file.substr(0, file.size() - 4), 0);
    return result;
}

// Creates a set and fills it from its file. An id of 0 or less asks for an automatic one. It
// returns 0 in each case, so a set that cannot be read does not stop the load; the fault is only
// noted or logged.
long UCSystem::LoadUnitSet(const std::string& folder, const std::string& name, long id)
{
    const std::string path = JoinPath(folder, name + ".set");
    Debug(JoinPath(folder, name));
    Debug(path);
    if (FindUnitSet(name) != nullptr) {
        Debug("Unit set already loaded: " + path);
        return 0;
    }
    // The table size is one above the highest slot in use: after a set with id 5 it is 6, so the
    // next automatic id is 6. Starting at 1 leaves 0 free to mean no set.
    if (id <= 0) id = sets_.empty() ? 1 : static_cast<long>(sets_.size());
    if (!IdInRange(id)) {
        Log("Unit set id out of range: " + name + " " + Num(id), kLogWarn);
        return 0;
    }
    auto set = std::make_unique<UnitSet>();
    set->id = id;
    set->name = name;
    UnitSet* stored = set.get();
    // The set is stored before its file is opened, so a set whose file is missing still exists by
    // name and id, but without items.
    StoreInSlot(sets_, id, std::move(set));

    std::ifstream in(ResolveCaseInsensitive(path));
    if (!in) {
        Debug("Unable to open unit set file:" + path);
        NoteLineFault(path, 0, "is missing");
        return 0;
    }
    Debug("Opening unit set file:" + path);
    std::string line;
    for (long number = 1; NextLine(in, line); ++number) {
        long typeId = 0, itemId = 0;
        FieldScanner scan(line);
        const bool read = scan.Long(typeId) && scan.Long(itemId);
        if (!read && !IsBlank(line)) NoteLineFault(path, number, "holds no unit type and unit item");
        if (!read || !IdInRange(typeId)) continue;
        if (static_cast<long>(stored->items.size()) <= typeId) stored->items.resize(static_cast<size_t>(typeId) + 1);
        // The index is the unit type and the entry its unit: the line "3 17" makes item 17 the
        // set's unit for type 3. A later line for the same type replaces the entry, and an unknown
        // item id leaves it null.
        stored->items[static_cast<size_t>(typeId)] = Item(itemId);
    }
    // Counts slots, including empty ones: a file with the single type 3 gives 4.
    Debug("Total entries read: " + Num(static_cast<long>(stored->items.size())));
    Debug("Closing unit set file:" + path);
    return 0;
}

void UCSystem::NoteLineFault(const std::string& path, long lineNumber, const std::string& what)
{
    // Only the first fault is kept, as later ones often follow from it.
    if (!lineFault_.empty()) return;
    lineFault_ = lineNumber > 0 ? "line " + Num(lineNumber) + " of the unit file " + path + " " + what
                                : "the unit file " + path + " " + what;
}

// Returns a description of the first fault found in the loaded tables, or an empty text if there
// is none. It is stricter than Validate, which checks only that each item's type exists: here each
// type also needs a base unit of its own type, and each set a matching unit for every type.
// Reading faults come first because they name the exact line.
std::string UCSystem::StructureFault() const
{
    if (!lineFault_.empty()) return lineFault_;
    const std::string itemFile = JoinPath(folder_, "UnitItem.txt");
    const std::string typeFile = JoinPath(folder_, "UnitType.txt");
    const auto named = [](const std::string& name) { return "\"" + name + "\""; };
    if (items_.empty() || types_.empty()) return "the unit files " + itemFile + " and " + typeFile + " hold no units";
    for (const auto& item : items_)
        if (item && Type(item->unitTypeId) == nullptr)
            return "the unit file " + itemFile + " gives the unit " + named(item->name) + " the unit type " +
                   Num(item->unitTypeId) + ", which " + typeFile + " does not hold";
    for (const auto& type : types_) {
        if (!type) continue;
        // The link must hold both ways: if type 4 names item 20 as its base, item 20 must itself
        // be of type 4.
        if (type->baseItem == nullptr || type->baseItem->unitTypeId != type->id)
            return "the unit file " + typeFile + " gives the unit type " + named(type->name) +
                   " no base unit of its own type that " + itemFile + " holds";
    }
    for (const auto& set : sets_) {
        if (!set) continue;
        const std::string setFile = JoinPath(folder_, set->name + ".set");
        // First looks for entries whose type does not exist; the loop after it looks for types
        // that have no fitting entry.
        for (long typeId = 0; typeId < static_cast<long>(set->items.size()); ++typeId)
            if (set->items[static_cast<size_t>(typeId)] != nullptr && Type(typeId) == nullptr)
                return "the unit file " + setFile + " names the unit type " + Num(typeId) + ", which " + typeFile +
                       " does not hold";
        for (const auto& type : types_) {
            if (!type) continue;
            const UnitItem* item = set->ItemForType(type->id);
            if (item == nullptr)
                return "the unit file " + setFile + " names no unit of the unit type " + named(type->name) +
                       " that " + itemFile + " holds";
            if (item->unitTypeId != type->id)
                return "the unit file " + setFile + " names for the unit type " + named(type->name) + " the unit " +
                       named(item->name) + " of another type";
        }
    }
    return {};
}

// Sets each item's type pointer, which could not be done while reading because the items are
// loaded before the types. It does not stop at an unknown type, so the other items are still
// linked and message_ names the last failing one.
long UCSystem::Validate()
{
    long result = 0;
    for (auto& item : items_) {
        if (!item) continue;
        item->type = Type(item->unitTypeId);
        if (item->type == nullptr) {
            message_ = "Unknown unit type (Id = " + Num(item->unitTypeId) + ") for unit item " + item->name;
            result = -1;
        }
    }
    return result;
}

long UCSystem::PrintUCTable(std::ostream& out)
{
    if (status_ != 0) {
        message_ = kNotLoadedMessage;
        return status_;
    }
    // The whole listing is built in memory and written with one call.
    std::string text;
    // The counts in the headings are table slots and can exceed the rows printed, since empty
    // slots are skipped.
    text += "\n\n\n %" + Num(ItemSlotCount()) + " Unit Items";
    text += "\n Id\n Unit Type\n Unit Item\n Scale\n Offset\n Operation\n Note";
    for (const auto& item : items_) {
        if (!item) continue;
        text += "\n" + Num(item->id) + "\t " + (item->type ? item->type->name : std::string()) + "\t " + item->name +
                "\t " + tov::FormatDefaultDouble(item->scale) + "\t " + tov::FormatDefaultDouble(item->offset) + "\t " +
                GetUnitItemOperationText(item->operationType) + " " + item->note;
    }
    text += "\n\n\n " + Num(TypeSlotCount()) + " Unit Types";
    text += "\n Id\n Unit Type\n Base Unit Item";
    for (const auto& type : types_) {
        if (!type) continue;
        text += "\n" + Num(type->id) + ", " + type->name + "\t " +
                (type->baseItem ? type->baseItem->name : std::string(" ***** "));
    }
    text += "\n\n\n " + Num(SetSlotCount()) + " Unit Sets and " + Num(SetDefSlotCount()) + " items in each set";
    text += "\n   Id\t Unit Name";
    for (const auto& set : sets_)
        if (set) text += "\t " + set->name;
    // One row per definition and one column per set, with asterisks where a set has no unit for
    // the type, so the columns stay in step.
    for (const auto& def : setDefs_) {
        if (!def) continue;
        text += "\n" + Num(def->id) + "\t " + def->name;
        for (const auto& set : sets_) {
            if (!set) continue;
            const UnitItem* item = set->ItemForType(def->id);
            text += item ? "\t " + item->name : std::string("\t  ***** ");
        }
    }
    out << text;
    return 0;
}

// Asks the name index first and scans the table on a miss, so an item whose name has no index
// entry is still found, the lowest id first.
const UnitItem* UCSystem::FindUnitItem(const std::string& name) const
{
    const auto it = itemsByName_.find(name);
    if (it != itemsByName_.end()) return it->second;
    for (const auto& item : items_)
        if (item && item->name == name) return item.get();
    return nullptr;
}

const UnitSet* UCSystem::FindUnitSet(const std::string& name) const
{
    for (const auto& set : sets_)
        if (set && set->name == name) return set.get();
    return nullptr;
}

const UnitSetDef* UCSystem::FindUnitSetDef(const std::string& name) const
{
    for (const auto& def : setDefs_)
        if (def && def->name == name) return def.get();
    return nullptr;
}

namespace {

// Null stands for an unknown set, an unknown definition or a set without a unit for that type; the
// conversions treat all three alike.
const UnitItem* SetItem(const UnitSet* set, const UnitSetDef* def)
{
    return set != nullptr && def != nullptr ? set->ItemForType(def->id) : nullptr;
}

// Without a unit the value passes unchanged, as if it were already in the base unit. An unknown
// name therefore does not fail a conversion but skips that half of it.
double ToBase(const UnitItem* item, double value) { return item ? item->ToBaseUnit(value) : value; }
double FromBase(const UnitItem* item, double value) { return item ? item->FromBaseUnit(value) : value; }

}  // namespace

// Converts to the base unit and from there to the target. The types of the two units are not
// compared; UnitItemsAreSameType answers that question.
double UCSystem::ConvertItemToItem(double value, const std::string& fromItem, const std::string& toItem) const
{
    return FromBase(FindUnitItem(toItem), ToBase(FindUnitItem(fromItem), value));
}

// The unit type is needed to pick the set's unit, as a set holds one unit for each type.
double UCSystem::ConvertItemToSet(const std::string& unitType, const std::string& item, double value,
                                  const std::string& set) const
{
    value = ToBase(FindUnitItem(item), value);
    return FromBase(SetItem(FindUnitSet(set), FindUnitSetDef(unitType)), value);
}

double UCSystem::ConvertSetToItem(const std::string& unitType, const std::string& set, double value,
                                  const std::string& item) const
{
    value = ToBase(SetItem(FindUnitSet(set), FindUnitSetDef(unitType)), value);
    return FromBase(FindUnitItem(item), value);
}

double UCSystem::ConvertSetToSetByName(const std::string& unitType, const std::string& fromSet, double value,
                                       const std::string& toSet) const
{
    // One definition serves both sets, so source and target units are looked up for the same type.
    const UnitSetDef* def = FindUnitSetDef(unitType);
    value = ToBase(SetItem(FindUnitSet(fromSet), def), value);
    return FromBase(SetItem(FindUnitSet(toSet), def), value);
}

double UCSystem::ConvertItemToItemFromId(double value, long fromItem, long toItem) const
{
    // Equal ids return the value exactly, without rounding on the way through the base unit.
    if (fromItem == toItem) return value;
    return FromBase(Item(toItem), ToBase(Item(fromItem), value));
}

double UCSystem::ConvertItemToSetFromId(double value, long unitType, long item, long set) const
{
    value = ToBase(Item(item), value);
    const UnitSet* s = Set(set);
    return FromBase(s ? s->ItemForType(unitType) : nullptr, value);
}

double UCSystem::ConvertSetToItemFromId(double value, long unitType, long set, long item) const
{
    const UnitSet* s = Set(set);
    value = ToBase(s ? s->ItemForType(unitType) : nullptr, value);
    return FromBase(Item(item), value);
}

// Each half is skipped on its own when its set or unit is unknown. With an unknown source set the
// value is taken as already being in base units and only converted to the target set.
double UCSystem::ConvertSetToSet(double value, long unitType, long fromSet, long toSet) const
{
    if (const UnitSet* from = Set(fromSet)) value = ToBase(from->ItemForType(unitType), value);
    if (const UnitSet* to = Set(toSet)) value = FromBase(to->ItemForType(unitType), value);
    return value;
}

// Returns the offset of the set's unit, or -32767 when the type, the set or the unit is not found.
// Callers must test for that value before using the result.
double UCSystem::GetUnitConstant(const std::string& unitType, const std::string& set) const
{
    const UnitItem* item = SetItem(FindUnitSet(set), FindUnitSetDef(unitType));
    return item ? item->offset : -32767.0;
}

double UCSystem::GetUnitConstantFromId(long unitType, long set) const
{
    const UnitSet* s = Set(set);
    const UnitItem* item = s ? s->ItemForType(unitType) : nullptr;
    return item ? item->offset : -32767.0;
}

// Guards the query methods: it returns true when the caller must stop, with the load status in
// result. When the tables are loaded it leaves result alone.
bool UCSystem::RefuseUnlessLoaded(long& result)
{
    if (status_ == 0) return false;
    message_ = kNotLoadedMessage;
    result = status_;
    return true;
}

namespace {

// Writes the ids of the matching records in ascending order and counts all matches, even those
// that no longer fit. With three matches and a capacity of 2 it writes two ids and sets the count
// to 3, so a first call without an array tells the size needed.
template <typename T, typename Pred>
long ListTable(const std::vector<std::unique_ptr<T>>& table, long* count, long* ids, long capacity, Pred keep)
{
    // Without an array nothing may be written, whatever capacity the caller passed.
    if (ids == nullptr || capacity < 0) capacity = 0;
    long n = 0;
    for (const auto& record : table) {
        if (!record || !keep(*record)) continue;
        if (n < capacity) ids[n] = record->id;
        ++n;
    }
    if (count != nullptr) *count = n;
    return 0;
}

const auto kAll = [](const auto&) { return true; };

}  // namespace

long UCSystem::GetUnitItems(long* count, long* ids, long capacity)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    return ListTable(items_, count, ids, capacity, kAll);
}

long UCSystem::GetUnitTypes(long* count, long* ids, long capacity)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    return ListTable(types_, count, ids, capacity, kAll);
}

long UCSystem::GetUnitSets(long* count, long* ids, long capacity)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    return ListTable(sets_, count, ids, capacity, kAll);
}

long UCSystem::GetUnitSetDefs(long* count, long* ids, long capacity)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    return ListTable(setDefs_, count, ids, capacity, kAll);
}

long UCSystem::GetUnitItemsFromType(long unitType, long* count, long* ids, long capacity)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    // Uses the type pointer that Validate sets, so the filter depends on a completed load.
    return ListTable(items_, count, ids, capacity,
                     [unitType](const UnitItem& item) { return item.type != nullptr && item.type->id == unitType; });
}

// Each pointer may be null when the caller does not want that value. For an unknown id the outputs
// are left as they were and message_ tells why.
long UCSystem::GetUnitItemFromId(long id, long* unitType, std::string& name, double* scale, double* offset,
                                 long* operationType, std::string& note)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    const UnitItem* item = Item(id);
    if (item == nullptr) {
        message_ = "Unit item with id = " + Num(id) + " does not exist";
        return -1;
    }
    if (unitType) *unitType = item->unitTypeId;
    name = item->name;
    if (scale) *scale = item->scale;
    if (offset) *offset = item->offset;
    if (operationType) *operationType = item->operationType;
    note = item->note;
    return 0;
}

long UCSystem::GetUnitItemIdFromName(const std::string& name, long* id)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    const UnitItem* item = FindUnitItem(name);
    if (item == nullptr) {
        message_ = "Unit item " + name + " does not exist";
        return -1;
    }
    if (id) *id = item->id;
    return 0;
}

long UCSystem::GetUnitItemFromName(const std::string& name, long* id, long* unitType, double* scale,
                                   double* offset, long* operationType, std::string& note)
{
    long itemId = 0;
    // The name is resolved to an id first, and the lookup by id then fills the rest, so both ways
    // give the same values.
    const long result = GetUnitItemIdFromName(name, &itemId);
    if (result != 0) return result;
    if (id) *id = itemId;
    std::string itemName;
    return GetUnitItemFromId(itemId, unitType, itemName, scale, offset, operationType, note);
}

long UCSystem::GetUnitTypeFromId(long id, std::string& name, long* baseItem)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    const UnitType* type = Type(id);
    if (type == nullptr) {
        message_ = "Unit type with id = " + Num(id) + " does not exist";
        return -1;
    }
    name = type->name;
    if (type->baseItem == nullptr) {
        if (baseItem) *baseItem = 0;
        message_ = "Unit type " + type->name + " does not have a valid base item";
        // The separate code tells a type without a base unit from an unknown type. The name is
        // already filled in and the base id is 0.
        return -2;
    }
    if (baseItem) *baseItem = type->baseItem->id;
    return 0;
}

long UCSystem::GetUnitTypeFromName(const std::string& name, long* id, long* baseItem)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    for (const auto& type : types_) {
        if (!type || type->name != name) continue;
        if (id) *id = type->id;
        std::string typeName;
        // The id is set before this call, so the caller has it even when the result is -2.
        return GetUnitTypeFromId(type->id, typeName, baseItem);
    }
    message_ = "Unit type " + name + " does not exist";
    return -1;
}

// Lists a set's units next to the definitions they belong to; entry n of both arrays describes the
// same pair. Empty slots are skipped, and units beyond the capacity are only counted.
long UCSystem::GetUnitSetFromId(long id, std::string& name, long* count, long* itemIds, long* setDefIds,
                                long capacity)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    const UnitSet* set = Set(id);
    if (set == nullptr) {
        message_ = "Cannot locate any unit set with id = " + Num(id) + ".";
        return -1;
    }
    name = set->name;
    // The arrays are filled together, so if either is missing none is written and only the count
    // is returned.
    if (itemIds == nullptr || setDefIds == nullptr || capacity < 0) capacity = 0;
    long n = 0;
    for (size_t j = 0; j < set->items.size(); ++j) {
        const UnitItem* item = set->items[j];
        if (item == nullptr) continue;
        if (n < capacity) {
            if (static_cast<long>(j) >= SetDefSlotCount()) break;
            itemIds[n] = item->id;
            const UnitSetDef* def = SetDef(static_cast<long>(j));
            // A row without a definition is reported under its unit type id.
            setDefIds[n] = def ? def->id : static_cast<long>(j);
        }
        ++n;
    }
    if (count) *count = n;
    return 0;
}

long UCSystem::GetUnitSetDefFromId(long id, std::string& name, long* unitType)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    const UnitSetDef* def = SetDef(id);
    if (def == nullptr) {
        message_ = "Unit set definition with id = " + Num(id) + " does not exist.";
        return -1;
    }
    name = def->name;
    // A definition without a unit type answers 0.
    if (unitType) *unitType = def->unitType ? def->unitType->id : 0;
    return 0;
}

long UCSystem::GetUnitItemFromSetDef(long set, long setDef, long* itemId, std::string& itemName)
{
    long result = 0;
    if (RefuseUnlessLoaded(result)) return result;
    const UnitSetDef* def = SetDef(setDef);
    const UnitSet* s = Set(set);
    const UnitItem* item = nullptr;
    if (def == nullptr) {
        message_ = "Unit set definition with id = " + Num(setDef) + " does not exist.";
    } else if (s == nullptr) {
        message_ = "Cannot locate any unit set with id = " + Num(set);
    } else if ((item = s->ItemForType(def->id)) == nullptr) {
        message_ = "Unit set " + s->name + " has no unit item for " + def->name;
    }
    if (item == nullptr) {
        // The outputs are reset on failure, so a caller does not keep the unit of an earlier call.
        // A refusal for missing tables returns before this and leaves them alone.
        itemName.clear();
        if (itemId) *itemId = 0;
        return -1;
    }
    itemName = item->name;
    if (itemId) *itemId = item->id;
    return 0;
}

// The answer is in unitType, the common type or 0, while the return value is 0 in either case. An
// unknown id counts as not the same type.
long UCSystem::UnitItemsAreSameType(long item1, long item2, long* unitType) const
{
    const UnitItem* a = Item(item1);
    const UnitItem* b = Item(item2);
    if (unitType) *unitType = a && b && a->unitTypeId == b->unitTypeId ? a->unitTypeId : 0;
    return 0;
}

// Tells no by -1 in unitType, where UnitItemsAreSameType uses 0; the return value is 0 in both
// cases.
long UCSystem::UnitItemInTypeDef(long item, long setDef, long* unitType) const
{
    const UnitItem* i = Item(item);
    const UnitSetDef* d = SetDef(setDef);
    const bool same = i && d && d->unitType && i->unitTypeId == d->unitType->id;
    if (unitType) *unitType = same ? d->unitType->id : -1;
    return 0;
}

long UCSystem::GetUnitItemOperationType(long item, long* operationType)
{
    const UnitItem* i = Item(item);
    if (i == nullptr) {
        // 7 lies just outside the operation types 1 to 6 that ReadUnitItems accepts without noting
        // a fault, so it cannot be taken for one of them.
        if (operationType) *operationType = 7;
        message_ = "Cannot locate any item with id = " + Num(item) + ".";
        return -1;
    }
    if (operationType) *operationType = i->operationType;
    return 0;
}

// Gives a name even on failure, so a caller that ignores the result still has text to show. Like
// GetUnitItemOperationType it does not check the load status.
long UCSystem::GetUnitItemNameFromId(long item, std::string& name)
{
    const UnitItem* i = Item(item);
    if (i == nullptr) {
        name = "Unknown";
        message_ = "Cannot locate any item with id = " + Num(item);
        return -1;
    }
    name = i->name;
    return 0;
}
