#pragma once
// Powell's direction-set minimiser on a record owned by the caller, with
// golden-section bracketing and Brent's parabolic line minimisation.
// Calling order: InitPowellSettings, SetupPowellMinimizer, when state is 2
// RunPowellMinimizer on the record's own point, directions, iterations and
// value, read point[1..n], FreePowellMinimizer. Arrays are 1-based (element
// 0 unused); the direction matrix has row and column 0 too.
#include <vector>

#include "foundation/numerics/TovObjectiveFunction.h"

struct PowellMinimizer {
    // Set-up state.
    static constexpr int kEmpty = 0;
    static constexpr int kSetupFailed = 1;
    static constexpr int kReady = 2;
    // Reasons for stopping.
    static constexpr int kNoError = 0;
    static constexpr int kNoParameters = 1;
    static constexpr int kPowellIterationLimit = 2;
    static constexpr int kBrentIterationLimit = 3;

    int n = -12321;
    std::vector<double> point;                    // current point, the result after a run
    TovObjectiveFunction* objective = nullptr;    // not owned
    double tolerance = -12321.0;                  // relative decrease per iteration
    int iterationLimit = -12321;
    double value = -12321.0;                      // function value at point
    int iterations = -12321;
    std::vector<std::vector<double>> directions;  // columns are the directions
    int state = kEmpty;
    int error = kNoError;
    double zeps = 1e-10;                 // absolute term of Brent's tolerance
    int brentIterationLimit = 100;
    double lineTolerance = 0.0002;       // relative tolerance of a line minimisation
    double tiny = 1e-20;                 // guard of the parabolic step in the bracketing
    std::vector<double> lineOrigin;
    std::vector<double> lineDirection;
    std::vector<double> previousPoint;
    std::vector<double> extrapolatedPoint;
    std::vector<double> averageDirection;
    std::vector<double> evaluationPoint;
    double initialStep = 0.5;            // second abscissa of the bracket search
};

// The initial values of the record (nothing allocated).
void InitPowellSettings(PowellMinimizer& m);
// Frees an earlier set-up. n <= 0: state 1, error 1, false. Otherwise the
// settings, point := start (0-based n values), identity directions, state 2.
bool SetupPowellMinimizer(TovObjectiveFunction* objective, double tolerance, int iterationLimit, int n,
                          PowellMinimizer& m, const double* start);
// Powell's method from point; the result is in point and *value, the reason
// for stopping in m.error.
void RunPowellMinimizer(std::vector<double>& point, std::vector<std::vector<double>>& directions, int* iterations,
                        double* value, double tolerance, PowellMinimizer& m);
// Frees everything and restores the initial values (state 0, error 0).
void FreePowellMinimizer(PowellMinimizer& m);
