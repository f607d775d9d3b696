/*
 * Builds the messages for property values that fail a physical check; the two relational checks
 * return an empty string when they find no breach or cannot judge. The heat capacity check
 * compares the value in hand with the partner already kept on the phase and calculates nothing
 * itself.
 */
#include "properties/framework/PropertyDomainJudge.h"

#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Relative to Cv: with Cv = 100, a Cp down to 99.9999999 still passes.
constexpr double kCpCvRoundingTolerance = 1e-9;

std::string PropertyText(const TOVPropertyPackage& package, int id, int phaseType)
{
    return "Property " + std::to_string(id) + " (" + GetStdPropertyName(id) + ") of package '" +
           package.GetPropertyPackageName() + "', phase type " + std::to_string(phaseType);
}

}  // namespace

std::string OutOfDomainText(const TOVPropertyPackage& package, int id, int phaseType, double value)
{
    return PropertyText(package, id, phaseType) + " is " + tov::CFormat("%.10g", value) +
           ", which is no value: a usable one is " + DomainText(StdPropertyDomain(id));
}

int HeatCapacityPartner(int id)
{
    switch (id) {
    case kStdCp: return kStdCv;
    case kStdCv: return kStdCp;
    case kStdMassCp: return kStdMassCv;
    case kStdMassCv: return kStdMassCp;
    default: return -1;
    }
}

std::string HeatCapacityOrderBreach(const TOVPropertyPackage& package, const FlashPhase& phase, int id, double value)
{
    const int partner = HeatCapacityPartner(id);
    if (partner < 0) return std::string();
    const CachedPropValue* record = phase.Record(partner);
    // A per-compound array has no single number to compare, so it is ruled out before GetDouble.
    if (record == nullptr || !record->IsComputed() || record->Array() != nullptr) return std::string();
    const double other = record->GetDouble();
    if (!IsUsableValue(other)) return std::string();
    // The value may be either side of the pair: a Cv of 80 read against a kept Cp of 75 gives cp =
    // 75, cv = 80, a breach.
    const bool isCp = id == kStdCp || id == kStdMassCp;
    const double cp = isCp ? value : other;
    const double cv = isCp ? other : value;
    // Rounding of an incompressible phase's two equal values is no breach.
    if (cp >= cv * (1.0 - kCpCvRoundingTolerance)) return std::string();
    return PropertyText(package, id, phase.PhaseType()) + " is " + tov::CFormat("%.10g", value) +
           ", which is no value: the phase's Cp (" + tov::CFormat("%.10g", cp) + ") lies below its Cv (" +
           tov::CFormat("%.10g", cv) + ")";
}

std::string FractionSumBreach(const TOVPropertyPackage& package, int id, int phaseType, const double* values, int n)
{
    // A null array passes, whereas n = 0 with a non-null one is judged on a sum of 0.
    if (values == nullptr) return std::string();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!IsUsableValue(values[i])) return std::string();
        sum += values[i];
    }
    if (std::fabs(sum - 1.0) <= kFractionSumTolerance) return std::string();
    // Twelve digits keep a small excess visible: 1.00000000004 would print as 1 with ten.
    return PropertyText(package, id, phaseType) + " sums to " + tov::CFormat("%.12g", sum) +
           ", which is no set of fractions: usable fractions sum to 1";
}
