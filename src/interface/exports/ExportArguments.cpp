// The argument checks every C export runs before its work.
#include "interface/exports/ExportArguments.h"

#include <climits>
#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/InputRules.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/TovThermoContainer.h"

namespace tov {

// Tests an export's arguments one by one and turns the first bad one into a message and a code. A
// test returns true, or ends in Refuse, which stores both, logs the text and returns false, so a
// caller stops at the first false and returns Refusal(). Check runs a whole list of rules through
// the same tests. The Live methods go on to the API instance to ask whether a handle names a
// container or a registered object. Without a message of its own, a checker works on LastMessage.
ExportArguments::ExportArguments(const char* exportName) : ExportArguments(exportName, LastMessage) {}

// Always returns false so that tests can end in "return Refuse(...)" or "ok || Refuse(...)". The
// export's name goes in front here, so the callers' texts start at "the": "TovMakeCustomMenu: the
// row size is missing".
bool ExportArguments::Refuse(const std::string& text, long code)
{
    message_ = std::string(name_) + ": " + text;
    code_ = code;
    FrameLog(message_, kLogError);
    return false;
}

// Expects a value that has already failed: one that is not negative is reported as above the
// ceiling without another comparison.
bool ExportArguments::RefuseCount(long value, const char* what, long ceiling)
{
    if (value < 0) return Refuse(std::string("the ") + what + " must not be negative (" + CFormat("%ld", value) + ")");
    return Refuse(std::string("the ") + what + " " + CFormat("%ld", value) + " is above the ceiling " +
                  CFormat("%ld", ceiling));
}

bool ExportArguments::Count(const long* value, const char* what, long& out, long ceiling)
{
    if (value == nullptr) return Refuse(std::string("the ") + what + " is missing");
    if (!Count(*value, what, ceiling)) return false;
    // Written only after the test has passed, so a refused count leaves the caller's variable as
    // it was. The other tests with an out parameter keep the same rule.
    out = *value;
    return true;
}

bool ExportArguments::OptionalCount(const long* value, const char* what, long absent, long& out, long ceiling)
{
    if (value == nullptr) {
        out = absent;
        return true;
    }
    return Count(value, what, out, ceiling);
}

bool ExportArguments::Size(long value, const void* buffer, const char* what)
{
    if (value < 0) return Refuse(std::string("the ") + what + " must not be negative (" + CFormat("%ld", value) + ")");
    // A size of 0 with no buffer is accepted, as nothing can be written then. A size of 80 with no
    // buffer is refused.
    if (value > 0 && buffer == nullptr)
        return Refuse(std::string("the ") + what + " is " + CFormat("%ld", value) + " but its buffer is missing");
    return true;
}

bool ExportArguments::Size(const long* value, const void* buffer, const char* what, long& out)
{
    if (value == nullptr) return Refuse(std::string("the ") + what + " is missing");
    if (!Size(*value, buffer, what)) return false;
    out = *value;
    return true;
}

// To be called before a long is cast to int. Where long has 32 bits it passes every value.
bool ExportArguments::WithinInt(long value, const char* what)
{
    if (value >= INT_MIN && value <= INT_MAX) return true;
    return Refuse(std::string("the ") + what + " " + CFormat("%ld", value) + " is out of range");
}

bool ExportArguments::Within(long value, const char* what, long lowest, long highest)
{
    if (value >= lowest && value <= highest) return true;
    return Refuse(std::string("the ") + what + " " + CFormat("%ld", value) + " must lie within " +
                  CFormat("%ld", lowest) + " and " + CFormat("%ld", highest));
}

// Both ends are allowed. Finite comes first so that a NaN is reported as not finite rather than as
// outside 0 and 1.
bool ExportArguments::Share(double value, const char* what)
{
    if (!Finite(value, what)) return false;
    if (value >= 0.0 && value <= 1.0) return true;
    return Refuse(std::string("the ") + what + " " + FormatDefaultDouble(value) + " must lie within 0 and 1");
}

bool ExportArguments::NotNegative(double value, const char* what)
{
    if (!Finite(value, what)) return false;
    // Negative zero compares equal to 0.0 and passes.
    if (value >= 0.0) return true;
    return Refuse(std::string("the ") + what + " " + FormatDefaultDouble(value) + " must not be negative");
}

bool ExportArguments::SameLength(size_t first, size_t second, const char* firstWhat, const char* secondWhat)
{
    if (first == second) return true;
    return Refuse(std::string("the ") + firstWhat + " (" + std::to_string(first) + ") and the " + secondWhat + " (" +
                  std::to_string(second) + ") must be as many");
}

bool ExportArguments::ExactCount(long value, const char* what, long expected)
{
    if (value == expected) return true;
    return Refuse(std::string("the ") + what + " " + CFormat("%ld", value) + " must be " + CFormat("%ld", expected));
}

bool ExportArguments::Temperature(double value, const char* what)
{
    // An empty text means the value is fine. Otherwise it is the end of a sentence, joined on
    // after the value and its unit. Pressure works the same way with kPa.
    const std::string fault = input_rules::TemperatureFault(value);
    if (fault.empty()) return true;
    return Refuse(std::string("the ") + what + " " + FormatDefaultDouble(value) + " K " + fault);
}

bool ExportArguments::Pressure(double value, const char* what)
{
    const std::string fault = input_rules::PressureFault(value);
    if (fault.empty()) return true;
    return Refuse(std::string("the ") + what + " " + FormatDefaultDouble(value) + " kPa " + fault);
}

bool ExportArguments::Temperature(const double* value, const char* what, double& out)
{
    if (value == nullptr) return Refuse(std::string("the ") + what + " is missing");
    if (!Temperature(*value, what)) return false;
    out = *value;
    return true;
}

bool ExportArguments::Pressure(const double* value, const char* what, double& out)
{
    if (value == nullptr) return Refuse(std::string("the ") + what + " is missing");
    if (!Pressure(*value, what)) return false;
    out = *value;
    return true;
}

bool ExportArguments::FiniteUpTo(const double* value, const char* what, double ceiling)
{
    if (value == nullptr) return Refuse(std::string("the ") + what + " is missing");
    // Only the upper side is bounded: any finite negative value passes when the ceiling is 0 or
    // more. The finite test is needed for minus infinity, which would pass the comparison.
    if (std::isfinite(*value) && *value <= ceiling) return true;
    return Refuse(std::string("the ") + what + " " + FormatDefaultDouble(*value) +
                  " must be a finite number of at most " + FormatDefaultDouble(ceiling));
}

bool ExportArguments::Finite(double value, const char* what)
{
    if (std::isfinite(value)) return true;
    return Refuse(std::string("the ") + what + " must be a finite number (" + FormatDefaultDouble(value) + ")");
}

bool ExportArguments::Step(double step, const std::string& what, double span)
{
    const std::string fault = input_rules::StepFault(step, span);
    // Refuse runs only when there is a fault, and its false becomes the result.
    return fault.empty() || Refuse("the " + what + " " + fault);
}

bool ExportArguments::StepSize(double step, const char* what, double lowest, double highest)
{
    // Compares the size without the sign, so falling steps are allowed: with limits 0.1 and 10, -5
    // passes and 0.05 is refused. A NaN fails both comparisons and is refused too.
    if (std::fabs(step) >= lowest && std::fabs(step) <= highest) return true;
    return Refuse(std::string("the ") + what + " " + FormatDefaultDouble(step) + " must be at least " +
                  FormatDefaultDouble(lowest) + " and at most " + FormatDefaultDouble(highest) + " in size");
}

bool ExportArguments::CurveStep(double start, double end, long n)
{
    if (n < 2) return true;  // the method refuses a curve of fewer points
    // n points have n - 1 gaps: 300 to 400 over 11 points gives a step of 10. The early return
    // above also keeps n = 1 from dividing by zero. When end lies below start, the step and the
    // span are both negative.
    const double step = (end - start) / static_cast<double>(n - 1);
    return Step(step,
                "step " + FormatDefaultDouble(step) + " from start " + FormatDefaultDouble(start) + " to end " +
                    FormatDefaultDouble(end) + " over " + CFormat("%ld", n) + " points",
                end - start);
}

bool ExportArguments::Finite(const double* value, const char* what, double& out)
{
    if (value == nullptr) return Refuse(std::string("the ") + what + " is missing");
    if (!Finite(*value, what)) return false;
    out = *value;
    return true;
}

bool ExportArguments::Coefficient(double value, const char* what)
{
    // The bound holds for both signs. The finite test catches NaN and infinity before the
    // comparison.
    if (std::isfinite(value) && std::fabs(value) <= TOV_MAX_COEFFICIENT) return true;
    return Refuse(std::string("the ") + what + " " + FormatDefaultDouble(value) +
                  " must be a finite number of magnitude at most " + FormatDefaultDouble(TOV_MAX_COEFFICIENT));
}

// Stops at the first bad entry and names it by its index from 0. An n of 0 or less passes without
// looking at the array.
bool ExportArguments::FiniteArray(const double* values, long n, const char* what)
{
    if (n > 0 && values == nullptr) return Refuse(std::string("the ") + what + " are missing");
    for (long i = 0; i < n; ++i) {
        if (!std::isfinite(values[i]))
            return Refuse(std::string("the ") + what + " must be finite numbers (entry " + CFormat("%ld", i) + " is " +
                          FormatDefaultDouble(values[i]) + ")");
    }
    return true;
}

// For an optional size or count whose array was passed: without the number, nobody knows how long
// the array is.
bool ExportArguments::MissingFor(const char* what, const char* given)
{
    return Refuse(std::string("the ") + what + " is missing but its " + given + " is given");
}

bool ExportArguments::Present(const void* pointer, const char* what)
{
    return pointer != nullptr || Refuse(std::string("the ") + what + " is missing");
}

// Rules run in the order given and stop at the first failure, so the message names the first
// broken rule in the list.
bool ExportArguments::Check(std::initializer_list<ArgumentRule> rules)
{
    using Kind = ArgumentRule::Kind;
    for (const ArgumentRule& rule : rules) {
        // Two typed views of the same untyped pointer. Only the one that fits the rule's kind may
        // be read, so a new kind must pick the right view.
        const auto* count = static_cast<const long*>(rule.value);
        const auto* number = static_cast<const double*>(rule.value);
        // These only receive the values that the tests hand out and are then dropped; the export
        // reads its arguments again itself.
        long n = 0;
        double x = 0.0;
        bool ok = true;
        switch (rule.kind) {
        case Kind::kCount: ok = Count(count, rule.what, n, rule.ceiling); break;
        case Kind::kOptionalCount:
            // The number may be left out only together with its array. When both are missing the
            // count passes as 0; an array without a count is refused.
            ok = count != nullptr || rule.buffer == nullptr ? OptionalCount(count, rule.what, 0, n, rule.ceiling)
                                                            : MissingFor(rule.what, "array");
            break;
        case Kind::kSize: ok = Size(count, rule.buffer, rule.what, n); break;
        case Kind::kOptionalSize:
            ok = count != nullptr ? Size(*count, rule.buffer, rule.what)
                                  : rule.buffer == nullptr || MissingFor(rule.what, "buffer");
            break;
        // A ceiling of LONG_MAX leaves only the sign to test, so a list size may be as large as a
        // long can hold.
        case Kind::kListSize: ok = Count(count, rule.what, n, LONG_MAX); break;
        case Kind::kOptionalListSize:
            ok = count != nullptr ? Count(*count, rule.what, LONG_MAX)
                                  : rule.buffer == nullptr || MissingFor(rule.what, "list");
            break;
        case Kind::kTemperature: ok = Temperature(number, rule.what, x); break;
        case Kind::kPressure: ok = Pressure(number, rule.what, x); break;
        case Kind::kFinite: ok = Finite(number, rule.what, x); break;
        case Kind::kOptionalFinite: ok = number == nullptr || Finite(*number, rule.what); break;
        case Kind::kCoefficient:
            // Coefficient takes a plain value, so the null test has to be made here before the
            // pointer is followed.
            ok = number != nullptr ? Coefficient(*number, rule.what) : Refuse(std::string("the ") + rule.what + " is missing");
            break;
        case Kind::kPresent: ok = Present(rule.value, rule.what); break;
        }
        if (!ok) return false;
    }
    return true;
}

TovThermoContainer* LiveContainer(const long* handle)
{
    std::string message;
    CAPIInstance& api = TheAPIInstance();
    TovThermoContainer* container = nullptr;
    // The initialised test must come first, as it stops the lookup from running on an instance
    // that is not ready. The message is dropped: callers learn only that there is no container.
    if (!api.CheckInitialized(message) || api.GetContainer(handle != nullptr ? *handle : -1L, container, message) != 0)
        return nullptr;
    return container;
}

long PackageCompoundCount(const long* handle)
{
    const TovThermoContainer* container = LiveContainer(handle);
    // -1 stands for no live container, which keeps it apart from a live one with 0 compounds.
    return container != nullptr ? container->CompoundCount() : -1;
}

bool ExportArguments::LivePackage(const long* handle, TovThermoContainer*& container)
{
    container = nullptr;
    std::string message;
    CAPIInstance& api = TheAPIInstance();
    if (!api.CheckInitialized(message)) {
        // The instance's own text is used as it stands, without the export's name and without the
        // log line that Refuse would write.
        message_ = message;
        code_ = TOV_E_FAIL;
        return false;
    }
    const long result = api.GetContainer(handle != nullptr ? *handle : -1L, container, message);
    if (result == 0 && container != nullptr) return true;
    // The lookup may have written to container before failing; a caller must not find a pointer
    // there after a false.
    container = nullptr;
    return Refuse(message, TOV_E_FAIL);
}

bool ExportArguments::LiveObject(TovThermoContainer* container, const long* objId, const char* what)
{
    // A missing id is tested as handle 0, so 0 is the number shown if it is refused. A null
    // container is refused with the same text.
    const long handle = objId != nullptr ? *objId : 0;
    if (container != nullptr && container->IsValidObjectHandle(handle)) return true;
    return Refuse(std::string("the ") + what + " " + CFormat("%ld", handle) + " names no registered object",
                  TOV_E_FAIL);
}

bool ExportArguments::LiveObjects(TovThermoContainer* container, const long* objIds, long n, const char* what)
{
    if (n > 0 && objIds == nullptr) return Refuse(std::string("the ") + what + " are missing");
    // Goes through the ids in order: with 5 registered and 9 not, the list 5, 9 is refused with a
    // message that names 9.
    for (long i = 0; i < n; ++i) {
        if (!LiveObject(container, objIds + i, what)) return false;
    }
    return true;
}

}  // namespace tov
