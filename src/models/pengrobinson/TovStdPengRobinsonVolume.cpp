#include "models/pengrobinson/TovStdPengRobinsonVolume.h"

#include <utility>

#include "foundation/Constants.h"
#include "models/pengrobinson/TovStdPengRobinsonZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonPhaseId, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonStableDensity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonAPIVolume, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using StdZ = TovStdPengRobinsonZFactor;
// Omega_a / Omega_b and Zc / Omega_b of the Peng-Robinson equation.
constexpr double kCriticalRatioAB = 5.87736;
constexpr double kCriticalRatioZB = 3.951372;

}  // namespace

namespace tov {

bool PengRobinsonIsLiquidLike(double Z, double A, double B)
{
    if (!(B > 0.0)) return false;
    return A / B >= kCriticalRatioAB && Z < kCriticalRatioZB * B;
}

}  // namespace tov

TovStdPengRobinsonVolume::TovStdPengRobinsonVolume(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

TovStdPengRobinsonVolume::TovStdPengRobinsonVolume(TOVPropertyPackage* package, const std::string& name,
                                                   std::string zClass)
    : TOVProperty(package, name), zClass_(std::move(zClass))
{
}

void TovStdPengRobinsonVolume::Bind()
{
    if (bound_ != 0) return;
    zIndex_ = package_ != nullptr ? package_->GetPropertyIndex(zClass_) : kNotFound;
    bound_ = 1;
}

double TovStdPengRobinsonVolume::CalculateScalar()
{
    TOVProperty* z = package_ != nullptr ? package_->GetPropertyAt(zIndex_) : nullptr;
    if (z == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const double Zv = z->CalculateScalar();
    // No root for this phase type: no volume either.
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    return scalarResult_ = Zv * kGasConstant * package_->GetTemperature() / package_->GetPressure();
}

TovStdPengRobinsonPhaseId::TovStdPengRobinsonPhaseId(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

TovStdPengRobinsonPhaseId::TovStdPengRobinsonPhaseId(TOVPropertyPackage* package, const std::string& name,
                                                     std::string zClass)
    : TOVProperty(package, name), zClass_(std::move(zClass))
{
}

void TovStdPengRobinsonPhaseId::Bind()
{
    if (bound_ != 0) return;
    zFactor_ = package_ != nullptr ? package_->GetPropertyByName(zClass_) : nullptr;
    bound_ = 1;
}

double TovStdPengRobinsonPhaseId::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = -12321.0;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    const bool liquid = tov::PengRobinsonIsLiquidLike(Zv, zFactor_->GetExtraResult(StdZ::kAStar),
                                                      zFactor_->GetExtraResult(StdZ::kBStar));
    return scalarResult_ = liquid ? 1.0 : 0.0;
}

TovStdPengRobinsonStableDensity::TovStdPengRobinsonStableDensity(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

TovStdPengRobinsonStableDensity::TovStdPengRobinsonStableDensity(TOVPropertyPackage* package, const std::string& name,
                                                                 std::string zClass)
    : TOVProperty(package, name), zClass_(std::move(zClass))
{
}

void TovStdPengRobinsonStableDensity::Bind()
{
    if (bound_ != 0) return;
    zFactor_ = package_ != nullptr ? package_->GetPropertyByName(zClass_) : nullptr;
    molWeight_ = package_ != nullptr ? package_->GetPropertyByName("TovStdMolWeight") : nullptr;
    bound_ = 1;
}

double TovStdPengRobinsonStableDensity::CalculateScalar()
{
    if (zFactor_ == nullptr || molWeight_ == nullptr) return scalarResult_ = -12321.0;
    const int phase = package_->GetPhaseType();
    package_->SetPhaseType(kStablePhaseType);
    const double mw = molWeight_->CalculateScalar();
    const double Zv = zFactor_->CalculateScalar();
    const double P = package_->GetPressure();
    const double T = package_->GetTemperature();
    package_->SetPhaseType(phase);
    if (mw == -12321.0 || Zv == -12321.0) return scalarResult_ = -12321.0;
    return scalarResult_ = P * mw / (Zv * kGasConstant * T);
}

TovStdPengRobinsonAPIVolume::TovStdPengRobinsonAPIVolume(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

TovStdPengRobinsonAPIVolume::TovStdPengRobinsonAPIVolume(TOVPropertyPackage* package, const std::string& name,
                                                         const char* cubicVolume)
    : TOVProperty(package, name), cubicVolume_(cubicVolume)
{
}

void TovStdPengRobinsonAPIVolume::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        volumeIndex_ = package_->GetPropertyIndex(cubicVolume_);
        rackettIndex_ = package_->GetPropertyIndex("TovRackettVolume");
    }
    bound_ = 1;
}

double TovStdPengRobinsonAPIVolume::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    const int index = package_->GetPhaseType() == kLiquidPhaseType ? rackettIndex_ : volumeIndex_;
    TOVProperty* source = package_->GetPropertyAt(index);
    return scalarResult_ = source != nullptr ? source->CalculateScalar() : -12321.0;
}
