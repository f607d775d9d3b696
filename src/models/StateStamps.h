#pragma once
// Stamp sets that several model classes pass to RefreshStamps.
#include "properties/framework/TOVProperty.h"

// Temperature and composition: results that pressure leaves alone.
inline constexpr unsigned kDependsOnTemperatureAndComposition =
    TOVProperty::kDependsOnTemperature | TOVProperty::kDependsOnComposition;
