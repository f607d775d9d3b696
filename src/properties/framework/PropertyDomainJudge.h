#pragma once
// The judge every read exit applies to the values it hands out: each value
// must lie in its property's physical domain (the standard property table),
// and a phase's Cp may not lie below its Cv. Values are judged in the
// package's internal units, before any unit conversion. The tests are one
// comparison a value; texts are built only for a value that fails.
#include <string>

#include "properties/framework/ObjPropVar.h"

class FlashPhase;
class TOVPropertyPackage;

// True when a usable value of the id also lies in the id's domain.
inline bool InStdPropertyDomain(int id, double value) { return InDomain(StdPropertyDomain(id), value); }

// The message of a value of the id outside its domain: names the package,
// the property, the phase type and the value.
std::string OutOfDomainText(const TOVPropertyPackage& package, int id, int phaseType, double value);

// Cv for Cp and the other way round, on a mole or a mass basis; -1 for any
// other id.
int HeatCapacityPartner(int id);

// The message when the value of id (Cp 10, Cv 11, mass Cp 68, mass Cv 69)
// and its partner kept on the same phase put Cp below Cv; "" when they do
// not, or the partner is not kept. A phase whose Cv exceeds its Cp has a
// heat capacity or a volume root that is no phase's.
std::string HeatCapacityOrderBreach(const TOVPropertyPackage& package, const FlashPhase& phase, int id, double value);
// Every read asks; only the four heat capacity ids go further.
inline std::string HeatCapacityOrderText(const TOVPropertyPackage& package, const FlashPhase& phase, int id,
                                         double value)
{
    if (id != kStdCp && id != kStdCv && id != kStdMassCp && id != kStdMassCv) return std::string();
    return HeatCapacityOrderBreach(package, phase, id, value);
}

// For a per-compound fraction array (composition, mass, volume fractions):
// "" when its usable entries sum to 1 within the tolerance, or when some
// entry is no number (the entries are judged one by one then).
std::string FractionSumBreach(const TOVPropertyPackage& package, int id, int phaseType, const double* values, int n);
inline std::string FractionSumText(const TOVPropertyPackage& package, int id, int phaseType, const double* values,
                                   int n)
{
    if (StdPropertyDomain(id) != ValueDomain::kFraction) return std::string();
    return FractionSumBreach(package, id, phaseType, values, n);
}
