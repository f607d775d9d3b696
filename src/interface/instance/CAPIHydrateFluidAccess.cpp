/*
 * Passes the hydrate code's requests on to the library's interface, keeping no results or handles
 * of its own. Calls that work on a package go to the free functions in tov, with the package
 * handle as their first argument. Unit conversion needs no package and goes to the interface
 * object held by reference. In both cases the callee's return code and message reach the caller
 * unchanged, so each failure has to be checked there.
 */
#include "interface/instance/CAPIHydrateFluidAccess.h"

#include "interface/exports/ArrayValueExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/FlashExports.h"
#include "interface/instance/CAPIInstance.h"

long CAPIHydrateFluidAccess::SelectedCompoundCount(long pkg, long* count, std::string& message)
{
    return tov::TovGetSelectedCompoundCount(pkg, count, message);
}

long CAPIHydrateFluidAccess::SelectedCompoundNames(long pkg, std::vector<std::string>& names, std::string& message)
{
    return tov::TovSelectedCompoundNames(pkg, names, message);
}

// The handle written here is the one UnregisterObject takes back. Nothing in this class records
// it, so the caller must release each object it registers, on its failure paths too.
long CAPIHydrateFluidAccess::RegisterObject(long pkg, const std::string& name, long* handle, std::string& message)
{
    return tov::TovRegisterObject(pkg, name, handle, message);
}

long CAPIHydrateFluidAccess::UnregisterObject(long pkg, long handle, std::string& message)
{
    return tov::TovUnregisterObject(pkg, handle, message);
}

long CAPIHydrateFluidAccess::LetObjectDoubleArrayValue2(long pkg, long obj, long id, const double* values,
                                                        long count, std::string& message)
{
    return tov::TovLetObjectDoubleArrayValue2(pkg, obj, id, values, count, message);
}

long CAPIHydrateFluidAccess::LetMultipleObjectDoubleValuesWithUnit(long pkg, long obj, long count, const long* ids,
                                                                   const double* values, long unitSet,
                                                                   std::string& message)
{
    return tov::TovLetMultipleObjectDoubleValuesWithUnit(pkg, obj, count, ids, values, unitSet, message);
}

// phases and specIds are read-only, while fractions and specValues are passed as writable arrays
// that the flash may fill or change. A caller should not assume that its specValues survive the
// call.
long CAPIHydrateFluidAccess::EquilibriumObjectFlashWithProps(long pkg, long initFromInput, long flashType,
                                                             long liquidCount, long withSolid, long othersCount,
                                                             long feed, const long* phases, double* fractions,
                                                             long specCount, const long* specIds, double* specValues,
                                                             long unitSet, std::string& message)
{
    return tov::TovEquilibriumObjectFlashWithProps(pkg, initFromInput, flashType, liquidCount, withSolid, othersCount,
                                                   feed, phases, fractions, specCount, specIds, specValues, unitSet,
                                                   message);
}

// The unit set is left unnamed because it is ignored: a caller that passes 2 still gets a read
// with set 0. Reading a quantity that has a unit through this method would therefore disregard the
// caller's choice.
long CAPIHydrateFluidAccess::GetObjectDoubleArrayValue2(long pkg, long obj, long id, double* values, long count,
                                                        long, std::string& message)
{
    // Compositions and ln fugacity coefficients carry no unit.
    return tov::TovGetObjectDoubleArrayValue2(pkg, obj, id, values, count, 0, message);
}

long CAPIHydrateFluidAccess::ConvertItemToItem(double value, const std::string& unitType, const std::string& fromItem,
                                               const std::string& toItem, double* result, std::string& message)
{
    return api_.TovConvertItemToItem(value, unitType, fromItem, toItem, result, message);
}
