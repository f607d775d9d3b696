/*
 * Searches for a minimum by letting a simplex of n + 1 vertices wander under random offsets that
 * shrink with the temperature. Prepare has to come before Run, since it builds the simplex and
 * sizes the work arrays. Run chooses the first temperature and calls RunStage for each one;
 * RunStage changes the simplex through Move, which also records the best point met. That record,
 * not the final simplex, is written back at the end.
 */
#include "foundation/numerics/SAOptimizer.h"

#include <algorithm>
#include <cmath>

SAOptimizer::SAOptimizer() { SetDefaults(); }

SAOptimizer::~SAOptimizer() = default;

void SAOptimizer::SetDefaults()
{
    KYROptimizer::SetDefaults();
    schedule_ = kGeometric;
    finalIterations_ = 65536;
    stageIterations_ = 1024;
    temperatureScale_ = 1.0;
    initialTemperatureMode_ = 2;
    restartEachStage_ = false;
    coolingFactor_ = 0.3;
    finalFactor_ = 1.0;
    exponent_ = 2;
    gapFactor_ = 1.0;
    decay_ = 0.75;
    iterationLimit_ = 65536;
}

// Row 0 is left unused, so n + 1 vertices take n + 2 rows.
void SAOptimizer::CountPoints() { pointCount_ = activeCount_ + 2; }

void SAOptimizer::Prepare()
{
    sum_.assign(activeCount_ + 1, 0.0);
    trial_.assign(activeCount_ + 1, 0.0);
    stageTemperatures_.clear();
    BuildStartSimplex();
    stageBudget_ = stageIterations_;
    if (static_cast<int>(points_.size()) > bestIndex_) {
        // The best value met so far is that of the best vertex: taking the
        // start's value instead makes the first temperature 0 whenever the
        // start is the worst vertex, and annealing then never runs warm.
        bestPoint_ = points_[bestIndex_];
        bestValue_ = EvaluateRow(points_[bestIndex_]);
    }
    seed_ = -1;
}

// tt ln r with tt = -T: a non-negative fluctuation.
double SAOptimizer::Fluctuation() { return negTemperature_ * std::log(UniformRandom(&seed_)); }

void SAOptimizer::Restart()
{
    points_[1] = bestPoint_;
    BuildStartSimplex();
    bestPoint_ = points_[bestIndex_];
}

// Places the highest vertex at c + factor * (vh - c), c being the mean of the other vertices, and
// keeps it if the fluctuated value beats yHigh. For n = 2 and factor -1, a = 1 and b = 2, so the
// trial is sum - 2 vh, the mirror image. Factor 2 doubles the distance from c and 0.5 halves it.
double SAOptimizer::Move(int highest, double factor, double& yHigh)
{
    const int n = activeCount_;
    const double a = (1.0 - factor) / n;
    const double b = a - factor;
    std::vector<double>& vh = points_[highest];
    for (int k = 1; k <= n; ++k) trial_[k] = a * sum_[k] - b * vh[k];
    const double v = EvaluateRow(trial_);
    if (v <= bestValue_) {
        bestPoint_ = trial_;
        bestValue_ = v;
    }
    // Subtracted here but added to the vertices in RunStage, which lets an uphill move pass now
    // and then; at temperature 0 only real improvements do.
    const double fluctuated = v - Fluctuation();
    if (fluctuated < yHigh) {
        // The stored value stays free of the offset, since RunStage draws a fresh one on every
        // pass.
        pointValues_[highest] = v;
        yHigh = fluctuated;
        for (int k = 1; k <= n; ++k) {
            // The sum must take the difference before vh is overwritten.
            sum_[k] += trial_[k] - vh[k];
            vh[k] = trial_[k];
        }
    }
    return fluctuated;
}

bool SAOptimizer::RunStage(double temperature)
{
    const int n = activeCount_;
    stageTemperatures_.push_back(temperature);
    negTemperature_ = -temperature;
    ComputeVertexSums(sum_);
    for (;;) {
        int lowest = 1, highest = 2;
        double yLow = pointValues_[1] + Fluctuation();
        double yNextHigh = yLow;
        double yHigh = pointValues_[2] + Fluctuation();
        if (yLow > yHigh) {
            highest = 1;
            lowest = 2;
            yNextHigh = yHigh;
            yHigh = yLow;
            yLow = yNextHigh;
        }
        for (int i = 3; i <= n + 1; ++i) {
            const double yt = pointValues_[i] + Fluctuation();
            if (yt <= yLow) {
                lowest = i;
                yLow = yt;
            }
            if (yt > yHigh) {
                yNextHigh = yHigh;
                highest = i;
                yHigh = yt;
            } else if (yt > yNextHigh) {
                yNextHigh = yt;
            }
        }
        double spread = 0.0;
        for (int k = 1; k <= n; ++k) spread += std::fabs(points_[highest][k] - points_[lowest][k]);
        const double scale = std::fabs(yHigh) + std::fabs(yLow);
        const double rtol = scale > 0.0 ? 2.0 * std::fabs(yHigh - yLow) / scale : 0.0;
        const bool converged = spread < xTolerance_ && rtol < fTolerance_;
        if (converged || stageBudget_ < 0) {
            std::swap(pointValues_[1], pointValues_[lowest]);
            std::swap(points_[1], points_[lowest]);
            return converged;
        }

        // Two evaluations are charged in advance; the branch that needs only the reflection gives
        // one back.
        stageBudget_ -= 2;
        double y = Move(highest, -1.0, yHigh);
        if (y <= yLow) {
            Move(highest, 2.0, yHigh);
        } else if (y >= yNextHigh) {
            // Move lowers yHigh when it accepts, so the contraction is judged against the value
            // before it.
            const double saved = yHigh;
            y = Move(highest, 0.5, yHigh);
            if (y >= saved) {
                ShrinkTowards(lowest);
                stageBudget_ -= n;
                ComputeVertexSums(sum_);
            }
        } else {
            ++stageBudget_;
        }
    }
}

bool SAOptimizer::Run()
{
    const int n = activeCount_;
    if (objective_ == nullptr || n < 1 || static_cast<int>(points_.size()) < n + 2) return false;
    if (temperatureScale_ <= 0.0) temperatureScale_ = 1.0;
    double ymax = pointValues_[1];
    for (int i = 2; i <= n + 1; ++i) ymax = std::max(ymax, pointValues_[i]);

    switch (initialTemperatureMode_) {
    case 0: temperature_ = temperatureScale_; break;
    case 1: temperature_ = std::fabs(ymax + bestValue_) * temperatureScale_ * 0.5; break;
    case 2: temperature_ = temperatureScale_ * (ymax - bestValue_); break;
    default: break;
    }
    // A non-finite start (an objective answering NaN) would never cool down.
    if (!std::isfinite(temperature_)) temperature_ = 0.0;

    bool result = false;
    if (schedule_ == kGeometric) {
        bool first = true;
        while (temperature_ != 0.0) {
            // Falling below the threshold turns the coming stage into the last, run at exactly 0
            // with its own budget; 0 times the cooling factor then ends the loop. From 3 with
            // factor 0.3 and a threshold of 0.01 the stages run at 3, 0.9, 0.27, 0.081, 0.0243 and
            // 0.
            if (temperature_ < fTolerance_ * finalFactor_) {
                temperature_ = 0.0;
                stageBudget_ = finalIterations_;
            } else {
                stageBudget_ = stageIterations_;
            }
            if (restartEachStage_ && !first) Restart();
            result = RunStage(temperature_);
            temperature_ *= coolingFactor_;
            first = false;
        }
    } else if (schedule_ == kPowerLaw || schedule_ == kAdaptive) {
        const int limit = iterationLimit_;
        bool first = true;
        for (long a = limit; a >= 0; a -= stageIterations_) {
            if (restartEachStage_ && !first) Restart();
            stageBudget_ = stageIterations_;
            RunStage(temperature_);
            if (schedule_ == kPowerLaw) {
                // The fraction is a / limit, so the first stage leaves the temperature as it was.
                const double fraction = limit != 0 ? 1.0 - static_cast<double>(limit - a) / limit : 0.0;
                temperature_ *= std::pow(fraction, exponent_);
            } else {
                double top = pointValues_[1];
                for (int i = 2; i <= n + 1; ++i) top = std::max(top, pointValues_[i]);
                // The temperature falls to no less than 1 - decay_ of itself: from 8 with decay
                // 0.75, gap factor 1, a top of 5 and a best value of 2, max(2, 3) gives 3.
                temperature_ = std::max((1.0 - decay_) * temperature_, gapFactor_ * (std::max(0.0, top) - bestValue_));
            }
            first = false;
            if (stageIterations_ <= 0) break;  // a budget that never lowers a would never end
        }
        // Whatever the warm stages returned, the verdict comes from this last stage at temperature
        // 0.
        temperature_ = 0.0;
        stageBudget_ = finalIterations_;
        result = RunStage(0.0);
    }

    for (int k = 1; k <= n && k < static_cast<int>(bestPoint_.size()); ++k) {
        const int v = VariableOf(k);
        if (v >= 0 && v < static_cast<int>(fullValues_.size())) fullValues_[v] = bestPoint_[k];
    }
    WriteBack();
    return result;
}
