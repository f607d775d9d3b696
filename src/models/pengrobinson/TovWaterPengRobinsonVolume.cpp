#include "models/pengrobinson/TovWaterPengRobinsonVolume.h"

#include <cmath>

#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "models/pengrobinson/PackageStateGuard.h"
#include "models/pengrobinson/TovStdPengRobinsonVolume.h"
#include "models/pengrobinson/TovStdPengRobinsondPdVt.h"
#include "models/pengrobinson/TovWaterPengRobinsonThermal.h"
#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsondPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonPhaseId, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsondVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonStableDensity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {
using WaterZWaterPengRobinsonVolume = TovWaterPengRobinsonZFactor;
}  // namespace

namespace tov {

void WaterPengRobinsonZReader::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    zFactor_ = dynamic_cast<WaterZWaterPengRobinsonVolume*>(package_->GetPropertyByName("TovWaterPengRobinsonZFactor"));
    if (zFactor_ == nullptr)
        throw KYRException(GetPropertyName() + " needs the property TovWaterPengRobinsonZFactor, "
                                               "which the package does not have");
    bound_ = 1;
}

}  // namespace tov

double TovWaterPengRobinsonVolume::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    return scalarResult_ = Zv * kGasConstant * package_->GetTemperature() / package_->GetPressure();
}

double TovWaterPengRobinsondPdVt::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    const double a = zFactor_->NamedValue(WaterZWaterPengRobinsonVolume::kAMix);
    const double b = zFactor_->NamedValue(WaterZWaterPengRobinsonVolume::kBMix);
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
    const double A = zFactor_->NamedValue(WaterZWaterPengRobinsonVolume::kAStar);
    const double B = zFactor_->NamedValue(WaterZWaterPengRobinsonVolume::kBStar);
    const double P = package_->GetPressure();
    const double dFdZ = 3.0 * Zv * Zv - 2.0 * (1.0 - B) * Zv + (A - 3.0 * B * B - 2.0 * B);
    const double dFdP = (A / P - (B / P) * (6.0 * B + 2.0)) * Zv + (B / P) * Zv * Zv - 2.0 * A * B / P +
                        2.0 * B * B / P + 3.0 * B * B * B / P;
    return scalarResult_ = 1.0 / P + dFdP / (Zv * dFdZ);
}

double TovWaterPengRobinsonPhaseId::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = -12321.0;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    const bool liquid =
        tov::PengRobinsonIsLiquidLike(Zv, zFactor_->NamedValue(WaterZWaterPengRobinsonVolume::kAStar), zFactor_->NamedValue(WaterZWaterPengRobinsonVolume::kBStar));
    return scalarResult_ = liquid ? 1.0 : 0.0;
}

void TovWaterPengRobinsondVdTp::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    WaterPengRobinsonZReader::Bind();
    thermal_ = package_->GetPropertyByName("TovWaterPengRobinsonThermal");
    if (thermal_ == nullptr)
        throw KYRException("TovWaterPengRobinsondVdTp needs the property TovWaterPengRobinsonThermal, "
                           "which the package does not have");
}

double TovWaterPengRobinsondVdTp::CalculateScalar()
{
    if (zFactor_ == nullptr || thermal_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    thermal_->CalculateScalar();
    const double da = thermal_->GetExtraResult(TovWaterPengRobinsonThermal::kDaDT);
    const double a = zFactor_->NamedValue(WaterZWaterPengRobinsonVolume::kAMix);
    const double A = zFactor_->NamedValue(WaterZWaterPengRobinsonVolume::kAStar);
    const double B = zFactor_->NamedValue(WaterZWaterPengRobinsonVolume::kBStar);
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double RT = kGasConstant * T;
    const double dA = (da - 2.0 * a / T) * P / (RT * RT);
    const double dZ = tov::PengRobinsonZDerivative(Zv, A, B, dA, -B / T);
    const double V = RT * Zv / P;
    return scalarResult_ = (kGasConstant / P) * (Zv + T * dZ) / V;
}

void TovWaterPengRobinsonStableDensity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    WaterPengRobinsonZReader::Bind();
    molWeight_ = package_->GetPropertyByName("TovStdMolWeight");
    if (molWeight_ == nullptr)
        throw KYRException("TovWaterPengRobinsonStableDensity needs the property TovStdMolWeight, "
                           "which the package does not have");
}

double TovWaterPengRobinsonStableDensity::CalculateScalar()
{
    if (zFactor_ == nullptr || molWeight_ == nullptr) return scalarResult_ = -12321.0;
    double mw = -12321.0, Zv = 0.0;
    {
        tov::PackageStateGuard guard(package_, saved_);
        package_->SetPhaseType(5);
        mw = molWeight_->CalculateScalar();
        Zv = zFactor_->CalculateScalar();
    }
    if (mw == -12321.0 || Zv == -12321.0) return scalarResult_ = -12321.0;
    return scalarResult_ = package_->GetPressure() * mw / (Zv * kGasConstant * package_->GetTemperature());
}

void TovWaterPengRobinsonSpeedOfSound::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    CubicSpeedOfSound::Bind();
    if (VolumeIndex() == kNotFound || DPdVIndex() == kNotFound) {
        bound_ = 0;
        throw KYRException("TovWaterPengRobinsonSpeedOfSound needs the properties TovWaterPengRobinsonVolume and "
                           "TovWaterPengRobinsondPdVt, which the package does not have");
    }
}
