/*
 * Gives one molar volume per call, chosen by phase: phase index 0 takes the translated
 * Peng-Robinson value, other phases the Rackett value, scaled by the speciation result when water,
 * CO2 and K2CO3 are all present. Bind resolves the property pointer and the two indices first. The
 * result lives in scalarResult_, so a missing property, an unchanged state or an exception returns
 * the last value held.
 */
#include "models/amines/KYRBenfieldVolume.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRBenfieldVolume, TOVProperty, TOVPropertyPackage, 0, 0);

void KYRBenfieldVolume::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    translated_ = package_->GetPropertyByName("TovTranslatedPengRobinsonV");
    rackettIndex_ = package_->GetPropertyIndex("TovRackettVolume");
    casIndex_ = package_->GetStringConstantIndex("CASN");
    bound_ = 1;
}

double KYRBenfieldVolume::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    try {
        if (GetPhaseIndex() == 0) {
            if (translated_ != nullptr) scalarResult_ = translated_->CalculateScalar();
            return scalarResult_;
        }
        TOVProperty* rackett = package_->GetPropertyAt(rackettIndex_);
        if (rackett == nullptr) return scalarResult_;
        const double v = rackett->CalculateScalar();
        const bool all = FindBenfieldCompounds(*package_, casIndex_, compounds_);
        const int n = package_->GetStateArrayLength();
        const int w = compounds_.water, c = compounds_.co2, k = compounds_.k2co3;
        const double* x = package_->GetComposition();
        // all is tested first, so x is not indexed with compounds that were not found. A fraction
        // at or below 1e-38 counts as absent, and v is then used unscaled.
        if (all && w < n && c < n && k < n && x[k] > 1e-38 && x[w] > 1e-38 && x[c] > 1e-38) {
            BenfieldSpeciationResult speciation;
            // The solver's return value for a feed of 1.0 is the factor on v: a return of 0.95
            // gives 0.95 v.
            scalarResult_ = SolveBenfieldSpeciation(1.0, x[k], x[w], x[c], package_->GetTemperature(),
                                                    package_->GetPressure(), speciation) *
                            v;
        } else {
            scalarResult_ = v;
        }
    } catch (...) {
        // The value held is the answer.
    }
    return scalarResult_;
}
