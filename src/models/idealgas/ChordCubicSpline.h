#pragma once
// Cubic spline through points in ascending x whose end slopes are those of
// the first and the last chord, with straight-line continuation outside the
// points (through the first two below, the last two above).
#include <vector>

namespace tov {

class ChordCubicSpline {
public:
    // Appends (x, y) unless a point lies within 1e-12 of x. Drops the build.
    void AddPoint(double x, double y);
    // Needs two or more points whose first two and last two x differ by at
    // least 1e-12; false (not built) otherwise.
    bool Build();
    bool IsBuilt() const { return built_; }
    int PointCount() const { return static_cast<int>(x_.size()); }
    double FirstX() const { return x_.empty() ? 0.0 : x_.front(); }
    double LastX() const { return x_.empty() ? 0.0 : x_.back(); }
    // -12321 when not built.
    double Evaluate(double x) const;

private:
    std::vector<double> x_;
    std::vector<double> y_;
    // Second derivatives at the points.
    std::vector<double> m_;
    bool built_ = false;
};

}  // namespace tov
