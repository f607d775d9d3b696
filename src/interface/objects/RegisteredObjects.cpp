// The object table of a thermo container and the reading and writing of
// object values.
#include "interface/objects/RegisteredObjects.h"

#include <cmath>
#include <string>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "interface/exports/CallerValues.h"
#include "interface/objects/ThermoCGlobals.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PropertyDomainJudge.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"
#include "units/TovUnitSystem.h"

namespace {

constexpr char kUndefinedObject[] = "undefined object";
constexpr char kNoPackage[] = "No property package";
constexpr char kCalculationFailed[] = "Unknown error in calculating properties";
constexpr char kNoUnitSystem[] = "No unit system is available for the unit set";
constexpr double kTraceLimit = -1e-14;
constexpr int kSpecified = 0;

// Looked up once: every read asks whether it logs.
Logger* ObjectLog()
{
    static Logger* const logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TovThermoContainer");
    return logger;
}
void Log(const std::string& text, int level) { Logger::Write(text, ObjectLog(), level); }

double ZeroSumLimit() { return std::exp(-150.0); }

// The phase types an object may be given: the package's phase positions
// (vapour 0 to undefined 6) and "other" (99).
bool IsKnownPhaseType(long type) { return (type >= 0 && type <= 6) || type == FlashPhase::kTypeOther; }

// Marker values pass through unit conversion untouched.
bool IsMarker(double value) { return value == kNotSetValue || value == kUndefinedValue; }

// No property is calculated at a temperature or pressure that is not a
// finite number above 0: a let of ids -2 and -1 takes any finite value (the
// undefined -12321 the flashes read as "to be found" included), and the
// models would answer such a state with NaN.
bool IsPhysicalState(const FlashPhase& object)
{
    return std::isfinite(object.Temperature()) && object.Temperature() > 0.0 && std::isfinite(object.Pressure()) &&
           object.Pressure() > 0.0;
}

std::string StateText(const FlashPhase& object)
{
    return "T = " + tov::FormatDefaultDouble(object.Temperature()) +
           " K, P = " + tov::FormatDefaultDouble(object.Pressure()) + " kPa";
}

std::string NonPhysicalText(const FlashPhase& object)
{
    return "Properties cannot be calculated at " + StateText(object) +
           ": temperature and pressure must be above 0";
}

std::string LackingText(const TOVPropertyPackage& package, long id, const FlashPhase& object);

// A value that is no number is most often one made from a constant a present
// compound lacks: then the message names it.
std::string NotFiniteText(const TOVPropertyPackage& package, long id, const FlashPhase& object)
{
    const std::string lack = LackingText(package, id, object);
    return "Property " + NumberText(id) + " has no finite value at " + StateText(object) +
           (lack.empty() ? std::string() : "\n" + lack);
}

// The model answered the undefined marker itself (a cubic root choice for a
// phase type the equation does not know when three roots exist, a
// correlation outside its range): no value to hand on, and none is stored.
std::string MissingValueText(long id, const FlashPhase& object)
{
    return "Property " + NumberText(id) + " could not be computed by the package's model for phase type " +
           NumberText(object.PhaseType()) + " at " + StateText(object);
}

// The constant a present compound of the object lacks that the property
// (or a partner it reads) needs; empty when none.
std::string LackingText(const TOVPropertyPackage& package, long id, const FlashPhase& object)
{
    // Asked at every computed read: the package's own flag answers most.
    if (package.NothingLacksKnown()) return std::string();
    return package.LackingConstantTextForId(static_cast<int>(id), object.Composition().data(),
                                            static_cast<int>(object.Composition().size()));
}

// Ids whose entries each depend on the whole mixture: one compound without
// a constant leaves every entry without a value.
bool IsMixtureArray(long id) { return id == 4 || id == 5 || id == 7 || id == 41; }

// What a model said of its failure (a compound lacking a constant, say), on a line of its own.
std::string ModelFailureSuffix(const TOVPropertyPackage& package)
{
    return package.ModelFailureText().empty() ? std::string() : "\n" + package.ModelFailureText();
}

// Non-finite entries become the undefined value; false when there was one.
bool FiniteOrUndefined(double* values, int n)
{
    bool finite = true;
    for (int i = 0; i < n; ++i) {
        if (std::isfinite(values[i])) continue;
        values[i] = kUndefinedValue;
        finite = false;
    }
    return finite;
}

// A compound's name for a message, its position where it has none.
std::string EntryCompoundText(const TOVPropertyPackage& package, int i)
{
    const int name = package.GetStringConstantIndex("Name");
    const std::string text = name >= 0 ? package.CompoundStringValue(name, i) : std::string();
    return text.empty() ? "at position " + NumberText(i) : text;
}

// The code of a per-compound read: 0 when every entry is a number, the
// warning when some are the marker (a compound without what the property
// needs; those entries stay -12321 and the message names them), a failure
// when none is.
long JudgeEntries(long id, double* values, int n, const FlashPhase& object, const TOVPropertyPackage& package,
                  std::string& message)
{
    // A constant read for the lacking compound's own entry alone leaves
    // the others standing: the entries are judged one by one, and the
    // message names it.
    std::string entryLack;
    if (IsMixtureArray(id)) {
        bool entryLocal = false;
        std::string lack = package.LackingConstantTextForId(static_cast<int>(id), object.Composition().data(),
                                                            static_cast<int>(object.Composition().size()), &entryLocal);
        if (!lack.empty() && !entryLocal) {
            for (int i = 0; i < n; ++i) values[i] = kUndefinedValue;
            message = MissingValueText(id, object) + "\n" + lack;
            return TOV_E_FAIL;
        }
        if (!lack.empty()) entryLack = "\n" + std::move(lack);
    }
    // An entry outside the property's domain is no value either: it is
    // marked as a missing one is, and named with the value it had.
    const ValueDomain domain = StdPropertyDomain(static_cast<int>(id));
    // Most reads have nothing to name: no text is built for them.
    int clean = 0;
    while (clean < n && IsUsableValue(values[clean]) && InDomain(domain, values[clean])) ++clean;
    if (clean == n) {
        if (domain != ValueDomain::kFraction) return 0;
        const std::string sum = FractionSumText(package, static_cast<int>(id), object.PhaseType(), values, n);
        if (sum.empty()) return 0;
        for (int i = 0; i < n; ++i) values[i] = kUndefinedValue;
        message = sum;
        return TOV_E_FAIL;
    }
    int missing = 0;
    int outside = 0;
    std::string names;
    for (int i = 0; i < n; ++i) {
        const bool usable = IsUsableValue(values[i]);
        if (usable && InDomain(domain, values[i])) continue;
        if (++missing <= 5) {
            names += (missing > 1 ? ", " : "") + EntryCompoundText(package, i);
            if (usable) names += " " + tov::CFormat("%.10g", values[i]);
        }
        if (usable) ++outside;
        values[i] = kUndefinedValue;
    }
    if (missing == 0) {
        const std::string sum = FractionSumText(package, static_cast<int>(id), object.PhaseType(), values, n);
        if (sum.empty()) return 0;
        for (int i = 0; i < n; ++i) values[i] = kUndefinedValue;
        message = sum;
        return TOV_E_FAIL;
    }
    const std::string domainText =
        outside > 0 ? std::string(" (a usable entry is ") + DomainText(domain) + ")" : std::string();
    if (missing == n) {
        message = MissingValueText(id, object) + domainText + (entryLack.empty() ? ModelFailureSuffix(package) : entryLack);
        if (outside > 0) message += "\nEntries: " + names + (missing > 5 ? ", ..." : "");
        return TOV_E_FAIL;
    }
    message = "Property " + NumberText(id) + " has no value for " + NumberText(missing) + " of " + NumberText(n) +
              " compounds (" + names + (missing > 5 ? ", ..." : "") + "): their entries are -12321" + domainText +
              (entryLack.empty() ? ModelFailureSuffix(package) : entryLack);
    return TOV_S_MISSING_ENTRIES;
}

// The last judgement of a scalar read: a value that is no number, lies
// outside its property's domain or puts the phase's Cp below its Cv fails
// the read (the value becomes the marker).
void JudgeScalar(const TOVPropertyPackage& package, const FlashPhase& object, long id, double& value,
                 std::string& message, long& result)
{
    const int property = static_cast<int>(id);
    if (!IsUsableValue(value)) {
        message = MissingValueText(id, object) + ModelFailureSuffix(package);
    } else if (!InStdPropertyDomain(property, value)) {
        message = OutOfDomainText(package, property, object.PhaseType(), value);
    } else if (std::string order = HeatCapacityOrderText(package, object, property, value); !order.empty()) {
        message = std::move(order);
    } else {
        return;
    }
    Log(message, kLogInfo);
    value = kUndefinedValue;
    result = TOV_E_FAIL;
}

// Lends the object's result cache to the package for one read.
class LentResultCache {
public:
    LentResultCache(TOVPropertyPackage& package, FlashPhase& object)
        : package_(package), previous_(package.GetEvaluationHint())
    {
        package_.SetEvaluationHint(object.ResultCache());
    }
    ~LentResultCache() { package_.SetEvaluationHint(previous_); }
    LentResultCache(const LentResultCache&) = delete;
    LentResultCache& operator=(const LentResultCache&) = delete;

private:
    TOVPropertyPackage& package_;
    PropertyResultCache* previous_;
};

// A whole decimal number and nothing else.
bool ReadWholeNumber(const std::string& text, long& value)
{
    if (text.empty()) return false;
    const char first = text[0];
    const bool sign = first == '-' || first == '+';
    if (!sign && !(first >= '0' && first <= '9')) return false;
    const char* end = nullptr;
    value = tov::CStrtol(text.c_str(), &end);
    return end != nullptr && *end == '\0' && end != text.c_str() + (sign ? 1 : 0);
}

// The id of an item given as a number or as a standard variable name;
// false when it is neither.
bool ItemId(const std::string& item, long& id)
{
    if (ReadWholeNumber(item, id)) return true;
    for (int k = kStdPropertyMinId; k <= kStdPropertyMaxId; ++k) {
        const ObjPropVar* variable = GetStdPropertyVar(k);
        if (variable != nullptr && EqualNoCase(variable->Name(), item)) {
            id = k;
            return true;
        }
    }
    return false;
}

// (value + 0.5) truncated, kept inside the int range.
int RoundedPhaseType(double value)
{
    const double shifted = value + 0.5;
    if (shifted >= 2147483647.0) return 2147483647;
    if (shifted <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(shifted);
}

}  // namespace

// --- composition test ------------------------------------------------------------

long TestNegativeAndNormalizeComposition(double* target, int n, TovThermoContainer& /*container*/,
                                         const double* source, std::string& message)
{
    if (n > 0 && (target == nullptr || source == nullptr)) {
        message = "Cannot set compositions as the composition array is missing.";
        return TOV_E_FAIL;
    }
    // A refusal must leave the target as it was, so look before writing.
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(source[i])) {
            message = "Cannot set compositions as at least one of the compositions is not finite.";
            return TovThermoContainer::kCompositionRefused;
        }
        if (source[i] < kTraceLimit) {
            message = "Cannot set compositions as at least one of the compositions is negative.";
            return TovThermoContainer::kCompositionRefused;
        }
    }
    long result = 0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (source[i] < 0.0) {
            target[i] = 0.0;
            result = TovThermoContainer::kCompositionTrace;
        } else {
            target[i] = source[i];
        }
        sum += target[i];
    }
    if (sum < ZeroSumLimit()) {
        for (int i = 0; i < n; ++i) target[i] = 0.0;
        result = TovThermoContainer::kCompositionZeroSum;
    } else if (sum != 1.0) {
        const double scale = 1.0 / sum;
        for (int i = 0; i < n; ++i) target[i] *= scale;
    }
    switch (result) {
    case 0: message = "OK"; return 0;
    case TovThermoContainer::kCompositionTrace:
        message = "At least one of the compositions had a negative trace, negative values were truncated to zero.";
        return result;
    case TovThermoContainer::kCompositionZeroSum:
        message = "Composition was set successfully, but summation was essentially zero";
        return 0;
    default: message = "Unknown message in TestNegativeAndNormalizeComposition"; return result;
    }
}

long TovThermoContainer::WriteComposition(FlashPhase& object, const double* composition, std::string& message)
{
    const long result =
        TestNegativeAndNormalizeComposition(object.CompositionData(), object.CompoundCount(), *this, composition,
                                            message);
    if (result == kCompositionRefused || result == TOV_E_FAIL) return result;
    object.ResetCachedValues(CachedPropValue::kComputed);
    return result;
}

// --- the object table ----------------------------------------------------------------

bool TovThermoContainer::IsValidObjectHandle(long handle) const
{
    return handle >= 1 && handle <= static_cast<long>(objects_.size()) && objects_[handle - 1] != nullptr;
}

FlashPhase* TovThermoContainer::GetObject(long handle) const
{
    return IsValidObjectHandle(handle) ? objects_[handle - 1] : nullptr;
}

std::string TovThermoContainer::GetObjectName(long handle) const
{
    const FlashPhase* object = GetObject(handle);
    return object != nullptr ? object->GetObjectName() : "Unknown";
}

bool TovThermoContainer::ObjectCompositionIsEmpty(long handle) const
{
    const FlashPhase* object = GetObject(handle);
    if (object == nullptr) return false;
    double sum = 0.0;
    for (double x : object->Composition())
        if (x > 0.0) sum += x;
    return sum < ZeroSumLimit();
}

void TovThermoContainer::EnterObjectInPackageTree(FlashPhase& object) const
{
    if (package_ != nullptr) package_->AddUniqueChild(&object, "FlashPhase", object.GetObjectName(), -1);
}

void TovThermoContainer::RemoveObjectFromPackageTree(const FlashPhase& object) const
{
    if (package_ == nullptr) return;
    // The entry may carry a suffix that made its name unique, so it is found
    // by the object it holds; another object of the same name keeps its own.
    std::vector<std::string> keys;
    for (const auto& [key, child] : package_->Children())
        if (child == &object) keys.push_back(key);
    for (const std::string& key : keys) package_->RemoveChild(key);
}

long TovThermoContainer::RegisterObject(std::string& message, const std::string& name, long& handle)
{
    message = "OK";
    if (package_ == nullptr) {
        message = kNoPackage;
        return TOV_E_FAIL;
    }
    size_t slot = 0;
    while (slot < objects_.size() && objects_[slot] != nullptr) ++slot;
    const long newHandle = static_cast<long>(slot) + 1;
    if (newHandle < 1 || newHandle > 2147483647L) {
        message = "Failed to generate an unique object ID";
        return TOV_E_FAIL;
    }
    auto* object = new FlashPhase(package_->GetCompoundCount(), static_cast<int>(newHandle), name, 1);
    if (slot == objects_.size()) {
        if (objects_.size() == objects_.capacity()) objects_.reserve(objects_.size() + kObjectGrowthStep);
        objects_.push_back(object);
    } else {
        objects_[slot] = object;
    }
    EnterObjectInPackageTree(*object);
    handle = newHandle;
    return 0;
}

long TovThermoContainer::UnregisterObject(std::string& message, long handle)
{
    message = "OK";
    FlashPhase* object = GetObject(handle);
    if (object == nullptr) return TOV_E_INVALIDARG;
    RemoveObjectFromPackageTree(*object);
    objects_[handle - 1] = nullptr;
    delete object;
    return 0;
}

void TovThermoContainer::WithdrawObject(long handle)
{
    std::string scratch;
    if (UnregisterObject(scratch, handle) != 0) return;
    // The last slot goes with it, so the table is as before the object came.
    if (static_cast<long>(objects_.size()) == handle) objects_.pop_back();
}

long TovThermoContainer::ObjectGetHead(std::string& message) const
{
    message = "OK";
    if (objects_.empty()) {
        message = "no registered object";
        return 0;
    }
    for (size_t k = 0; k < objects_.size(); ++k)
        if (objects_[k] != nullptr) return static_cast<long>(k) + 1;
    return 0;
}

long TovThermoContainer::ObjectGetTail(std::string& message) const
{
    message = "OK";
    if (objects_.empty()) {
        message = "no registered object";
        return 0;
    }
    for (size_t k = objects_.size(); k-- > 0;)
        if (objects_[k] != nullptr) return static_cast<long>(k) + 1;
    return 0;
}

long TovThermoContainer::ObjectGetNext(std::string& message, long handle) const
{
    message = "OK";
    if (!IsValidObjectHandle(handle)) return 0;
    for (size_t k = static_cast<size_t>(handle); k < objects_.size(); ++k)
        if (objects_[k] != nullptr) return static_cast<long>(k) + 1;
    message = "current obj is the last object";
    return 0;
}

long TovThermoContainer::ObjectGetPrev(std::string& message, long handle) const
{
    message = "OK";
    if (!IsValidObjectHandle(handle)) return 0;
    for (size_t k = static_cast<size_t>(handle - 1); k-- > 0;)
        if (objects_[k] != nullptr) return static_cast<long>(k) + 1;
    message = "current obj is the first object";
    return 0;
}

long TovThermoContainer::ResetObjectCachedValues(std::string& message, long handle, int kind)
{
    message = "OK";
    FlashPhase* object = GetObject(handle);
    if (object == nullptr) return -1;
    object->ResetCachedValues(kind);
    return handle - 1;
}

bool TovThermoContainer::LoadObjectState(const FlashPhase& object) const
{
    if (package_ == nullptr) return false;
    package_->SetPressure(object.Pressure());
    package_->SetTemperature(object.Temperature());
    // The package copies one fraction per compound it has.
    if (object.CompoundCount() == package_->GetCompoundCount()) package_->SetComposition(object.CompositionData());
    const int engine = object.Configuration();
    if (engine == 0 || engine == 2) package_->SetActiveConfiguration(engine);
    package_->SetPhaseType(object.PhaseType());
    return true;
}

// --- definition and values ---------------------------------------------------------------

long TovThermoContainer::DefineObject(long handle, const double* composition, long set, std::string& message,
                                      double pressure, double temperature, long phaseType)
{
    message = "OK";
    FlashPhase* object = GetObject(handle);
    if (object == nullptr) {
        message = kUndefinedObject;
        return TOV_E_FAIL;
    }
    if (package_ == nullptr) message = kNoPackage;
    const TovUnitSystem* units = globals_ != nullptr ? globals_->UnitSystem() : nullptr;
    if (set != 0 && units == nullptr) {
        message = kNoUnitSystem;
        return TOV_E_FAIL;
    }
    // Every value is checked before anything is written, so a refused
    // definition leaves the object as it was.
    if (!IsKnownPhaseType(phaseType)) {
        message = "Unknown phase type " + NumberText(phaseType);
        return TOV_E_FAIL;
    }
    if (set != 0 && units->Set(set) == nullptr) {
        message = "Unknown unit set id " + NumberText(set);
        return TOV_E_FAIL;
    }
    if (set != 0) pressure = units->ConvertToInternal(pressure, set, kStdPressure);
    if (set != 0) temperature = units->ConvertToInternal(temperature, set, kStdTemperature);
    if (!std::isfinite(pressure) || !(pressure > 0.0) || pressure > TOV_MAX_PRESSURE) {
        message = "Pressure must be a finite number above 0 and at most " + tov::FormatDefaultDouble(TOV_MAX_PRESSURE) +
                  " kPa, not " + tov::FormatDefaultDouble(pressure);
        return TOV_E_FAIL;
    }
    if (!std::isfinite(temperature) || !(temperature > 0.0) || temperature > TOV_MAX_TEMPERATURE) {
        message = "Temperature must be a finite number above 0 and at most " +
                  tov::FormatDefaultDouble(TOV_MAX_TEMPERATURE) + " K, not " + tov::FormatDefaultDouble(temperature);
        return TOV_E_FAIL;
    }
    // The composition next: a refused one leaves the whole object as it was.
    const std::string packageMessage = message;
    const long result = WriteComposition(*object, composition, message);
    if (result == kCompositionRefused || result == TOV_E_FAIL) return result;
    if (message == "OK") message = packageMessage;
    if (object->PhaseType() != phaseType) object->SetPhaseType(static_cast<int>(phaseType));
    if (object->Pressure() != pressure) object->SetPressure(pressure);
    if (object->Temperature() != temperature) object->SetTemperature(temperature);
    object->ResetCachedValues(CachedPropValue::kComputed);
    return result;
}

namespace {

// A record id's value computed and kept on the object (a kept usable value
// is served as it is); the result code of the read, message set on failure.
long ComputeRecordValue(TOVPropertyPackage& package, FlashPhase& object, long id, double& value, std::string& message)
{
    long result = 0;
    CachedPropValue& record = *object.Record(static_cast<int>(id));
    // A kept marker is no value: it is computed afresh below.
    if (record.IsComputed() && IsUsableValue(record.GetDouble())) {
        value = record.GetDouble();
    } else if (TOVProperty* property = package.GetStdProperty(static_cast<int>(id))) {
        try {
            package.ClearModelFailure();
            if (!IsPhysicalState(object)) {
                value = kUndefinedValue;
                message = NonPhysicalText(object);
                result = TOV_E_FAIL;
            } else if (value = property->CalculateScalar(); !std::isfinite(value)) {
                value = kUndefinedValue;
                message = NotFiniteText(package, id, object);
                Log(message, kLogInfo);
                result = TOV_E_FAIL;
            } else if (IsMarkerValue(value)) {
                // Not stored: a later read must fail the same way.
                value = kUndefinedValue;
                message = MissingValueText(id, object) + ModelFailureSuffix(package);
                Log(message, kLogInfo);
                result = TOV_E_FAIL;
            } else if (const std::string lack = LackingText(package, id, object); !lack.empty()) {
                // A number the model made from a constant a present compound lacks.
                value = kUndefinedValue;
                message = MissingValueText(id, object) + "\n" + lack;
                Log(message, kLogInfo);
                result = TOV_E_FAIL;
            } else if (InStdPropertyDomain(static_cast<int>(id), value)) {
                // A value outside the domain is not kept: it fails below, now and later.
                record.SetDouble(value, CachedPropValue::kComputed);
            }
        } catch (...) {
            value = kNotSetValue;
            message = kCalculationFailed;
            Log(message, kLogError);
            result = TOV_E_FAIL;
        }
    } else {
        message = "Property " + NumberText(id) + " is not available for this package";
        Log(message, kLogInfo);
        result = TOV_E_FAIL;
    }
    return result;
}

// A phase's Cp is judged against its Cv and the other way round: the
// partner is computed first where no read has kept it yet, so the verdict
// does not depend on which of the two a host read before. The partner's own
// failure is its read's, not this one's.
void KeepHeatCapacityPartner(TOVPropertyPackage& package, FlashPhase& object, long id)
{
    const int partner = HeatCapacityPartner(static_cast<int>(id));
    if (partner < 0 || partner >= FlashPhase::kRecordCount) return;
    const CachedPropValue& record = *object.Record(partner);
    if (record.IsComputed() && IsUsableValue(record.GetDouble())) return;
    double value = kNotSetValue;
    std::string ignored;
    ComputeRecordValue(package, object, partner, value, ignored);
    package.ClearModelFailure();
}

}  // namespace

long GetMultipleObjectDoubleValues(TovThermoContainer& container, long handle, long n, const long* ids,
                                   double* values, long set, std::string& message)
{
    message = "OK";
    FlashPhase* object = container.GetObject(handle);
    if (object == nullptr) {
        message = kUndefinedObject;
        Log(message, kLogInfo);
        return TOV_E_FAIL;
    }
    TOVPropertyPackage* package = container.Package();
    if (package == nullptr) {
        message = kNoPackage;
        return TOV_E_FAIL;
    }
    if (n > 0 && (ids == nullptr || values == nullptr)) {
        message = "Missing id or value array";
        return TOV_E_FAIL;
    }
    const TovUnitSystem* units = container.Globals() != nullptr ? container.Globals()->UnitSystem() : nullptr;
    if (set != 0 && units == nullptr) {
        message = kNoUnitSystem;
        return TOV_E_FAIL;
    }
    container.LoadObjectState(*object);
    LentResultCache lent(*package, *object);

    const bool debug = ObjectLog()->Enabled(kLogDebug);
    if (debug) {
        std::string text = "GGetMultipleObjectDoubleValues objectName=" + object->GetObjectName() +
                           " pressure = " + tov::FormatDefaultDouble(object->Pressure()) +
                           " temperature = " + tov::FormatDefaultDouble(object->Temperature()) +
                           " phaseType = " + NumberText(object->PhaseType()) + " composition =";
        for (double x : object->Composition()) {
            text += ' ';
            text += tov::FormatDefaultDouble(x);
        }
        Log(text, kLogDebug);
    }

    long result = 0;
    for (long k = 0; k < n; ++k) {
        const long id = ids[k];
        if (debug) Log("spec = " + NumberText(id), kLogDebug);
        double value = kNotSetValue;
        const long before = result;
        result = 0;
        switch (id) {
        case kStdPhaseDeterminant:
            value = object->AuxiliaryFraction();
            if (!IsUsableValue(value)) {
                // Only a flash's stability test sets it: an object never so tested has none.
                value = kUndefinedValue;
                message = "Property -9 (phase determinant) has no value for this object: a flash's stability test "
                          "sets it";
                result = TOV_E_FAIL;
            }
            break;
        case kStdBulkVapFracVol:
        case kStdBulkVapFracMass:
        case kStdBulkVapFracMole:
            // A feed's vapour share is its flash's, which it does not hold:
            // 0 read as "all liquid" after a two-phase flash.
            if (object->PhaseType() == FlashPhase::kTypeOverall) {
                value = kUndefinedValue;
                message = "Property " + NumberText(id) +
                          " of a feed (phase type 6) is its flash's: read it with the flash's bulk values "
                          "(TovEquilibriumObjectFlashWithProps) or TovGetMultipleBulkObjectDoubleValues";
                Log(message, kLogInfo);
                result = TOV_E_FAIL;
                break;
            }
            value = object->PhaseType() == FlashPhase::kTypeVapour ? 1.0 : 0.0;
            break;
        case kStdPhaseFrac: value = object->Fraction(); break;
        case kStdPhaseType: value = object->PhaseType(); break;
        case kStdTemperature: value = object->Temperature(); break;
        case kStdPressure: value = object->Pressure(); break;
        default:
            if (id >= 0 && id <= kStdPropertyMaxId && IsPerCompoundStdProperty(static_cast<int>(id))) {
                // One number cannot stand for the array: it read as 0.
                value = kUndefinedValue;
                message = "Property " + NumberText(id) +
                          " holds one value per compound: read it with TovGetObjectDoubleArrayValue2";
                Log(message, kLogInfo);
                result = TOV_E_FAIL;
            } else if ((id == kStdEnthalpy || id == kStdEntropy || id == kStdVolume) &&
                       object->FlashedPhaseCount() > 1 && object->Record(static_cast<int>(id))->State() != 0) {
                // The feed of a split holds one state: its own value is a
                // single liquid's, which read as the flash's.
                value = kUndefinedValue;
                message = "Property " + NumberText(id) + " of a feed that its flash split into " +
                          NumberText(object->FlashedPhaseCount()) +
                          " phases is the flash's bulk value: read it with the flash's bulk values "
                          "(TovEquilibriumObjectFlashWithProps) or TovGetMultipleBulkObjectDoubleValues";
                Log(message, kLogInfo);
                result = TOV_E_FAIL;
            } else if (id >= 0 && id < FlashPhase::kRecordCount) {
                result = ComputeRecordValue(*package, *object, id, value, message);
            } else {
                message = "Property " + NumberText(id) + " is not supported in GetMultipleObjectDoubleValues()";
                Log(message, kLogInfo);
                result = TOV_E_FAIL;
            }
        }
        if (result == 0) {
            KeepHeatCapacityPartner(*package, *object, id);
            JudgeScalar(*package, *object, id, value, message, result);
        }
        if (result == 0) result = before;
        if (set != 0 && !IsMarker(value)) {
            value = units->ConvertFromInternal(value, id, set);
            if (debug) Log("After unit conversion = " + tov::FormatDefaultDouble(value), kLogDebug);
        }
        values[k] = value;
    }
    return result;
}

namespace {

enum class Derivative { kTemperature, kPressure };

long ScalarDerivative(TovThermoContainer& container, long handle, const std::string& item, long& count,
                      double& value, long* dimension, std::string& message, Derivative which)
{
    message = "OK";
    FlashPhase* object = container.GetObject(handle);
    if (object == nullptr) {
        message = kUndefinedObject;
        return TOV_E_FAIL;
    }
    TOVPropertyPackage* package = container.Package();
    if (package == nullptr) {
        message = kNoPackage;
        return TOV_E_FAIL;
    }
    container.LoadObjectState(*object);
    long id = 0;
    if (!ItemId(item, id)) {
        message = "Unrecognized item type";
        return TOV_E_INVALIDARG;
    }
    const ObjPropVar* variable = id >= kStdPropertyMinId && id <= kStdPropertyMaxId
                                     ? GetStdPropertyVar(static_cast<int>(id))
                                     : nullptr;
    if (variable != nullptr && variable->PerCompound() != 0) {
        message = "Per-compound variables have no scalar derivative";
        return TOV_E_FAIL;
    }
    if (dimension != nullptr) {
        if (*dimension < 0) *dimension = 0;
        if (*dimension > 0) {
            message = "Incorrect variable dimension";
            return TOV_E_FAIL;
        }
    }
    if (id < 0) {
        message = "Incorrect item type";
        return TOV_E_INVALIDARG;
    }
    TOVProperty* property = id <= kStdPropertyMaxId ? package->GetStdProperty(static_cast<int>(id)) : nullptr;
    if (property == nullptr) {
        message = "Property " + NumberText(id) + " is not available for this package";
        return TOV_E_FAIL;
    }
    if (!IsPhysicalState(*object)) {
        value = kUndefinedValue;
        message = NonPhysicalText(*object);
        return TOV_E_FAIL;
    }
    LentResultCache lent(*package, *object);
    try {
        package->ClearModelFailure();
        value = which == Derivative::kTemperature ? property->CalculateScalarDT() : property->CalculateScalarDP();
    } catch (...) {
        message = kCalculationFailed;
        Log(message, kLogError);
        return TOV_E_FAIL;
    }
    count = 1;
    if (!FiniteOrUndefined(&value, 1)) {
        message = NotFiniteText(*package, id, *object);
        return TOV_E_FAIL;
    }
    if (IsMarkerValue(value)) {
        value = kUndefinedValue;
        message = MissingValueText(id, *object) + ModelFailureSuffix(*package);
        return TOV_E_FAIL;
    }
    if (const std::string lack = LackingText(*package, id, *object); !lack.empty()) {
        value = kUndefinedValue;
        message = MissingValueText(id, *object) + "\n" + lack;
        return TOV_E_FAIL;
    }
    return 0;
}

}  // namespace

long TovThermoContainer::GetObjectDoubleValuedT(long handle, const std::string& item, long& count, double& value,
                                                long* dimension, std::string& message)
{
    return ScalarDerivative(*this, handle, item, count, value, dimension, message, Derivative::kTemperature);
}

long TovThermoContainer::GetObjectDoubleValuedP(long handle, const std::string& item, long& count, double& value,
                                                long* dimension, std::string& message)
{
    return ScalarDerivative(*this, handle, item, count, value, dimension, message, Derivative::kPressure);
}

long TovThermoContainer::GetObjectDoubleArrayValue2(long handle, long id, double* values, long size, int cache,
                                                    std::string& message)
{
    message = "OK";
    FlashPhase* object = GetObject(handle);
    if (object == nullptr) {
        message = kUndefinedObject;
        return TOV_E_FAIL;
    }
    if (package_ == nullptr) {
        message = kNoPackage;
        return TOV_E_FAIL;
    }
    LoadObjectState(*object);
    const int n = package_->GetCompoundCount();
    if (size < n || (n > 0 && values == nullptr)) {
        message = "Incorrect double array size";
        return TOV_E_FAIL;
    }
    if (id == kStdComposition) {
        const std::vector<double>& x = object->Composition();
        for (int i = 0; i < n; ++i) values[i] = i < static_cast<int>(x.size()) ? x[i] : 0.0;
        return JudgeEntries(id, values, n, *object, *package_, message);
    }
    TOVProperty* property =
        id >= 0 && id < FlashPhase::kRecordCount ? package_->GetStdProperty(static_cast<int>(id)) : nullptr;
    if (property == nullptr) {
        for (int i = 0; i < n; ++i) values[i] = kUndefinedValue;
        message = "Property " + NumberText(id) + " is not available for this package";
        return TOV_E_FAIL;
    }
    CachedPropValue& record = *object->Record(static_cast<int>(id));
    // A computed record serves the read only when it holds the whole array;
    // a scalar stored there says nothing about the per-compound values.
    if (record.IsComputed() && record.Array() != nullptr && record.ElementCount() >= n) {
        for (int i = 0; i < n; ++i) values[i] = record.Array()[i];
        return JudgeEntries(id, values, n, *object, *package_, message);
    }
    if (!IsPhysicalState(*object)) {
        for (int i = 0; i < n; ++i) values[i] = kUndefinedValue;
        message = NonPhysicalText(*object);
        return TOV_E_FAIL;
    }
    LentResultCache lent(*package_, *object);
    long result = 0;
    try {
        package_->ClearModelFailure();
        const double* computed = property->CalculateVector();
        if (computed == nullptr) {
            for (int i = 0; i < n; ++i) values[i] = kUndefinedValue;
            message = MissingValueText(id, *object) + ModelFailureSuffix(*package_);
            return TOV_E_FAIL;
        }
        for (int i = 0; i < n; ++i) values[i] = computed[i];
        if (!FiniteOrUndefined(values, n)) {
            message = NotFiniteText(*package_, id, *object);
            Log(message, kLogInfo);
            return TOV_E_FAIL;
        }
        result = JudgeEntries(id, values, n, *object, *package_, message);
        if (result >= 0 && cache != 0 && !record.IsComputed()) record.SetArray(values, n, CachedPropValue::kComputed);
    } catch (...) {
        message = kCalculationFailed;
        Log(message, kLogError);
        return TOV_E_FAIL;
    }
    return result;
}

namespace {

long ArrayDerivative(TovThermoContainer& container, long handle, long id, double* values, long size,
                     std::string& message, Derivative which)
{
    message = "OK";
    FlashPhase* object = container.GetObject(handle);
    if (object == nullptr) {
        message = kUndefinedObject;
        return TOV_E_FAIL;
    }
    TOVPropertyPackage* package = container.Package();
    if (package == nullptr) {
        message = kNoPackage;
        return TOV_E_FAIL;
    }
    container.LoadObjectState(*object);
    const int n = package->GetCompoundCount();
    if (size < n || (n > 0 && values == nullptr)) {
        message = "Incorrect double array size";
        return TOV_E_FAIL;
    }
    if (id == kStdComposition) {
        for (int i = 0; i < n; ++i) values[i] = 0.0;
        return 0;
    }
    TOVProperty* property =
        id >= 0 && id < FlashPhase::kRecordCount ? package->GetStdProperty(static_cast<int>(id)) : nullptr;
    if (property == nullptr) {
        for (int i = 0; i < n; ++i) values[i] = kUndefinedValue;
        message = "Property " + NumberText(id) + " is not available for this package";
        return TOV_E_FAIL;
    }
    if (!IsPhysicalState(*object)) {
        for (int i = 0; i < n; ++i) values[i] = kUndefinedValue;
        message = NonPhysicalText(*object);
        return TOV_E_FAIL;
    }
    LentResultCache lent(*package, *object);
    try {
        package->ClearModelFailure();
        const double* computed =
            which == Derivative::kTemperature ? property->CalculateVectorDT() : property->CalculateVectorDP();
        for (int i = 0; i < n; ++i) values[i] = computed != nullptr ? computed[i] : kUndefinedValue;
    } catch (...) {
        message = kCalculationFailed;
        Log(message, kLogError);
        return TOV_E_FAIL;
    }
    if (!FiniteOrUndefined(values, n)) {
        message = NotFiniteText(*package, id, *object);
        return TOV_E_FAIL;
    }
    return JudgeEntries(id, values, n, *object, *package, message);
}

}  // namespace

long TovThermoContainer::GetObjectDoubleArrayValuedT(long handle, long id, double* values, long size,
                                                     std::string& message)
{
    return ArrayDerivative(*this, handle, id, values, size, message, Derivative::kTemperature);
}

long TovThermoContainer::GetObjectDoubleArrayValuedP(long handle, long id, double* values, long size,
                                                     std::string& message)
{
    return ArrayDerivative(*this, handle, id, values, size, message, Derivative::kPressure);
}

long TovThermoContainer::LetMultipleObjectDoubleValues(const double* values, long handle, long n, const long* ids,
                                                       long set, std::string& message)
{
    message = "OK";
    FlashPhase* object = GetObject(handle);
    if (object == nullptr) {
        message = kUndefinedObject;
        return TOV_E_FAIL;
    }
    if (n > 0 && (ids == nullptr || values == nullptr)) {
        message = "Missing id or value array";
        return TOV_E_FAIL;
    }
    const TovUnitSystem* units = globals_ != nullptr ? globals_->UnitSystem() : nullptr;
    if (set != 0 && units == nullptr) {
        message = kNoUnitSystem;
        return TOV_E_FAIL;
    }
    // Every pair is judged before any is written, so a refused call leaves
    // the object as it was.
    for (long k = 0; k < n; ++k) {
        const long id = ids[k];
        const double value = set != 0 ? units->ConvertToInternal(values[k], set, id) : values[k];
        if (!std::isfinite(value)) {
            message = tov::CFormat("Quit passing values as the double value was not finite for spec = %i",
                                   static_cast<int>(k));
            return TOV_E_FAIL;
        }
        const bool known = id == kStdPhaseType || id == kStdTemperature || id == kStdPressure ||
                           (id >= 0 && id < FlashPhase::kRecordCount);
        if (!known) {
            // As the read refuses an id it cannot serve: the host learns
            // that the value went nowhere.
            message = "Property " + NumberText(id) + " is not supported in LetMultipleObjectDoubleValues()";
            Log(message, kLogInfo);
            return TOV_E_FAIL;
        }
    }
    for (long k = 0; k < n; ++k) {
        const long id = ids[k];
        const double value = set != 0 ? units->ConvertToInternal(values[k], set, id) : values[k];
        switch (id) {
        case kStdPhaseType: object->SetPhaseType(RoundedPhaseType(value)); break;
        case kStdTemperature: object->SetTemperature(value); break;
        case kStdPressure: object->SetPressure(value); break;
        default: object->SetSpecifiedValue(static_cast<int>(id), value); break;
        }
    }
    return 0;
}

long TovThermoContainer::LetObjectDoubleArrayValue2(long handle, long id, const double* values, long size,
                                                    std::string& message)
{
    message = "OK";
    FlashPhase* object = GetObject(handle);
    if (object == nullptr) {
        message = kUndefinedObject;
        return TOV_E_FAIL;
    }
    if (package_ == nullptr) {
        message = kNoPackage;
        return TOV_E_FAIL;
    }
    const int n = package_->GetCompoundCount();
    if (size < n || (n > 0 && values == nullptr) || object->CompoundCount() != n) {
        message = "Incorrect double array size";
        return TOV_E_FAIL;
    }
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(values[i])) {
            message = "Failed as at least one of the double values were not finite.";
            return TOV_E_FAIL;
        }
    }
    try {
        if (id == kStdComposition) return WriteComposition(*object, values, message);
        if (id == kStdMassFraction) {
            const double* weights = package_->MolecularWeights();
            for (int i = 0; i < n; ++i) {
                if (weights == nullptr || !(weights[i] > 0.0)) {
                    // Dividing by a missing weight would give a composition
                    // that looks valid and is not.
                    message = "Mass fractions need the molecular weight of every compound";
                    return TOV_E_FAIL;
                }
            }
            const long result = WriteComposition(*object, values, message);
            if (result == kCompositionRefused || result == TOV_E_FAIL) return result;
            double* x = object->CompositionData();
            double sum = 0.0;
            for (int i = 0; i < n; ++i) sum += x[i] /= weights[i];
            const double scale = sum != 0.0 ? 1.0 / sum : 1.0;
            for (int i = 0; i < n; ++i) x[i] *= scale;
            object->ResetCachedValues(CachedPropValue::kComputed);
            return result;
        }
        if (id >= 0 && id < FlashPhase::kRecordCount) {
            object->Record(static_cast<int>(id))->SetArray(values, n, kSpecified);
            return 0;
        }
    } catch (...) {
        message = "Unknown error in letting object array properties";
        return TOV_E_FAIL;
    }
    message = "Property " + NumberText(id) + " cannot be set as an array";
    return TOV_E_INVALIDARG;
}

long TovThermoContainer::GetObjectConfigEngine(std::string& message, long handle, long& engine) const
{
    message = "OK";
    const FlashPhase* object = GetObject(handle);
    if (object == nullptr) {
        message = kUndefinedObject;
        return TOV_E_FAIL;
    }
    engine = object->Configuration();
    return 0;
}

long TovThermoContainer::LetObjectConfigEngine(std::string& message, long engine, long handle)
{
    message = "OK";
    FlashPhase* object = GetObject(handle);
    if (object == nullptr) {
        message = kUndefinedObject;
        return TOV_E_FAIL;
    }
    object->SetConfiguration(engine == 2 ? 2 : 0);
    return 0;
}
