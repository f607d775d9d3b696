#pragma once
// Traces one line of constant phase fraction (bubble, dew or quality line) of
// a fixed overall composition in the P-T plane by numerical continuation: a
// Newton corrector in ln K, ln T, ln P, a cubic predictor through the last
// two converged points, and a specified variable that changes along the
// curve so that pressure and temperature maxima and the critical point can
// be passed. Special points (critical point, extrema, crossings of given
// pressures) found between two points are stored in curve order.
//
// All work arrays are sized once per compound count; a trace allocates
// nothing per point once its point records exist. Failures end as a status
// code and message, never as an exception to the caller.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "envelopes/EnvelopException.h"
#include "envelopes/EnvelopePoint.h"
#include "envelopes/EnvelopeSettings.h"
#include "foundation/numerics/LUWorkspace.h"

class FlashPkgAccess;
class Logger;

class PTEnvelop {
public:
    static constexpr int kMaxSpecialPoints = 10;
    static constexpr int32_t kNoValue = -32767;

    PTEnvelop();
    virtual ~PTEnvelop();
    PTEnvelop(const PTEnvelop&) = delete;
    PTEnvelop& operator=(const PTEnvelop&) = delete;

    // Traces from the converged point (K0, P0, T0) of phase fraction Fy (of
    // the y phase) for the overall composition z; K0 and z hold the package's
    // compound count of values. Returns the status code.
    int Calculate(const double* K0, double P0, double T0, double Fy, FlashPkgAccess* access, int phaseStateCode,
                  const double* z);

    EnvelopeSettings& Settings() { return settings_; }
    const EnvelopeSettings& Settings() const { return settings_; }
    // Stores ln P of every value (kPa); -150 below exp(-150).
    void SetSpecifiedPressures(int count, const double* values);

    int StatusCode() const { return status_.Code(); }
    std::string GetStatusMessage() const { return status_.what(); }
    // Status text: "[" method "] " + the code's text, " : " value (%13g)
    // unless value is -32767, "; " note when a note is given; cut at 100.
    void SetStatus(const char* note, double value, int code, const char* method);
    // SetStatus, then a warning line when the logger writes warnings.
    void ReportException(const char* note, double value, int code, const char* method);

    int PointCount() const { return pointCount_; }
    int PointCapacity() const { return static_cast<int>(points_.size()); }
    const EnvelopePoint& Point(int i) const { return *points_[static_cast<size_t>(i)]; }
    int CompoundCount() const { return n_; }
    // Stores a point with the specified variable currently recorded.
    void AddPoint(int type, const double* K, int iterations, int retries, double T, double P, double factor);

    // Rows of type, [iterations, specified variable, retries, factor,] P, T
    // and the first min(n, width - 3 (or 7)) K-values, packed one after
    // another; at most maxRows rows.
    void GetResults(int maxRows, int& status, double* out, int width, int& rows, int& columns, bool extended) const;
    // First critical point from index 2 on; -1 when none or at most 2 points.
    int FindCriticalPointIndex() const;
    // This (new) tracer takes main's specified pressures and stops at a critical point.
    void StartComplementaryCurve(const PTEnvelop& main);
    // Joins the complementary curve to this (main) one.
    void MergeComplementaryCurve(const PTEnvelop& complementary);
    void ReversePoints();
    void PrintResult(std::ostream& out) const;

    void SetLogger(Logger* logger) { logger_ = logger; }
    Logger* GetLogger() const { return logger_; }
    // The tracer's index of the specified variable (n ln T, n + 1 ln P).
    int SpecifiedVariable() const { return spec_; }

    // Steps exposed for tests of the predictor and step control.
    void Initialize(int n, double P0, double T0, double Fy, const double* z, const double* K0);
    void SetSpecVar(int k);
    void Extrapolate(double* out, double t);
    void UpdateExtrapolationCoeffs();
    void AdjustStepSize();
    void PredictNextPoint();
    void InterpolateCriticalPoint(const double* v);
    double ScalingMaxVarStepSize();
    double StepSize() const { return step_; }
    void SetStepSize(double h) { step_ = h; }
    void SetFirstPoint(bool first) { firstPoint_ = first ? 1 : 0; }
    int SpecialPointCount() const { return specialCount_; }
    int SpecialPointType(int i) const { return specialType_[i]; }
    double SpecialPointPosition(int i) const { return specialT_[i]; }
    // Coefficient vectors a0..a3, the new point's variables and sensitivities.
    double* Coefficients(int k) { return k == 0 ? a0_.data() : k == 1 ? a1_.data() : k == 2 ? a2_.data() : a3_.data(); }
    double* PrimaryVariables() { return X_.data(); }
    double* Sensitivities() { return dXdS_.data(); }
    const double* MaximumSteps() const { return maxStep_.data(); }
    int PhaseTypeX() const { return phaseX_; }
    int PhaseTypeY() const { return phaseY_; }

private:
    int Trace(int n, const double* z, double P0, double T0, double Fy, const double* K0);
    void ResizeWorkArrays(int n);
    void ComputePhaseCompositions(const double* lnK);
    void NaturalVarToPrimaryVar();
    void PrimaryVarToNaturalVar();
    void UpdateJacobian();
    void Solve();
    double UpdatePrimaryVar(const double* D);
    void CalculateDvarDspec();
    double CheckResidual();
    double CheckPhysicalVar();
    void Retry(double f);
    void CriticalRetry();
    int Terminate();
    void CheckPure();
    void ChooseSpecVar();
    void RebuildCubic(double h);
    void AddSpecialPoint(int type, double t);
    double ExtremumPosition(int j, double h) const;
    void DoInterpolate();
    void ToNaturalValues(double* v, double& T, double& P) const;
    std::string SpecVarName(int i) const;
    bool Debugging() const;
    void Debug(const std::string& text) const;
    // Builds no string unless the logger writes debug lines.
    void Debug(const char* text) const;
    void DebugVector(const char* title, const double* values, int count) const;
    // The specified variable and the four coefficient vectors.
    void DebugCoefficients(const char* heading, const char* indent) const;

    EnvelopeSettings settings_;
    FlashPkgAccess* access_ = nullptr;
    LUWorkspace lu_;
    EnvelopException status_;

    int n_ = 0;
    int N_ = 0;
    int iT_ = 0;
    int iP_ = 1;

    std::vector<double> X_, r_, dXdS_, a0_, a1_, a2_, a3_, prevX_, prevD_, maxStep_, slope_, work1_, work2_;
    std::vector<double> jacobian_, gx_, gy_;
    std::vector<double*> jacobianRows_, gxRows_, gyRows_;
    std::vector<double> lnPhiX_, dTX_, dPX_, lnPhiY_, dTY_, dPY_, x_, y_, z_, K_, u_, v_, w_;

    int pointCount_ = 0;
    int iteration_ = 0;
    double step_ = 0.4;
    double Fy_ = 0.0;
    double P_ = 0.0;
    double T_ = 0.0;
    int spec_ = 1;
    int recordedSpec_ = 1;
    double residual_ = 0.0;
    int firstPoint_ = 1;
    double maxLnK_ = 0.0;
    int maxLnKIndex_ = -1;
    double savedMaxLnK_ = 0.0;
    int savedMaxLnKIndex_ = -1;

    const double expLimit_ = 150.0;
    const double expMin_;
    const double expMax_;
    const double small_ = 1e-14;
    double stepMultiplier_ = 1.0;

    int specialType_[kMaxSpecialPoints] = {};
    double specialT_[kMaxSpecialPoints] = {};
    int specialCount_ = 0;

    std::vector<std::unique_ptr<EnvelopePoint>> points_;

    int phaseX_ = 1;
    int phaseY_ = 0;
    int reportedX_ = 1;
    int reportedY_ = 0;
    int pureIndex_ = -1;
    double Pc_ = 0.0;
    double Tc_ = 0.0;
    int pointIterations_ = 0;
    int pointRetries_ = 0;
    double pointFactor_ = 1.0;
    Logger* logger_ = nullptr;
    int phaseStateCode_ = 0;
};
