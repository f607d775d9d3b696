/*
 * Ties standard object properties to the unit tables, looking up a property's unit type and
 * converting between the internal unit set and another one by way of ConvertSetToSet.
 */
#include "units/TovUnitSystem.h"

#include "properties/framework/ObjPropVar.h"

TovUnitSystem::~TovUnitSystem() = default;

long TovUnitSystem::Initialize(const std::string& folder)
{
    const long result = UCSystem::Initialize(folder);
    if (result != 0) return result;
    // A reload from a folder without "Tovpp" must not keep the id of the
    // previous folder's set.
    const UnitSet* internal = FindUnitSet(kInternalSetName);
    internalSetId_ = internal ? internal->id : 0;
    return 0;
}

long TovUnitSystem::PropertyUnitType(long propertyId)
{
    // Ids outside the standard range are answered here and never reach the property lookup.
    if (propertyId < kStdPropertyMinId || propertyId > kStdPropertyMaxId) return 0;
    const ObjPropVar* var = GetStdPropertyVar(static_cast<int>(propertyId));
    return var ? var->UnitType() : 0;
}

double TovUnitSystem::ConvertFromInternal(double value, long propertyId, long unitSet) const
{
    const long unitType = PropertyUnitType(propertyId);
    // Returning early keeps the value exact, with no rounding from a conversion to the base unit
    // and back.
    if (unitType == 0 || unitSet == internalSetId_) return value;
    return ConvertSetToSet(value, unitType, internalSetId_, unitSet);
}

double TovUnitSystem::ConvertToInternal(double value, long unitSet, long propertyId) const
{
    const long unitType = PropertyUnitType(propertyId);
    if (unitType == 0 || unitSet == internalSetId_) return value;
    return ConvertSetToSet(value, unitType, unitSet, internalSetId_);
}
