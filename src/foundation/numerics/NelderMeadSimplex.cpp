/*
 * Minimises a function without derivatives by moving a simplex of n + 1 vertices held in a
 * caller's record. Set-up fills and evaluates the vertices; the run then ranks them, tests for
 * convergence and tries to replace the worst one by reflection, expansion or contraction,
 * shrinking the simplex when these fail. The coordinate sums in the record let a trial point be
 * formed without visiting the vertices again, so they must match the table before each trial.
 */
#include "foundation/numerics/NelderMeadSimplex.h"

#include <cmath>

namespace {

double EvaluateAt(NelderMeadSimplex& s, const std::vector<double>& x)
{
    // The shift to 0-based goes through s.point, which each evaluation overwrites.
    for (int k = 1; k <= s.n; ++k) s.point[k - 1] = x[k];
    return s.objective->Evaluate(s.point.data());
}

void ComputeSums(NelderMeadSimplex& s)
{
    for (int k = 1; k <= s.n; ++k) {
        double total = 0.0;
        for (int i = 1; i <= s.n + 1; ++i) total += s.vertices[i][k];
        s.sum[k] = total;
    }
}

// Moves vertex h through the face of the others by factor f; the trial
// replaces vertex h only when strictly better.
double Try(NelderMeadSimplex& s, int h, double f)
{
    // The sum includes vertex h itself, and b takes that share out again. With n = 2, f = -1, a
    // coordinate sum of 6 and vh = 4, a is 1 and b is 2, so the trial is 6 - 8 = -2; the others
    // have centroid 1, and 2 * 1 - 4 is also -2.
    const double a = (1.0 - f) / s.n;
    const double b = a - f;
    std::vector<double>& vh = s.vertices[h];
    for (int k = 1; k <= s.n; ++k) s.trial[k] = a * s.sum[k] - b * vh[k];
    const double y = EvaluateAt(s, s.trial);
    ++s.evaluations;
    if (y < s.values[h]) {
        s.values[h] = y;
        for (int k = 1; k <= s.n; ++k) {
            // Adjusting the sum before vh is overwritten keeps it exact in step, since the old
            // coordinate is still needed.
            s.sum[k] += s.trial[k] - vh[k];
            vh[k] = s.trial[k];
        }
    }
    return y;
}

}  // namespace

// Reads values[1] and values[2] unconditionally, so count must be at least 2. For the values 3, 1,
// 2 the start is highest 1 and next-highest 2; vertex 3 then becomes next-highest because 2 > 1,
// and lowest ends as 2.
void RankSimplexVertices(const std::vector<double>& values, int count, int& lowest, int& highest, int& nextHighest)
{
    lowest = 1;
    if (values[1] <= values[2]) {
        highest = 2;
        nextHighest = 1;
    } else {
        highest = 1;
        nextHighest = 2;
    }
    for (int i = 1; i <= count; ++i) {
        if (values[i] < values[lowest]) lowest = i;
        if (values[i] > values[highest]) {
            nextHighest = highest;
            highest = i;
        } else if (values[i] > values[nextHighest] && i != highest) {
            // Without the i != highest condition, vertex 1 in the case 3, 1, 2 would be taken as
            // both highest and next-highest.
            nextHighest = i;
        }
    }
}

void InitNelderMeadCoefficients(NelderMeadSimplex& s)
{
    s.reflection = 1.0;
    s.contraction = 0.5;
    s.expansion = 2.0;
    FreeNelderMeadSimplex(s);
}

bool SetupNelderMeadSimplex(double xTolerance, double fTolerance, double step, int maxEvaluations,
                            int n, TovObjectiveFunction* objective, const double* start,
                            NelderMeadSimplex& s)
{
    // Clearing first means a refused set-up leaves n at 0, which makes the run return false.
    FreeNelderMeadSimplex(s);
    if (n < 1 || objective == nullptr || start == nullptr) return false;

    s.n = n;
    s.objective = objective;
    s.xTolerance = xTolerance;
    s.fTolerance = fTolerance;
    s.step = step;
    s.maxEvaluations = maxEvaluations;
    s.vertices.assign(n + 2, std::vector<double>(n + 1, 0.0));
    s.values.assign(n + 2, 0.0);
    s.trial.assign(n + 1, 0.0);
    s.point.assign(n, 0.0);
    s.sum.assign(n + 1, 0.0);

    for (int k = 1; k <= n; ++k) s.vertices[1][k] = start[k - 1];
    for (int j = 2; j <= n + 1; ++j) s.vertices[j][j - 1] = start[j - 2] + step;
    for (int j = 1; j <= n + 1; ++j) {
        s.values[j] = EvaluateAt(s, s.vertices[j]);
        if (s.values[j] < fTolerance) s.best = j;
    }
    s.evaluations = 0;
    s.iterations = 0;
    return true;
}

bool RunNelderMeadSimplex(NelderMeadSimplex& s)
{
    if (s.n < 1 || s.objective == nullptr) return false;
    const int n = s.n;
    s.evaluations = 0;
    ComputeSums(s);

    for (;;) {
        ++s.iterations;
        int lowest, highest, nextHighest;
        RankSimplexVertices(s.values, n + 1, lowest, highest, nextHighest);

        double spread = 0.0;
        for (int k = 1; k <= n; ++k) {
            const double d = std::fabs(s.vertices[highest][k] - s.vertices[lowest][k]);
            if (d > spread) spread = d;
        }
        if ((std::fabs(s.values[lowest]) + std::fabs(s.values[highest])) * 0.5 < s.fTolerance ||
            spread < s.xTolerance) {
            s.best = lowest;
            return true;
        }
        // The limit is tested between steps only. One step can cost a reflection, a contraction
        // and n shrink evaluations, so with n = 2 and a limit of 100 a run at 99 may end at 103.
        if (s.evaluations >= s.maxEvaluations) {
            s.best = lowest;
            return false;
        }

        double y = Try(s, highest, -s.reflection);
        if (y <= s.values[lowest]) {
            // The reflected point has already replaced the highest vertex, so the expansion
            // stretches from there and is kept only if better still.
            Try(s, highest, s.expansion);
        } else if (y >= s.values[nextHighest]) {
            // Read after the reflection, which may have lowered this value; the contraction has to
            // beat the vertex as it is now.
            const double saved = s.values[highest];
            y = Try(s, highest, s.contraction);
            if (y >= saved) {
                const std::vector<double>& low = s.vertices[lowest];
                for (int i = 1; i <= n + 1; ++i) {
                    if (i == lowest) continue;
                    std::vector<double>& v = s.vertices[i];
                    for (int k = 1; k <= n; ++k) v[k] = 0.5 * (v[k] + low[k]);
                    s.values[i] = EvaluateAt(s, v);
                }
                s.evaluations += n;
                ComputeSums(s);
            }
        }
    }
}

double GetNelderMeadBestCoordinate(const NelderMeadSimplex& s, int i)
{
    if (i < 0 || i >= s.n || s.best < 1 || s.best > s.n + 1) return -12321.0;
    return s.vertices[s.best][i + 1];
}

void FreeNelderMeadSimplex(NelderMeadSimplex& s)
{
    s.n = 0;
    s.vertices.clear();
    s.vertices.shrink_to_fit();
    s.values.clear();
    s.values.shrink_to_fit();
    s.trial.clear();
    s.trial.shrink_to_fit();
    s.point.clear();
    s.point.shrink_to_fit();
    s.sum.clear();
    s.sum.shrink_to_fit();
}

std::vector<double> NelderMeadBestVertex(TovObjectiveFunction* objective, const double* start, int n, double xTolerance,
                                         double fTolerance, double step, int maxEvaluations)
{
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    std::vector<double> best = start != nullptr ? std::vector<double>(start, start + count) : std::vector<double>(count, 0.0);
    NelderMeadSimplex simplex;
    InitNelderMeadCoefficients(simplex);
    if (!SetupNelderMeadSimplex(xTolerance, fTolerance, step, maxEvaluations, n, objective, start, simplex)) return best;
    RunNelderMeadSimplex(simplex);
    // The coordinates are read before the release, because afterwards n is 0 and each index would
    // be out of range.
    for (int i = 0; i < n; ++i) best[static_cast<size_t>(i)] = GetNelderMeadBestCoordinate(simplex, i);
    FreeNelderMeadSimplex(simplex);
    return best;
}
