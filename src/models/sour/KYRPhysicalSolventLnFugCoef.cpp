/*
 * Supplies the family's ln phi class with its soft limit and computes the temperature derivative
 * of the mixture's attraction term from the objects that class has bound.
 */
#include "models/sour/KYRPhysicalSolventLnFugCoef.h"

#include <vector>

#include "models/cubic/CubicZFactor.h"
#include "models/pengrobinson/CubicMixingSums.h"
#include "models/sour/KYRPhysicalSolventLnFug.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

KYRPhysicalSolventLnFugCoef::KYRPhysicalSolventLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : CubicLnFugCoef(package, name, kPhysicalSolventFamily)
{
    usesContextPhase_ = 0;
}

double KYRPhysicalSolventLnFugCoef::SoftLimit(double v)
{
    // By the formula in the header, v = 200 becomes 150 - 725 / 200 = 146.375, and v = 145 stays
    // 145, so the value does not jump where the limit sets in.
    return tov::SmoothClamp(v, kPhysicalSolventFamily.lnPhiClampStart, kPhysicalSolventFamily.lnPhiClampLimit);
}

double AMixTemperatureDerivative(KYRPhysicalSolventLnFugCoef& lnFugCoef, double* dadT)
{
    TOVPropertyPackage* package = lnFugCoef.GetPackage();
    TOVProperty* alpha = lnFugCoef.BoundAlpha();
    const CubicZFactor* z = lnFugCoef.BoundZFactor();
    // On these early returns dadT is not written; a missing Z factor is tolerated and passes a
    // null matrix below.
    if (package == nullptr || alpha == nullptr) return 0.0;
    const int n = package->GetCompoundCount();
    if (n <= 0) return 0.0;
    const double* s = alpha->CalculateVector();
    const double* ds = alpha->CalculateVectorDT();
    // Per-call scratch for sqrt(ac): this routine serves derivative paths only.
    thread_local std::vector<double> sqrtAc;
    // Each thread has its own buffer, which keeps its capacity between calls and is refilled
    // completely below.
    sqrtAc.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        sqrtAc[static_cast<size_t>(i)] = package->CompoundDoubleValue(i, lnFugCoef.BoundSqrtAcRow());
    return tov::CubicDAMixDT(n, package->GetComposition(), sqrtAc.data(), s, ds,
                             z != nullptr ? z->GetMatrix() : nullptr, package->GetTemperature(), dadT);
}
