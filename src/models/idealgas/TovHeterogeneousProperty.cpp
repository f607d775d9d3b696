/*
 * Forwards scalar and vector evaluations to the property linked to the package's current phase
 * type, and derives two further results from such forwarded values. The link is chosen afresh at
 * each recalculation, so one object serves all linked phases. RefreshStateStamps decides whether a
 * stored result still holds; where it reports no change, the previous result is returned. The
 * expansion and activity classes do not follow a link themselves: they call partners found by
 * Bind, which must therefore run before them.
 */
#include "models/idealgas/TovHeterogeneousProperty.h"

#include <algorithm>

#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovHeterogeneousZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousResidualEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousResidualEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousResidualCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousLnFugacity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousLnFugacityCoefficient, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousdVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousLnActivityCoefficient, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousResidualCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovHeterogeneousdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// A partner the class cannot work without: the package is refused at set-up
// rather than evaluated through a null object.
TOVProperty* RequireHeterogeneousPartner(const TOVProperty& self, const TOVPropertyPackage& package, int index,
                            const std::string& partner)
{
    TOVProperty* property = package.GetPropertyAt(index);
    if (property == nullptr)
        throw KYRException("Property " + self.Name() + " needs the property " + partner + " in its package");
    return property;
}

// Writes the undefined marker into n elements; a null array or a count of zero or less writes
// nothing, so callers can pass an empty tail.
void FillMissing(double* out, int n)
{
    for (int i = 0; out != nullptr && i < n; ++i) out[i] = kUndefinedValue;
}

}  // namespace

// The phase links belong to the base class, so there is no partner to look up here.
void TovHeterogeneousProperty::Bind() { bound_ = 1; }

TOVProperty* TovHeterogeneousProperty::CurrentLink() const
{
    return package_ != nullptr ? GetPhaseLink(package_->GetPhaseType()) : nullptr;
}

double TovHeterogeneousScalar::CalculateScalar()
{
    // This call both tests and records the state, so a second call at the same state reports no
    // change. It belongs once at the head of an evaluation.
    if (!RefreshStateStamps()) return scalarResult_;
    TOVProperty* link = CurrentLink();
    return scalarResult_ = link != nullptr ? link->CalculateScalar() : kUndefinedValue;
}

// The derivative must not share the stamps of CalculateScalar. If it tested them after the volume
// had been evaluated, it would find no change and return an old derivative; if it ran first, the
// volume would be the stale one.
double TovHeterogeneousVolume::CalculateScalarDT()
{
    TOVProperty* link = CurrentLink();
    return scalarDT_ = link != nullptr ? link->CalculateScalarDT() : kUndefinedValue;
}

double* TovHeterogeneousVector::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || !RefreshStateStamps()) return out;
    TOVProperty* link = CurrentLink();
    const double* in = link != nullptr ? link->CalculateVector() : nullptr;
    const int n = GetCompoundArrayLength();
    if (in == nullptr) {
        FillMissing(out, n);
    } else {
        // The link may hold fewer compounds than this property. With n = 5 and 3 values from the
        // link, elements 0 to 2 are copied and 3 and 4 are marked undefined.
        const int covered = std::min(n, link->GetCompoundArrayLength());
        std::copy(in, in + covered, out);
        FillMissing(out + covered, n - covered);
    }
    return out;
}

void TovHeterogeneousLnFugacityCoefficient::Bind()
{
    primaryCapability_ = 0;
    bound_ = 1;
}

void TovHeterogeneousdVdTp::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        volumeIndex_ = package_->GetPropertyIndex("TovHeterogeneousVolume");
        volume_ = RequireHeterogeneousPartner(*this, *package_, volumeIndex_, "TovHeterogeneousVolume");
    }
    // Set after the lookup, so an exception leaves the property unbound. With no package the
    // property still counts as bound, and the null partner makes the evaluation return the
    // undefined value.
    bound_ = 1;
}

double TovHeterogeneousdVdTp::CalculateScalar()
{
    if (volume_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (!RefreshStateStamps()) return scalarResult_;
    const double V = volume_->CalculateScalar();
    const double D = volume_->CalculateScalarDT();
    // The markers have to be caught before the division: two values of -12321 would otherwise give
    // a plausible-looking 1. The zero test keeps the reciprocal finite.
    if (V == kUndefinedValue || D == kUndefinedValue || V == 0.0) return scalarResult_ = kUndefinedValue;
    // For an ideal-gas volume V = R T / P the quotient reduces to 1 / T, for example about 0.00333
    // per K at 300 K.
    return scalarResult_ = D * (1.0 / V);
}

void TovHeterogeneousLnActivityCoefficient::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        lnPhiIndex_ = package_->GetPropertyIndex("TovHeterogeneousLnFugacityCoefficient");
        lnPhi_ = RequireHeterogeneousPartner(*this, *package_, lnPhiIndex_, "TovHeterogeneousLnFugacityCoefficient");
        // The standard state is found by its standard property index and not by a class name, so
        // different classes can fill that role.
        standardStateIndex_ = package_->GetStdPropertyIndex(kStdLnStandardStateFugacity);
        standardState_ =
            RequireHeterogeneousPartner(*this, *package_, standardStateIndex_, "TovLnStandardStateFugacity");
    }
    bound_ = 1;
}

double* TovHeterogeneousLnActivityCoefficient::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || !RefreshStateStamps()) return out;
    const int n = GetCompoundArrayLength();
    const double* lnPhi = lnPhi_ != nullptr ? lnPhi_->CalculateVector() : nullptr;
    const double* lnF0 = standardState_ != nullptr ? standardState_->CalculateVector() : nullptr;
    // The whole array is marked undefined here, so no values from an earlier state remain in it.
    if (lnPhi == nullptr || lnF0 == nullptr) {
        FillMissing(out, n);
        return out;
    }
    // Only compounds held by both partners and by this array are combined; the remainder is marked
    // undefined after the loop.
    const int covered = std::min({n, lnPhi_->GetCompoundArrayLength(), standardState_->GetCompoundArrayLength()});
    // For example, ln P = 4.6, ln phi = -0.2 and ln f0 = 4.3 give ln gamma = 0.1.
    const double lnP = package_->GetLnPressure();
    // A compound whose ln phi or standard state has no value has no ln gamma.
    for (int i = 0; i < covered; ++i)
        out[i] = IsMarkerValue(lnPhi[i]) || IsMarkerValue(lnF0[i]) ? kUndefinedValue : lnP + lnPhi[i] - lnF0[i];
    FillMissing(out + covered, n - covered);
    return out;
}
