#pragma once
// Molar volume, phase identity, stable-root density and the API volume of a
// Peng-Robinson phase: the shared cubic classes on the Peng-Robinson family.
#include "models/cubic/CubicBuiltOn.h"
#include "models/cubic/CubicFamilyVolumes.h"
#include "models/cubic/CubicVolumetric.h"
#include "properties/framework/TOVProperty.h"

// V = Z R T / P in m3/kmol.
class TovStdPengRobinsonVolume : public tov::BuiltOn<CubicVolume, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};

// 1 for a liquid-like root, 0 otherwise; evaluated at every call.
class TovStdPengRobinsonPhaseId : public tov::BuiltOn<CubicPhaseId, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};

// Mass density (kg/m3) of the root of lower Gibbs energy; the package phase
// type is moved to "stable" for the evaluation and put back.
class TovStdPengRobinsonStableDensity : public tov::BuiltOn<CubicStableDensity, &kPengRobinsonFamily> {
public:
    using BuiltOn::BuiltOn;
};

// Liquids take the Rackett volume, other phases the Peng-Robinson volume.
class TovStdPengRobinsonAPIVolume
    : public tov::BuiltOn<CubicRackettLiquidVolume, tov::ClassNameArg("TovStdPengRobinsonVolume")> {
public:
    using BuiltOn::BuiltOn;
};
