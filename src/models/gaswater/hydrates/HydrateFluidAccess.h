#pragma once
// What the hydrate object needs of the interface: the package's compound list,
// registered material objects, their values and the equilibrium flash, and unit
// conversion. The interface layer implements it over its own calls; the hydrate
// object, sitting below the interface, sees only this.
#include <string>
#include <vector>

class HydrateFluidAccess {
public:
    virtual ~HydrateFluidAccess() = default;
    virtual long SelectedCompoundCount(long pkg, long* count, std::string& message) = 0;
    virtual long SelectedCompoundNames(long pkg, std::vector<std::string>& names, std::string& message) = 0;
    virtual long RegisterObject(long pkg, const std::string& name, long* handle, std::string& message) = 0;
    virtual long UnregisterObject(long pkg, long handle, std::string& message) = 0;
    // id -4: composition (count values).
    virtual long LetObjectDoubleArrayValue2(long pkg, long obj, long id, const double* values, long count,
                                            std::string& message) = 0;
    // ids -1 pressure, -2 temperature, values in the unit set.
    virtual long LetMultipleObjectDoubleValuesWithUnit(long pkg, long obj, long count, const long* ids,
                                                       const double* values, long unitSet,
                                                       std::string& message) = 0;
    // Phase objects: vapour first, then the liquids; their fractions come back.
    virtual long EquilibriumObjectFlashWithProps(long pkg, long initFromInput, long flashType, long liquidCount,
                                                 long withSolid, long othersCount, long feed, const long* phases,
                                                 double* fractions, long specCount, const long* specIds,
                                                 double* specValues, long unitSet, std::string& message) = 0;
    // id -4 composition, id 4 ln fugacity coefficients; count values.
    virtual long GetObjectDoubleArrayValue2(long pkg, long obj, long id, double* values, long count, long unitSet,
                                            std::string& message) = 0;
    virtual long ConvertItemToItem(double value, const std::string& unitType, const std::string& fromItem,
                                   const std::string& toItem, double* result, std::string& message) = 0;
};
