/*
 * Calculates ln phi, enthalpy, Cp and Cv for urea synthesis. The ln phi class sends its chemistry
 * to the extended reactor once, while binding; after that a liquid combines the reactor's true
 * composition and activity coefficients with standard-state fugacities, and the vapour copies
 * Peng-Robinson. The thermal classes do not use the reactor: they share KYRUrea6CarbamateFree,
 * which briefly replaces the package composition by one without the carbamate that can form,
 * evaluates an ideal-gas and a residual part, and restores the composition before returning.
 */
#include "models/sour/KYRUrea6LnFugCoef.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/Constants.h"
#include "foundation/SafeDivide.h"
#include "models/ModelConstants.h"
#include "models/PropertyScalar.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRUrea6LnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRUrea6Enthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRUrea6Cp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRUrea6Cv, TOVProperty, TOVPropertyPackage, 0, 0);

// Components come before the reactions that name them, and the urea reaction consumes the
// carbamate made by the first one, so the order matters. The entry count must equal kCommandCount:
// a larger count would leave null pointers at the end for Bind to send. Long commands are split
// into literals that join into one.
const char* const KYRUrea6LnFugCoef::kReactorCommands[kCommandCount] = {
    "PUSHCOMPONENT NH4COONH2 2.62   2.57 0  0 78.08 END",
    "PUSHCOMPONENT NH4HCO3   2.45   2.43 0  0 79.05 END",
    "PUSHCOMPONENT NH4OH     2.45   2.43 0  0 35.00 END",
    "PUSHCOMPONENT H2CO3     2.45   2.43 0  0 62.00 END",
    "PUSHCOMPONENT (NH4)2CO3 2.45   2.43 0  0 96.00 END",
    "PUSHCOMPONENT NH2COOH   2.45   2.43 0  0 61.00 END",
    "PUSHREACTION CARBAMATE   7664-41-7 -2 124-38-9 -1              NH4COONH2 1           END -1.35201e+01 "
    "1.06248e+04 0.0 0.0 END KEYS 7664-41-7 124-38-9 END",
    "PUSHREACTION BICARBONATE 7664-41-7 -1 124-38-9 -1 7732-18-5 -1 NH4HCO3   1           END -1.69453e+01 "
    "9.64830e+03 0.0 0.0 END KEYS 7664-41-7 124-38-9 7732-18-5 END",
    "PUSHREACTION UREA        NH4COONH2 -1                          7732-18-5 1 57-13-6 1 END   4.949 -3092.6 0.0 "
    "0.0 END KEYS 57-13-6 END",
    "DELTAV 0 -0.047648",
    "DELTAV 1 -0.033681",
    "DELTAV 2  0.014440",
    "GAMMAMODEL MARGULES",
    "PUSHAIJVALUE 7664-41-7 7732-18-5 +1.46445e+000 +6.97972e-001 -1.53090e+003 -6.13916e+002 +1.81636e-001 "
    "-1.08782e-001",
};

KYRUrea6LnFugCoef::KYRUrea6LnFugCoef(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name)
{
}

// Runs once. The bound_ test keeps a second call from pushing the same components and reactions
// into the reactor again. A property that is not found leaves a null pointer, which
// CalculateVector tests for.
void KYRUrea6LnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        reactor_ = package_->GetPropertyByName("TovExtendedReactor");
        pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
        standardState_ = package_->GetPropertyByName("KYRElectrolyteLnStdStateFug");
    }
    // Flashes must not settle a trivial solution by phase identification.
    primaryCapability_ = 0;
    if (reactor_ != nullptr)
        for (const char* command : kReactorCommands) reactor_->CustomCommand("KYRTHERMO", "TOVEXTENDEDREACTOR", command);
    bound_ = 1;
}

// Phase index 0 is the vapour and any other index takes the liquid route. The result stays in
// values_, which is returned unchanged when the state stamps show nothing new.
double* KYRUrea6LnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    // Bounded by both the compound count and the length of this property's array, and never
    // negative.
    const int n = std::max(0, std::min(package_->GetCompoundCount(), GetCompoundArrayLength()));
    if (GetPhaseIndex() == 0) {
        const double* pr = pengRobinson_ != nullptr ? pengRobinson_->CalculateVector() : nullptr;
        // Without a Peng-Robinson property the vapour is ideal, with ln phi 0.
        for (int i = 0; i < n; ++i) out[i] = pr != nullptr ? pr[i] : 0.0;
        return out;
    }
    const double* xTrue = reactor_ != nullptr ? reactor_->GetExtraVector() : nullptr;
    const double* lnGamma = reactor_ != nullptr ? reactor_->GetVector(2) : nullptr;
    const double* lnF0 = standardState_ != nullptr ? standardState_->CalculateVector() : nullptr;
    const double* x = package_->GetComposition();
    const double lnP = package_->GetLnPressure();
    const double e = tov::LnPhiClampThreshold(), f = tov::LnPhiClampLimit();
    for (int i = 0; i < n; ++i) {
        // The fugacity is xTrue * gamma * f0, and phi divides it by the apparent x * P; in logs
        // that is ln f0 + ln gamma - ln P + ln(xTrue / x). A missing part counts as 0.
        double v = (lnF0 != nullptr ? lnF0[i] : 0.0) + (lnGamma != nullptr ? lnGamma[i] : 0.0) - lnP;
        // Corrects from apparent to true composition: x = 0.4 with xTrue = 0.1 adds ln 0.25, about
        // -1.386. Both fractions must exceed kAbsentFraction, which keeps the logarithm and the
        // division away from zero.
        if (xTrue != nullptr && x[i] > kAbsentFraction && xTrue[i] > kAbsentFraction) v += std::log(xTrue[i] / x[i]);
        out[i] = SmoothClamp(v, e, f);
    }
    return out;
}

// ---------------------------------------------------------------------------

KYRUrea6CarbamateFree::KYRUrea6CarbamateFree(TOVPropertyPackage* package, const std::string& name,
                                             const char* idealGasPart, const char* residualPart, double carbamateHeat,
                                             bool missingPartIsZero)
    : TOVProperty(package, name),
      idealGasName_(idealGasPart),
      residualName_(residualPart),
      carbamateHeat_(carbamateHeat),
      missingPartIsZero_(missingPartIsZero)
{
}

// Looks up the two parts by the names the derived class gave the constructor. Null results are
// kept, and Parts decides what they mean.
void KYRUrea6CarbamateFree::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        residual_ = package_->GetPropertyByName(residualName_);
        idealGas_ = package_->GetPropertyByName(idealGasName_);
    }
    bound_ = 1;
}

// Must run after each change to the compound list, because stored indexes and scratch lengths go
// stale with it. Both indexes are cleared first, so a compound that has gone reads as kNotFound,
// and both scratch vectors are resized to the state array length.
void KYRUrea6CarbamateFree::FindAcidGasCompounds()
{
    carbonDioxide_ = ammonia_ = kNotFound;
    const int length = package_ != nullptr ? package_->GetStateArrayLength() : 0;
    saved_.assign(static_cast<size_t>(std::max(length, 0)), 0.0);
    reduced_.assign(saved_.size(), 0.0);
    if (package_ == nullptr) return;
    const TovCasnSlot acidGases[] = {{GetKnownCompoundCAS(4), &carbonDioxide_}, {GetKnownCompoundCAS(3), &ammonia_}};
    package_->ResolveCompoundIndicesByCasn(acidGases);
}

void KYRUrea6CarbamateFree::OnCompoundAdded(int index)
{
    // The base class handles the event first, here and in the three handlers below, and the lookup
    // follows.
    TOVProperty::OnCompoundAdded(index);
    FindAcidGasCompounds();
}

void KYRUrea6CarbamateFree::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    FindAcidGasCompounds();
}

void KYRUrea6CarbamateFree::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    FindAcidGasCompounds();
}

void KYRUrea6CarbamateFree::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    FindAcidGasCompounds();
}

// Has two policies for gaps. With missingPartIsZero_, as for enthalpy, a missing part adds
// nothing; otherwise, as for Cp and Cv, a missing part or a marker value makes the whole result
// undefined, so a marker is not added up as if it were a number.
double KYRUrea6CarbamateFree::Parts() const
{
    if (missingPartIsZero_) {
        const double ideal = ScalarOrZero(idealGas_);
        return Combine(ideal, ScalarOrZero(residual_));
    }
    if (idealGas_ == nullptr || residual_ == nullptr) return kUndefinedValue;
    const double ideal = idealGas_->CalculateScalar(), residual = residual_->CalculateScalar();
    return IsMarkerValue(ideal) || IsMarkerValue(residual) ? kUndefinedValue : Combine(ideal, residual);
}

// Evaluates the parts at the composition as it stands, then, for a liquid holding both NH3 and
// CO2, again at the carbamate-free composition. Needs the indexes and vectors that
// FindAcidGasCompounds prepares.
double KYRUrea6CarbamateFree::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    // This first value is the answer for each early return below.
    scalarResult_ = Parts();
    const int n = package_->GetStateArrayLength();
    // The size and index tests keep the copies and lookups inside the arrays if the state array
    // has outgrown the last lookup.
    if (GetPhaseIndex() == 0 || ammonia_ == kNotFound || carbonDioxide_ == kNotFound ||
        static_cast<int>(saved_.size()) < n || ammonia_ >= n || carbonDioxide_ >= n)
        return scalarResult_;
    const double* x = package_->GetComposition();
    const double xNH3 = x[ammonia_], xCO2 = x[carbonDioxide_];
    if (xNH3 <= kAbsentFraction || xCO2 <= kAbsentFraction) return scalarResult_;

    // The carbamate that can form, 2 NH3 + CO2, taken out of the mixture.
    const double xi = xNH3 / 2.0 < xCO2 ? xNH3 / 2.0 : xCO2;
    // Both copies are made before the package is touched: reduced_ is edited, while saved_ stays
    // as the composition to restore.
    std::copy_n(x, n, saved_.begin());
    std::copy_n(x, n, reduced_.begin());
    reduced_[static_cast<size_t>(ammonia_)] -= 2.0 * xi;
    reduced_[static_cast<size_t>(carbonDioxide_)] -= xi;
    // What is left after removing carbamate, per mole of mixture. With 0.5 NH3, 0.3 CO2 and 0.2
    // water, xi is 0.25, the remainders are 0, 0.05 and 0.2, s is 0.25 and the normalised
    // fractions are 0, 0.2 and 0.8.
    const double s = std::accumulate(reduced_.begin(), reduced_.begin() + n, 0.0);
    for (int i = 0; i < n; ++i) reduced_[static_cast<size_t>(i)] = SafeDivide(reduced_[static_cast<size_t>(i)], s);
    // The parts read their composition from the package, so it has to be swapped there. No return
    // may be added between this call and the restoring one, or the package would keep the reduced
    // composition.
    package_->SetComposition(reduced_.data());
    const double parts = Parts();
    // The stamps are taken again after restoring so that the swap itself does not make this result
    // look out of date on the next call.
    package_->SetComposition(saved_.data());
    // The composition is back as it was, under a new counter.
    RefreshStateStamps();
    // Scales the value per mole of remainder back to a mole of mixture and adds the heat; in the
    // example above the enthalpy is parts * 0.25 - 23026.85. Markers are tested first because
    // scaling would turn one into an ordinary number.
    scalarResult_ = IsMarkerValue(parts) ? kUndefinedValue : parts * s + carbamateHeat_ * xi;
    return scalarResult_;
}

KYRUrea6Enthalpy::KYRUrea6Enthalpy(TOVPropertyPackage* package, const std::string& name)
    : KYRUrea6CarbamateFree(package, name, "TOVPolyEnthalpy", "TovStdPengRobinsonEnthalpy", kCarbamateHeat, true)
{
}

KYRUrea6Cp::KYRUrea6Cp(TOVPropertyPackage* package, const std::string& name)
    : KYRUrea6CarbamateFree(package, name, "TOVPolyCp", "TovStdPengRobinsonCp", 0.0, false)
{
}

KYRUrea6Cv::KYRUrea6Cv(TOVPropertyPackage* package, const std::string& name)
    : KYRUrea6CarbamateFree(package, name, "TOVPolyCp", "TovStdPengRobinsonCv", 0.0, false)
{
}

// As the standard Cv: the residual part holds Cv^R - R.
double KYRUrea6Cv::Combine(double cpIdealGas, double cvResidual) const
{
    // A residual of practically zero is read as one that was not filled in with its -R, so the
    // result becomes Cp - R, the ideal-gas Cv. This is why KYRUrea6Cv can take the ideal-gas Cp as
    // its first part.
    return cpIdealGas + (std::fabs(cvResidual) < 1e-38 ? -kGasConstant : cvResidual);
}
