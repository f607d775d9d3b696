/*
 * Turns the package's current temperature, pressure, phase type and composition into one ln phi
 * per compound. OnKeysFound sizes two per-compound templates, and CalculateVector copies the one
 * for the current phase into values_, refreshing the liquid's water and salt entries first. Until
 * the templates have been sized, CalculateVector hands back its array untouched. The MK2 class
 * runs the same calculation, then voids the result where its Z factor has no usable value.
 */
#include "models/gaswater/KYRGasWaterLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRGasWaterLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2LnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2LnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2LnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRGasWaterMK2LnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

int UsableLength(const TOVPropertyPackage& p, const TOVProperty& q)
{
    // The shortest length bounds the copies and fills below, so neither the state arrays nor the
    // output is overrun.
    return std::min({p.GetCompoundCount(), p.GetStateArrayLength(), q.GetCompoundArrayLength()});
}

}  // namespace

double GasWaterLiquidWaterLnPhi(double T, double P, double xs, bool withSalt)
{
    const double Psat = WaterVapourPressure(T);
    double fb = Psat * (1.0009487 + 6.8289751e-5 * P + 2.6312362e-12 * P * P);
    if (withSalt) {
        // The correlation's temperature: the Rankine value less 273.15.
        const double w = 1.8 * T - 273.15;
        const double c = 1000.0 * xs / ((1.0 - xs) * 18.015 + 58.44247 * xs);
        const double S = 1000.0 * xs * 58.44247 / 0.018032636;
        fb *= std::exp(2.3026 * (4e-7 * w * w - 0.01505 + 5.08e-5 * 0.0008033 * c * w + 6.8e-6 * c * w -
                                 3.4e-8 * c * w * w)) *
              (1.0 - 3.92e-9 * std::pow(S, 1.44));
    }
    const double TR = 1.8 * T;
    // The second term grows as 1 / P, so P * W stays finite: as P falls to 0, fg tends to 47484 *
    // 0.00037949 / 18.0153 = 1.0002 Psat, close to fb's 1.0009 Psat without salt.
    const double W = std::pow(10.0, 6.69449 - 3083.87 / TR) + 47484.0 * Psat / P;
    const double fg = P * W / 18.0153 * 0.00037949;
    return std::log(std::min(fb, fg)) - std::log(P);
}

KYRGasWaterLnFugCoef::KYRGasWaterLnFugCoef(TOVPropertyPackage* package, const std::string& name,
                                           const char* zFactorName)
    : GasWaterKeyedProperty(package, name), zFactorName_(zFactorName)
{
}

void KYRGasWaterLnFugCoef::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // CalculateVector of this class does not read the pointer; the MK2 override does, to test
    // whether the phase has a Z.
    zFactor_ = package_->GetPropertyByName(zFactorName_);
    // Water-only liquid fugacities are no equation-of-state phase.
    primaryCapability_ = 0;
    bound_ = 1;
}

void KYRGasWaterLnFugCoef::OnKeysFound()
{
    const size_t n = static_cast<size_t>(std::max(package_->GetCompoundCount(), 0));
    vapour_.assign(n, 0.0);
    // exp(87.498) is about 1e38, so every compound starts out excluded; CalculateVector later
    // overwrites just the water and salt entries.
    liquid_.assign(n, kGasWaterExcludedLnPhi);
}

double* KYRGasWaterLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr) return out;
    const int n = std::min(UsableLength(*package_, *this), static_cast<int>(liquid_.size()));
    if (n <= 0) return out;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const bool vapour = package_->GetPhaseType() == 0;
    const bool water = keys_.water >= 0 && keys_.water < n;
    if (water && package_->GetCompoundCount() == 1) {
        // Both phases give 0 where P equals the vapour pressure, so pure water boils there; at P =
        // 2 Psat the liquid's value before clamping is ln 0.5 = -0.69, below the vapour's 0.
        const double v = vapour ? 0.0 : std::log(WaterVapourPressure(T)) - std::log(P);
        out[0] = SmoothClamp(v, tov::LnPhiClampThreshold(), tov::LnPhiClampLimit());
        return out;
    }
    if (vapour) {
        std::copy(vapour_.begin(), vapour_.begin() + n, out);
        return out;
    }
    const double* x = package_->GetComposition();
    const bool salt = keys_.nacl >= 0 && keys_.nacl < n;
    if (salt) liquid_[static_cast<size_t>(keys_.nacl)] = -kGasWaterExcludedLnPhi;
    if (water) liquid_[static_cast<size_t>(keys_.water)] = GasWaterLiquidWaterLnPhi(T, P, salt ? x[keys_.nacl] : 0.0, salt);
    std::copy(liquid_.begin(), liquid_.begin() + n, out);
    return out;
}

double* KYRGasWaterMK2LnFugCoef::CalculateVector()
{
    double* out = KYRGasWaterLnFugCoef::CalculateVector();
    if (package_ == nullptr || out == nullptr || zFactor_ == nullptr) return out;
    // Z is evaluated afresh here, so the test applies to the package's present state and not to an
    // earlier one.
    if (IsUsableValue(zFactor_->CalculateScalar())) return out;
    std::fill(out, out + std::max(UsableLength(*package_, *this), 0), kUndefinedValue);
    return out;
}
