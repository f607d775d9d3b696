/*
 * Computes a phase's heat capacity at constant volume from partner properties found in its
 * package. Binding looks the partners up by class name or by standard index; an evaluation hands
 * the vapour to its own partner and, for other phases, takes the expansion term off Cp. Every path
 * through the evaluation also stores its answer in scalarResult_, with the undefined marker where
 * there is no value.
 */
#include "models/PhaseCvOfOwnCp.h"

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "models/PropertyScalar.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovPhaseCvOfOwnCp, TOVProperty, TOVPropertyPackage, 0, 0);

void TovPhaseCvOfOwnCp::Bind()
{
    if (bound_ != 0) return;
    Resolve();
    bound_ = 1;
}

void TovPhaseCvOfOwnCp::Resolve()
{
    if (package_ == nullptr) return;
    TOVPropertyPackage& p = *package_;
    vapourCv_ = p.GetPropertyByName("TovStdCv");
    // The standard-property table may be filled after this class is bound.
    cp_ = cpClass_ != nullptr ? p.GetPropertyByName(cpClass_) : p.GetPropertyAt(p.GetStdPropertyIndex(kStdCp));
    volume_ = volumeClass_ != nullptr ? p.GetPropertyByName(volumeClass_)
                                      : p.GetPropertyAt(p.GetStdPropertyIndex(kStdVolume));
}

double TovPhaseCvOfOwnCp::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (GetPhaseIndex() == 0) return scalarResult_ = ScalarOrUndefined(vapourCv_);
    // Partners still null are looked up again on each call until found. A Cp that resolves to this
    // very object is refused, since evaluating it would recurse without end.
    if (cp_ == nullptr || volume_ == nullptr) Resolve();
    if (cp_ == nullptr || volume_ == nullptr || cp_ == this) return scalarResult_ = kUndefinedValue;
    const double cp = cp_->CalculateScalar();
    const double dVdT = volume_->CalculateScalarDT();
    const double dVdP = volume_->CalculateScalarDP();
    if (!IsUsableValue(cp) || !IsUsableValue(dVdT) || !IsUsableValue(dVdP)) return scalarResult_ = kUndefinedValue;
    TOVPropertyPackage& p = *package_;
    // Written as a negation so that a NaN slope is refused along with zero, which could not be
    // divided by below.
    if (!(dVdP < 0.0)) {
        p.NoteModelFailure(Name() + ": the phase's volume does not fall with pressure, so it has no Cv");
        return scalarResult_ = kUndefinedValue;
    }
    // For T = 300, dV/dT = 1e-4 and dV/dP = -1e-7 this is 300 * 1e-8 / 1e-7 = 30, so a Cp of 75
    // gives a Cv of 45.
    const double difference = p.GetTemperature() * dVdT * dVdT / -dVdP;
    if (!(cp > difference)) {
        p.NoteModelFailure(tov::CFormat("%s: the liquid model's Cp (%g kJ/(kmol K)) does not exceed T V alpha^2 / "
                                        "kappa_T (%g) of the phase's volume at T = %g K, P = %g kPa, so it has no Cv",
                                        Name().c_str(), cp, difference, p.GetTemperature(), p.GetPressure()));
        return scalarResult_ = kUndefinedValue;
    }
    return scalarResult_ = cp - difference;
}
