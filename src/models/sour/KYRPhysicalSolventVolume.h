#pragma once
// Molar volume, phase identity and stable-root density of a physical-solvent
// phase: the Peng-Robinson evaluations on the physical-solvent Z factor.
#include <string>

#include "models/pengrobinson/TovStdPengRobinsonVolume.h"

// V = Z R T / P in m3/kmol (no volume translation).
class KYRPhysicalSolventVolume : public TovStdPengRobinsonVolume {
public:
    KYRPhysicalSolventVolume(TOVPropertyPackage* package, const std::string& name)
        : TovStdPengRobinsonVolume(package, name, "KYRPhysicalSolventZFactor")
    {
    }
};

// 1 when A/B >= 5.87736 and Z < 3.951372 B, else 0; evaluated at every call.
class KYRPhysicalSolventPhaseId : public TovStdPengRobinsonPhaseId {
public:
    KYRPhysicalSolventPhaseId(TOVPropertyPackage* package, const std::string& name)
        : TovStdPengRobinsonPhaseId(package, name, "KYRPhysicalSolventZFactor")
    {
    }
};

// P MW / (Z R T) of the root of lower Gibbs energy; the phase selector is
// put back as it was.
class KYRPhysicalSolventStableDensity : public TovStdPengRobinsonStableDensity {
public:
    KYRPhysicalSolventStableDensity(TOVPropertyPackage* package, const std::string& name)
        : TovStdPengRobinsonStableDensity(package, name, "KYRPhysicalSolventZFactor")
    {
    }
};
