#pragma once
// Volumetric derivatives of a Peng-Robinson phase: (dP/dV)_T, (1/V)(dV/dT)_P,
// the isothermal compressibility and the speed of sound, the shared cubic
// classes on the Peng-Robinson family.
#include "models/cubic/CubicBuiltOn.h"
#include "models/cubic/CubicVolumetric.h"
#include "properties/framework/TOVProperty.h"

namespace tov {

// (dP/dV)_T in kPa kmol/m3 at molar volume V with the per-kmol a and b; V - b
// is raised to 1e-38 and the attraction denominator capped at exp(75) so
// that neither term overflows.
inline double PengRobinsondPdV(double a, double b, double V, double T)
{
    return CappedCubicdPdV(a, b, V, T, kPengRobinsonFamily.u, kPengRobinsonFamily.w);
}

}  // namespace tov

class TovStdPengRobinsondPdVt : public tov::BuiltOn<CubicdPdVt, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};

// (1/V)(dV/dT)_P in 1/K: a temperature derivative of the volume, not of P.
class TovStdPengRobinsondVdTp : public tov::BuiltOn<CubicdVdTp, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};

// -(1/V)(dV/dP)_T = 1/P - (dZ/dP)_T / Z, in 1/kPa.
class TovStdPengRobinsonIsothermalCompressibility
    : public tov::BuiltOn<CubicIsothermalCompressibility, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};

// c = sqrt(-1000 (Cp/Cv) V^2 (dP/dV)_T / MW) in m/s from the package's total
// Cp and Cv, molecular weight, volume (translated when the package has one)
// and (dP/dV)_T: the shared cubic class on the Peng-Robinson family.
class TovStdPengRobinsonSpeedOfSound
    : public tov::BuiltOn<CubicSpeedOfSound, &kPengRobinsonFamily, tov::ClassNameArg("TovTranslatedPengRobinsonV")> {
public:
    using BuiltOn::BuiltOn;
};
