/*
 * Exercises several minimisers that share one setup interface, along with the objective function,
 * the constraints and the random generator they rely on. Setup takes start values, bounds, fixed
 * flags and stopping limits, Run searches, and the best point is then read in full length and is
 * also found in the objective's variables. The test objective records every evaluated point, so
 * the tests can check what was tried and not just where the search ended. One minimiser works
 * inside bounds, one walks a simplex, and one adds a temperature that falls over stages. Callback
 * state is process-wide and has to be cleared after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/numerics/BoxOptimizer.h"
#include "foundation/numerics/KYRObjectiveFunction.h"
#include "foundation/numerics/KYROptimizer.h"
#include "foundation/numerics/NLOptimizer.h"
#include "foundation/numerics/SAOptimizer.h"
#include "properties/framework/InterfaceSettings.h"

namespace {

// A fit given as a function of all variable values; every call is recorded.
class FunctionObjective : public KYRObjectiveFunction {
public:
    using Fit = std::function<double(const std::vector<double>&)>;
    // Sets up n variables but leaves their values alone; tests that begin from the variables
    // assign them afterwards.
    FunctionObjective(int n, Fit fit) : fit_(std::move(fit))
    {
        Variables().resize(n);
        for (int i = 0; i < n; ++i) Variables()[i].name = "x" + std::to_string(i);
    }
    std::vector<std::vector<double>> calls;
    int valuesChanged = 0;
    void ValuesChanged() override { ++valuesChanged; }

protected:
    double EvaluateFit() override
    {
        std::vector<double> x;
        for (const KYRVariable& v : Variables()) x.push_back(v.value);
        // Recorded before the fit is computed, so a call whose fit throws is counted too.
        calls.push_back(x);
        return fit_(x);
    }

private:
    Fit fit_;
};

// Lowest at (1, 2) with value 1. The added 1 keeps the minimum away from zero, so the sign and
// size of the reported best value can be checked; the start (4, 4) gives 9 + 4 + 1 = 14.
double Bowl(const std::vector<double>& x) { return (x[0] - 1) * (x[0] - 1) + (x[1] - 2) * (x[1] - 2) + 1.0; }

// Both variables bounded to [0, 5], from (4, 4) unless told otherwise.
const uint8_t kBothFlags[] = {1, 1};
const double kLower[] = {0.0, 0.0};
const double kUpper[] = {5.0, 5.0};
const double kBoxStart[] = {4.0, 4.0};

bool SetupInBox(KYROptimizer& optimizer, KYRObjectiveFunction& f, int limit, KYRConstraint* constraints = nullptr,
                const double* start = kBoxStart)
{
    // The same flag array serves both sides, bounding each variable below and above; the null
    // after the upper bounds means that no variable is fixed.
    return optimizer.Setup(2, start, kBothFlags, kLower, kBothFlags, kUpper, nullptr, &f, constraints, 1e-6, 1e-6,
                           0.1, limit);
}

TEST(UniformRandom, RestartedSequenceRepeatsInsideTheOpenInterval)
{
    std::vector<double> first, second;
    // A negative state restarts the sequence. The first call changes it to 1, and later calls
    // continue from there.
    int32_t state = -1;
    for (int i = 0; i < 500; ++i) first.push_back(UniformRandom(&state));
    EXPECT_EQ(state, 1);
    state = -1;
    for (int i = 0; i < 500; ++i) second.push_back(UniformRandom(&state));
    EXPECT_EQ(first, second);
    double mean = 0.0;
    for (double r : first) {
        EXPECT_GT(r, 0.0);
        EXPECT_LT(r, 1.0);
        mean += r / first.size();
    }
    // For 500 uniform draws the mean has a standard deviation of about 0.289 / sqrt(500) = 0.013,
    // so the margin is nearly four deviations; with a fixed start the outcome does not vary.
    EXPECT_NEAR(mean, 0.5, 0.05);
}

TEST(KYRObjectiveFunction, EvaluateRestoresTheVariables)
{
    FunctionObjective f(2, [](const std::vector<double>& x) { return x[0] + 10 * x[1]; });
    f.Variables()[0].value = 7.0;
    const double values[] = {1.0, 2.0};
    // 1 + 10 * 2 = 21. The given values are placed in the variables for the call and then taken
    // out again, which the 7 below confirms.
    EXPECT_EQ(f.Evaluate(values), 21.0);
    EXPECT_EQ(f.Variables()[0].value, 7.0);
    FunctionObjective empty(0, Bowl);
    // Bowl would index an empty vector here, so the missing variables have to be noticed before
    // the fit is called.
    EXPECT_EQ(empty.Evaluate(values), -12321.0);
    // The exception must stay inside Evaluate and come back as the same number as for the empty
    // function.
    FunctionObjective throwing(1, [](const std::vector<double>&) -> double { throw std::runtime_error("x"); });
    EXPECT_EQ(throwing.Evaluate(values), -12321.0);
}

TEST(KYRConstraint, MinMaxIsInclusiveAndOnlyForFlaggedVariables)
{
    // Only variable 0 is flagged: its value 1.0 lies on the upper bound and passes, 1.5 does not,
    // and the 5.0 of variable 1 is ignored.
    MinMaxConstraint c({1, 0}, {0.0, 0.0}, {1.0, 1.0});
    EXPECT_EQ(c.ConstraintCount(), 2);
    const double inside[] = {1.0, 5.0};
    const double outside[] = {1.5, 5.0};
    EXPECT_EQ(c.IsViolated(0, inside), 0);
    EXPECT_NE(c.IsViolated(0, outside), 0);
    EXPECT_EQ(c.IsViolated(1, outside), 0);
    // The base class finds nothing violated, whatever count it is given, so derived constraints
    // have to override the check.
    EXPECT_EQ(KYRConstraint(3).IsViolated(0, outside), 0);
}

TEST(KYROptimizer, FixedVariableIsMappedOutAndHandedOverUnchanged)
{
    FunctionObjective f(3, [](const std::vector<double>& x) { return (x[0] - 3) * (x[0] - 3) + (x[2] + 1) * (x[2] + 1); });
    const double start[] = {0.0, 42.0, 0.0};
    const uint8_t fixed[] = {0, 1, 0};
    NLOptimizer nl;
    EXPECT_TRUE(nl.Setup(3, start, nullptr, nullptr, nullptr, nullptr, fixed, &f, nullptr, 1e-8, 1e-8, 0.25, 1000));
    EXPECT_EQ(nl.ActiveCount(), 2);
    // Maps positions in the reduced search space to the full vector: position 1 of the search is
    // variable 2.
    EXPECT_EQ(nl.ActiveIndex(), (std::vector<int>{0, 2}));
    nl.Run();
    ASSERT_FALSE(f.calls.empty());
    // Covers the evaluations made by Setup as well as those of Run; each must see all three
    // variables with the fixed one in its place.
    for (const std::vector<double>& call : f.calls) {
        ASSERT_EQ(call.size(), 3u);
        EXPECT_EQ(call[1], 42.0);
    }
    EXPECT_NEAR(nl.FullValues()[0], 3.0, 1e-3);
    EXPECT_EQ(nl.FullValues()[1], 42.0);
    EXPECT_NEAR(nl.FullValues()[2], -1.0, 1e-3);
    EXPECT_EQ(f.Variables()[1].value, 42.0);
    EXPECT_NEAR(f.Variables()[0].value, 3.0, 1e-3);
    // The objective is notified once for setup and run together, not once per trial point.
    EXPECT_EQ(f.valuesChanged, 1);
}

TEST(KYROptimizer, BaseSetupRefusesBoundsTheBoxAcceptsThem)
{
    FunctionObjective f(2, Bowl);
    KYROptimizer base;
    EXPECT_FALSE(SetupInBox(base, f, 10));
    // A refused setup must also disable Run, otherwise the search would start on incomplete data.
    EXPECT_FALSE(base.Run());
    EXPECT_TRUE(base.Setup(2, kBoxStart, nullptr, nullptr, nullptr, nullptr, nullptr, &f, nullptr, 1e-6, 1e-6, 0.1, 10));
    // Neither variable is flagged, so nothing could ever be violated, yet the base still refuses
    // it.
    MinMaxConstraint constraint({0, 0}, {}, {});
    EXPECT_FALSE(base.Setup(2, kBoxStart, nullptr, nullptr, nullptr, nullptr, nullptr, &f, &constraint, 1e-6, 1e-6,
                            0.1, 10));
    BoxOptimizer box;
    EXPECT_TRUE(SetupInBox(box, f, 1024));
}

TEST(BoxOptimizer, FindsTheMinimumOfABoundedBowl)
{
    FunctionObjective f(2, Bowl);
    BoxOptimizer box;
    ASSERT_TRUE(SetupInBox(box, f, 1024));
    EXPECT_EQ(box.BoundedItemCount(), 2);
    // Points are numbered from 1 and slot 0 is counted too, so two bounded variables give three
    // usable points.
    EXPECT_EQ(box.PointCount() - 1, 3);
    EXPECT_TRUE(box.Run());
    EXPECT_FALSE(box.EnforcesConstraints());
    EXPECT_NEAR(box.FullValues()[0], 1.0, 1e-2);
    EXPECT_NEAR(box.FullValues()[1], 2.0, 1e-2);
    // The best value has the sign of the objective and belongs to the returned point, not to a
    // later or earlier one.
    EXPECT_DOUBLE_EQ(box.BestValue(), Bowl(box.FullValues()));
    EXPECT_NEAR(f.Variables()[0].value, 1.0, 1e-2);
}

TEST(BoxOptimizer, IterationLimitKeepsTheBestPointAndItsValue)
{
    FunctionObjective f(2, Bowl);
    BoxOptimizer box;
    ASSERT_TRUE(SetupInBox(box, f, 5));
    EXPECT_FALSE(box.Run());
    EXPECT_GT(box.BestValue(), 0.0);
    EXPECT_DOUBLE_EQ(box.BestValue(), Bowl(box.FullValues()));
    // Stored point values are negated fits, so they are turned back before comparing. The loop
    // starts at 1 because slot 0 is not a point.
    for (int i = 1; i < box.PointCount(); ++i) EXPECT_LE(box.BestValue(), -box.PointValue(i));
}

TEST(BoxOptimizer, ConstraintsAreEnforcedWhenCounted)
{
    // x0 + x1 <= 2: the minimum of the bowl (1, 2) lies outside.
    class SumConstraint : public KYRConstraint {
    public:
        // Announces one constraint; a count above zero is what turns enforcement on.
        SumConstraint() : KYRConstraint(1) {}
        int32_t IsViolated(int, const double* x) const override { return x[0] + x[1] > 2.0; }
    } constraint;
    FunctionObjective f(2, Bowl);
    // Sums to 1, so the search begins inside the allowed region.
    const double start[] = {0.5, 0.5};
    BoxOptimizer box;
    ASSERT_TRUE(SetupInBox(box, f, 2000, &constraint, start));
    box.Run();
    EXPECT_TRUE(box.EnforcesConstraints());
    EXPECT_LE(box.FullValues()[0] + box.FullValues()[1], 2.0 + 1e-9);
    // The nearest point to (1, 2) on x0 + x1 = 2 lies half a unit back in each variable: (0.5,
    // 1.5).
    EXPECT_NEAR(box.FullValues()[0], 0.5, 0.05);
    EXPECT_NEAR(box.FullValues()[1], 1.5, 0.05);
}

TEST(BoxOptimizer, VariableWithoutBothBoundsIsRefused)
{
    FunctionObjective f(2, Bowl);
    const double start[] = {4.0, 4.0};
    const uint8_t lowerFlags[] = {1, 1};
    // The second variable has no upper bound, so the 0.0 in its place below carries no meaning.
    const uint8_t upperFlags[] = {1, 0};
    const double lower[] = {0.0, 0.0};
    const double upper[] = {5.0, 0.0};
    BoxOptimizer box;
    EXPECT_FALSE(box.Setup(2, start, lowerFlags, lower, upperFlags, upper, nullptr, &f, nullptr, 1e-6, 1e-6, 0.1, 100));
    EXPECT_FALSE(box.Run());
    EXPECT_TRUE(f.calls.size() <= 1u);
    // The start value 4 must not have been handed over to the objective by a setup that failed.
    EXPECT_EQ(f.Variables()[0].value, 0.0);
    BoxOptimizer none;
    EXPECT_FALSE(none.Setup(2, start, nullptr, nullptr, nullptr, nullptr, nullptr, &f, nullptr, 1e-6, 1e-6, 0.1, 100));
    EXPECT_FALSE(none.Run());
}

// One bounded variable with its bound constraint (as the regression passes
// them) gives a complex of two points. With the minimum
// between them the reflection always lands beyond the better point; the
// complex must still close in on the minimum instead of collapsing.
TEST(BoxOptimizer, TwoPointComplexClosesInOnAMinimumBetweenItsPoints)
{
    FunctionObjective f(1, [](const std::vector<double>& x) { return 1e3 * (x[0] - 0.05) * (x[0] - 0.05); });
    const uint8_t flags[] = {1};
    const double lower[] = {-0.2}, upper[] = {0.2}, start[] = {0.0};
    // Repeats the bounds as a constraint object, so the same limits arrive twice.
    MinMaxConstraint bounds({1}, {-0.2}, {0.2});
    BoxOptimizer box;
    ASSERT_TRUE(box.Setup(1, start, flags, lower, flags, upper, nullptr, &f, &bounds, 1e-7, 1e-12, 0.02, 10));
    // One bounded variable gives one usable point more than variables, just as two give three.
    EXPECT_EQ(box.PointCount() - 1, 2);
    box.Run();
    EXPECT_NEAR(box.FullValues()[0], 0.05, 1e-4);
    // Every iteration gives up after a bounded number of halvings per side.
    EXPECT_LE(f.calls.size(), 2u + 10u * 2u * (BoxOptimizer::kImprovementHalvings + 1));
}

// Ten times steeper along the second variable, with its minimum of 0 at (1, -2).
double Valley(const std::vector<double>& x) { return (x[0] - 1) * (x[0] - 1) + 10 * (x[1] + 2) * (x[1] + 2); }

TEST(NLOptimizer, ConvergesOnAValley)
{
    FunctionObjective f(2, Valley);
    f.Variables()[0].value = 0.0;
    f.Variables()[1].value = 0.0;
    NLOptimizer nl;
    // Takes the start from the objective's variables and sets no bounds, then prepares the search
    // without running it; Run has to follow.
    EXPECT_TRUE(nl.Optimize(&f, nullptr, 1e-6, 1e-6, 0.25, 1000));
    EXPECT_TRUE(nl.Run());
    EXPECT_NEAR(nl.FullValues()[0], 1.0, 1e-3);
    EXPECT_NEAR(nl.FullValues()[1], -2.0, 1e-3);
    EXPECT_GT(nl.Evaluations(), 0);
    EXPECT_NEAR(f.Variables()[1].value, -2.0, 1e-3);
}

TEST(NLOptimizer, StartVerticesStepFromTheStart)
{
    FunctionObjective f(2, Valley);
    const double start[] = {0.0, 2.0};
    NLOptimizer nl;
    // The start simplex is evaluated here already, so its vertices are the first recorded calls
    // without Run being invoked.
    nl.Setup(2, start, nullptr, nullptr, nullptr, nullptr, nullptr, &f, nullptr, 1e-6, 1e-6, 0.25, 1000);
    ASSERT_GE(f.calls.size(), 3u);
    EXPECT_EQ(f.calls[0], (std::vector<double>{0.0, 2.0}));
    EXPECT_EQ(f.calls[1], (std::vector<double>{0.25, 2.0}));
    // Each vertex moves one variable from the start. A value of 2 moves by 0.25 * 2 = 0.5, while 0
    // moves by 0.25 itself, since a share of zero would leave the simplex flat.
    EXPECT_EQ(f.calls[2], (std::vector<double>{0.0, 2.5}));
}

long StopAnswer(long*) { return -1; }

// The callback is a plain function pointer with no context argument, so what it records has to
// live in static members.
struct CallbackRecord {
    static inline int calls = 0;
    static inline long code = 0;
};
long CountingAnswer(long* code)
{
    ++CallbackRecord::calls;
    CallbackRecord::code = *code;
    return 0;
}

TEST(NLOptimizer, HostCallbackAnsweringNegativeEndsTheRun)
{
    FunctionObjective f(2, Valley);
    NLOptimizer nl;
    tov::SetHostCallback(&StopAnswer);
    nl.Optimize(&f, nullptr, 1e-6, 1e-6, 0.25, 1000);
    // The result is kept and the callback removed before anything is checked, so that later
    // searches in the process are not stopped by it.
    const bool result = nl.Run();
    tov::SetHostCallback(nullptr);
    EXPECT_FALSE(result);
    // One more than the limit of 1000: an aborted run leaves the counter past the limit instead of
    // at the number of steps taken.
    EXPECT_EQ(nl.Iterations(), 1001);
    // (0.25 - 1)^2 + 10 * 2^2 = 0.5625 + 40, against 41 at the start (0, 0).
    EXPECT_STREQ(nl.LastMessage(), "1 40.562500");  // the lowest start vertex (0.25, 0)

    NLOptimizer counted;
    tov::SetHostCallback(&CountingAnswer);
    counted.Optimize(&f, nullptr, 1e-6, 1e-6, 0.25, 1000);
    const bool ran = counted.Run();
    tov::SetHostCallback(nullptr);
    EXPECT_TRUE(ran);
    // The callback is consulted exactly once per iteration.
    EXPECT_EQ(CallbackRecord::calls, counted.Iterations());
    EXPECT_EQ(CallbackRecord::code, 1);
}

TEST(SAOptimizer, ZeroFirstTemperatureRunsNoStage)
{
    // A constant fit makes all start values equal, so their spread, which sets the first
    // temperature, is 0.
    FunctionObjective f(2, [](const std::vector<double>&) { return 3.0; });
    f.Variables()[0].value = 0.5;
    f.Variables()[1].value = 1.5;
    SAOptimizer sa;
    sa.Optimize(&f, nullptr, 1e-6, 1e-6, 0.25, 65536);
    EXPECT_FALSE(sa.Run());
    EXPECT_TRUE(sa.StageTemperatures().empty());
    EXPECT_EQ(sa.FullValues(), (std::vector<double>{0.5, 1.5}));
    EXPECT_EQ(sa.BestValue(), 3.0);
}

// From 0 with step 0.25 the start is the worse vertex of the simplex: the
// first temperature is the spread of the start values, not 0.
TEST(SAOptimizer, StartAtTheWorstVertexStillRunsWarm)
{
    FunctionObjective f(1, [](const std::vector<double>& x) { return (x[0] - 1) * (x[0] - 1); });
    const double start[] = {0.0};
    SAOptimizer sa;
    sa.Setup(1, start, nullptr, nullptr, nullptr, nullptr, nullptr, &f, nullptr, 1e-7, 1e-3, 0.25, 1000);
    EXPECT_EQ(sa.BestValue(), 0.5625);  // the best vertex, met already
    sa.Run();
    const std::vector<double>& t = sa.StageTemperatures();
    ASSERT_GE(t.size(), 2u);
    // The start gives (0 - 1)^2 = 1 and the vertex at 0.25 gives 0.5625, so the spread is 0.4375.
    EXPECT_DOUBLE_EQ(t[0], 1.0 - 0.5625);
    EXPECT_EQ(t.back(), 0.0);
    EXPECT_NEAR(sa.FullValues()[0], 1.0, 1e-3);
}

TEST(SAOptimizer, PowerLawScheduleRunsItsStagesThenOneAtZero)
{
    FunctionObjective f(2, Bowl);
    f.Variables()[0].value = 4.0;
    f.Variables()[1].value = 4.0;
    SAOptimizer sa;
    sa.SetOption(SAOptimizer::kPowerLaw);
    sa.SetFinalIterations(4096);
    sa.Optimize(&f, nullptr, 1e-6, 1e-6, 0.25, 65536);
    sa.Run();
    const std::vector<double>& t = sa.StageTemperatures();
    // 65 warm stages followed by one at zero temperature.
    ASSERT_EQ(t.size(), 66u);
    EXPECT_GT(t[0], 0.0);
    EXPECT_GT(t[64], 0.0);  // the 65th stage still runs warm and then sets T to 0
    EXPECT_EQ(t[65], 0.0);
    // Equal neighbours are allowed; the schedule may pause but must not heat up again. The final
    // zero stage is checked separately above.
    for (size_t i = 1; i < 65; ++i) EXPECT_LE(t[i], t[i - 1]);
    EXPECT_NEAR(sa.FullValues()[0], 1.0, 1e-2);
    EXPECT_NEAR(sa.FullValues()[1], 2.0, 1e-2);
}

TEST(SAOptimizer, EqualProblemsGiveEqualResults)
{
    for (int schedule : {SAOptimizer::kGeometric, SAOptimizer::kAdaptive}) {
        SCOPED_TRACE(schedule);
        std::vector<double> results[2];
        double values[2];
        for (int run = 0; run < 2; ++run) {
            FunctionObjective f(2, Valley);
            // A new optimiser for each repetition: the random sequence has to restart with it,
            // since one carried over from the previous run would lead to different points.
            SAOptimizer sa;
            sa.SetOption(schedule);
            sa.SetTemperatureScale(0.5);
            sa.Optimize(&f, nullptr, 1e-6, 1e-6, 0.25, 8192);
            sa.Run();
            results[run] = sa.FullValues();
            values[run] = sa.BestValue();
        }
        // Exact equality, because identical random numbers and identical arithmetic leave no room
        // for rounding differences.
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(values[0], values[1]);
        EXPECT_NEAR(results[0][0], 1.0, 1e-2);
        EXPECT_NEAR(results[0][1], -2.0, 1e-2);
    }
}

}  // namespace
