/*
 * Binds the flash to a property package: the solver's work arrays are rebuilt first, then row
 * numbers, property indexes and settings are copied. The copies stay as they are until SetPackage
 * runs again.
 */
#include "interface/operations/Simple2PhaseFlash.h"

#include <algorithm>

#include "compounds/TOVPureComponent.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

Simple2PhaseSolver::~Simple2PhaseSolver() = default;

void Simple2PhaseSolver::SetPackage(TOVPropertyPackage* package)
{
    package_ = package;
    ready = 0;
    // Released first, so the record stays destructible if an allocation throws.
    for (auto& array : work_) array.reset();
    // The length stays 0 until all seven arrays exist, so an allocation that throws leaves no
    // stale count behind.
    workLength_ = 0;
    const int n = package != nullptr ? std::max(package->GetCompoundCount(), 0) : 0;
    // Without a package n is 0 and each array is empty but not null.
    for (auto& array : work_) array.reset(new double[static_cast<size_t>(n)]);
    workLength_ = n;
}

void TovSimple2PhaseFlash::SetPackage(TOVPropertyPackage* package)
{
    solver_.SetPackage(package);
    package_ = package;
    const TOVPureComponent* mapping = package != nullptr ? package->GetCompoundMapping() : nullptr;
    criticalTemperatureRow_ = mapping != nullptr ? mapping->GetDoubleIndex("CriticalTemperature") : -12321;
    criticalPressureRow_ = mapping != nullptr ? mapping->GetDoubleIndex("CriticalPressure") : -12321;
    const int ids[kPropertyCount] = {kStdLnFugacityCoefficient, kStdEnthalpy, kStdMassDensity, kStdMolecularWeight};
    for (int k = 0; k < kPropertyCount; ++k)
        properties_[k] = package != nullptr ? package->GetStdPropertyIndex(ids[k]) : -12321;
    for (int k = 0; k < kSettingCount; ++k) settings_[k] = package != nullptr ? package->GetIntegerSetting(19 - k) : 0;
}
