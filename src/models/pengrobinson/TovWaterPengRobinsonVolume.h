#pragma once
// Volumetric classes of the water Peng-Robinson family: the shared cubic
// ones on its Z factor (untranslated volume, (dP/dV)_T, (1/V)(dV/dT)_P,
// isothermal compressibility, speed of sound, phase identity and
// stable-root density). Each throws KYRException at binding when the package
// lacks a class it reads.
#include <string>

#include "models/cubic/CubicFamilyVolumes.h"
#include "models/cubic/CubicVolumetric.h"
#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"

class TovWaterPengRobinsonVolume : public tov::WaterPengRobinsonBound<CubicVolume> {
public:
    using WaterPengRobinsonBound::WaterPengRobinsonBound;
};
class TovWaterPengRobinsondPdVt : public tov::WaterPengRobinsonBound<CubicdPdVt> {
public:
    using WaterPengRobinsonBound::WaterPengRobinsonBound;
};
// kappa_T = 1/P + (dF/dP) / (Z dF/dZ) in 1/kPa: the family's own grouping
// of the terms, which the cancellation against 1/P in a liquid brings out
// (the shared form differs by up to 1e-7 relative there).
class TovWaterPengRobinsonIsothermalCompressibility : public tov::WaterPengRobinsonBound<CubicZReader> {
public:
    using WaterPengRobinsonBound::WaterPengRobinsonBound;
    double CalculateScalar() override;
};
class TovWaterPengRobinsonPhaseId : public tov::WaterPengRobinsonBound<CubicPhaseId> {
public:
    using WaterPengRobinsonBound::WaterPengRobinsonBound;
};
class TovWaterPengRobinsondVdTp : public tov::WaterPengRobinsonBound<CubicdVdTp> {
public:
    using WaterPengRobinsonBound::WaterPengRobinsonBound;
};
class TovWaterPengRobinsonStableDensity : public tov::WaterPengRobinsonBound<CubicStableDensity> {
public:
    using WaterPengRobinsonBound::WaterPengRobinsonBound;
};
class TovWaterPengRobinsonSpeedOfSound : public tov::WaterPengRobinsonBound<CubicSpeedOfSound> {
public:
    using WaterPengRobinsonBound::WaterPengRobinsonBound;
};
