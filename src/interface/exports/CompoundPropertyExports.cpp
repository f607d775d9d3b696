// Compound constants of the databases and of package compounds: methods and C exports.
#include "interface/exports/CompoundPropertyExports.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>
#include <type_traits>

#include "compounds/KYRDataManager.h"
#include "compounds/TOVPureComponent.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/WordReader.h"
#include "foundation/WordTokenizer.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportArguments.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/InterfaceTables.h"
#include "interface/objects/ThermoCGlobals.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

constexpr char kDatabaseNotOpen[] = "Database not open";

// The numeric reading of a field record: the real, else the integer.
double NumericValue(const CompoundPropertyValue& value)
{
    // An integer record is read through its real first, and the integer counts only when that real
    // is the marker. A record of any type other than 1 or 2, such as the text type 0, has no
    // numeric reading and gives the marker.
    if (value.type == 1 && value.real == kUndefinedValue) return static_cast<double>(value.integer);
    if (value.type == 2 || value.type == 1) return value.real;
    return kUndefinedValue;
}

// The package of a handle for the selected-compound form: a refusal and a
// container without a package give one text.
TOVPropertyPackage* SelectedCompoundPackage(long pkgHandle, const char* name, std::string& message, long& result)
{
    // result is set on each path, so a caller that gets null can return it as it stands. A package
    // pointer comes back only with result 0.
    TovThermoContainer* container = nullptr;
    result = tov::BeginContainerCall(pkgHandle, container, message);
    if (result == 0 && container != nullptr && container->Package() != nullptr) return container->Package();
    // With result 0 this point is reached only when the container is null or has no package. A
    // refusal from BeginContainerCall is rewritten only once the API is initialized; before that
    // its own code and message pass through, so the caller still learns the first cause.
    if (result == 0 || TheAPIInstance().initialized) {
        message = kNoPackageForHandle;
        tov::LogInterfaceWarning(std::string(name) + ": " + message);
        result = TOV_E_FAIL;
    }
    return nullptr;
}

// The database the browse queries read; null when the selection is not usable.
KYRDataManager* SelectedDatabase()
{
    // The selection is checked again on each query because it is held as a plain index. With two
    // databases the usable values are 0 and 1; a selection of 2 or of -1 gives null, and
    // BrowseQuery turns that into its "Database not open" failure.
    const CAPIInstance& api = TheAPIInstance();
    if (api.globals == nullptr || api.selectedDatabase < 0 || api.selectedDatabase >= api.globals->DatabaseCount())
        return nullptr;
    return api.globals->Database(static_cast<int>(api.selectedDatabase));
}

// Common path of the look-ups by compound id: log the entry, check the id, find the selected
// database, then run the query on it. The id is checked first, so an id past the int range is
// refused even with no database open. The caller's output is written only inside the query, so
// both of these early returns leave it unchanged.
template <class Query>
// A database id is an int; past its range it names no compound and is
// refused, never cut onto one.
long BrowseQuery(const char* entry, const char* errorLine, long id, std::string& message, Query query)
{
    tov::LogInterfaceDebug(entry);
    tov::ExportArguments args(entry, message);
    if (!args.WithinInt(id, "compound id")) return args.Refusal();
    KYRDataManager* database = SelectedDatabase();
    if (database == nullptr) {
        message = kDatabaseNotOpen;
        tov::LogInterfaceError(errorLine);
        return TOV_E_FAIL;
    }
    // A query that can be refused returns its code.
    if constexpr (std::is_void_v<std::invoke_result_t<Query&, KYRDataManager&>>) {
        // A void query has no way to report a failure, so reaching its end counts as success; the
        // name, formula and CAS number look-ups come here. The branch is chosen at compile time,
        // since returning a void result from a function of type long would not compile.
        query(*database);
        return 0;
    } else {
        return query(*database);
    }
}

// Call this only inside a query given to BrowseQuery. The id has passed WithinInt by then, so the
// cast keeps its value.
int32_t IdNumber(long id) { return static_cast<int32_t>(id); }  // judged by BrowseQuery

// A look-up whose compound details could not be read as they were checked.
long RefusedDetails(const std::string& refusal, std::string& message)
{
    message = refusal;
    tov::LogInterfaceError(refusal);
    return TOV_E_FAIL;
}

// A read of constants that wrote the marker for some: the warning code,
// with the names that have no value; a failure keeps its code.
long MarkMissingConstants(long result, const std::string& names, const double* values, long count,
                          std::string& message)
{
    // Failures pass through here, and so does any other nonzero code, so a warning that the read
    // already gave is not replaced.
    if (result != 0 || values == nullptr) return result;
    std::istringstream in(names);
    std::string word, missing;
    // The i-th word belongs to values[i], so names must be the same list, in the same order, that
    // filled the values. For "Tc Pc MW" with the marker in the second place, missing becomes "Pc".
    // The loop ends at the shorter of the two, so slots beyond the last name are not reported.
    for (long i = 0; i < count && (in >> word); ++i)
        if (values[i] == kUndefinedValue) missing += (missing.empty() ? "" : " ") + word;
    if (missing.empty()) return result;
    // A message that already says why (an unknown compound) stays.
    if (message.empty() || message == "OK")
        message = "No value (-12321) for: " + missing +
                  " (a name the package does not know, a compound outside the list, or a constant the compound "
                  "lacks)";
    // The values stay as written, markers included; only the code and perhaps the message change.
    return TOV_S_MISSING_ENTRIES;
}

}  // namespace

// Counts the names in a list separated by spaces, where runs of spaces and spaces at either end
// add nothing. In "  Tc Pc " the scan finds names at positions 2 and 5, then only a blank, and
// returns 2. An empty or blank list returns 0. The vector overloads use this count to size their
// result.
long CAPIInstance::GetPropertyCount(const std::string& names)
{
    tov::FrameLog("GetPropertyCount(\"" + names + "\")", kLogDebug);
    long count = 0;
    size_t at = 0;
    while ((at = names.find_first_not_of(' ', at)) != std::string::npos) {
        ++count;
        at = names.find(' ', at);
        if (at == std::string::npos) break;
    }
    return count;
}

namespace tov {

// Reads constants of a compound given by name through the container of the handle, then turns the
// records into plain doubles. The code is negative on failure, 0 when each name has a value, and a
// warning when some slot of a name holds the marker.
long TovCompoundDoubleProperty(long pkgHandle, const std::string& compoundName, const std::string& names,
                               double* values, long count, std::string& message)
{
    LogEntry("TovCompoundDoubleProperty", names);
    if (const long refused = RefusedCount("TovCompoundDoubleProperty", "number of values", count, message))
        return refused;
    TovThermoContainer* container = nullptr;
    const long looked = BeginContainerCall(pkgHandle, container, message);
    if (looked != 0 || container == nullptr) {
        LogInterfaceDebug("TovCompoundDoubleProperty - thermo == NULL");
        // A look-up can return 0 and still leave the container null; that case needs a failure
        // code of its own, or the caller would take it for success.
        return looked != 0 ? looked : TOV_E_FAIL;
    }
    LogInterfaceDebug("TovCompoundDoubleProperty - calling thermo->CompoundProperty");
    // Records only for the names given: the caller's count sizes nothing.
    const long used = std::min(count, CAPIInstance::GetPropertyCount(names));
    std::vector<CompoundPropertyValue> records(static_cast<size_t>(std::max(used, 0L)));
    const long result = container->CompoundProperty(records.data(), std::max(used, 0L), compoundName, names, message);
    if (result < 0) return result;  // the caller's values stay as they were
    // Slots beyond the names are written too, from a default record. A caller with 5 slots and 3
    // names therefore has all 5 overwritten.
    const CompoundPropertyValue none{};
    for (long i = 0; values != nullptr && i < count; ++i)
        values[i] = NumericValue(i < used ? records[static_cast<size_t>(i)] : none);
    if (InterfaceDebugOn())
        LogInterfaceDebug("TovCompoundDoubleProperty - return from thermo->CompoundProperty = " +
                          std::to_string(result));
    return MarkMissingConstants(result, names, values, count, message);
}

// Sizes the result from the names, one slot for each. An empty list returns 0 before the handle is
// looked at. If the read fails the vector keeps its zeros, not the marker, so the code must be
// tested before the values are used.
long TovCompoundDoubleProperty(long pkgHandle, const std::string& compoundName, const std::string& names,
                               std::vector<double>& values, std::string& message)
{
    LogInterfaceDebug("TovCompoundDoubleProperty");
    values.assign(static_cast<size_t>(CAPIInstance::GetPropertyCount(names)), 0.0);
    if (values.empty()) return 0;
    return TovCompoundDoubleProperty(pkgHandle, compoundName, names, values.data(),
                                     static_cast<long>(values.size()), message);
}

long TovCompoundStringProperty(long pkgHandle, const std::string& compoundName, const std::string& fieldName,
                               std::string& value, std::string& message)
{
    LogEntry("TovCompoundStringProperty", fieldName);
    // Cleared before anything can fail, so the caller does not find an earlier text beside an
    // error code.
    value.clear();
    CompoundPropertyValue record;
    TovThermoContainer* container = nullptr;
    long result = BeginContainerCall(pkgHandle, container, message);
    if (result != 0 || container == nullptr) return result != 0 ? result : TOV_E_FAIL;
    // There is room for one record only, so fieldName is meant to hold a single field.
    result = container->CompoundProperty(&record, 1, compoundName, fieldName, message);
    if (result < 0) return result;
    // Type 0 is the text record. The numeric types 1 and 2 are refused here instead of being
    // converted to text; they are read through TovCompoundDoubleProperty.
    if (record.type != 0) {
        message = "Incorrect data type, expects strings";
        return TOV_E_FAIL;
    }
    value = record.text;
    return result;
}

// Reads constants by the zero-based place of a compound in the package's own list, not by its
// name. Unlike TovCompoundDoubleProperty, it stops after the last name and leaves further slots as
// they were.
long TovSelectedCompoundDoubleProperty(long pkgHandle, long compoundIndex, const std::string& names,
                                       double* values, long count, std::string& message)
{
    if (const long refused = RefusedCount("TovSelectedCompoundDoubleProperty", "number of values", count, message))
        return refused;
    if (InterfaceDebugOn())
        LogInterfaceDebug("TovSelectedCompoundDoubleProperty(pkgHandle = " + std::to_string(pkgHandle) +
                          ", selectedCompIdx = " + std::to_string(compoundIndex) + ", propNames = " + names + ")");
    long result = 0;
    const TOVPropertyPackage* package =
        SelectedCompoundPackage(pkgHandle, "TovSelectedCompoundDoubleProperty", message, result);
    if (package != nullptr) {
        // An index outside the list is not a failure by itself. Each name then gets the marker,
        // and MarkMissingConstants turns the outcome into the warning code. With 3 compounds the
        // valid indexes are 0 to 2.
        const bool inList = compoundIndex >= 0 && compoundIndex < package->GetCompoundCount();
        const TOVPureComponent* mapping = package->GetCompoundMapping();
        std::istringstream in(names);
        WordReader reader(in, nullptr);
        for (long written = 0; values != nullptr && written < count; ++written) {
            const std::string word = reader.NextWord();
            if (word.empty()) break;
            double value = kUndefinedValue;
            // A name is looked for among the package's double properties first, and the integer
            // property counts only when that finds nothing. A name in neither place keeps the
            // marker but still takes its slot, so the later values stay aligned with their names.
            const int d = package->FindCompoundDoublePropIndex(word);
            // The place k is found in the mapping component but used below on the compound itself,
            // so the two must keep their integer properties in the same order.
            const int k = mapping != nullptr ? mapping->GetLongIndex(word) : TOVPropertyPackage::kNotFound;
            if (d != TOVPropertyPackage::kNotFound) {
                if (inList) value = package->CompoundDoubleValue(static_cast<int>(compoundIndex), d);
            } else if (k != TOVPropertyPackage::kNotFound) {
                if (inList)
                    value = package->GetCompoundAt(static_cast<int>(compoundIndex))->LongPropertyAt(k).value;
            }
            values[written] = value;
        }
    }
    // Without a package, result already holds the failure code and message has its text, so both
    // are left alone.
    if (package != nullptr) result = MarkMissingConstants(result, names, values, count, message);
    if (InterfaceDebugOn()) {
        std::string line = "TovSelectedCompoundDoubleProperty: hr =" + std::to_string(result) + ", ";
        if (result >= 0 && values != nullptr) line += ListText(values, count);
        LogInterfaceDebug(line);
    }
    return result;
}

// Gives each name one slot, as the vector form of TovCompoundDoubleProperty does: an empty list
// returns 0 without using the handle, and a failure leaves zeros in the vector.
long TovSelectedCompoundDoubleProperty(long pkgHandle, long compoundIndex, const std::string& names,
                                       std::vector<double>& values, std::string& message)
{
    values.assign(static_cast<size_t>(CAPIInstance::GetPropertyCount(names)), 0.0);
    if (values.empty()) return 0;
    return TovSelectedCompoundDoubleProperty(pkgHandle, compoundIndex, names, values.data(),
                                             static_cast<long>(values.size()), message);
}

long TovSelectedCompoundStringProperty(long pkgHandle, long compoundIndex, const std::string& name,
                                       std::string& value, std::string& message)
{
    LogInterfaceDebug("TovSelectedCompoundStringProperty: " + name);
    long result = 0;
    const TOVPropertyPackage* package =
        SelectedCompoundPackage(pkgHandle, "TovSelectedCompoundStringProperty", message, result);
    if (package == nullptr) return result;
    const int k = package->GetStringConstantIndex(name);
    // An unknown name still returns 0. Only the message tells it apart from a constant that is
    // empty, so a caller who needs the difference must read the message.
    if (k == TOVPropertyPackage::kNotFound) {
        message = "Unknown property " + name;
        value.clear();
    } else {
        const bool inList = compoundIndex >= 0 && compoundIndex < package->GetCompoundCount();
        // CompoundStringValue takes the property first and the compound second, the reverse of
        // CompoundDoubleValue above. An index outside the list gives an empty text with the
        // message "OK".
        value = inList ? package->CompoundStringValue(k, static_cast<int>(compoundIndex)) : std::string();
        message = "OK";
    }
    LogInterfaceDebug("TovSelectedCompoundStringProperty: " + message);
    return 0;
}

long TovGetCompoundName(long id, std::string& name, std::string& message)
{
    return BrowseQuery("TovGetCompoundName", "TovGetCompoundName: Database not open", id, message,
                       [&](KYRDataManager& database) { name = database.GetCompoundName(IdNumber(id)); });
}

long TovGetCompoundFormula(long id, std::string& formula, std::string& message)
{
    return BrowseQuery("TovGetCompoundFormula", "TovGetCompoundFormula: Database not open", id, message,
                       [&](KYRDataManager& database) { formula = database.GetCompoundFormula(IdNumber(id)); });
}

long TovGetCompoundCASN(long id, std::string& casNumber, std::string& message)
{
    return BrowseQuery("TovGetCompoundCASN", "TovGetCompoundCasn: Database not open", id, message,
                       [&](KYRDataManager& database) { casNumber = database.GetCompoundCasn(IdNumber(id)); });
}

long TovGetNumberOfSynonyms(long id, long* count, std::string& message)
{
    return BrowseQuery("TovGetNumberOfSynonyms", "TovGetNumberOfSynonyms: Database not open", id, message,
                       [&](KYRDataManager& database) {
                           std::string refusal;
                           // The count is trusted only when refusal stays empty; otherwise the
                           // caller's count is not touched. A null count is allowed, and the
                           // look-up still runs and can still report a refusal.
                           const int32_t n = database.GetNumberOfSynonyms(IdNumber(id), &refusal);
                           if (!refusal.empty()) return RefusedDetails(refusal, message);
                           if (count != nullptr) *count = n;
                           // The suffix matters: both returns of the lambda must have type long,
                           // or its return type cannot be deduced.
                           return 0L;
                       });
}

long TovGetCompoundSynonym(long id, long k, std::string& synonym, std::string& message)
{
    ExportArguments args("TovGetCompoundSynonyms", message);
    // The synonym number is checked ahead of BrowseQuery, so a number past the int range is
    // refused whatever the id or the database selection is.
    if (!args.WithinInt(k, "synonym number")) return args.Refusal();
    return BrowseQuery("TovGetCompoundSynonyms", "TovGetCompoundSynonym: Database not open", id, message,
                       [&](KYRDataManager& database) {
                           std::string refusal;
                           // The number returned is dropped; the call is made for its loading and
                           // its refusal. It must stay before GetCompoundSynonym, and the refusal
                           // test between them keeps a synonym from being read out of details that
                           // were refused.
                           database.GetNumberOfSynonyms(IdNumber(id), &refusal);  // loads the record's details
                           if (!refusal.empty()) return RefusedDetails(refusal, message);
                           synonym = database.GetCompoundSynonym(IdNumber(id), static_cast<int32_t>(k));
                           return 0L;
                       });
}

// --- CAPE-OPEN constants ------------------------------------------------------------

namespace {

// A row with this text in its databaseName has no source in the databases. It is compared as text;
// the value written for such a row is kUndefinedValue.
constexpr std::string_view kNoData = "-12321";
// This name and the next two are not database fields but marks for rows that are calculated from
// several fields. RowFields lists the inputs of each and CompoundDoublePropertyCapeOpen holds the
// formula, so a new calculated row needs a branch in both.
constexpr std::string_view kHeatOfVaporization = "KYRhvFormula";
constexpr std::string_view kLiquidVolume = "KYRlv25";
constexpr std::string_view kParachor = "KYRParachor";
constexpr std::string_view kCriticalPressure = "CriticalPressure";
constexpr std::string_view kCriticalVolume = "CriticalVolume";
// The surface tension is evaluated at this temperature, in kelvin, to go with the density field
// "LiquidDensity@298".
constexpr double kParachorTemperature = 298.15;

// The database fields that answer one row of the constant table.
std::vector<std::string_view> RowFields(std::string_view answeredBy)
{
    // A field used by a formula but left out of its list here would read as the marker, and the
    // row would never get a value. The order within a list is free, because the fields are found
    // again by name.
    if (answeredBy == kNoData) return {};
    if (answeredBy == kHeatOfVaporization)
        return {"EnthalpyOfVapourizationA",    "EnthalpyOfVapourizationB",   "EnthalpyOfVapourizationN",
                "EnthalpyOfVapourizationTmin", "EnthalpyOfVapourizationTmax", "NormalBoilingPoint"};
    if (answeredBy == kLiquidVolume) return {"LiquidDensity@298", "MolecularWeight"};
    if (answeredBy == kParachor)
        return {"LiquidDensity@298", "MolecularWeight",    "SurfaceTensionA",   "SurfaceTensionB",
                "SurfaceTensionN",   "SurfaceTensionTmin", "SurfaceTensionTmax"};
    // Any other row is answered by one field, whose name is the row's own databaseName.
    return {answeredBy};
}

bool AnyMissing(std::initializer_list<double> values)
{
    // The marker is an ordinary number, so arithmetic on it would give a result that looks real.
    // The formulas test their inputs with this before they use the outcome.
    for (double v : values)
        if (v == kUndefinedValue) return true;
    return false;
}

// The rows of the table the list names, in list order; unknown words
// skipped and kept in unknown.
std::vector<int> KnownRows(const std::string& identifiers, std::vector<std::string>& unknown)
{
    std::vector<int> rows;
    WordTokenizer cursor(identifiers);
    for (std::string word = cursor.NextWord(); !word.empty(); word = cursor.NextWord()) {
        // A negative row means the table lacks the word. A word given twice yields its row twice,
        // so the caller gets two values for it.
        const int row = FindCapeOpenConstant(word);
        if (row >= 0) rows.push_back(row);
        else unknown.push_back(word);
    }
    return rows;
}

}  // namespace

long CapeOpenWordPosition(const std::string& list, const std::string& word)
{
    // The position counts from 0, and a repeated word gives its first place. A word that is not in
    // the list gives the number of words: in "A B C", "C" gives 2 and "D" gives 3. Callers must
    // therefore compare the result with the length of the list.
    WordTokenizer cursor(list);
    long position = 0;
    for (std::string next = cursor.NextWord(); !next.empty() && next != word; next = cursor.NextWord()) ++position;
    return position;
}

// Answers CAPE-OPEN identifiers in three steps: map them to table rows, read the database fields
// of all those rows in one call, then work out one value per row from the fields.
long CompoundDoublePropertyCapeOpen(long pkgHandle, const std::string& compoundName, const std::string& identifiers,
                                    double* values, long capacity, long* written, std::string& message)
{
    if (const long refused = RefusedCount("TovCompoundDoublePropertyCAPEOPEN", "number of values", capacity, message))
        return refused;
    const auto& table = CapeOpenConstantTable();
    std::vector<std::string> unknown;
    const std::vector<int> rows = KnownRows(identifiers, unknown);
    std::string fieldList;
    // Two rows can need the same field, which then appears twice in the list. Both places are
    // read, and the look-up by name below uses the first.
    for (int row : rows)
        for (std::string_view field : RowFields(table[static_cast<size_t>(row)].databaseName))
            fieldList.append(" ").append(field);
    // Filled with the marker beforehand because a failed read leaves the array as it was. Each row
    // then comes out as the marker, and the failure code is returned along with those values.
    std::vector<double> fields(static_cast<size_t>(CAPIInstance::GetPropertyCount(fieldList)), kUndefinedValue);
    // With no field to read, the package is not called and the handle is not checked. This happens
    // for an empty list, and for one made only of unknown words or rows without data.
    const long result = fields.empty() ? 0
                                       : TovCompoundDoubleProperty(pkgHandle, compoundName, fieldList, fields.data(),
                                                                   static_cast<long>(fields.size()), message);
    // Finds a field by its place in fieldList, which is also its index in fields. A name that was
    // not requested falls past the end and gives the marker.
    const auto field = [&](std::string_view name) {
        const auto at = static_cast<size_t>(CapeOpenWordPosition(fieldList, std::string(name)));
        return at < fields.size() ? fields[at] : kUndefinedValue;
    };
    long n = 0;
    for (int row : rows) {
        // Stops when the caller's array is full; written then holds the number of values stored,
        // not the number of identifiers.
        if (n >= capacity || values == nullptr) break;
        const std::string_view answeredBy = table[static_cast<size_t>(row)].databaseName;
        double value = kUndefinedValue;
        if (answeredBy == kHeatOfVaporization) {
            const double a = field("EnthalpyOfVapourizationA");
            const double b = field("EnthalpyOfVapourizationB");
            const double power = field("EnthalpyOfVapourizationN");
            const double tb = field("NormalBoilingPoint");
            // The formula is evaluated at the normal boiling point and only when that lies within
            // the correlation's limits; otherwise the row stays at the marker. With A = 50, B =
            // 600, N = 0.5 and a boiling point of 450, the bracket is 0.25, its root 0.5 and the
            // value 25.
            if (field("EnthalpyOfVapourizationTmin") <= tb && tb <= field("EnthalpyOfVapourizationTmax") &&
                !AnyMissing({a, b, power, tb}))
                value = a * std::pow(1.0 - tb / b, power);
        } else if (answeredBy == kLiquidVolume) {
            const double rho = field("LiquidDensity@298");
            const double mw = field("MolecularWeight");
            // kg/kmol over kg/m3 is m3/kmol; the standard asks m3/mol.
            if (!AnyMissing({rho, mw}) && rho != 0.0) value = mw / rho / 1000.0;
        } else if (answeredBy == kParachor) {
            const double rho = field("LiquidDensity@298");
            const double mw = field("MolecularWeight");
            const double a = field("SurfaceTensionA");
            const double b = field("SurfaceTensionB");
            const double power = field("SurfaceTensionN");
            const double t = kParachorTemperature;
            // The parachor is the fourth root of the surface tension times molar mass over
            // density. With B = 596.3 the bracket at 298.15 is 0.5; with N = 1 and A = 0.0002 the
            // tension is 0.0001 and its fourth root 0.1. A molar mass of 100 and a density of 800
            // then give 0.0125. Limits that exclude 298.15 leave the marker.
            if (field("SurfaceTensionTmin") <= t && t <= field("SurfaceTensionTmax") &&
                !AnyMissing({rho, mw, a, b, power}) && rho != 0.0)
                value = std::pow(a * std::pow(1.0 - t / b, power), 0.25) * mw / rho;
        } else if (answeredBy != kNoData) {
            // Scaling must skip the marker, since a scaled marker would no longer equal
            // kUndefinedValue and would pass for data. A critical pressure of 5000 kPa becomes
            // 5000000 Pa, and a critical volume of 0.25 m3/kmol becomes 0.00025 m3/mol.
            value = field(answeredBy);
            // The databases hold kPa and m3/kmol; the standard asks Pa and
            // m3/mol. A missing value stays the marker.
            if (value != kUndefinedValue && answeredBy == kCriticalPressure) value *= 1000.0;
            if (value != kUndefinedValue && answeredBy == kCriticalVolume) value /= 1000.0;
        }
        values[n++] = value;
    }
    if (written != nullptr) *written = n;
    // An unknown identifier gives no value, so every later value sits one
    // place before its identifier: the host must hear of it.
    if (result >= 0 && !unknown.empty()) {
        // For the list "X Bad Y" with only "Bad" unknown, values[1] holds the value of Y. This
        // warning replaces the code and message of a read that had missing constants; a failure
        // code is kept, because the caller must see that first.
        std::string names;
        for (const std::string& word : unknown) names += (names.empty() ? "" : ", ") + word;
        message = "Unknown CAPE-OPEN identifier(s) " + names +
                  " (names are case-sensitive): no value for them; the later values move up one place each";
        return TOV_S_UNKNOWN_NAMES;
    }
    return result;
}

}  // namespace tov

namespace {

template <class Method>
void TextExport(const char* name, long* code, char* buffer, const long* size, Method method)
{
    tov::GuardExport(name, code, {tov::SizeArg(size, buffer, "size")}, [&] {
        // The text is gathered in a local string and copied once the method has returned, so the
        // methods need not know the size of the caller's buffer.
        std::string text;
        const long result = method(text);
        // A failure copies an empty text, whatever the method left in the string; a warning code
        // still delivers its text. CodeAfterCopy then gets both the method's code and whether the
        // whole text fitted.
        bool whole = CopyStringToBuffer(ValueOr(size, 0), buffer, result < 0 ? std::string() : text);
        return CodeAfterCopy(result, whole);
    });
}

void DoubleExport(const char* name, const long* pkgHandle, const char* compound, const char* names, double* values,
                  const long* count, long* code)
{
    tov::GuardExport(name, code, {tov::CountArg(count, "number of values")}, [&] {
        // A null array makes the count 0, so nothing is written through it. A null handle pointer
        // becomes the handle -1.
        return tov::TovCompoundDoubleProperty(ValueOr(pkgHandle, -1), CallerText(compound), CallerText(names),
                                              values, values != nullptr ? ValueOr(count, 0) : 0, LastMessage);
    });
}

void StringExport(const char* name, const long* pkgHandle, const char* compound, const char* field, char* buffer,
                  const long* size, long* code)
{
    TextExport(name, code, buffer, size, [&](std::string& text) {
        return tov::TovCompoundStringProperty(ValueOr(pkgHandle, -1), CallerText(compound), CallerText(field), text,
                                              LastMessage);
    });
}

}  // namespace

extern "C" {

TOVPKG_API void TovCompoundDoubleProperty1(const long* pkgHandle, const char* compoundName, const char* names,
                                           double* values, const long* count, long* code)
{
    // This form takes the array itself, while the one without the 1 takes a pointer to the array
    // pointer. Both end in DoubleExport and differ only in the name they report.
    DoubleExport("TovCompoundDoubleProperty1", pkgHandle, compoundName, names, values, count, code);
}

TOVPKG_API void TovCompoundDoubleProperty(const long* pkgHandle, const char* compoundName, const char* names,
                                          double** values, const long* count, long* code)
{
    DoubleExport("TovCompoundDoubleProperty", pkgHandle, compoundName, names, values != nullptr ? *values : nullptr,
                 count, code);
}

TOVPKG_API void TovCompoundStringProperty1(const long* pkgHandle, const char* compoundName, const char* fieldName,
                                           char* buffer, const long* size, long* code)
{
    StringExport("TovCompoundStringProperty1", pkgHandle, compoundName, fieldName, buffer, size, code);
}

TOVPKG_API void TovCompoundStringProperty(const long* pkgHandle, const char* compoundName, const char* fieldName,
                                          char** buffer, const long* size, long* code)
{
    // The outer pointer is tested before it is followed, so a null outer pointer and a null buffer
    // reach StringExport as the same case.
    StringExport("TovCompoundStringProperty", pkgHandle, compoundName, fieldName,
                 buffer != nullptr ? *buffer : nullptr, size, code);
}

TOVPKG_API void TovSelectedCompoundDoubleProperty(const long* pkgHandle, const long* compoundIndex, const char* names,
                                                  double* values, const long* count, long* code)
{
    // A null compoundIndex becomes -1, which lies outside every compound list, so the names given
    // read as the marker.
    tov::GuardExport("TovSelectedCompoundDoubleProperty", code, {tov::CountArg(count, "number of values")}, [&] {
        return tov::TovSelectedCompoundDoubleProperty(ValueOr(pkgHandle, -1), ValueOr(compoundIndex, -1),
                                                      CallerText(names), values, ValueOr(count, 0), LastMessage);
    });
}

TOVPKG_API void TovSelectedCompoundStringProperty(const long* pkgHandle, const long* compoundIndex, const char* name,
                                                  char* buffer, const long* size, long* code)
{
    TextExport("TovSelectedCompoundStringProperty", code, buffer, size, [&](std::string& text) {
        return tov::TovSelectedCompoundStringProperty(ValueOr(pkgHandle, -1), ValueOr(compoundIndex, -1),
                                                      CallerText(name), text, LastMessage);
    });
}

TOVPKG_API void TovGetCompoundName(const long* id, const long* size, char* buffer, long* code)
{
    // The database exports take the size before the buffer, the reverse of the package exports
    // above and of TextExport, so the two change places in this call.
    TextExport("TovGetCompoundName", code, buffer, size,
               [&](std::string& text) { return tov::TovGetCompoundName(ValueOr(id, -1), text, LastMessage); });
}

TOVPKG_API void TovGetCompoundFormula(const long* id, const long* size, char* buffer, long* code)
{
    TextExport("TovGetCompoundFormula", code, buffer, size,
               [&](std::string& text) { return tov::TovGetCompoundFormula(ValueOr(id, -1), text, LastMessage); });
}

TOVPKG_API void TovGetCompoundCASN(const long* id, const long* size, char* buffer, long* code)
{
    TextExport("TovGetCompoundCASN", code, buffer, size,
               [&](std::string& text) { return tov::TovGetCompoundCASN(ValueOr(id, -1), text, LastMessage); });
}

TOVPKG_API void TovGetNumberOfSynonyms(const long* id, long* count, long* code)
{
    // No buffer is filled here, so there is no size to check. The count pointer goes on as it is,
    // and the method tests it for null.
    tov::GuardExport("TovGetNumberOfSynonyms", code,
                     [&] { return tov::TovGetNumberOfSynonyms(ValueOr(id, -1), count, LastMessage); });
}

TOVPKG_API void TovGetCompoundSynonym(const long* id, const long* k, const long* size, char* buffer, long* code)
{
    TextExport("TovGetCompoundSynonym", code, buffer, size, [&](std::string& text) {
        return tov::TovGetCompoundSynonym(ValueOr(id, -1), ValueOr(k, -1), text, LastMessage);
    });
}

TOVPKG_API void TovCompoundDoublePropertyCAPEOPEN(const long* pkgHandle, const char* compoundName,
                                                  const char* identifiers, double* values, const long* count,
                                                  long* code)
{
    // A null identifier list is read as an empty one: no value is written and the code is 0.
    tov::GuardExport("TovCompoundDoublePropertyCAPEOPEN", code, {tov::CountArg(count, "number of values")}, [&] {
        long written = 0;
        // The identifier list is plain text in either string mode.
        return tov::CompoundDoublePropertyCapeOpen(ValueOr(pkgHandle, -1), CallerText(compoundName),
                                                   identifiers != nullptr ? identifiers : "", values,
                                                   ValueOr(count, 0), &written, LastMessage);
    });
}

}  // extern "C"
