#pragma once
// The general x-y curve: points, an interpolation method chosen by name and
// an extrapolation mode for each end. Assays keep their boiling, density and
// molecular-weight curves in it; conversions and composition mapping build
// temporary ones. A curve writes itself into and reads itself back from the
// keyword text of oils and assays.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "foundation/numerics/SplineInterpolator.h"

class KYRCurve {
public:
    struct Point {
        double x;
        double y;
    };

    KYRCurve();
    ~KYRCurve();
    KYRCurve(const KYRCurve&) = delete;
    KYRCurve& operator=(const KYRCurve&) = delete;

    // Appends (x / x scale, y) unless a point already has an x within 1e-12 of it.
    void addpoint(double x, double y);
    // Point i (0-based); throws KYRException for an index outside the points.
    void getpoint(int i, double& x, double& y) const;
    // Removes every point and the interpolator; the curve is no longer built.
    void ClearPoints();
    // "MASSPCT", "MOLEPCT", "VOLUMEPCT" set the x scale to 100; "MASS(PCT)"
    // and "MOLE(PCT)" set basis and x unit; any other text sets the basis
    // "VOLUME" and leaves the x unit.
    void SetBasis(const std::string& basis);
    void SortPointsByX();
    // The order interpolation needs: ascending x, whatever way y runs.
    void SortPoints() { SortPointsByX(); }
    void SortPointsByY();
    // No y below the one before it and the first y at least 1e-38; true when empty.
    bool IsMonotonic() const;
    // "CUBIC" and "CATMULL" (code 7), "QUADRATIC" (3), "LINEAR" (0),
    // "RATIONAL" (1); another name keeps the present interpolator. Nothing
    // is built with fewer than 2 points or with coincident end points.
    void BuildInterpolation(const std::string& method);
    // "CURVE", "PROBABILITY", "LINEAR" or "ZEROCURVE" for each end.
    void SetExtrapolation(const std::string& low, const std::string& high);

    // -12321 when not built (or without an interpolator); -1 beyond an end
    // whose mode is none of the four.
    double Evaluate(double x);
    // The x (in stored units) at which the curve takes y; -12321 when it cannot.
    double InverseEvaluate(double y);
    double InverseEvaluateInRange(double y, double xLow, double xHigh);
    // Trapezoid rule, 50 equal steps.
    double Integrate(double a, double b);

    // The keyword text of the curve (without the framing "BeginCurve" /
    // "EndCurve", which its owner writes); numbers in the "C" locale.
    std::string Store() const;
    // Reads from position (just after "BeginCurve") up to "EndCurve" or the
    // end of the text, then builds the curve unless its stored xmin is -12321.
    void Recall(const std::string& text, size_t& position);

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetOwner() const { return owner_; }
    void SetOwner(const std::string& owner) { owner_ = owner; }
    const std::string& GetBasis() const { return basis_; }
    const std::string& GetXUnit() const { return xUnit_; }
    void SetXUnit(const std::string& unit) { xUnit_ = unit; }
    double GetXScale() const { return xScale_; }
    const std::string& GetLowExtrapolation() const { return lowMode_; }
    const std::string& GetHighExtrapolation() const { return highMode_; }
    const std::string& GetMethodName() const { return methodName_; }
    int PointCount() const { return static_cast<int>(points_.size()); }
    const std::vector<Point>& Points() const { return points_; }
    bool IsBuilt() const { return built_; }
    double XMin() const { return xMin_; }
    double XMax() const { return xMax_; }
    double YMin() const { return yMin_; }
    double YMax() const { return yMax_; }
    SplineInterpolator* Interpolator() const { return interpolator_.get(); }

    // Linear through the end pair below (low) or above the curve; the first
    // point's y when the pair's x coincide.
    double LinearExtrapolate(double x, bool low) const;
    // Linear on the normal-probability scale of x through the end pair.
    double ProbabilityExtrapolate(double x, bool low) const;
    // NormalDeviateFromProbability of x, of x / 100 for a percentage x unit.
    double ProbabilityCoordinate(double x) const;

private:
    double InterpolatedValue(double x);
    double ExtrapolatedValue(const std::string& mode, double x, bool low);

    std::string name_;
    std::string owner_;
    std::string basis_;
    std::string lowMode_ = "CURVE";
    std::string highMode_ = "CURVE";
    std::string methodName_ = "CUBIC";
    std::string xUnit_;
    std::vector<Point> points_;
    std::unique_ptr<SplineInterpolator> interpolator_;
    double xMin_ = -12321.0;
    double xMax_ = -12321.0;
    double yMin_ = -12321.0;
    double yMax_ = -12321.0;
    double xScale_ = 1.0;
    bool built_ = false;
};
