// Correlations, their least-squares fit and the correlation report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "models/water/IAPWSIF97.h"
#include "regression/FitCorrelation.h"
#include "regression/KYRCorrelationModel.h"
#include "regression/KYRLeastSquares.h"
#include "regression/KYRRegressionCase.h"
#include "regression/KYRRegressionRun.h"
#include "regression/RegressionText.h"

namespace {

using tov::regression::Format;
using tov::regression::RealText;

// A regression case holding one property set, built in code in place of a parsed file. The case
// owns the set through a unique_ptr and `set` is a plain pointer to it, so it is valid just as
// long as `regressionCase` lives.
struct Fixture {
    KYRRegressionCase regressionCase;
    KYRPropertySet* set;
    explicit Fixture(const std::string& function, int ncoefficient = -12321, double xQuotient = 1.0)
    {
        regressionCase.propertySets.push_back(std::make_unique<KYRPropertySet>(&regressionCase));
        set = regressionCase.propertySets.back().get();
        set->Function = function;
        set->ncoefficient = ncoefficient;
        set->XQuotient = xQuotient;
        set->components = {"WATER"};
    }
    // The returned reference survives later calls: the vector holds pointers, so growing it does
    // not move the data sets themselves.
    KYRDataSet& AddDataSet(double weight = 1.0)
    {
        set->dataSets.push_back(std::make_unique<KYRDataSet>(set));
        set->dataSets.back()->Weight = weight;
        return *set->dataSets.back();
    }
    static void AddPoint(KYRDataSet& data, const std::vector<KYRPointValue>& values)
    {
        data.points.push_back(std::make_unique<KYRPoint>(values));
    }
};

TEST(CorrelationModel, NamesCountsAndEquationTexts)
{
    // Here `count` is what the model uses and `storedCount` what the set holds afterwards. Antoine
    // asked for 7 is capped at 5 terms while the set keeps 7; given -12321 it takes all 5 and
    // writes 5 back. Rackett and Watson have two coefficients whatever was asked and leave the
    // stored number alone.
    struct Case {
        const char* function;
        int ncoefficient;
        const char* equation;
        int count;
        int storedCount;  // the property set's ncoefficient afterwards
    } cases[] = {
        {"KYRAntoine", 3, "logY = A + B/X + ClogX", 3, 3},
        {"KYRAntoine", 7, "logY = A + B/X + ClogX + DX + EX^2", 5, 7},
        {"KYRAntoine", -12321, "logY = A + B/X + ClogX + DX + EX^2", 5, 5},
        {"KYRAntoineLn", 4, "lnY = A + B/X + ClnX + DX", 4, 4},
        {"KYRPolynomial", -12321, "Y = c0 + c1X", 2, 2},
        {"KYRPolynomial", 4, "Y = c0 + c1X + c2X^2 + c3X^3", 4, 4},
        {"KYRPolynomial", 0, "Y = ", 0, 0},
        {"KYRRackett", 9, "Y = A * B ^ [-(1 - X / 6.47100e+002) ^ (2.0 / 7.0)]", 2, 9},
        {"KYRWatson", -12321, "Y = A * (1 - X / 6.47100e+002) ^ B", 2, -12321},
    };
    for (const Case& c : cases) {
        // The quotient 647.1 turns up in the Rackett and Watson texts as 6.47100e+002, with a
        // three-digit exponent.
        Fixture f(c.function, c.ncoefficient, 647.1);
        const auto model = BuildCorrelationModel(*f.set);
        ASSERT_NE(model, nullptr) << c.function;
        EXPECT_EQ(model->equation, c.equation) << c.function;
        EXPECT_EQ(model->coefficientCount, c.count) << c.function;
        EXPECT_EQ(model->initialValues, std::vector<double>(c.count, 0.0));
        EXPECT_EQ(f.set->ncoefficient, c.storedCount) << c.function;
        // Rackett and Watson count as linear too, because taking logarithms turns each into a
        // constant plus a coefficient times one basis term.
        EXPECT_TRUE(model->function->linear);
        EXPECT_EQ(model->owner, f.set);
    }
    // Names are matched exactly: a different case, a trailing blank, a missing prefix or an empty
    // name gives a null model, so callers have to check the result.
    for (const char* unknown : {"kyrantoine", "KYRAntoine ", "Antoine", ""}) {
        Fixture f(unknown);
        EXPECT_EQ(BuildCorrelationModel(*f.set), nullptr) << unknown;
    }
}

TEST(CorrelationModel, TransformsAndWeights)
{
    KYRAntoine antoine;
    EXPECT_DOUBLE_EQ(antoine.InverseTransformY(2.0), 100.0);
    // The logarithm of zero would be minus infinity, which would spoil every sum in a fit. The
    // transform gives a finite value instead, as if ln y were -150, or about -65.14 in base 10.
    EXPECT_DOUBLE_EQ(antoine.TransformY(0.0), -150.0 / std::log(10.0));
    EXPECT_EQ(antoine.WeightFromUncertainty(0.0, 0.5), 0.0);  // y = 0 weighs nothing
    // 1 / (u / y / ln 10)^2 and back.
    const double w = antoine.WeightFromUncertainty(50.0, 0.5);
    // An uncertainty of 0.5 at y = 50 is 0.01 relative, or 0.0043429 in log10 units; one over its
    // square is about 53019.
    EXPECT_NEAR(w, std::pow(50.0 * 2.302585093 / 0.5, 2), 1e-6);
    EXPECT_NEAR(antoine.UncertaintyFromWeight(50.0, w), 0.5, 1e-12);
    EXPECT_TRUE(std::isinf(antoine.UncertaintyFromWeight(50.0, -1.0)));
    // Antoine's terms have indices 0 to 4, so 5 is one past the end and yields the marker value.
    EXPECT_EQ(antoine.BasisTerm(300.0, 5), -12321.0);

    KYRRackett rackett;
    rackett.referenceX = 600.0;
    // Above X0 the base 1 - X/X0 is negative and its 2/7 power would be NaN. EXPECT_EQ treats -0.0
    // and 0.0 as equal, so the sign of the zero is not checked.
    EXPECT_EQ(rackett.BasisTerm(650.0, 1), -0.0);  // past X0 the term vanishes
    const std::vector<double> basis = {1.0, rackett.BasisTerm(450.0, 1)};
    // The round trip runs through 1 - 450/600 = 0.25: the term holds 0.25 to the power 2/7, and
    // undoing that power gives back 600 * (1 - 0.25) = 450.
    EXPECT_NEAR(rackett.InputFromBasis(basis), 450.0, 1e-9);
    KYRWatson watson;
    watson.referenceX = 600.0;
    EXPECT_NEAR(watson.InputFromBasis({1.0, watson.BasisTerm(450.0, 1)}), 450.0, 1e-9);
    watson.AddVariable("A", 0, 0.0, 0, 0);
    watson.AddVariable("B", 1, 0.0, 0, 0);
    // The third variable makes index 2 valid in the variable list, so the marker expected below
    // comes from Watson having just two terms, not from a short list.
    watson.AddVariable("C", 2, 0.0, 0, 0);
    EXPECT_EQ(watson.CoefficientDerivative(0, 2, watson.variables, {1, 2, 3}), -12321.0);
}

TEST(KYRFunction, LinearEvaluationUsesTheCoefficientsPassed)
{
    KYRPolynomial p;
    p.AddVariable("c0", 0, 10.0, 0, 0);
    p.AddVariable("c1", 1, 20.0, 0, 0);
    const std::vector<double> basis = {1.0, 3.0};
    const double coefficients[] = {1.0, 2.0};
    // Each of the three overloads takes its coefficients from another place: the array gives 1 + 2
    // * 3 = 7, the edited copy -1 + 0.5 * 3 = 0.5, and the function's own variables 10 + 20 * 3 =
    // 70.
    EXPECT_DOUBLE_EQ(p.Evaluate(0, coefficients, basis), 7.0);
    std::vector<KYRVariable> v = p.variables;
    v[0].value = -1.0;
    v[1].value = 0.5;
    EXPECT_DOUBLE_EQ(p.Evaluate(0, v, basis), 0.5);
    EXPECT_DOUBLE_EQ(p.Evaluate(0, basis), 70.0);
    EXPECT_EQ(p.variables[0].value, 10.0);  // own values untouched
    EXPECT_EQ(p.CoefficientDerivative(0, 2, basis), -12321.0);
    EXPECT_EQ(p.GetCovariance(0, 0), -12321.0);  // before any fit
}

// A non-linear model to exercise the numerical derivatives: y = p0^2 x.
class Square : public KYRFunction {
public:
    using KYRFunction::Evaluate;
    // Overriding one Evaluate hides the inherited overloads of that name, which is why the
    // using-declaration above is needed. The result is quadratic in p[0] but linear in the input
    // b[0].
    double Evaluate(int, const double* p, const Basis& b) override { return p[0] * p[0] * b[0]; }
    double PredictionUncertainty(const Basis&) override { return 0.0; }
    double InputFromBasis(const Basis& b) override { return b[0]; }
};

TEST(KYRFunction, BoundedCentralDifferences)
{
    // The step is 1e-4 of the value, or 1e-4 itself at zero, where a relative step would divide by
    // zero. A central difference of p^2 is exactly 2p, while a forward one gives 2p + h: at p = 3,
    // h = 3e-4 and the result is 6.0003. A lower bound of 2.99999 is nearer than h, so it blocks
    // the backward step as well.
    struct Case {
        double p0;
        bool hasLower;
        double lower;
        bool hasUpper;
        double upper;
        double expected;
    } cases[] = {
        {3.0, false, 0, false, 0, 6.0},                            // central: exact for a square
        {0.0, false, 0, false, 0, 0.0},                            // steps of 1e-4 at zero
        {3.0, true, 3.0, false, 0, 2 * 3.0 + 3e-4},                // lower bound blocks: forward
        {3.0, false, 0, true, 3.0, -12321.0},                      // upper bound blocks
        {3.0, true, 2.99999, false, 0, 2 * 3.0 + 3e-4},            // within a step counts as blocking
    };
    for (const Case& c : cases) {
        Square f;
        f.AddVariable("p", 0, c.p0, c.lower, c.upper);
        // A bound counts only when its flag is set. In the first row the upper value 0 lies below
        // p0 = 3 and still must not restrict the step.
        f.variables[0].hasLowerBound = c.hasLower;
        f.variables[0].hasUpperBound = c.hasUpper;
        const double p[] = {c.p0};
        const double d = f.CoefficientDerivative(0, 0, p, {1.0});
        if (c.expected == -12321.0)
            EXPECT_EQ(d, -12321.0);
        else
            EXPECT_NEAR(d, c.expected, 1e-7) << c.p0 << " " << c.lower;
        // The derivative is found by trying shifted values, and none of them may remain in the
        // function's own variables.
        EXPECT_EQ(f.variables[0].value, c.p0);
        EXPECT_NEAR(f.CoefficientDerivative(0, 0, f.variables, {1.0}), d, 1e-7);
    }
    Square f;
    f.AddVariable("p", 0, 2.0, 0, 0);
    // With p0 = 2 the model is y = 4x, so the slope in x is 4 at any input. Index 1 in the next
    // two checks is past the single input and the single variable.
    EXPECT_NEAR(f.InputDerivative(0, 0, {5.0}), 4.0, 1e-9);
    EXPECT_EQ(f.InputDerivative(0, 1, {5.0}), -12321.0);
    EXPECT_EQ(f.CoefficientDerivative(0, 1, f.variables, {5.0}), -12321.0);
}

// A straight line through three points with unit weights.
struct LineFit {
    // The solver is given the address of `line`, so `line` is declared first and destroyed last. A
    // copied LineFit would have a solver still tied to the original's line.
    KYRPolynomial line;
    KYRLeastSquares solver;
    bool solved = false;
    // With `fixFirst` the intercept is held at 2.0 and just the slope is fitted.
    explicit LineFit(const std::vector<std::pair<double, double>>& points, bool fixFirst = false)
    {
        line.AddVariable("c0", 0, fixFirst ? 2.0 : 0.0, 0, 0);
        line.AddVariable("c1", 1, 0.0, 0, 0);
        line.variables[0].fixed = fixFirst;
        FitDataSet set;
        for (const auto& [x, y] : points) set.AddPoint(1.0, {1.0, x}, y);
        line.fitDataSets.push_back(set);
        // Variables and data are complete before this call because the solver works on its own
        // copy of the variables. A successful Solve writes the result back to the function without
        // a separate Commit.
        solver.SetFunction(&line);
        solved = solver.Solve();
    }
};

TEST(KYRLeastSquares, OrdinaryLineAndCovariance)
{
    LineFit fit({{0, 1}, {1, 2.9}, {2, 5.2}});
    ASSERT_TRUE(fit.solved);
    // Normal matrix [[3, 3], [3, 5]]; slope 2.1, intercept 2.8 / 3.
    EXPECT_NEAR(fit.line.variables[0].value, 2.8 / 3, 1e-12);
    // The sums are n = 3, x = 3, x^2 = 5, y = 9.1 and xy = 13.3, so the slope is (3 * 13.3 - 3 *
    // 9.1) / 6 = 2.1 and the intercept (9.1 - 3 * 2.1) / 3.
    EXPECT_NEAR(fit.line.variables[1].value, 2.1, 1e-12);
    // The determinant is 3 * 5 - 3 * 3 = 6. The covariance is the plain inverse of the normal
    // matrix, not scaled by the scatter of the residuals.
    const double inverse[2][2] = {{5.0 / 6, -3.0 / 6}, {-3.0 / 6, 3.0 / 6}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(fit.line.GetCovariance(r, c), inverse[r][c], 1e-12);
    EXPECT_EQ(fit.line.GetCovariance(2, 0), -12321.0);
    EXPECT_EQ(fit.solver.FreeCount(), 2);
    // Residuals 1/15, -2/15, 1/15.
    EXPECT_NEAR(fit.solver.Evaluate(fit.line.variables), 6.0 / 225, 1e-12);
    const double p[] = {2.8 / 3, 2.1};
    EXPECT_NEAR(fit.solver.Evaluate(p), 6.0 / 225, 1e-12);
}

TEST(KYRLeastSquares, FixedCoefficientsAndRefusals)
{
    LineFit fixed({{1, 4}, {2, 6}, {3, 8}}, true);
    ASSERT_TRUE(fixed.solved);
    EXPECT_EQ(fixed.line.variables[0].value, 2.0);
    // With the intercept held at 2, the slope is the sum of x(y - 2) over the sum of x^2: (2 + 8 +
    // 18) / 14 = 2. Its variance is therefore 1/14.
    EXPECT_NEAR(fixed.line.variables[1].value, 2.0, 1e-12);
    EXPECT_NEAR(fixed.line.GetCovariance(1, 1), 1.0 / 14, 1e-12);
    // A fixed coefficient keeps its row and column in the covariance matrix, filled with zeros.
    // Indices stay those of the full variable list, and the marker is left for indices outside it.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(fixed.line.GetCovariance(0, k), 0.0);
        EXPECT_EQ(fixed.line.GetCovariance(k, 0), 0.0);
    }

    // Both at x = 0: the normal matrix is singular and nothing moves.
    LineFit singular({{0, 1}, {0, 2}});
    EXPECT_FALSE(singular.solved);
    EXPECT_EQ(singular.line.variables[1].value, 0.0);

    // One point cannot determine two free coefficients, so Solve refuses.
    LineFit tooFew({{0, 1}});
    EXPECT_FALSE(tooFew.solved);

    KYRPolynomial allFixed;
    allFixed.AddVariable("c0", 0, 5.0, 0, 0);
    allFixed.variables[0].fixed = 1;
    FitDataSet set;
    set.AddPoint(1.0, {1.0}, 3.0);
    allFixed.fitDataSets.push_back(set);
    KYRLeastSquares solver;
    solver.SetFunction(&allFixed);
    // With no free coefficient there is nothing to solve: Solve reports failure and the fixed
    // value stays.
    EXPECT_FALSE(solver.Solve());
    EXPECT_EQ(allFixed.variables[0].value, 5.0);

    // Commit takes the solver's values only into a function of the same size.
    KYRLeastSquares other;
    other.SetFunction(&fixed.line);
    other.Variables()[1].value = 9.0;
    other.Commit();
    EXPECT_EQ(fixed.line.variables[1].value, 9.0);
    // The solver now holds one variable against the function's two, so the whole Commit is ignored
    // and the 7.0 does not arrive.
    other.Variables().pop_back();
    other.Variables()[0].value = 7.0;
    other.Commit();
    EXPECT_EQ(fixed.line.variables[0].value, 2.0);
}

TEST(FitCorrelation, UncertaintiesWeightsAndSkippedPoints)
{
    Fixture f("KYRPolynomial");
    KYRDataSet& data = f.AddDataSet();
    Fixture::AddPoint(data, {{"x", 0}, {"y", 1}});                // uy missing: 1
    Fixture::AddPoint(data, {{"x", 1}, {"y", 3}, {"uy", 0.0}});   // uy 0: 1e-12
    Fixture::AddPoint(data, {{"x", 2}, {"y", 5}, {"uy", 0.5}});
    Fixture::AddPoint(data, {{"y", 7}});                          // no x: skipped
    KYRDataSet& doubled = f.AddDataSet(2.0);
    Fixture::AddPoint(doubled, {{"x", 3}, {"y", 7}, {"uy", 0.5}});
    f.AddDataSet();  // without points: still its own (empty) fit data set

    KYRCorrelationModel* model = FitCorrelation(*f.set);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->fittedCount, 2);
    const KYRFunction& fn = *model->function;
    ASSERT_EQ(fn.fitDataSets.size(), 3u);
    // These entries are in the units of the uncertainty, not 1/u^2, so a smaller number means a
    // stronger pull. The 1e-12 in place of a zero uy avoids a division by zero. In the second set
    // the data set's weight of 2 turns 0.5 into 0.25.
    EXPECT_EQ(fn.fitDataSets[0].weights, (std::vector<double>{1.0, 1e-12, 0.5}));
    EXPECT_EQ(fn.fitDataSets[1].weights, std::vector<double>{0.25});
    EXPECT_EQ(fn.fitDataSets[2].pointCount, 0);
    // Three usable points from the first set and one from the second; the point without x is not
    // counted. That leaves 4 - 2 = 2 degrees of freedom for q.
    EXPECT_EQ(f.set->pointCount, 4);
    EXPECT_EQ(f.set->parameterCount, 2);
    // A perfect line: chi-square 0, q 1.
    EXPECT_NEAR(f.set->chiSquared, 0.0, 1e-18);
    EXPECT_NEAR(f.set->q, 1.0, 1e-12);
    const std::string report = CorrelationReport(*model);
    EXPECT_NE(report.find("\nGoodness of fit is belieavable"), std::string::npos);
    // The first 28 characters are the 18 of the label and ten of the number, 2.00000000, so the
    // last decimals are not compared.
    EXPECT_NE(report.find(Format("\nCoefficient[1] = %19.12e", 2.0).substr(0, 28)), std::string::npos);
}

TEST(FitCorrelation, TooFewPointsFitOnlyWhatTheyCan)
{
    Fixture f("KYRAntoine", 5);
    KYRDataSet& data = f.AddDataSet();
    for (const double x : {300.0, 350.0, 400.0}) Fixture::AddPoint(data, {{"x", x}, {"y", x / 10}});
    KYRCorrelationModel* model = FitCorrelation(*f.set);
    ASSERT_NE(model, nullptr);
    // Five coefficients were asked for, but three points can fix at most three. The report still
    // states 5 and lists coefficients 0 to 2.
    EXPECT_EQ(model->function->VariableCount(), 3);
    EXPECT_EQ(f.set->parameterCount, 3);
    // No degrees of freedom: no reduced chi-square and no probability.
    EXPECT_EQ(f.set->reducedChiSquared, -12321.0);
    EXPECT_EQ(f.set->q, -12321.0);
    const std::string report = CorrelationReport(*model);
    EXPECT_NE(report.find("\nNumber of Coefficients : 5"), std::string::npos);
    EXPECT_NE(report.find("\nCoefficient[2] = "), std::string::npos);
    EXPECT_EQ(report.find("\nCoefficient[3] = "), std::string::npos);
    EXPECT_NE(report.find("\nModel or fitting procedure is not adequate"), std::string::npos);
    EXPECT_NE(report.find("\nDegrees of Freedom = 0"), std::string::npos);
}

TEST(FitCorrelation, RackettRecoversItsCoefficients)
{
    const double X0 = 600.0, A = 3.0, B = 2.0;
    Fixture f("KYRRackett", -12321, X0);
    KYRDataSet& data = f.AddDataSet();
    // The inputs stay below X0 = 600, where the Rackett term is defined. At x = 300 the term is
    // 0.5^(2/7) = 0.820, giving y = 3 * 2^-0.820, about 1.70.
    for (double x = 300.0; x <= 580.0; x += 20.0)
        Fixture::AddPoint(data, {{"x", x}, {"y", A * std::pow(B, -std::pow(1.0 - x / X0, 2.0 / 7.0))}, {"uy", 0.01}});
    KYRCorrelationModel* model = FitCorrelation(*f.set);
    ASSERT_NE(model, nullptr);
    // Coefficient gives A and B as they stand in the equation, although the linear fit works on
    // their logarithms.
    EXPECT_NEAR(model->function->Coefficient(0), A, 1e-8);
    EXPECT_NEAR(model->function->Coefficient(1), B, 1e-8);
}

TEST(FitCorrelation, ErrorTablesAndReportLayout)
{
    Fixture f("KYRPolynomial");
    KYRDataSet& data = f.AddDataSet();
    data.Name = "set";
    Fixture::AddPoint(data, {{"x", 1}, {"y", 0.0}});
    Fixture::AddPoint(data, {{"x", 2}, {"y", 1.1}});
    Fixture::AddPoint(data, {{"x", 3}, {"y", 1.9}});
    KYRCorrelationModel* model = FitCorrelation(*f.set);
    ASSERT_NE(model, nullptr);
    KYRFunction& fn = *model->function;
    // The report call is what fills `pointTables` and `summaryLines`, so it has to come before
    // they are read.
    const std::string report = CorrelationReport(*model);
    // y = 0 has no percentage columns but counts in the averages.
    ASSERT_EQ(fn.pointTables.size(), 1u);
    // A percentage of y = 0 would divide by zero, so dashes take its place. The count of 3 in the
    // summary lines still includes that point.
    EXPECT_NE(fn.pointTables[0].find("    ------      "), std::string::npos);
    ASSERT_EQ(fn.summaryLines.size(), 2u);
    EXPECT_EQ(fn.summaryLines[0].substr(0, 15), "\n   0        3 ");
    EXPECT_EQ(fn.summaryLines[1].substr(0, 14), "\nTotal       3");
    // Covariance block: n lines of n entries, each followed by a blank.
    const size_t at = report.find("\n\nModel Covariance Matrix\n");
    ASSERT_NE(at, std::string::npos);
    // The heading with its line breaks is 26 characters long, so this cuts out the first matrix
    // row up to its line end.
    const std::string row = report.substr(at + 26, report.find('\n', at + 26) - at - 26);
    EXPECT_EQ(row, RealText("%+12.5e", fn.GetCovariance(0, 0)) + " " + RealText("%+12.5e", fn.GetCovariance(0, 1)) + " ");
    EXPECT_NE(report.find("\nset (0)\nAuthor  : \nTitle   : \nJournal : \nWeight  : " + RealText("%12.5e", 1.0)),
              std::string::npos);
    // A second report appends a second set of tables and a second Total line.
    CorrelationReport(*model);
    EXPECT_EQ(fn.pointTables.size(), 2u);
    EXPECT_EQ(fn.summaryLines.size(), 4u);
    EXPECT_EQ(FitCorrelation(*f.set)->function->fitDataSets.size(), 1u);  // a new fit starts afresh
}

TEST(FitCorrelation, WaterVapourPressureFromTheCaseFile)
{
    const char* root = std::getenv("TOVPKG_TEST_DATA");
    // Without the environment variable the path is relative, so the test must then be run from the
    // directory that contains tests/data.
    const std::string file = std::string(root != nullptr ? root : "tests/data") + "/regression/water_antoine.xml";
    KYRRegressionCase c;
    // Parsing also carries out the actions in the file, which is why a fitted model is expected
    // right afterwards. The report that cannot be written must not stop the fit.
    ParseRegressionFile(c, file);  // its Report goes to a folder that does not exist
    ASSERT_EQ(c.propertySets.size(), 1u);
    const KYRPropertySet& set = *c.propertySets[0];
    ASSERT_NE(set.correlationModel, nullptr);
    ASSERT_EQ(set.dataSets.size(), 1u);
    ASSERT_EQ(set.dataSets[0]->points.size(), 20u);
    KYRFunction& fn = *set.correlationModel->function;
    EXPECT_EQ(fn.VariableCount(), 3);
    for (const auto& point : set.dataSets[0]->points) {
        const double T = PointValue(*point, "x");
        const double reference = IF97SaturationPressure(T) * 1000.0;
        // The file holds the project's own saturation line.
        EXPECT_NEAR(PointValue(*point, "y"), reference, 1e-8 * reference) << T;
        // The basis must follow the order of the equation's terms, 1, 1/X and logX. Evaluate then
        // returns log10 of the pressure, hence the power of ten on the next line.
        const std::vector<double> basis = {1.0, 1.0 / T, std::log10(T)};
        const double fitted = std::pow(10.0, fn.Evaluate(0, basis));
        EXPECT_NEAR(fitted, reference, 0.005 * reference) << T;
    }
    // Between the points too.
    for (double T = 304.0; T < 450.0; T += 8.0) {
        const double reference = IF97SaturationPressure(T) * 1000.0;
        EXPECT_NEAR(std::pow(10.0, fn.Evaluate(0, {1.0, 1.0 / T, std::log10(T)})), reference, 0.005 * reference);
    }
}

TEST(RegressionText, ExponentsHaveThreeDigits)
{
    // The width applies to the text after the exponent is widened. 12321 under %14.7e fills 14
    // characters exactly, where a two-digit exponent would leave a leading blank. The width is a
    // minimum, so -12321 takes 15, and left alignment pads after the number.
    struct Case {
        const char* spec;
        double value;
        const char* text;
    } cases[] = {
        {"%14.7e", -12321.0, "-1.2321000e+004"},
        {"%14.7e", 12321.0, "1.2321000e+004"},
        {"%12.5e", -12321.0, "-1.23210e+004"},
        {"%+12.5e", 0.5, "+5.00000e-001"},
        {"%+12.5e", 1e-120, "+1.00000e-120"},
        {"%19.12e", 3.0, "3.000000000000e+000"},
        {"%20.12e", 3.0, " 3.000000000000e+000"},
        {"%16.3e", 1.0, "      1.000e+000"},
        {"%-12.1e", 1.0, "1.0e+000    "},
    };
    for (const Case& c : cases) EXPECT_EQ(RealText(c.spec, c.value), c.text) << c.spec;
    // Format applies the same exponent rule inside a longer text and leaves integers and strings
    // as printf would write them.
    EXPECT_EQ(Format("\n%4d %s %+12.5e|%ld", 7, "ab", -0.25, 80806L), "\n   7 ab -2.50000e-001|80806");
}

}  // namespace
