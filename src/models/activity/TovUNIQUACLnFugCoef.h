#pragma once
// UNIQUAC liquid: ln phi_i = ln gamma_i + ln f0_i - ln P for condensable
// compounds and Henry's law mixed over the condensable solvents for the light
// gases. Matrix panes: 0 a_ij, 1 b_ij (K), 2 c_ij with
// tau_ij = exp(a_ij + b_ij/T + c_ij ln T); entry (j, i) weighs theta_j in the
// sums of compound i. Compound constants "UNIQUACR", "UNIQUACQ", "UNIQUACL".
// Missing pairs are filled when a compound is added: the diagonal and pairs
// without a UNIFAC fit with 0.
// A compound without its r, q or l adds nothing while it is absent and has no
// ln phi (-12321); present, no compound has one and the package is told why.
#include <string>
#include <vector>

#include "models/activity/ActivityLiquidLnFugCoef.h"

class TovUNIQUACLnFugCoef : public ActivityLiquidLnFugCoef {
public:
    TovUNIQUACLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    // Re-copies the panes (edited parameters take effect).
    int Invalidate() override;
    double* CalculateVector() override;

protected:
    void Refresh() override;
    // tau of the condensable pairs at the package temperature, once per temperature.
    void UpdateTemperatureTerms();
    // ln gamma of the model into out (the light gases 0); false when a
    // compound lacks r or q.
    bool ComputeLnGamma(int n, const double* x, double* out);
    // Fills one missing entry (i, j, k) of the matrix.
    virtual void FillPairDefault(int i, int j, int k);
    // Re-reads r and q (the fits of a new compound need them).
    void ReadSizeParameters();

    int rIndex_ = kNotFound, qIndex_ = kNotFound, lIndex_ = kNotFound, nameIndex_ = kNotFound;
    std::vector<double> r_, q_, l_;
    std::vector<std::vector<double>> panes_ = std::vector<std::vector<double>>(3);
    std::vector<double> tau_;
    double tauTemperature_ = -12321.0;
    // The light-gas rule: false, the mixed ln H whenever a condensable is
    // present; true, only when the mixed ln H is at least 1e-38.
    bool henryNeedsPositiveMix_ = false;
};

// Fills every missing entry of a UNIQUAC matrix: by a fit of b_ij and b_ji to
// UNIFAC (form 4) when an estimator exists and i differs from j, else with 0.
void FillUniquacPairDefault(TovStandardUNIFAC* estimator, const TOVPropertyPackage& package,
                            TOVInteractionMatrix& matrix, int structureIndex, const double* r, const double* q,
                            int i, int j, int k);
