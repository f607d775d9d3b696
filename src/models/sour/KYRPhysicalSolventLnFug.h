#pragma once
// Fugacity classes of the physical-solvent family on the shared cubic
// wrappers: ln fugacities with the volume-explicit derivative entry, ln
// activity coefficients and standard-state ln fugacities against the pure
// compounds.
#include <string>

#include "models/cubic/CubicFamily.h"
#include "models/cubic/CubicLnFug.h"

// Class names, compound rows and Peng-Robinson constants of the family for
// the shared cubic classes; its Z factor, alpha and ln phi are its own.
extern const CubicFamilySpec kPhysicalSolventFamily;

class KYRPhysicalSolventLnFug : public CubicLnFug {
public:
    KYRPhysicalSolventLnFug(TOVPropertyPackage* package, const std::string& name)
        : CubicLnFug(package, name, kPhysicalSolventFamily)
    {
    }
    // Also leaves v as the Z factor's molar volume.
    void CalculateLnFugDerivatives(const double* composition, double molarVolume, double T, double* covolumeOut,
                                   int phaseTypeHint, int* phaseTypeOut, int configuration, double* zOut,
                                   double* dZdTOut, double* dZdVOut, double* dZdnOut, double* lnFugOut,
                                   double* dLnFugdTOut, double* dLnFugdVOut, double** dLnFugdnOut) override;
};

class KYRPhysicalSolventLnActCoef : public CubicLnActCoef {
public:
    KYRPhysicalSolventLnActCoef(TOVPropertyPackage* package, const std::string& name)
        : CubicLnActCoef(package, name, std::string("KYRPhysicalSolventLnFugCoef"))
    {
    }
};

class KYRPhysicalSolventLnStdStateFug : public CubicLnStdStateFug {
public:
    KYRPhysicalSolventLnStdStateFug(TOVPropertyPackage* package, const std::string& name)
        : CubicLnStdStateFug(package, name, std::string("KYRPhysicalSolventLnFug"))
    {
    }
};
