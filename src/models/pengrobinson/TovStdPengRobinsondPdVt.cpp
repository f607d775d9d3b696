#include "models/pengrobinson/TovStdPengRobinsondPdVt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/Constants.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/pengrobinson/TovStdPengRobinsonThermal.h"
#include "models/pengrobinson/TovStdPengRobinsonZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsondPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsondVdTp, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using StdZStdPengRobinsondPdVt = TovStdPengRobinsonZFactor;

// a and b of the Z factor per kmol of mixture.
struct PerKmol {
    double a, b;
};
PerKmol MixtureParameters(TOVProperty& z, const TOVPropertyPackage& p)
{
    const double E = p.GetCompositionSum() > 0.0 ? p.GetCompositionSum() : 1.0;
    return {z.GetExtraResult(StdZStdPengRobinsondPdVt::kAMix) / (E * E), z.GetExtraResult(StdZStdPengRobinsondPdVt::kBMix) / E};
}

}  // namespace

namespace tov {

double PengRobinsondPdV(double a, double b, double V, double T)
{
    static const double kMaxDenominator = std::exp(75.0);
    const double d = std::max(V - b, 1e-38);
    const double D = std::min(V * V + 2.0 * b * V - b * b, kMaxDenominator);
    return 2.0 * a * (V + b) / (D * D) - kGasConstant * T / (d * d);
}

double PengRobinsonZDerivative(double Z, double A, double B, double dA, double dB)
{
    const double numerator = dA * (Z - B) + dB * (Z * Z - (6.0 * B + 2.0) * Z - A + 2.0 * B + 3.0 * B * B);
    const double denominator = 3.0 * Z * Z - 2.0 * (1.0 - B) * Z + (A - 3.0 * B * B - 2.0 * B);
    return -SafeDivide(numerator, denominator);
}

}  // namespace tov

TovStdPengRobinsondPdVt::TovStdPengRobinsondPdVt(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

TovStdPengRobinsondPdVt::TovStdPengRobinsondPdVt(TOVPropertyPackage* package, const std::string& name,
                                                 std::string zClass)
    : TOVProperty(package, name), zClass_(std::move(zClass))
{
}

void TovStdPengRobinsondPdVt::Bind()
{
    if (bound_ != 0) return;
    zFactor_ = package_ != nullptr ? package_->GetPropertyByName(zClass_) : nullptr;
    bound_ = 1;
}

double TovStdPengRobinsondPdVt::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    const PerKmol m = MixtureParameters(*zFactor_, *package_);
    const double T = package_->GetTemperature();
    const double V = kGasConstant * T * Zv / package_->GetPressure();
    return scalarResult_ = tov::PengRobinsondPdV(m.a, m.b, V, T);
}

TovStdPengRobinsondVdTp::TovStdPengRobinsondVdTp(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

TovStdPengRobinsondVdTp::TovStdPengRobinsondVdTp(TOVPropertyPackage* package, const std::string& name,
                                                 std::string zClass, std::string thermalClass)
    : TOVProperty(package, name), zClass_(std::move(zClass)), thermalClass_(std::move(thermalClass))
{
}

void TovStdPengRobinsondVdTp::Bind()
{
    if (bound_ != 0) return;
    zFactor_ = package_ != nullptr ? package_->GetPropertyByName(zClass_) : nullptr;
    thermal_ = package_ != nullptr ? package_->GetPropertyByName(thermalClass_) : nullptr;
    bound_ = 1;
}

double TovStdPengRobinsondVdTp::CalculateScalar()
{
    if (zFactor_ == nullptr || thermal_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    thermal_->CalculateScalar();
    const PerKmol m = MixtureParameters(*zFactor_, *package_);
    const double E = package_->GetCompositionSum() > 0.0 ? package_->GetCompositionSum() : 1.0;
    const double da = thermal_->GetExtraResult(TovStdPengRobinsonThermal::kDaDT) / (E * E);
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double RT = kGasConstant * T;
    const double A = m.a * P / (RT * RT);
    const double B = m.b * P / RT;
    const double dA = (da - 2.0 * m.a / T) * P / (RT * RT);
    const double dZ = tov::PengRobinsonZDerivative(Zv, A, B, dA, -B / T);
    const double V = RT * Zv / P;
    return scalarResult_ = (Zv + T * dZ) * (kGasConstant / P) / V;
}

TovStdPengRobinsonIsothermalCompressibility::TovStdPengRobinsonIsothermalCompressibility(TOVPropertyPackage* package,
                                                                                         const std::string& name)
    : TOVProperty(package, name)
{
}

TovStdPengRobinsonIsothermalCompressibility::TovStdPengRobinsonIsothermalCompressibility(TOVPropertyPackage* package,
                                                                                         const std::string& name,
                                                                                         std::string zClass)
    : TOVProperty(package, name), zClass_(std::move(zClass))
{
}

void TovStdPengRobinsonIsothermalCompressibility::Bind()
{
    if (bound_ != 0) return;
    zFactor_ = package_ != nullptr ? package_->GetPropertyByName(zClass_) : nullptr;
    bound_ = 1;
}

double TovStdPengRobinsonIsothermalCompressibility::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    const double A = zFactor_->GetExtraResult(StdZStdPengRobinsondPdVt::kAStar);
    const double B = zFactor_->GetExtraResult(StdZStdPengRobinsondPdVt::kBStar);
    const double P = package_->GetPressure();
    const double dZ = tov::PengRobinsonZDerivative(Zv, A, B, A / P, B / P);
    return scalarResult_ = 1.0 / P - dZ / Zv;
}
