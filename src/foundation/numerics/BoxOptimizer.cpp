/*
 * Minimises an objective inside a box by moving a cloud of points, whose values are kept negated
 * so that the largest is the best. Setup records the caller's bounds, CountPoints sizes the cloud
 * and Prepare copies the bounds and clears the work rows; Run relies on all three. Run fills the
 * cloud, then repeatedly replaces its worst point by a trial beyond the centroid of the others,
 * and finally stores the best row. Rows and work vectors are 1-based over the searched variables,
 * while VariableOf leads back to the caller's numbering.
 */
#include "foundation/numerics/BoxOptimizer.h"

#include <cmath>

BoxOptimizer::BoxOptimizer() { SetDefaults(); }

BoxOptimizer::~BoxOptimizer() = default;

void BoxOptimizer::Reset()
{
    KYROptimizer::Reset();
    lowerBounds_.clear();
    upperBounds_.clear();
    centroid_.clear();
    retreat_.clear();
    fullPoint_.clear();
}

void BoxOptimizer::SetDefaults()
{
    overReflection_ = 1.3;
    convergenceWindow_ = 5;
    spreadScale_ = 0.1;
    boundOffset_ = 1e-4;
}

bool BoxOptimizer::HasBothBounds(int variable) const
{
    return callerLowerFlags_ != nullptr && callerLowerBounds_ != nullptr && callerUpperFlags_ != nullptr &&
           callerUpperBounds_ != nullptr && callerLowerFlags_[variable] != 0 && callerUpperFlags_[variable] != 0;
}

bool BoxOptimizer::Setup(int n, const double* start, const uint8_t* lowerFlags, const double* lowerBounds,
                         const uint8_t* upperFlags, const double* upperBounds, const uint8_t* fixedFlags,
                         KYRObjectiveFunction* objective, KYRConstraint* constraints, double xTolerance,
                         double fTolerance, double stepSize, int iterationLimit)
{
    // Only the pointers are kept. CountPoints and Prepare read the arrays again, so the caller
    // must keep them alive until then.
    callerLowerFlags_ = lowerFlags;
    callerLowerBounds_ = lowerBounds;
    callerUpperFlags_ = upperFlags;
    callerUpperBounds_ = upperBounds;
    KYROptimizer::Setup(n, start, lowerFlags, lowerBounds, upperFlags, upperBounds, fixedFlags, objective,
                        constraints, xTolerance, fTolerance, stepSize, iterationLimit);
    // Start points and the feasibility step need both bounds of every
    // searched variable; without them the search would draw from nothing.
    boundsComplete_ = true;
    for (int k = 1; k <= activeCount_; ++k) boundsComplete_ = boundsComplete_ && HasBothBounds(VariableOf(k));
    return boundsComplete_;
}

void BoxOptimizer::CountPoints()
{
    // Two searched variables with bounds and one constraint give 3 bounded items and 5 points, of
    // which Run uses 4.
    boundedItemCount_ = constraints_ != nullptr ? constraints_->ConstraintCount() : 0;
    for (int k = 1; k <= activeCount_; ++k) {
        const int v = VariableOf(k);
        const bool lower = callerLowerFlags_ != nullptr && callerLowerFlags_[v] != 0;
        const bool upper = callerUpperFlags_ != nullptr && callerUpperFlags_[v] != 0;
        if (lower || upper) ++boundedItemCount_;
    }
    pointCount_ = activeCount_ + boundedItemCount_;
}

void BoxOptimizer::Prepare()
{
    lowerBounds_.assign(activeCount_ + 1, 0.0);
    upperBounds_.assign(activeCount_ + 1, 0.0);
    for (int k = 1; k <= activeCount_; ++k) {
        const int v = VariableOf(k);
        if (callerLowerFlags_ != nullptr && callerLowerBounds_ != nullptr && callerLowerFlags_[v] != 0)
            lowerBounds_[k] = callerLowerBounds_[v];
        if (callerUpperFlags_ != nullptr && callerUpperBounds_ != nullptr && callerUpperFlags_[v] != 0)
            upperBounds_[k] = callerUpperBounds_[v];
    }
    centroid_.assign(activeCount_ + 1, 0.0);
    retreat_.assign(activeCount_ + 1, 0.0);
    fullPoint_.assign(variableCount_, 0.0);
    seed_ = -1;
}

// Averages rows 1 to count without row exclude. An exclude beyond count leaves nothing out, and
// with no row to average the centroid stays at zero.
void BoxOptimizer::ComputeCentroid(int exclude, int count)
{
    int used = 0;
    for (int k = 1; k <= activeCount_; ++k) centroid_[k] = 0.0;
    for (int i = 1; i <= count; ++i) {
        if (i == exclude) continue;
        ++used;
        for (int k = 1; k <= activeCount_; ++k) centroid_[k] += points_[i][k];
    }
    if (used > 0)
        for (int k = 1; k <= activeCount_; ++k) centroid_[k] /= used;
}

// Repeats whole passes over bounds and constraints, because a halving made for one constraint can
// break another. The halving budget is shared by all passes of one call.
void BoxOptimizer::MakeFeasible(std::vector<double>& x, const std::vector<double>& centroid)
{
    const int constraintCount = constraints_ != nullptr ? constraints_->ConstraintCount() : 0;
    int halvings = 0;
    for (;;) {
        for (int k = 1; k <= activeCount_; ++k) {
            const double range = upperBounds_[k] - lowerBounds_[k];
            // A value on a bound is moved inside as well. With bounds 0 and 10 and offset 1e-4, 12
            // becomes 9.999.
            if (x[k] <= lowerBounds_[k])
                x[k] = lowerBounds_[k] + range * boundOffset_;
            else if (x[k] >= upperBounds_[k])
                x[k] = upperBounds_[k] - range * boundOffset_;
        }
        if (!enforceConstraints_ || constraintCount == 0) return;
        bool moved = false;
        for (int c = 0; c < constraintCount; ++c) {
            // Rebuilt for each constraint, since the one before may have moved x; variables that
            // are not searched keep their fullValues_ entry.
            fullPoint_ = fullValues_;
            for (int k = 1; k <= activeCount_; ++k) fullPoint_[VariableOf(k)] = x[k];
            if (constraints_->IsViolated(c, fullPoint_.data()) == 0) continue;
            if (halvings == kMaxHalvings) return;
            for (int k = 1; k <= activeCount_; ++k) x[k] = 0.5 * (centroid[k] + x[k]);
            ++halvings;
            moved = true;
        }
        if (!moved) return;
    }
}

double BoxOptimizer::NegatedObjective(const std::vector<double>& row)
{
    const double f = EvaluateRow(row);
    if (objective_ != nullptr) objective_->ReportProgress(iterations_);
    return -f;
}

bool BoxOptimizer::Run()
{
    const int count = pointCount_ - 1;
    if (!boundsComplete_ || objective_ == nullptr || count < 1) return false;

    boxIterations_ = 1;
    // Past the check above every searched variable has bounds, so a larger count means that there
    // is at least one constraint.
    enforceConstraints_ = boundedItemCount_ > activeCount_;

    for (int i = 2; i <= count; ++i) {
        for (int k = 1; k <= activeCount_; ++k)
            points_[i][k] = lowerBounds_[k] + UniformRandom(&seed_) * (upperBounds_[k] - lowerBounds_[k]);
        // Row i is not placed yet, so the centroid covers just the rows before it, and an
        // infeasible draw is pulled towards them.
        ComputeCentroid(i, i - 1);
        MakeFeasible(points_[i], centroid_);
    }
    for (int i = 1; i <= count; ++i) pointValues_[i] = NegatedObjective(points_[i]);

    bool converged = false;
    int window = 1;
    while (boxIterations_ <= iterationLimit_) {
        int worst = 1, best = 1;
        // Ties give the first row as worst and the last as best, so the two differ even when all
        // values are equal.
        for (int i = 1; i <= count; ++i) {
            if (pointValues_[i] < pointValues_[worst]) worst = i;
            if (pointValues_[i] >= pointValues_[best]) best = i;
        }
        // The limit is relative: at scale 0.1 and a worst value of -200 the spread must be below
        // 2e-4. With a window of 5 the fourth such pass in a row ends the run, and a wider spread
        // in between starts the count again.
        if (pointValues_[best] - pointValues_[worst] < spreadScale_ * 1e-5 * std::fabs(pointValues_[worst])) {
            if (window >= convergenceWindow_ - 1) {
                converged = true;
                break;
            }
            ++window;
        } else {
            window = 1;
        }

        ComputeCentroid(worst, count);
        std::vector<double>& x = points_[worst];
        // x refers to the worst row itself, so its old coordinates must be saved before the
        // reflection overwrites them.
        retreat_ = x;
        // With centroid 4 and worst point 2 the trial lands at 2.3 * 4 - 1.3 * 2 = 6.6, which is
        // 1.3 times the old distance on the far side.
        for (int k = 1; k <= activeCount_; ++k)
            x[k] = (1.0 + overReflection_) * centroid_[k] - overReflection_ * x[k];
        // Halving only ever approaches the centroid from the reflected side;
        // when the minimum lies between the worst point and the others (one
        // variable, two points, always) that never improves and the complex
        // collapses onto its best point. After a few halvings the trial is
        // therefore taken half way from the old worst point to the centroid.
        bool inside = false;
        // A trial is accepted as soon as another row is the lowest. Each side gets up to six
        // trials, so one replacement costs at most twelve evaluations.
        for (int halvings = 0;; ++halvings) {
            MakeFeasible(x, centroid_);
            pointValues_[worst] = NegatedObjective(x);
            int lowest = 1;
            for (int i = 2; i <= count; ++i)
                if (pointValues_[i] < pointValues_[lowest]) lowest = i;
            if (lowest != worst) break;
            if (halvings == kImprovementHalvings) {
                if (inside) break;
                inside = true;
                // The loop increment turns this into 0, giving the inner side its full count. The
                // halving below then makes the first inner trial: 3 for an old worst point 2 and
                // centroid 4.
                halvings = -1;
                x = retreat_;
            }
            for (int k = 1; k <= activeCount_; ++k) x[k] = 0.5 * (centroid_[k] + x[k]);
        }
        ++boxIterations_;
        iterations_ = boxIterations_;
    }

    // Searched again because the last replacement may have produced a new best row after the
    // loop's own search.
    int best = 1;
    for (int i = 1; i <= count; ++i)
        if (pointValues_[i] >= pointValues_[best]) best = i;
    bestIndex_ = best;
    StoreRow(points_[best]);
    // Undoes the sign change of NegatedObjective, so callers see the objective's own value.
    bestValue_ = -pointValues_[best];
    WriteBack();
    return converged;
}
