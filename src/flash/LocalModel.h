#pragma once
// Local model of the pressure-entropy flash: one LocalPhase per fluid phase
// (ln phi, its temperature derivative, entropy S and heat-capacity term C at
// the build state) and one for the solid. K-values, B, the material balance
// and the composition update are the local K-value model's; the entropy of
// a phase at (T, P) is S + C ln(T/T0) - R ln(P/P0).
#include <vector>

#include "flash/TransportModels.h"

class FlashFluid;
class FlashPkgAccess;
class FlashPhase;

class LocalPhase {
public:
    static constexpr int kUnbuilt = 99;
    static constexpr int kSolidType = 4;

    virtual ~LocalPhase() = default;
    // Grows the arrays when n exceeds the capacity.
    void Allocate(int n);
    // Entropy at the build state and the heat-capacity term; with the
    // entropy switch off both are 0.
    void BuildEntropy(FlashPkgAccess& access, FlashPhase& phase, bool entropyOff);
    double Entropy(double T, double P) const;
    void Dump(int nc, const double* lnK, const double* B) const;

    int type = kUnbuilt;
    double S = 0.0;
    double C = 0.0;
    double P0 = 100.0;
    double T0 = 100.0;
    bool reference = false;
    std::vector<double> lnPhi;
    std::vector<double> dLnPhiDT;
    int capacity = 0;
    int entropySlot = -1;
};

class LocalModel {
public:
    static constexpr double kGasConstant = 8.31439;

    virtual ~LocalModel() = default;
    // Sizes the phase array and the model storage; a changed size resets
    // the Newton system to unit rows.
    void Allocate(int np, int nc);
    void ResetJacobian();
    // Every fluid phase against the reference, then the solid.
    void Build(FlashPkgAccess& access, FlashFluid& fluid, double P, double T, int np);
    double* const* KValues(double P, double T) { return km.KValues(P, T); }
    const double* MaterialBalance(const double* z, const double* beta, double P, double T)
    {
        return km.MaterialBalance(z, beta, P, T);
    }
    double Entropy(const double* beta, double P, double T, double betaS) const;
    // Variables T and the non-reference fractions (order np); returns S.
    double EvaluateResiduals(const double* beta, double P, double T, double betaS, double sSpec, const double* z);
    void UpdateComp(const double* z, double* const* kRows, FlashFluid& fluid, const double* beta)
    {
        km.UpdatePhaseCompositions(z, kRows, fluid, beta, nullptr, "");
    }
    void Dump() const;
    void DumpJacobian() const;

    int np = 0;
    int ref = -1;
    int nc = 0;
    bool entropyOff = false;
    bool solidPresent = false;
    TransportModels km;
    std::vector<LocalPhase> phases;
    LocalPhase solid;
};
