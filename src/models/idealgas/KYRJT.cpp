/*
 * Combines the package's temperature with three of its standard properties, the volume, its
 * temperature derivative and Cp, into one scalar. Bind keeps only their indices, and
 * CalculateScalar fetches and evaluates the properties afresh, so nothing is cached here. Without
 * a bound package the result is -12321.
 */
#include "models/idealgas/KYRJT.h"

#include "foundation/SafeDivide.h"
#include "foundation/Constants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRJT, TOVProperty, TOVPropertyPackage, 0, 0);

KYRJT::KYRJT(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void KYRJT::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        volumeIndex_ = owner_->GetStdPropertyIndex(kStdVolume);
        dVdTIndex_ = owner_->GetStdPropertyIndex(kStdDVdTp);
        cpIndex_ = owner_->GetStdPropertyIndex(kStdCp);
    }
    bound_ = 1;
}

double KYRJT::Coefficient(double T, double V, double dVdT, double Cp)
{
    return tov::SafeDivide(T * V * dVdT - V, Cp);
}

double KYRJT::CalculateScalar()
{
    if (owner_ == nullptr) return scalarResult_ = -12321.0;
    TOVProperty* cp = owner_->GetPropertyAt(cpIndex_);
    TOVProperty* volume = owner_->GetPropertyAt(volumeIndex_);
    TOVProperty* dVdT = owner_->GetPropertyAt(dVdTIndex_);
    if (cp == nullptr || volume == nullptr || dVdT == nullptr) return scalarResult_ = -12321.0;
    const double Cp = cp->CalculateScalar();
    const double V = volume->CalculateScalar();
    const double D = dVdT->CalculateScalar();
    // A marker has to stop here: it is an ordinary finite number, so a Cp of -12321 would divide
    // without complaint and give a plausible coefficient.
    if (IsMarkerValue(Cp) || IsMarkerValue(V) || IsMarkerValue(D)) return scalarResult_ = -12321.0;
    return scalarResult_ = Coefficient(owner_->GetTemperature(), V, D, Cp);
}
