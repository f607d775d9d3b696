#pragma once
// Volume-type classes that only some cubic families have: the refinery
// SRK volume with the Rackett liquid, and the density of the stable root.
#include <string>

#include "models/cubic/CubicFamily.h"
#include "properties/framework/TOVProperty.h"

// Liquids take the Rackett volume, other phases the named cubic volume;
// -12321 when the property the phase needs is missing.
class CubicRackettLiquidVolume : public TOVProperty {
public:
    static constexpr int kLiquidPhaseType = 1;

    CubicRackettLiquidVolume(TOVPropertyPackage* package, const std::string& name, const char* cubicVolume);
    void Bind() override;
    double CalculateScalar() override;

private:
    const char* cubicVolume_;
    int volumeIndex_ = kNotFound;
    int rackettIndex_ = kNotFound;
};

// A liquid phase takes the Rackett volume, any other the refinery SRK volume.
class TovStdSRKAPIVolume : public CubicRackettLiquidVolume {
public:
    TovStdSRKAPIVolume(TOVPropertyPackage* package, const std::string& name)
        : CubicRackettLiquidVolume(package, name, "TovAPISRKVolume")
    {
    }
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

protected:
    // On the Z factor of the named class.
    CubicStableDensity(TOVPropertyPackage* package, const std::string& name, std::string zClass);

private:
    std::string zClass_;
    TOVProperty* zFactor_ = nullptr;
    TOVProperty* molWeight_ = nullptr;
};
