/*
 * Gives the property classes guarded access to package data: constant rows, CAS matches, mole
 * fractions, other properties' scalars and state counters. A missing package or constant turns
 * into a marker, 0 or false, so callers can loop and compare without null tests of their own.
 * Classes look rows up while binding and pass them back during evaluation. The file also wraps a
 * two-parameter Powell minimisation and the change detection behind separately cached results.
 */
#include "models/transport/TransportSupport.h"

#include "compounds/TOVPureComponent.h"
#include "foundation/numerics/PowellMinimizer.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace tov {

int DoubleRow(const TOVPropertyPackage* package, const char* name)
{
    return package != nullptr ? package->FindCompoundDoublePropIndex(name) : kMissingIndex;
}

int StringRow(const TOVPropertyPackage* package, const char* name)
{
    return package != nullptr ? package->GetStringConstantIndex(name) : kMissingIndex;
}

int LongRow(const TOVPropertyPackage* package, const char* name)
{
    if (package == nullptr || package->GetCompoundMapping() == nullptr) return kMissingIndex;
    const int k = package->GetCompoundMapping()->GetLongIndex(name);
    // Any negative result becomes the one marker, so callers need a single comparison.
    return k >= 0 ? k : kMissingIndex;
}

int32_t CompoundLong(const TOVPropertyPackage* package, int k, int i)
{
    const TOVPureComponent* compound = package != nullptr ? package->GetCompoundAt(i) : nullptr;
    if (compound == nullptr) return kMissingIndex;
    return compound->LongPropertyAt(k).value;
}

const std::string& WaterCas()
{
    // Looked up on the first call only; the returned reference stays valid for later callers.
    static const std::string cas = GetKnownCompoundCAS(0);
    return cas;
}

bool CompoundHasCas(const TOVPropertyPackage* package, int casRow, int i, const char* cas)
{
    if (package == nullptr || casRow == kMissingIndex || i < 0 || i >= package->GetCompoundCount()) return false;
    return package->CompoundStringValue(casRow, i) == cas;
}

int LastCompoundWithCas(const TOVPropertyPackage* package, int casRow, const char* cas)
{
    int found = kMissingIndex;
    if (package == nullptr) return found;
    // The scan does not stop at a match, so of duplicates at 1 and 4 it returns 4.
    for (int i = 0; i < package->GetCompoundCount(); ++i)
        if (CompoundHasCas(package, casRow, i, cas)) found = i;
    return found;
}

double MoleFraction(const TOVPropertyPackage* package, int i)
{
    if (package == nullptr || i < 0 || i >= package->GetStateArrayLength()) return 0.0;
    const double* x = package->GetComposition();
    return x != nullptr ? x[i] : 0.0;
}

int StateCompoundCount(const TOVPropertyPackage* package)
{
    if (package == nullptr || package->GetComposition() == nullptr) return 0;
    const int n = package->GetCompoundCount();
    // The smaller count keeps a loop inside both the compound list and the state arrays: 5
    // compounds with arrays of length 3 give 3.
    return n < package->GetStateArrayLength() ? n : package->GetStateArrayLength();
}

bool IsSteam97Package(const TOVPropertyPackage* package)
{
    return package != nullptr && package->PropertyPackageName() == "Steam97";
}

WaterMethod SelectWaterMethod(const TOVPropertyPackage* package, bool steam97Package)
{
    // Both flags start false, so without a package neither water method is chosen.
    WaterMethod method;
    if (package == nullptr) return method;
    if (steam97Package)
        method.steam97 = package->UseAsme97();
    else
        method.iapws95 = package->UseAsme95();
    return method;
}

double PropertyScalar(const TOVPropertyPackage* package, int i)
{
    TOVProperty* property = package != nullptr ? package->GetPropertyAt(i) : nullptr;
    return property != nullptr ? property->CalculateScalar() : kUndefinedValue;
}

double StdPropertyScalar(const TOVPropertyPackage* package, int id)
{
    return package != nullptr ? PropertyScalar(package, package->GetStdPropertyIndex(id)) : kUndefinedValue;
}

bool MinimizeTwoParameters(TovObjectiveFunction* objective, double tolerance, int iterationLimit,
                           const double start[2], double out[2])
{
    PowellMinimizer powell;
    InitPowellSettings(powell);
    bool converged = false;
    if (SetupPowellMinimizer(objective, tolerance, iterationLimit, 2, powell, start) &&
        powell.state == PowellMinimizer::kReady) {
        RunPowellMinimizer(powell.point, powell.directions, &powell.iterations, &powell.value, powell.tolerance,
                           powell);
        // The minimiser's point counts from 1, so two parameters sit in elements 1 and 2 and the
        // vector needs at least three elements.
        converged = powell.error == PowellMinimizer::kNoError && powell.point.size() > 2 &&
                    powell.point[1] != kUndefinedValue && powell.point[2] != kUndefinedValue;
    }
    if (converged) {
        out[0] = powell.point[1];
        out[1] = powell.point[2];
    }
    // Reached on success and failure alike, and only after the result has been copied out of
    // powell.
    FreePowellMinimizer(powell);
    return converged;
}

bool StateStamps::Refresh(const TOVPropertyPackage* package, unsigned mask)
{
    if (package == nullptr) return true;
    const int32_t counters[4] = {package->GetTemperatureCounter(), package->GetPressureCounter(),
                                 package->GetCompositionCounter(), package->GetPhaseTypeCounter()};
    bool changed = false;
    for (int k = 0; k < 4; ++k) {
        // Bits 0 to 3 stand for temperature, pressure, composition and phase type: mask 5 watches
        // temperature and composition and ignores pressure. The loop runs on after a change so
        // that one call takes in every moved counter; stopping early would make the next call
        // report a change again.
        if ((mask & (1u << k)) == 0 || stamps[k] == counters[k]) continue;
        stamps[k] = counters[k];
        changed = true;
    }
    return changed;
}

void StateStamps::Invalidate()
{
    for (int32_t& s : stamps) s = TOVProperty::kInvalidStamp;
}

}  // namespace tov
