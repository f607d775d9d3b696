#pragma once
// Second-order solution of a two-phase PT split. Successive substitution
// creeps near a critical point (its rate tends to 1 as the phases become
// alike) and stops at its iteration limit far from equal fugacities; this
// minimises the Gibbs energy in the mole numbers of one phase with the
// composition derivatives of ln phi, and converges from such a start in a
// few steps where the package gives analytic derivatives.
#include <vector>

#include "foundation/numerics/LUWorkspace.h"

class FlashPkgAccess;

struct TwoPhaseNewtonPhase {
    int phaseType = 0;
    int selector = 0;
    double* x = nullptr;  // mole fractions, n entries, read as start and written at success
};

class TwoPhaseNewton {
public:
    TwoPhaseNewton() = default;
    ~TwoPhaseNewton();
    TwoPhaseNewton(const TwoPhaseNewton&) = delete;
    TwoPhaseNewton& operator=(const TwoPhaseNewton&) = delete;

    void Allocate(int n);

    // Solves from the split (beta, a.x, b.x) of feed z; beta is the fraction
    // of phase a. Compounds at or below tolerance in z take no part. True,
    // with beta and both compositions replaced, when every ln fugacity
    // difference falls below 1e-10 with both fractions inside (0, 1) and the
    // phases distinct; otherwise false and nothing written.
    bool Solve(FlashPkgAccess& access, double P, double T, const double* z, double tolerance, double& beta,
               TwoPhaseNewtonPhase a, TwoPhaseNewtonPhase b);

    int Iterations() const { return iterations_; }
    // Whether the last solve met a point where phase a's model had no root.
    bool MetRootlessA() const { return metRootlessA_; }
    double Residual() const { return residual_; }

private:
    // The composition x of mole numbers m (total M), its ln phi and their
    // mole-number derivatives; false without derivatives from the package.
    bool Evaluate(FlashPkgAccess& access, double P, double T, const TwoPhaseNewtonPhase& phase, const double* m,
                  double M, double* x, double* lnPhi, double** dlnPhi);
    // The Gibbs energy and the largest |gradient| entry at the mole numbers
    // v_ (phase a) and l_ (phase b).
    bool Gradient(FlashPkgAccess& access, double P, double T, const TwoPhaseNewtonPhase& a,
                  const TwoPhaseNewtonPhase& b, double& gibbs, double& largest);

    int n_ = 0;
    int iterations_ = 0;
    double residual_ = 0.0;
    bool metRootlessA_ = false;
    std::vector<int> active_;
    std::vector<double> v_, l_, vTrial_, lTrial_, ya_, xb_, lnPhiA_, lnPhiB_, g_, step_, dA_, dB_, hessian_;
    std::vector<double*> dARows_, dBRows_, hRows_;
    LUWorkspace lu_;
};
