/*
 * Minimises a function of several variables with a downhill simplex whose vertices, values and
 * result live in the optimiser base. CountPoints sets the number of table rows, Prepare builds the
 * start vertices, and Run moves the worst vertex through Try until a tolerance test or the
 * iteration limit ends the loop. sum_ holds the coordinate sums over the vertices and must follow
 * each accepted move and each shrink.
 */
#include "foundation/numerics/NLOptimizer.h"

#include <cmath>
#include <cstdio>

#include "foundation/CLocale.h"
#include "foundation/HostMessageHook.h"
#include "foundation/numerics/NelderMeadSimplex.h"

NLOptimizer::NLOptimizer() { SetDefaults(); }

NLOptimizer::~NLOptimizer() = default;

void NLOptimizer::SetDefaults()
{
    KYROptimizer::SetDefaults();
    reflection_ = 1.0;
    contraction_ = 0.5;
    expansion_ = 2.0;
}

void NLOptimizer::CountPoints() { pointCount_ = activeCount_ + 2; }

void NLOptimizer::Prepare()
{
    sum_.assign(activeCount_ + 1, 0.0);
    trial_.assign(activeCount_ + 1, 0.0);
    BuildStartSimplex();
}

double NLOptimizer::Try(int h, double factor)
{
    const int n = activeCount_;
    // The trial equals a times the sum of the other vertices plus factor times vertex h: factor -1
    // mirrors h through their centroid, 0.5 halves its distance from it and 2 doubles it.
    const double a = (1.0 - factor) / n;
    const double b = a - factor;
    std::vector<double>& vh = points_[h];
    for (int k = 1; k <= n; ++k) trial_[k] = a * sum_[k] - b * vh[k];
    const double y = EvaluateRow(trial_);
    objective_->ReportProgress(iterations_);
    ++evaluations_;
    if (y < pointValues_[h]) {
        pointValues_[h] = y;
        for (int k = 1; k <= n; ++k) {
            sum_[k] += trial_[k] - vh[k];
            vh[k] = trial_[k];
        }
    }
    return y;
}

bool NLOptimizer::Run()
{
    const int n = activeCount_;
    if (objective_ == nullptr || n < 1 || static_cast<int>(points_.size()) < n + 2) return false;
    evaluations_ = 0;
    ComputeVertexSums(sum_);
    bool converged = false;
    int lowest = 1;
    for (;;) {
        ++iterations_;
        int highest, nextHighest;
        RankSimplexVertices(pointValues_, n + 1, lowest, highest, nextHighest);

        std::snprintf(message_, sizeof message_, "%s",
                      tov::CFormat("%d %f", iterations_, pointValues_[lowest]).c_str());
        messageCode_ = 1;
        long answer = 0;
        // Raising the counter instead of leaving at once lets the convergence test below still
        // decide the return value.
        if (tov::SendHostMessage(message_, &messageCode_, &answer) && answer < 0) iterations_ = iterationLimit_ + 1;

        double spread = 0.0;
        for (int k = 1; k <= n; ++k) spread += std::fabs(points_[highest][k] - points_[lowest][k]);
        if (std::fabs(pointValues_[lowest]) + std::fabs(pointValues_[highest]) < fTolerance_ ||
            spread < xTolerance_) {
            converged = true;
            break;
        }
        if (iterations_ >= iterationLimit_) break;

        double y = Try(highest, -reflection_);
        if (y <= pointValues_[lowest]) {
            Try(highest, expansion_);
        } else if (y >= pointValues_[nextHighest]) {
            const double saved = pointValues_[highest];
            y = Try(highest, contraction_);
            if (y >= saved) {
                ShrinkTowards(lowest);
                evaluations_ += n;
                // A shrink moves n vertices at once, so the sums are rebuilt rather than adjusted.
                ComputeVertexSums(sum_);
            }
        }
    }
    bestIndex_ = lowest;
    if (useMapping_ || iterationLimit_ > 0) StoreRow(points_[bestIndex_]);
    bestValue_ = pointValues_[bestIndex_];
    WriteBack();
    return converged;
}
