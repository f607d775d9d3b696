#include "models/cubic/CubicFamilyVolumes.h"

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdSRKAPIVolume, TOVProperty, TOVPropertyPackage, 0, 0);

TovStdSRKAPIVolume::TovStdSRKAPIVolume(TOVPropertyPackage* package, const std::string& name)
    : TovStdPengRobinsonAPIVolume(package, name, "TovAPISRKVolume")
{
}

CubicStableDensity::CubicStableDensity(TOVPropertyPackage* package, const std::string& name,
                                       const CubicFamilySpec& family)
    : TOVProperty(package, name), family_(family)
{
}

void CubicStableDensity::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        zFactor_ = package_->GetPropertyByName(family_.ClassName("ZFactor"));
        molWeight_ = package_->GetPropertyByName("TovStdMolWeight");
    }
    bound_ = 1;
}

double CubicStableDensity::CalculateScalar()
{
    if (package_ == nullptr || zFactor_ == nullptr || molWeight_ == nullptr) return scalarResult_ = -12321.0;
    const int previous = package_->GetPhaseType();
    package_->SetPhaseType(kStablePhaseType);
    const double mw = molWeight_->CalculateScalar();
    const double Z = zFactor_->CalculateScalar();
    package_->SetPhaseType(previous);
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    if (Z == -12321.0 || mw == -12321.0 || !(Z > 0.0) || !(T > 0.0)) return scalarResult_ = -12321.0;
    return scalarResult_ = P * mw / (Z * tov::kCubicR * T);
}
