#pragma once
// The rules a number obeys by its meaning, wherever it comes from: an export
// argument, a word of a command text or an attribute of a case file. Each
// check returns an empty text when the value passes, or the reason it does
// not ("must be a finite number above 0 and at most 1e+06 K"); the caller
// puts its own name for the value in front. Nothing is cast, clamped or
// ignored: a value that fails is refused by the caller. The ceilings are the
// ones include/tovpkg.h states for hosts.
#include <string>

#include "tovpkg.h"

namespace tov::input_rules {

// Temperature (K) and pressure (kPa) in internal units: finite, above 0 and
// at most TOV_MAX_TEMPERATURE / TOV_MAX_PRESSURE.
std::string TemperatureFault(double kelvin);
std::string PressureFault(double kilopascal);
// A fraction, share, step, limit or coefficient: finite.
std::string FiniteFault(double value);
// A step along a span: finite, neither 0 nor denormal, and no larger in size
// than the span it walks (such a step makes no curve, or one of a point).
std::string StepFault(double step, double span);
// A count read as a real: finite, whole, 0 to ceiling.
std::string CountFault(double value, long ceiling = TOV_MAX_COUNT);
// A count read as an integer: 0 to ceiling.
std::string CountFault(long value, long ceiling = TOV_MAX_COUNT);
// An index read as a real: finite, whole and within [lowest, highest].
std::string IndexFault(double value, long lowest, long highest);

// The whole value of a real that passed CountFault or IndexFault; no cast of
// a value outside long's range ever happens.
bool WholeValue(double value, long& out);

// "NAME VALUE must ..." for a failed check, VALUE as the input gave it.
std::string Refusal(const std::string& name, const std::string& word, const std::string& fault);

}  // namespace tov::input_rules
