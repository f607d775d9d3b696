#pragma once
// Phase identity from the mechanical critical point: the molar volume from Z
// against the mechanical critical volume, then P against the mechanical
// critical pressure.
#include <string>

#include "properties/framework/TOVProperty.h"

class TovStdMechanicalPhaseIdentity : public TOVProperty {
public:
    enum Identity : int { kUndefined = -1, kVapourLike = 0, kLiquidLike = 1, kSolid = 2, kSupercritical = 4 };

    TovStdMechanicalPhaseIdentity(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    double Evaluate(int index) const;

    TOVPropertyPackage* owner_ = nullptr;
    int zIndex_ = kNotFound;
    int pcIndex_ = kNotFound;
    int vcIndex_ = kNotFound;
    int tcIndex_ = kNotFound;
};

// Mechanical critical values of packages without a mechanical critical
// point: -12321, never cached.
class TovStdMechanicalUnknown : public TOVProperty {
public:
    TovStdMechanicalUnknown(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;
};
