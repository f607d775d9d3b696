/*
 * Two scalar properties that delegate to other properties of the package: one passes on one of two
 * volume properties according to the current phase type, the other forms a density from a Z factor
 * and a molecular weight evaluated at the stable phase type. Bind looks the sources up once and
 * has to run before a calculation, which reads through the stored indices or pointers. The value
 * -12321 stands for a result that cannot be formed.
 */
#include "models/cubic/CubicFamilyVolumes.h"

#include <utility>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdSRKAPIVolume, TOVProperty, TOVPropertyPackage, 0, 0);

CubicRackettLiquidVolume::CubicRackettLiquidVolume(TOVPropertyPackage* package, const std::string& name,
                                                   const char* cubicVolume)
    : TOVProperty(package, name), cubicVolume_(cubicVolume)
{
}

void CubicRackettLiquidVolume::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        volumeIndex_ = package_->GetPropertyIndex(cubicVolume_);
        rackettIndex_ = package_->GetPropertyIndex("TovRackettVolume");
    }
    bound_ = 1;
}

double CubicRackettLiquidVolume::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    // With an unchanged state the stored result is returned and neither source is evaluated.
    if (!RefreshStateStamps()) return scalarResult_;
    const int index = package_->GetPhaseType() == kLiquidPhaseType ? rackettIndex_ : volumeIndex_;
    TOVProperty* source = package_->GetPropertyAt(index);
    return scalarResult_ = source != nullptr ? source->CalculateScalar() : -12321.0;
}

CubicStableDensity::CubicStableDensity(TOVPropertyPackage* package, const std::string& name,
                                       const CubicFamilySpec& family)
    : TOVProperty(package, name), zClass_(family.ClassName("ZFactor"))
{
}

CubicStableDensity::CubicStableDensity(TOVPropertyPackage* package, const std::string& name, std::string zClass)
    : TOVProperty(package, name), zClass_(std::move(zClass))
{
}

void CubicStableDensity::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        zFactor_ = package_->GetPropertyByName(zClass_);
        molWeight_ = package_->GetPropertyByName("TovStdMolWeight");
    }
    bound_ = 1;
}

double CubicStableDensity::CalculateScalar()
{
    if (package_ == nullptr || zFactor_ == nullptr || molWeight_ == nullptr) return scalarResult_ = -12321.0;
    const int previous = package_->GetPhaseType();
    // Both sources are read while the phase type is 5, and the previous type goes back before the
    // validity test, so a failed root leaves the caller's phase type in place too.
    package_->SetPhaseType(kStablePhaseType);
    const double mw = molWeight_->CalculateScalar();
    const double Z = zFactor_->CalculateScalar();
    package_->SetPhaseType(previous);
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    // Written as !(Z > 0.0) so that a NaN fails as well; Z <= 0.0 would let it through.
    if (Z == -12321.0 || mw == -12321.0 || !(Z > 0.0) || !(T > 0.0)) return scalarResult_ = -12321.0;
    return scalarResult_ = P * mw / (Z * tov::kCubicR * T);
}
