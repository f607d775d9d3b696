// The package regression on a live Peng-Robinson package: the regression
// package, data-set preparation, matrices, parameter application, the
// objectives and the experiment report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "RegressionObjectiveFixture.h"
#include "foundation/numerics/KYRObjectiveFunction.h"
#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/PackageRegressionReport.h"
#include "regression/RegressionObjectives.h"
#include "support/TempFolder.h"
#include "tovpkg.h"

namespace {

// Drives a regression from text data to fitted parameters against a live package. A property set
// owns its regression package, variables and data sets; Prepare parses the data points and creates
// the objective, SetUpKijMatrices and FixUpKijMatrices bring variables and matrices together, and
// an objective flashes each used point on the shared package. Because the package keeps the last
// state and the last coefficients written, tests set the feed again before a new calculation and
// read results before the next one. RunOptimizerRegression does the whole sequence itself, while
// other tests call the steps one by one.
constexpr char kMatrix[] = "KYRPR";

// The started system and the collected trace lines of the fixture; its own
// property sets start without a package.
class PackageRegression : public RegressionObjectiveTest {
protected:
    // A property set of the given components regressing Peng-Robinson.
    KYRPropertySet& Set(std::vector<std::string> components)
    {
        // The case holds its sets through unique_ptr, so a returned reference stays valid when a
        // later call makes the vector grow. Data sets are held in the same way.
        regressionCase.propertySets.push_back(std::make_unique<KYRPropertySet>(&regressionCase));
        KYRPropertySet& set = *regressionCase.propertySets.back();
        set.components = std::move(components);
        set.comparePackages = {"Peng-Robinson"};
        // An empty name asks for no separate vapour package, but the entry itself is needed: with
        // an empty list the regression stops with a message.
        set.vapourPackages = {""};
        return set;
    }
    // For tests that need a package without running the optimiser. The function returns nothing
    // because ASSERT_TRUE can only be used in a void function.
    void MakePackage(KYRPropertySet& set)
    {
        KYRRegPackSetup setup{"Peng-Robinson", "", set.components, {"P", "T"}};
        set.regPack = std::make_unique<KYRRegPack>(setup);
        ASSERT_TRUE(set.regPack->Ready());
    }
    KYRDataSet& Data(KYRPropertySet& set, std::vector<std::string> fields)
    {
        set.dataSets.push_back(std::make_unique<KYRDataSet>(&set));
        KYRDataSet& d = *set.dataSets.back();
        for (auto& f : fields) d.fields.push_back({"s", f});
        // Composition fields take one column for each of these names, in this order.
        d.ComponentVector = set.components;
        return d;
    }
    // Asks the package for the coefficient instead of looking at the variables, so a check sees
    // what the flashes will use.
    double Pair(KYRPropertySet& set, long i, long j, long pane = 0)
    {
        double value = -1;
        long code = 0;
        TovGetBinaryPairValue(&set.regPack->packageHandle, kMatrix, &i, &j, &pane, &value, &code);
        return value;
    }
    // The indices i and j name the pair and k the pane of the matrix; an initial value of -12321
    // leaves the start to the package's own coefficient.
    static std::unique_ptr<KYRRegressionVariable> Variable(const std::string& property, int i, int j, double initial)
    {
        auto v = std::make_unique<KYRRegressionVariable>();
        v->property = property;
        v->i = i;
        v->j = j;
        v->k = 0;
        v->initialValue = initial;
        v->name = "v";
        return v;
    }

};

TEST_F(PackageRegression, PlainAndAggregatePackages)
{
    KYRRegPack plain(KYRRegPackSetup{"Peng-Robinson", "", {"METHANE", "PROPANE"}, {"P", "T", "LiquidDensity"}});
    EXPECT_TRUE(plain.Ready());
    EXPECT_EQ(plain.compoundCount, 2);
    // Pressure and temperature are found by their place in the requested list, here 0 and 1. In
    // the ids they appear as -1 and -2, apart from the positive number of a property such as the
    // liquid density.
    EXPECT_EQ(plain.pressureIndex, 0);
    EXPECT_EQ(plain.temperatureIndex, 1);
    EXPECT_EQ(plain.propertyIds, (std::vector<long>{-1, -2, 3}));
    for (long h : plain.objects) EXPECT_GT(h, 0);

    // With a vapour package the aggregate "<vapour> <package>" is asked for:
    // its second item is the package's own definition.
    const auto name = [](long handle) {
        char text[256] = {};
        long length = sizeof text, code = 0;
        TovGetPropertyPackageName(&handle, text, &length, &code);
        return std::string(text);
    };
    KYRRegPack aggregate(KYRRegPackSetup{"SRK", "Peng-Robinson", {"METHANE"}, {"P"}});
    ASSERT_TRUE(aggregate.Ready());
    EXPECT_EQ(name(aggregate.packageHandle), "Aggregate Pkg");
    EXPECT_NE(name(plain.packageHandle), "Aggregate Pkg");
    KYRRegPack missing(KYRRegPackSetup{"NoSuchPackage", "Peng-Robinson", {"METHANE"}, {"P"}});
    // A package that cannot be made leaves the object standing with a compound count of -12321, so
    // Ready has to be asked before anything is calculated.
    EXPECT_FALSE(missing.Ready());
    EXPECT_EQ(missing.compoundCount, -12321);
}

TEST_F(PackageRegression, PointCodesAndResiduals)
{
    KYRRegPack pack(KYRRegPackSetup{"Peng-Robinson", "", {"METHANE", "PROPANE"}, {"P", "T"}});
    ASSERT_TRUE(pack.Ready());
    pack.feed = {0.25, 0.75};
    // The bubble pressure is sought at 250 K, so the pressure goes in as -12321 and comes back in
    // the package.
    ASSERT_EQ(pack.CalculatePoint(6, 0, nullptr, 0, -12321.0, 250.0, 0.0, 0, nullptr), 1);
    const double bubble = pack.pressure;
    EXPECT_GT(bubble, 1000.0);
    EXPECT_NEAR(pack.temperature, 250.0, 1e-9);
    // Code 62 finds the same bubble pressure; the 1 before the last argument rejects a point with
    // a second liquid, which makes no difference as long as none appears.
    EXPECT_EQ(pack.CalculatePoint(62, 0, nullptr, 0, -12321.0, 250.0, 0.0, 1, nullptr), 1);  // no second liquid
    EXPECT_NEAR(pack.pressure, bubble, 1e-6);
    EXPECT_EQ(pack.CalculatePoint(44, 0, nullptr, 0, 100.0, 250.0, 0.0, 0, nullptr), 0);  // not a code
    // Composition stepping needs both bounds and both integers.
    const double bounds[2] = {0.01, 0.5};
    const int integers[2] = {0, 1};
    // The first call announces only one bound and the second asks for one step, so neither can
    // start the search and both answer 0.
    EXPECT_EQ(pack.CalculatePoint(50, 1, bounds, 2, 100.0, 250.0, 0.0, 0, integers), 0);
    EXPECT_EQ(pack.CalculatePoint(50, 2, bounds, 2, 100.0, 250.0, 0.0, 0, integers), 0);  // one step: no split

    // Type 0 gives ((3 - 1) / 2) squared = 1. Type 1, the relative form, answers 0 when the
    // measured value is 0. Type 2 compares logarithms: ln(exp(2)) - ln(1) = 2, divided by 2 and
    // squared, is 1, and a negative value without a logarithm gives 0. An unknown type gives 0 as
    // well.
    const struct {
        int type;
        double c, e, u, expected;
    } cases[] = {{0, 3, 1, 2, 1.0},   {1, 3, 1, 2, 1.0},     {1, 3, 0, 2, 0.0}, {2, std::exp(2.0), 1, 2, 1.0},
                 {2, -1, 1, 1, 0.0},  {7, 3, 1, 2, 0.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SquaredResidual(c.type, c.c, c.e, c.u), c.expected) << c.type;
        EXPECT_DOUBLE_EQ(WeightedSquaredResidual(c.type, c.c, c.e, c.u, 100.0), 100.0 * c.expected) << c.type;
    }
    double zero[2] = {0.0, 0.0}, some[3] = {1.0, 1.0, 2.0};
    // Fractions that add up to 0 are left as they are, which avoids a division by zero; 1, 1, 2
    // becomes 0.25, 0.25, 0.5.
    NormalizeFractions(2, zero);
    NormalizeFractions(3, some);
    EXPECT_EQ(zero[0], 0.0);
    EXPECT_DOUBLE_EQ(some[2], 0.5);
}

// Water and hexane split into two liquids under Peng-Robinson: at 3000 kPa
// the dew-temperature flash finds no point from 400 K, so code 61 searches
// with temperature-pressure flashes; code 62 meets a second liquid.
TEST_F(PackageRegression, BoundarySearchAndSecondLiquid)
{
    KYRRegPack pack(KYRRegPackSetup{"Peng-Robinson", "", {"WATER", "N-HEXANE"}, {"P", "T"}});
    ASSERT_TRUE(pack.Ready());
    constexpr double kPressure = 3000.0, kStart = 400.0;
    // Flashes at the fixed pressure and the given temperature. The feed is set anew each time, so
    // the answer does not depend on the calculation before it.
    const auto phasesAt = [&](double t) {
        pack.feed = {0.5, 0.5};
        EXPECT_EQ(pack.CalculatePoint(0, 0, nullptr, 0, kPressure, t, 1.0, 0, nullptr), 1) << t;
        return pack.PhaseCount();
    };
    pack.feed = {0.5, 0.5};
    ASSERT_EQ(pack.CalculatePoint(3, 0, nullptr, 0, kPressure, kStart, 1.0, 0, nullptr), 0);
    // The upward search needs a start inside the two-phase region; otherwise there would be no
    // boundary above to find.
    ASSERT_GE(phasesAt(kStart), 2);

    pack.feed = {0.5, 0.5};
    ASSERT_EQ(pack.CalculatePoint(61, 0, nullptr, 0, kPressure, kStart, 1.0, 0, nullptr), 1);
    const double boundary = pack.temperature;
    EXPECT_EQ(pack.PhaseCount(), 1);  // the last flash ran at the single-phase temperature
    // Upwards in 10 K steps: every step up to the boundary is two-phase, the
    // next one single-phase; bisection then closes the gap to 1e-4 K.
    const double lastTwoPhase = kStart + 10.0 * std::floor((boundary - kStart) / 10.0);
    EXPECT_GT(lastTwoPhase, kStart);
    for (double t = kStart; t <= lastTwoPhase; t += 10.0) EXPECT_GE(phasesAt(t), 2) << t;
    EXPECT_EQ(phasesAt(lastTwoPhase + 10.0), 1);
    // These two flashes pin the answer down: two phases at 1e-4 K below it and one phase at it, so
    // the upper end of the last interval is returned.
    EXPECT_GE(phasesAt(boundary - 1e-4), 2);
    EXPECT_EQ(phasesAt(boundary), 1);

    // The bubble pressure at 300 K brings a second liquid: accepted unless
    // the point asks for it to be rejected.
    pack.feed = {0.5, 0.5};
    ASSERT_EQ(pack.CalculatePoint(62, 0, nullptr, 0, -12321.0, 300.0, 0.0, 0, nullptr), 1);
    // Entry 2 is the share of the second liquid, so the accepted point really has one.
    EXPECT_GT(pack.phaseFractions[2], 0.0);
    EXPECT_EQ(pack.CalculatePoint(62, 0, nullptr, 0, -12321.0, 300.0, 0.0, 1, nullptr), 0);
}

TEST_F(PackageRegression, PreparationExcludesPointsAndPicksTheObjective)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    KYRDataSet& d = Data(set, {"Temperature", "Pressure", "molefractionV"});
    // Point 1 falls out at 9.5 K, point 2 for its negative fraction, and point 4 has zero pressure
    // as well as a zero temperature uncertainty. Point 3 stays in use although its fractions add
    // up to 1.5, so the sum alone excludes nothing.
    d.MixturePoint = {"250 1000 0.5 0.5", "9.5 1000 0.5 0.5", "250 1000 -0.001 1.001", "250 1000 0.8 0.7",
                      "250 0 0.5 0.5"};
    d.MixturePointUncertainty = {"0.1 1 0.01 0.01", "0.1 1 0.01 0.01", "0.1 1 0.01 0.01", "0.1 1 0.01 0.01",
                                 "0 1 0.01 0.01"};
    d.ObjectiveFunction = "MinimizePX";
    d.modifier = "relative";
    d.phase = "vapour";
    d.Prepare();
    EXPECT_EQ(d.usePoint, (std::vector<uint8_t>{1, 0, 0, 1, 0}));
    EXPECT_DOUBLE_EQ(d.temperature[1], 9.5);  // kept in the arrays
    ASSERT_NE(d.objective, nullptr);
    // The modifier relative selects residual type 1 and the vapour phase sets the flag to 0, the
    // number that phase has in the property calls too.
    EXPECT_EQ(d.objective->residualType, 1);
    EXPECT_EQ(d.objective->phaseFlag, 0);
    EXPECT_EQ(d.kind, "TPY");

    d.ObjectiveFunction = "MinimizeNothingKnown";
    d.CreateObjectiveFunction();
    // An unknown name removes the objective created before, so no data set goes on with the old
    // one.
    EXPECT_EQ(d.objective, nullptr);

    // Unequal row counts stop before the arrays; an unknown name before the rows.
    KYRDataSet& uneven = Data(set, {"Temperature"});
    uneven.MixturePoint = {"250", "260"};
    uneven.MixturePointUncertainty = {"1"};
    uneven.Prepare();
    // The flags are still empty because Prepare gave up before filling any array. For the whole
    // property set this becomes the answer -101 together with a message.
    EXPECT_TRUE(uneven.usePoint.empty());
    std::vector<std::string> messages;
    EXPECT_EQ(set.PrepareDataSets(messages), -101);
    EXPECT_EQ(messages, std::vector<std::string>{"ERROR : The number of points and uncertainties are different."});
}

TEST_F(PackageRegression, GasPartialPressureFilter)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    KYRDataSet& d = Data(set, {"Temperature", "PartialPressureGas"});
    // Only active gases have a column in this field, so each row is a temperature and one
    // pressure, that of propane.
    d.ActiveGasVector = {"PROPANE"};
    d.MixturePoint = {"300 5", "300 -12321", "300 20"};
    d.MixturePointUncertainty = {"1 1", "1 1", "1 1"};
    // The filter has a lower limit of 10 and no upper one, as -12321 stands for no limit. The
    // compound is found although its name is written in lower case.
    d.filters.push_back({"PartialPressureGas", "propane", 10.0, -12321.0});
    d.Prepare();
    // 5 lies below the limit and 20 above it. The missing value in between is not judged and
    // passes, while an index beyond the last row answers false.
    EXPECT_FALSE(d.PassesFilters(0));
    EXPECT_TRUE(d.PassesFilters(1));
    EXPECT_TRUE(d.PassesFilters(2));
    EXPECT_FALSE(d.PassesFilters(7));
}

TEST_F(PackageRegression, MatricesClearedFixedAndRead)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    MakePackage(set);
    set.propertyTargets = {"VLE", "HE", kMatrix};
    set.SetUpKijMatrices();
    // VLE and HE reach the package's own matrix, which the third target names
    // directly: one entry, one count.
    ASSERT_EQ(set.targetMatrices, std::vector<std::string>{kMatrix});
    // Of several targets that lead to the same matrix the first one stays, so targets and matrices
    // keep matching by position.
    EXPECT_EQ(set.propertyTargets, std::vector<std::string>{"VLE"});
    EXPECT_EQ(set.parametersPerMatrix[0], 3);

    long handle = set.regPack->packageHandle, code = 0;
    // Filling all twelve coefficients with 1 first makes the clearing visible; coefficients that
    // were 0 already would prove nothing.
    for (long i = 0; i < 2; ++i)
        for (long j = 0; j < 2; ++j)
            for (long k = 0; k < 3; ++k) {
                const double one = 1.0;
                TovLetBinaryCoeff(&handle, kMatrix, &i, &j, &k, &one, &code);
            }
    set.clearedProperties = {kMatrix};
    auto fixed = Variable(kMatrix, 0, 1, 0.0);
    // A fixed variable is written with its final value; the initial 0.0 given above plays no part.
    fixed->finalValue = 0.03;
    fixed->symmetric = true;
    fixed->k = 1;
    set.fixedValues.push_back(std::move(fixed));
    set.variables.push_back(Variable(kMatrix, 0, 1, -12321.0));
    set.variables.push_back(Variable("NoSuchKind", 0, 1, 0.2));
    set.variables.back()->name = "stray";
    // The variables were added after the first call, so the set-up is repeated before the fix-up
    // relies on it.
    set.SetUpKijMatrices();
    set.FixUpKijMatrices();
    // All 12 coefficients of the 3-pane matrix are cleared; the symmetric
    // fixed value is then written at (0, 1) and (1, 0) of pane 1.
    for (long i = 0; i < 2; ++i)
        for (long j = 0; j < 2; ++j)
            for (long k = 0; k < 3; ++k) {
                const bool isFixed = k == 1 && i != j;
                EXPECT_DOUBLE_EQ(Pair(set, i, j, k), isFixed ? 0.03 : 0.0) << i << j << k;
            }
    // The start is read after the clearing; read earlier it would have been the 1 written above.
    EXPECT_EQ(set.variables[0]->initialValue, 0.0);  // read from the cleared package
    // Only the variable with a matrix is fitted. The list decides how many values an optimiser has
    // to supply, so the stray one must not take a place in it.
    ASSERT_EQ(set.fittedVariables.size(), 1u);
    EXPECT_NE(set.regressionNotes.find("\nVariable stray has no interaction matrix in this package and is ignored"),
              std::string::npos);
}

TEST_F(PackageRegression, PureCompoundVariableKeepsTheCompoundInPlace)
{
    KYRPropertySet& set = Set({"METHANE", "ETHANE", "PROPANE", "NITROGEN"});
    MakePackage(set);
    set.propertyTargets = {"Pure"};
    // For a pure compound property i is the position of the compound, 2 for propane, and the
    // variable's name says which of its properties is fitted.
    auto v = Variable("Pure", 2, 0, 380.0);
    v->name = "CriticalTemperature";
    set.variables.push_back(std::move(v));
    set.SetUpKijMatrices();
    const double values[1] = {371.5};
    // Values are applied again for every trial of a fit, so a second pass must neither add a
    // compound nor move one: the count stays 4.
    for (int pass = 0; pass < 2; ++pass) {
        set.ApplyParameterValues(values);
        long handle = set.regPack->packageHandle, count = 0, code = 0, index = 2, one = 1;
        TovGetSelectedCompoundCount(&handle, &count, &code);
        EXPECT_EQ(count, 4);
        double tc = 0.0;
        TovSelectedCompoundDoubleProperty(&handle, &index, "CriticalTemperature", &tc, &one, &code);
        EXPECT_DOUBLE_EQ(tc, 371.5);
        // The molecular weight identifies the compound: 44.1 is propane, whereas ethane has about
        // 30 and nitrogen 28. The critical temperature alone would not tell whether it was written
        // to the right one.
        double mw = 0.0;
        TovSelectedCompoundDoubleProperty(&handle, &index, "MolecularWeight", &mw, &one, &code);
        EXPECT_NEAR(mw, 44.1, 0.1);  // still propane at position 2
    }
}

TEST_F(PackageRegression, OptimiserStartsAndResultsAreScaled)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    set.propertyTargets = {kMatrix};
    auto v = Variable(kMatrix, 0, 1, 0.5);
    // The optimiser works on value divided by factor, so the start of 0.5 appears as 0.050 in the
    // first trace line and the bounds 0 to 1 become 0 to 0.1.
    v->normalizationFactor = 10.0;
    v->minimum = 0.0;
    v->maximum = 1.0;
    v->activeConstraint = true;
    set.variables.push_back(std::move(v));
    KYRDataSet& d = Data(set, {"Temperature", "Pressure", "molefractionL1"});
    d.MixturePoint = {"250 3600 0.25 0.75"};
    d.MixturePointUncertainty = {"0.1 10 0.01 0.01"};
    d.ObjectiveFunction = "MinimizePX";
    set.MaximumNumberOfIterations = 3;
    // No package was made beforehand; the run creates it from the names in the property set and
    // prepares the data itself.
    set.RunOptimizerRegression();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace[0].rfind("\nMinimizePX  0.050 ", 0), 0u) << trace[0];
    EXPECT_GT(set.FunctionEvaluations, 0);
    EXPECT_GE(set.Iterations, 0);
    // The final value is the best normalised value scaled back.
    const double best = set.variables[0]->finalValue / 10.0;
    // Read from the package to show that it is left with the fitted value and not with that of
    // some other trial.
    EXPECT_DOUBLE_EQ(Pair(set, 0, 1), 10.0 * best);

    // The bounds 0..1 reach the optimiser normalised: the Box complex draws
    // and moves every trial inside [0, 0.1].
    set.OptimizationMethod = "Box";
    trace.clear();
    set.RunOptimizerRegression();
    ASSERT_FALSE(trace.empty());
    for (const std::string& line : trace) {
        // The first number after the function name is the trial value of the only variable, still
        // normalised.
        const double trial = std::strtod(line.c_str() + std::string("\nMinimizePX").size(), nullptr);
        EXPECT_GE(trial, 0.0) << line;
        EXPECT_LE(trial, 0.1) << line;
    }
    set.OptimizationMethod = "NelderMead";

    // Without iterations the start is handed back as the result, and the counters of the earlier
    // run are reset instead of being kept.
    set.MaximumNumberOfIterations = 0;
    set.RunOptimizerRegression();
    EXPECT_EQ(set.variables[0]->finalValue, set.variables[0]->initialValue);
    EXPECT_EQ(set.FunctionMininum, 0.0);
    EXPECT_EQ(set.FunctionEvaluations, 0);

    KYRPropertySet& empty = Set({"METHANE", "PROPANE"});
    // A set without variables has nothing to fit and finishes with zeros in the same way.
    empty.RunOptimizerRegression();
    EXPECT_EQ(empty.FunctionMininum, 0.0);
    EXPECT_EQ(empty.FunctionEvaluations, 0);
    EXPECT_EQ(empty.Iterations, 0);

    KYRPropertySet& odd = Set({"METHANE", "PROPANE"});
    odd.OptimizationMethod = "Simplex";
    odd.RunOptimizerRegression();
    // The method name is checked before the package is made, so a misspelt one costs no set-up.
    EXPECT_EQ(odd.regPack, nullptr);
    EXPECT_NE(regressionCase.message.find("Unknown optimization method \"Simplex\""), std::string::npos);
    KYRPropertySet& none = Set({"METHANE", "PROPANE"});
    none.vapourPackages.clear();
    none.RunOptimizerRegression();
    EXPECT_NE(regressionCase.message.find("TargetKYRThermo is missing"), std::string::npos);
}

// A data set objective with a fixed answer.
class Constant : public KYRObjectiveFunction {
public:
    explicit Constant(double v) : v_(v) {}
    // An override of one Evaluate hides the other overloads of the base class, which the
    // using-declaration makes visible again.
    double Evaluate(const double*) override { return v_; }
    using KYRObjectiveFunction::Evaluate;

private:
    double v_;
};

TEST_F(PackageRegression, ObjectiveFrameAndTotal)
{
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    MakePackage(set);
    KYRDataSet& d = Data(set, {"Temperature", "Pressure", "molefractionL1", "molefractionV"});
    d.MixturePoint = {"250 3600 0.25 0.75 0.9 0.1", "900 3600 0.25 0.75 0.9 0.1"};
    d.MixturePointUncertainty = {"0.1 10 0.01 0.01 0.01 0.01", "0.1 10 0.01 0.01 0.01 0.01"};
    d.ObjectiveFunction = "MinimizePX";
    // A failed flash then adds nothing to the sum, so the point at 900 K affects the result
    // through the divisor alone.
    d.penalizeUnconverged = false;
    d.Prepare();
    ASSERT_NE(d.objective, nullptr);
    // The cast selects the overload for a plain array, since a bare nullptr does not say which one
    // is meant.
    const double both = d.objective->Evaluate(static_cast<const double*>(nullptr));  // 900 K has no bubble point
    d.usePoint[1] = 0;
    const double first = d.objective->Evaluate(static_cast<const double*>(nullptr));
    EXPECT_GT(first, 0.0);
    // With one used point the divisor is 1 and with two it is 4. As the second point contributes
    // nothing, the result with both is exactly a quarter of the first.
    EXPECT_NEAR(both, first / 4.0, 1e-9 * first);  // the failure keeps its place in the divisor

    // The composition term of two compounds is divided by 4.
    KYRRegPack& pack = *set.regPack;
    d.ObjectiveFunction = "MinimizePYX";
    d.CreateObjectiveFunction();
    const double withY = d.objective->Evaluate(static_cast<const double*>(nullptr));
    double term = 0.0;
    // The package still holds the vapour of the last flash, which belongs to the only point in
    // use, so the term can be recalculated here with the measured fractions and their uncertainty
    // of 0.01.
    for (int j = 0; j < 2; ++j) term += SquaredResidual(0, pack.vapour[j], d.vapourFractions[0][j], 0.01);
    EXPECT_NEAR(withY - first, term / 4.0, 1e-9 * withY);

    d.usePoint = {0, 0};
    trace.clear();
    // With all points excluded the objective answers 0 and does not divide by their number. The
    // line is still traced, under a label that differs from the name the objective was chosen by.
    EXPECT_EQ(d.objective->Evaluate(static_cast<const double*>(nullptr)), 0.0);
    EXPECT_EQ(trace, std::vector<std::string>{"\nMinimizePandY  0.00000"});

    KYRPropertySet& totals = Set({"METHANE", "PROPANE"});
    for (double w : {1.0, 3.0, 0.0}) Data(totals, {}).Weight = w;
    totals.dataSets[0]->objective = std::make_unique<Constant>(2.0);
    totals.dataSets[1]->objective = std::make_unique<Constant>(4.0);
    totals.dataSets[2]->objective = std::make_unique<Constant>(1e6);
    // The data sets were not prepared, so the count is set by hand; the total runs over this
    // number and not over the length of the vector.
    totals.dataSetCount = 3;
    KYRRegPackTotalObjectiveFunction total(totals);
    trace.clear();
    // The weighted mean is (1 x 2 + 3 x 4 + 0 x 1e6) / (1 + 3) = 14 / 4 = 3.5. A weight of 0 takes
    // a data set out completely, however large its value.
    EXPECT_DOUBLE_EQ(total.Evaluate(static_cast<const double*>(nullptr)), 3.5);
    EXPECT_EQ(trace, std::vector<std::string>{"\nTotal objective function ssq =      3.50000000000000"});
    totals.dataSetCount = 1;
    trace.clear();
    // A single data set gives its own value and writes no line for the total.
    EXPECT_DOUBLE_EQ(total.Evaluate(static_cast<const double*>(nullptr)), 2.0);
    EXPECT_TRUE(trace.empty());

    // The first list switches the bounds on or off for each variable. The second variable has
    // none, so its 5.0 is accepted, and the first may lie exactly on its bound of 1.0.
    MinMaxConstraint bounds({1, 0}, {0.0, 0.0}, {1.0, 1.0});
    const double at[2] = {1.0, 5.0}, below[2] = {-0.1, 5.0};
    EXPECT_EQ(bounds.IsViolated(0, at), 0);
    EXPECT_EQ(bounds.IsViolated(1, at), 0);
    EXPECT_NE(bounds.IsViolated(0, below), 0);
}

TEST_F(PackageRegression, ExperimentKindsAndSummaries)
{
    regressionCase.ReportStyle = "xml";
    KYRPropertySet& set = Set({"METHANE", "PROPANE"});
    MakePackage(set);
    KYRDataSet& d = Data(set, {"Temperature", "Pressure", "molefractionL1", "molefractionV"});
    // Both points share the pressure of 3000 while the temperature changes, which makes the data a
    // TXY set.
    d.MixturePoint = {"250 3000 0.2 0.8 0.9 0.1", "240 3000 0.3 0.7 0.9 0.1"};
    d.MixturePointUncertainty = {"0.1 10 0.01 0.01 0.01 0.01", "0.1 10 0.01 0.01 0.01 0.01"};
    d.ObjectiveFunction = "MinimizeTPXY";
    d.Prepare();
    EXPECT_EQ(d.kind, "TPXY");
    EXPECT_EQ(d.VleSubtype(), "TXY");
    d.CalculateExperiments();
    const std::string& out = d.pointOutputText;
    EXPECT_NE(out.find("<Section Name=\"Analysis-T\" StartingPoint=\"2\" EndingPoint=\"106\""), std::string::npos);
    EXPECT_NE(out.find("<TBubbleExp>2.5000000e+002</TBubbleExp>"), std::string::npos);
    EXPECT_NE(out.find("<TDewExp>2.4000000e+002</TDewExp>"), std::string::npos);
    EXPECT_NE(d.summaryText.find("<NumberOfBubblePressureFlashFailures>0</NumberOfBubblePressureFlashFailures>"),
              std::string::npos);

    KYRDataSet& one = Data(set, {"Temperature", "Pressure", "molefractionL1", "molefractionV"});
    one.MixturePoint = {"250 3000 0.2 0.8 0.9 0.1"};
    one.MixturePointUncertainty = {"0.1 10 0.01 0.01 0.01 0.01"};
    one.Prepare();
    // A single point cannot show which quantity varies; it is treated as TXY as well.
    EXPECT_EQ(one.VleSubtype(), "TXY");

    // No bubble point above the critical temperatures of both.
    KYRDataSet& hot = Data(set, {"Temperature", "Pressure", "molefractionL1", "molefractionV"});
    hot.MixturePoint = {"900 3000 0.2 0.8 0.9 0.1", "950 3100 0.3 0.7 0.9 0.1", "1000 3200 0.3 0.7 0.9 0.1"};
    hot.MixturePointUncertainty = std::vector<std::string>(3, "0.1 10 0.01 0.01 0.01 0.01");
    hot.Prepare();
    hot.usePoint[2] = 0;  // excluded, yet counted among the failures
    hot.CalculateExperiments();
    EXPECT_NE(hot.summaryText.find("<AEP>-1.2321000e+004</AEP> <ADP>-1.2321000e+004</ADP>"), std::string::npos);
    EXPECT_NE(hot.summaryText.find("<AAEP>-1.2321000e+004</AAEP> <AADP>-1.2321000e+004</AADP>"), std::string::npos);
    EXPECT_NE(hot.summaryText.find(" <AADY>-1.2321000e+004</AADY>"), std::string::npos);
    EXPECT_NE(hot.summaryText.find("<NumberOfBubblePressureFlashFailures>3</NumberOfBubblePressureFlashFailures>"),
              std::string::npos);
    // Asking a point for a quantity it does not hold gives the missing value, not an error.
    EXPECT_EQ(PointValue(KYRPoint{{"x", 1.0}}, "y"), -12321.0);
}

TEST_F(PackageRegression, ReportSectionsBeforeAnyRun)
{
    for (const char* style : {"xml", "text"}) {
        regressionCase.ReportStyle = style;
        // A new set for each style, because the report text is collected in the set and would
        // otherwise still contain the other style.
        KYRPropertySet& set = Set({"METHANE", "PROPANE"});
        AppendRegressionReport(set);
        const std::string& r = set.reportText;
        // Without a run there are no variables to list, so both headings are absent, while the
        // function minimum is written with its missing value.
        EXPECT_EQ(r.find("OptimizedVariables"), std::string::npos) << style;
        EXPECT_EQ(r.find("Manipulated Variables"), std::string::npos) << style;
        if (std::string(style) == "xml") {
            EXPECT_NE(r.find("   <Optimization>\n      <FunctionMininum>-1.2321000e+004</FunctionMininum>"),
                      std::string::npos);
        } else {
            EXPECT_NE(r.find("\nFunction Minimum        = -1.23210e+004"), std::string::npos) << r;
        }
    }
}

}  // namespace
