#pragma once
// Binary excess liquid volume Vex = sum_i sum_j x_i x_j (A_ij + B_ij / T),
// m3/kmol, from panes 0 and 1 of the attached interaction matrix.
#include <string>

#include "properties/framework/TOVProperty.h"

class KYRSimpleExcessVolume : public TOVProperty {
public:
    KYRSimpleExcessVolume(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

    void Bind() override;
    // Forwards the notice to the matrix, zeroes the diagonal ("Main
    // Diagonal") and every missing off-diagonal pair ("Set To Zero by
    // Default"); pairs the user set stay.
    void OnCompoundAdded(int index) override;
    double CalculateScalar() override;
    // The value at composition x (one value per compound of the package
    // state) and T, the package state left alone.
    double ExcessAt(const double* x, double T) const;
};
