#include "models/pengrobinson/TovWaterPengRobinsonVolume.h"

#include <type_traits>

#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "models/cubic/CubicThermal.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsondPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonPhaseId, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsondVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonStableDensity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);

namespace tov {

template <class Base>
void WaterPengRobinsonBound<Base>::Bind()
{
    if (this->bound_ != 0 || this->package_ == nullptr) return;
    // The classes each evaluation reads.
    const char* needs[2] = {"TovWaterPengRobinsonZFactor", nullptr};
    if constexpr (std::is_same_v<Base, CubicSpeedOfSound>) {
        needs[0] = "TovWaterPengRobinsonVolume";
        needs[1] = "TovWaterPengRobinsondPdVt";
    } else if constexpr (std::is_same_v<Base, CubicStableDensity>) {
        needs[1] = "TovStdMolWeight";
    }
    for (const char* name : needs)
        if (name != nullptr && this->package_->GetPropertyByName(name) == nullptr)
            throw KYRException(this->GetPropertyName() + " needs the property " + name +
                               ", which the package does not have");
    Base::Bind();
}

template class WaterPengRobinsonBound<CubicVolume>;
template class WaterPengRobinsonBound<CubicZReader>;
template class WaterPengRobinsonBound<CubicPhaseId>;
template class WaterPengRobinsonBound<CubicStableDensity>;
template class WaterPengRobinsonBound<CubicSpeedOfSound>;

}  // namespace tov

using WaterZVolume = TovWaterPengRobinsonZFactor;

double TovWaterPengRobinsondPdVt::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    const double a = zFactor_->NamedValue(WaterZVolume::kAMix);
    const double b = zFactor_->NamedValue(WaterZVolume::kBMix);
    const double T = package_->GetTemperature();
    const double V = Zv * kGasConstant * T / package_->GetPressure();
    const double D = V * V + 2.0 * b * V - b * b;
    if (!(V > b) || D == 0.0) return scalarResult_ = -12321.0;
    return scalarResult_ = 2.0 * a * (V + b) / (D * D) - kGasConstant * T / ((V - b) * (V - b));
}

double TovWaterPengRobinsonIsothermalCompressibility::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    const double A = zFactor_->NamedValue(WaterZVolume::kAStar);
    const double B = zFactor_->NamedValue(WaterZVolume::kBStar);
    const double P = package_->GetPressure();
    const double dFdZ = 3.0 * Zv * Zv - 2.0 * (1.0 - B) * Zv + (A - 3.0 * B * B - 2.0 * B);
    const double dFdP = (A / P - (B / P) * (6.0 * B + 2.0)) * Zv + (B / P) * Zv * Zv - 2.0 * A * B / P +
                        2.0 * B * B / P + 3.0 * B * B * B / P;
    return scalarResult_ = 1.0 / P + dFdP / (Zv * dFdZ);
}

void TovWaterPengRobinsondVdTp::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    thermal_ = package_->GetPropertyByName("TovWaterPengRobinsonThermal");
    if (thermal_ == nullptr)
        throw KYRException("TovWaterPengRobinsondVdTp needs the property TovWaterPengRobinsonThermal, "
                           "which the package does not have");
    WaterPengRobinsonBound::Bind();
}

double TovWaterPengRobinsondVdTp::CalculateScalar()
{
    if (zFactor_ == nullptr || thermal_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    thermal_->CalculateScalar();
    const double da = thermal_->GetExtraResult(CubicThermal::kDaDT);
    const double a = zFactor_->NamedValue(WaterZVolume::kAMix);
    const double A = zFactor_->NamedValue(WaterZVolume::kAStar);
    const double B = zFactor_->NamedValue(WaterZVolume::kBStar);
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double RT = kGasConstant * T;
    const double dA = (da - 2.0 * a / T) * P / (RT * RT);
    const double dZ = tov::PengRobinsonZDerivative(Zv, A, B, dA, -B / T);
    const double V = RT * Zv / P;
    return scalarResult_ = (kGasConstant / P) * (Zv + T * dZ) / V;
}
