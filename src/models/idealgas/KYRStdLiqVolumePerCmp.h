#pragma once
// Standard liquid volumes per compound (Rackett at the package's liquid-volume
// basis, fixed values for the light alkanes) and the volume fractions of the
// package composition built on them.
#include <string>

#include "properties/framework/TOVProperty.h"

class KYRStdLiqVolumePerCmp : public TOVProperty {
public:
    KYRStdLiqVolumePerCmp(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    // V_i in m3/kmol, kept until the composition counter moves. The package
    // temperature, pressure and phase type are restored before it returns.
    // Without a "TovRackettVolume" property only the light alkanes get a value.
    double* CalculateVector() override;

    // The fixed volume of a light alkane by exact CAS text; -12321 for others.
    static double FixedVolume(const std::string& cas);

private:
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* rackett_ = nullptr;
    int casRow_ = kNotFound;
};

// x_i V_i / sum_j x_j V_j; -12321 entries without a "KYRStdLiqVolumePerCmp"
// property.
class TovStdIdealVolumeFraction : public TOVProperty {
public:
    TovStdIdealVolumeFraction(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVPropertyPackage* owner_ = nullptr;
    TOVProperty* volumes_ = nullptr;
};

// The same fractions under the standard name TovStdLiqVolFraction.
class KYRStdLiqVolFraction : public TovStdIdealVolumeFraction {
public:
    KYRStdLiqVolFraction(TOVPropertyPackage* package, const std::string& name);
};
