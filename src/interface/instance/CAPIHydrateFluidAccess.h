/*
 * Lets hydrate code work against the abstract HydrateFluidAccess, while this adapter ties it to
 * the real interface. The overrides hold no state between calls; the reference to the interface
 * object is the only member.
 */
#pragma once
// The hydrate object's view of the interface: its compound, object and flash
// calls on one package, and unit conversion by the interface object.
#include "models/gaswater/hydrates/HydrateFluidAccess.h"

namespace tovpkg::internal {
// A forward declaration is enough, since the header only stores a reference; the source file
// includes the full definition before it calls a method.
class CAPIInstance;
}
using tovpkg::internal::CAPIInstance;

class CAPIHydrateFluidAccess : public HydrateFluidAccess {
public:
    // Keeps a reference and takes no ownership, so the interface object must outlive this adapter.
    // Being explicit, it stops a CAPIInstance from turning silently into an adapter.
    explicit CAPIHydrateFluidAccess(CAPIInstance& api) : api_(api) {}
    long SelectedCompoundCount(long pkg, long* count, std::string& message) override;
    long SelectedCompoundNames(long pkg, std::vector<std::string>& names, std::string& message) override;
    long RegisterObject(long pkg, const std::string& name, long* handle, std::string& message) override;
    long UnregisterObject(long pkg, long handle, std::string& message) override;
    long LetObjectDoubleArrayValue2(long pkg, long obj, long id, const double* values, long count,
                                    std::string& message) override;
    long LetMultipleObjectDoubleValuesWithUnit(long pkg, long obj, long count, const long* ids, const double* values,
                                               long unitSet, std::string& message) override;
    long EquilibriumObjectFlashWithProps(long pkg, long initFromInput, long flashType, long liquidCount,
                                         long withSolid, long othersCount, long feed, const long* phases,
                                         double* fractions, long specCount, const long* specIds, double* specValues,
                                         long unitSet, std::string& message) override;
    // unitSet is part of the inherited signature, but the implementation does not use it.
    long GetObjectDoubleArrayValue2(long pkg, long obj, long id, double* values, long count, long unitSet,
                                    std::string& message) override;
    long ConvertItemToItem(double value, const std::string& unitType, const std::string& fromItem,
                           const std::string& toItem, double* result, std::string& message) override;

private:
    // Needed for ConvertItemToItem alone. As a reference member it cannot be rebound, so adapters
    // can be copied but not assigned.
    CAPIInstance& api_;
};
