#pragma once
// Second-order solution of a PT split of three or more phases. Successive
// substitution diverges where a compound's ln phi in a phase rises much
// faster than its ln x (a salt in a dense CO-rich phase of the Lee-Kesler
// model: its ln phi went from -113 at 0.066 to -88 at 0.123); this minimises
// the Gibbs energy in the mole numbers of the phases, each compound's largest
// share taking the rest of its feed, with ln phi differenced in the mole
// numbers.
#include <utility>
#include <vector>

#include "flash/TwoPhaseNewton.h"
#include "foundation/numerics/LUWorkspace.h"

class FlashPkgAccess;

class SplitNewton {
public:
    SplitNewton() = default;
    ~SplitNewton();
    SplitNewton(const SplitNewton&) = delete;
    SplitNewton& operator=(const SplitNewton&) = delete;

    void Allocate(int n, int maxPhases);

    // Solves from the split (fractions[j], phases[j].x), j < m, of feed z.
    // Compounds at or below tolerance in z take no part. True, with the
    // fractions and compositions replaced, when every ln fugacity difference
    // falls below 1e-10 with every fraction positive and no two phases alike;
    // otherwise false and nothing written.
    bool Solve(FlashPkgAccess& access, double P, double T, const double* z, double tolerance, int m,
               double* fractions, const TwoPhaseNewtonPhase* phases);

    int Iterations() const { return iterations_; }
    double Residual() const { return residual_; }

private:
    // Mole numbers, compositions, ln phi and their derivatives of every
    // phase, the Gibbs energy and the largest |gradient| entry.
    bool Gradient(FlashPkgAccess& access, double P, double T, int m, const TwoPhaseNewtonPhase* phases,
                  double& gibbs, double& largest);
    // The work arrays for m phases.
    void Size(int m);
    double& Moles(int j, int i) { return moles_[static_cast<size_t>(j * n_ + i)]; }
    // d mu_i / d n_k of phase p.
    double DMu(int p, int i, int k) const;

    int n_ = 0;
    int np_ = 0;
    int sized_ = 0;
    int iterations_ = 0;
    double residual_ = 0.0;
    std::vector<int> active_;
    // The phase holding most of each compound, whose mole number is the
    // feed's less the others'; the free mole numbers as (phase, compound).
    std::vector<int> holder_;
    std::vector<std::pair<int, int>> free_;
    std::vector<double> shifted_, plus_, minus_;
    std::vector<double> moles_, trial_, x_, lnPhi_, mu_, total_, g_, step_, change_, d_, hessian_;
    std::vector<double*> dRows_, hRows_;
    LUWorkspace lu_;
};
