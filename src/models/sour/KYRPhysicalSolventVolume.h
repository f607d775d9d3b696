#pragma once
// Molar volume (no translation), phase identity and stable-root density of a
// physical-solvent phase: the shared cubic classes on the family.
#include <string>

#include "models/cubic/CubicFamilyVolumes.h"
#include "models/cubic/CubicVolumetric.h"
#include "models/sour/KYRPhysicalSolventLnFug.h"

class KYRPhysicalSolventVolume : public CubicVolume {
public:
    KYRPhysicalSolventVolume(TOVPropertyPackage* package, const std::string& name)
        : CubicVolume(package, name, kPhysicalSolventFamily)
    {
    }
};
class KYRPhysicalSolventPhaseId : public CubicPhaseId {
public:
    KYRPhysicalSolventPhaseId(TOVPropertyPackage* package, const std::string& name)
        : CubicPhaseId(package, name, kPhysicalSolventFamily)
    {
    }
};
class KYRPhysicalSolventStableDensity : public CubicStableDensity {
public:
    KYRPhysicalSolventStableDensity(TOVPropertyPackage* package, const std::string& name)
        : CubicStableDensity(package, name, kPhysicalSolventFamily)
    {
    }
};
