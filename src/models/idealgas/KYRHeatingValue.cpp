/*
 * Computes heating values, Wobbe indices and octane numbers per compound and blends each into one
 * mixture value by mole fraction. Bind comes first and looks up the package, constant rows and
 * source properties that the calculations use. CalculateVector then fills the compound values, and
 * the shared CalculateScalar calls it and blends the result under the missing-value rule chosen by
 * the constructor. High heating values build on the low ones, and each Wobbe index builds on the
 * heating value named in its constructor, so a change to the low values reaches all of these.
 */
#include "models/idealgas/KYRHeatingValue.h"

#include <algorithm>
#include <cmath>

#include "compounds/KYRMolecularWeightCalculator.h"
#include "foundation/Constants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

// The Bind methods below ask for heating values by texts spelled like these class names, so keep
// the two in step.
TOV_REGISTER_CLASS(KYRLowHeatingValue, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRHighHeatingValue, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLowWobbeIndex, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRHighWobbeIndex, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRONClear, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRMONClear, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {
// Molar mass of air, kg/kmol.
constexpr double kAirMolarMass = 28.96256;
}  // namespace

// ---------------------------------------------------------------------------

KYRHeatingValue::KYRHeatingValue(TOVPropertyPackage* package, const std::string& name, MissingRule rule)
    : TOVProperty(package, name), rule_(rule)
{
}

// Number of compounds that the package, the composition and the value array all hold, so Blend
// stays inside the shortest of them. Never negative, and 0 without a package.
int KYRHeatingValue::Covered() const
{
    if (owner_ == nullptr) return 0;
    return std::max(0, std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(), GetCompoundArrayLength()}));
}

// Sum of x times v without renormalising. For x = 0.9, 0.1 and v = 50, missing, the two fatal
// rules return kUndefinedValue, while the skipping rule returns 45 and not 50.
double KYRHeatingValue::Blend(const double* x, const double* v, int n, MissingRule rule)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const bool missing = v[i] == kUndefinedValue;
        switch (rule) {
        case kMissingIsFatalAbove1e10:
            if (missing) {
                if (x[i] > 1e-10) return kUndefinedValue;
                // A trace of a missing compound, such as x = 1e-12, is left out instead of
                // spoiling the mixture value.
                continue;
            }
            break;
        case kMissingIsFatalAbove1e38:
            // Far stricter than the rule above: practically any amount of a missing compound makes
            // the result undefined. A zero fraction goes on to the sum and adds nothing.
            if (missing && x[i] > 1e-38) return kUndefinedValue;
            break;
        case kMissingIsSkipped:
            if (missing && x[i] > 1e-38) continue;
            break;
        }
        sum += x[i] * v[i];
    }
    return sum;
}

double KYRHeatingValue::CalculateScalar()
{
    // Refreshes the compound values on every call, so the blend does not depend on an earlier
    // CalculateVector. The overrides cope with a null owner_, which is tested only afterwards.
    const double* v = CalculateVector();
    const double* x = owner_ != nullptr ? owner_->GetComposition() : nullptr;
    if (owner_ == nullptr) return scalarResult_ = kUndefinedValue;
    // A package without a value array or composition gives 0, in contrast to the undefined result
    // without a package.
    scalarResult_ = v != nullptr && x != nullptr ? Blend(x, v, Covered(), rule_) : 0.0;
    return scalarResult_;
}

// ---------------------------------------------------------------------------

KYRLowHeatingValue::KYRLowHeatingValue(TOVPropertyPackage* package, const std::string& name)
    : KYRHeatingValue(package, name, kMissingIsFatalAbove1e10)
{
}

void KYRLowHeatingValue::Bind()
{
    // Lookups happen once. The flag is set even when there is no package, so a later call does not
    // try again.
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        combustionRow_ = owner_->FindCompoundDoublePropIndex("EnthalpyOfCombustionAt298");
        mwRow_ = owner_->FindCompoundDoublePropIndex("MolecularWeight");
    }
    bound_ = 1;
}

double* KYRLowHeatingValue::CalculateVector()
{
    double* v = values_.get();
    if (owner_ == nullptr || v == nullptr) return v;
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    // The stored constant is passed on unchanged. Entries past the compound count are not written.
    for (int i = 0; i < n; ++i) v[i] = owner_->CompoundDoubleValue(i, combustionRow_);
    return v;
}

// ---------------------------------------------------------------------------

KYRHighHeatingValue::KYRHighHeatingValue(TOVPropertyPackage* package, const std::string& name)
    : KYRHeatingValue(package, name, kMissingIsFatalAbove1e10)
{
}

void KYRHighHeatingValue::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        formulaRow_ = owner_->GetStringConstantIndex("Formula");
        low_ = owner_->GetPropertyByName("KYRLowHeatingValue");
        mwRow_ = owner_->FindCompoundDoublePropIndex("MolecularWeight");
    }
    bound_ = 1;
}

// Adds the heat of condensing the water formed in combustion. Two hydrogen atoms make one water,
// so CH4 with four adds 2 * kWaterLatentHeat.
double KYRHighHeatingValue::FromLowValue(double low, const std::string& formula, double molecularWeight)
{
    // Comes before the formula tests so that a missing value stays missing and a compound with no
    // heating value stays at zero, even if it contains hydrogen.
    if (low == kUndefinedValue || std::fabs(low) <= 1e-38) return low;
    if (formula == "H2O") return low;
    // Pseudo-components and the like: an estimate of the latent heat by MW.
    if (formula == "Unknown") return molecularWeight * 3135.91 + low + 37667.3;
    KYRMolecularWeightCalculator calculator;
    // The hydrogen count is read from the calculator after it has processed the formula, so the
    // weight must be calculated first. A formula that gives no positive weight counts as free of
    // hydrogen and leaves the low value as it is.
    const double hydrogen = calculator.CalculateMolecularWeight(formula) > 0.0 ? calculator.GetHydrogenCount() : 0.0;
    return low + 0.5 * hydrogen * kWaterLatentHeat;
}

double* KYRHighHeatingValue::CalculateVector()
{
    double* v = values_.get();
    if (owner_ == nullptr || v == nullptr) return v;
    const int length = GetCompoundArrayLength();
    // Has the low values recalculated here, so callers need not do so beforehand. If that property
    // was not found, n is 0 and the whole array becomes undefined.
    const double* low = low_ != nullptr ? low_->CalculateVector() : nullptr;
    const int n = low != nullptr ? std::min({owner_->GetCompoundCount(), length, low_->GetCompoundArrayLength()}) : 0;
    for (int i = 0; i < n; ++i)
        v[i] = FromLowValue(low[i], owner_->CompoundStringValue(formulaRow_, i),
                            owner_->CompoundDoubleValue(i, mwRow_));
    for (int i = n; i < length; ++i) v[i] = kUndefinedValue;
    return v;
}

// ---------------------------------------------------------------------------

KYRWobbeIndex::KYRWobbeIndex(TOVPropertyPackage* package, const std::string& name, const char* heatingValueClass)
    : KYRHeatingValue(package, name, kMissingIsFatalAbove1e38), heatingValueClass_(heatingValueClass)
{
}

// Resolves the heating value through the name given by the derived class, which is the only
// difference between the low and the high index.
void KYRWobbeIndex::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        mwRow_ = owner_->FindCompoundDoublePropIndex("MolecularWeight");
        heatingValue_ = owner_->GetPropertyByName(heatingValueClass_);
    }
    bound_ = 1;
}

// Divides by the root of the specific gravity relative to air. At the molar mass of air the
// heating value comes back unchanged; at four times that mass it is halved.
double KYRWobbeIndex::FromHeatingValue(double heatingValue, double molecularWeight)
{
    // A missing or non-positive MW has no specific gravity (the root would be NaN).
    if (heatingValue == kUndefinedValue || !(molecularWeight > 0.0)) return kUndefinedValue;
    return heatingValue / std::sqrt(molecularWeight / kAirMolarMass);
}

// Yields the index of each pure compound. The inherited scalar is therefore the mole-fraction mean
// of these, not an index worked out from the mixture's heating value and molar mass.
double* KYRWobbeIndex::CalculateVector()
{
    double* w = values_.get();
    if (owner_ == nullptr || w == nullptr) return w;
    const int length = GetCompoundArrayLength();
    const double* hv = heatingValue_ != nullptr ? heatingValue_->CalculateVector() : nullptr;
    const int n =
        hv != nullptr ? std::min({owner_->GetCompoundCount(), length, heatingValue_->GetCompoundArrayLength()}) : 0;
    for (int i = 0; i < n; ++i) w[i] = FromHeatingValue(hv[i], owner_->CompoundDoubleValue(i, mwRow_));
    // Overwrites the tail so that no values from an earlier, longer compound list remain.
    for (int i = n; i < length; ++i) w[i] = kUndefinedValue;
    return w;
}

KYRLowWobbeIndex::KYRLowWobbeIndex(TOVPropertyPackage* package, const std::string& name)
    : KYRWobbeIndex(package, name, "KYRLowHeatingValue")
{
}
KYRHighWobbeIndex::KYRHighWobbeIndex(TOVPropertyPackage* package, const std::string& name)
    : KYRWobbeIndex(package, name, "KYRHighHeatingValue")
{
}

// ---------------------------------------------------------------------------

KYROctaneNumber::KYROctaneNumber(TOVPropertyPackage* package, const std::string& name, const char* constantName)
    : KYRHeatingValue(package, name, kMissingIsSkipped), constantName_(constantName)
{
}

// Without a package the row is set to kNotFound explicitly, so it never keeps an unset value.
void KYROctaneNumber::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    row_ = owner_ != nullptr ? owner_->FindCompoundDoublePropIndex(constantName_) : kNotFound;
    bound_ = 1;
}

// Missing octane numbers are copied as they are; Blend leaves them out later, which lowers the
// mixture value by their share since nothing is renormalised.
double* KYROctaneNumber::CalculateVector()
{
    double* v = values_.get();
    if (owner_ == nullptr || v == nullptr) return v;
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    for (int i = 0; i < n; ++i) v[i] = owner_->CompoundDoubleValue(i, row_);
    return v;
}

KYRRONClear::KYRRONClear(TOVPropertyPackage* package, const std::string& name) : KYROctaneNumber(package, name, "RON")
{
}
KYRMONClear::KYRMONClear(TOVPropertyPackage* package, const std::string& name) : KYROctaneNumber(package, name, "MON")
{
}
