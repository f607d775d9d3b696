/*
 * Registers the mechanical critical point classes and computes the critical volume, the one result
 * worked out here instead of in the shared cubic classes. Bind must find the b row before the
 * first evaluation, which then mixes b linearly over the composition.
 */
#include "models/pengrobinson/TovStdPengRobinsonMechanicalProperties.h"

#include <algorithm>
#include <cmath>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonMechanicalProperties, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonMechanicalPc, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonMechanicalVc, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonMechanicalTc, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonMechanicalLnFugCoefc, TOVProperty, TOVPropertyPackage, 0, 0);

// --- readers ---------------------------------------------------------------

TovStdPengRobinsonMechanicalVc::TovStdPengRobinsonMechanicalVc(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    // The b column is made from them.
    RequireConstants({"CriticalTemperature", "CriticalPressure"});
}

void TovStdPengRobinsonMechanicalVc::Bind()
{
    if (bound_ != 0) return;
    bRow_ = package_ != nullptr ? package_->FindCompoundDoublePropIndex("PengRobinson_b") : kNotFound;
    bound_ = 1;
}

double TovStdPengRobinsonMechanicalVc::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    // An unchanged state returns the stored scalar without summing again.
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const double* x = package_->GetComposition();
    // Limits the loop to entries present in both the compound list and the state array.
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    double b = 0.0;
    // Without a composition b stays 0, and so does the volume. Equal fractions of b = 0.03 and
    // 0.05 give 0.04 before scaling.
    for (int i = 0; x != nullptr && i < n; ++i) b += x[i] * package_->CompoundDoubleValue(i, bRow_);
    return scalarResult_ = TovStdPengRobinsonMechanicalProperties::Beta() * b;
}
