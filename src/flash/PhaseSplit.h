#pragma once
// Phase fractions of a multiphase mixture for fixed K-values: Newton's method
// on the convex objective Q(beta) = sum_k beta_k - sum_i z_i (ln E_i - w_i),
// E_i = sum_k beta_k K_ik. Phases whose fraction would turn negative are
// dropped (the step cut to land on zero), a dropped phase comes back when
// its gradient turns negative (at most twice), and phases with identical
// K rows are lumped. The owner fills the K arrays of the equilibrium phases
// (slot k + 2) and the reference phase's first work vector (w) beforehand.
#include <memory>
#include <vector>

#include "flash/PhaseBookkeeping.h"
#include "foundation/numerics/LUWorkspace.h"

class FlashFluid;
class Logger;

class PhaseSplit {
public:
    static constexpr double kDefaultTolerance = 1e-14;
    static constexpr int kRingLength = 20;
    static constexpr int kMaxIterations = 100;
    static constexpr int kRingKind = 4;

    PhaseSplit();
    virtual ~PhaseSplit();
    PhaseSplit(const PhaseSplit&) = delete;
    PhaseSplit& operator=(const PhaseSplit&) = delete;

    // Stores the counts and grows (never shrinks) the work blocks.
    virtual void SetSizes(int nc, int np);
    // Number of Newton unknowns: np here.
    virtual int UnknownCount() const;
    // True when the step control has nothing left (no lumping then).
    virtual bool IsStepExhausted() const;

    // Binds the fluid: z from slot 0, K from the phases of slots 2 ..
    // (only phases with K arrays and enough compounds count), w from the
    // reference phase. fractions (may be null) holds fractionCount initial
    // fractions and receives the results; phases without an entry start at
    // 1/np.
    void Setup(FlashFluid* fluid, int singleCompoundFlag, double* fractions, int fractionCount);
    // Iterate, record the solve in the event ring, write the phases.
    void Solve();

    // Steps of the solve, reachable for the derived split and for tests.
    void EvaluateQ(const double* beta);
    double ObjectiveQ(const double* beta);
    void Gradient();
    void BuildHessian();
    int LumpTrivialPhases();
    void AdjustHessian();
    double NewtonStep();
    void Iterate();
    void WriteResults();

    // -1 not converged, 0 converged.
    int ReturnCode() const { return returnCode_; }
    int Iterations() const { return iteration_; }
    int CompoundCount() const { return nc_; }
    int PhaseCount() const { return np_; }
    double Residual() const { return myResFr; }
    double Tolerance() const { return tolerance_; }
    double Objective() const { return Q_; }
    double Sz() const { return Sz_; }
    const double* Fractions() const { return beta_; }
    double* Fractions() { return beta_; }
    const double* NegatedGradient() const { return negG_; }
    const double* Update() const { return delta_; }
    // Row k of the Newton matrix (u columns); null outside.
    const double* HessianRow(int k) const;
    // 1 active, negative dropped, |flag| - 1 times re-introduced.
    int ActiveFlag(int k) const;
    void SetActiveFlag(int k, int flag);
    const FlashEventRing& Ring() const { return *ring_; }
    // Entry i of the ring counted from the newest (0); null outside.
    const FlashEvent* RingEntryFromNewest(int i) const;
    void SetLineSearch(int on) { lineSearch_ = on; }
    int LineSearch() const { return lineSearch_; }
    int SingleCompoundFlag() const { return singleCompound_; }

protected:
    void PushRing(double residual, double hResidual, double temperature);
    void Debug(const char* text) const;
    int Unknowns() const { return unknowns_; }

    LUWorkspace lu_;
    FlashFluid* fluid_ = nullptr;
    int nc_ = -1;
    int np_ = -1;
    double Q_ = 0.0;
    double tolerance_ = kDefaultTolerance;
    double Sz_ = 0.0;
    const double* z_ = nullptr;
    std::vector<double*> K_;
    const double* w_ = nullptr;
    // Compound block: E, z/E, z/E^2 and a zero row standing in for a missing w.
    std::vector<double> compoundBlock_;
    double* E_ = nullptr;
    double* zE_ = nullptr;
    double* zE2_ = nullptr;
    double* zeroW_ = nullptr;
    // Unknown block: beta, -G, Delta, trial beta, u x u matrix.
    std::vector<double> unknownBlock_;
    std::vector<double*> rows_;
    double* beta_ = nullptr;
    double* negG_ = nullptr;
    double* delta_ = nullptr;
    double* trial_ = nullptr;
    std::vector<int> active_;
    int betaBytes_ = 0;
    double myResFr = 1e10;
    int lineSearch_ = 1;
    int singleCompound_ = 2;
    double* callerFractions_ = nullptr;
    int callerCount_ = 0;
    int compoundCapacity_ = -1;
    int unknownCapacity_ = -1;
    int unknowns_ = 0;
    Logger* logger_ = nullptr;
    Logger* solverLogger_ = nullptr;
    bool debug_ = false;
    int ringLength_ = kRingLength;
    std::unique_ptr<FlashEventRing> ring_;
    int iteration_ = 0;
    int returnCode_ = -1;
};
