/*
 * Supplies the logarithmic fugacity coefficients, fugacities, activity coefficients and
 * standard-state fugacities of the Claus phases. The vapour is an ideal gas; a liquid compound
 * takes its activity coefficient and vapour pressure from two other properties, while sulfur
 * species share one built-in vapour pressure fit. The fugacity class adds composition and pressure
 * to the coefficients, so it runs their calculation first. Refreshing the compound list also
 * writes default binary parameters into the activity model's matrix, which must happen before that
 * model is evaluated.
 */
#include "models/sour/KYRClausLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRClausLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRClausLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRClausLnActivityCoefficient, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRClausStdStateLnFug, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr const char* kWater = "7732-18-5";

// The partner compound's CAS number, the parameter it gets with water, and the text stored beside
// it as the value's origin.
struct WaterPair {
    const char* cas;
    double value;
    const char* source;
};

constexpr WaterPair kWaterPairs[] = {
    {"7783-06-4", 3.2, "KYRClaus default for H2S / H2O"},
    {"124-38-9", 3.3, "KYRClaus default for CO2 / H2O"},
    {"74-82-8", 10.0, "KYRClaus default for C1 / H2O"},
    {"74-84-0", 10.0, "KYRClaus default for C2 / H2O"},
    {"74-98-6", 10.0, "KYRClaus default for C3 / H2O"},
};

// Compounds the package holds now and the property arrays can take.
int UsableCount(const TOVPropertyPackage& p, int updated, int arrayLength)
{
    // The outer max turns a negative count into 0, so the loops and fills that use it do nothing.
    return std::max(0, std::min({updated, p.GetCompoundCount(), p.GetStateArrayLength(), arrayLength}));
}

}  // namespace

KYRClausLnFugCoef::KYRClausLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : ClausSpeciesProperty(package, name, true)
{
}

// Natural logarithm, in the pressure unit of GetLnPressure, from which it is compared. T must be
// above 0. At 700 K: 13.656 - 4.551 - 2.819 = 6.286.
double KYRClausLnFugCoef::LnSulfurVapourPressure(double T)
{
    return 13.656 - 3185.56 / T - 1381370.0 / (T * T);
}

// Either property may be missing; CalculateVector then counts its term as 0.
void KYRClausLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        vapourPressure_ = package_->GetPropertyByName("TovLnAntoine5VapourPressure");
        lnGamma_ = package_->GetPropertyByName("TovCondMargules4LnGamma");
        casIndex_ = package_->GetStringConstantIndex("CASN");
        if (vapourPressure_ != nullptr) vapourPressure_->SetActive(0);
    }
    // Flashes must not settle a trivial solution by phase identification.
    primaryCapability_ = 0;
    species_.Invalidate();
    bound_ = 1;
    // Old stamps are wiped so that values from before the binding are not taken as current.
    std::fill(stamps_, stamps_ + kStampCount, kInvalidStamp);
}

// The species map is refreshed first because the loops below read it. Without a matrix only the
// map is updated.
void KYRClausLnFugCoef::UpdateCompoundList()
{
    species_.Update(*package_, casIndex_);
    TOVInteractionMatrix* m = lnGamma_ != nullptr ? lnGamma_->GetMatrix() : nullptr;
    const int n = species_.Count();
    if (m != nullptr) {
        for (int r = 0; r < n; ++r) {
            if (species_.IsSulfur(r)) {
                for (int i = 0; i < n; ++i) {
                    // Compounds that hold a species position are passed over, so sulfur-sulfur
                    // pairs do not get the 6.0.
                    if (species_.Position(i) != ClausSulfurSpecies::kAbsent) continue;
                    m->SetParameter(r, i, 0, 6.0, "KYRClaus default for Sulfur containing pairs");
                    m->SetParameter(i, r, 0, 6.0, "KYRClaus default for Sulfur containing pairs");
                }
            }
            // Only a water row goes on. Both orders of a pair are written, so H2S with water gets
            // 3.2 at (r, i) and at (i, r), wherever the two stand in the list.
            if (package_->CompoundStringValue(casIndex_, r) != kWater) continue;
            for (int i = 0; i < n; ++i) {
                const std::string& cas = package_->CompoundStringValue(casIndex_, i);
                for (const WaterPair& pair : kWaterPairs)
                    if (cas == pair.cas) {
                        m->SetParameter(r, i, 0, pair.value, pair.source);
                        m->SetParameter(i, r, 0, pair.value, pair.source);
                    }
            }
        }
        // Called once, after the last pair has been written.
        package_->InitializeKijChanges();
    }
}

double* KYRClausLnFugCoef::CalculateVector()
{
    if (package_ == nullptr) return values_.get();
    if (!Stale()) return values_.get();
    try {
        // Has to precede the activity coefficients below, which depend on the matrix defaults it
        // sets. It runs for a vapour as well.
        if (!species_.Done()) UpdateCompoundList();
        const int n = UsableCount(*package_, species_.Count(), GetCompoundArrayLength());
        double* out = values_.get();
        // An ideal gas has a fugacity coefficient of 1, so its logarithm is 0.
        if (GetPhaseIndex() == 0) {
            std::fill(out, out + n, 0.0);
            return out;
        }
        const double* lnPsat = vapourPressure_ != nullptr ? vapourPressure_->CalculateVector() : nullptr;
        const double* lnGamma = lnGamma_ != nullptr ? lnGamma_->CalculateVector() : nullptr;
        const double lnP = package_->GetLnPressure();
        const double L = LnSulfurVapourPressure(package_->GetTemperature());
        const double e = tov::LnPhiClampThreshold(), f = tov::LnPhiClampLimit();
        for (int i = 0; i < n; ++i) {
            // Position p holds p + 1 atoms, and the shared pressure is divided by that number. For
            // S8 at 700 K and ln P = 4.605: 6.286 - ln 8 - 4.605 = -0.398. Positions beyond the
            // sulfur range use the ordinary gamma * Psat / P form.
            const int p = species_.Position(i);
            double v;
            if (p >= 0 && p < ClausSulfurSpecies::kSulfurCount)
                v = L - std::log(static_cast<double>(p + 1)) - lnP;
            else
                v = (lnGamma != nullptr ? lnGamma[i] : 0.0) + (lnPsat != nullptr ? lnPsat[i] : 0.0) - lnP;
            // The clamp acts on the finished sum, not on the separate terms.
            out[i] = SmoothClamp(v, e, f);
        }
    } catch (...) {
    }
    return values_.get();
}

KYRClausLnFug::KYRClausLnFug(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void KYRClausLnFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) lnPhi_ = package_->GetPropertyByName("KYRClausLnFugCoef");
    bound_ = 1;
}

// In a liquid the added ln P cancels the one taken off in ln phi, leaving ln(x * gamma * Psat)
// where the clamp does not act. An absent compound gets a fixed floor in place of the logarithm of
// 0. A vapour at ln P = 4.605 and x = 0.5 gives 4.605 - 0.693 = 3.912.
double* KYRClausLnFug::CalculateVector()
{
    if (package_ == nullptr || lnPhi_ == nullptr) return values_.get();
    // The ln phi class may rebuild its maps; its own stamps decide.
    const double* lnPhi = lnPhi_->CalculateVector();
    if (!RefreshStateStamps()) return values_.get();
    const int n = UsableCount(*package_, package_->GetCompoundCount(), GetCompoundArrayLength());
    const double* x = package_->GetComposition();
    const double lnP = package_->GetLnPressure();
    for (int i = 0; i < n; ++i)
        values_[i] = lnP + lnPhi[i] + (x[i] > 1e-38 ? std::log(x[i]) : kLnAbsentFraction);
    return values_.get();
}

KYRClausLnActivityCoefficient::KYRClausLnActivityCoefficient(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void KYRClausLnActivityCoefficient::Bind() { bound_ = 1; }

// Zeros mean an activity coefficient of 1 in every phase; the Margules values enter through
// KYRClausLnFugCoef instead.
double* KYRClausLnActivityCoefficient::CalculateVector()
{
    if (package_ == nullptr || !RefreshStateStamps()) return values_.get();
    const int n = UsableCount(*package_, package_->GetCompoundCount(), GetCompoundArrayLength());
    std::fill(values_.get(), values_.get() + n, 0.0);
    return values_.get();
}

KYRClausStdStateLnFug::KYRClausStdStateLnFug(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void KYRClausStdStateLnFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) vapourPressure_ = package_->GetPropertyByName("TovLnAntoine5VapourPressure");
    bound_ = 1;
}

// A liquid's reference is the compound's own vapour pressure, a vapour's is the system pressure.
// If the vapour pressure property was not found, a liquid falls back to ln P too.
double* KYRClausStdStateLnFug::CalculateVector()
{
    if (package_ == nullptr || !RefreshStateStamps()) return values_.get();
    const int n = UsableCount(*package_, package_->GetCompoundCount(), GetCompoundArrayLength());
    double* out = values_.get();
    if (GetPhaseIndex() != 0 && vapourPressure_ != nullptr) {
        const double* lnPsat = vapourPressure_->CalculateVector();
        std::copy(lnPsat, lnPsat + n, out);
    } else {
        std::fill(out, out + n, package_->GetLnPressure());
    }
    return out;
}
