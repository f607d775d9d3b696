#pragma once
// Volume-type classes that only some cubic families have: the refinery
// SRK volume with the Rackett liquid, and the density of the stable root.
#include <string>

#include "models/cubic/CubicFamily.h"
#include "models/pengrobinson/TovStdPengRobinsonVolume.h"
#include "properties/framework/TOVProperty.h"

// A liquid phase takes the Rackett volume, any other the refinery SRK volume.
class TovStdSRKAPIVolume : public TovStdPengRobinsonAPIVolume {
public:
    TovStdSRKAPIVolume(TOVPropertyPackage* package, const std::string& name);
};

// Mass density P MW / (Z R T) of the root of lower Gibbs energy (phase type
// 5), the package's phase type restored after; not cached. -12321 without
// the package's molecular weight or a usable root.
class CubicStableDensity : public TOVProperty {
public:
    static constexpr int kStablePhaseType = 5;

    CubicStableDensity(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);
    void Bind() override;
    double CalculateScalar() override;

private:
    const CubicFamilySpec& family_;
    TOVProperty* zFactor_ = nullptr;
    TOVProperty* molWeight_ = nullptr;
};
