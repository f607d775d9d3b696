#pragma once
// Cv that belongs to a package's own Cp: in the vapour the Peng-Robinson one,
// where the same equation gives Cp; in any other phase Cp is the slope of the
// model's own enthalpy, so Cv = Cp - T (dV/dT)^2 / (-dV/dP) with the slopes
// of the phase's own volume. A phase whose volume is not stable, or whose Cp
// does not exceed that term, has no Cv.
#include <string>

#include "properties/framework/TOVProperty.h"

class TovPhaseCvOfOwnCp : public TOVProperty {
public:
    // The package's standard Cp and volume.
    TovPhaseCvOfOwnCp(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    // Named Cp and volume classes.
    TovPhaseCvOfOwnCp(TOVPropertyPackage* package, const std::string& name, const char* cpClass,
                      const char* volumeClass)
        : TOVProperty(package, name), cpClass_(cpClass), volumeClass_(volumeClass)
    {
    }
    void Bind() override;
    double CalculateScalar() override;

private:
    void Resolve();

    const char* cpClass_ = nullptr;
    const char* volumeClass_ = nullptr;
    TOVProperty* vapourCv_ = nullptr;
    TOVProperty* cp_ = nullptr;
    TOVProperty* volume_ = nullptr;
};
