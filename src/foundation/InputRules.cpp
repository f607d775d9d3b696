// Value rules shared by the export arguments, command texts and case files.
#include "foundation/InputRules.h"

#include <cmath>

#include "foundation/CLocale.h"

namespace tov::input_rules {

namespace {

std::string PhysicalFault(double value, double ceiling, const char* unit)
{
    // isfinite turns away NaN and both infinities; a value equal to the ceiling passes, while 0
    // does not.
    if (std::isfinite(value) && value > 0.0 && value <= ceiling) return {};
    return std::string("must be a finite number above 0 and at most ") + FormatDefaultDouble(ceiling) + " " + unit;
}

}  // namespace

std::string TemperatureFault(double kelvin) { return PhysicalFault(kelvin, TOV_MAX_TEMPERATURE, "K"); }

std::string PressureFault(double kilopascal) { return PhysicalFault(kilopascal, TOV_MAX_PRESSURE, "kPa"); }

std::string FiniteFault(double value) { return std::isfinite(value) ? std::string() : "must be a finite number"; }

std::string StepFault(double step, double span)
{
    if (!std::isfinite(step)) return "must be a finite number";
    if (step == 0.0) return "must not be 0";
    // Must follow the test for 0: isnormal is false for 0 as well, which would then be reported as
    // denormal.
    if (!std::isnormal(step)) return "must not be denormal";
    // Only sizes are compared, so a step of -5 along a span of 20 passes; so does a step equal to
    // the span.
    if (std::fabs(step) > std::fabs(span)) return "is larger than the span " + FormatDefaultDouble(span) + " it walks";
    return {};
}

std::string CountFault(double value, long ceiling)
{
    // Infinity equals its own floor, so the finite test is what refuses it here.
    if (!std::isfinite(value) || value != std::floor(value)) return "must be a whole number";
    if (value < 0.0) return "must not be negative";
    if (value > static_cast<double>(ceiling)) return "is above the ceiling " + CFormat("%ld", ceiling);
    return {};
}

std::string CountFault(long value, long ceiling)
{
    if (value < 0) return "must not be negative";
    if (value > ceiling) return "is above the ceiling " + CFormat("%ld", ceiling);
    return {};
}

std::string IndexFault(double value, long lowest, long highest)
{
    // As in CountFault, wholeness is settled first, so 2.5 within bounds 1 to 3 is refused for its
    // fraction.
    if (!std::isfinite(value) || value != std::floor(value)) return "must be a whole number";
    if (value < static_cast<double>(lowest) || value > static_cast<double>(highest))
        return "must lie within " + CFormat("%ld", lowest) + " and " + CFormat("%ld", highest);
    return {};
}

bool WholeValue(double value, long& out)
{
    // 2^63 is exact in a double; every whole double below it fits a long.
    if (!std::isfinite(value) || value != std::floor(value) || value < -9223372036854775808.0 ||
        value >= 9223372036854775808.0)
        return false;
    // The range test above makes this cast defined; when it fails, out keeps its earlier value.
    out = static_cast<long>(value);
    return true;
}

std::string Refusal(const std::string& name, const std::string& word, const std::string& fault)
{
    // For example "N", "2.5" and CountFault's reason give "N 2.5 must be a whole number".
    return name + " " + word + " " + fault;
}

}  // namespace tov::input_rules
