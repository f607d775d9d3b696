#pragma once
// Inner solver of the reactive multiphase PT flash: for fixed K-values of
// every phase, a damped Newton method finds the phase amounts and reaction
// extents that satisfy the material balance, the summation of every present
// phase to one and the equilibrium of every reaction of the package's
// reaction system. Phases whose amount would turn negative are dropped and
// re-introduced (at most 5 times) when their trial composition sums above one.
//
// The merit function is the sum of squares of the Newton residuals, so that
// the step control and the Newton system aim at the same point; the residual
// of reaction s is Sum_i nu_si ln f_i - ln K_s (f in kPa).
#include <string>
#include <vector>

#include "foundation/numerics/LUWorkspace.h"

class FlashFluid;
class RxnSystem;

class FlashRxnInnerLoop {
public:
    static constexpr int kPhaseChecks = 5;
    static constexpr int kNewtonLimit = 100;
    static constexpr int kCutBackLimit = 20;
    static constexpr double kTolerance = 1e-14;

    FlashRxnInnerLoop();
    ~FlashRxnInnerLoop();
    FlashRxnInnerLoop(const FlashRxnInnerLoop&) = delete;
    FlashRxnInnerLoop& operator=(const FlashRxnInnerLoop&) = delete;

    // 0; -1 with message when the reaction system cannot be prepared. A null
    // system releases every array.
    int Setup(RxnSystem* system, std::string& message);
    // Binds the caller's arrays for a run: 0; -1 too few slots, -2 pure
    // solids without further-phase slots, -3 a phase without K-values.
    int Prelud(const double* lnRefPhi, FlashFluid& fluid, const double* a, const double* z, double* N, double* Var,
               double P);
    // 0 converged; 1 last iteration used every cut-back; -1 re-introduction
    // limit; -2 iteration limit; -3 the Newton step failed; -4 other failure.
    int Solve();
    std::string DescribeState(const std::string& prefix) const;

    int SlotCount() const { return np_; }
    int ReactionCount() const { return nr_; }
    int VariableCount() const { return np_ + nr_; }
    int ReturnCode() const { return returnCode_; }
    int Iterations() const { return iterations_; }
    int Reintroductions() const { return reintroductions_; }
    int CutBacks() const { return cutBacks_; }
    double Residual() const { return residual_; }
    int Tag(int k) const { return tags_[static_cast<size_t>(k)]; }

    // Steps of Solve, reachable for tests.
    void AssertSolidK();
    double CalcFunc();
    int NewtonSolve();
    int LimitStep(double& step);
    int FindPhaseToReintroduce() const;
    void Normalize();

private:
    void Release();

    int reintroductions_ = -1, iterations_ = -1, cutBacks_ = -1;
    double residual_ = 1e20;
    int returnCode_ = -1;
    int np_ = 0, nc_ = 0, nr_ = 0, L_ = 0, S_ = 0, Lr_ = 0;
    double lnP_ = 0.0;
    RxnSystem* system_ = nullptr;
    double* const* nu_ = nullptr;
    const double* lnRefPhi_ = nullptr;
    const double* a_ = nullptr;
    const double* z_ = nullptr;
    double* N_ = nullptr;
    double* Var_ = nullptr;
    std::vector<double*> X_, K_, H_, J_;
    std::vector<int> tags_;
    std::vector<double> block_;
    double* F_ = nullptr;
    double* dx_ = nullptr;
    double* Sum_ = nullptr;
    LUWorkspace lu_;
};
