// Configuration commands, the enthalpy, exergy and liquid-volume reference
// bases, the property-class names, and the small package queries built on
// them (cubic-root method, package type and name, thermo variables).
#include <exception>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/StringFunctions.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

// The text is returned without its closing bracket so that callers can append further fields. With
// handle 3 and engine 0 it ends in "pkgHandle = 3, configEngine = 0", and whoever logs it adds the
// ")".
std::string ConfigHead(const char* name, long handle, long engine)
{
    return std::string(name) + "(pkgHandle = " + NumberText(handle) + ", configEngine = " + NumberText(engine);
}

// The configuration frame: the guarded call with its own log line after
// the initialised test; onFailure resets the outputs.
template <class Work, class Reset>
long RunConfigFrame(const char* name, const std::string& head, std::string& message, Work&& work, Reset&& onFailure)
{
    // The log line sits inside the guarded body, so a call that the guard turns away before
    // running the body does not log its head here.
    const long result = tov::RunGuardedCall(name, message, [&] {
        tov::FrameLog(head + ")", kLogDebug);
        return work();
    });
    // A negative result triggers the reset whether it came from the work or from the guard, so
    // outputs that the work had half filled do not reach the caller. Zero and positive codes leave
    // the outputs alone.
    if (result < 0) onFailure();
    return result;
}

// Which of the two reference pairs a basis call addresses.
enum class Basis { kExergy, kLiquidVolume };

// Both values come from the same pair. The test is only for kExergy, so a third enumerator would
// be read as the liquid-volume pair until this code and the matching branches in LetBasis are
// extended.
void ReadPackageBasis(const TOVPropertyPackage& package, Basis basis, double& T, double& P)
{
    T = basis == Basis::kExergy ? package.GetExergyBasisTemperature() : package.GetLiquidVolumeBasisTemperature();
    P = basis == Basis::kExergy ? package.GetExergyBasisPressure() : package.GetLiquidVolumeBasisPressure();
}

// Counterpart of ReadPackageBasis for calls without a package: the values come from the shared
// defaults that LetBasis changes when its handle is negative.
void ReadDefaultBasis(Basis basis, double& T, double& P)
{
    const TovPackageProcessDefaults& defaults = GetPackageProcessDefaults();
    T = basis == Basis::kExergy ? defaults.exergyBasisTemperature : defaults.liquidVolumeBasisTemperature;
    P = basis == Basis::kExergy ? defaults.exergyBasisPressure : defaults.liquidVolumeBasisPressure;
}

long GetBasis(const char* name, long handle, Basis basis, double& T, double& P, std::string& message)
{
    // Both outputs are preset before the frame runs, so a failed lookup leaves them undefined
    // rather than holding whatever the caller passed in.
    T = P = kUndefinedValue;
    return tov::RunMethodFrame(
        name, message,
        [&]() -> long {
            // A negative handle means the process defaults, not an error, and no package is looked
            // up for it.
            if (handle < 0) {
                ReadDefaultBasis(basis, T, P);
                return 0;
            }
            TOVPropertyPackage* package = nullptr;
            const long result = TheAPIInstance().SafeGetPropertyPackagePointer(handle, package, message);
            // This return has to come before the dereference below, because the pointer starts as
            // null and is only usable after a lookup that succeeded.
            if (result < 0) return result;
            ReadPackageBasis(*package, basis, T, P);
            return result;
        },
        tov::FrameCatch::kGuarded);
}

// Sets one reference pair on a package or, for a negative handle, on the process defaults. Either
// value may be kUndefinedValue, which keeps the stored one: T = 300 with P undefined changes the
// temperature and writes the old pressure back. Nothing is written unless both the value check and
// the package lookup succeed.
long LetBasis(const char* name, long handle, Basis basis, double T, double P, std::string& message)
{
    tov::FrameLog(std::string(name) + ": Enter " + tov::FormatDefaultDouble(T) + ", " + tov::FormatDefaultDouble(P),
                  kLogDebug);
    CAPIInstance& api = TheAPIInstance();
    const long result = tov::RunGuardedCall(name, message, [&] {
        // The check sees the values as the caller passed them, before undefined ones are filled in
        // from the stored pair.
        long status = api.KYRValidReferenceTemperaturePressure(T, P, message);
        TOVPropertyPackage* package = nullptr;
        // The lookup is skipped when the values were refused or the handle is negative. In the
        // second case package stays null, and that null is what selects the defaults in the steps
        // below.
        if (status >= 0 && handle >= 0) status = api.SafeGetPropertyPackagePointer(handle, package, message);
        if (status >= 0) {
            // The stored pair must be read before anything is set, since it supplies whichever
            // half the caller left undefined.
            double oldT = 0.0, oldP = 0.0;
            if (package != nullptr)
                ReadPackageBasis(*package, basis, oldT, oldP);
            else
                ReadDefaultBasis(basis, oldT, oldP);
            const double newT = T == kUndefinedValue ? oldT : T;
            const double newP = P == kUndefinedValue ? oldP : P;
            // A package takes both values in one call, and its properties are invalidated after
            // the new basis is in place, so that results computed with the old basis are not kept
            // as current.
            if (package != nullptr) {
                if (basis == Basis::kExergy)
                    package->SetExergyBasis(newT, newP);
                else
                    package->SetLiquidVolumeBasis(newT, newP);
                package->InvalidateAllProperties();
            } else {
                // This must stay a reference: the two assignments below change the shared defaults
                // themselves, and a copy would lose them.
                TovPackageProcessDefaults& defaults = GetPackageProcessDefaults();
                (basis == Basis::kExergy ? defaults.exergyBasisTemperature : defaults.liquidVolumeBasisTemperature) =
                    newT;
                (basis == Basis::kExergy ? defaults.exergyBasisPressure : defaults.liquidVolumeBasisPressure) = newP;
            }
        }
        return status;
    });
    // The exit line is written for refused calls too, so it tells nothing about success; the
    // returned code does.
    tov::FrameLog(std::string(name) + ": Exit", kLogDebug);
    return result;
}

}  // namespace

// --- configuration commands -----------------------------------------------------

long CAPIInstance::TovGetPkgConfigCommand(long handle, long engine, const std::string& name, std::string& value,
                                          long& inherited, std::string& message)
{
    // Outputs are emptied before the frame, so the caller's old text cannot be mistaken for an
    // answer.
    value.clear();
    inherited = 0;
    // The head is built outside the frame because it is used twice: once by the frame on entry and
    // once more below with the answer appended.
    const std::string head = ConfigHead("TovGetPkgConfigCommand", handle, engine) + ", settingName = " + name;
    const long result = RunConfigFrame(
        "TovGetPkgConfigCommand", head, message,
        [&]() -> long {
            PkgConfig* config = nullptr;
            const long found = SafeGetPkgConfigPointer(handle, engine, config, message);
            // A failed lookup ends the work here with its own code, before config, which is still
            // null at the start, is dereferenced.
            if (found < 0) return found;
            return config->GetPkgConfigCommand(name, value, inherited, message);
        },
        [&] {
            value.clear();
            inherited = 0;
        });
    // Only a successful call gets this second line with the outputs; a failed one has had them
    // reset, so there would be nothing to show.
    if (result >= 0)
        tov::FrameLog(head + ", settingValue = " + value + ", isSettingInherited = " + NumberText(inherited) + ")",
                      kLogDebug);
    return result;
}

long CAPIInstance::TovLetPkgConfigCommand(long handle, long engine, const std::string& name, const std::string& value,
                                          long inherited, std::string& message)
{
    // All inputs are known before the call, so they go into the head and the frame's single log
    // line is complete. There are no outputs, which is why the reset passed below is empty.
    const std::string head = ConfigHead("TovLetPkgConfigCommand", handle, engine) + ", settingName = " + name +
                             ", settingValue = " + value + ", isSettingInherited = " + NumberText(inherited);
    return RunConfigFrame(
        "TovLetPkgConfigCommand", head, message,
        [&]() -> long {
            PkgConfig* config = nullptr;
            const long found = SafeGetPkgConfigPointer(handle, engine, config, message);
            if (found < 0) return found;
            return config->LetPkgConfigCommand(name, value, inherited, message);
        },
        [] {});
}

long CAPIInstance::TovGetNumberOfPkgConfigCommands(long handle, long engine, long& count, std::string& message)
{
    count = 0;
    const std::string head = ConfigHead("TovGetNumberOfPkgConfigCommands", handle, engine);
    const long result = RunConfigFrame(
        "TovGetNumberOfPkgConfigCommands", head, message,
        [&]() -> long {
            PkgConfig* config = nullptr;
            const long found = SafeGetPkgConfigPointer(handle, engine, config, message);
            if (found < 0) return found;
            // The count travels in its own output while the lookup's code is returned, so a count
            // is never read as a status.
            count = config->SettingCount();
            return found;
        },
        [&] { count = 0; });
    if (result >= 0) tov::FrameLog(head + ", numberOfPkgConfigCommands = " + NumberText(count) + ")", kLogDebug);
    return result;
}

long CAPIInstance::TovGetListPkgConfigCommands(long handle, long engine, std::vector<std::string>& names,
                                               std::vector<std::string>& values, std::vector<long>& inherited,
                                               std::string& message)
{
    // The three lists run in parallel: index i in each describes the same setting. They are
    // therefore cleared together here and again in the reset.
    names.clear();
    values.clear();
    inherited.clear();
    const std::string head = ConfigHead("TovGetListPkgConfigCommands", handle, engine);
    const long result = RunConfigFrame(
        "TovGetListPkgConfigCommands", head, message,
        [&]() -> long {
            PkgConfig* config = nullptr;
            const long found = SafeGetPkgConfigPointer(handle, engine, config, message);
            if (found < 0) return found;
            // The callee takes message first and then the three lists. Names and values have the
            // same type, so swapping them would still compile.
            return config->GetListPkgConfigCommands(message, names, values, inherited);
        },
        [&] {
            names.clear();
            values.clear();
            inherited.clear();
        });
    // The line grows with the number of settings, so it is only put together when debug output is
    // on.
    if (result >= 0 && tov::InterfaceDebugOn()) {
        std::string line = head;
        // The loop runs over names but also indexes the other two lists, so it relies on the
        // package configuration filling all three to the same length. Numbering in the log starts
        // at 0.
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string k = NumberText(static_cast<long>(i));
            line += ", settingName(" + k + ") = " + names[i] + ", settingValue(" + k + ") = " + values[i] +
                    ", isSettingInherited(" + k + ") = " + NumberText(inherited[i]);
        }
        tov::FrameLog(line + ")", kLogDebug);
    }
    return result;
}

long CAPIInstance::TovLetListPkgConfigCommands(long handle, long engine, const std::vector<std::string>& names,
                                               const std::vector<std::string>& values,
                                               const std::vector<long>& inherited, std::string& message)
{
    // One value and one flag per name: lists of different lengths are
    // refused, not cut to the shortest.
    tov::ExportArguments args("TovLetListPkgConfigCommands", message);
    // This must come before the loop below, which indexes all three lists by the length of names:
    // with 3 names and 2 values it would read values[2], past the end. The first mismatch found
    // ends the test, and no setting has been touched at that point.
    if (!args.SameLength(names.size(), values.size(), "names", "values") ||
        !args.SameLength(names.size(), inherited.size(), "names", "inherited flags"))
        return args.Refusal();
    std::string head = ConfigHead("TovLetListPkgConfigCommands", handle, engine);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string k = NumberText(static_cast<long>(i));
        head += ", settingName(" + k + ") = " + names[i] + ", settingValue(" + k + ") = " + values[i] +
                ", isSettingInherited(" + k + ") = " + NumberText(inherited[i]);
    }
    return RunConfigFrame(
        "TovLetListPkgConfigCommands", head, message,
        [&]() -> long {
            PkgConfig* config = nullptr;
            const long found = SafeGetPkgConfigPointer(handle, engine, config, message);
            if (found < 0) return found;
            // Here the flags come first, then names and values, unlike the order of this method's
            // own parameters.
            return config->LetListPkgConfigCommands(inherited, names, values, message);
        },
        [] {});
}

// --- reference bases --------------------------------------------------------------

long CAPIInstance::TovGetEnthalpyBasis(long handle, long& basis, std::string& message)
{
    // The preset stays in place when the lookup fails, so a caller has to test the returned code
    // before using basis.
    basis = -12321;
    return tov::RunMethodFrame(
        "TovGetEnthalpyBasis", message,
        [&]() -> long {
            TOVPropertyPackage* package = nullptr;
            const long result = SafeGetPropertyPackagePointer(handle, package, message);
            // Unlike the exergy and liquid-volume calls, there is no branch for the process
            // defaults here: a negative handle goes to the package lookup like any other.
            if (result < 0) return result;
            basis = package->GetEnthalpyBasis();
            return result;
        },
        tov::FrameCatch::kGuarded);
}

long CAPIInstance::TovLetEnthalpyBasis(long handle, long basis, std::string& message)
{
    tov::FrameLog("TovLetEnthalpyBasis: Enter " + NumberText(basis), kLogDebug);
    tov::ExportArguments args("TovLetEnthalpyBasis", message);
    // The range is tested while the value is still a long, because the package takes an int and
    // the cast below could otherwise change the number. A refused value never gets as far as the
    // package lookup.
    if (!args.WithinInt(basis, "basis")) return args.Refusal();
    return tov::RunMethodFrame(
        "TovLetEnthalpyBasis", message,
        [&]() -> long {
            TOVPropertyPackage* package = nullptr;
            const long result = SafeGetPropertyPackagePointer(handle, package, message);
            // Past this point the basis is set first and the properties are invalidated
            // afterwards, the same order as in LetBasis.
            if (result < 0) return result;
            package->SetEnthalpyBasis(static_cast<int>(basis));
            package->InvalidateAllProperties();
            return result;
        },
        tov::FrameCatch::kGuarded);
}

long CAPIInstance::TovGetExergyBasis(long handle, double& temperature, double& pressure, std::string& message)
{
    // A negative handle is valid here and returns the process defaults; on failure both outputs
    // hold kUndefinedValue.
    return GetBasis("TovGetExergyBasis", handle, Basis::kExergy, temperature, pressure, message);
}

long CAPIInstance::TovLetExergyBasis(long handle, double temperature, double pressure, std::string& message)
{
    // Passing kUndefinedValue for one of the two leaves that half as it was, which
    // TovLetThermoVariableValue relies on to change a single value.
    return LetBasis("TovLetExergyBasis", handle, Basis::kExergy, temperature, pressure, message);
}

long CAPIInstance::TovGetLiquidVolumeBasis(long handle, double& temperature, double& pressure, std::string& message)
{
    return GetBasis("TovGetLiquidVolumeBasis", handle, Basis::kLiquidVolume, temperature, pressure, message);
}

long CAPIInstance::TovLetLiquidVolumeBasis(long handle, double temperature, double pressure, std::string& message)
{
    // Shares its rules with the exergy call; the enumerator alone decides which pair is read and
    // written.
    return LetBasis("TovLetLiquidVolumeBasis", handle, Basis::kLiquidVolume, temperature, pressure, message);
}

long CAPIInstance::TovGetPhysicalPropertyName(long handle, long phase, long property, std::string& name,
                                              std::string& message)
{
    name.clear();
    return tov::RunMethodFrame("TovGetPhysicalPropertyName", message, [&]() -> long {
        TovThermoContainer* container = nullptr;
        // The container is looked up first so that a bad handle returns that lookup's own code and
        // message. A package lookup that then fails is reported with one fixed text and TOV_E_FAIL
        // instead.
        const long result = GetContainer(handle, container, message);
        if (result < 0) return result;
        TOVPropertyPackage* package = nullptr;
        if (SafeGetPropertyPackagePointer(handle, package, message) < 0) {
            message = "No property package";
            return TOV_E_FAIL;
        }
        // Any int phase or property answers (an unknown one with its own
        // text); past the int range either is refused, not cut.
        if (!FitsInt(phase) || !FitsInt(property)) {
            // Only one value is named. When both are out of range it is the phase, since the
            // property is reported only if the phase fits.
            message = "TovGetPhysicalPropertyName: the " + std::string(FitsInt(phase) ? "property " : "phase ") +
                      NumberText(FitsInt(phase) ? property : phase) + " is out of range";
            return TOV_E_INVALIDARG;
        }
        name = package->GetPropertyDescription(static_cast<int>(phase), static_cast<int>(property));
        return 0;
    });
}

// --- small package queries ---------------------------------------------------------

long CAPIInstance::TovGetCubicRootCalculationMethod(long handle, long& method, std::string& message)
{
    // The answer is 1 only when both settings read below agree; in the other cases, failures
    // included, it stays 0. The returned code tells a failed read from a real 0.
    method = 0;
    tov::FrameLog("TovGetCubicRootCalculationMethod(pkgHandle = " + NumberText(handle) + ")", kLogDebug);
    long result = TOV_E_FAIL;
    try {
        std::string value;
        long inherited = 0;
        // This method and its setter both use handle -1 and engine 0, so they address the same
        // settings; the handle argument only appears in the log.
        result = TovGetPkgConfigCommand(-1, 0, "VolRoot", value, inherited, message);
        // The second setting matters only while the first selects the pseudo method, so it is not
        // read otherwise. The comparison ignores case.
        if (result >= 0 && EqualNoCase(value, "PseudoMethod")) {
            result = TovGetPkgConfigCommand(-1, 0, "VolRootPseudoMethod", value, inherited, message);
            // The text is compared as a number, so "01" counts as 1 just as "1" does.
            if (result >= 0 && tov::CStrtol(value.c_str()) == 1) method = 1;
        }
    } catch (...) {
        message = "API-Try/Catch.";
        result = TOV_E_FAIL;
    }
    tov::FrameLog("TovGetCubicRootCalculationMethod(pkgHandle = " + NumberText(handle) + ", rootMethod = " +
                      NumberText(method) + ")",
                  kLogDebug);
    return result;
}

long CAPIInstance::TovLetCubicRootCalculationMethod(long handle, long method, std::string& message)
{
    tov::FrameLog("TovLetCubicRootCalculationMethod(pkgHandle = " + NumberText(handle) + ", rootMethod = " +
                      NumberText(method) + ")",
                  kLogDebug);
    try {
        // The value -1 hands the choice back to inheritance: it is the one case that passes 1 as
        // the inherited flag.
        if (method == -1) return TovLetPkgConfigCommand(-1, 0, "VolRoot", "Inherit", 1, message);
        // Two settings are needed for method 1. If the first is refused the second is not tried;
        // if the second is refused, the first has already been changed and stays so.
        if (method == 1) {
            const long result = TovLetPkgConfigCommand(-1, 0, "VolRoot", "PseudoMethod", 0, message);
            if (result < 0) return result;
            return TovLetPkgConfigCommand(-1, 0, "VolRootPseudoMethod", "1", 0, message);
        }
        // Every method other than -1 and 1 ends here, so 0 and 2 both select "Standard".
        // VolRootPseudoMethod keeps its old value, which does no harm because the getter ignores
        // it unless VolRoot is "PseudoMethod".
        return TovLetPkgConfigCommand(-1, 0, "VolRoot", "Standard", 0, message);
    } catch (...) {
        message = "API-Try/Catch.";
        return TOV_E_FAIL;
    }
}

long CAPIInstance::TovGetPropertyPackageType(long handle, long& type, std::string& message)
{
    // The preset equals one of the two real answers, so a type of 0 means something only when the
    // returned code is not negative.
    type = 0;
    tov::FrameLog("TovGetPropertyPackageType(pkgHandle = " + NumberText(handle) + ")", kLogDebug);
    const long result = tov::RunMethodFrame(
        "TovGetPropertyPackageType", message,
        [&]() -> long {
            TOVPropertyPackage* package = nullptr;
            const long found = SafeGetPropertyPackagePointer(handle, package, message);
            if (found < 0) return found;
            // The type is derived from the package's fugacity-coefficient chain: 0 when it has the
            // primary flag, 1 when it does not.
            type = package->LnFugCoefChainHasPrimaryFlag() ? 0 : 1;
            return found;
        },
        tov::FrameCatch::kGuarded);
    tov::FrameLog(
        "TovGetPropertyPackageType(pkgHandle = " + NumberText(handle) + ", pkgType = " + NumberText(type) + ")",
        kLogDebug);
    return result;
}

long CAPIInstance::TovGetPropertyPackageName(long handle, std::string& name, std::string& message)
{
    name.clear();
    const long result = tov::RunMethodFrame(
        "TovGetPropertyPackageName", message,
        [&]() -> long {
            TOVPropertyPackage* package = nullptr;
            const long found = SafeGetPropertyPackagePointer(handle, package, message);
            if (found < 0) return found;
            name = package->GetPropertyPackageName();
            return found;
        },
        tov::FrameCatch::kGuarded);
    // Clearing again covers a failure after name was assigned inside the frame. The log line below
    // is written either way and then shows an empty name.
    if (result < 0) name.clear();
    tov::FrameLog("TovGetPropertyPackageName(pkgHandle = " + NumberText(handle) + ", pkgName = " + name + ")",
                  kLogDebug);
    return result;
}

long CAPIInstance::TovGetThermoVariableValue(long handle, const std::string& name, double& value,
                                             std::string& message)
{
    // An unknown name leaves this preset in value and returns TOV_E_FAIL.
    value = kUndefinedValue;
    tov::FrameLog("TovGetThermoVariableValue(pkgHandle = " + NumberText(handle) + ")", kLogDebug);
    double T = kUndefinedValue, P = kUndefinedValue;
    if (name == "ExergyReferenceT" || name == "ExergyReferenceP") {
        const long result = TovGetExergyBasis(handle, T, P, message);
        // The last letter picks the half of the pair: "ExergyReferenceP" gives P. That is enough
        // because the test above admits two exact, case-sensitive names. After a failed read both
        // halves are undefined, and so is value.
        value = name.back() == 'T' ? T : P;
        return result;
    }
    if (name == "LiquidVolumeReferenceT" || name == "LiquidVolumeReferenceP") {
        const long result = TovGetLiquidVolumeBasis(handle, T, P, message);
        value = name.back() == 'T' ? T : P;
        return result;
    }
    message = "Do not know how to handle variable " + name;
    tov::FrameLog("TovGetThermoVariableValue: " + message, kLogError);
    return TOV_E_FAIL;
}

long CAPIInstance::TovLetThermoVariableValue(long handle, const std::string& name, double value,
                                             std::string& message)
{
    tov::FrameLog("TovLetThermoVariableValue(pkgHandle = " + NumberText(handle) + ", " + name + " = " +
                      tov::FormatDefaultDouble(value) + ")",
                  kLogDebug);
    // The empty test must come first, since back() on an empty string is undefined behaviour. The
    // getter needs no such test because it looks at the last letter only after the name has
    // matched.
    const bool temperature = !name.empty() && name.back() == 'T';
    // The other half is passed as undefined so that LetBasis keeps it: "ExergyReferenceT" with 300
    // sends T = 300 and an undefined P, and the stored pressure stays.
    const double T = temperature ? value : kUndefinedValue;
    // An unknown name also lands its value in one of the two, but neither is used unless a name
    // matches below.
    const double P = temperature ? kUndefinedValue : value;
    if (name == "ExergyReferenceT" || name == "ExergyReferenceP") return TovLetExergyBasis(handle, T, P, message);
    if (name == "LiquidVolumeReferenceT" || name == "LiquidVolumeReferenceP")
        return TovLetLiquidVolumeBasis(handle, T, P, message);
    message = "Do not know how to handle variable " + name;
    tov::FrameLog("TovLetThermoVariableValue: " + message, kLogError);
    return TOV_E_FAIL;
}
