// Fugacity coefficients, array derivatives and phase blend rule: methods and
// C exports.
#include "interface/exports/FugacityExports.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/ValueDomain.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportArguments.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

// Gives callers ln fugacity coefficients with their derivatives, temperature or pressure
// derivatives of an object's array-valued property, and access to a package's phase blend rule.
// The C functions at the end check their pointers inside GuardExport, then pass plain values to
// the C++ forms, whose failure text lands in the shared LastMessage. The C++ forms find the
// container by handle and let it or its package do the calculation. For the fugacity call, the
// vector form only sizes the arrays and hands over to the pointer form, which holds the checks on
// state, sizes and results.
constexpr long kMatrixFlag = 8;

// Selects which container method ArrayDerivative calls, so the temperature and pressure exports
// can share one path.
enum class Derivative { kTemperature, kPressure };

// Shared body of both derivative calls. It leaves values untouched when the container cannot be
// reached or has no package, and sizes it to the compound count before the calculation.
// CopyArrayDerivative relies on that order to tell an early refusal from a calculation that ran.
long ArrayDerivative(const char* name, long pkgHandle, long objId, long id, std::vector<double>& values,
                     std::string& message, Derivative which)
{
    tov::LogInterfaceDebug(name);
    TovThermoContainer* container = nullptr;
    const long result = tov::BeginContainerCall(pkgHandle, container, message);
    if (result != 0) return result;
    if (container->Package() == nullptr) {
        message = "No property package";
        return TOV_E_FAIL;
    }
    const long n = container->CompoundCount();
    // Zero-filled first, so entries the container does not write read as 0 and not as leftovers
    // from the caller's vector.
    values.assign(static_cast<size_t>(n), 0.0);
    double* out = values.empty() ? nullptr : values.data();
    return which == Derivative::kTemperature ? container->GetObjectDoubleArrayValuedT(objId, id, out, n, message)
                                             : container->GetObjectDoubleArrayValuedP(objId, id, out, n, message);
}

// C side of ArrayDerivative: results go to a local vector first, and the caller's array is written
// only once its count is known to match.
void CopyArrayDerivative(const char* name, const long* pkgHandle, const long* objId, const long* id, double* values,
                         const long* count, long* code, Derivative which)
{
    tov::GuardExport(name, code, [&]() -> long {
        tov::ExportArguments args(name);
        long n = 0;
        if (!args.Count(count, "count", n)) return args.Refusal();
        std::vector<double> local;
        const long result = ArrayDerivative(name, ValueOr(pkgHandle, -1), ValueOr(objId, 0), ValueOr(id, 0), local,
                                            LastMessage, which);
        // An empty vector with a negative code means the call stopped before sizing, so its own
        // message must survive; going on would replace it with the size message.
        if (result < 0 && local.empty()) return result;
        // The count must equal the number of compounds, not just reach it: with 4 compounds, both
        // 3 and 5 are refused. A null array passes only with count 0, where nothing is copied.
        if (static_cast<long>(local.size()) != n || (n > 0 && values == nullptr)) {
            LastMessage = "Incorrect double array size";
            return TOV_E_FAIL;
        }
        // Also reached with a negative code once the vector was sized, so the caller then receives
        // whatever the calculation left, along with that code.
        std::copy(local.begin(), local.end(), values);
        return result;
    });
}

}  // namespace

namespace tov {

// Checks run from cheap to costly: state and size, container, compounds, array sizes, composition,
// then constants the model needs. Only after these does the model run, and its output is checked
// again before 0 is returned.
long TovGetFugacityCoeff(long pkgHandle, long flags, double pressure, double temperature, int phaseType,
                         const double* composition, double* lnPhi, double* dLnPhidT, double* dLnPhidP,
                         double* dLnPhidN, long size, std::string& message)
{
    LogInterfaceDebug("TovGetFugacityCoeff");
    ExportArguments args("TovGetFugacityCoeff", message);
    if (!args.Pressure(pressure, "pressure") || !args.Temperature(temperature, "temperature") ||
        !args.Count(size, "size"))
        return args.Refusal();
    TovThermoContainer* container = nullptr;
    long result = BeginContainerCall(pkgHandle, container, message);
    // Whatever code the container lookup gave, the caller gets TOV_E_FAIL. The handle message is
    // set only when the library is initialized; otherwise the text stays as CheckInitialized
    // leaves it.
    if (result != 0) {
        if (TheAPIInstance().CheckInitialized(message)) message = "No property package is associated with the handle";
        return TOV_E_FAIL;
    }
    TOVPropertyPackage* package = container->Package();
    // A missing package counts as zero compounds, so the test below covers both cases and package
    // can be used without a null check after it.
    const long n = package != nullptr ? package->GetCompoundCount() : 0;
    if (n == 0) {
        message = "No compound is associated with the handle";
        return TOV_E_FAIL;
    }
    // The flag is tested as a bit, so 9 or 12 also ask for the matrix. A null dLnPhidN turns it
    // off, and then size need only reach n: for 3 compounds 3 values are enough, against 9 with
    // the matrix.
    const bool matrix = (flags & kMatrixFlag) != 0 && dLnPhidN != nullptr;
    // The matrix has n rows of n: a smaller array is refused, not overrun.
    if (size < n || (matrix && size < n * n) || composition == nullptr) {
        message = "Incorrect double array size.";
        return TOV_E_FAIL;
    }
    // Must follow the size and null test, since it reads n values from composition.
    if (!args.FiniteArray(composition, n, "mole fractions")) return args.Refusal();
    TOVProperty* property = package->GetStdProperty(kStdLnFugacityCoefficient);
    if (property == nullptr) {
        message = "The package has no fugacity coefficients";
        return TOV_E_FAIL;
    }
    // A compound without a constant the fugacities read has no ln phi: the
    // model would make one from the marker.
    if (std::string lack = package->LackingConstantTextForId(kStdLnFugacityCoefficient, composition,
                                                             static_cast<int>(n), nullptr, phaseType);
        !lack.empty()) {
        message = std::move(lack);
        return TOV_E_FAIL;
    }
    // Row pointers into the caller's flat matrix, so the model fills it in place. For n = 3, row 2
    // starts at element 6 and its column 1 is element 7, the same i * n + j used in the check
    // below.
    std::vector<double*> rows;
    if (matrix) {
        rows.resize(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i) rows[static_cast<size_t>(i)] = dLnPhidN + i * n;
    }
    // Writes straight into the caller's arrays, so a refusal further down can leave them partly or
    // wholly filled; their content counts only when the result is 0.
    property->CalculateFugacityDerivatives(pressure, temperature, composition, phaseType, -1, dLnPhidP, dLnPhidT,
                                           matrix ? rows.data() : nullptr, lnPhi, nullptr, nullptr, nullptr, nullptr,
                                           nullptr);
    // A model without a root of the phase type at the state marks ln phi.
    for (long i = 0; lnPhi != nullptr && i < n; ++i)
        if (composition[i] > 0.0 && lnPhi[i] == kUndefinedValue) {
            // Tested before the general check so that a missing root gets its own message instead
            // of the broader one about unusable values.
            message = "The package's model has no fugacity coefficients for phase type " + std::to_string(phaseType) +
                      " at this temperature and pressure: the phase has no root there";
            return TOV_E_FAIL;
        }
    // Every value handed out for a present compound is a number, ln phi one
    // whose exponential is.
    bool usable = true;
    for (long i = 0; i < n && usable; ++i) {
        // Compounds with fraction 0 are skipped: their values may be unusable without failing the
        // call.
        if (!(composition[i] > 0.0)) continue;
        // An output the caller did not ask for is null and never counts as bad. The logarithm
        // limit applies to ln phi only, not to the derivatives.
        const auto bad = [](const double* v, long k, bool logarithm) {
            return v != nullptr && (!IsUsableValue(v[k]) || (logarithm && std::fabs(v[k]) > kLargestUsableLogarithm));
        };
        usable = !bad(lnPhi, i, true) && !bad(dLnPhidT, i, false) && !bad(dLnPhidP, i, false);
        // A matrix entry matters only when both its row and column compounds are present; the loop
        // stops at the first bad one.
        for (long j = 0; matrix && usable && j < n; ++j)
            usable = !(composition[j] > 0.0) || !bad(dLnPhidN, i * n + j, false);
    }
    if (!usable) {
        message = "The package's model gives no usable fugacity coefficient or derivative for phase type " +
                  std::to_string(phaseType) + " at this temperature, pressure and composition";
        return TOV_E_FAIL;
    }
    return 0;
}

long TovGetFugacityCoeff(long pkgHandle, long flags, double pressure, double temperature, int phaseType,
                         std::vector<double>& composition, std::vector<double>& lnPhi,
                         std::vector<double>& dLnPhidT, std::vector<double>& dLnPhidP,
                         std::vector<double>& dLnPhidN, long /*size*/, std::string& message)
{
    // The vectors carry their sizes: the composition must hold one value per
    // compound, the outputs are sized here (size is not read).
    TovThermoContainer* container = nullptr;
    // Takes the text of this first lookup, which is dropped: the pointer form repeats the lookup
    // and reports the failure in message.
    std::string scratch;
    const TOVPropertyPackage* package =
        TheAPIInstance().GetContainer(pkgHandle, container, scratch) == 0 && container != nullptr
            ? container->Package()
            : nullptr;
    const long n = package != nullptr ? package->GetCompoundCount() : 0;
    const bool matrix = (flags & kMatrixFlag) != 0;
    // Outputs are resized only when the composition fits, so a refused size leaves the caller's
    // vectors as they were. Without flag 8 dLnPhidN is not touched at all.
    if (n > 0 && static_cast<long>(composition.size()) == n) {
        for (std::vector<double>* v : {&lnPhi, &dLnPhidT, &dLnPhidP}) v->assign(static_cast<size_t>(n), 0.0);
        if (matrix) dLnPhidN.assign(static_cast<size_t>(n * n), 0.0);
    }
    // Anything else is refused by the pointer form, with its message.
    const long held = n > 0 && static_cast<long>(composition.size()) != n ? 0 : (matrix ? n * n : n);
    // Turns an empty vector into a null pointer. A composition of the wrong length, say 2
    // fractions for 3 compounds, has made held 0, which is below n and so fails the size test in
    // the pointer form.
    auto first = [](std::vector<double>& v) { return v.empty() ? nullptr : v.data(); };
    return TovGetFugacityCoeff(pkgHandle, flags, pressure, temperature, phaseType, first(composition), first(lnPhi),
                               first(dLnPhidT), first(dLnPhidP), matrix ? first(dLnPhidN) : nullptr, held, message);
}

long TovGetObjectDoubleArrayValuedT(long pkgHandle, long objId, long id, std::vector<double>& values,
                                    std::string& message)
{
    return ArrayDerivative("TovGetObjectDoubleArrayValuedT", pkgHandle, objId, id, values, message,
                           Derivative::kTemperature);
}

long TovGetObjectDoubleArrayValuedP(long pkgHandle, long objId, long id, std::vector<double>& values,
                                    std::string& message)
{
    return ArrayDerivative("TovGetObjectDoubleArrayValuedP", pkgHandle, objId, id, values, message,
                           Derivative::kPressure);
}

// Here rule is both input and output: the package receives its value and may change it. With a
// null rule or no package nothing is done, yet the result is still that of the container lookup.
long PhaseBlendRule(long pkgHandle, long id, long* rule, long count, double* parameters, std::string& message)
{
    LogInterfaceDebug("TovPhaseBlendRule");
    // The rule and the property id are ints (an unknown one does nothing);
    // past the int range either is refused, and so is a count of parameters
    // beyond the ceiling, before any is cut.
    ExportArguments args("TovPhaseBlendRule", message);
    if ((rule != nullptr && !args.WithinInt(*rule, "rule")) || !args.WithinInt(id, "property id") ||
        (parameters != nullptr && !args.Count(std::max(count, 0L), "parameter count")))
        return args.Refusal();
    TovThermoContainer* container = nullptr;
    const long result = BeginContainerCall(pkgHandle, container, message);
    if (result == 0 && container->Package() != nullptr && rule != nullptr) {
        // The package works on an int, so the code goes through a local and is copied back. A
        // negative count becomes 0, and null parameters force it to 0, so no length is passed
        // without an array.
        int code = static_cast<int>(*rule);
        container->Package()->PhaseBlendRule(code, static_cast<int>(id),
                                             parameters != nullptr ? static_cast<int>(std::max(count, 0L)) : 0,
                                             parameters);
        *rule = code;
    }
    LogInterfaceDebug("TovPhaseBlendRule: Exit");
    return result;
}

}  // namespace tov

extern "C" {

TOVPKG_API void TovGetFugacityCoeff(const long* pkgHandle, const long* flags, const double* pressure,
                                    const double* temperature, const long* phaseType, const double* composition,
                                    double* lnPhi, double* dLnPhidT, double* dLnPhidP, double* dLnPhidN,
                                    const long* size, long* code)
{
    tov::GuardExport("TovGetFugacityCoeff", code, [&]() -> long {
        tov::ExportArguments args("TovGetFugacityCoeff");
        // Pressure, temperature and size are dereferenced below, so they must be present. The
        // phase type is range-checked before its cast to int, which could otherwise change its
        // value.
        if (!args.Present(pressure, "pressure") || !args.Present(temperature, "temperature") ||
            !args.Present(size, "size") || !args.WithinInt(ValueOr(phaseType, 0), "phaseType"))
            return args.Refusal();
        return tov::TovGetFugacityCoeff(ValueOr(pkgHandle, -1), ValueOr(flags, 0), *pressure, *temperature,
                                        static_cast<int>(ValueOr(phaseType, 0)), composition, lnPhi, dLnPhidT,
                                        dLnPhidP, dLnPhidN, *size, LastMessage);
    });
}

TOVPKG_API void TovGetObjectDoubleArrayValuedT(const long* pkgHandle, const long* objId, const long* id,
                                               double* values, const long* count, long* code)
{
    CopyArrayDerivative("TovGetObjectDoubleArrayValuedT", pkgHandle, objId, id, values, count, code,
                        Derivative::kTemperature);
}

TOVPKG_API void TovGetObjectDoubleArrayValuedP(const long* pkgHandle, const long* objId, const long* id,
                                               double* values, const long* count, long* code)
{
    CopyArrayDerivative("TovGetObjectDoubleArrayValuedP", pkgHandle, objId, id, values, count, code,
                        Derivative::kPressure);
}

TOVPKG_API void TovPhaseBlendRule(const long* pkgHandle, const long* id, long* rule, const long* count,
                                  double* parameters, long* code)
{
    tov::GuardExport("TovPhaseBlendRule", code, [&]() -> long {
        tov::ExportArguments args("TovPhaseBlendRule");
        long n = 0;
        // Count and parameters are checked as a pair before n is set and used; a null rule is left
        // for PhaseBlendRule to handle.
        if (!args.Check({tov::OptionalCountArg(count, parameters, "count")}) ||
            !args.OptionalCount(count, "count", 0, n))
            return args.Refusal();
        return tov::PhaseBlendRule(ValueOr(pkgHandle, -1), ValueOr(id, 0), rule, n, parameters, LastMessage);
    });
}

}  // extern "C"
