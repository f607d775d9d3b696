#pragma once
// The Newton phase split with the temperature as an extra unknown, bound to
// Hcalc(beta, T) = Hspec. The owner calls Solve once per outer iteration
// with its current temperature (having refilled K and the phases' second
// work vectors, d ln phi / dT) and tests HasConverged. Each call either
// splits at fixed T and then takes one damped Newton step in T (sequential)
// or solves fractions and T together (simultaneous). The newest 20 steps
// drive the cycling test, bisection and the secant estimate.
#include <vector>

#include "flash/PhaseSplit.h"

class FlashPkgAccess;

class PhaseSplitPH : public PhaseSplit {
public:
    static constexpr int kSequential = 2;
    static constexpr int kSimultaneous = 1;
    static constexpr double kDefaultEnthalpyTolerance = 0.0001;
    static constexpr double kFirstMaxDelT = 50.0;

    PhaseSplitPH();
    ~PhaseSplitPH() override;

    void SetSizes(int nc, int np) override;
    // np + 1: the temperature is unknown number np.
    int UnknownCount() const override;
    // True once the temperature step bound is at or below 0.00002 K.
    bool IsStepExhausted() const override;

    // tolerance <= 0 keeps the default enthalpy tolerance.
    void Setup(FlashPkgAccess* access, FlashFluid* fluid, double* fractions, int fractionCount, double hSpec,
               double P, double T, double tolerance, int singleCompoundFlag);
    // One outer step from temperature x; afterwards fractions, compositions
    // and CurrentT are current and one ring entry was pushed.
    void Solve(double x);
    bool HasConverged(int iteration) const;

    // Steps, reachable for tests.
    void ComputeKTemperatureDerivatives();
    void EnthalpyResidual();
    void BuildHessianWithEnthalpy();
    // The enthalpy row's fraction entries for the step in T after a split
    // at fixed T, whose fractions the next split normalises again: a phase's
    // entry is its H less the fluid's, so that a step that only scales the
    // fractions moves no H and the step does not depend on the zero of H.
    // On the absolute H, the 4e-8 left in a single liquid's fraction
    // residual, times its -3.9e5 kJ/kmol, set T 2.2e-4 K off its own H.
    void MeasureEnthalpyRowFromMixture();
    void SolveFrT();
    void CheckCycling();
    void BoundedTemperatureEstimate(int idxNeg, int idxPos);
    // True when the bordered system says only T can move (a superheated pure compound).
    bool IsSuperheatedSingleCompound() const;

    double CurrentT() const { return myCurrentT; }
    void SetCurrentT(double t) { myCurrentT = t; }
    double MaxDelT() const { return myMaxDelT; }
    void SetMaxDelT(double v) { myMaxDelT = v; }
    int Mode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    double ResH() const { return myResH; }
    double EnthalpyTolerance() const { return hTolerance_; }
    double Tmin() const { return tMin_; }
    double Tmax() const { return tMax_; }
    void SetTemperatureBounds(double tMin, double tMax)
    {
        tMin_ = tMin;
        tMax_ = tMax;
    }
    double SolidFraction() const { return solidFraction_; }
    double HCalc() const { return hCalc_; }
    // History (0 = newest) copied by the latest cycling test.
    double HistoryT(int i) const { return i >= 0 && i < kRingLength ? historyT_[static_cast<size_t>(i)] : -32767.0; }
    double HistoryR(int i) const { return i >= 0 && i < kRingLength ? historyR_[static_cast<size_t>(i)] : -32767.0; }
    // True when the latest cycling test found a cycle.
    bool FoundCycle() const { return cycling_; }
    // dK_kj/dT of phase k (row k + 1 of the derivative block); null outside.
    const double* KDerivative(int k) const;

private:
    double* PhaseH() { return phaseH_.data(); }
    void SolveBordered();

    double P_ = 0.0;
    double myCurrentT = -1.0;
    double hSpec_ = 0.0;
    double hTolerance_ = kDefaultEnthalpyTolerance;
    int tIndex_ = 0;
    int mode_ = kSequential;
    double solidFraction_ = 0.0;
    double myMaxDelT = kFirstMaxDelT;
    double tMin_ = 0.0;
    double tMax_ = 1e10;
    FlashPkgAccess* access_ = nullptr;
    // (np + 1) x nc: row 0 D_i = sum_k beta_k dK_ik/dT, row k + 1 dK_kj/dT.
    std::vector<double> derivBlock_;
    std::vector<double*> derivRows_;
    int derivCapacity_ = -1;
    // Phase enthalpies and heat capacities of the latest residual.
    std::vector<double> phaseH_;
    std::vector<double> phaseCp_;
    double solidH_ = -32767.0;
    double solidCp_ = -32767.0;
    double hCalc_ = 0.0;
    double myResH = 0.0;
    int enthalpySlot_ = -1;
    int cpSlot_ = -1;
    std::vector<const FlashEvent*> historyEntries_;
    std::vector<double> historyT_;
    std::vector<double> historyR_;
    bool cycling_ = false;
};
