#pragma once
// Stand-alone downhill-simplex minimiser on a record owned by the caller.
// Calling order: InitNelderMeadCoefficients, SetupNelderMeadSimplex,
// RunNelderMeadSimplex, read the best vertex, FreeNelderMeadSimplex.
// Arrays are 1-based (element 0 unused); only the start vector handed to
// Setup and the point handed to the objective are 0-based.
#include <vector>

#include "foundation/numerics/TovObjectiveFunction.h"

struct NelderMeadSimplex {
    int n = 0;               // number of parameters
    int evaluations = 0;     // objective evaluations of the current run
    int maxEvaluations = 0;  // limit of evaluations per run
    int best = 1;            // index 1..n+1 of the best vertex after a run
    int iterations = 0;      // simplex iterations since set-up
    TovObjectiveFunction* objective = nullptr;  // not owned
    std::vector<std::vector<double>> vertices;  // rows 1..n+1, coordinates 1..n
    std::vector<double> values;                 // value of each vertex, 1..n+1
    std::vector<double> trial;                  // trial point of a move, 1..n
    std::vector<double> point;                  // 0-based copy handed to the objective
    std::vector<double> sum;                    // coordinate sums over the vertices, 1..n
    double xTolerance = 0.0;  // bound on the coordinate spread of best and worst vertex
    double fTolerance = 0.0;  // bound on the mean magnitude of best and worst value
    double step = 0.0;        // initial displacement of the vertices
    double reflection = 1.0;
    double contraction = 0.5;
    double expansion = 2.0;
};

// Vertices 1 .. count of 1-based values: lowest is the first smallest;
// highest and next-highest start as 2 and 1 (1 and 2 when the first is the
// larger) and a later vertex takes over only when strictly larger.
void RankSimplexVertices(const std::vector<double>& values, int count, int& lowest, int& highest, int& nextHighest);

// Reflection 1, contraction 0.5, expansion 2; no parameters, no arrays.
void InitNelderMeadCoefficients(NelderMeadSimplex& s);

// Allocates the arrays and builds and evaluates the start simplex: vertex 1
// is the start point, vertex j (2..n+1) has coordinate j-1 = start[j-2] +
// step and every other coordinate 0. best becomes the last vertex whose
// value is below fTolerance. Returns false, leaving the record without
// parameters, when n < 1, objective is null or start is null.
bool SetupNelderMeadSimplex(double xTolerance, double fTolerance, double step, int maxEvaluations,
                            int n, TovObjectiveFunction* objective, const double* start,
                            NelderMeadSimplex& s);

// True when a tolerance test is met, false at the evaluation limit (or when
// the record was not set up); best is set in both cases.
bool RunNelderMeadSimplex(NelderMeadSimplex& s);

// Coordinate i (0-based) of the best vertex; -12321 when i or best is out of range.
double GetNelderMeadBestCoordinate(const NelderMeadSimplex& s, int i);

// Releases every array; the coefficients are kept.
void FreeNelderMeadSimplex(NelderMeadSimplex& s);

// The whole calling order with the default coefficients: the best vertex
// (0-based, n values) whether the run converged or met its limit; the start
// itself (zeros for a null start) when the set-up is refused.
std::vector<double> NelderMeadBestVertex(TovObjectiveFunction* objective, const double* start, int n, double xTolerance,
                                         double fTolerance, double step, int maxEvaluations);
