/*
 * Averages one critical constant per class over the mole fractions, and flags which compounds may
 * take part in a phase envelope. The three averages differ only in the constant name handed to the
 * shared base, whose Bind turns it into the row that CalculateScalar reads. The average is kept
 * between calls, whereas the flags are worked out again at each call from two text constants. Both
 * need Bind first, since it sets the package pointer they work through.
 */
#include "models/idealgas/KYRPseudoCritical.h"

#include <algorithm>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPseudoTc, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPseudoPc, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPseudoVc, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYREnvelopeComponent, TOVProperty, TOVPropertyPackage, 0, 0);

KYRPseudoCritical::KYRPseudoCritical(TOVPropertyPackage* package, const std::string& name, const char* constantName)
    : TOVProperty(package, name), constantName_(constantName), required_{constantName}
{
    // requirements_ points into this object, so a memberwise copy would go on pointing at the
    // original's list.
    requirements_ = &required_;
}

void KYRPseudoCritical::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    row_ = owner_ != nullptr ? owner_->FindCompoundDoublePropIndex(constantName_) : kNotFound;
    bound_ = 1;
}

double KYRPseudoCritical::CalculateScalar()
{
    if (owner_ == nullptr) return scalarResult_ = -12321.0;
    const double* x = owner_->GetComposition();
    const int n = x != nullptr ? std::min(owner_->GetCompoundCount(), owner_->GetStateArrayLength()) : 0;
    // Tested before the stamps, so a missing constant is looked for at every call and a failure
    // does not mark the composition as seen.
    if (!required_.Check(*owner_, x, n, Name())) return scalarResult_ = -12321.0;
    if (!RefreshStamps(kDependsOnComposition)) return scalarResult_;
    double sum = 0.0;
    // Fractions 0.25 and 0.75 with constants 200 and 400 give 50 + 300 = 350; the sum is not
    // divided by the total of x.
    for (int i = 0; i < n; ++i) sum += x[i] * owner_->CompoundDoubleValue(i, row_);
    return scalarResult_ = sum;
}

KYRPseudoTc::KYRPseudoTc(TOVPropertyPackage* p, const std::string& n) : KYRPseudoCritical(p, n, "CriticalTemperature")
{
}
KYRPseudoPc::KYRPseudoPc(TOVPropertyPackage* p, const std::string& n) : KYRPseudoCritical(p, n, "CriticalPressure") {}
KYRPseudoVc::KYRPseudoVc(TOVPropertyPackage* p, const std::string& n) : KYRPseudoCritical(p, n, "CriticalVolume") {}

KYREnvelopeComponent::KYREnvelopeComponent(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

bool KYREnvelopeComponent::IsEnvelopeComponent(const std::string& cas, const std::string& family)
{
    // "TOV1": inert solid, always condensed.
    if (family == "TOV1") return false;
    // Matched as exact text: a number written with an extra blank or zero is not excluded and
    // returns true.
    static const char* const kExcluded[] = {"7439-97-6", "107-21-1", "111-46-6", "112-27-6", "7732-18-5"};
    for (const char* excluded : kExcluded)
        if (cas == excluded) return false;
    return true;
}

void KYREnvelopeComponent::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    casRow_ = owner_ != nullptr ? owner_->GetStringConstantIndex("CASN") : kNotFound;
    familyRow_ = owner_ != nullptr ? owner_->GetStringConstantIndex("ChemicalFamily") : kNotFound;
    bound_ = 1;
}

double* KYREnvelopeComponent::CalculateVector()
{
    double* flags = values_.get();
    if (owner_ == nullptr || flags == nullptr) return flags;
    const int n = std::min(GetCompoundArrayLength(), owner_->GetCompoundCount());
    for (int i = 0; i < n; ++i)
        flags[i] = IsEnvelopeComponent(owner_->CompoundStringValue(casRow_, i),
                                       owner_->CompoundStringValue(familyRow_, i))
                       ? 1.0
                       : 0.0;
    return flags;
}
