#pragma once
// The process-wide unit system: the unit tables plus the knowledge of which
// unit set holds the internal units the property classes compute in.
#include <string>

#include "units/UCSystem.h"

class TovUnitSystem : public UCSystem {
public:
    static constexpr const char* kInternalSetName = "Tovpp";

    TovUnitSystem() = default;
    virtual ~TovUnitSystem();

    // Loads the tables; on success records the id of the set "Tovpp" as the
    // internal set (0 when the folder has no such set).
    long Initialize(const std::string& folder);

    long InternalSetId() const { return internalSetId_; }

    // Converts the value of a standard object property (ids -9 to 80) by the
    // property's unit type; properties without a unit, and the internal set
    // itself, pass unchanged. No allocation.
    double ConvertFromInternal(double value, long propertyId, long unitSet) const;
    double ConvertToInternal(double value, long unitSet, long propertyId) const;

private:
    // The property's unit type id, 0 when it has none.
    static long PropertyUnitType(long propertyId);

    long internalSetId_ = 0;
};
