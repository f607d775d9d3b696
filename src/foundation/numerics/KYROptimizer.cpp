/*
 * Provides the shared groundwork of simplex-style optimisers: setup, evaluation of trial points,
 * the start simplex and the return of results. Optimize unpacks the objective's variables for
 * Setup, which leaves the fixed ones out of the search and puts the start into row 1. Rows and
 * coordinates count from 1 with slot 0 unused, whereas objectives take 0-based arrays of all
 * variables, so EvaluateRow and Evaluate convert between the two. A result reaches the objective
 * by StoreRow followed by WriteBack.
 */
#include "foundation/numerics/KYROptimizer.h"

#include <cstdint>

void KYROptimizer::Reset()
{
    points_.clear();
    pointValues_.clear();
    work_.clear();
    fullValues_.clear();
    fixedFlags_.clear();
    activeIndex_.clear();
}

void KYROptimizer::SetDefaults()
{
    iterationLimit_ = 1024;
    xTolerance_ = 1e-6;
    fTolerance_ = 1e-6;
    stepSize_ = 0.1;
}

KYROptimizer::~KYROptimizer() = default;

bool KYROptimizer::Optimize(KYRObjectiveFunction* objective, KYRConstraint* constraints, double xTolerance,
                            double fTolerance, double stepSize, int iterationLimit)
{
    if (objective == nullptr) return false;
    const std::vector<KYRVariable>& vars = objective->Variables();
    const int n = static_cast<int>(vars.size());
    std::vector<double> start(n), lower(n, 0.0), upper(n, 0.0);
    std::vector<uint8_t> lowerFlags(n), upperFlags(n), fixed(n);
    bool anyFlag = false;
    for (int i = 0; i < n; ++i) {
        const KYRVariable& v = vars[i];
        start[i] = v.value;
        lowerFlags[i] = v.hasLowerBound;
        upperFlags[i] = v.hasUpperBound;
        fixed[i] = v.fixed;
        if (v.hasLowerBound) lower[i] = v.lowerBound;
        if (v.hasUpperBound) upper[i] = v.upperBound;
        anyFlag = anyFlag || v.hasLowerBound || v.hasUpperBound || v.fixed;
    }
    // Without bounds or fixed variables null arrays are passed, so Setup uses no index mapping and
    // its test for bounds finds none.
    if (!anyFlag)
        return Setup(n, start.data(), nullptr, nullptr, nullptr, nullptr, nullptr, objective, constraints,
                     xTolerance, fTolerance, stepSize, iterationLimit);
    return Setup(n, start.data(), lowerFlags.data(), lower.data(), upperFlags.data(), upper.data(), fixed.data(),
                 objective, constraints, xTolerance, fTolerance, stepSize, iterationLimit);
}

bool KYROptimizer::Setup(int n, const double* start, const uint8_t* lowerFlags, const double* lowerBounds,
                         const uint8_t* upperFlags, const double* upperBounds, const uint8_t* fixedFlags,
                         KYRObjectiveFunction* objective, KYRConstraint* constraints, double xTolerance,
                         double fTolerance, double stepSize, int iterationLimit)
{
    Reset();
    if (n < 0) n = 0;
    constraints_ = constraints;
    variableCount_ = n;
    useMapping_ = false;
    int fixedCount = 0;
    if (fixedFlags != nullptr) {
        useMapping_ = true;
        for (int i = 0; i < n; ++i) fixedCount += fixedFlags[i] != 0;
    }
    fullValues_.assign(start, start + (start != nullptr ? n : 0));
    fullValues_.resize(n, 0.0);
    std::vector<double> searched;
    if (useMapping_) {
        // Builds the map from searched to full positions: with the middle one of three variables
        // fixed, activeIndex_ becomes 0, 2 and the search has two coordinates.
        for (int i = 0; i < n; ++i) {
            fixedFlags_.push_back(fixedFlags[i] != 0);
            if (fixedFlags[i] == 0) {
                activeIndex_.push_back(i);
                searched.push_back(fullValues_[i]);
            }
        }
    } else {
        searched = fullValues_;
    }
    activeCount_ = n - fixedCount;
    objective_ = objective;
    // Has to stand between setting activeCount_ and the allocation below, which takes its number
    // of rows from pointCount_.
    CountPoints();
    xTolerance_ = xTolerance;
    fTolerance_ = fTolerance;
    stepSize_ = stepSize;
    iterationLimit_ = iterationLimit;
    evaluations_ = 0;
    iterations_ = 0;
    bestIndex_ = 1;

    points_.assign(pointCount_ > 0 ? pointCount_ : 0, std::vector<double>(activeCount_ + 1, 0.0));
    pointValues_.assign(points_.size(), 0.0);
    work_.assign(activeCount_ + 1, 0.0);
    fullWork_.assign(n, 0.0);
    if (points_.size() > 1)
        for (int k = 1; k <= activeCount_; ++k) points_[1][k] = searched[k - 1];
    Prepare();

    // Only the presence of the arrays counts, not the flags in them. The working state is filled
    // in whichever answer is returned.
    const bool bounds = lowerFlags != nullptr || lowerBounds != nullptr || upperFlags != nullptr ||
                        upperBounds != nullptr;
    return !bounds && constraints == nullptr;
}

bool KYROptimizer::Run() { return false; }

void KYROptimizer::SetOption(int) {}

void KYROptimizer::CountPoints() {}

void KYROptimizer::Prepare() {}

double KYROptimizer::Evaluate(const double* point)
{
    if (objective_ == nullptr) return -12321.0;
    if (!useMapping_) return objective_->Evaluate(point);
    // Searched values are spread over the full list, where fixed variables keep their start
    // values. Each trial thereby overwrites fullValues_, so the best row must be stored again with
    // StoreRow before WriteBack.
    for (int k = 0; k < activeCount_; ++k) fullValues_[activeIndex_[k]] = point[k];
    fullWork_ = fullValues_;
    return objective_->Evaluate(fullWork_.data());
}

double KYROptimizer::EvaluateRow(const std::vector<double>& row)
{
    for (int k = 1; k <= activeCount_; ++k) work_[k - 1] = row[k];
    return Evaluate(work_.data());
}

void KYROptimizer::StoreRow(const std::vector<double>& row)
{
    for (int k = 1; k <= activeCount_; ++k) {
        const int v = VariableOf(k);
        if (v >= 0 && v < static_cast<int>(fullValues_.size())) fullValues_[v] = row[k];
    }
}

void KYROptimizer::WriteBack()
{
    // A variable list whose length has changed since Setup no longer matches the stored values, so
    // nothing is written.
    if (objective_ == nullptr || objective_->VariableCount() != variableCount_) return;
    std::vector<KYRVariable>& vars = objective_->Variables();
    for (int i = 0; i < variableCount_; ++i) vars[i].value = fullValues_[i];
    objective_->ValuesChanged();
}

void KYROptimizer::BuildStartSimplex()
{
    const int n = activeCount_;
    if (static_cast<int>(points_.size()) < n + 2) return;
    for (int i = 2; i <= n + 1; ++i) {
        points_[i] = points_[1];
        double& c = points_[i][i - 1];
        // A zero coordinate gets the step itself, as scaling it would leave this vertex on top of
        // the start. Start (2, 0) with step 0.1 gives the vertices (2, 0), (2.2, 0) and (2, 0.1).
        c = c == 0.0 ? stepSize_ : c * (1.0 + stepSize_);
    }
    bestIndex_ = 1;
    for (int i = 1; i <= n + 1; ++i) {
        pointValues_[i] = EvaluateRow(points_[i]);
        // Row 1 is evaluated in the first pass, before any comparison uses it. On equal values the
        // lower row number stays best.
        if (pointValues_[i] < pointValues_[bestIndex_]) bestIndex_ = i;
    }
}

// Adds up each coordinate over all n + 1 vertices; sum needs n + 1 slots, as slot 0 is unused. The
// sums go stale as soon as a vertex moves, including after ShrinkTowards.
void KYROptimizer::ComputeVertexSums(std::vector<double>& sum) const
{
    const int n = activeCount_;
    for (int k = 1; k <= n; ++k) {
        double total = 0.0;
        for (int i = 1; i <= n + 1; ++i) total += points_[i][k];
        sum[k] = total;
    }
}

void KYROptimizer::ShrinkTowards(int lowest)
{
    const int n = activeCount_;
    for (int i = 1; i <= n + 1; ++i) {
        // The lowest vertex stays fixed as the target, so the others all move halfway to the same
        // point. This costs n evaluations and leaves bestIndex_ untouched.
        if (i == lowest) continue;
        for (int k = 1; k <= n; ++k) points_[i][k] = 0.5 * (points_[i][k] + points_[lowest][k]);
        pointValues_[i] = EvaluateRow(points_[i]);
    }
}

namespace {

struct UniformRandomState {
    bool started = false;
    int64_t g1 = 0, g2 = 0, g3 = 0;
    double table[97] = {};
};

UniformRandomState randomState;

constexpr int64_t kM1 = 259200, kIA1 = 7141, kIC1 = 54773;
constexpr int64_t kM2 = 134456, kIA2 = 8121, kIC2 = 28411;
constexpr int64_t kM3 = 243000, kIA3 = 4561, kIC3 = 51349;

int64_t Step1(int64_t g) { return (kIA1 * g + kIC1) % kM1; }
int64_t Step2(int64_t g) { return (kIA2 * g + kIC2) % kM2; }
int64_t Step3(int64_t g) { return (kIA3 * g + kIC3) % kM3; }
// The % operator keeps the sign of its left operand, so a large seed would otherwise give a
// negative start.
int64_t PositiveMod(int64_t a, int64_t m) { return ((a % m) + m) % m; }
double TableEntry(int64_t g1, int64_t g2)
{
    // The first generator gives the coarse part and the second fills the gap between its steps. As
    // g1 < kM1 and g2 < kM2, the result is at least 0 and below 1.
    return (static_cast<double>(g1) + static_cast<double>(g2) / kM2) / kM1;
}

}  // namespace

// Draws from a shuffled table: the third generator picks an entry, which is returned and then
// refilled from the other two. All callers share one sequence. A negative *state restarts it, and
// the same negative seed repeats the same numbers.
double UniformRandom(int32_t* state)
{
    UniformRandomState& s = randomState;
    const int32_t seed = state != nullptr ? *state : 1;
    if (seed < 0 || !s.started) {
        s.g1 = Step1(PositiveMod(kIC1 - seed, kM1));
        s.g2 = s.g1 % kM2;
        s.g1 = Step1(s.g1);
        s.g3 = s.g1 % kM3;
        for (double& entry : s.table) {
            s.g1 = Step1(s.g1);
            s.g2 = Step2(s.g2);
            entry = TableEntry(s.g1, s.g2);
        }
        s.started = true;
        // Makes the next call with this variable continue the sequence instead of restarting it.
        if (state != nullptr) *state = 1;
    }
    s.g1 = Step1(s.g1);
    s.g2 = Step2(s.g2);
    s.g3 = Step3(s.g3);
    // g3 is at most kM3 - 1, so 97 * 242999 / 243000 truncates to 96, the last entry.
    const int j = static_cast<int>((97 * s.g3) / kM3);
    const double result = s.table[j];
    s.table[j] = TableEntry(s.g1, s.g2);
    return result;
}
