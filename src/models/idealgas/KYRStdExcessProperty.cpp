/*
 * Subtracts from a mixture property the mole-fraction sum of the same property of the pure
 * compounds. CalculateScalar first evaluates the base property at the package's own composition,
 * then sets the package to one pure compound after another and evaluates it again. The package is
 * thus shared state: its composition changes during the call and is put back when the inner block
 * ends. The derived classes only choose the base property's id, which Bind turns into an index.
 */
#include "models/idealgas/KYRStdExcessProperty.h"

#include <algorithm>

#include "foundation/Constants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/CompositionRestorer.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PropertyDomainJudge.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRStdExcessEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRStdExcessEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRStdExcessCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRStdExcessCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRStdExcessGibbs, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRStdExcessHelmholtz, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRStdExcessInternalEnergy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRStdExcessVolume, TOVProperty, TOVPropertyPackage, 0, 0);

KYRStdExcessProperty::KYRStdExcessProperty(TOVPropertyPackage* package, const std::string& name, int baseId)
    : TOVProperty(package, name), baseId_(baseId)
{
}

void KYRStdExcessProperty::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    baseIndex_ = owner_ != nullptr ? owner_->GetStdPropertyIndex(baseId_) : kNotFound;
    bound_ = 1;
}

double KYRStdExcessProperty::CalculateScalar()
{
    TOVProperty* base = owner_ != nullptr ? owner_->GetPropertyAt(baseIndex_) : nullptr;
    if (base == nullptr) return scalarResult_ = -12321.0;
    // Has to come before the loop below, which replaces the composition this value belongs to.
    const double mixture = base->CalculateScalar();
    // A base without a value leaves none: the markers would cancel to 0.
    if (IsMarkerValue(mixture)) return scalarResult_ = mixture;
    // Nor does one outside its domain, such as the Cv of a salt's virial gas
    // far below its Tc (-2.2e7 kJ/(kmol K)), which no read answers.
    if (!InStdPropertyDomain(baseId_, mixture)) return scalarResult_ = kUndefinedValue;
    const double* x = owner_->GetComposition();
    // The package's composition arrays are as long as its state length.
    const int n = x != nullptr ? owner_->GetStateArrayLength() : 0;
    if (n <= 0) return scalarResult_ = mixture;
    const size_t size = static_cast<size_t>(n);
    // Resized only when the length changes, so repeated calls reuse the memory. A nested call on
    // this same object would overwrite both arrays.
    if (saved_.size() != size) {
        saved_.resize(size);
        work_.resize(size);
    }
    // Copied because the loop replaces the package composition; the weights and the final restore
    // both rely on this copy.
    std::copy(x, x + n, saved_.begin());
    std::fill(work_.begin(), work_.end(), 0.0);
    double sum = 0.0;
    {
        tov::CompositionRestorer restore(*owner_, saved_.data());
        for (int i = 0; i < n; ++i) {
            // Hands over a unit vector and clears the entry at once, so the next pass again has a
            // single 1.0: (1,0,0), then (0,1,0), then (0,0,1).
            work_[static_cast<size_t>(i)] = 1.0;
            owner_->SetComposition(work_.data());
            work_[static_cast<size_t>(i)] = 0.0;
            const double pure = base->CalculateScalar();
            // A compound at zero fraction may lack a pure value without spoiling the result, as 0
            // * -12321 adds nothing. The returns below still leave through the restorer.
            if (saved_[static_cast<size_t>(i)] > 1e-38) {
                if (IsMarkerValue(pure)) return scalarResult_ = pure;
                if (!InStdPropertyDomain(baseId_, pure)) return scalarResult_ = kUndefinedValue;
            }
            sum += saved_[static_cast<size_t>(i)] * pure;
        }
    }
    // With fractions 0.25 and 0.75, pure values 8 and 12 and a mixture value of 10, the sum is 2 +
    // 9 = 11 and the excess is -1.
    return scalarResult_ = mixture - sum;
}

KYRStdExcessEnthalpy::KYRStdExcessEnthalpy(TOVPropertyPackage* p, const std::string& n)
    : KYRStdExcessProperty(p, n, kStdEnthalpy)
{
}
KYRStdExcessEntropy::KYRStdExcessEntropy(TOVPropertyPackage* p, const std::string& n)
    : KYRStdExcessProperty(p, n, kStdEntropy)
{
}
KYRStdExcessCp::KYRStdExcessCp(TOVPropertyPackage* p, const std::string& n) : KYRStdExcessProperty(p, n, kStdCp) {}
KYRStdExcessCv::KYRStdExcessCv(TOVPropertyPackage* p, const std::string& n) : KYRStdExcessProperty(p, n, kStdCv) {}
KYRStdExcessGibbs::KYRStdExcessGibbs(TOVPropertyPackage* p, const std::string& n)
    : KYRStdExcessProperty(p, n, kStdGibbsFreeEnergy)
{
}
KYRStdExcessHelmholtz::KYRStdExcessHelmholtz(TOVPropertyPackage* p, const std::string& n)
    : KYRStdExcessProperty(p, n, kStdHelmholtzEnergy)
{
}
KYRStdExcessInternalEnergy::KYRStdExcessInternalEnergy(TOVPropertyPackage* p, const std::string& n)
    : KYRStdExcessProperty(p, n, kStdInternalEnergy)
{
}
KYRStdExcessVolume::KYRStdExcessVolume(TOVPropertyPackage* p, const std::string& n)
    : KYRStdExcessProperty(p, n, kStdVolume)
{
}
