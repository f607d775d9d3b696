/*
 * Registers the family's volumetric properties, holds the binding check the family's wrappers
 * share, and computes the isothermal compressibility. Bind names the properties a wrapped class
 * reads, verifies that the package has them, and then runs the shared bind. CalculateScalar
 * differentiates the cubic in Z implicitly, taking Z and the reduced A and B from the Z factor.
 */
#include "models/pengrobinson/TovWaterPengRobinsonVolume.h"

#include <type_traits>

#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "models/cubic/CubicLnFugCoef.h"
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
    // An object already bound, or one without a package, returns before the check and so does not
    // throw.
    if (this->bound_ != 0 || this->package_ == nullptr) return;
    // The classes each evaluation reads.
    const char* needs[2] = {"TovWaterPengRobinsonZFactor", nullptr};
    // The speed of sound replaces the default Z factor entry; the other cases keep it and add at
    // most a second name.
    if constexpr (std::is_same_v<Base, CubicSpeedOfSound>) {
        needs[0] = "TovWaterPengRobinsonVolume";
        needs[1] = "TovWaterPengRobinsondPdVt";
    } else if constexpr (std::is_same_v<Base, CubicStableDensity>) {
        needs[1] = "TovStdMolWeight";
    } else if constexpr (std::is_same_v<Base, CubicdVdTp>) {
        needs[1] = "TovWaterPengRobinsonThermal";
    } else if constexpr (std::is_same_v<Base, CubicThermal> || std::is_same_v<Base, CubicLnFugCoef>) {
        needs[1] = "TovWaterPengRobinsonAlpha";
    }
    for (const char* name : needs)
        if (name != nullptr && this->package_->GetPropertyByName(name) == nullptr)
            throw KYRException(this->GetPropertyName() + " needs the property " + name +
                               ", which the package does not have");
    Base::Bind();
}

// Bind is defined in this source file, so each base wrapped elsewhere needs its instantiation here
// or linking fails.
template class WaterPengRobinsonBound<CubicVolume>;
template class WaterPengRobinsonBound<CubicdPdVt>;
template class WaterPengRobinsonBound<CubicZReader>;
template class WaterPengRobinsonBound<CubicdVdTp>;
template class WaterPengRobinsonBound<CubicPhaseId>;
template class WaterPengRobinsonBound<CubicStableDensity>;
template class WaterPengRobinsonBound<CubicSpeedOfSound>;
template class WaterPengRobinsonBound<CubicThermal>;
template class WaterPengRobinsonBound<CubicLnFugCoef>;

}  // namespace tov

double TovWaterPengRobinsonIsothermalCompressibility::CalculateScalar()
{
    if (zFactor_ == nullptr) return scalarResult_ = kUndefinedValue;
    // With unchanged state stamps the stored result stands.
    if (!RefreshStateStamps()) return scalarResult_;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == kUndefinedValue) return scalarResult_ = kUndefinedValue;
    const double A = zFactor_->NamedValue(CubicZFactor::kAStar);
    const double B = zFactor_->NamedValue(CubicZFactor::kBStar);
    const double P = package_->GetPressure();
    // Slope in Z of F = Z^3 - (1 - B) Z^2 + (A - 3 B^2 - 2 B) Z - (A B - B^2 - B^3).
    const double dFdZ = 3.0 * Zv * Zv - 2.0 * (1.0 - B) * Zv + (A - 3.0 * B * B - 2.0 * B);
    // At fixed T both A and B are proportional to P, hence dA/dP = A / P and dB/dP = B / P.
    const double dFdP = (A / P - (B / P) * (6.0 * B + 2.0)) * Zv + (B / P) * Zv * Zv - 2.0 * A * B / P +
                        2.0 * B * B / P + 3.0 * B * B * B / P;
    // dZ/dP is -dFdP / dFdZ. With A = B = 0 and Z = 1, dFdZ is 1 and dFdP is 0, leaving the ideal
    // gas value 1 / P.
    return scalarResult_ = 1.0 / P + dFdP / (Zv * dFdZ);
}
