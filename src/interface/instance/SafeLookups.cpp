// The guarded look-ups other interface methods reach a container, a package,
// a configuration engine or the unit system through, the reference-state
// check and the removal of every package at once.
#include <cmath>
#include <exception>

#include "interface/exports/CallerValues.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/ThermoCGlobals.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {
}  // namespace

long CAPIInstance::SafeGetThermoContainerPointer(long handle, TovThermoContainer*& out, std::string& message)
{
    message = "OK";
    out = nullptr;
    if (!CheckInitialized(message)) return TOV_E_FAIL;
    try {
        const long result = GetContainer(handle, out, message);
        if (result < 0) {
            out = nullptr;
            message = "Thermo Container was not initialized correctly.";
            return TOV_E_FAIL;
        }
        return result;
    } catch (...) {
        out = nullptr;
        message = "SafeGetThermoContainerPointer (API-Try/Catch).";
        return TOV_E_FAIL;
    }
}

long CAPIInstance::SafeGetPropertyPackagePointer(long handle, TOVPropertyPackage*& out, std::string& message)
{
    message = "OK";
    out = nullptr;
    if (!CheckInitialized(message)) return TOV_E_FAIL;
    try {
        FluidContainer* container = nullptr;
        const long result = GetFluidContainer(handle, container, message);
        TOVPropertyPackage* package = result < 0 || container == nullptr ? nullptr : container->Package();
        if (package == nullptr) {
            message = "Property package was not initialized correctly.";
            return TOV_E_FAIL;
        }
        out = package;
        return result;
    } catch (...) {
        out = nullptr;
        message = "SafeGetPropertyPackagePointer (API-Try/Catch).";
        return TOV_E_FAIL;
    }
}

long CAPIInstance::SafeGetPkgConfigPointer(long handle, long engine, PkgConfig*& out, std::string& message)
{
    message = "OK";
    out = nullptr;
    if (!CheckInitialized(message)) return TOV_E_FAIL;
    try {
        if (engine != 0 && engine != 2) {
            message = "The configEngine was not recognized";
            return TOV_E_FAIL;
        }
        long result = 0;
        PkgConfig* configuration = nullptr;
        if (handle < 0) {
            configuration = engine == 0 ? configEngine0 : configEngine2;
        } else {
            TOVPropertyPackage* package = nullptr;
            result = SafeGetPropertyPackagePointer(handle, package, message);
            if (result < 0) return result;
            // An engine past the int range has no configuration (refused below).
            configuration = FitsInt(engine) ? package->GetPkgConfig(static_cast<int>(engine)) : nullptr;
        }
        if (configuration == nullptr) {
            message = "PkgConfig was not initialized correctly.";
            return TOV_E_FAIL;
        }
        out = configuration;
        return result;
    } catch (...) {
        out = nullptr;
        message = "SafeGetPkgConfigPointer (API-Try/Catch).";
        return TOV_E_FAIL;
    }
}

// Refused before start-up and after shut-down, whatever unit system the
// unit-conversion start-up may have made: package code must not outlive the
// package system through it.
long CAPIInstance::SafeGetUnitsPointer(TovUnitSystem*& out, std::string& message)
{
    message = "OK";
    out = nullptr;
    if (!CheckInitialized(message)) return TOV_E_FAIL;
    TovUnitSystem* units = UnitSystem();
    if (units == nullptr) {
        message = kNotInitializedMessage;
        return TOV_E_FAIL;
    }
    out = units;
    return 0;
}

long CAPIInstance::PropertyPackageIsReady(std::string& message) const
{
    message = "OK";
    return CheckInitialized(message) ? 0 : TOV_E_FAIL;
}

long CAPIInstance::KYRValidReferenceTemperaturePressure(double T, double P, std::string& message) const
{
    // Written as "not at least" so that a NaN fails as below the range.
    long result = 0;
    if (T != kUndefinedValue) {
        if (!(T >= 20.0)) {
            message = "Reference temperature was below 20.0 K";
            result = TOV_E_FAIL;
        } else if (T > 5000.0) {
            message = "Reference temperature was above 5000.0 K";
            result = TOV_E_FAIL;
        }
    }
    if (P != kUndefinedValue) {
        if (!(P >= 1e-6)) {
            message = "Reference pressure was below 1.0E-6 kPa";
            result = TOV_E_FAIL;
        } else if (P > 1e7) {
            message = "Reference pressure was above 1.0E+7 kPa";
            return TOV_E_FAIL;
        }
    }
    return result;
}

long CAPIInstance::DeleteAllPkgs()
{
    // Each slot is emptied before its container goes, so a look-up made
    // while a package is being destroyed never meets a freed container.
    for ([[maybe_unused]] auto& [handle, slot] : containers) {
        FluidContainer* container = slot;
        slot = nullptr;
        delete container;
    }
    containers.clear();
    containerCount = 0;
    livePackageCount = 0;
    return 0;
}
