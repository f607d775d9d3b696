#pragma once
// The argument rules of the C exports, held in one place so that no export
// applies them by hand. Each check reads one argument; on a refusal it writes
// "<export>: the <what> ..." to the calling thread's last message and the
// check's Refusal() is E_INVALIDARG. Run the checks first in the export's
// guard, before anything is sized from a caller's value:
//
//   tov::GuardExport("TovDoIt", code, [&]() -> long {
//       tov::ExportArguments args("TovDoIt");
//       long n = 0;
//       double t = 0.0;
//       if (!args.Count(count, "count", n) || !args.Temperature(temperature, "temperature", t))
//           return args.Refusal();
//       ... the method, which may now size buffers from n ...
//   });
//
// The declarative form does the same for the pointer arguments of an export:
//
//   tov::GuardExport("TovDoIt", code, {tov::CountArg(count, "count"), tov::TemperatureArg(temperature)},
//                    [&] { ... });
//
// Ceilings (TOV_MAX_COUNT, TOV_MAX_TEMPERATURE, TOV_MAX_PRESSURE) are stated
// in tovpkg.h; they hold for counts that size an allocation or a loop, never
// for buffer sizes (SizeArg), which only bound what the call writes. Handles: LivePackage refuses a handle that names no live
// package; LiveObject one that names no registered object of it.
#include <cstddef>
#include <initializer_list>
#include <string>

#include "tovpkg.h"

class TovThermoContainer;

namespace tov {

// One entry of an export's declarative argument list (see GuardExport in
// MethodFrame.h): which argument it is and the rule it obeys.
struct ArgumentRule {
    enum class Kind { kCount, kOptionalCount, kSize, kOptionalSize, kListSize, kOptionalListSize, kTemperature, kPressure, kFinite, kOptionalFinite, kCoefficient, kPresent };
    Kind kind;
    const void* value;
    const char* what;
    long ceiling;
    const void* buffer = nullptr;  // the buffer of a size, the array of a count
};

// Not null, 0 to ceiling.
inline ArgumentRule CountArg(const long* value, const char* what, long ceiling = TOV_MAX_COUNT)
{
    return {ArgumentRule::Kind::kCount, value, what, ceiling};
}
// A null pointer passes (the export reads it as absent).
inline ArgumentRule OptionalCountArg(const long* value, const char* what, long ceiling = TOV_MAX_COUNT)
{
    return {ArgumentRule::Kind::kOptionalCount, value, what, ceiling};
}
// The count of an array: a null pointer passes only when the array is null
// too, since reading it as 0 would silently drop what the caller gave.
inline ArgumentRule OptionalCountArg(const long* value, const void* array, const char* what)
{
    return {ArgumentRule::Kind::kOptionalCount, value, what, TOV_MAX_COUNT, array};
}
// The first of two arrays that one count describes which is given, or null.
inline const void* EitherGiven(const void* first, const void* second) { return first != nullptr ? first : second; }
// A buffer size: how many bytes (or characters per text) the call may write
// into buffer. Nothing is allocated from it, so it has no ceiling: not null,
// not negative, and a positive size needs a buffer.
inline ArgumentRule SizeArg(const long* value, const void* buffer, const char* what)
{
    return {ArgumentRule::Kind::kSize, value, what, 0, buffer};
}
// A null size pointer passes only with a null buffer (nothing is written);
// with a buffer it is refused, not read as "copy nothing".
inline ArgumentRule OptionalSizeArg(const long* value, const void* buffer, const char* what)
{
    return {ArgumentRule::Kind::kOptionalSize, value, what, 0, buffer};
}
// The length of each text of a list the call fills: a buffer size as above,
// but the list may be null (a call that only counts, or does without it).
inline ArgumentRule ListSizeArg(const long* value, const char* what)
{
    return {ArgumentRule::Kind::kListSize, value, what, 0};
}
inline ArgumentRule OptionalListSizeArg(const long* value, const char* what)
{
    return {ArgumentRule::Kind::kOptionalListSize, value, what, 0};
}
// As above, but a null size is refused when the list is given.
inline ArgumentRule OptionalListSizeArg(const long* value, const void* list, const char* what)
{
    return {ArgumentRule::Kind::kOptionalListSize, value, what, 0, list};
}
inline ArgumentRule TemperatureArg(const double* value, const char* what = "temperature")
{
    return {ArgumentRule::Kind::kTemperature, value, what, 0};
}
inline ArgumentRule PressureArg(const double* value, const char* what = "pressure")
{
    return {ArgumentRule::Kind::kPressure, value, what, 0};
}
// A fraction, share, limit, step or coefficient: not null, finite.
inline ArgumentRule FiniteArg(const double* value, const char* what)
{
    return {ArgumentRule::Kind::kFinite, value, what, 0};
}
// A pair parameter: not null, finite, at most TOV_MAX_COEFFICIENT in magnitude.
inline ArgumentRule CoefficientArg(const double* value, const char* what = "coefficient")
{
    return {ArgumentRule::Kind::kCoefficient, value, what, 0};
}
inline ArgumentRule OptionalFiniteArg(const double* value, const char* what)
{
    return {ArgumentRule::Kind::kOptionalFinite, value, what, 0};
}
inline ArgumentRule PresentArg(const void* value, const char* what)
{
    return {ArgumentRule::Kind::kPresent, value, what, 0};
}

// The compound count of the live package of the handle (null: -1), or -1:
// the bound of a per-compound count, read before anything is sized from it.
long PackageCompoundCount(const long* handle);
// The live package of the handle, or null; for an export whose method gives
// its own message for a bad package handle.
TovThermoContainer* LiveContainer(const long* handle);

class ExportArguments {
public:
    // Refusals are written to message (the calling thread's last message by default).
    explicit ExportArguments(const char* exportName);
    ExportArguments(const char* exportName, std::string& message) : name_(exportName), message_(message) {}

    // A count, capacity or length: not null, 0 to ceiling.
    bool Count(const long* value, const char* what, long& out, long ceiling = TOV_MAX_COUNT);
    // The same where the header lets the pointer be null (read as absent).
    bool OptionalCount(const long* value, const char* what, long absent, long& out, long ceiling = TOV_MAX_COUNT);
    // A count passed by value. Inline: every export checks its counts.
    bool Count(long value, const char* what, long ceiling = TOV_MAX_COUNT)
    {
        return (value >= 0 && value <= ceiling) || RefuseCount(value, what, ceiling);
    }
    // A buffer size (see SizeArg): not negative, no ceiling; a positive size
    // with a null buffer is refused.
    bool Size(const long* value, const void* buffer, const char* what, long& out);
    bool Size(long value, const void* buffer, const char* what);
    // A number the library holds as an int where every int means something
    // (flags, a basis): one past the int range is refused, never cut.
    bool WithinInt(long value, const char* what);
    // A number with a range of its own (a position, kind or mode): lowest to
    // highest, judged by the caller's full long.
    bool Within(long value, const char* what, long lowest, long highest);
    // Two lists that pair entry by entry (names and their values).
    bool SameLength(size_t first, size_t second, const char* firstWhat, const char* secondWhat);
    // A count that must be exactly what the call uses (a package's compound count).
    bool ExactCount(long value, const char* what, long expected);

    // Finite, above 0 and at most the ceiling; a null pointer is refused.
    bool Temperature(const double* value, const char* what, double& out);
    bool Pressure(const double* value, const char* what, double& out);
    bool Temperature(double value, const char* what);
    bool Pressure(double value, const char* what);
    // Finite and at most the ceiling, leaving values of 0 or below to a
    // check of the call's own (one with a message of its own).
    bool FiniteUpTo(const double* value, const char* what, double ceiling);
    // A fraction, share, step, limit or coefficient: finite.
    bool Finite(const double* value, const char* what, double& out);
    bool Finite(double value, const char* what);
    // A share of a whole (a mixing fraction, a split share): finite, 0 to 1.
    bool Share(double value, const char* what);
    // An amount or ratio that has no meaning below 0: finite, 0 or more.
    bool NotNegative(double value, const char* what);
    // A step along a span (see input_rules::StepFault); what names the step
    // and how it came about.
    bool Step(double step, const std::string& what, double span);
    // A step whose size the call can only use within lowest and highest.
    bool StepSize(double step, const char* what, double lowest, double highest);
    // The step of a curve of n points from start to end (n of 2 or more).
    bool CurveStep(double start, double end, long n);
    // A pair parameter: finite and at most TOV_MAX_COEFFICIENT in magnitude.
    bool Coefficient(double value, const char* what);
    // n finite values; a null array is refused when n > 0.
    bool FiniteArray(const double* values, long n, const char* what);
    // A pointer the call cannot do without.
    bool Present(const void* pointer, const char* what);
    // A size or count left null while its buffer, list or array is given.
    bool MissingFor(const char* what, const char* given);

    // The live package of the handle (a null handle pointer reads as -1).
    bool LivePackage(const long* handle, TovThermoContainer*& container);
    // A registered object of the container (a null pointer reads as 0).
    bool LiveObject(TovThermoContainer* container, const long* objId, const char* what);
    // Each of n handles names a registered object.
    bool LiveObjects(TovThermoContainer* container, const long* objIds, long n, const char* what);

    // A refusal the call judged itself: "<export>: the <text>", E_INVALIDARG.
    bool Reject(const std::string& text) { return Refuse("the " + text); }

    // Every rule of the list, in order; false at the first refusal.
    bool Check(std::initializer_list<ArgumentRule> rules);

    // The code of the call after a refusal.
    long Refusal() const { return code_; }

private:
    bool Refuse(const std::string& text, long code = TOV_E_INVALIDARG);
    // The refusal of a count below 0 or above its ceiling.
    bool RefuseCount(long value, const char* what, long ceiling);

    const char* name_;
    std::string& message_;
    long code_ = 0;
};

}  // namespace tov
