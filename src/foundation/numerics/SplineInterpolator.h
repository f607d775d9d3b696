#pragma once
// Interpolation of a table of (x, y) points by one of several methods, with
// an optional extrapolation on the normal-probability scale of x, and the
// inversion of such a table (x for a given y) by Brent's root finder.
#include <string>
#include <vector>

#include "foundation/numerics/TovRootFunction.h"
#include "foundation/numerics/TovppLinearSystemSolver.h"

// Method codes of SplineInterpolator.
enum SplineMethod : int {
    kSplineLinear = 0,
    kSplineRational = 1,
    kSplineCubic = 2,       // through the second derivatives
    kSplineQuadratic = 3,   // degree 2 through 3 neighbouring nodes
    kSplineCubicPoly = 4,   // degree 3 through 4 neighbouring nodes
    kSplineCentralCubic = 7 // piecewise cubic with central-difference slopes
};

class SplineInterpolator {
public:
    // Keeps the points in order, dropping each whose x lies within 1e-12 of
    // an x already kept, and writes the kept points back into the caller's
    // arrays. Fewer than 2 kept points, or fewer than 4 for a method other
    // than 0, leave the interpolator unusable (every evaluation -12321).
    // An end slope of 1e38 or more gives a natural spline end.
    SplineInterpolator(double* x, double* y, int count, int method, double lowSlope, double highSlope);
    ~SplineInterpolator();
    SplineInterpolator(const SplineInterpolator&) = delete;
    SplineInterpolator& operator=(const SplineInterpolator&) = delete;

    // Interpolated or extrapolated y; -12321 when not set up or when the
    // method cannot give a value (degenerate interval, rational pole).
    double Evaluate(double x);
    double LinearEvaluate(double x) const;
    // Lagrange polynomial of the given degree through neighbouring nodes;
    // the y of a node within 1e-4 of x.
    double PolynomialEvaluate(int degree, double x) const;

    bool IsSetUp() const { return setUp_ != 0; }
    int PointCount() const { return n_; }
    int Method() const { return type_; }
    // 1-based nodes, 1 .. PointCount().
    double NodeX(int i) const { return x_[i]; }
    double NodeY(int i) const { return y_[i]; }
    double SecondDerivative(int i) const { return y2_[i]; }

    // "CURVE" (the method's own continuation) or "PROBABILITY".
    const std::string& LowExtrapolation() const { return lowExtrapolation_; }
    const std::string& HighExtrapolation() const { return highExtrapolation_; }
    void SetLowExtrapolation(const std::string& mode) { lowExtrapolation_ = mode; }
    void SetHighExtrapolation(const std::string& mode) { highExtrapolation_ = mode; }

private:
    double RationalEvaluate(double x) const;
    double CubicSplineEvaluate(double x) const;
    double CentralCubicEvaluate(double x);
    void ComputeSecondDerivatives(double lowSlope, double highSlope);

    std::string lowExtrapolation_ = "CURVE";
    std::string highExtrapolation_ = "CURVE";
    TovppLinearSystemSolverUsingLU solver_;  // 4 x 4, method 7
    std::vector<double> x_, y_, y2_;         // 1-based
    int n_ = 0;
    int setUp_ = 0;
    int type_ = 0;
};

// Root function target - interpolator(x), for inverting a table.
class KYRSplineFunction : public TovRootFunction {
public:
    KYRSplineFunction(SplineInterpolator& interpolator, double target)
        : interpolator_(&interpolator), target_(target)
    {
    }
    double Evaluate(double x) override;

private:
    SplineInterpolator* interpolator_;
    double target_;
};

// The x at which the interpolator takes y: the node's x when y lies within
// 1e-12 of a tabulated y (the first such node), otherwise Brent's root
// between the first and last node (OverRange) or between the bounds, to
// 1e-12. All three give -12321 for an interpolator that is not set up and
// when the root finder reports failure.
double InvertSplineOverRange(SplineInterpolator& interpolator, double y);
double InvertSpline(SplineInterpolator& interpolator, double y, double xLow, double xHigh);
double InvertSplineOrUndefined(SplineInterpolator& interpolator, double y, double xLow, double xHigh);

// Standard normal deviate of the cumulative probability p (a fraction);
// the tail probability is clamped to [0.0001, 0.9999].
double NormalDeviateFromProbability(double p);
