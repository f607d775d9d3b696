/*
 * Computes per-compound vectors directly from temperature, pressure and composition, plus a pH
 * with no model behind it. Bind has to run first, because the vector calculations read owner_ and
 * hand back the value array untouched while it is null. The K values are worked out at every call,
 * while the partial pressures are kept until the state stamps change.
 */
#include "models/idealgas/TovWilsonIdealKFactor.h"

#include <algorithm>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWilsonIdealKFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUnknownpH, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPartialPressure, TOVProperty, TOVPropertyPackage, 0, 0);

TovWilsonIdealKFactor::TovWilsonIdealKFactor(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    // The base class is handed the address of a member, so the list of required constants lives
    // exactly as long as the property.
    requirements_ = &required_;
}

void TovWilsonIdealKFactor::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    tcRow_ = owner_ != nullptr ? owner_->FindCompoundDoublePropIndex("CriticalTemperature") : kNotFound;
    pcRow_ = owner_ != nullptr ? owner_->FindCompoundDoublePropIndex("CriticalPressure") : kNotFound;
    bound_ = 1;
}

double* TovWilsonIdealKFactor::CalculateVector()
{
    double* k = values_.get();
    if (owner_ == nullptr || k == nullptr) return k;
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();
    // The shorter length bounds the loop, so entries past it keep their old contents. At T = Tc
    // the exponent is 0 and K is Pc / P: a compound with Pc = 4000 at P = 2000 gets K = 2.
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    // A compound without Tc or Pc has no K of its own.
    for (int i = 0; i < n; ++i)
        k[i] = !required_.Has(*owner_, i) ? -12321.0
                                          : owner_->CompoundDoubleValue(i, pcRow_) / P *
                                                BoundedExp(5.42 * (1.0 - owner_->CompoundDoubleValue(i, tcRow_) / T));
    return k;
}

TovStdPartialPressure::TovStdPartialPressure(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovStdPartialPressure::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    bound_ = 1;
}

double* TovStdPartialPressure::CalculateVector()
{
    double* p = values_.get();
    if (owner_ == nullptr || p == nullptr) return p;
    // x_i P is a vapour's; a liquid's (or a feed's) partial pressures are
    // those of the vapour it meets, which only a flash gives: no value,
    // where a 0 read as "none of this compound escapes".
    const bool vapour = owner_->GetPhaseType() == 0;
    // Noted ahead of the stamp check, so a repeated call answered from the kept values still
    // reports it.
    if (!vapour)
        owner_->NoteModelFailure("Partial pressures (x P) are those of a vapour phase: for a liquid or a feed, "
                                 "flash it and read them on the vapour");
    if (!RefreshStamps(kDependsOnState)) return p;
    const int length = GetCompoundArrayLength();
    const double* x = owner_->GetComposition();
    const int n = x != nullptr ? std::min(length, owner_->GetStateArrayLength()) : 0;
    const double P = owner_->GetPressure();
    // In a vapour at P = 400 a fraction of 0.25 gives 100; positions past the composition, or a
    // missing composition, read 0.
    for (int i = 0; i < length; ++i) p[i] = !vapour ? kUndefinedValue : i < n ? x[i] * P : 0.0;
    return p;
}

TovUnknownpH::TovUnknownpH(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void TovUnknownpH::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    bound_ = 1;
}

double TovUnknownpH::CalculateScalar() { return scalarResult_ = -12321.0; }
