#pragma once
// Box's complex method: a cloud of points inside the bounds (and implicit
// constraints) whose worst point is over-reflected through the centroid of
// the others. Every searched variable needs a lower and an upper bound.
#include <cstdint>
#include <vector>

#include "foundation/numerics/KYROptimizer.h"

class BoxOptimizer : public KYROptimizer {
public:
    BoxOptimizer();
    void Reset() override;
    // Reflection 1.3, convergence window 5, spread scale 0.1, bound offset 1e-4.
    void SetDefaults() override;
    ~BoxOptimizer() override;
    // Keeps the bound arrays and runs the base set-up. False (and Run then
    // refuses) when a searched variable lacks its lower or its upper bound.
    bool Setup(int n, const double* start, const uint8_t* lowerFlags, const double* lowerBounds,
               const uint8_t* upperFlags, const double* upperBounds, const uint8_t* fixedFlags,
               KYRObjectiveFunction* objective, KYRConstraint* constraints, double xTolerance, double fTolerance,
               double stepSize, int iterationLimit) override;
    // True when the run ended by the spread test, false at the iteration
    // limit (or when refused); the best point is written back in both cases.
    bool Run() override;
    // Constraints plus bounded searched variables, plus the searched variables.
    void CountPoints() override;
    void Prepare() override;

    int BoundedItemCount() const { return boundedItemCount_; }
    bool EnforcesConstraints() const { return enforceConstraints_; }

    // Halvings towards the centroid allowed in one feasibility or
    // improvement step; the last point is kept when they run out.
    static constexpr int kMaxHalvings = 60;
    // Halvings of a trial that stays the worst point, first on the reflected
    // side of the centroid, then on the side of the point it replaces; the
    // last trial is kept when both run out.
    static constexpr int kImprovementHalvings = 5;

private:
    // Pulls x inside the bounds, then halves it towards centroid while a
    // constraint is violated (when constraints are enforced).
    void MakeFeasible(std::vector<double>& x, const std::vector<double>& centroid);
    void ComputeCentroid(int exclude, int count);
    double NegatedObjective(const std::vector<double>& row);
    bool HasBothBounds(int variable) const;

    double overReflection_ = 1.3;
    int convergenceWindow_ = 5;
    double spreadScale_ = 0.1;
    double boundOffset_ = 1e-4;
    int boundedItemCount_ = 0;
    bool enforceConstraints_ = false;
    bool boundsComplete_ = false;
    const uint8_t* callerLowerFlags_ = nullptr;
    const double* callerLowerBounds_ = nullptr;
    const uint8_t* callerUpperFlags_ = nullptr;
    const double* callerUpperBounds_ = nullptr;
    std::vector<double> lowerBounds_, upperBounds_;  // 1-based, searched variables
    std::vector<double> centroid_;
    std::vector<double> retreat_;  // the worst point before its reflection
    std::vector<double> fullPoint_;
    int32_t seed_ = -1;
    int boxIterations_ = 0;
};
