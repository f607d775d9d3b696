#pragma once
// Common base of the optimisers the regression offers by name ("Box",
// "NelderMead", "SimulatedAnnealing"): separates fixed from searched
// variables, keeps the full vector of all variables, hands full vectors to
// the objective and writes the result back. Derived classes do the search.
// Point rows and coordinates are 1-based (row 0 and coordinate 0 unused).
#include <cstdint>
#include <vector>

#include "foundation/numerics/KYRObjectiveFunction.h"

class KYROptimizer {
public:
    KYROptimizer() = default;
    KYROptimizer(const KYROptimizer&) = delete;
    KYROptimizer& operator=(const KYROptimizer&) = delete;

    // Frees the point table and work arrays and empties the three lists.
    virtual void Reset();
    // Iteration limit 1024, tolerances 1e-6, step size 0.1.
    virtual void SetDefaults();
    virtual ~KYROptimizer();
    // Reads every variable of the objective (value, bounds, fixed flag) and
    // calls Setup; the flag and bound arrays are passed only when at least
    // one variable has such a flag.
    virtual bool Optimize(KYRObjectiveFunction* objective, KYRConstraint* constraints, double xTolerance,
                          double fTolerance, double stepSize, int iterationLimit);
    // Arrays are 0-based per variable and may be null. The base is set up in
    // any case and returns false when bound arrays or constraints are given
    // (its methods ignore them).
    virtual bool Setup(int n, const double* start, const uint8_t* lowerFlags, const double* lowerBounds,
                       const uint8_t* upperFlags, const double* upperBounds, const uint8_t* fixedFlags,
                       KYRObjectiveFunction* objective, KYRConstraint* constraints, double xTolerance,
                       double fTolerance, double stepSize, int iterationLimit);
    // The search; the base has none and returns false.
    virtual bool Run();
    virtual void SetOption(int k);
    virtual void CountPoints();
    virtual void Prepare();

    // Objective at a searched point (activeCount values, 0-based), with the
    // fixed variables at their values.
    double Evaluate(const double* point);
    // The full values into the objective's variables, when it still has as
    // many, then ValuesChanged.
    void WriteBack();

    // Results and counters.
    const std::vector<double>& FullValues() const { return fullValues_; }
    const std::vector<int>& ActiveIndex() const { return activeIndex_; }
    double BestValue() const { return bestValue_; }
    int ActiveCount() const { return activeCount_; }
    int PointCount() const { return pointCount_; }
    int Evaluations() const { return evaluations_; }
    int Iterations() const { return iterations_; }
    int BestIndex() const { return bestIndex_; }
    bool UsesMapping() const { return useMapping_; }
    const std::vector<double>& PointRow(int i) const { return points_[i]; }
    double PointValue(int i) const { return pointValues_[i]; }
    int IterationLimit() const { return iterationLimit_; }
    void SetIterationLimit(int limit) { iterationLimit_ = limit; }
    double StepSize() const { return stepSize_; }

protected:
    // Variable number of searched coordinate k (1-based).
    int VariableOf(int k) const { return useMapping_ ? activeIndex_[k - 1] : k - 1; }
    // Objective at point row (1-based coordinates).
    double EvaluateRow(const std::vector<double>& row);
    // Writes row (1-based coordinates) into the full vector.
    void StoreRow(const std::vector<double>& row);
    // Builds start vertices 2..n+1 from vertex 1 (a coordinate 0 becomes the
    // step size, any other is multiplied by 1 + step size), evaluates all and
    // makes the first smallest the best.
    void BuildStartSimplex();
    // sum[k] := coordinate k summed over vertices 1 .. activeCount + 1.
    void ComputeVertexSums(std::vector<double>& sum) const;
    // Every vertex but lowest moves halfway towards it and is evaluated.
    void ShrinkTowards(int lowest);

    int pointCount_ = 0;
    std::vector<std::vector<double>> points_;
    std::vector<double> pointValues_;
    double bestValue_ = 0.0;
    double xTolerance_ = 1e-6;
    double fTolerance_ = 1e-6;
    double stepSize_ = 0.1;
    std::vector<double> work_;
    bool useMapping_ = false;
    int activeCount_ = 0;
    int evaluations_ = 0;
    int iterationLimit_ = 1024;
    int bestIndex_ = 1;
    int iterations_ = 0;
    KYRObjectiveFunction* objective_ = nullptr;
    KYRConstraint* constraints_ = nullptr;
    int variableCount_ = 0;
    std::vector<double> fullValues_;
    std::vector<uint8_t> fixedFlags_;
    std::vector<int> activeIndex_;
    std::vector<double> fullWork_;
};

// Portable uniform random numbers in (0, 1): three linear congruential
// generators with a 97-entry shuffle table shared by the whole process. A
// negative *state (or the first call) restarts the sequence and sets *state to 1.
double UniformRandom(int32_t* state);
