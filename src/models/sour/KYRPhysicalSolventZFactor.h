#pragma once
// Compressibility factor of the physical-solvent Peng-Robinson equation: the
// shared cubic Z factor on the family's rows, with the physical-solvent
// estimates of the three panes of every new pair and the pressure at the
// molar volume the volume-explicit entry of the family last set.
#include <string>

#include "models/cubic/CubicZFactor.h"
#include "models/sour/EstimateKijPhysicalSolvent.h"

class KYRPhysicalSolventZFactor : public CubicZFactor {
public:
    KYRPhysicalSolventZFactor(TOVPropertyPackage* package, const std::string& name);

    // P (kPa) at the package temperature and composition and the molar
    // volume last set here.
    double CalculatePressure() override { return PressureAtVolume(molarVolume_); }
    void SetMolarVolume(double v) { molarVolume_ = v; }
    double GetMolarVolume() const { return molarVolume_; }
    // Number of real roots found by the last solve.
    int RootCount() const { return RootRecord().rootCount; }
    // The estimate's inputs of compound c.
    PhysicalSolventKijCompound KijCompound(int c) const;

private:
    double molarVolume_ = -12321.0;
};
