#pragma once
// Molar volume, phase identity, stable-root density and the API volume of a
// Peng-Robinson phase: the shared cubic classes on the Peng-Robinson family.
#include <string>
#include <utility>

#include "models/cubic/CubicFamilyVolumes.h"
#include "models/cubic/CubicVolumetric.h"
#include "properties/framework/TOVProperty.h"

// V = Z R T / P in m3/kmol.
class TovStdPengRobinsonVolume : public CubicVolume {
public:
    TovStdPengRobinsonVolume(TOVPropertyPackage* package, const std::string& name)
        : CubicVolume(package, name, kPengRobinsonFamily)
    {
    }

protected:
    // The same evaluation on another family's Z factor.
    TovStdPengRobinsonVolume(TOVPropertyPackage* package, const std::string& name, std::string zClass)
        : CubicVolume(package, name, kPengRobinsonFamily, std::move(zClass))
    {
    }
};

// 1 for a liquid-like root, 0 otherwise; evaluated at every call.
class TovStdPengRobinsonPhaseId : public CubicPhaseId {
public:
    TovStdPengRobinsonPhaseId(TOVPropertyPackage* package, const std::string& name)
        : CubicPhaseId(package, name, kPengRobinsonFamily)
    {
    }

protected:
    TovStdPengRobinsonPhaseId(TOVPropertyPackage* package, const std::string& name, std::string zClass)
        : CubicPhaseId(package, name, kPengRobinsonFamily, std::move(zClass))
    {
    }
};

// Mass density (kg/m3) of the root of lower Gibbs energy; the package phase
// type is moved to "stable" for the evaluation and put back.
class TovStdPengRobinsonStableDensity : public CubicStableDensity {
public:
    TovStdPengRobinsonStableDensity(TOVPropertyPackage* package, const std::string& name)
        : CubicStableDensity(package, name, kPengRobinsonFamily)
    {
    }

protected:
    TovStdPengRobinsonStableDensity(TOVPropertyPackage* package, const std::string& name, std::string zClass)
        : CubicStableDensity(package, name, std::move(zClass))
    {
    }
};

// Liquids take the Rackett volume, other phases the Peng-Robinson volume.
class TovStdPengRobinsonAPIVolume : public CubicRackettLiquidVolume {
public:
    TovStdPengRobinsonAPIVolume(TOVPropertyPackage* package, const std::string& name)
        : CubicRackettLiquidVolume(package, name, "TovStdPengRobinsonVolume")
    {
    }
};
