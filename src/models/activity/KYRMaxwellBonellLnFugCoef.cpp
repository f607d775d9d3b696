/*
 * Turns the package's ln vapour pressures into ln fugacity coefficients for two K-value models.
 * Both calculations get the compound count, composition and vapour-pressure vector from
 * BeginKValue, and leave the water entry to ApplyFreeWater. The first model swaps in a correlation
 * pressure for heavy hydrocarbons. The second adds a mixing term to a liquid that is not
 * water-rich, using per-compound arrays built on first use and rebuilt after Refresh. Bind has to
 * run first, because it finds the property columns and constants the calculations index with.
 */
#include "models/activity/KYRMaxwellBonellLnFugCoef.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "compounds/ChemicalFamilies.h"
#include "foundation/CLocale.h"
#include "foundation/PkgPreferences.h"
#include "models/water/WaterAuxiliary.h"
#include "oil/MaxwellBonnellVapourPressure.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

// Both names also appear as strings in the TOV_KVALUE_CLASS lines of KYRKValueLnFugCoef.h, so
// renaming a class means changing both places.
TOV_REGISTER_CLASS(KYRMaxwellBonellLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRYarrantonLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// 200 F: lighter fractions keep the package's vapour pressure.
constexpr double kHeavyBoilingPoint = 366.4833333;
const double kRoot1000 = std::sqrt(1000.0);

}  // namespace

void KYRMaxwellBonellLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        familyIndex_ = package_->GetStringConstantIndex("ChemicalFamily");
        tbIndex_ = package_->FindCompoundDoublePropIndex("NormalBoilingPoint");
        densityIndex_ = package_->FindCompoundDoublePropIndex("LiquidDensity@298");
    }
    BindKValue();
    bound_ = 1;
}

double* KYRMaxwellBonellLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    const double *x = nullptr, *L = nullptr;
    const int n = BeginKValue(x, &L);
    if (n <= 0) return out;
    const double T = package_->GetTemperature();
    // Only water's own pressure is needed here. The 1e-300 floor keeps the logarithm finite if the
    // pressure comes back as zero.
    const double lnPsat = water_ != kNotFound ? std::log(std::max(WaterVapourPressure(T), 1e-300)) : 0.0;
    // In a water-rich phase this call has already written the whole vector, so the loop below must
    // not run over it.
    if (ApplyFreeWater(x, lnPsat, out)) return out;
    const bool vapour = IsVapour();
    const double lnP = package_->GetLnPressure();
    for (int i = 0; i < n; ++i) {
        // ApplyFreeWater has set this entry; computing it again would undo the free-water rule.
        if (i == water_) continue;
        if (vapour) {
            out[i] = Clamp(0.0);
            continue;
        }
        double lnPsatI = L[i];
        const std::string& family = package_->CompoundStringValue(familyIndex_, i);
        // A compound without a family name skips the lookup and goes through the same test below
        // with code 88.
        const int index = family.empty() ? 88 : ChemicalFamilyIndex(family);
        const double Tb = package_->CompoundDoubleValue(i, tbIndex_);
        // Both conditions must hold. A compound boiling at exactly the limit, or one outside the
        // hydrocarbon codes, keeps the package's pressure.
        if ((index == 0 || IsHydrocarbonFamilyCode(index)) && Tb > kHeavyBoilingPoint) {
            const double sg = package_->CompoundDoubleValue(i, densityIndex_) / 999.022;
            // Watson characterization factor, with 1.8 turning kelvin into degrees Rankine. For Tb
            // = 500 K and a density of 800, sg is 0.801, the cube root of 900 is 9.655 and kw is
            // about 12.06.
            const double kw = std::cbrt(1.8 * Tb) / sg;
            const double p = MaxwellBonnellVapourPressure(1, T, Tb, kw);
            // A correlation that does not settle keeps the package's value.
            if (p > 0.0) lnPsatI = std::log(p);
        }
        out[i] = Clamp(lnPsatI - lnP);
    }
    return out;
}

// ---------------------------------------------------------------------------

void KYRYarrantonLnFugCoef::ReadConstants()
{
    // Defaults are restored in their unscaled units before the keys are read, so calling this
    // again does not scale a value twice.
    sara_ = {23.381, -0.0222, 25.333, -0.0204, 0.579, -0.00075, 0.2439939995, 0.0002599787, 0.0232, 0.0232};
    const struct {
        const char* key;
        double* value;
        bool scaled;
    } keys[] = {{"satA", &sara_.satA, true},         {"satB", &sara_.satB, true},
                {"aroA", &sara_.aroA, true},         {"aroB", &sara_.aroB, true},
                {"resA", &sara_.resA, false},        {"resB", &sara_.resB, false},
                {"aspA", &sara_.aspA, false},        {"aspB", &sara_.aspB, false},
                {"slopeParaffin", &sara_.slopeParaffin, false}, {"slopeAromatic", &sara_.slopeAromatic, false}};
    for (const auto& k : keys) {
        std::string text;
        // A text that is not a number reads as 0.
        if (GetPrfValue(k.key, text)) *k.value = tov::CStrtod(text.c_str());
        // Scaling comes after the override, so a default and a user's value are given in the same
        // unit. The default satA of 23.381 becomes about 739.4.
        if (k.scaled) *k.value *= kRoot1000;
    }
}

void KYRYarrantonLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        familyIndex_ = package_->GetStringConstantIndex("ChemicalFamily");
        mwIndex_ = package_->FindCompoundDoublePropIndex("MolecularWeight");
        densityIndex_ = package_->FindCompoundDoublePropIndex("StandardLiquidDensity");
        deltaIndex_ = package_->FindCompoundDoublePropIndex("SolubilityParameter");
    }
    BindKValue();
    // The settings are read at bind time, not on each calculation.
    ReadConstants();
    bound_ = 1;
}

void KYRYarrantonLnFugCoef::Refresh()
{
    KValueLnFugCoef::Refresh();
    // Any change that reaches Refresh makes the next calculation rebuild the arrays, which are
    // indexed by compound position.
    ready_ = false;
}

// Fills the temperature-independent part of each compound, so that CalculateVector only has to
// evaluate A + B T. Classes 0 to 3 are the SARA fractions, 4 is AA or AR, and 5 is everything
// else.
void KYRYarrantonLnFugCoef::SetUp()
{
    const size_t n = static_cast<size_t>(std::max(package_->GetCompoundCount(), 0));
    v_.assign(n, 0.0), rho_.assign(n, 0.0), A_.assign(n, 0.0), B_.assign(n, 0.0), delta_.assign(n, 0.0);
    class_.assign(n, 5);
    for (size_t s = 0; s < n; ++s) {
        const int i = static_cast<int>(s);
        rho_[s] = package_->CompoundDoubleValue(i, densityIndex_);
        v_[s] = package_->CompoundDoubleValue(i, mwIndex_) / rho_[s];
        const std::string& family = package_->CompoundStringValue(familyIndex_, i);
        const double sp = package_->CompoundDoubleValue(i, deltaIndex_);
        if (family == "SATURATES") {
            class_[s] = 0, A_[s] = sara_.satA, B_[s] = sara_.satB;
        } else if (family == "AROMATICS") {
            class_[s] = 1, A_[s] = sara_.aroA, B_[s] = sara_.aroB;
        } else if (family == "RESINS") {
            // Resin and asphaltene constants stay unscaled because CalculateVector multiplies them
            // by density and takes the root first.
            class_[s] = 2, A_[s] = sara_.resA, B_[s] = sara_.resB;
        } else if (family == "ASPHALTENES") {
            class_[s] = 3, A_[s] = sara_.aspA, B_[s] = sara_.aspB;
        } else if (family == "AA" || family == "AR") {
            const double slope = family == "AA" ? sara_.slopeParaffin : sara_.slopeAromatic;
            // Arranged so that A + B T equals root 1000 times (sp/1000 + slope (298.15 - T)),
            // which returns the stored parameter at 298.15 K. With sp = 18000 and slope 0.0232,
            // the bracket is 18 at 298.15 K and 17.768 at 308.15 K.
            class_[s] = 4, A_[s] = kRoot1000 * (sp / 1000.0 + slope * 298.15), B_[s] = -kRoot1000 * slope;
        } else {
            A_[s] = sp / 1000.0;
        }
    }
    ready_ = true;
}

double* KYRYarrantonLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    const double *x = nullptr, *L = nullptr;
    const int n = BeginKValue(x, &L);
    if (n <= 0) return out;
    if (!ready_) SetUp();
    if (static_cast<int>(v_.size()) < n) return out;
    const double T = package_->GetTemperature(), lnP = package_->GetLnPressure();
    const bool vapour = IsVapour();
    // Same limit as in ApplyFreeWater. It is tested here because that call comes last, while the
    // mixing term must be skipped beforehand.
    const bool rich = water_ != kNotFound && x[water_] > 0.9;
    if (!vapour && !rich) {
        double V = 0.0;
        for (int j = 0; j < n; ++j) {
            const size_t s = static_cast<size_t>(j);
            const double d = A_[s] + B_[s] * T;
            delta_[s] = class_[s] == 2 || class_[s] == 3 ? kRoot1000 * std::sqrt(d * rho_[s]) : d;
            V += v_[s] * x[j];
        }
        double mean = 0.0;
        // Volume-fraction average of the solubility parameters. It needs the finished V, hence a
        // second pass.
        for (int j = 0; j < n; ++j) mean += v_[static_cast<size_t>(j)] * x[j] / V * delta_[static_cast<size_t>(j)];
        for (int i = 0; i < n; ++i) {
            const size_t s = static_cast<size_t>(i);
            const double ratio = v_[s] / V, d = delta_[s] - mean;
            // The size term ln(ratio) + 1 - ratio is 0 for equal volumes and negative otherwise:
            // ratio 2 gives -0.307. For a pure compound the ratio is 1 and d is 0, leaving ln Psat
            // - ln P.
            out[i] = Clamp(L[i] - lnP + std::log(ratio) + 1.0 - ratio + v_[s] * d * d / (8.31439 * T));
        }
    } else if (vapour) {
        std::fill(out, out + n, 0.0);
    }
    // Runs last so that the water rule replaces whatever the branches above wrote.
    if (water_ != kNotFound && water_ < n) ApplyFreeWater(x, L[water_], out);
    return out;
}
