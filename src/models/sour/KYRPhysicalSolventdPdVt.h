#pragma once
// Mechanical derivatives of a physical-solvent phase: (dP/dv)_T, the
// isothermal compressibility, (1/v)(dv/dT)_P and the speed of sound, the
// Peng-Robinson evaluations on the physical-solvent Z factor and thermal class.
#include <string>

#include "models/pengrobinson/TovStdPengRobinsondPdVt.h"
#include "models/sour/KYRPhysicalSolventLnFug.h"

class KYRPhysicalSolventdPdVt : public TovStdPengRobinsondPdVt {
public:
    KYRPhysicalSolventdPdVt(TOVPropertyPackage* package, const std::string& name)
        : TovStdPengRobinsondPdVt(package, name, "KYRPhysicalSolventZFactor")
    {
    }
};

class KYRPhysicalSolventIsothermalCompressibility : public TovStdPengRobinsonIsothermalCompressibility {
public:
    KYRPhysicalSolventIsothermalCompressibility(TOVPropertyPackage* package, const std::string& name)
        : TovStdPengRobinsonIsothermalCompressibility(package, name, "KYRPhysicalSolventZFactor")
    {
    }
};

class KYRPhysicalSolventdVdTp : public TovStdPengRobinsondVdTp {
public:
    KYRPhysicalSolventdVdTp(TOVPropertyPackage* package, const std::string& name)
        : TovStdPengRobinsondVdTp(package, name, "KYRPhysicalSolventZFactor", "KYRPhysicalSolventThermal")
    {
    }
};

// From the package's Cp, Cv and molecular weight and this family's volume and
// (dP/dv)_T; -12321 where (dP/dv)_T is not negative (no real speed).
class KYRPhysicalSolventSpeedOfSound : public CubicSpeedOfSound {
public:
    KYRPhysicalSolventSpeedOfSound(TOVPropertyPackage* package, const std::string& name)
        : CubicSpeedOfSound(package, name, kPhysicalSolventFamily)
    {
    }
};
