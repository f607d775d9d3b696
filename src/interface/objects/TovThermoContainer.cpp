/*
 * Runs one property package for a host and keeps its compounds, the flash objects and, for
 * REFPROP, the library's mixture in step. SetUp must build the package before compounds can be
 * added. A database compound travels by name: its record is found, its values are copied into the
 * text, integer and real lists in the order of the package's layout, and the package takes it from
 * there. Changes to the compounds reach the package first, then every flash object, and then drop
 * what those objects had computed. Failures come back as a code with a text in message.
 */
#include "interface/objects/TovThermoContainer.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "compounds/KYRDataManager.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVPureComponentEstimator.h"
#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/Logger.h"
#include "foundation/PkgPreferences.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"
#include "interface/exports/CallerValues.h"
#include "interface/objects/ThermoCGlobals.h"
#include "models/polymer/TovPolymerProperty.h"
#include "platform/PathUtils.h"
#include "platform/RefPropLibrary.h"
#include "properties/framework/AggregatePkg.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

constexpr char kContainerNoPackage[] = "No property package";
// Serves the binding's own refusal code as well as the counts this container checks before it
// calls the set-up, so a host reads the same text whichever of them stops the mixture.
constexpr char kRefPropLimit[] = "KYRRefProp does not support more than 20 components";
constexpr char kRefPropEstimation[] =
    "Estimation of mixing parameters is not possible for most mixtures containing water, heavy water, helium, "
    "hydrogen, parahydrogen, deuterium, neon, ammonia, acetone, fluorine, methanol, or ethanol.";
constexpr char kRefPropUnknown[] = "Unknown error from RefProp";

// One pointer for the whole process, shared by all containers: a function put in through
// SetRefPropSetupFunction takes effect for each of them at its next set-up.
TovThermoContainer::RefPropSetupFunction gRefPropSetup = &tov::SetupRefPropMixture;

Logger* ContainerLog() { return Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TovThermoContainer"); }

void LogThermoContainer(const std::string& text, int level) { Logger::Write(text, ContainerLog(), level); }
bool DebugOn() { return ContainerLog()->Enabled(kLogDebug); }

// Messages of the set-up codes both columns share; null for the others.
const char* CommonRefPropMessage(long code)
{
    switch (code) {
    case 75:
    case 117: return kRefPropEstimation;
    case 101: return "Error in opening file from RefProp";
    case 102: return "Error in file or premature end of file from RefProp";
    case 104: return "Error in setup of model in RefProp";
    case 105: return "Specified model not found in RefProp";
    case 106: return "cp0 equation not found";
    case 111: return "Mixture not allowed in RefProp";
    case 112: return "Mixture file of wrong type for RefProp";
    case 114: return "nc<>nc from setmod";
    case -103: return "Unknown model encountered in file from RefProp";
    default: return nullptr;
    }
}

// The binding's own refusals name their reason.
const char* BindingRefPropMessage(long code)
{
    switch (code) {
    case tov::kRefPropLibraryUnavailable: return tov::RefPropRefusal().c_str();
    case tov::kRefPropTooManyFluids: return kRefPropLimit;
    case tov::kRefPropTextTooLong: return "REFPROP fluid-file list or path too long";
    default: return nullptr;
    }
}

// The folder the binding looks under: the value of "DBPath".
std::string RefPropDatabasePath()
{
    std::string path;
    GetTovDBPathStringFromConst(path, nullptr, "DBPath");
    return tov::platform::ToNativeSeparators(path);
}

std::string RefPropAddMessage(long code)
{
    // The order matters: the binding's own refusals are asked first, then the codes shared with
    // the other changes, and just what is left is told apart here as a missing fluid or an unknown
    // error.
    if (const char* text = BindingRefPropMessage(code)) return text;
    if (const char* text = CommonRefPropMessage(code)) return text;
    if (code == tov::kRefPropFluidMissing) return "Component not included in RefProp";
    return kRefPropUnknown;
}

// Deletes, moves and replacements.
std::string RefPropChangeMessage(long code)
{
    if (const char* text = BindingRefPropMessage(code)) return text;
    if (const char* text = CommonRefPropMessage(code)) return text;
    // Whatever neither table knows ends here, the missing-fluid code included, because that code
    // has a text of its own just when a compound is being added.
    return kRefPropEstimation;
}

// Accepts null and answers false for it, which lets the step after a delete or move ask about a
// container that has no package at all.
bool IsRefPropPackage(const TOVPropertyPackage* package)
{
    return package != nullptr && package->PropertyPackageName() == TovThermoContainer::kRefPropPackageName;
}

// The log line carries a "TovAddCompound: " prefix while the caller's message stays bare. Deletes,
// moves and package replacements come through here too, so the prefix in a log does not prove that
// an add failed.
long RefPropFailure(std::string& message, const std::string& text)
{
    message = text;
    LogThermoContainer("TovAddCompound: " + message, kLogError);
    return TOV_E_FAIL;
}

// A whole decimal number, sign allowed, nothing else.
bool ReadWholeNumberThermoContainer(const std::string& text, long& value)
{
    if (text.empty()) return false;
    const char first = text[0];
    // Checking the first character by hand refuses leading blanks, which a strtol-style conversion
    // would skip.
    if (!(first == '-' || first == '+' || (first >= '0' && first <= '9'))) return false;
    const char* end = nullptr;
    value = tov::CStrtol(text.c_str(), &end);
    // The conversion must have stopped at the terminating NUL and have gone past the sign. "+12"
    // stops at the end, beyond the sign, and gives 12; "12x" stops at the x and is refused.
    return end != nullptr && *end == '\0' && end != text.c_str() + (first == '-' || first == '+' ? 1 : 0);
}

// First usable record whose "Name" or "CASN" equals text ignoring ASCII
// case, with its details loaded; -1 when none. A record whose details could
// not be read as they were checked is still found, with why in refusal.
int32_t FindCompoundIgnoringCase(KYRDataManager& database, const std::string& text, std::string* refusal = nullptr)
{
    // The field ids are resolved once for the whole scan. A negative id means the database has no
    // such field, and the comparison below then leaves that field out instead of reading it.
    const int32_t nameId = database.GetFieldId("Name");
    const int32_t casnId = database.GetFieldId("CASN");
    const std::vector<ComponentRecord>& records = database.Compounds();
    for (size_t i = 0; i < records.size(); ++i) {
        const ComponentRecord& record = records[i];
        if (record.sourceOrdinal != 0) continue;
        if ((nameId < 0 || !EqualNoCase(record.GetFieldText(nameId), text)) &&
            (casnId < 0 || !EqualNoCase(record.GetFieldText(casnId), text)))
            continue;
        const auto index = static_cast<int32_t>(i);
        // Details are loaded for the matching record alone, so the scan itself works on names and
        // CAS numbers. The index is returned even when refusal has been filled: a caller that goes
        // on to read values has to look at refusal first.
        database.LoadIndexedRecord(index, 0, refusal);
        return index;
    }
    return -1;
}

// FindCompoundIgnoringCase (-1 without a database) for a look-up that
// reads the record: false, with why in message, when its details could not
// be read as they were checked.
bool FindReadableCompound(KYRDataManager* database, const std::string& text, int32_t& record, std::string& message)
{
    // True means no more than that nothing was refused. A name that matches no record also gives
    // true, with record at -1, so callers test record separately before they read from it.
    std::string refusal;
    record = database != nullptr ? FindCompoundIgnoringCase(*database, text, &refusal) : -1;
    if (refusal.empty()) return true;
    message = std::move(refusal);
    LogThermoContainer(message, kLogError);
    return false;
}

// The critical constants of a Peng-Robinson package on the "dechemaVI"
// data source come from that table rather than the compound database.
bool UsesDechemaCriticalData(const TOVPropertyPackage& package)
{
    return package.PropertyPackageName() == "TovPengRobinson" && package.GetDataSource() == "dechemaVI";
}

// Kept apart from the -1 of a CAS number the table does not list, because callers act differently:
// a refused table stops the operation with a message, while a missing record becomes the missing
// value -12321.
constexpr int32_t kDechemaUnread = -2;
constexpr int32_t kDechemaRefused = -3;
// Pairs the field name used in the package layout with the kind number GetCriticalDataValue
// expects, so one loop can serve all four constants.
constexpr std::pair<const char*, int32_t> kDechemaCritical[] = {
    {"CriticalTemperature", 0}, {"CriticalPressure", 1}, {"CriticalVolume", 2}, {"AcentricFactor", 3}};

// Reads the table into the first database and finds the record of the CAS
// number: its index, -1 when the table has none, kDechemaUnread when there
// is no table, kDechemaRefused (why in fault, naming the file) when the
// table does not parse or hold what it must; none of its values stays then.
int32_t FindDechemaRecord(const ThermoCGlobals& globals, const std::string& casn, KYRDataManager*& first,
                          std::string& fault)
{
    // The table is held by the first database whichever database the compound came from. The index
    // returned is valid for that one alone, which is why the pointer is handed back along with it.
    first = globals.Database(0);
    if (first == nullptr) return kDechemaUnread;
    std::string path;
    GetTovDBPathStringFromConst(path, "txt", "dechemaVI");
    path = tov::platform::ResolveCaseInsensitive(tov::platform::ToNativeSeparators(path));
    // No table: the compound database's values stand. A host's table gets
    // its structure checked; no manifest lists it.
    const std::string location = XmlFileLocation(path);
    if (!tov::platform::FileExists(location)) return kDechemaUnread;
    // The record kind is changed for this one read and put back before the outcome is judged, so a
    // refused table leaves the database with the kind it had.
    const std::string previousKind = first->RecordKind();
    first->SetRecordKind("DC");
    // Read afresh for each compound; clearing first keeps the table from
    // growing by a copy of the file per compound added.
    first->CriticalData().clear();
    const bool read = ProcessXMLFile(*first, path);
    first->SetRecordKind(previousKind);
    // Opening the file once more separates the two causes: if it opens, the contents were at fault
    // and the reader's error text and line are given; if not, the message says that it cannot be
    // opened.
    if (!read)
        fault = std::ifstream(location).good() ? "the critical-constant table " + location + " does not parse: " +
                                                     first->LastErrorText() + " at line " +
                                                     tov::CFormat("%d", first->LastErrorLine())
                                               : "the critical-constant table " + location + " cannot be opened";
    else
        fault = first->CriticalDataFault(location);
    if (fault.empty()) return first->FindRecordByCasn(casn);
    first->CriticalData().clear();
    LogThermoContainer(fault, kLogError);
    return kDechemaRefused;
}

// The text of a string field of a package compound by field name; "" when
// the layout lacks it.
std::string CompoundText(const TOVPropertyPackage& package, const char* field, int i)
{
    const int k = package.GetStringConstantIndex(field);
    return k == TOVPropertyPackage::kNotFound ? std::string() : package.CompoundStringValue(k, i);
}

// Re-creates a compound the host described itself (it carries its creation
// record) in another package: the new layout takes the old values by name
// and the estimator fills what the new layout needs beyond them.
bool AddCopyOfGeneralCompound(TOVPropertyPackage& package, const TOVPureComponent& old)
{
    const TOVPureComponent* mapping = package.GetCompoundMapping();
    const CompoundCreationSpec* spec = old.GetCreationSpec();
    // Without a layout in the new package or a creation record in the old compound there is
    // nothing to build from; the caller reports the compound as one it failed to add.
    if (mapping == nullptr || spec == nullptr) return false;
    auto* compound = new TOVPureComponent(*mapping, spec->textPairs, spec->longPairs, spec->doublePairs);
    // The constructor works from the creation record; these three loops then lay the old
    // compound's present values over it. Positions may differ between the two layouts, so each
    // field is looked up by name, and a field the old layout lacks keeps what the constructor gave
    // it.
    for (int k = 0; k < compound->StringCount(); ++k) {
        const int32_t at = old.GetStringIndex(compound->StringPropertyAt(k).name);
        if (at != kCompoundNotFound) compound->SetStringValue(k, old.StringPropertyAt(at).value);
    }
    for (int k = 0; k < compound->LongCount(); ++k) {
        const int32_t at = old.GetLongIndex(compound->LongPropertyAt(k).name);
        if (at != kCompoundNotFound) compound->SetLongValue(k, old.LongPropertyAt(at).value);
    }
    for (int k = 0; k < compound->DoubleCount(); ++k) {
        const int32_t at = old.GetDoubleIndex(compound->DoublePropertyAt(k).name);
        if (at != kCompoundNotFound) compound->SetDoubleValue(k, old.DoublePropertyAt(at).value);
    }
    package.AppendCompound(compound);
    // AppendCompound has put the compound at the end of the list, so its index is the count less
    // one. The estimator runs while it is listed, and a throw takes it off again before false is
    // returned, so the package keeps no half-estimated compound.
    const int index = package.GetCompoundCount() - 1;
    try {
        // A package without an estimator is no failure: the compound is then added with the values
        // copied so far.
        if (TOVPureComponentEstimator* estimator = package.GetEstimator()) {
            estimator->EstimateMissingProperties(*compound, package.GetPropertyPackageName());
            compound->estimationReport = estimator->GetMessage();
        }
    } catch (...) {
        package.RemoveCompoundObject(index);
        return false;
    }
    package.AddCompound(index);
    TOVPureComponent::RegisterCompoundAsTokenObj(compound, &package);
    return true;
}

// Values an object computed before its compounds or its package changed
// describe another mixture or model; specified ones are the host's and stay.
void DropCalculatedValues(const std::vector<FlashPhase*>& objects)
{
    for (FlashPhase* object : objects) {
        if (object == nullptr) continue;
        object->ResetCachedValues(CachedPropValue::kComputed);
        // The computed property values and the result cache are two separate stores. Clearing one
        // alone would let results of the former mixture come back from the other. An object may
        // have no result cache.
        if (PropertyResultCache* cache = object->ResultCache()) cache->InvalidateAll();
    }
}

}  // namespace

TovThermoContainer::RefPropSetupFunction TovThermoContainer::SetRefPropSetupFunction(RefPropSetupFunction function)
{
    RefPropSetupFunction previous = gRefPropSetup;
    // Null selects the library's own set-up, so the pointer is never null and its callers need no
    // check. The previous function is returned so that whoever replaces it can put it back.
    gRefPropSetup = function != nullptr ? function : &tov::SetupRefPropMixture;
    return previous;
}

TovThermoContainer::TovThermoContainer() = default;

TovThermoContainer::~TovThermoContainer()
{
    if (DebugOn())
        LogThermoContainer("~TovThermoContainer() myPkg=" + (package_ != nullptr ? package_->GetPropertyPackageName() : "Unknown"),
            kLogDebug);
    delete package_;
    package_ = nullptr;
    for (FlashPhase*& object : objects_) {
        delete object;
        object = nullptr;
    }
    // The holder goes last, after the package and the objects, and only if the container owns it.
    // One passed to SetUp is borrowed and outlives this call.
    if (ownsGlobals_) delete globals_;
}

int TovThermoContainer::CompoundCount() const { return package_ != nullptr ? package_->GetCompoundCount() : 0; }

// --- set-up -----------------------------------------------------------------------

long TovThermoContainer::SetUp(const std::string& definition, ThermoCGlobals* globals, long type,
                               const long* aggregateList, std::string& message)
{
    try {
        if (ownsGlobals_) delete globals_;
        globals_ = globals;
        // From here on the holder belongs to the caller, so neither the destructor nor a later
        // SetUp deletes it. Exceptions are turned into a message and a failure code and do not
        // reach the caller.
        ownsGlobals_ = false;
        return SetupThermoC(aggregateList, definition, type, message);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error in TovThermoContainer SetUp";
    }
    return TOV_E_FAIL;
}

long TovThermoContainer::SetUpWithoutGlobals(std::string& message)
{
    message = "No compound databases are available for the property package";
    return TOV_E_FAIL;
}

long TovThermoContainer::SetupThermoC(const long* aggregateList, const std::string& definition, long type,
                                      std::string& message)
{
    const bool debug = DebugOn();
    if (debug) LogThermoContainer("TovThermoContainer::SetupThermoC entry", kLogDebug);
    // One container builds its package once. ReplacePackage gets past this check by setting
    // package_ to null before it calls here, and puts the old pointer back if the build fails.
    if (package_ != nullptr) {
        message = "SetUp has already been called.  Switching databases is not allowed.";
        return TOV_E_FAIL;
    }
    message = "OK";
    if (debug) LogThermoContainer("Creating KYRDataManager for pure compound", kLogDebug);
    try {
        // The new package stays in this local pointer until everything that can throw is done. A
        // failed build therefore leaves package_ null, and ReplacePackage reads that null as
        // "nothing to delete".
        std::unique_ptr<TOVPropertyPackage> package;
        // A generic definition is built from the definition alone: neither the type number nor an
        // aggregate list, even if one is given, is passed on. For the other types a non-null list
        // selects the aggregate package.
        if (type == kGenericDefinitionType) {
            if (debug) LogThermoContainer("pType == TovGenericDefFile", kLogDebug);
            package = std::make_unique<TOVPropertyPackage>(definition);
        } else {
            if (debug) LogThermoContainer("pType == " + tov::CFormat("%ld", type), kLogDebug);
            if (aggregateList != nullptr) {
                auto aggregate = std::make_unique<AggregatePkg>();
                aggregate->SetupAggregatePackage(definition, static_cast<int>(type), aggregateList);
                package = std::move(aggregate);
            } else {
                package = std::make_unique<TOVPropertyPackage>(definition, static_cast<int>(type));
            }
        }
        // The three transfer lists take their lengths from the layout, one slot per field, so
        // position k in a list and field k of the layout belong together everywhere below.
        if (const TOVPureComponent* mapping = package->GetCompoundMapping()) {
            texts_.assign(static_cast<size_t>(mapping->StringCount()), std::string());
            integers_.assign(static_cast<size_t>(mapping->LongCount()), 0);
            reals_.assign(static_cast<size_t>(mapping->DoubleCount()), 0.0);
        }
        package_ = package.release();
        if (debug) LogThermoContainer("TOVPropertyPackage exit", kLogDebug);
        return 0;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error in TovThermoContainer::Setup";
    }
    LogThermoContainer(message, kLogError);
    return TOV_E_FAIL;
}

long TovThermoContainer::ReplacePackage(const long* aggregateList, const std::string& definition,
                                        std::string& message, long type)
{
    // The old package and its lists are set aside, not destroyed, because the compounds are read
    // from it later and any failure has to bring it back. Emptying package_ is also what allows
    // SetupThermoC to run.
    std::vector<std::string> savedTexts = std::move(texts_);
    std::vector<int32_t> savedIntegers = std::move(integers_);
    std::vector<double> savedReals = std::move(reals_);
    TOVPropertyPackage* old = package_;
    package_ = nullptr;
    texts_.clear();
    integers_.clear();
    reals_.clear();
    // Moves the saved lists back, so it can serve once per call. It overwrites package_ without
    // deleting it; a new package must be deleted before this runs.
    auto restore = [&] {
        package_ = old;
        texts_ = std::move(savedTexts);
        integers_ = std::move(savedIntegers);
        reals_ = std::move(savedReals);
    };

    const int oldCount = old != nullptr ? old->GetCompoundCount() : 0;
    if (definition == kRefPropPackageName) {
        std::string stop;
        // A creation record marks a compound the host described itself. The loop ends at the first
        // one, and the switch to REFPROP is then refused before anything new has been built.
        for (int i = 0; i < oldCount && stop.empty(); ++i)
            if (old->GetCompoundAt(i)->GetCreationSpec() != nullptr)
                stop = "Hypothetical compounds not allowed in KYRRefProp";
        if (stop.empty() && oldCount > kRefPropCompoundLimit) stop = kRefPropLimit;
        if (stop.empty() && old != nullptr) {
            std::vector<tov::RefPropFluid> fluids;
            for (int i = 0; i < oldCount; ++i)
                fluids.push_back({CompoundText(*old, "CASN", i), CompoundText(*old, "Name", i)});
            // The old compounds are tried in REFPROP before the new package exists, so a refused
            // mixture needs nothing more than the restore. An old package without compounds may
            // answer that there is nothing to set up, which is accepted.
            const long code = gRefPropSetup(fluids, RefPropDatabasePath());
            if (code != tov::kRefPropOk && code != tov::kRefPropNothingToSetUp) stop = RefPropChangeMessage(code);
        }
        if (!stop.empty()) {
            restore();
            return RefPropFailure(message, stop);
        }
    }

    long result = SetupThermoC(aggregateList, definition, type, message);
    const bool swapped = package_ != nullptr && old != nullptr;
    // The configurations are exchanged before the compounds are added. The old package holds the
    // other one meanwhile, so a failure further down must swap again, or the restored package
    // would come back with the wrong configuration.
    if (swapped) package_->SwapPkgConfigs(*old);

    if (result == 0) {
        // Compounds are added in their old order, so the indices a host or a flash object holds
        // still mean the same compounds afterwards. The first failure ends the loop and the whole
        // replacement.
        for (int i = 0; i < oldCount; ++i) {
            const TOVPureComponent* compound = old->GetCompoundAt(i);
            const std::string name = CompoundText(*old, "Name", i);
            bool added = false;
            // A throw here would lose the old package: it counts as a
            // compound that could not be added.
            try {
                if (compound->GetCreationSpec() != nullptr) {
                    added = AddCopyOfGeneralCompound(*package_, *compound);
                } else {
                    // The look-up fills the transfer lists for the new package's layout, since
                    // package_ already points to it. Its own message is dropped: the host gets
                    // "Failed to add" with the name.
                    std::string fetchMessage;
                    added = FetchCompoundParameters(fetchMessage, name) == 0 &&
                            package_->AddGeneralCompound(texts_, integers_, reals_);
                }
            } catch (...) {
                added = false;
            }
            if (!added) {
                message = "Failed to add " + name;
                LogThermoContainer(message, kLogInfo);
                result = TOV_E_FAIL;
                break;
            }
        }
    }

    if (result == 0) {
        // The old package can go only now: the loop above reads names, values and creation records
        // from it up to the last compound.
        delete old;
        // The old package's tree held the objects; the new one takes them.
        for (FlashPhase* object : objects_)
            if (object != nullptr) EnterObjectInPackageTree(*object);
        DropCalculatedValues(objects_);
        return 0;
    }
    // package_ is null here when the build itself failed, and restoring is then all there is to
    // do. Otherwise the configurations go back first, because deleting the new package earlier
    // would take the old one's configuration with it.
    if (package_ != nullptr) {
        if (swapped) package_->SwapPkgConfigs(*old);
        delete package_;
    }
    restore();
    return result;
}

// --- compounds ----------------------------------------------------------------------

long TovThermoContainer::FindDatabaseOfCompound(const std::string& name, std::string& bareName) const
{
    // Gives the database index, or a negative code: -1 for an "@" at either end of the name, -2
    // for a suffix that is no usable index, -3 when no database holds the name. Callers treat all
    // three as not found.
    bareName = name;
    const int count = globals_ != nullptr ? globals_->DatabaseCount() : 0;
    const size_t at = name.find('@');
    if (at == std::string::npos) {
        // A single database is returned without a search, so index 0 is no proof that the compound
        // exists; callers still have to check the record.
        if (count == 1) return 0;
        // Name or CAS number, as the look-up in the database found takes
        // either.
        for (int d = 0; d < count; ++d) {
            KYRDataManager* database = globals_->Database(d);
            if (database != nullptr && FindCompoundIgnoringCase(*database, name) >= 0) return d;
        }
        return -3;
    }
    if (at == 0 || at + 1 == name.size()) return -1;
    // The split is at the first "@". "Water@1" gives "Water" and index 1, valid from two databases
    // on; "A@B@1" leaves "B@1", which is no whole number, and ends as -2.
    bareName = name.substr(0, at);
    long index = 0;
    if (!ReadWholeNumberThermoContainer(name.substr(at + 1), index)) return -2;
    // "@-1" stands for the last database: with three loaded it gives 2. With none loaded it is
    // refused like an index out of range.
    if (index == -1) return count > 0 ? count - 1 : -2;
    if (index < 0 || index >= count) return -2;
    return index;
}

long TovThermoContainer::FetchCompoundParameters(std::string& message, const std::string& name)
{
    std::string bareName;
    const long d = FindDatabaseOfCompound(name, bareName);
    if (d < 0) {
        message = "Unrecognized comp Name'" + name + "' or comp not in databases";
        return TOV_E_FAIL;
    }
    KYRDataManager* database = globals_->Database(static_cast<int>(d));
    int32_t record = -1;
    if (!FindReadableCompound(database, bareName, record, message)) return TOV_E_FAIL;
    if (record < 0) {
        message = "Unrecognized comp Name'" + name + "'";
        return TOV_E_FAIL;
    }
    const TOVPureComponent* mapping = package_ != nullptr ? package_->GetCompoundMapping() : nullptr;
    // Without a package layout there is nowhere to put values. The call still succeeds, as the
    // record was found, and the transfer lists stay as they were.
    if (mapping == nullptr) return 0;
    texts_.resize(static_cast<size_t>(mapping->StringCount()));
    integers_.resize(static_cast<size_t>(mapping->LongCount()));
    reals_.resize(static_cast<size_t>(mapping->DoubleCount()));
    // The layout decides which fields are read and in what order; the database is asked by field
    // name. Several lines above return before this point, so the lists still describe the previous
    // compound after a name that was not found.
    for (int k = 0; k < mapping->StringCount(); ++k)
        texts_[k] = database->GetCompoundString(mapping->StringPropertyAt(k).name, record);
    for (int k = 0; k < mapping->LongCount(); ++k)
        integers_[k] = database->GetCompoundLong(mapping->LongPropertyAt(k).name, record);
    for (int k = 0; k < mapping->DoubleCount(); ++k)
        reals_[k] = database->GetCompoundDouble(mapping->DoublePropertyAt(k).name, record);

    if (UsesDechemaCriticalData(*package_)) {
        const int casn = mapping->GetStringIndex("CASN");
        if (casn != kCompoundNotFound) {
            KYRDataManager* first = nullptr;
            const int32_t dc = FindDechemaRecord(*globals_, texts_[casn], first, message);
            if (dc == kDechemaRefused) return TOV_E_FAIL;
            // Without a table the values just read from the database stand. With a table, a CAS
            // number it does not list turns all four constants into -12321, the missing value, so
            // that the two sources are not mixed within one compound.
            if (dc != kDechemaUnread)
                for (int k = 0; k < mapping->DoubleCount(); ++k)
                    for (const auto& [field, kind] : kDechemaCritical)
                        if (mapping->DoublePropertyAt(k).name == field)
                            reals_[k] = dc >= 0 ? first->GetCriticalDataValue(dc, kind) : -12321.0;
        }
    }
    return 0;
}

// The library is given the complete mixture each time, in package order. With withFetched the
// compound now in the transfer lists is put at the end, the place it will have once it is added.
long TovThermoContainer::RunRefPropSetup(bool withFetched) const
{
    std::vector<tov::RefPropFluid> fluids;
    for (int i = 0; i < package_->GetCompoundCount(); ++i)
        fluids.push_back({CompoundText(*package_, "CASN", i), CompoundText(*package_, "Name", i)});
    if (withFetched) {
        const TOVPureComponent* mapping = package_->GetCompoundMapping();
        tov::RefPropFluid fetched;
        if (mapping != nullptr) {
            // The range check covers both a field the layout lacks, whose index is negative, and
            // lists shorter than the layout; either gives an empty text.
            const auto text = [this](int32_t k) {
                return k >= 0 && k < static_cast<int32_t>(texts_.size()) ? texts_[k] : std::string();
            };
            fetched.casNumber = text(mapping->GetStringIndex("CASN"));
            fetched.name = text(mapping->GetStringIndex("Name"));
        }
        fluids.push_back(fetched);
    }
    return gRefPropSetup(fluids, RefPropDatabasePath());
}

long TovThermoContainer::AddCompound(std::string& message, const std::string& name)
{
    if (package_ == nullptr) {
        message = kContainerNoPackage;
        return TOV_E_FAIL;
    }
    message = "OK";
    // The order from here on keeps a refusal cheap: look-up, duplicate check and REFPROP set-up
    // all come before the package is touched, and the flash objects hear of the compound last.
    const long result = FetchCompoundParameters(message, name);
    // The record found by name, a case variant or the CAS number is one
    // compound: a second copy makes every pair-parameter model singular.
    if (result == 0) {
        const TOVPureComponent* mapping = package_->GetCompoundMapping();
        const int32_t at = mapping != nullptr ? mapping->GetStringIndex("Name") : kCompoundNotFound;
        const std::string fetched =
            at >= 0 && at < static_cast<int32_t>(texts_.size()) ? texts_[static_cast<size_t>(at)] : std::string();
        // An exact comparison is enough, because the fetched name is the spelling of the record
        // and not what the host typed. Asking by CAS number or in other letter case therefore
        // meets the same stored name.
        if (!fetched.empty())
            for (int i = 0; i < package_->GetCompoundCount(); ++i)
                if (CompoundText(*package_, "Name", i) == fetched) {
                    message = "Cannot add compound.  Compound with name '" + fetched +
                              "' already exists in property package.";
                    return TOV_E_FAIL;
                }
    }
    // A failed look-up leaves the value lists of the previous compound: the
    // mixture set-up must not see those as the new compound.
    if (result == 0 && IsRefPropPackage(package_)) {
        // The new compound is not counted yet, hence ">=": a package that already holds the limit
        // of 20 refuses the next one before the library is called.
        if (package_->GetCompoundCount() >= kRefPropCompoundLimit) return RefPropFailure(message, kRefPropLimit);
        const long code = RunRefPropSetup(true);
        // Having nothing to set up is not accepted here, unlike after a delete, because the list
        // holds at least the fetched compound.
        if (code != tov::kRefPropOk) return RefPropFailure(message, RefPropAddMessage(code));
    }
    if (result != 0) return result;
    package_->AddGeneralCompound(texts_, integers_, reals_);
    // The check needs the compound in the package, so it follows the add. It must come before the
    // loop below: a refused compound is taken out of the package again, and the objects must not
    // have grown by then.
    if (RefuseModelledOut(message)) return TOV_E_FAIL;
    for (FlashPhase* object : objects_)
        if (object != nullptr) object->AddCompound();
    DropCalculatedValues(objects_);
    return result;
}

bool TovThermoContainer::RefuseModelledOut(std::string& message)
{
    // Looks at the last compound, so it is valid only directly after a successful add. On a
    // refusal it also undoes that add, and the caller has just to return.
    const int added = package_->GetCompoundCount() - 1;
    std::string refusal = InertSolidRefusal(*package_, added);
    if (refusal.empty()) return false;
    package_->DeleteCompound(added);
    message = std::move(refusal);
    return true;
}

long TovThermoContainer::CheckCompoundIndex(long i, std::string& message) const
{
    if (package_ == nullptr) {
        message = kContainerNoPackage;
        return TOV_E_FAIL;
    }
    const long n = package_->GetCompoundCount();
    // With three compounds 0 to 2 pass and 3 is refused with the range "0 <= i <= 2". An empty
    // package refuses every index, its upper bound being -1.
    if (i >= 0 && i <= n - 1) return 0;
    message = tov::CFormat("\n Invalid Component Index %ld (valid range : 0 <= i <= %ld)", i, n - 1);
    return TOV_E_INVALIDARG;
}

namespace {

// After a delete or move of a "KYRRefProp" package: the mixture set-up for
// the compounds now in the package.
template <class Setup>
long RefPropAfterChange(const TOVPropertyPackage* package, long result, std::string& message, Setup setup)
{
    if (!IsRefPropPackage(package)) return result;
    if (package->GetCompoundCount() > TovThermoContainer::kRefPropCompoundLimit)
        return RefPropFailure(message, kRefPropLimit);
    const long code = setup();
    // Deleting the last compound leaves an empty list. The answer that there is nothing to set up
    // is then the expected one and counts as success.
    if (code != tov::kRefPropOk && code != tov::kRefPropNothingToSetUp)
        return RefPropFailure(message, RefPropChangeMessage(code));
    return result;
}

}  // namespace

long TovThermoContainer::DeleteCompound(std::string& message, long i)
{
    message = "OK";
    const long result = CheckCompoundIndex(i, message);
    if (result == 0) {
        package_->DeleteCompound(static_cast<int>(i));
        // The objects keep arrays by compound, so they drop the same index as the package did;
        // otherwise their later entries would belong to the wrong compounds.
        for (FlashPhase* object : objects_)
            if (object != nullptr) object->DeleteCompound(static_cast<int>(i));
        DropCalculatedValues(objects_);
    }
    return RefPropAfterChange(package_, result, message, [this] { return RunRefPropSetup(false); });
}

long TovThermoContainer::MoveCompound(std::string& message, long i, long j)
{
    message = "OK";
    long result = CheckCompoundIndex(i, message);
    if (result == 0) result = CheckCompoundIndex(j, message);
    if (result == 0) {
        package_->MoveCompound(static_cast<int>(i), static_cast<int>(j));
        // Moving forward, the package puts the compound just before the one
        // that was at j, while an object's arrays put it at j itself; the
        // objects follow the package.
        const int to = static_cast<int>(j > i ? j - 1 : j);
        for (FlashPhase* object : objects_)
            if (object != nullptr) object->MoveCompound(static_cast<int>(i), to);
        DropCalculatedValues(objects_);
    }
    return RefPropAfterChange(package_, result, message, [this] { return RunRefPropSetup(false); });
}

long TovThermoContainer::ExchangeCompounds(std::string& message, long i, long j)
{
    message = "OK";
    // Both indices are checked before anything changes, so a bad second index leaves package and
    // objects as they were.
    if (const long result = CheckCompoundIndex(i, message); result != 0) return result;
    if (const long result = CheckCompoundIndex(j, message); result != 0) return result;
    package_->ExchangeCompounds(static_cast<int>(i), static_cast<int>(j));
    for (FlashPhase* object : objects_)
        if (object != nullptr) object->ExchangeCompounds(static_cast<int>(i), static_cast<int>(j));
    DropCalculatedValues(objects_);
    return 0;
}

// --- compound queries and general compounds --------------------------------------

long TovThermoContainer::CompoundProperty(CompoundPropertyValue* values, long count, const std::string& name,
                                          const std::string& fieldList, std::string& message)
{
    LogThermoContainer("CompoundProperty entry", kLogDebug);
    std::string bareName;
    const long d = FindDatabaseOfCompound(name, bareName);
    if (DebugOn()) LogThermoContainer("compIdx = " + std::to_string(d), kLogDebug);
    KYRDataManager* database = d >= 0 ? globals_->Database(static_cast<int>(d)) : nullptr;
    int32_t record = -1;
    // A negative d leaves database null, which passes here as not refused with record at -1. The
    // branches below then choose the message.
    if (!FindReadableCompound(database, bareName, record, message)) return TOV_E_FAIL;
    // Without a database suffix the name was looked for everywhere: a miss
    // means no database holds it.
    if (d < 0 || (record < 0 && name.find('@') == std::string::npos)) {
        message = "Unrecognized comp Name '" + name + "' or comp not in databases";
    } else if (record < 0) {
        message = "Compound not supported in the database";
    } else {
        LogThermoContainer("InitializeStreams", kLogDebug);
        std::istringstream in(fieldList);
        WordReader reader(in, nullptr);
        // Filling stops at whichever ends first, the field list or the caller's array; entries
        // beyond that are left untouched. With a null array nothing is read.
        for (long i = 0; values != nullptr && i < count; ++i) {
            const std::string field = reader.NextWord();
            if (field.empty()) break;
            CompoundPropertyValue& value = values[i];
            // The type tells the host which member was filled: 0 text, 1 integer, 2 real. For a
            // field of another type none of the three is written.
            value.type = database->GetFieldType(field);
            if (value.type == 0) value.text = database->GetCompoundString(field, record);
            if (value.type == 1) value.integer = database->GetCompoundLong(field, record);
            if (value.type == 2) value.real = database->GetCompoundDouble(field, record);
        }
        return 0;
    }
    LogThermoContainer(message, kLogInfo);
    // An unknown compound does not give a failure code here: the message alone tells, and the
    // caller's values stay as they were. A failure code is kept for a record whose details could
    // not be read.
    return 0;
}

long TovThermoContainer::AddGeneralCompound(const CompoundCreationSpec& spec, std::string& message)
{
    if (package_ == nullptr) {
        message = kContainerNoPackage;
        return TOV_E_FAIL;
    }
    if (IsRefPropPackage(package_)) {
        message = "Hypothetical compounds and oils not allowed in KYRRefProp";
        return TOV_E_FAIL;
    }
    bool added = false;
    // Cleared before the attempt so that a failure text found afterwards belongs to this compound
    // and not to an earlier calculation. It is cleared again once it has been copied into the
    // message.
    package_->ClearModelFailure();
    try {
        // A throwing estimator takes the new compound off the list again.
        added = package_->AddHypotheticalCompound(spec);
    } catch (...) {
        added = false;
    }
    if (!added) {
        message = "Pure component estimation failed";
        if (!package_->ModelFailureText().empty()) message += ": " + package_->ModelFailureText();
        package_->ClearModelFailure();
        return TOV_E_FAIL;
    }
    // The same gate as for database compounds, and in the same place: after the package has taken
    // the compound and before the objects are told.
    if (RefuseModelledOut(message)) return TOV_E_FAIL;
    message = "OK";
    for (FlashPhase* object : objects_)
        if (object != nullptr) object->AddCompound();
    DropCalculatedValues(objects_);
    return 0;
}

namespace {

template <class Pairs>
bool NamesPair(const Pairs& pairs, const std::string& name)
{
    return std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == name; });
}

template <class Pairs>
void AppendMissing(Pairs& to, const Pairs& from)
{
    // An entry already in the target wins. The test runs against the growing target, so a name
    // that occurs twice in the source is taken once, with its first value.
    for (const auto& pair : from)
        if (!NamesPair(to, pair.first)) to.push_back(pair);
}

// The lists of a database record: every field the record holds a value for,
// in the database's field order, "*" after the name.
CompoundCreationSpec RecordLists(const KYRDataManager& database, int32_t record)
{
    CompoundCreationSpec lists;
    for (const ReaderFormatEntry& entry : database.FieldDictionary()) {
        const std::string& field = entry.TovKeyword;
        const std::string text = database.GetCompoundString(field, record);
        // An empty text means that the record holds no value for the field. The three name checks
        // skip a keyword that the dictionary lists more than once.
        if (text.empty() || NamesPair(lists.textPairs, field) || NamesPair(lists.longPairs, field) ||
            NamesPair(lists.doublePairs, field))
            continue;
        switch (database.GetFieldType(field)) {
        case 0:
            // The star sets the copy apart from its record: "Ethanol" becomes "Ethanol*", which
            // does not collide with an "Ethanol" already in the package.
            lists.textPairs.emplace_back(field, field == "Name" ? text + "*" : text);
            break;
        case 1:
            lists.longPairs.emplace_back(field, database.GetCompoundLong(field, record));
            break;
        case 2:
            lists.doublePairs.emplace_back(field, database.GetCompoundDouble(field, record));
            break;
        default:
            break;
        }
    }
    return lists;
}

const std::string* NameEntry(const CompoundCreationSpec& lists)
{
    for (const auto& [name, text] : lists.textPairs)
        if (name == "Name") return &text;
    return nullptr;
}

}  // namespace

// Adds nothing to the package: it completes the caller's spec with the values of a database
// record, or of a general compound in the package. What the caller put in spec is kept.
long TovThermoContainer::CloneGeneralCompound(const std::string& name, CompoundCreationSpec& spec,
                                              std::string& message)
{
    if (package_ == nullptr) {
        message = kContainerNoPackage;
        return TOV_E_FAIL;
    }
    std::string bareName;
    const long d = FindDatabaseOfCompound(name, bareName);
    if (d < 0) {
        message = "Unrecognized compound name '" + name + "' or compound not found in databases.";
        return TOV_E_FAIL;
    }
    KYRDataManager* database = globals_->Database(static_cast<int>(d));
    int32_t record = -1;
    if (!FindReadableCompound(database, bareName, record, message)) return TOV_E_FAIL;
    CompoundCreationSpec local;
    if (record >= 0) {
        local = RecordLists(*database, record);
        if (UsesDechemaCriticalData(*package_)) {
            KYRDataManager* first = nullptr;
            const int32_t dc =
                FindDechemaRecord(*globals_, database->GetCompoundString("CASN", record), first, message);
            if (dc == kDechemaRefused) return TOV_E_FAIL;
            for (const auto& entry : kDechemaCritical) {
                const auto& field = entry.first;
                const auto& kind = entry.second;
                // The record's own value has to go before the table's is appended. With both in
                // the list, AppendMissing would take the first one, the database's.
                std::erase_if(local.doublePairs, [&field](const auto& pair) { return pair.first == field; });
                local.doublePairs.emplace_back(field, dc >= 0 ? first->GetCriticalDataValue(dc, kind) : -12321.0);
            }
        }
    } else {
        const CompoundCreationSpec* own = nullptr;
        // The whole name is compared here, an "@" suffix included. The search ends at the first
        // compound of that name; if it has no creation record it came from a database and cannot
        // serve as a source.
        for (int i = 0; i < package_->GetCompoundCount() && own == nullptr; ++i)
            if (CompoundText(*package_, "Name", i) == name) {
                own = package_->GetCompoundAt(i)->GetCreationSpec();
                if (own == nullptr) break;
            }
        if (own == nullptr) {
            message = "Unrecognized compound index for compound '" + name + "'.";
            return TOV_E_FAIL;
        }
        local = *own;
        // A copy of a copy gains another star: "X*" becomes "X**".
        for (auto& [field, text] : local.textPairs)
            if (field == "Name") text += "*";
    }
    // A name given by the caller comes before the starred default. The pointer looks into one of
    // the lists, so it must not be used after the appends below, which can move their entries.
    const std::string* cloneName = NameEntry(spec);
    if (cloneName == nullptr) cloneName = NameEntry(local);
    if (cloneName != nullptr)
        for (int i = 0; i < package_->GetCompoundCount(); ++i)
            if (CompoundText(*package_, "Name", i) == *cloneName) {
                message = "Cannot add compound.  Compound with name '" + *cloneName +
                          "' already exists in property package.";
                return TOV_E_FAIL;
            }
    AppendMissing(spec.textPairs, local.textPairs);
    AppendMissing(spec.longPairs, local.longPairs);
    AppendMissing(spec.doublePairs, local.doublePairs);
    message = "OK";
    return 0;
}

long TovThermoContainer::GetPackageDescription(std::string& message, std::string& text) const
{
    if (package_ == nullptr) {
        message = kContainerNoPackage;
        return TOV_E_FAIL;
    }
    text = package_->GetPropertyPackageDescription();
    message = "OK";
    return 0;
}

long TovThermoContainer::GetBinaryPairInformation(std::string& text, const std::string& matrixName, long i, long j,
                                                  std::string& message) const
{
    if (package_ == nullptr) {
        message = kContainerNoPackage;
        return TOV_E_FAIL;
    }
    // Indices come straight from the host without CheckCompoundIndex, so they are brought to int
    // by ClampedInt and not by a plain cast.
    text = package_->GetBinaryPairInformation(matrixName, ClampedInt(i), ClampedInt(j));
    message = "OK";
    return 0;
}

long TovThermoContainer::GetBinaryPairValue(double& value, long pane, const std::string& matrixName, long i, long j,
                                            std::string& message) const
{
    if (package_ == nullptr) {
        message = kContainerNoPackage;
        return TOV_E_FAIL;
    }
    // The pane comes early in this method's parameters but last in the package's call.
    value = package_->GetBinaryCoeff(matrixName, ClampedInt(i), ClampedInt(j), ClampedInt(pane));
    message = "OK";
    return 0;
}

long TovThermoContainer::GetPhysicalPropertyName(std::string& message, long id, long phase, std::string& text) const
{
    if (package_ == nullptr) {
        message = kContainerNoPackage;
        return TOV_E_FAIL;
    }
    // The package takes the phase before the property id, the reverse of this method's own order;
    // both are integers, so the compiler would not notice a swap.
    text = package_->GetPropertyDescription(ClampedInt(phase), ClampedInt(id));
    message = "OK";
    return 0;
}

long TovThermoContainer::GetInteractionParameterMatrixNames(std::string& message, std::string& text) const
{
    if (package_ == nullptr) {
        message = kContainerNoPackage;
        return TOV_E_FAIL;
    }
    text = package_->DescribeMatrices();
    message = "OK";
    return 0;
}

long TovThermoContainer::GetKijNames(std::string& message, std::string& names, std::string& paneNames) const
{
    if (package_ == nullptr) {
        message = kContainerNoPackage;
        return TOV_E_FAIL;
    }
    package_->GetMatrixNames(names, paneNames);
    message = "OK";
    return 0;
}

std::string TovThermoContainer::GetDatabaseDefaultStructure() const
{
    // Without a holder the result is an empty text, the same as from a holder that has no
    // databases.
    return globals_ != nullptr ? globals_->GetDefaultStructure() : std::string();
}
