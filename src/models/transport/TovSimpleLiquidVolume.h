#pragma once
// Liquid molar volume as a quadratic in tau = 1 - T/Tc per compound,
// V = sum x_i (A_i + B_i tau_i + C_i tau_i^2) over the compounds below their
// Tc, and the compressibility factor of that volume.
#include <string>
#include <vector>

#include "models/transport/TovRackettVolume.h"
#include "properties/framework/TOVProperty.h"

class TovSimpleLiquidVolume : public TOVProperty {
public:
    TovSimpleLiquidVolume(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;
    double CalculateScalarDT() override;

private:
    void Rebuild();

    int rows_[4] = {-12321, -12321, -12321, -12321};
    std::vector<double> a_, b_, c_, tc_;
};

class TovSimpleLiquidZFactor : public TovRackettZFactor {
public:
    TovSimpleLiquidZFactor(TOVPropertyPackage* package, const std::string& name) : TovRackettZFactor(package, name) {}
    void Bind() override;
};
