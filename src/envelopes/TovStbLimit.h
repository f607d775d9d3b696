#pragma once
// Limits of material stability of a fluid of fixed composition from a
// volume-explicit equation of state: spinodal points (smallest eigenvalue of
// the stability matrix zero), mixture critical points (the cubic form along
// its eigenvector zero as well) and spinodal curves traced by continuation.
// Newton variables are ln(V - b) and ln T; V in m3/kmol, T in K, P in kPa.
// Every failure is a negative status with its text; nothing is thrown.
#include <string>
#include <vector>

#include "foundation/numerics/TovppLinearSystemSolver.h"

class CubicLnFug;
class TOVProperty;
class TOVPropertyPackage;

class TovStbLimit {
public:
    // Option bits.
    static constexpr int kUserEstimate = 0x1;
    static constexpr int kMixingRuleEstimate = 0x2;
    static constexpr int kStandardStateEstimate = 0x4;
    static constexpr int kVolumeFixed = 0x100;
    static constexpr int kTemperatureFixed = 0x200;
    static constexpr int kOwnComposition = 0x10000;
    static constexpr int kVolumeVariable = 2;
    static constexpr int kTemperatureVariable = 3;

    explicit TovStbLimit(TOVPropertyPackage* package);
    ~TovStbLimit();
    TovStbLimit(const TovStbLimit&) = delete;
    TovStbLimit& operator=(const TovStbLimit&) = delete;

    // Options 1 (T, P given), 2 (mixing rule of the critical constants); 4 is refused.
    int CalculateCriticalPoint(double& T, std::string& message, int options, const double* composition, double& P);
    // Options 1 with 256 (volume fixed) or 512 (temperature fixed); 65536
    // when composition is this calculator's own (Composition()).
    int CalculateSpinodalPoint(double& V, double& T, int options, const double* composition, double& P, double& C,
                               int& phaseType, std::string& message);
    // With option 1 the first list entries are the start; with 2 the start is
    // 30 % of the mixing-rule critical point. stepControl: larger is finer.
    int CalculateSpinodalCurve(std::vector<double>& V, std::vector<double>& T, int options, double stepControl,
                               const double* composition, std::vector<double>& P, std::vector<double>& C,
                               std::vector<int>& kinds, std::string& message);

    int ExtrapolateSpinodal(int& direction, double& P, int& fixed, const double* composition, double& V, double& T,
                            double& C, bool& criticalFound, int& hint, bool havePrevious, std::string& message);
    int InterpolateForCritical(double& P, double& V, int fixed, const double* composition, double& T, double& C,
                               bool& found, int& hint, bool check, std::string& message);
    int SpinodalPrelude(int& direction, int fixedIndex, bool havePrevious, std::string& message);
    int SpinodalUpdateEstimates(std::string& message, double s, double& ratio);
    int SpinodalSelectFixedVariable(std::string& message, int& fixed, int& direction);

    std::string GetMessage(const std::string& method, int status) const;
    const double* Composition() const { return x_.data(); }
    double StepScale() const { return stepScale_; }
    // History rows H0..H3 (two values each) and predictor arrays, for tests.
    double* History(int row) { return history_[row]; }
    double* MaxPredictorSteps() { return maxPredictor_; }
    double* PredictedVariables() { return predicted_; }
    double* PredictedSlopes() { return predictedSlopes_; }

    double VolumeAtPT(double P, double T, const double* composition, int phaseType);
    double PressureAtVT(const double* composition, int& hint, double V, double T);

private:
    void AttachPackage(TOVPropertyPackage* package);
    void AllocateCompoundArrays();
    bool Capable() const;
    int PrepareComposition(const double* composition);
    bool BaseEvaluation(double V, double T, bool wantT, bool wantV, bool wantD, double& Z);
    // B = I + sqrt(x_i x_j) D_ij from the last base evaluation.
    void FillStabilityMatrix();
    int Analyse(double V, double T, bool wantH, bool wantK);
    // False when a shifted state cannot be evaluated.
    bool ShiftedSums(double V, double T, bool wantG, bool wantH, bool wantK);
    double PerturbationSize() const;
    double MaxStepRatio(int count, int fixed);
    bool IsConverged(int count, int fixed) const;
    bool WithinRelativeTolerance(double a1, double b1, double a2, double b2, double tolerance) const;
    double Floor(double value) const;
    // Smallest eigenvalue of the stability matrix (analytic amount
    // derivatives, Jacobi eigen solver) and the cubic form along its
    // eigenvector, as the central difference of the analytic quadratic form;
    // both smooth in (V, T). The eigenvector's sign follows uReference_ when
    // aligned. False when a state cannot be evaluated.
    bool SmoothCriticality(double V, double T, bool aligned, double& lambda, double& cubic, double& Z);
    // Newton steps in (ln(V - b), ln T) on the smooth conditions from a point
    // the step test accepted; false (point unchanged) when they fail.
    bool PolishCriticalPoint(double& V, double& T, double& P);
    // The Jacobian of the smooth conditions by forward differences: for a
    // model without closed-form third-order terms.
    bool PolishByDifferences(double& V, double& T, double& P);
    // Newton with the closed-form cubic form and Jacobian of a cubic
    // equation of state, starting from the last base evaluation, which must
    // be at (V, T) with the amount and temperature derivatives.
    bool PolishAnalytically(double& V, double& T, double& P);
    // F = (lambda, C) and its Jacobian in (ln(V - b), ln T) at the last
    // evaluation (x, V, T), the eigenvector's sign kept with uReference_.
    // analysed: B_, lambda_ and u_ are already this state's, and the closed
    // form is checked against the model's own amount derivatives; otherwise
    // the eigenpair is found from u_ as start. False when a term fails.
    bool AnalyticCriticality(double V, double T, double b, bool analysed, double F[2], double J[2][2]);

    const double tiny_;
    const double huge_;
    const double gasConstant_ = 8.31439;
    const std::string banner_ = "<<< TovStbLimit >>>";
    int maxRetries_ = 20;
    int maxIterations_ = 100;
    int maxBisections_ = 10000;
    double residualTolerance_ = 1e-14;
    double looseResidualTolerance_ = 1e-11;
    double cubicTolerance_ = 1e-12;
    double closeTolerance_ = 1e-9;
    double relativeTolerance_ = 1e-14;
    double pressureLimit_ = 1e7;
    double minTemperature_ = 20.0;
    double maxTemperature_ = 5000.0;
    double temperatureTolerance_ = 0.01;
    double volumeTolerance_ = 1e-6;

    TOVPropertyPackage* package_ = nullptr;
    TOVProperty* lnFugacity_ = nullptr;
    TOVProperty* zFactor_ = nullptr;
    const double* criticalPressures_ = nullptr;
    const double* criticalTemperatures_ = nullptr;
    int variableCount_ = 2;
    TovppLinearSystemSolverUsingLU solver2_;
    TovppLinearSystemSolverUsingLU solverN_;
    // The ln-fugacity property when it gives closed-form criticality terms.
    CubicLnFug* cubicLnFug_ = nullptr;
    TovppLinearSystemSolverUsingLU solverBordered_;
    double J_[2][2] = {};
    double F_[2] = {};
    double y_[2] = {};
    double dy_[2] = {};
    double tolerance_[2] = {};
    double maxStep_[2] = {};
    double perturbationBase_ = 1e-5;
    double stepFactor_ = 1.0;
    double stepScale_ = 1.0;
    int n_ = 0;
    double lambda_ = 0.0;
    double cubicForm_ = 0.0;
    double epsilon_ = 0.0;
    double gPlus_ = 0.0, gMinus_ = 0.0, g0_ = 0.0;
    double hPlus_ = 0.0, hMinus_ = 0.0, h0_ = 0.0;
    double kPlus_ = 0.0, kMinus_ = 0.0, k0_ = 0.0;
    double directionSum_ = 0.0;
    double covolume_ = 0.0;
    double previousCovolume_ = 0.0;
    int hint_ = 0;
    int lastReportedPhase_ = 0;
    std::vector<double> x_, u_, dn_, sqrtX_, shifted_, lnF_, dLnFdT_, dLnFdV_, lnFS_, dLnFdTS_, dLnFdVS_;
    std::vector<double> D_;
    std::vector<double> shiftedD_, eigenWork_, uReference_;
    std::vector<double> termR_, termRV_, termRT_, termT_, bordered_, borderedRhs_;
    std::vector<const double*> borderedRows_;
    std::vector<double*> shiftedDRows_;
    std::vector<double*> dRows_;
    std::vector<double> B_;
    std::vector<const double*> bRows_;
    double history_[4][2] = {};
    double maxPredictor_[2] = {};
    double predicted_[2] = {};
    double predictedSlopes_[2] = {};
    double previousCubicForm_ = 0.0;
};
