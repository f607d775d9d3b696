/*
 * Takes a value from a unit to its base unit and back, so that two units convert by ToBaseUnit on
 * one item and then FromBaseUnit on the other.
 */
#include "units/UnitRecords.h"

#include <cmath>

double UnitItem::ToBaseUnit(double x) const
{
    if (IsUnitMissingMarker(x)) return x;
    switch (operationType) {
    case 1: return x * scale + offset;
    case 2: return scale / x + offset;
    case 3: return (scale * x) * x + offset;
    case 4: return (scale / x) / x + offset;
    case 5: return offset;
    case 6: return scale / (x + offset);
    default: return x;
    }
}

double UnitItem::FromBaseUnit(double b) const
{
    if (IsUnitMissingMarker(b)) return b;
    // Each case solves the ToBaseUnit rule of the same number for x, so the two switches must
    // change together. Type 6 with scale 10 and offset 2 takes 3 to 10/5 = 2, and back to 10/2 - 2
    // = 3.
    switch (operationType) {
    case 1: return (b - offset) / scale;
    case 2: return scale / (b - offset);
    // The root drops the sign: with scale 1 and offset 0, -2 becomes 4 and returns as 2.
    case 3: return std::sqrt((b - offset) / scale);
    case 4: return std::sqrt(scale / (b - offset));
    case 5: return offset;
    case 6: return scale / b - offset;
    default: return b;
    }
}

const char* GetUnitItemOperationText(long operationType)
{
    switch (operationType) {
    case 1: return "BaseUnit = scale * UnitItem + offset ";
    case 2: return "BaseUnit = scale / UnitItem + offset ";
    case 3: return "BaseUnit = scale * UnitItem^2 + offset ";
    case 4: return "BaseUnit = scale / UnitItem^2 + offset ";
    case 5: return "ConstValue = offset ";
    case 6: return "BaseUnit = scale / ( UnitItem + offset )";
    default: return "Unknown ";
    }
}
