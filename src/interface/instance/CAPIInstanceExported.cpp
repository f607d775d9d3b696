// The exported class of tovpkg.hpp. Each method takes the library's turn
// lock, as the C exports do, and forwards to the method of the same name (on
// the library's record of the instance or among the export functions), which
// runs the method frame. An exception that the frame lets through ends the
// call with "API-Try/Catch." and E_FAIL rather than reaching a host that could
// not name its type.
#define TOVPKG_EXPORTED_CLASS_SOURCE
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "interface/exports/ArrayValueExports.h"
#include "interface/exports/BulkValueExports.h"
#include "interface/exports/CompoundPropertyExports.h"
#include "interface/exports/CurveExports.h"
#include "interface/exports/DatabaseAdminExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/FlashExports.h"
#include "interface/exports/FlashSettingExports.h"
#include "interface/exports/FugacityExports.h"
#include "interface/exports/GeneralCompoundExports.h"
#include "interface/exports/GibbsMinimizationExports.h"
#include "interface/exports/InteractionParameterExports.h"
#include "interface/exports/MethodFrame.h"
#include "interface/exports/ObjectConfigExports.h"
#include "interface/exports/ObjectOperationExports.h"
#include "interface/exports/RegressionExports.h"
#include "interface/exports/StabilityLimitExports.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.hpp"

namespace {

// Writes one error-level line made of the name, a colon and the message; for TovGetPkgCount that
// is "TovGetPkgCount: API-Try/Catch.". The three wrappers below call it from their catch blocks,
// so a line of this shape marks an exception that got past the method frame, not an ordinary
// failure code.
void LogEscapedException(const char* name, const std::string& message)
{
    // The name becomes a std::string first, because two character pointers cannot be joined with
    // +.
    tov::FrameLog(std::string(name) + ": " + message, kLogError);
}

// Runs one forwarded call and hands its return code back unchanged. The lambda is called here and
// not stored, which is what lets the methods below capture their arguments by reference: those
// arguments outlive the call. Each lambda has its own type, so the call is direct and needs no
// std::function.
template <class Call>
long Forward(const char* name, std::string& message, Call&& call)
{
    // Declared ahead of the try block so that the catch handler runs under it too: the replacement
    // message and the log line are written before another thread gets its turn. Inside the try
    // block it would be released before the handler starts. It ends when Forward returns, after
    // the call has produced its code.
    const tov::ExportLock lock;
    try {
        // The code is passed on as it is, success or failure. Failures that the method frame has
        // already turned into a code and a message therefore do not touch the handler below.
        return call();
    } catch (...) {
        // Replaces whatever the call had put into message before it threw, so a half-written text
        // is not taken for the outcome. A catch (...) handler has no exception object to read,
        // hence the fixed text. The assignment comes before the logging because the log line is
        // built from message.
        message = "API-Try/Catch.";
        LogEscapedException(name, message);
        return TOV_E_FAIL;
    }
}

// A position or handle the library holds as an int: one beyond its range is
// refused, never wrapped into another that happens to be valid.
bool FitsInt(long value, const char* name, const char* argument, std::string& message)
{
    // The check matters where long has 64 bits: 4294967297 is 2^32 + 1 and would turn into 1 when
    // narrowed to a 32-bit int, which may well be a real position. Where long has 32 bits, as on
    // Windows, no long lies outside the range. True means the value fits; the callers below return
    // TOV_E_INVALIDARG on false.
    tov::ExportArguments args(name, message);
    return args.WithinInt(value, argument);
}

// The methods without a message argument.
template <class Call>
long ForwardQuiet(const char* name, Call&& call)
{
    // Held over the call and the handler, in the same order as in Forward.
    const tov::ExportLock lock;
    try {
        return call();
    } catch (...) {
        // There is no message to fill, so the log line is what tells an escaped exception from a
        // TOV_E_FAIL that the call returned itself. The literal is converted to a std::string for
        // the parameter.
        LogEscapedException(name, "API-Try/Catch.");
        return TOV_E_FAIL;
    }
}

// Serves the methods that return nothing: SetCaloramaFolder, TerminatePropPkgSystem and
// InitializeCallback. An escaped exception is logged and then dropped, so the caller goes on
// exactly as after a success. A method whose failure the host must notice belongs on Forward or
// ForwardQuiet instead.
template <class Call>
void Run(const char* name, Call&& call)
{
    const tov::ExportLock lock;
    try {
        call();
    } catch (...) {
        // Nothing is rethrown after this line; letting the exception go on would carry it across
        // the library boundary into the host.
        LogEscapedException(name, "API-Try/Catch.");
    }
}

}  // namespace

// A reference to the internal class's pointer, not a second pointer: a logger set through either
// name is seen through the other. Making this a plain Logger* would copy the value once at
// start-up and miss later changes.
Logger*& CAPIInstance::logger = tovpkg::internal::CAPIInstance::logger;

// Keeps the address of the record that TheAPIInstance() returns, so calling it here makes sure
// that record exists before a method of this class can use record_. State lives in the record; the
// exported object adds none of its own in this constructor.
CAPIInstance::CAPIInstance() : record_(&TheAPIInstance()) {}

CAPIInstance::~CAPIInstance() = default;

// Hands out the single object that hosts call. It returns a reference, so a caller must bind it to
// a reference as well and leave its lifetime to the library.
CAPIInstance& CAPIInstance::Instance()
{
    // A function-local static is built on the first call, and the language guarantees that threads
    // arriving together build it once. The load-time reference below makes that first call, so the
    // object normally exists before a host asks for it. Because construction goes through this
    // function, it does not depend on where this definition stands among the other globals.
    static CAPIInstance instance;
    return instance;
}

namespace {
// Built at load, beside the record it points to.
[[maybe_unused]] CAPIInstance& kExportedAtLoad = CAPIInstance::Instance();
}  // namespace

// Shows the pattern of the message-taking methods. The same message goes in twice: to Forward,
// which overwrites it when an exception escapes, and through the capture to the record's method,
// which reports ordinary failures. The name literal serves the log and is not checked by the
// compiler, so renaming or copying a method means changing the literal by hand.
long CAPIInstance::TovInitializePkg(std::string& message)
{
    return Forward("TovInitializePkg", message, [&] { return record_->TovInitializePkg(message); });
}

// Has the same parameter types as TovReadPreferenceFile below, so mixing up the two record methods
// would still compile. When editing either, keep the literal and the forwarded method in step.
long CAPIInstance::TovLetPkgPreferencePath(const std::string& folder, std::string& message)
{
    return Forward("TovLetPkgPreferencePath", message,
                   [&] { return record_->TovLetPkgPreferencePath(folder, message); });
}

long CAPIInstance::TovReadPreferenceFile(const std::string& folder, std::string& message)
{
    return Forward("TovReadPreferenceFile", message, [&] { return record_->TovReadPreferenceFile(folder, message); });
}

// Label first, path second. Both are strings, so a swapped pair compiles and reaches the record
// unnoticed by this layer.
long CAPIInstance::TovLetUserDBPath(const std::string& label, const std::string& path, std::string& message)
{
    return Forward("TovLetUserDBPath", message, [&] { return record_->TovLetUserDBPath(label, path, message); });
}

// Goes through Run and returns nothing: a host cannot tell from the call whether the folder was
// accepted, and an escaped exception shows in the log alone.
void CAPIInstance::SetCaloramaFolder(const std::string& folder, const std::string& fileName)
{
    Run("SetCaloramaFolder", [&] { record_->SetCaloramaFolder(folder, fileName); });
}

// The names are a const reference and so an input. The method does not return a list, unlike
// TovGetPkgNames and TovGetCompoundNames, which fill a vector.
long CAPIInstance::TovUserDatabaseNames(const std::string& names, std::string& message)
{
    return Forward("TovUserDatabaseNames", message, [&] { return record_->TovUserDatabaseNames(names, message); });
}

// The index is passed on as a long without a range check in this layer; whether it denotes a
// database is for the record to decide.
long CAPIInstance::TovSelectCompDB(long index, std::string& message)
{
    return Forward("TovSelectCompDB", message, [&] { return record_->TovSelectCompDB(index, message); });
}

// Reports through a code and a message. TerminatePropPkgSystem below also ends in the record but
// returns nothing, so a host that needs to know the outcome of a shutdown call has to use this
// one.
long CAPIInstance::TovTerminatePkg(std::string& message)
{
    return Forward("TovTerminatePkg", message, [&] { return record_->TovTerminatePkg(message); });
}

long CAPIInstance::TovClearPkg(std::string& message)
{
    return Forward("TovClearPkg", message, [&] { return record_->TovClearPkg(message); });
}

// A separate record method, not a shorthand for TovTerminatePkg: the two are forwarded
// independently, and a change to one does not carry over to the other.
void CAPIInstance::TerminatePropPkgSystem()
{
    Run("TerminatePropPkgSystem", [&] { record_->TerminatePropPkgSystem(); });
}

// Uses ForwardQuiet because the signature has no message. The host gets the code; the reason for a
// failure has no other way out through this method.
long CAPIInstance::DeleteAllPkgs()
{
    return ForwardQuiet("DeleteAllPkgs", [&] { return record_->DeleteAllPkgs(); });
}

// The handle is a pointer here because the call reports it back. The replace methods below take
// the handle by value, since it must already name a package. The pointer is passed on as given, so
// what happens on null is settled by the record's method.
long CAPIInstance::TovAddPkgFromName(const std::string& name, long* handle, std::string& message)
{
    return Forward("TovAddPkgFromName", message, [&] { return record_->TovAddPkgFromName(name, handle, message); });
}

// The id and the handle are different things, although both are long: id chooses what to add, and
// *handle is where the answer goes. The pointer type keeps the compiler from accepting them in the
// wrong order.
long CAPIInstance::TovAddPkgFromId(long id, long* handle, std::string& message)
{
    return Forward("TovAddPkgFromId", message, [&] { return record_->TovAddPkgFromId(id, handle, message); });
}

// The existing handle goes in by value and no new one comes out, so the host keeps using the
// number it has.
long CAPIInstance::TovReplacePkgFromName(const std::string& name, long handle, std::string& message)
{
    return Forward("TovReplacePkgFromName", message,
                   [&] { return record_->TovReplacePkgFromName(name, handle, message); });
}

// Both numbers are plain longs, id first and handle second. A swapped pair compiles, so the order
// has to be kept by hand in the signature and in the capture.
long CAPIInstance::TovReplacePkgFromId(long id, long handle, std::string& message)
{
    return Forward("TovReplacePkgFromId", message, [&] { return record_->TovReplacePkgFromId(id, handle, message); });
}

// The names arrive in one string, not in a vector; splitting it is left to the record.
// TovAddAggregatePkgFromId below takes its members as separate numbers instead.
long CAPIInstance::TovAddAggregatePkgFromName(const std::string& names, long* handle, std::string& message)
{
    return Forward("TovAddAggregatePkgFromName", message,
                   [&] { return record_->TovAddAggregatePkgFromName(names, handle, message); });
}

long CAPIInstance::TovReplaceAggregatePkgFromName(const std::string& names, long handle, std::string& message)
{
    return Forward("TovReplaceAggregatePkgFromName", message,
                   [&] { return record_->TovReplaceAggregatePkgFromName(names, handle, message); });
}

// Vector form. It goes to the record's overload of the same shape, which can read the length from
// the vector. Both forms log under one name, so a log line does not tell which was called.
long CAPIInstance::TovAddAggregatePkgFromId(const std::vector<long>& ids, long* handle, std::string& message)
{
    return Forward("TovAddAggregatePkgFromId", message,
                   [&] { return record_->TovAddAggregatePkgFromId(ids, handle, message); });
}

// Array form: the pointer has no length of its own, so count must match the array behind ids. The
// record's overload is picked by the arguments in the lambda, so dropping count there would no
// longer select the same one.
long CAPIInstance::TovAddAggregatePkgFromId(const long* ids, long count, long* handle, std::string& message)
{
    return Forward("TovAddAggregatePkgFromId", message,
                   [&] { return record_->TovAddAggregatePkgFromId(ids, count, handle, message); });
}

// Unlike the add form, the handle is an input by value. Apart from that the pair of overloads is
// split the same way, vector here and pointer with count below.
long CAPIInstance::TovReplaceAggregatePkgFromId(const std::vector<long>& ids, long handle, std::string& message)
{
    return Forward("TovReplaceAggregatePkgFromId", message,
                   [&] { return record_->TovReplaceAggregatePkgFromId(ids, handle, message); });
}

long CAPIInstance::TovReplaceAggregatePkgFromId(const long* ids, long count, long handle, std::string& message)
{
    return Forward("TovReplaceAggregatePkgFromId", message,
                   [&] { return record_->TovReplaceAggregatePkgFromId(ids, count, handle, message); });
}

// The array values comes without a length in the signature, so the number of entries has to follow
// from something the record knows. The handle pointer stands between name and values, not last
// before the message as in the other add methods.
long CAPIInstance::TovAddAggregatePkgFromName2(const std::string& name, long* handle, const double* values,
                                               std::string& message)
{
    return Forward("TovAddAggregatePkgFromName2", message,
                   [&] { return record_->TovAddAggregatePkgFromName2(name, handle, values, message); });
}

long CAPIInstance::TovDeletePkg(long handle, std::string& message)
{
    return Forward("TovDeletePkg", message, [&] { return record_->TovDeletePkg(handle, message); });
}

// The lock covers one call, not a sequence. Between this count and a later TovGetPkgNames another
// thread may add or delete a package, so a host should trust the size of the vector it gets back
// over a count fetched earlier.
long CAPIInstance::TovGetPkgCount(long* count, std::string& message)
{
    return Forward("TovGetPkgCount", message, [&] { return record_->TovGetPkgCount(count, message); });
}

long CAPIInstance::TovGetPkgNames(std::vector<std::string>& names, std::string& message)
{
    return Forward("TovGetPkgNames", message, [&] { return record_->TovGetPkgNames(names, message); });
}

// The two leading strings are outputs and phase, the third, is the input. The const on phase is
// what keeps the roles apart; the order suggests otherwise at first sight.
long CAPIInstance::TovSupportedPropertyPackages(std::string& names, std::string& descriptions, const std::string& phase,
                                                std::string& message)
{
    return Forward("TovSupportedPropertyPackages", message,
                   [&] { return record_->TovSupportedPropertyPackages(names, descriptions, phase, message); });
}

long CAPIInstance::TovPkgDescription(long handle, std::string& description, std::string& message)
{
    return Forward("TovPkgDescription", message,
                   [&] { return record_->TovPkgDescription(handle, description, message); });
}

// The output goes to a file named by the host, so there is no text parameter to read afterwards;
// success or failure comes in the code and the message.
long CAPIInstance::TovPrintPkgStructure(long handle, const std::string& fileName, std::string& message)
{
    return Forward("TovPrintPkgStructure", message,
                   [&] { return record_->TovPrintPkgStructure(handle, fileName, message); });
}

// Reads one setting: name is the input, while value and inherited are references the record can
// write to. Engine is part of the key together with handle, so the same name may be asked for
// under different engines.
long CAPIInstance::TovGetPkgConfigCommand(long handle, long engine, const std::string& name, std::string& value,
                                          long& inherited, std::string& message)
{
    return Forward("TovGetPkgConfigCommand", message,
                   [&] { return record_->TovGetPkgConfigCommand(handle, engine, name, value, inherited, message); });
}

// The writing twin of the method above. The same argument order is kept, but value is const and
// inherited is passed by value, so nothing but the message comes back through the arguments.
long CAPIInstance::TovLetPkgConfigCommand(long handle, long engine, const std::string& name, const std::string& value,
                                          long inherited, std::string& message)
{
    return Forward("TovLetPkgConfigCommand", message,
                   [&] { return record_->TovLetPkgConfigCommand(handle, engine, name, value, inherited, message); });
}

long CAPIInstance::TovGetNumberOfPkgConfigCommands(long handle, long engine, long& count, std::string& message)
{
    return Forward("TovGetNumberOfPkgConfigCommands", message,
                   [&] { return record_->TovGetNumberOfPkgConfigCommands(handle, engine, count, message); });
}

// The three vectors together describe one list of settings: names, values and inherited flags.
// They come back through a single locked call, so they belong to the same moment, which separate
// calls could not promise.
long CAPIInstance::TovGetListPkgConfigCommands(long handle, long engine, std::vector<std::string>& names,
                                               std::vector<std::string>& values, std::vector<long>& inherited,
                                               std::string& message)
{
    return Forward("TovGetListPkgConfigCommands", message, [&] {
        return record_->TovGetListPkgConfigCommands(handle, engine, names, values, inherited, message);
    });
}

// Takes the same three lists as the reading method above, now const. A host can therefore read the
// lists, change entries and hand them back, as long as it keeps the three in step with each other.
// Their lengths are not compared in this layer.
long CAPIInstance::TovLetListPkgConfigCommands(long handle, long engine, const std::vector<std::string>& names,
                                               const std::vector<std::string>& values,
                                               const std::vector<long>& inherited, std::string& message)
{
    return Forward("TovLetListPkgConfigCommands", message, [&] {
        return record_->TovLetListPkgConfigCommands(handle, engine, names, values, inherited, message);
    });
}

// The basis is a code held in a long, whereas the exergy and liquid volume bases below are a pair
// of doubles. That is why this getter has one output and they have two.
long CAPIInstance::TovGetEnthalpyBasis(long handle, long& basis, std::string& message)
{
    return Forward("TovGetEnthalpyBasis", message,
                   [&] { return record_->TovGetEnthalpyBasis(handle, basis, message); });
}

long CAPIInstance::TovLetEnthalpyBasis(long handle, long basis, std::string& message)
{
    return Forward("TovLetEnthalpyBasis", message,
                   [&] { return record_->TovLetEnthalpyBasis(handle, basis, message); });
}

// Temperature comes before pressure here and in the three basis methods that follow.
// TovDefineObject and TovGetFugacityCoeff take pressure first. Both are doubles, so a mix-up
// compiles and shows up as wrong numbers at most.
long CAPIInstance::TovGetExergyBasis(long handle, double& temperature, double& pressure, std::string& message)
{
    return Forward("TovGetExergyBasis", message,
                   [&] { return record_->TovGetExergyBasis(handle, temperature, pressure, message); });
}

// The doubles go to the record without a unit argument and are not converted on the way, so the
// host must supply them in the units the record works in.
long CAPIInstance::TovLetExergyBasis(long handle, double temperature, double pressure, std::string& message)
{
    return Forward("TovLetExergyBasis", message,
                   [&] { return record_->TovLetExergyBasis(handle, temperature, pressure, message); });
}

long CAPIInstance::TovGetLiquidVolumeBasis(long handle, double& temperature, double& pressure, std::string& message)
{
    return Forward("TovGetLiquidVolumeBasis", message,
                   [&] { return record_->TovGetLiquidVolumeBasis(handle, temperature, pressure, message); });
}

long CAPIInstance::TovLetLiquidVolumeBasis(long handle, double temperature, double pressure, std::string& message)
{
    return Forward("TovLetLiquidVolumeBasis", message,
                   [&] { return record_->TovLetLiquidVolumeBasis(handle, temperature, pressure, message); });
}

// Needs three numbers to find a name: the package, the phase and the property, in that order. All
// are longs, so the order is the part to watch when editing the call.
long CAPIInstance::TovGetPhysicalPropertyName(long handle, long phase, long property, std::string& name,
                                              std::string& message)
{
    return Forward("TovGetPhysicalPropertyName", message,
                   [&] { return record_->TovGetPhysicalPropertyName(handle, phase, property, name, message); });
}

// Concerns a whole package, as the single handle shows. TovGetObjectRootCalculationMethod further
// down takes an object id as well and is forwarded to a different function.
long CAPIInstance::TovGetCubicRootCalculationMethod(long handle, long& method, std::string& message)
{
    return Forward("TovGetCubicRootCalculationMethod", message,
                   [&] { return record_->TovGetCubicRootCalculationMethod(handle, method, message); });
}

long CAPIInstance::TovLetCubicRootCalculationMethod(long handle, long method, std::string& message)
{
    return Forward("TovLetCubicRootCalculationMethod", message,
                   [&] { return record_->TovLetCubicRootCalculationMethod(handle, method, message); });
}

long CAPIInstance::TovGetPropertyPackageType(long handle, long& type, std::string& message)
{
    return Forward("TovGetPropertyPackageType", message,
                   [&] { return record_->TovGetPropertyPackageType(handle, type, message); });
}

long CAPIInstance::TovGetPropertyPackageName(long handle, std::string& name, std::string& message)
{
    return Forward("TovGetPropertyPackageName", message,
                   [&] { return record_->TovGetPropertyPackageName(handle, name, message); });
}

// The variable is chosen by its text name and the value comes back by reference. On failure this
// layer leaves value as it found it, so the code should be tested before the number is used.
long CAPIInstance::TovGetThermoVariableValue(long handle, const std::string& name, double& value, std::string& message)
{
    return Forward("TovGetThermoVariableValue", message,
                   [&] { return record_->TovGetThermoVariableValue(handle, name, value, message); });
}

long CAPIInstance::TovLetThermoVariableValue(long handle, const std::string& name, double value, std::string& message)
{
    return Forward("TovLetThermoVariableValue", message,
                   [&] { return record_->TovLetThermoVariableValue(handle, name, value, message); });
}

// Grouped form: text pairs, named integers and named reals each arrive as one container that keeps
// a name with its value. The record has a matching overload, so no repacking happens here.
long CAPIInstance::TovAddSpecialParameter(long handle, const std::string& name, const std::vector<long>& indices,
                                          const std::vector<double>& values, const TextPairs& pairs,
                                          const NamedLongs& integers, const NamedReals& reals, std::string& message)
{
    return Forward("TovAddSpecialParameter", message, [&] {
        return record_->TovAddSpecialParameter(handle, name, indices, values, pairs, integers, reals, message);
    });
}

// Flat form for hosts that hold names and values apart: three pairs of lists follow, text, integer
// and real, each with names first. Four of the six are vectors of strings, so an exchange among
// pairNames, pairValues, integerNames and realNames would compile. The list order in the lambda
// must stay as declared.
long CAPIInstance::TovAddSpecialParameter(long handle, const std::string& name, const std::vector<long>& indices,
                                          const std::vector<double>& values, const std::vector<std::string>& pairNames,
                                          const std::vector<std::string>& pairValues,
                                          const std::vector<std::string>& integerNames,
                                          const std::vector<long>& integers, const std::vector<std::string>& realNames,
                                          const std::vector<double>& reals, std::string& message)
{
    return Forward("TovAddSpecialParameter", message, [&] {
        return record_->TovAddSpecialParameter(handle, name, indices, values, pairNames, pairValues, integerNames,
                                               integers, realNames, reals, message);
    });
}

// Reads back what the grouped form of TovAddSpecialParameter takes, in the same order after index.
// Here index is the input and the other containers are non-const references for the record to
// fill.
long CAPIInstance::TovCheckSpecialParameter(long handle, long index, std::string& name, std::vector<long>& indices,
                                            std::vector<double>& values, TextPairs& pairs, NamedLongs& integers,
                                            NamedReals& reals, std::string& message)
{
    return Forward("TovCheckSpecialParameter", message, [&] {
        return record_->TovCheckSpecialParameter(handle, index, name, indices, values, pairs, integers, reals, message);
    });
}

// Addresses an entry by index. The lock ends with the call, so an index found earlier is a safe
// choice only if no other thread has changed the entries of this package since; fetch it again
// when in doubt.
long CAPIInstance::TovDeleteSpecialParameter(long handle, long index, std::string& message)
{
    return Forward("TovDeleteSpecialParameter", message,
                   [&] { return record_->TovDeleteSpecialParameter(handle, index, message); });
}

long CAPIInstance::TovGetNumberOfSpecialParameters(long handle, long& count, std::string& message)
{
    return Forward("TovGetNumberOfSpecialParameters", message,
                   [&] { return record_->TovGetNumberOfSpecialParameters(handle, count, message); });
}

// The output text sits between index and the two formatting numbers. Sections and digits are both
// longs, in this order, and the same order is used by the method that lists the texts of all
// entries.
long CAPIInstance::TovSpecialParameterDisplayString(long handle, long index, std::string& text, long sections,
                                                    long digits, std::string& message)
{
    return Forward("TovSpecialParameterDisplayString", message, [&] {
        return record_->TovSpecialParameterDisplayString(handle, index, text, sections, digits, message);
    });
}

long CAPIInstance::TovListSpecialParameterNames(long handle, std::vector<std::string>& names, std::string& message)
{
    return Forward("TovListSpecialParameterNames", message,
                   [&] { return record_->TovListSpecialParameterNames(handle, names, message); });
}

// Returns ids for one name as a list, which allows for several entries under the same name.
// TovListSpecialParameterNames above gives names and no ids.
long CAPIInstance::TovListSpecialParameterIdsFromName(long handle, const std::string& name, std::vector<long>& ids,
                                                      std::string& message)
{
    return Forward("TovListSpecialParameterIdsFromName", message,
                   [&] { return record_->TovListSpecialParameterIdsFromName(handle, name, ids, message); });
}

// One locked call for the whole list, so the texts describe a single state. Calling
// TovSpecialParameterDisplayString index by index would release the lock between entries and let
// another thread change them midway.
long CAPIInstance::TovListAllSpecialParameterDisplayStrings(long handle, std::vector<std::string>& texts, long sections,
                                                            long digits, std::string& message)
{
    return Forward("TovListAllSpecialParameterDisplayStrings", message, [&] {
        return record_->TovListAllSpecialParameterDisplayStrings(handle, texts, sections, digits, message);
    });
}

long CAPIInstance::TovDeleteAllSpecialParameters(long handle, std::string& message)
{
    return Forward("TovDeleteAllSpecialParameters", message,
                   [&] { return record_->TovDeleteAllSpecialParameters(handle, message); });
}

// Can be const although it calls through record_: the const covers the pointer held by this
// object, not the record it points to. There is no message, hence ForwardQuiet.
long CAPIInstance::TovGetPackageVersion(double& version) const
{
    return ForwardQuiet("TovGetPackageVersion", [&] { return record_->TovGetPackageVersion(version); });
}

long CAPIInstance::TovGetPackageBuild(long& build) const
{
    return ForwardQuiet("TovGetPackageBuild", [&] { return record_->TovGetPackageBuild(build); });
}

// Both doubles are non-const references, so the record may write to either; a host must pass
// variables, not literals. The message parameter is the reason this one uses Forward while its two
// neighbours above do not.
long CAPIInstance::TovCheckPackageVersion(double& version, double& secondVersion, std::string& message) const
{
    return Forward("TovCheckPackageVersion", message,
                   [&] { return record_->TovCheckPackageVersion(version, secondVersion, message); });
}

long CAPIInstance::TovGetPackageInfo(std::vector<std::string>& lines, std::string& message)
{
    return Forward("TovGetPackageInfo", message, [&] { return record_->TovGetPackageInfo(lines, message); });
}

long CAPIInstance::TovOptionEnabled(std::string& text, std::string& message)
{
    return Forward("TovOptionEnabled", message, [&] { return record_->TovOptionEnabled(text, message); });
}

// The result has two parts: the return code, and handled, which the record can set separately.
// Read handled after checking the code, because an exception that escapes leaves it at whatever
// value it had.
long CAPIInstance::TovSendKyrMessage(long handle, const std::string& target, const std::string& key,
                                     const std::string& value, long& handled, std::string& message)
{
    return Forward("TovSendKyrMessage", message,
                   [&] { return record_->TovSendKyrMessage(handle, target, key, value, handled, message); });
}

// From here on many methods go to free functions in tov instead of the record. The tov:: prefix is
// essential: inside a member function the bare name finds this class's own method first, and since
// the parameters agree it would call itself without end. Keep the prefix when copying a method.
long CAPIInstance::TovCompoundDoubleProperty(long pkgHandle, const std::string& compoundName, const std::string& names,
                                             double* values, long count, std::string& message)
{
    return Forward("TovCompoundDoubleProperty", message, [&] {
        return tov::TovCompoundDoubleProperty(pkgHandle, compoundName, names, values, count, message);
    });
}

// Leaves out count because the vector has its own size. The values parameter is a non-const
// reference, so the callee is free to resize it; a pointer into the vector taken before the call
// should not be used afterwards.
long CAPIInstance::TovCompoundDoubleProperty(long pkgHandle, const std::string& compoundName, const std::string& names,
                                             std::vector<double>& values, std::string& message)
{
    return Forward("TovCompoundDoubleProperty", message,
                   [&] { return tov::TovCompoundDoubleProperty(pkgHandle, compoundName, names, values, message); });
}

// Takes one field name and gives one text, where the double form above takes a string called names
// and an array of values.
long CAPIInstance::TovCompoundStringProperty(long pkgHandle, const std::string& compoundName,
                                             const std::string& fieldName, std::string& value, std::string& message)
{
    return Forward("TovCompoundStringProperty", message,
                   [&] { return tov::TovCompoundStringProperty(pkgHandle, compoundName, fieldName, value, message); });
}

// Finds the compound by its index in the package, unlike TovCompoundDoubleProperty, which is given
// the compound's name. The index is a plain long next to pkgHandle, so their order must be kept.
long CAPIInstance::TovSelectedCompoundDoubleProperty(long pkgHandle, long compoundIndex, const std::string& names,
                                                     double* values, long count, std::string& message)
{
    return Forward("TovSelectedCompoundDoubleProperty", message, [&] {
        return tov::TovSelectedCompoundDoubleProperty(pkgHandle, compoundIndex, names, values, count, message);
    });
}

long CAPIInstance::TovSelectedCompoundDoubleProperty(long pkgHandle, long compoundIndex, const std::string& names,
                                                     std::vector<double>& values, std::string& message)
{
    return Forward("TovSelectedCompoundDoubleProperty", message, [&] {
        return tov::TovSelectedCompoundDoubleProperty(pkgHandle, compoundIndex, names, values, message);
    });
}

long CAPIInstance::TovSelectedCompoundStringProperty(long pkgHandle, long compoundIndex, const std::string& name,
                                                     std::string& value, std::string& message)
{
    return Forward("TovSelectedCompoundStringProperty", message, [&] {
        return tov::TovSelectedCompoundStringProperty(pkgHandle, compoundIndex, name, value, message);
    });
}

// Works on a compound id with no package handle, as do the formula, CASN and synonym methods
// below. The id is therefore not the index used by the methods on selected compounds.
long CAPIInstance::TovGetCompoundName(long id, std::string& name, std::string& message)
{
    return Forward("TovGetCompoundName", message, [&] { return tov::TovGetCompoundName(id, name, message); });
}

long CAPIInstance::TovGetCompoundFormula(long id, std::string& formula, std::string& message)
{
    return Forward("TovGetCompoundFormula", message, [&] { return tov::TovGetCompoundFormula(id, formula, message); });
}

long CAPIInstance::TovGetCompoundCASN(long id, std::string& casNumber, std::string& message)
{
    return Forward("TovGetCompoundCASN", message, [&] { return tov::TovGetCompoundCASN(id, casNumber, message); });
}

// The count is meant for choosing k in TovGetCompoundSynonym below. Both take the same id, so the
// pair can be used in a loop over k.
long CAPIInstance::TovGetNumberOfSynonyms(long id, long* count, std::string& message)
{
    return Forward("TovGetNumberOfSynonyms", message, [&] { return tov::TovGetNumberOfSynonyms(id, count, message); });
}

long CAPIInstance::TovGetCompoundSynonym(long id, long k, std::string& synonym, std::string& message)
{
    return Forward("TovGetCompoundSynonym", message,
                   [&] { return tov::TovGetCompoundSynonym(id, k, synonym, message); });
}

// The forwarded function is spelled differently, CompoundDoublePropertyCapeOpen without the Tov
// prefix, while the log keeps this method's own name. Searching the sources for the exported name
// will not find the function. Capacity states the room in values, and written is a separate
// output, so a host can tell how much of the array was filled.
long CAPIInstance::TovCompoundDoublePropertyCAPEOPEN(long pkgHandle, const std::string& compoundName,
                                                     const std::string& identifiers, double* values, long capacity,
                                                     long* written, std::string& message)
{
    return Forward("TovCompoundDoublePropertyCAPEOPEN", message, [&] {
        return tov::CompoundDoublePropertyCapeOpen(pkgHandle, compoundName, identifiers, values, capacity, written,
                                                   message);
    });
}

long CAPIInstance::TovGetCompoundCount(long* count, std::string& message)
{
    return Forward("TovGetCompoundCount", message, [&] { return tov::TovGetCompoundCount(count, message); });
}

long CAPIInstance::TovGetCompoundNames(std::vector<std::string>& names, std::string& message)
{
    return Forward("TovGetCompoundNames", message, [&] { return tov::TovGetCompoundNames(names, message); });
}

// Useful to hosts that keep names in fixed buffers and have to size them first. The method that
// returns a vector of strings needs no such length.
long CAPIInstance::TovGetCompoundNamesMaxLength(long* maxLength, std::string& message)
{
    return Forward("TovGetCompoundNamesMaxLength", message,
                   [&] { return tov::TovGetCompoundNamesMaxLength(maxLength, message); });
}

// The database is chosen for this call by dbIndex, an argument TovGetCompoundNames does not have.
long CAPIInstance::TovGetCompoundNamesFromCriteria(long dbIndex, const std::string& criteria,
                                                   std::vector<std::string>& names, std::string& message)
{
    return Forward("TovGetCompoundNamesFromCriteria", message,
                   [&] { return tov::TovGetCompoundNamesFromCriteria(dbIndex, criteria, names, message); });
}

long CAPIInstance::TovGetSelectedCompoundCount(long pkgHandle, long* count, std::string& message)
{
    return Forward("TovGetSelectedCompoundCount", message,
                   [&] { return tov::TovGetSelectedCompoundCount(pkgHandle, count, message); });
}

long CAPIInstance::TovSelectedCompoundNames(long pkgHandle, std::vector<std::string>& names, std::string& message)
{
    return Forward("TovSelectedCompoundNames", message,
                   [&] { return tov::TovSelectedCompoundNames(pkgHandle, names, message); });
}

// Turns a name into the index that the methods on selected compounds take. The answer holds as
// long as the order of compounds does: TovDeleteCompound, TovExchangeCompound and TovMoveCompound
// are all meant to change it, so look the index up again after one of them.
long CAPIInstance::TovGetCompoundIndexFromName(long pkgHandle, const std::string& name, long* index,
                                               std::string& message)
{
    return Forward("TovGetCompoundIndexFromName", message,
                   [&] { return tov::TovGetCompoundIndexFromName(pkgHandle, name, index, message); });
}

long CAPIInstance::TovAddCompound(long pkgHandle, const std::string& name, std::string& message)
{
    return Forward("TovAddCompound", message, [&] { return tov::TovAddCompound(pkgHandle, name, message); });
}

// The index is tested before Forward is entered. A refused value therefore leaves without reaching
// the delete function, and the host gets TOV_E_INVALIDARG in place of a code from that function.
long CAPIInstance::TovDeleteCompound(long pkgHandle, long index, std::string& message)
{
    // Without this test a 64-bit 4294967298 could be narrowed to 2 further on and delete a
    // compound nobody asked for. A negative or too large index that still fits an int passes here
    // and is left to the called function.
    if (!FitsInt(index, "TovDeleteCompound", "index", message)) return TOV_E_INVALIDARG;
    return Forward("TovDeleteCompound", message, [&] { return tov::TovDeleteCompound(pkgHandle, index, message); });
}

// Both positions are tested with their own argument names, so a refusal can say which of them was
// out of range.
long CAPIInstance::TovExchangeCompound(long pkgHandle, long i, long j, std::string& message)
{
    // The || stops at the first refusal: when i does not fit, j is not looked at and the message
    // concerns i alone. Both must pass before the exchange is tried, so a bad j cannot leave the
    // work half done.
    if (!FitsInt(i, "TovExchangeCompound", "i", message) || !FitsInt(j, "TovExchangeCompound", "j", message))
        return TOV_E_INVALIDARG;
    return Forward("TovExchangeCompound", message, [&] { return tov::TovExchangeCompound(pkgHandle, i, j, message); });
}

// The order is from, then to. They are both longs and both pass the range test in either order, so
// a swap would move the wrong compound without an error from this layer.
long CAPIInstance::TovMoveCompound(long pkgHandle, long from, long to, std::string& message)
{
    if (!FitsInt(from, "TovMoveCompound", "from", message) || !FitsInt(to, "TovMoveCompound", "to", message))
        return TOV_E_INVALIDARG;
    return Forward("TovMoveCompound", message, [&] { return tov::TovMoveCompound(pkgHandle, from, to, message); });
}

long CAPIInstance::TovGetCompoundBufferSize(long pkgHandle, long* size, std::string& message)
{
    return Forward("TovGetCompoundBufferSize", message,
                   [&] { return tov::TovGetCompoundBufferSize(pkgHandle, size, message); });
}

// Takes the new size by value, whereas the getter above needs a pointer to write to. The size is
// not range-checked here.
long CAPIInstance::TovLetCompoundBufferSize(long pkgHandle, long size, std::string& message)
{
    return Forward("TovLetCompoundBufferSize", message,
                   [&] { return tov::TovLetCompoundBufferSize(pkgHandle, size, message); });
}

namespace {

// Packs the six lists into one structure by position: text names and values, integer names and
// values, real names and values. Brace initialisation follows the order of the structure's
// members, so reordering those members changes the meaning here, and among the string lists the
// compiler would not object. The add, edit and clone methods share it, so the order is written
// down once.
tov::GeneralCompoundLists Lists(const std::vector<std::string>& textNames, const std::vector<std::string>& textValues,
                                const std::vector<std::string>& integerNames, const std::vector<long>& integerValues,
                                const std::vector<std::string>& realNames, const std::vector<double>& realValues)
{
    return {textNames, textValues, integerNames, integerValues, realNames, realValues};
}

}  // namespace

// The packed lists are a temporary made inside the lambda. It lives until the forwarded call has
// returned, which is long enough for the callee to read it but not to keep a reference to it.
long CAPIInstance::TovAddGeneralCompound(long pkgHandle, const std::vector<std::string>& textNames,
                                         const std::vector<std::string>& textValues,
                                         const std::vector<std::string>& integerNames,
                                         const std::vector<long>& integerValues,
                                         const std::vector<std::string>& realNames,
                                         const std::vector<double>& realValues, std::string& message)
{
    return Forward("TovAddGeneralCompound", message, [&] {
        return tov::TovAddGeneralCompound(
            pkgHandle, Lists(textNames, textValues, integerNames, integerValues, realNames, realValues), message);
    });
}

// Adds compoundIndex, which says which compound of the package is changed; the six lists have the
// same layout as for adding.
long CAPIInstance::TovEditGeneralCompound(long pkgHandle, long compoundIndex, const std::vector<std::string>& textNames,
                                          const std::vector<std::string>& textValues,
                                          const std::vector<std::string>& integerNames,
                                          const std::vector<long>& integerValues,
                                          const std::vector<std::string>& realNames,
                                          const std::vector<double>& realValues, std::string& message)
{
    return Forward("TovEditGeneralCompound", message, [&] {
        return tov::TovEditGeneralCompound(
            pkgHandle, compoundIndex, Lists(textNames, textValues, integerNames, integerValues, realNames, realValues),
            message);
    });
}

// Starts from the compound called sourceName, with the six lists alongside. The source is given by
// name, while editing above works by index.
long CAPIInstance::TovCloneGeneralCompound(long pkgHandle, const std::string& sourceName,
                                           const std::vector<std::string>& textNames,
                                           const std::vector<std::string>& textValues,
                                           const std::vector<std::string>& integerNames,
                                           const std::vector<long>& integerValues,
                                           const std::vector<std::string>& realNames,
                                           const std::vector<double>& realValues, std::string& message)
{
    return Forward("TovCloneGeneralCompound", message, [&] {
        return tov::TovCloneGeneralCompound(
            pkgHandle, sourceName, Lists(textNames, textValues, integerNames, integerValues, realNames, realValues),
            message);
    });
}

long CAPIInstance::TovGetInteractionParameterMatrixNames(long pkgHandle, std::string& description, std::string& message)
{
    return Forward("TovGetInteractionParameterMatrixNames", message,
                   [&] { return tov::TovGetInteractionParameterMatrixNames(pkgHandle, description, message); });
}

// Takes a package name instead of a handle, so a host can ask before it has added a package.
// TovPkgMatrixForRegression below works the same way.
long CAPIInstance::TovPkgKijNamesNames(const std::string& packageName, std::string& matrixNames, std::string& paneNames,
                                       std::string& message)
{
    return Forward("TovPkgKijNamesNames", message,
                   [&] { return tov::TovPkgKijNamesNames(packageName, matrixNames, paneNames, message); });
}

long CAPIInstance::TovPkgMatrixForRegression(const std::string& packageName, std::string& matrixList,
                                             std::string& message)
{
    return Forward("TovPkgMatrixForRegression", message,
                   [&] { return tov::TovPkgMatrixForRegression(packageName, matrixList, message); });
}

// The number of panes bounds the pane argument of the binary pair methods below. It is asked for
// per matrix, so a count obtained for one matrixName should not be reused for another.
long CAPIInstance::TovGetNumberOfPanes(long pkgHandle, const std::string& matrixName, long& panes, std::string& message)
{
    return Forward("TovGetNumberOfPanes", message,
                   [&] { return tov::TovGetNumberOfPanes(pkgHandle, matrixName, panes, message); });
}

// Shares its parameter list with TovResetInteractionParameters below, yet the two go to different
// functions. Copying one over the other would compile, so check both the literal and the call.
long CAPIInstance::TovResetAijChanged(long pkgHandle, std::string& message)
{
    return Forward("TovResetAijChanged", message, [&] { return tov::TovResetAijChanged(pkgHandle, message); });
}

long CAPIInstance::TovResetInteractionParameters(long pkgHandle, std::string& message)
{
    return Forward("TovResetInteractionParameters", message,
                   [&] { return tov::TovResetInteractionParameters(pkgHandle, message); });
}

long CAPIInstance::TovGetBinaryPairInformation(long pkgHandle, const std::string& matrixName, long i, long j,
                                               std::string& sourceText, std::string& message)
{
    return Forward("TovGetBinaryPairInformation", message,
                   [&] { return tov::TovGetBinaryPairInformation(pkgHandle, matrixName, i, j, sourceText, message); });
}

// One value is addressed by five arguments: package, matrix name, i, j and pane. The last three
// are longs in a row, which the compiler cannot tell apart.
long CAPIInstance::TovGetBinaryPairValue(long pkgHandle, const std::string& matrixName, long i, long j, long pane,
                                         double* value, std::string& message)
{
    return Forward("TovGetBinaryPairValue", message,
                   [&] { return tov::TovGetBinaryPairValue(pkgHandle, matrixName, i, j, pane, value, message); });
}

// Writes at the address TovGetBinaryPairValue reads from: the arguments match up to pane, and then
// value comes by value instead of through a pointer.
long CAPIInstance::TovLetBinaryCoeff(long pkgHandle, const std::string& matrixName, long i, long j, long pane,
                                     double value, std::string& message)
{
    return Forward("TovLetBinaryCoeff", message,
                   [&] { return tov::TovLetBinaryCoeff(pkgHandle, matrixName, i, j, pane, value, message); });
}

// The same as TovLetBinaryCoeff with a text added after the value. TovGetBinaryPairInformation is
// the method with a sourceText output, and it takes no pane.
long CAPIInstance::TovLetBinaryCoeff2(long pkgHandle, const std::string& matrixName, long i, long j, long pane,
                                      double value, const std::string& sourceText, std::string& message)
{
    return Forward("TovLetBinaryCoeff2", message, [&] {
        return tov::TovLetBinaryCoeff2(pkgHandle, matrixName, i, j, pane, value, sourceText, message);
    });
}

// Uses two group numbers and a kind, not a matrix name with i, j and pane. That is why these
// coefficients have their own pair of methods.
long CAPIInstance::TovGetUNIFACCoeff(long pkgHandle, long group1, long group2, long kind, double* value,
                                     std::string& message)
{
    return Forward("TovGetUNIFACCoeff", message,
                   [&] { return tov::TovGetUNIFACCoeff(pkgHandle, group1, group2, kind, value, message); });
}

long CAPIInstance::TovLetUNIFACCoeff(long pkgHandle, long group1, long group2, long kind, double value,
                                     std::string& message)
{
    return Forward("TovLetUNIFACCoeff", message,
                   [&] { return tov::TovLetUNIFACCoeff(pkgHandle, group1, group2, kind, value, message); });
}

// The nested pointers carry no sizes, so nComp and nPanes are the sole statement of how much room
// the host has set up. The host owns the arrays and the strings, and must size them to match these
// two numbers before the call.
long CAPIInstance::TovGetInteractionMatrixAll(long pkgHandle, const std::string& matrixName, double*** values,
                                              std::string** sourceTexts, long nComp, long nPanes, std::string& message)
{
    return Forward("TovGetInteractionMatrixAll", message, [&] {
        return tov::TovGetInteractionMatrixAll(pkgHandle, matrixName, values, sourceTexts, nComp, nPanes, message);
    });
}

// Inserts controlFlag as the second argument, ahead of matrixName, which the reading method above
// does not have. Values is not const even though this is the writing direction, so the type does
// not promise that the host's array stays as it was.
long CAPIInstance::TovLetInteractionMatrixAll(long pkgHandle, long controlFlag, const std::string& matrixName,
                                              double*** values, std::string** sourceTexts, long nComp, long nPanes,
                                              std::string& message)
{
    return Forward("TovLetInteractionMatrixAll", message, [&] {
        return tov::TovLetInteractionMatrixAll(pkgHandle, controlFlag, matrixName, values, sourceTexts, nComp, nPanes,
                                               message);
    });
}

// Takes a file path and a mode instead of arrays, so the data does not pass through this
// interface. The matrix name comes before the path, and both are strings.
long CAPIInstance::TovModifyInteractionMatrix(long pkgHandle, const std::string& matrixName, const std::string& path,
                                              long mode, std::string& message)
{
    return Forward("TovModifyInteractionMatrix", message,
                   [&] { return tov::TovModifyInteractionMatrix(pkgHandle, matrixName, path, mode, message); });
}

long CAPIInstance::TovDatabaseDefaultStructure(long pkgHandle, std::string& structure, std::string& message)
{
    return Forward("TovDatabaseDefaultStructure", message,
                   [&] { return tov::TovDatabaseDefaultStructure(pkgHandle, structure, message); });
}

// The rows are buffers that belong to the host: maxRows says how many there are and rowSize how
// long each is. One rowSize serves for the lot, so it must not exceed the shortest buffer.
long CAPIInstance::TovMakeCustomMenu(const std::string& fieldNames, char** rows, long maxRows, long rowSize,
                                     std::string& message)
{
    return Forward("TovMakeCustomMenu", message,
                   [&] { return tov::TovMakeCustomMenu(fieldNames, rows, maxRows, rowSize, message); });
}

long CAPIInstance::TovWritePureComponentDB(const std::string& path, const std::string& fieldNames, std::string& message)
{
    return Forward("TovWritePureComponentDB", message,
                   [&] { return tov::TovWritePureComponentDB(path, fieldNames, message); });
}

// The arguments are named first and second and have one type, so their order is the whole contract
// at this level. They are passed on in the order received.
long CAPIInstance::TovMakeUserPureComponentDatabase(const std::string& first, const std::string& second,
                                                    std::string& message)
{
    return Forward("TovMakeUserPureComponentDatabase", message,
                   [&] { return tov::TovMakeUserPureComponentDatabase(first, second, message); });
}

// Maps a source list to a target list. Each side has its own count, names, types, amounts and
// keys. Of the arrays, targetAmounts is the one without const and so the one that carries the
// result; the target names and types are inputs the host must fill in beforehand. The two blocks
// have the same argument order, which makes a mixed-up source and target easy to overlook.
long CAPIInstance::TovCompositionMapper(long pkgHandle, long sourceCount, const char* const* sourceNames,
                                        const char* const* sourceTypes, const double* sourceAmounts,
                                        const double* sourceKeys, long targetCount, const char* const* targetNames,
                                        const char* const* targetTypes, double* targetAmounts, const double* targetKeys,
                                        long sortFlag, std::string& message)
{
    return Forward("TovCompositionMapper", message, [&] {
        return tov::TovCompositionMapper(pkgHandle, sourceCount, sourceNames, sourceTypes, sourceAmounts, sourceKeys,
                                         targetCount, targetNames, targetTypes, targetAmounts, targetKeys, sortFlag,
                                         message);
    });
}

// Gives back an object id through objId. Later methods take that id together with the same
// pkgHandle, so the host has to keep both numbers.
long CAPIInstance::TovRegisterObject(long pkgHandle, const std::string& name, long* objId, std::string& message)
{
    return Forward("TovRegisterObject", message,
                   [&] { return tov::TovRegisterObject(pkgHandle, name, objId, message); });
}

long CAPIInstance::TovUnregisterObject(long pkgHandle, long objId, std::string& message)
{
    return Forward("TovUnregisterObject", message, [&] { return tov::TovUnregisterObject(pkgHandle, objId, message); });
}

// Asks whether an id is valid, so wrong ids are expected input here. One outside the int range is
// still refused with TOV_E_INVALIDARG instead of being answered with false.
long CAPIInstance::TovIsValidObjectHandle(long pkgHandle, long objId, bool* isValid, std::string& message)
{
    // On a refusal isValid is not written, so a host must look at the return code before it reads
    // the flag.
    if (!FitsInt(objId, "TovIsValidObjectHandle", "objId", message)) return TOV_E_INVALIDARG;
    return Forward("TovIsValidObjectHandle", message,
                   [&] { return tov::TovIsValidObjectHandle(pkgHandle, objId, isValid, message); });
}

long CAPIInstance::TovObjectGetCount(long pkgHandle, long* count, std::string& message)
{
    return Forward("TovObjectGetCount", message, [&] { return tov::TovObjectGetCount(pkgHandle, count, message); });
}

long CAPIInstance::TovGetObjectName(long pkgHandle, long objId, std::string& name, std::string& message)
{
    return Forward("TovGetObjectName", message, [&] { return tov::TovGetObjectName(pkgHandle, objId, name, message); });
}

// Starting point for walking the objects forwards: the id it stores is what TovObjectGetNext
// takes. TovObjectGetTail and TovObjectGetPrev do the same from the other end.
long CAPIInstance::TovObjectGetHead(long pkgHandle, long* objId, std::string& message)
{
    return Forward("TovObjectGetHead", message, [&] { return tov::TovObjectGetHead(pkgHandle, objId, message); });
}

long CAPIInstance::TovObjectGetTail(long pkgHandle, long* objId, std::string& message)
{
    return Forward("TovObjectGetTail", message, [&] { return tov::TovObjectGetTail(pkgHandle, objId, message); });
}

// One step of a walk. The lock is given up between steps, so another thread may register or remove
// objects meanwhile; a host that needs a stable list has to keep its own threads from doing so.
long CAPIInstance::TovObjectGetNext(long pkgHandle, long objId, long* nextId, std::string& message)
{
    // A refused id leaves nextId unwritten. A loop that ignores the code would go on with the old
    // value and might not end.
    if (!FitsInt(objId, "TovObjectGetNext", "objId", message)) return TOV_E_INVALIDARG;
    return Forward("TovObjectGetNext", message,
                   [&] { return tov::TovObjectGetNext(pkgHandle, objId, nextId, message); });
}

long CAPIInstance::TovObjectGetPrev(long pkgHandle, long objId, long* prevId, std::string& message)
{
    if (!FitsInt(objId, "TovObjectGetPrev", "objId", message)) return TOV_E_INVALIDARG;
    return Forward("TovObjectGetPrev", message,
                   [&] { return tov::TovObjectGetPrev(pkgHandle, objId, prevId, message); });
}

// One objId pointer stands for the object, and pressure precedes temperature. The composition has
// no length in the signature, so the host must supply as many entries as the function expects for
// this package. The unit set comes with the call, unlike the basis methods above, which have none.
long CAPIInstance::TovDefineObject(long pkgHandle, long* objId, long phaseType, double pressure, double temperature,
                                   const double* composition, long unitSetId, std::string& message)
{
    return Forward("TovDefineObject", message, [&] {
        return tov::TovDefineObject(pkgHandle, objId, phaseType, pressure, temperature, composition, unitSetId,
                                    message);
    });
}

// Splits the id into objIdIn by value and objIdOut by pointer, and takes the composition as a
// vector that knows its length. The number of arguments differs from the form above, nine against
// eight, so the two cannot be confused by the compiler.
long CAPIInstance::TovDefineObject(long pkgHandle, long objIdIn, long* objIdOut, long phaseType, double pressure,
                                   double temperature, const std::vector<double>& composition, long unitSetId,
                                   std::string& message)
{
    return Forward("TovDefineObject", message, [&] {
        return tov::TovDefineObject(pkgHandle, objIdIn, objIdOut, phaseType, pressure, temperature, composition,
                                    unitSetId, message);
    });
}

// The engine setting of a single object. The configuration commands near the top also take an
// engine, but together with a package handle and a name, and they go to the record.
long CAPIInstance::TovGetObjectConfigEngine(long pkgHandle, long objId, long& engine, std::string& message)
{
    return Forward("TovGetObjectConfigEngine", message,
                   [&] { return tov::TovGetObjectConfigEngine(pkgHandle, objId, engine, message); });
}

long CAPIInstance::TovLetObjectConfigEngine(long pkgHandle, long objId, long engine, std::string& message)
{
    return Forward("TovLetObjectConfigEngine", message,
                   [&] { return tov::TovLetObjectConfigEngine(pkgHandle, objId, engine, message); });
}

long CAPIInstance::TovGetObjectRootCalculationMethod(long pkgHandle, long objId, long& rootMethod, std::string& message)
{
    return Forward("TovGetObjectRootCalculationMethod", message,
                   [&] { return tov::TovGetObjectRootCalculationMethod(pkgHandle, objId, rootMethod, message); });
}

long CAPIInstance::TovLetObjectRootCalculationMethod(long pkgHandle, long objId, long rootMethod, std::string& message)
{
    return Forward("TovLetObjectRootCalculationMethod", message,
                   [&] { return tov::TovLetObjectRootCalculationMethod(pkgHandle, objId, rootMethod, message); });
}

// Has the same parameters as TovResetCalculatedObjectVariables below but calls another function.
// Swapping them would compile and reset a different set of variables, so treat the two names with
// care.
long CAPIInstance::TovResetAllObjectVariables(long pkgHandle, long objId, std::string& message)
{
    return Forward("TovResetAllObjectVariables", message,
                   [&] { return tov::TovResetAllObjectVariables(pkgHandle, objId, message); });
}

long CAPIInstance::TovResetCalculatedObjectVariables(long pkgHandle, long objId, std::string& message)
{
    return Forward("TovResetCalculatedObjectVariables", message,
                   [&] { return tov::TovResetCalculatedObjectVariables(pkgHandle, objId, message); });
}

// Capacity and keep are neighbouring longs with unrelated meanings: the first belongs to the
// array, the second is a separate argument that the vector form below has as well.
long CAPIInstance::TovGetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, double* values, long capacity,
                                                 long keep, std::string& message)
{
    return Forward("TovGetObjectDoubleArrayValue2", message, [&] {
        return tov::TovGetObjectDoubleArrayValue2(pkgHandle, objId, id, values, capacity, keep, message);
    });
}

long CAPIInstance::TovGetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, std::vector<double>& values,
                                                 long keep, std::string& message)
{
    return Forward("TovGetObjectDoubleArrayValue2", message,
                   [&] { return tov::TovGetObjectDoubleArrayValue2(pkgHandle, objId, id, values, keep, message); });
}

// For writing, the array is const and its number is called count, since it states how many values
// there are to read, not how much room there is.
long CAPIInstance::TovLetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, const double* values, long count,
                                                 std::string& message)
{
    return Forward("TovLetObjectDoubleArrayValue2", message,
                   [&] { return tov::TovLetObjectDoubleArrayValue2(pkgHandle, objId, id, values, count, message); });
}

long CAPIInstance::TovLetObjectDoubleArrayValue2(long pkgHandle, long objId, long id, const std::vector<double>& values,
                                                 std::string& message)
{
    return Forward("TovLetObjectDoubleArrayValue2", message,
                   [&] { return tov::TovLetObjectDoubleArrayValue2(pkgHandle, objId, id, values, message); });
}

// The arguments fall into groups: which phases to expect, the objects, their fractions, then n
// with ids and values. The single n applies to both ids and values, so the two arrays must be
// equally long. The arrays phaseObjs and phaseFractions have no count of their own.
long CAPIInstance::TovGetMultipleBulkObjectDoubleValues(long pkgHandle, long liqCount, long withSolid, long othersCount,
                                                        long feedObj, const long* phaseObjs,
                                                        const double* phaseFractions, long n, const long* ids,
                                                        double* values, long unitSetId, std::string& message)
{
    return Forward("TovGetMultipleBulkObjectDoubleValues", message, [&] {
        return tov::TovGetMultipleBulkObjectDoubleValues(pkgHandle, liqCount, withSolid, othersCount, feedObj,
                                                         phaseObjs, phaseFractions, n, ids, values, unitSetId, message);
    });
}

// Drops n, since the id vector has its own length, and takes the values as a non-const reference.
// The phase fractions are const here as in the array form: they are an input, whereas the flash
// methods further down write theirs.
long CAPIInstance::TovGetMultipleBulkObjectDoubleValues(long pkgHandle, long liqCount, long withSolid, long othersCount,
                                                        long feedObj, const std::vector<long>& phaseObjs,
                                                        const std::vector<double>& phaseFractions,
                                                        const std::vector<long>& ids, std::vector<double>& values,
                                                        long unitSetId, std::string& message)
{
    return Forward("TovGetMultipleBulkObjectDoubleValues", message, [&] {
        return tov::TovGetMultipleBulkObjectDoubleValues(pkgHandle, liqCount, withSolid, othersCount, feedObj,
                                                         phaseObjs, phaseFractions, ids, values, unitSetId, message);
    });
}

long CAPIInstance::TovGetObjectPropertyCount(long* count, std::string& message)
{
    return Forward("TovGetObjectPropertyCount", message,
                   [&] { return tov::TovGetObjectPropertyCount(count, message); });
}

// Fills three lists in one locked call. Entries that belong together can be matched by position
// only within one result, so do not combine lists from separate calls.
long CAPIInstance::TovGetObjectPropertyTable(std::vector<long>& ids, std::vector<std::string>& names,
                                             std::vector<std::string>& descriptions, std::string& message)
{
    return Forward("TovGetObjectPropertyTable", message,
                   [&] { return tov::TovGetObjectPropertyTable(ids, names, descriptions, message); });
}

// Adds a units list and, in front, the unitSetDefId that selects them. The order ids, names,
// descriptions is unchanged from the method above.
long CAPIInstance::TovGetObjectPropertyTableWithUnit(long unitSetDefId, std::vector<long>& ids,
                                                     std::vector<std::string>& names,
                                                     std::vector<std::string>& descriptions,
                                                     std::vector<std::string>& units, std::string& message)
{
    return Forward("TovGetObjectPropertyTableWithUnit", message, [&] {
        return tov::TovGetObjectPropertyTableWithUnit(unitSetDefId, ids, names, descriptions, units, message);
    });
}

// What comes back is a numeric id for the name, not a property's value. TovGetObjectPropertyName
// goes the other way, from id to name.
long CAPIInstance::TovGetObjectPropertyValue(const std::string& name, long* id, std::string& message)
{
    return Forward("TovGetObjectPropertyValue", message,
                   [&] { return tov::TovGetObjectPropertyValue(name, id, message); });
}

long CAPIInstance::TovGetObjectPropertyName(long id, std::string& name, std::string& message)
{
    return Forward("TovGetObjectPropertyName", message,
                   [&] { return tov::TovGetObjectPropertyName(id, name, message); });
}

long CAPIInstance::TovGetObjectVarUnitSetDefId(long id, long* unitTypeId, std::string& message)
{
    return Forward("TovGetObjectVarUnitSetDefId", message,
                   [&] { return tov::TovGetObjectVarUnitSetDefId(id, unitTypeId, message); });
}

// Fetches several values of one object at a time. Ids and values share the length n, and with
// unitSetId the host says in which unit set it wants the numbers.
long CAPIInstance::TovGetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, long n, const long* ids,
                                                            double* values, long unitSetId, std::string& message)
{
    return Forward("TovGetMultipleObjectDoubleValuesWithUnit", message, [&] {
        return tov::TovGetMultipleObjectDoubleValuesWithUnit(pkgHandle, objId, n, ids, values, unitSetId, message);
    });
}

long CAPIInstance::TovGetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, const std::vector<long>& ids,
                                                            std::vector<double>& values, long unitSetId,
                                                            std::string& message)
{
    return Forward("TovGetMultipleObjectDoubleValuesWithUnit", message, [&] {
        return tov::TovGetMultipleObjectDoubleValuesWithUnit(pkgHandle, objId, ids, values, unitSetId, message);
    });
}

// The writing counterpart: values becomes const, and the order of the other arguments is the same
// as for reading. Reading and writing with the same unitSetId keeps both directions in one set of
// units.
long CAPIInstance::TovLetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, long n, const long* ids,
                                                            const double* values, long unitSetId, std::string& message)
{
    return Forward("TovLetMultipleObjectDoubleValuesWithUnit", message, [&] {
        return tov::TovLetMultipleObjectDoubleValuesWithUnit(pkgHandle, objId, n, ids, values, unitSetId, message);
    });
}

long CAPIInstance::TovLetMultipleObjectDoubleValuesWithUnit(long pkgHandle, long objId, const std::vector<long>& ids,
                                                            const std::vector<double>& values, long unitSetId,
                                                            std::string& message)
{
    return Forward("TovLetMultipleObjectDoubleValuesWithUnit", message, [&] {
        return tov::TovLetMultipleObjectDoubleValuesWithUnit(pkgHandle, objId, ids, values, unitSetId, message);
    });
}

// The property is named by text and the result is a single double. TovGetObjectDoubleArrayValuedT
// further down takes a numeric id and fills a vector, so the two are not interchangeable even for
// the same object.
long CAPIInstance::TovGetObjectDoubleValuedT(long pkgHandle, long objId, const std::string& property, double* value,
                                             std::string& message)
{
    return Forward("TovGetObjectDoubleValuedT", message,
                   [&] { return tov::TovGetObjectDoubleValuedT(pkgHandle, objId, property, value, message); });
}

long CAPIInstance::TovGetObjectDoubleValuedP(long pkgHandle, long objId, const std::string& property, double* value,
                                             std::string& message)
{
    return Forward("TovGetObjectDoubleValuedP", message,
                   [&] { return tov::TovGetObjectDoubleValuedP(pkgHandle, objId, property, value, message); });
}

// Takes pressure before temperature. There are four result arrays, lnPhi and three derivative
// arrays, and one size for the call. Flags is passed on untouched.
long CAPIInstance::TovGetFugacityCoeff(long pkgHandle, long flags, double pressure, double temperature, long phaseType,
                                       const double* composition, double* lnPhi, double* dLnPhidT, double* dLnPhidP,
                                       double* dLnPhidN, long size, std::string& message)
{
    // The phase type is the argument tested here; flags and size go on as longs without a test in
    // this layer. If it is refused, none of the result arrays has been written.
    if (!FitsInt(phaseType, "TovGetFugacityCoeff", "phaseType", message)) return TOV_E_INVALIDARG;
    return Forward("TovGetFugacityCoeff", message, [&] {
        return tov::TovGetFugacityCoeff(pkgHandle, flags, pressure, temperature, phaseType, composition, lnPhi,
                                        dLnPhidT, dLnPhidP, dLnPhidN, size, message);
    });
}

// Has twelve arguments like the array form, so the types alone choose between them. Composition is
// a non-const vector here, though a const pointer above: a host cannot pass a temporary or a const
// vector. Size is still an argument even though the vectors have lengths.
long CAPIInstance::TovGetFugacityCoeff(long pkgHandle, long flags, double pressure, double temperature, long phaseType,
                                       std::vector<double>& composition, std::vector<double>& lnPhi,
                                       std::vector<double>& dLnPhidT, std::vector<double>& dLnPhidP,
                                       std::vector<double>& dLnPhidN, long size, std::string& message)
{
    // The same refusal as in the array form has to be repeated, because the two overloads do not
    // call each other.
    if (!FitsInt(phaseType, "TovGetFugacityCoeff", "phaseType", message)) return TOV_E_INVALIDARG;
    return Forward("TovGetFugacityCoeff", message, [&] {
        return tov::TovGetFugacityCoeff(pkgHandle, flags, pressure, temperature, phaseType, composition, lnPhi,
                                        dLnPhidT, dLnPhidP, dLnPhidN, size, message);
    });
}

long CAPIInstance::TovGetObjectDoubleArrayValuedT(long pkgHandle, long objId, long id, std::vector<double>& values,
                                                  std::string& message)
{
    return Forward("TovGetObjectDoubleArrayValuedT", message,
                   [&] { return tov::TovGetObjectDoubleArrayValuedT(pkgHandle, objId, id, values, message); });
}

long CAPIInstance::TovGetObjectDoubleArrayValuedP(long pkgHandle, long objId, long id, std::vector<double>& values,
                                                  std::string& message)
{
    return Forward("TovGetObjectDoubleArrayValuedP", message,
                   [&] { return tov::TovGetObjectDoubleArrayValuedP(pkgHandle, objId, id, values, message); });
}

// Another pair with unequal names: the function called is tov::PhaseBlendRule, without the Tov
// prefix. Rule is a pointer and parameters is not const, so both may be written to as well as
// read, and count tells the length of parameters.
long CAPIInstance::TovPhaseBlendRule(long pkgHandle, long id, long* rule, long count, double* parameters,
                                     std::string& message)
{
    return Forward("TovPhaseBlendRule", message,
                   [&] { return tov::PhaseBlendRule(pkgHandle, id, rule, count, parameters, message); });
}

// Seven longs stand in a row at the front, from pkgHandle to feedObj. The compiler accepts them in
// any order, so compare the call with the signature one by one when editing. PhaseFracs and
// propValues are writable, while phaseObjs and propIds are inputs.
long CAPIInstance::TovEquilibriumObjectFlashWithProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                                      long withSolid, long othersCount, long feedObj,
                                                      const long* phaseObjs, double* phaseFracs, long nProps,
                                                      const long* propIds, double* propValues, long unitSetId,
                                                      std::string& message)
{
    return Forward("TovEquilibriumObjectFlashWithProps", message, [&] {
        return tov::TovEquilibriumObjectFlashWithProps(pkgHandle, initFromInput, flashType, liqCount, withSolid,
                                                       othersCount, feedObj, phaseObjs, phaseFracs, nProps, propIds,
                                                       propValues, unitSetId, message);
    });
}

// Has fourteen arguments, as many as the array form, but differs in kind: vapourFraction is a
// separate double passed by value, and nProps is gone. Since it is by value, a changed vapour
// fraction cannot come back through it; phaseFracs is the parameter that can carry results.
long CAPIInstance::TovEquilibriumObjectFlashWithProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                                      long withSolid, long othersCount, long feedObj,
                                                      const std::vector<long>& phaseObjs, double vapourFraction,
                                                      std::vector<double>& phaseFracs, const std::vector<long>& propIds,
                                                      std::vector<double>& propValues, long unitSetId,
                                                      std::string& message)
{
    return Forward("TovEquilibriumObjectFlashWithProps", message, [&] {
        return tov::TovEquilibriumObjectFlashWithProps(pkgHandle, initFromInput, flashType, liqCount, withSolid,
                                                       othersCount, feedObj, phaseObjs, vapourFraction, phaseFracs,
                                                       propIds, propValues, unitSetId, message);
    });
}

// One setter for numeric flash settings, chosen by id. The value is a double for each id, so a
// setting that is really a switch or a count also travels as a double.
long CAPIInstance::TovLetFlashSetting(long pkgHandle, long id, double value, std::string& message)
{
    return Forward("TovLetFlashSetting", message,
                   [&] { return tov::TovLetFlashSetting(pkgHandle, id, value, message); });
}

long CAPIInstance::TovGetFlashVersion(long pkgHandle, long kind, long* version, std::string& message)
{
    return Forward("TovGetFlashVersion", message,
                   [&] { return tov::TovGetFlashVersion(pkgHandle, kind, version, message); });
}

// Kind selects which flash is meant and version is the new number. They are adjacent longs in the
// same order as in the getter above, where version is a pointer and so cannot be swapped by
// accident.
long CAPIInstance::TovLetFlashVersion(long pkgHandle, long kind, long version, std::string& message)
{
    return Forward("TovLetFlashVersion", message,
                   [&] { return tov::TovLetFlashVersion(pkgHandle, kind, version, message); });
}

// Registers one rule described by seven values after the handle. The text name comes between
// phaseB and threshold, and separates the four longs from the double.
long CAPIInstance::TovAddPhaseIdentifierRule(long pkgHandle, long useCount, long kind, long phaseA, long phaseB,
                                             const std::string& name, double threshold, std::string& message)
{
    return Forward("TovAddPhaseIdentifierRule", message, [&] {
        return tov::TovAddPhaseIdentifierRule(pkgHandle, useCount, kind, phaseA, phaseB, name, threshold, message);
    });
}

// Leaves out initFromInput and unitSetId, so six longs lead instead of seven. Values is const: the
// properties are an input here, whereas the flashes that return properties have a writable
// propValues.
long CAPIInstance::TovEquilibriumFlash(long pkgHandle, long flashType, long liqCount, long withSolid, long othersCount,
                                       long feedObj, const long* phaseObjs, double* phaseFracs, long count,
                                       const long* ids, const double* values, std::string& message)
{
    return Forward("TovEquilibriumFlash", message, [&] {
        return tov::TovEquilibriumFlash(pkgHandle, flashType, liqCount, withSolid, othersCount, feedObj, phaseObjs,
                                        phaseFracs, count, ids, values, message);
    });
}

// Its parameter list equals that of TovEquilibriumObjectFlashWithProps, and only the function
// called differs. What the host has to allow for in propValues can therefore not be read from the
// types; do not reuse a buffer sized for the other method unchecked.
long CAPIInstance::TovEquilibriumObjectFlashWithPhaseProps(long pkgHandle, long initFromInput, long flashType,
                                                           long liqCount, long withSolid, long othersCount,
                                                           long feedObj, const long* phaseObjs, double* phaseFracs,
                                                           long nProps, const long* propIds, double* propValues,
                                                           long unitSetId, std::string& message)
{
    return Forward("TovEquilibriumObjectFlashWithPhaseProps", message, [&] {
        return tov::TovEquilibriumObjectFlashWithPhaseProps(pkgHandle, initFromInput, flashType, liqCount, withSolid,
                                                            othersCount, feedObj, phaseObjs, phaseFracs, nProps,
                                                            propIds, propValues, unitSetId, message);
    });
}

// The vector form differs from its array form in the same way as for
// TovEquilibriumObjectFlashWithProps: vapourFraction is added by value and the property count is
// left to the vector.
long CAPIInstance::TovEquilibriumObjectFlashWithPhaseProps(
    long pkgHandle, long initFromInput, long flashType, long liqCount, long withSolid, long othersCount, long feedObj,
    const std::vector<long>& phaseObjs, double vapourFraction, std::vector<double>& phaseFracs,
    const std::vector<long>& propIds, std::vector<double>& propValues, long unitSetId, std::string& message)
{
    return Forward("TovEquilibriumObjectFlashWithPhaseProps", message, [&] {
        return tov::TovEquilibriumObjectFlashWithPhaseProps(pkgHandle, initFromInput, flashType, liqCount, withSolid,
                                                            othersCount, feedObj, phaseObjs, vapourFraction, phaseFracs,
                                                            propIds, propValues, unitSetId, message);
    });
}

// No count is passed for any of the arrays, so their lengths must be known to both sides from the
// package. Formulas and flags are writable while amounts and the three energy arrays are const.
// Results can also come back in totals and in phaseAmounts, an array of pointers the host has to
// set up.
long CAPIInstance::TovMinimizeGibbs(long pkgHandle, long feedObj, const long* phaseObjs, char** formulas, long* flags,
                                    const double* amounts, const double* solidG, const double* liquidG,
                                    const double* gasG, double T, double P, long equilibMethod, double* totals,
                                    double** phaseAmounts, std::string& message)
{
    return Forward("TovMinimizeGibbs", message, [&] {
        return tov::TovMinimizeGibbs(pkgHandle, feedObj, phaseObjs, formulas, flags, amounts, solidG, liquidG, gasG, T,
                                     P, equilibMethod, totals, phaseAmounts, message);
    });
}

// The product comes first and the two inputs after it. TovSplitObject below starts with its feed
// instead, so in both methods the second argument is the object that stands alone.
long CAPIInstance::TovMixTwoObjects(long pkgHandle, long product, long first, long second, double fraction, long n,
                                    const long* ids, std::string& message)
{
    return Forward("TovMixTwoObjects", message,
                   [&] { return tov::TovMixTwoObjects(pkgHandle, product, first, second, fraction, n, ids, message); });
}

long CAPIInstance::TovMixTwoObjects(long pkgHandle, long product, long first, long second, double fraction,
                                    const std::vector<long>& ids, std::string& message)
{
    return Forward("TovMixTwoObjects", message,
                   [&] { return tov::TovMixTwoObjects(pkgHandle, product, first, second, fraction, ids, message); });
}

// Mode is passed along with the values, and firstFraction is a single output. The array form gives
// no length for values.
long CAPIInstance::TovSplitObject(long pkgHandle, long feed, long first, long second, const double* values, long mode,
                                  double* firstFraction, std::string& message)
{
    return Forward("TovSplitObject", message, [&] {
        return tov::TovSplitObject(pkgHandle, feed, first, second, values, mode, firstFraction, message);
    });
}

// Differs from the array form in the type of values and nothing else, so a change to one list of
// arguments should be made in both.
long CAPIInstance::TovSplitObject(long pkgHandle, long feed, long first, long second, const std::vector<double>& values,
                                  long mode, double* firstFraction, std::string& message)
{
    return Forward("TovSplitObject", message, [&] {
        return tov::TovSplitObject(pkgHandle, feed, first, second, values, mode, firstFraction, message);
    });
}

long CAPIInstance::TovGetRxnCount(long pkgHandle, long* count, std::string& message)
{
    return Forward("TovGetRxnCount", message, [&] { return tov::TovGetRxnCount(pkgHandle, count, message); });
}

// The count states the number of coefficients that follow. The vector form below needs none, and
// both are logged under one name.
long CAPIInstance::TovSetRxnCoeffs(long pkgHandle, long id, long count, const double* coefficients,
                                   std::string& message)
{
    return Forward("TovSetRxnCoeffs", message,
                   [&] { return tov::TovSetRxnCoeffs(pkgHandle, id, count, coefficients, message); });
}

long CAPIInstance::TovSetRxnCoeffs(long pkgHandle, long id, const std::vector<double>& coefficients,
                                   std::string& message)
{
    return Forward("TovSetRxnCoeffs", message,
                   [&] { return tov::TovSetRxnCoeffs(pkgHandle, id, coefficients, message); });
}

long CAPIInstance::TovGetRxnCoeffs(long pkgHandle, long id, std::vector<double>& coefficients, std::string& message)
{
    return Forward("TovGetRxnCoeffs", message,
                   [&] { return tov::TovGetRxnCoeffs(pkgHandle, id, coefficients, message); });
}

// Here count is a pointer, whereas TovSetRxnCoeffs takes it by value, so the function can report a
// number back through it. The vector form above lets the vector say how many there are.
long CAPIInstance::TovGetRxnCoeffs(long pkgHandle, long id, long* count, double* coefficients, std::string& message)
{
    return Forward("TovGetRxnCoeffs", message,
                   [&] { return tov::TovGetRxnCoeffs(pkgHandle, id, count, coefficients, message); });
}

long CAPIInstance::TovGetRxnDesc(long pkgHandle, long id, std::string& description, std::string& message)
{
    return Forward("TovGetRxnDesc", message, [&] { return tov::TovGetRxnDesc(pkgHandle, id, description, message); });
}

// The total is passed by pointer and may be changed by the call; reactorArgument is by value and
// cannot be. The object is given by id, so a result concerning it stays in the library until it is
// read through the object methods.
long CAPIInstance::TovReactObject(long pkgHandle, long objId, double* totalMoles, double reactorArgument,
                                  std::string& message)
{
    return Forward("TovReactObject", message,
                   [&] { return tov::TovReactObject(pkgHandle, objId, totalMoles, reactorArgument, message); });
}

// Takes neither property ids nor a unit set, and adds totalMoles as a pointer. A host that wants
// properties of the phases has to ask for them afterwards with a separate call.
long CAPIInstance::TovEquilibriumObjectRxnFlash(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                                long withSolid, long othersCount, long feedObj, const long* phaseObjs,
                                                double* phaseFracs, double* totalMoles, std::string& message)
{
    return Forward("TovEquilibriumObjectRxnFlash", message, [&] {
        return tov::TovEquilibriumObjectRxnFlash(pkgHandle, initFromInput, flashType, liqCount, withSolid, othersCount,
                                                 feedObj, phaseObjs, phaseFracs, totalMoles, message);
    });
}

// Twelve arguments against eleven: the extra one is vapourFraction, passed by value ahead of
// phaseFracs. TotalMoles remains a pointer in this form too.
long CAPIInstance::TovEquilibriumObjectRxnFlash(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                                long withSolid, long othersCount, long feedObj,
                                                const std::vector<long>& phaseObjs, double vapourFraction,
                                                std::vector<double>& phaseFracs, double* totalMoles,
                                                std::string& message)
{
    return Forward("TovEquilibriumObjectRxnFlash", message, [&] {
        return tov::TovEquilibriumObjectRxnFlash(pkgHandle, initFromInput, flashType, liqCount, withSolid, othersCount,
                                                 feedObj, phaseObjs, vapourFraction, phaseFracs, totalMoles, message);
    });
}

// There is no parameter for fractions or properties, and phaseObjs is const. Apart from the code
// and the message, a result can reach the host only through the objects themselves.
long CAPIInstance::TovTestFlash(long pkgHandle, long initFromInput, long flashType, long liqCount, long withSolid,
                                long othersCount, long feedObj, const long* phaseObjs, std::string& message)
{
    return Forward("TovTestFlash", message, [&] {
        return tov::TovTestFlash(pkgHandle, initFromInput, flashType, liqCount, withSolid, othersCount, feedObj,
                                 phaseObjs, message);
    });
}

// ItemsPerPoint and maxPoints are pointers here, so the function can write to both. Points is one
// flat array, and a host needs itemsPerPoint to find where one point ends: with 4 items per point,
// the third point would start at entry 8.
long CAPIInstance::TovEnvelop(long pkgHandle, long feedObj, long setPCount, const double* setPValues,
                              double vapPhaseFrac, long* itemsPerPoint, long* maxPoints, double* points,
                              std::string& message)
{
    return Forward("TovEnvelop", message, [&] {
        return tov::TovEnvelop(pkgHandle, feedObj, setPCount, setPValues, vapPhaseFrac, itemsPerPoint, maxPoints,
                               points, message);
    });
}

// The tail of the list is ordered differently from the array form: maxPoints by value, then
// points, then itemsPerPoint last. It also has no way to report a changed maxPoints; the length of
// points is what tells how much came back.
long CAPIInstance::TovEnvelop(long pkgHandle, long feedObj, const std::vector<double>& pressures, double vapPhaseFrac,
                              long maxPoints, std::vector<double>& points, long* itemsPerPoint, std::string& message)
{
    return Forward("TovEnvelop", message, [&] {
        return tov::TovEnvelop(pkgHandle, feedObj, pressures, vapPhaseFrac, maxPoints, points, itemsPerPoint, message);
    });
}

// The three result arrays share nPoints as their stated length, so the host must give each of them
// that much room. Start and end are neighbouring doubles and are passed on in the order given.
long CAPIInstance::TovGibbsCurve(long pkgHandle, long first, long second, long nPoints, double start, double end,
                                 double* x, double* vapour, double* liquid, std::string& message)
{
    return Forward("TovGibbsCurve", message, [&] {
        return tov::TovGibbsCurve(pkgHandle, first, second, nPoints, start, end, x, vapour, liquid, message);
    });
}

// Six longs follow pkgHandle, ending with nPoints, and five writable arrays close the list. Each
// array is passed as a bare pointer, with nPoints as the length the signature offers for them.
long CAPIInstance::TovXYCurve(long pkgHandle, long mode, long flashKind, long compound, long first, long second,
                              long nPoints, double start, double end, double* x, double* y, double* xMass,
                              double* yMass, double* value, std::string& message)
{
    return Forward("TovXYCurve", message, [&] {
        return tov::TovXYCurve(pkgHandle, mode, flashKind, compound, first, second, nPoints, start, end, x, y, xMass,
                               yMass, value, message);
    });
}

// Both results are pointers, pressure before temperature. Reserved is accepted and forwarded
// without being looked at here.
long CAPIInstance::TovCriticalPoint(long pkgHandle, long flags, long reserved, const double* composition,
                                    double* pressure, double* temperature, long unitSetId, std::string& message)
{
    return Forward("TovCriticalPoint", message, [&] {
        return tov::TovCriticalPoint(pkgHandle, flags, reserved, composition, pressure, temperature, unitSetId,
                                     message);
    });
}

// Places volume between pressure and temperature. When code is copied from TovCriticalPoint above,
// the temperature pointer must move up by one place or it would receive the volume.
long CAPIInstance::TovSpinodalPoint(long pkgHandle, long flags, long reserved, const double* composition,
                                    double* pressure, double* volume, double* temperature, long unitSetId,
                                    std::string& message)
{
    return Forward("TovSpinodalPoint", message, [&] {
        return tov::TovSpinodalPoint(pkgHandle, flags, reserved, composition, pressure, volume, temperature, unitSetId,
                                     message);
    });
}

// The results are four vectors, with codes as a long for the points beside the three doubles. Note
// that step, a double, comes before reserved; a long passed in its place would be converted
// silently.
long CAPIInstance::TovSpinodalCurve(long pkgHandle, long flags, double step, long reserved, const double* composition,
                                    long maxPoints, std::vector<double>& pressures, std::vector<double>& volumes,
                                    std::vector<double>& temperatures, std::vector<long>& codes, long unitSetId,
                                    std::string& message)
{
    return Forward("TovSpinodalCurve", message, [&] {
        return tov::TovSpinodalCurve(pkgHandle, flags, step, reserved, composition, maxPoints, pressures, volumes,
                                     temperatures, codes, unitSetId, message);
    });
}

// Returns to the record, and so does KYRFlash3 below; neither has a counterpart called in tov
// here. Result and status are separate texts, and the message is a third, so a host has three
// places to read besides the code.
long CAPIInstance::TovSpecialProperties(long pkgHandle, long feedObj, const std::string& command, std::string& result,
                                        std::string& status, std::string& message)
{
    return Forward("TovSpecialProperties", message,
                   [&] { return record_->TovSpecialProperties(pkgHandle, feedObj, command, result, status, message); });
}

// The two output texts come ahead of the arrays, unlike in the other flash methods. Count applies
// to ids and values as far as the order of the arguments shows, with kind between count and ids.
// The last four arrays are writable and have no length of their own.
long CAPIInstance::KYRFlash3(long pkgHandle, long feedObj, std::string& result, std::string& status,
                             const long* objects, double* fractions, long count, long kind, const long* ids,
                             double* values, double* vapour, double* liquid1, double* liquid2, double* liquid3,
                             std::string& message)
{
    return Forward("KYRFlash3", message, [&] {
        return record_->KYRFlash3(pkgHandle, feedObj, result, status, objects, fractions, count, kind, ids, values,
                                  vapour, liquid1, liquid2, liquid3, message);
    });
}

// Through the C export of the version the arguments need, whose argument
// rules it shares; the thread's last message and code stay as they were.
long CAPIInstance::TovTrayTowerEfficiency(
    const std::string& command, char** compoundIds, char** trayMessages, const long* messageLength,
    const long* trayCount, const long* compoundCount, const long* trayActive, const double* trayDiameter,
    const double* weirLength, const double* weirHeight, const double* temperature, const double* pressure,
    const double* liquidFlow, const double* vapourFlow, const double* feedFlow, const double* liquidDensity,
    const double* vapourDensity, const double* liquidMolarMass, const double* vapourMolarMass,
    const double* liquidViscosity, const double* spareTrayValues1, const double* spareTrayValues2,
    double** liquidFractions, double** vapourFractions, double** kValues, double** feedFractions,
    const double* spareValues, double** efficiencies, const double* h2sFactor, const double* co2Factor,
    const long* passCount, const double* activeArea, const double* downcomerArea, std::string& message)
{
    // Taken directly because this method does not go through Forward. The C exports called below
    // take the same lock, so it has to admit a thread that already holds it. Holding it here makes
    // saving, calling and restoring one uninterrupted turn.
    const tov::ExportLock lock;
    // Copied before the export runs, because the export reports through LastMessage and would
    // overwrite it. A host that mixes C calls with this class still finds the text of its last C
    // call afterwards.
    const std::string savedMessage = LastMessage;
    const long savedCode = LastReturnCode;
    // Starts as a failure, so an export that returned without storing a code would be reported as
    // failed and not as a success.
    long code = TOV_E_FAIL;
    // Tests the arguments of the largest version first. If activeArea and h2sFactor are both
    // given, the smaller test would also match, but version 1 has no place for activeArea and
    // would drop it. One non-null pointer is enough: with activeArea alone, version 2 is called
    // and gets null for the other four optional arguments. With h2sFactor alone, version 1 runs
    // with a null co2Factor. With none of the five, the base export is called, so its rules apply.
    // The leading :: is needed because this method hides the export of the same name.
    if (passCount != nullptr || activeArea != nullptr || downcomerArea != nullptr) {
        ::TovTrayTowerEfficiency2(command.c_str(), compoundIds, trayMessages, messageLength, trayCount, compoundCount,
                                  trayActive, trayDiameter, weirLength, weirHeight, temperature, pressure, liquidFlow,
                                  vapourFlow, feedFlow, liquidDensity, vapourDensity, liquidMolarMass, vapourMolarMass,
                                  liquidViscosity, spareTrayValues1, spareTrayValues2, liquidFractions, vapourFractions,
                                  kValues, feedFractions, spareValues, efficiencies, h2sFactor, co2Factor, passCount,
                                  activeArea, downcomerArea, &code);
    } else if (h2sFactor != nullptr || co2Factor != nullptr) {
        ::TovTrayTowerEfficiency1(command.c_str(), compoundIds, trayMessages, messageLength, trayCount, compoundCount,
                                  trayActive, trayDiameter, weirLength, weirHeight, temperature, pressure, liquidFlow,
                                  vapourFlow, feedFlow, liquidDensity, vapourDensity, liquidMolarMass, vapourMolarMass,
                                  liquidViscosity, spareTrayValues1, spareTrayValues2, liquidFractions, vapourFractions,
                                  kValues, feedFractions, spareValues, efficiencies, h2sFactor, co2Factor, &code);
    } else {
        ::TovTrayTowerEfficiency(command.c_str(), compoundIds, trayMessages, messageLength, trayCount, compoundCount,
                                 trayActive, trayDiameter, weirLength, weirHeight, temperature, pressure, liquidFlow,
                                 vapourFlow, feedFlow, liquidDensity, vapourDensity, liquidMolarMass, vapourMolarMass,
                                 liquidViscosity, spareTrayValues1, spareTrayValues2, liquidFractions, vapourFractions,
                                 kValues, feedFractions, spareValues, efficiencies, &code);
    }
    // The export's text must be copied out before the next line puts the old one back; in the
    // other order the host would receive the message of an earlier call.
    message = LastMessage;
    LastMessage = savedMessage;
    // Restored together with the text, so that the saved message and code still belong to the same
    // earlier call.
    LastReturnCode = savedCode;
    // The code comes from the local variable that the export filled, so restoring LastReturnCode
    // does not affect it.
    return code;
}

// The host supplies two arrays of buffers, one for names and one for descriptions, with a common
// count and a separate size for each kind. The sizes come from TovTrayTowerEfficiencyStringSizes
// below, which should be called first.
long CAPIInstance::TovTrayTowerEfficiencyMethods(char** names, char** descriptions, long count, long nameSize,
                                                 long descriptionSize, std::string& message)
{
    return Forward("TovTrayTowerEfficiencyMethods", message, [&] {
        return record_->TovTrayTowerEfficiencyMethods(names, descriptions, count, nameSize, descriptionSize, message);
    });
}

// Gives the three numbers in the order nameSize, descriptionSize, methodCount. The method above
// wants the count first and the sizes after it, so they cannot be passed on in the order they were
// received.
long CAPIInstance::TovTrayTowerEfficiencyStringSizes(long& nameSize, long& descriptionSize, long& methodCount,
                                                     std::string& message)
{
    return Forward("TovTrayTowerEfficiencyStringSizes", message, [&] {
        return record_->TovTrayTowerEfficiencyStringSizes(nameSize, descriptionSize, methodCount, message);
    });
}

// One entry point for many operations: the command string says what to do, text and status bring
// back the answer. This layer does not look at the command, so new commands need no change here.
long CAPIInstance::TovOil(long handle, const std::string& command, std::string& text, std::string& status,
                          std::string& message)
{
    return Forward("TovOil", message, [&] { return record_->TovOil(handle, command, text, status, message); });
}

long CAPIInstance::TovGetUserDistributionNames(long handle, std::string& text, std::string& message)
{
    return Forward("TovGetUserDistributionNames", message,
                   [&] { return record_->TovGetUserDistributionNames(handle, text, message); });
}

// The output text stands before the three selecting strings. Oil, assay and property are const,
// which keeps a host from losing an input but not from passing them in the wrong order.
long CAPIInstance::TovGetUserDistributionData(long handle, std::string& text, const std::string& oil,
                                              const std::string& assay, const std::string& property,
                                              std::string& message)
{
    return Forward("TovGetUserDistributionData", message,
                   [&] { return record_->TovGetUserDistributionData(handle, text, oil, assay, property, message); });
}

long CAPIInstance::TovGetUserDistributionIndexes(long handle, std::string& text, const std::string& oil,
                                                 const std::string& assay, const std::string& property,
                                                 std::string& message)
{
    return Forward("TovGetUserDistributionIndexes", message,
                   [&] { return record_->TovGetUserDistributionIndexes(handle, text, oil, assay, property, message); });
}

// Result, an output, comes before the inputs, and amounts has no length in the signature. Total is
// handed over by the host instead of being summed here, so it must match the amounts.
long CAPIInstance::TovCalculateUserDistribution(long handle, double& result, const double* amounts, double total,
                                                const std::string& oil, const std::string& assay,
                                                const std::string& property, std::string& message)
{
    return Forward("TovCalculateUserDistribution", message, [&] {
        return record_->TovCalculateUserDistribution(handle, result, amounts, total, oil, assay, property, message);
    });
}

// Value comes before compoundIndex. A double and a long convert into each other without an error,
// so a swapped pair would compile and edit the wrong entry.
long CAPIInstance::TovEditUserDistribution(long handle, double value, long compoundIndex, const std::string& oil,
                                           const std::string& assay, const std::string& property, std::string& message)
{
    return Forward("TovEditUserDistribution", message, [&] {
        return record_->TovEditUserDistribution(handle, value, compoundIndex, oil, assay, property, message);
    });
}

// The record's method is spelled Charaterization, while this one and its log name have the usual
// spelling. The difference has to stay as long as the record's declaration has it, or the call no
// longer compiles.
long CAPIInstance::TovGasificationCharacterization(long handle, const std::string& command, std::string& text,
                                                   std::string& status, std::string& message)
{
    return Forward("TovGasificationCharacterization", message,
                   [&] { return record_->TovGasificationCharaterization(handle, command, text, status, message); });
}

// Goes to tov again, as does the method below. The file name is a plain character pointer, not a
// std::string, so it can be null and is passed on that way.
long CAPIInstance::TovRegressionFromFile(long pkgHandle, const char* fileName, std::string& message)
{
    return Forward("TovRegressionFromFile", message,
                   [&] { return tov::TovRegressionFromFile(pkgHandle, fileName, message); });
}

// Takes the id through a const pointer although it is an input; type is the output. The const is
// what tells the two apart for a reader and for the compiler.
long CAPIInstance::TovRegressionPropertyType(const long* id, long* type, std::string& message)
{
    return Forward("TovRegressionPropertyType", message,
                   [&] { return tov::TovRegressionPropertyType(id, type, message); });
}

// Key and argument are inputs and result is the text that comes back. Like TovOil, it forwards the
// request unread, so the meaning of a key is defined in the record alone.
long CAPIInstance::TovCustomCommand(long handle, const std::string& key, const std::string& argument,
                                    std::string& result, std::string& message)
{
    return Forward("TovCustomCommand", message,
                   [&] { return record_->TovCustomCommand(handle, key, argument, result, message); });
}

long CAPIInstance::ProcessRecall(long handle, const std::string& text, std::string& message)
{
    return Forward("ProcessRecall", message, [&] { return record_->ProcessRecall(handle, text, message); });
}

// Stores a host function through the record. With Run as its wrapper there is no code to test, so
// a host that depends on callbacks should watch the log for a line with this name.
void CAPIInstance::InitializeCallback(TovCallbackFunction callback)
{
    Run("InitializeCallback", [&] { record_->InitializeCallback(callback); });
}

// First of six accessors that address a value by a path string. The type is part of the method's
// name and not found from the path, so the host has to know which kind of value it is asking for.
long CAPIInstance::GetStringValue(const std::string& path, std::string& text, std::string& message)
{
    return Forward("GetStringValue", message, [&] { return record_->GetStringValue(path, text, message); });
}

// The value is a reference for reading, while SetLongValue takes it by value. On an escaped
// exception it keeps whatever the host had in it.
long CAPIInstance::GetLongValue(const std::string& path, long& value, std::string& message)
{
    return Forward("GetLongValue", message, [&] { return record_->GetLongValue(path, value, message); });
}

long CAPIInstance::GetDoubleValue(const std::string& path, double& value, std::string& message)
{
    return Forward("GetDoubleValue", message, [&] { return record_->GetDoubleValue(path, value, message); });
}

// Path first, value second, both const strings. This is the one setter of the three where a swap
// goes unnoticed by the compiler, since the others take a number.
long CAPIInstance::SetStringValue(const std::string& path, const std::string& value, std::string& message)
{
    return Forward("SetStringValue", message, [&] { return record_->SetStringValue(path, value, message); });
}

long CAPIInstance::SetLongValue(const std::string& path, long value, std::string& message)
{
    return Forward("SetLongValue", message, [&] { return record_->SetLongValue(path, value, message); });
}

long CAPIInstance::SetDoubleValue(const std::string& path, double value, std::string& message)
{
    return Forward("SetDoubleValue", message, [&] { return record_->SetDoubleValue(path, value, message); });
}

// Returns text for the object at path. The two methods below have the same parameters and return
// the names of its variables and of its children instead, each as one string and not as a vector.
long CAPIInstance::RenderTokenObj(const std::string& path, std::string& text, std::string& message)
{
    return Forward("RenderTokenObj", message, [&] { return record_->RenderTokenObj(path, text, message); });
}

long CAPIInstance::GetTokenObjVarNames(const std::string& path, std::string& text, std::string& message)
{
    return Forward("GetTokenObjVarNames", message, [&] { return record_->GetTokenObjVarNames(path, text, message); });
}

long CAPIInstance::GetTokenObjChildNames(const std::string& path, std::string& text, std::string& message)
{
    return Forward("GetTokenObjChildNames", message,
                   [&] { return record_->GetTokenObjChildNames(path, text, message); });
}

// First of four conversions by name. They differ in whether the source and the target are given as
// an item or as a set; value comes first and unitType second in each of them.
long CAPIInstance::TovConvertItemToItem(double value, const std::string& unitType, const std::string& fromItem,
                                        const std::string& toItem, double* result, std::string& message)
{
    return Forward("TovConvertItemToItem", message,
                   [&] { return record_->TovConvertItemToItem(value, unitType, fromItem, toItem, result, message); });
}

// Item is the source and set the target. TovConvertSetToItem below has them the other way round,
// so the order follows the direction of the conversion, and with strings throughout a wrong order
// would compile.
long CAPIInstance::TovConvertItemToSet(double value, const std::string& unitType, const std::string& item,
                                       const std::string& set, double* result, std::string& message)
{
    return Forward("TovConvertItemToSet", message,
                   [&] { return record_->TovConvertItemToSet(value, unitType, item, set, result, message); });
}

long CAPIInstance::TovConvertSetToItem(double value, const std::string& unitType, const std::string& set,
                                       const std::string& item, double* result, std::string& message)
{
    return Forward("TovConvertSetToItem", message,
                   [&] { return record_->TovConvertSetToItem(value, unitType, set, item, result, message); });
}

long CAPIInstance::TovConvertSetToSet(double value, const std::string& unitType, const std::string& fromSet,
                                      const std::string& toSet, double* result, std::string& message)
{
    return Forward("TovConvertSetToSet", message,
                   [&] { return record_->TovConvertSetToSet(value, unitType, fromSet, toSet, result, message); });
}

// Takes no value to convert: the constant depends on the unit type and the set alone.
long CAPIInstance::TovGetUnitConstant(const std::string& unitType, const std::string& set, double* result,
                                      std::string& message)
{
    return Forward("TovGetUnitConstant", message,
                   [&] { return record_->TovGetUnitConstant(unitType, set, result, message); });
}

// The one conversion by id that has no unitType argument. The three below take it as their first
// long, so a call cannot be changed from one to another by renaming it.
long CAPIInstance::TovConvertItemToItemFromId(double value, long fromItem, long toItem, double* result,
                                              std::string& message)
{
    return Forward("TovConvertItemToItemFromId", message,
                   [&] { return record_->TovConvertItemToItemFromId(value, fromItem, toItem, result, message); });
}

// Three longs in the order unitType, item, set, matching the form that takes names. Ids of
// different kinds are plain numbers to the compiler, which will not notice an item id used as a
// set id.
long CAPIInstance::TovConvertItemToSetFromId(double value, long unitType, long item, long set, double* result,
                                             std::string& message)
{
    return Forward("TovConvertItemToSetFromId", message,
                   [&] { return record_->TovConvertItemToSetFromId(value, unitType, item, set, result, message); });
}

// The set comes before the item here, because the set is the source. Check this when copying from
// the method above.
long CAPIInstance::TovConvertSetToItemFromId(double value, long unitType, long set, long item, double* result,
                                             std::string& message)
{
    return Forward("TovConvertSetToItemFromId", message,
                   [&] { return record_->TovConvertSetToItemFromId(value, unitType, set, item, result, message); });
}

long CAPIInstance::TovConvertSetToSetFromId(double value, long unitType, long fromSet, long toSet, double* result,
                                            std::string& message)
{
    return Forward("TovConvertSetToSetFromId", message,
                   [&] { return record_->TovConvertSetToSetFromId(value, unitType, fromSet, toSet, result, message); });
}

long CAPIInstance::TovGetUnitConstantFromId(long unitType, long set, double* result, std::string& message)
{
    return Forward("TovGetUnitConstantFromId", message,
                   [&] { return record_->TovGetUnitConstantFromId(unitType, set, result, message); });
}

// The array form reports a number through count and is told the room in ids by capacity. Keeping
// the two apart lets the function say how many items there are without the host's buffer size
// being lost.
long CAPIInstance::TovGetUnitItems(long* count, long* ids, long capacity, std::string& message)
{
    return Forward("TovGetUnitItems", message, [&] { return record_->TovGetUnitItems(count, ids, capacity, message); });
}

// The vector form needs neither count nor capacity. It also avoids the gap between asking for a
// count and fetching the ids, in which another thread could take its turn.
long CAPIInstance::TovGetUnitItems(std::vector<long>& ids, std::string& message)
{
    return Forward("TovGetUnitItems", message, [&] { return record_->TovGetUnitItems(ids, message); });
}

// Puts unitType ahead of the output arguments and is otherwise shaped like TovGetUnitItems. The
// capacity still refers to ids.
long CAPIInstance::TovGetUnitItemsFromType(long unitType, long* count, long* ids, long capacity, std::string& message)
{
    return Forward("TovGetUnitItemsFromType", message,
                   [&] { return record_->TovGetUnitItemsFromType(unitType, count, ids, capacity, message); });
}

long CAPIInstance::TovGetUnitItemsFromType(long unitType, std::vector<long>& ids, std::string& message)
{
    return Forward("TovGetUnitItemsFromType", message,
                   [&] { return record_->TovGetUnitItemsFromType(unitType, ids, message); });
}

long CAPIInstance::TovGetUnitTypes(long* count, long* ids, long capacity, std::string& message)
{
    return Forward("TovGetUnitTypes", message, [&] { return record_->TovGetUnitTypes(count, ids, capacity, message); });
}

long CAPIInstance::TovGetUnitTypes(std::vector<long>& ids, std::string& message)
{
    return Forward("TovGetUnitTypes", message, [&] { return record_->TovGetUnitTypes(ids, message); });
}

// Lists the unit sets; TovGetUnitSetDefs below lists the set definitions, which are another kind
// of id. TovGetUnitItemFromSetDef takes one of each, so the two lists should be kept apart in the
// host.
long CAPIInstance::TovGetUnitSets(long* count, long* ids, long capacity, std::string& message)
{
    return Forward("TovGetUnitSets", message, [&] { return record_->TovGetUnitSets(count, ids, capacity, message); });
}

long CAPIInstance::TovGetUnitSets(std::vector<long>& ids, std::string& message)
{
    return Forward("TovGetUnitSets", message, [&] { return record_->TovGetUnitSets(ids, message); });
}

long CAPIInstance::TovGetUnitSetDefs(long* count, long* ids, long capacity, std::string& message)
{
    return Forward("TovGetUnitSetDefs", message,
                   [&] { return record_->TovGetUnitSetDefs(count, ids, capacity, message); });
}

long CAPIInstance::TovGetUnitSetDefs(std::vector<long>& ids, std::string& message)
{
    return Forward("TovGetUnitSetDefs", message, [&] { return record_->TovGetUnitSetDefs(ids, message); });
}

// This and the three counts below give the sizes for the four lists above. A host that allocates
// from such a count should still pass its real capacity to the list method.
long CAPIInstance::TovGetUnitItemCount(long* count, std::string& message)
{
    return Forward("TovGetUnitItemCount", message, [&] { return record_->TovGetUnitItemCount(count, message); });
}

long CAPIInstance::TovGetUnitTypeCount(long* count, std::string& message)
{
    return Forward("TovGetUnitTypeCount", message, [&] { return record_->TovGetUnitTypeCount(count, message); });
}

long CAPIInstance::TovGetUnitSetCount(long* count, std::string& message)
{
    return Forward("TovGetUnitSetCount", message, [&] { return record_->TovGetUnitSetCount(count, message); });
}

long CAPIInstance::TovGetUnitSetDefCount(long* count, std::string& message)
{
    return Forward("TovGetUnitSetDefCount", message, [&] { return record_->TovGetUnitSetDefCount(count, message); });
}

// The output id comes before the name it is looked up from. The same order is used by the other
// lookups by name in this group.
long CAPIInstance::TovGetUnitItemIdFromName(long* id, const std::string& name, std::string& message)
{
    return Forward("TovGetUnitItemIdFromName", message,
                   [&] { return record_->TovGetUnitItemIdFromName(id, name, message); });
}

// The id is the input and everything else is filled in: unit type, name, scale, offset, operation
// type and note. Scale and offset are two neighbouring double pointers, so their order has to
// match exactly.
long CAPIInstance::TovGetUnitItemFromId(long id, long* unitType, std::string& name, double* scale, double* offset,
                                        long* operationType, std::string& note, std::string& message)
{
    return Forward("TovGetUnitItemFromId", message, [&] {
        return record_->TovGetUnitItemFromId(id, unitType, name, scale, offset, operationType, note, message);
    });
}

// Has the same list of arguments with the roles of the first and third exchanged: id is now a
// pointer to write to and name is const. The shared order makes the two easy to mistake for each
// other, but the types do not allow it.
long CAPIInstance::TovGetUnitItemFromName(long* id, long* unitType, const std::string& name, double* scale,
                                          double* offset, long* operationType, std::string& note, std::string& message)
{
    return Forward("TovGetUnitItemFromName", message, [&] {
        return record_->TovGetUnitItemFromName(id, unitType, name, scale, offset, operationType, note, message);
    });
}

long CAPIInstance::TovGetUnitTypeFromId(long id, std::string& name, long* baseItem, std::string& message)
{
    return Forward("TovGetUnitTypeFromId", message,
                   [&] { return record_->TovGetUnitTypeFromId(id, name, baseItem, message); });
}

long CAPIInstance::TovGetUnitTypeFromName(long* id, const std::string& name, long* baseItem, std::string& message)
{
    return Forward("TovGetUnitTypeFromName", message,
                   [&] { return record_->TovGetUnitTypeFromName(id, name, baseItem, message); });
}

// One capacity is passed for two arrays, itemIds and setDefIds. It must not exceed the length of
// the shorter one.
long CAPIInstance::TovGetUnitSetFromId(long id, std::string& name, long* count, long* itemIds, long* setDefIds,
                                       long capacity, std::string& message)
{
    return Forward("TovGetUnitSetFromId", message, [&] {
        return record_->TovGetUnitSetFromId(id, name, count, itemIds, setDefIds, capacity, message);
    });
}

long CAPIInstance::TovGetUnitSetDefFromId(long id, std::string& name, long* unitType, std::string& message)
{
    return Forward("TovGetUnitSetDefFromId", message,
                   [&] { return record_->TovGetUnitSetDefFromId(id, name, unitType, message); });
}

// Combines a set with a set definition and returns the item both as a name and as an id, so no
// second lookup is needed for either.
long CAPIInstance::TovGetUnitItemFromSetDef(long set, long setDef, std::string& itemName, long* itemId,
                                            std::string& message)
{
    return Forward("TovGetUnitItemFromSetDef", message,
                   [&] { return record_->TovGetUnitItemFromSetDef(set, setDef, itemName, itemId, message); });
}

// There is no separate yes or no output. The answer has to be read from the return code and from
// unitType, so the code must not be ignored here even when no failure is expected.
long CAPIInstance::TovUnitItemsAreSameType(long item1, long item2, long* unitType, std::string& message)
{
    return Forward("TovUnitItemsAreSameType", message,
                   [&] { return record_->TovUnitItemsAreSameType(item1, item2, unitType, message); });
}

long CAPIInstance::TovUnitItemInTypeDef(long item, long setDef, long* unitType, std::string& message)
{
    return Forward("TovUnitItemInTypeDef", message,
                   [&] { return record_->TovUnitItemInTypeDef(item, setDef, unitType, message); });
}

// The operation type it returns is the number that TovGetUnitItemOperationString below turns into
// a text. That method takes the type and not an item id, though both are longs.
long CAPIInstance::TovGetUnitItemOperationType(long item, long* operationType, std::string& message)
{
    return Forward("TovGetUnitItemOperationType", message,
                   [&] { return record_->TovGetUnitItemOperationType(item, operationType, message); });
}

long CAPIInstance::TovGetUnitItemOperationString(long operationType, std::string& text, std::string& message)
{
    return Forward("TovGetUnitItemOperationString", message,
                   [&] { return record_->TovGetUnitItemOperationString(operationType, text, message); });
}

long CAPIInstance::TovGetUnitItemNameFromId(long item, std::string& name, std::string& message)
{
    return Forward("TovGetUnitItemNameFromId", message,
                   [&] { return record_->TovGetUnitItemNameFromId(item, name, message); });
}

// Writes to a file given by name and returns no text, in the same way as TovPrintPkgStructure.
long CAPIInstance::TovPrintUCTable(const std::string& fileName, std::string& message)
{
    return Forward("TovPrintUCTable", message, [&] { return record_->TovPrintUCTable(fileName, message); });
}

// Is given its folder in the call, unlike TovInitializePkg, which has no folder argument and works
// from what the record already holds. Forwarding it does not start the other, so neither method
// stands in for its counterpart at this level.
long CAPIInstance::TovInitializeUCSystem(const std::string& folder, std::string& message)
{
    return Forward("TovInitializeUCSystem", message, [&] { return record_->TovInitializeUCSystem(folder, message); });
}
