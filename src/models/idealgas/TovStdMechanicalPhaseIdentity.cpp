/*
 * Classifies the package state as solid, liquid-like, vapour-like or supercritical by comparing it
 * with the mechanical critical point. Bind turns four standard property ids into list positions,
 * and CalculateScalar evaluates those properties when the state has changed, otherwise returning
 * the stored code. A second class supplies the undefined marker for critical values; reading it
 * makes the identity kUndefined, which is -1 and not -12321.
 */
#include "models/idealgas/TovStdMechanicalPhaseIdentity.h"

#include <cmath>

#include "models/idealgas/TovIdealGasPolyProps.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdMechanicalPhaseIdentity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdMechanicalUnknown, TOVProperty, TOVPropertyPackage, 0, 0);

TovStdMechanicalPhaseIdentity::TovStdMechanicalPhaseIdentity(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovStdMechanicalPhaseIdentity::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        zIndex_ = owner_->GetStdPropertyIndex(kStdZFactor);
        pcIndex_ = owner_->GetStdPropertyIndex(kStdMechanicalPc);
        vcIndex_ = owner_->GetStdPropertyIndex(kStdMechanicalVc);
        tcIndex_ = owner_->GetStdPropertyIndex(kStdMechanicalTc);
    }
    bound_ = 1;
}

// A standard id the package serves with no property reads as undefined.
double TovStdMechanicalPhaseIdentity::Evaluate(int index) const
{
    TOVProperty* property = owner_->GetPropertyAt(index);
    return property != nullptr ? property->CalculateScalar() : -12321.0;
}

double TovStdMechanicalPhaseIdentity::CalculateScalar()
{
    if (owner_ == nullptr) return scalarResult_ = kUndefined;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (owner_->GetPhaseType() == 4) return scalarResult_ = kSolid;
    static const double kTiny = std::exp(-150.0);
    static const double kHuge = std::exp(150.0);
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();
    const double z = Evaluate(zIndex_);
    // Near zero pressure the division would overflow, so a huge volume stands in and the liquid
    // test fails for ordinary critical volumes.
    const double V = std::fabs(P) > kTiny ? z * tov::kIdealGasR * T / P : kHuge;
    const double pc = Evaluate(pcIndex_);
    const double vc = Evaluate(vcIndex_);
    const double tc = Evaluate(tcIndex_);
    // Has to precede the comparisons: a z of -12321 gives a negative volume, which would pass as
    // liquid-like. tc is needed only here and enters no comparison.
    if (z == -12321.0 || pc == -12321.0 || vc == -12321.0 || tc == -12321.0) return scalarResult_ = kUndefined;
    // The order decides: a dense state is liquid-like even below pc. With z = 0.9, 300 K and 1000
    // kPa, V is about 2.24; against vc = 0.3 and pc = 4000 the result is vapour-like.
    if (vc > V) return scalarResult_ = kLiquidLike;
    if (pc > P) return scalarResult_ = kVapourLike;
    return scalarResult_ = kSupercritical;
}

TovStdMechanicalUnknown::TovStdMechanicalUnknown(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovStdMechanicalUnknown::Bind() { bound_ = 1; }

double TovStdMechanicalUnknown::CalculateScalar() { return -12321.0; }
