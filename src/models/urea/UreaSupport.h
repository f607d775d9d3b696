#pragma once
// Small services that several urea and sulfuric-acid classes share.
#include <algorithm>

#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

// 2/3 as the viscosity and conductivity correlations write it.
inline constexpr double kUreaTwoThirds = 0.6666666666666666;

// Compounds that both the package lists and self's arrays hold, never below 0.
inline int UreaUsableCount(const TOVPropertyPackage& p, const TOVProperty& self)
{
    return std::max(0, std::min(p.GetCompoundCount(), self.GetCompoundArrayLength()));
}

// Switches off the package's TovLnAntoine5VapourPressure, when it has one.
inline void SwitchOffVapourPressure(TOVPropertyPackage& p)
{
    if (TOVProperty* v = p.GetPropertyByName("TovLnAntoine5VapourPressure")) v->SetActive(0);
}
