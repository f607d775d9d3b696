#include "foundation/numerics/NLOptimizer.h"

#include <cmath>
#include <cstdio>

#include "foundation/CLocale.h"
#include "foundation/HostMessageHook.h"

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

void NLOptimizer::ComputeSums()
{
    const int n = activeCount_;
    for (int k = 1; k <= n; ++k) {
        double total = 0.0;
        for (int i = 1; i <= n + 1; ++i) total += points_[i][k];
        sum_[k] = total;
    }
}

double NLOptimizer::Try(int h, double factor)
{
    const int n = activeCount_;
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
    ComputeSums();
    bool converged = false;
    int lowest = 1;
    for (;;) {
        ++iterations_;
        lowest = 1;
        int highest, nextHighest;
        if (pointValues_[1] <= pointValues_[2]) {
            highest = 2;
            nextHighest = 1;
        } else {
            highest = 1;
            nextHighest = 2;
        }
        for (int i = 1; i <= n + 1; ++i) {
            if (pointValues_[i] < pointValues_[lowest]) lowest = i;
            if (pointValues_[i] > pointValues_[highest]) {
                nextHighest = highest;
                highest = i;
            } else if (pointValues_[i] > pointValues_[nextHighest] && i != highest) {
                nextHighest = i;
            }
        }

        std::snprintf(message_, sizeof message_, "%s",
                      tov::CFormat("%d %f", iterations_, pointValues_[lowest]).c_str());
        messageCode_ = 1;
        long answer = 0;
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
                for (int i = 1; i <= n + 1; ++i) {
                    if (i == lowest) continue;
                    for (int k = 1; k <= n; ++k) points_[i][k] = 0.5 * (points_[i][k] + points_[lowest][k]);
                    pointValues_[i] = EvaluateRow(points_[i]);
                }
                evaluations_ += n;
                ComputeSums();
            }
        }
    }
    bestIndex_ = lowest;
    if (useMapping_ || iterationLimit_ > 0) StoreRow(points_[bestIndex_]);
    bestValue_ = pointValues_[bestIndex_];
    WriteBack();
    return converged;
}
