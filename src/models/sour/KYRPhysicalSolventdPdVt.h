#pragma once
// Mechanical derivatives of a physical-solvent phase: (dP/dv)_T, the
// isothermal compressibility, (1/v)(dv/dT)_P and the speed of sound, the
// shared cubic classes on the family.
#include <string>

#include "models/cubic/CubicVolumetric.h"
#include "models/sour/KYRPhysicalSolventLnFug.h"

class KYRPhysicalSolventdPdVt : public CubicdPdVt {
public:
    KYRPhysicalSolventdPdVt(TOVPropertyPackage* package, const std::string& name)
        : CubicdPdVt(package, name, kPhysicalSolventFamily)
    {
    }
};
class KYRPhysicalSolventIsothermalCompressibility : public CubicIsothermalCompressibility {
public:
    KYRPhysicalSolventIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name)
        : CubicIsothermalCompressibility(package, name, kPhysicalSolventFamily)
    {
    }
};
class KYRPhysicalSolventdVdTp : public CubicdVdTp {
public:
    KYRPhysicalSolventdVdTp(TOVPropertyPackage* package, const std::string& name)
        : CubicdVdTp(package, name, kPhysicalSolventFamily)
    {
    }
};
class KYRPhysicalSolventSpeedOfSound : public CubicSpeedOfSound {
public:
    KYRPhysicalSolventSpeedOfSound(TOVPropertyPackage* package, const std::string& name)
        : CubicSpeedOfSound(package, name, kPhysicalSolventFamily)
    {
    }
};
