/*
 * Registers the fugacity, activity and standard-state classes of the physical-solvent family and
 * adds one step to the shared derivative calculation. The rest of their work is done by the cubic
 * base classes, which the constructors configure with the family description or a property name.
 */
#include "models/sour/KYRPhysicalSolventLnFug.h"

#include "models/sour/KYRPhysicalSolventZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPhysicalSolventLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

void KYRPhysicalSolventLnFug::CalculateLnFugDerivatives(const double* composition, double molarVolume, double T,
                                                        double* covolumeOut, int phaseTypeHint, int* phaseTypeOut,
                                                        int configuration, double* zOut, double* dZdTOut,
                                                        double* dZdVOut, double* dZdnOut, double* lnFugOut,
                                                        double* dLnFugdTOut, double* dLnFugdVOut,
                                                        double** dLnFugdnOut)
{
    // Stored before the base calculation, so the Z factor already holds this volume while the base
    // runs, and keeps it afterwards. The cast gives null for a missing or different Z factor
    // class, and the step is then skipped.
    if (auto* z = dynamic_cast<KYRPhysicalSolventZFactor*>(zFactor_)) z->SetMolarVolume(molarVolume);
    CubicLnFug::CalculateLnFugDerivatives(composition, molarVolume, T, covolumeOut, phaseTypeHint, phaseTypeOut,
                                          configuration, zOut, dZdTOut, dZdVOut, dZdnOut, lnFugOut, dLnFugdTOut,
                                          dLnFugdVOut, dLnFugdnOut);
}
