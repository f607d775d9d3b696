/*
 * Supplies the default behaviour of a fitted correlation: model values, derivatives, fit
 * statistics and storage of the covariance matrix. The array and variable-list forms of Evaluate
 * and CoefficientDerivative hand over to each other, so a derived class has to override one form
 * of the pair it rests on (CoefficientDerivative when linear, Evaluate otherwise), or the calls
 * never end. A linear model is evaluated from its coefficient derivatives, while a non-linear one
 * gets its derivatives from differences of model values. The statistics use the current
 * coefficients and undo the transformation before comparing model and data.
 */
#include "regression/KYRFunction.h"

#include <cmath>
#include <utility>

#include "foundation/Constants.h"
#include "regression/RegressionText.h"

namespace {
constexpr int kFunctionNoKey = -12321;
}  // namespace

// The three lists are parallel: entry j of each belongs to point j. Loops over a data set run to
// pointCount, so it has to be kept equal to the number of rows.
void FitDataSet::AddPoint(double weight, std::vector<double> basis, double transformed)
{
    rows.push_back(std::move(basis));
    transformedY.push_back(transformed);
    weights.push_back(weight);
    pointCount = static_cast<int32_t>(rows.size());
}

KYRFunction::KYRFunction() = default;
KYRFunction::~KYRFunction() = default;

// A linear model is the sum of coefficient times derivative: coefficients 2 and 3 with derivatives
// 1 and 4 give 14. p needs one value per variable.
double KYRFunction::Evaluate(int key, const double* p, const Basis& basis)
{
    const int n = VariableCount();
    if (linear) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += p[i] * CoefficientDerivative(key, i, p, basis);
        return sum;
    }
    // The variable form takes a list, so the trial values are lent to the function's own variables
    // and passed on as a copy. The old values must come back even after an exception, or a trial
    // point would replace the fitted coefficients; hence the catch ahead of the restore.
    std::vector<double> saved(n);
    for (int i = 0; i < n; ++i) {
        saved[i] = variables[i].value;
        variables[i].value = p[i];
    }
    double result;
    try {
        result = Evaluate(key, variables, basis);
    } catch (...) {
        result = kUndefinedValue;
    }
    for (int i = 0; i < n; ++i) variables[i].value = saved[i];
    return result;
}

double KYRFunction::Evaluate(int key, Variables v, const Basis& basis)
{
    const int n = static_cast<int>(v.size());
    try {
        if (linear) {
            double sum = 0.0;
            for (int i = 0; i < n; ++i) sum += v[i].value * CoefficientDerivative(key, i, v, basis);
            return sum;
        }
        std::vector<double> values(n);
        for (int i = 0; i < n; ++i) values[i] = v[i].value;
        return Evaluate(key, values.data(), basis);
    } catch (...) {
        return kUndefinedValue;
    }
}

double KYRFunction::Evaluate(int key, const Basis& basis) { return Evaluate(key, variables, basis); }

double KYRFunction::CoefficientDerivative(int key, int i, const double* p, const Basis& basis)
{
    const int n = VariableCount();
    if (linear) {
        std::vector<double> saved(n);
        for (int k = 0; k < n; ++k) {
            saved[k] = variables[k].value;
            variables[k].value = p[k];
        }
        double result;
        try {
            result = CoefficientDerivative(key, i, variables, basis);
        } catch (...) {
            result = kUndefinedValue;
        }
        for (int k = 0; k < n; ++k) variables[k].value = saved[k];
        return result;
    }
    if (i < 0 || i >= n) return kUndefinedValue;
    // The difference shifts a private copy, so p stays untouched, while the bounds come from the
    // function's own variable i. For a value of 2 with no bound near, the model is evaluated at
    // 1.9998 and 2.0002.
    std::vector<double> values(p, p + n);
    const KYRVariable& bounds = variables[i];
    return BoundedCentralDifference(&values[i], bounds.hasLowerBound != 0, bounds.lowerBound,
                                    bounds.hasUpperBound != 0, bounds.upperBound,
                                    [&] { return Evaluate(key, values.data(), basis); });
}

double KYRFunction::CoefficientDerivative(int key, int i, Variables v, const Basis& basis)
{
    if (i < 0 || i >= static_cast<int>(v.size())) return kUndefinedValue;
    if (linear) {
        std::vector<double> values(v.size());
        for (size_t k = 0; k < v.size(); ++k) values[k] = v[k].value;
        try {
            return CoefficientDerivative(key, i, values.data(), basis);
        } catch (...) {
            return kUndefinedValue;
        }
    }
    // v is this call's own copy, so shifting v[i] does not reach the caller. Unlike in the array
    // form, the bounds are those of the list passed in.
    const KYRVariable bounds = v[i];
    return BoundedCentralDifference(&v[i].value, bounds.hasLowerBound != 0, bounds.lowerBound,
                                    bounds.hasUpperBound != 0, bounds.upperBound,
                                    [&] { return Evaluate(key, v, basis); });
}

double KYRFunction::CoefficientDerivative(int key, int i, const Basis& basis)
{
    return CoefficientDerivative(key, i, variables, basis);
}

// The basis is taken by value because the difference shifts one of its entries in place; the
// coefficients are the function's own.
double KYRFunction::InputDerivative(int key, int i, Basis basis)
{
    if (i < 0 || i >= static_cast<int>(basis.size())) return kUndefinedValue;
    // The bound lists may be shorter than the basis. A missing entry counts as no bound, so empty
    // lists give a plain central difference.
    const auto bit = [](const std::vector<bool>& set, int k) { return k < static_cast<int>(set.size()) && set[k]; };
    const auto bound = [](const std::vector<double>& b, int k) {
        return k < static_cast<int>(b.size()) ? b[k] : 0.0;
    };
    return BoundedCentralDifference(&basis[i], bit(inputLowerSet, i), bound(inputLower, i), bit(inputUpperSet, i),
                                    bound(inputUpper, i), [&] { return Evaluate(key, basis); });
}

int KYRFunction::QueryFlag(int) { return 0; }

// Identity by default. A class that overrides this has to override InverseTransformY to match,
// since the statistics go back through it to untransformed values.
double KYRFunction::TransformY(double y) { return y; }

double KYRFunction::BasisTerm(double x, int) { return x; }

// The base passes the scaled uncertainty through as the weight, and back.
double KYRFunction::WeightFromUncertainty(double, double uncertainty) { return uncertainty; }

// Has to undo WeightFromUncertainty for the same untransformed y, because ChiSquare divides by the
// result.
double KYRFunction::UncertaintyFromWeight(double, double weight) { return weight; }

double KYRFunction::InverseTransformY(double transformed) { return transformed; }

// Each residual is measured in units of the point's uncertainty: y = 10, a model value of 10.2 and
// an uncertainty of 0.1 give r = 2 and add 4. Without points the sum is 0.
double KYRFunction::ChiSquare()
{
    double sum = 0.0;
    for (const FitDataSet& set : fitDataSets) {
        for (int j = 0; j < set.pointCount; ++j) {
            const double tm = Evaluate(kFunctionNoKey, variables, set.rows[j]);
            const double y = InverseTransformY(set.transformedY[j]);
            const double ym = InverseTransformY(tm);
            const double uy = UncertaintyFromWeight(y, set.weights[j]);
            const double r = (ym - y) / uy;
            sum += r * r;
        }
    }
    return sum;
}

// Sums are kept per data set and, in the variables starting with t, over the whole fit. A caller
// that wants only fresh results has to empty pointTables and summaryLines first.
void KYRFunction::BuildErrorTables()
{
    using tov::regression::Format;
    const int n = VariableCount();
    int total = 0;
    double tAbsPct = 0.0, tAbsDev = 0.0, tPct = 0.0, tDev = 0.0, tDev2 = 0.0;
    for (size_t d = 0; d < fitDataSets.size(); ++d) {
        const FitDataSet& set = fitDataSets[d];
        std::string table =
            "\nPoint      X             Y        Y(Model)           UY       Abs Error(Pct) Abs Deviation   "
            "Error(Pct)     Deviation";
        double absPct = 0.0, absDev = 0.0, pct = 0.0, dev = 0.0, dev2 = 0.0;
        int m = 0;
        for (int j = 0; j < set.pointCount; ++j) {
            const Basis& row = set.rows[j];
            const double tm = Evaluate(kFunctionNoKey, variables, row);
            const double y = InverseTransformY(set.transformedY[j]);
            const double ym = InverseTransformY(tm);
            const double uy = UncertaintyFromWeight(y, set.weights[j]);
            const double deviation = ym - y;
            // Needs a second basis entry; a single-coefficient model has none.
            const double x = row.size() >= 2 ? InputFromBasis(row) : kUndefinedValue;
            // A percentage needs a y away from zero. Otherwise both percentage columns show dashes
            // and only the deviations are summed.
            if (std::fabs(y) > 1e-38) {
                const double percent = deviation * 100.0 / y;
                absPct += std::fabs(percent);
                pct += percent;
                table += Format("\n%4d %+12.5e %+12.5e %+12.5e  %+12.5e %+12.5e  %+12.5e  %+12.5e  %+12.5e", j, x, y,
                                ym, uy, std::fabs(percent), std::fabs(deviation), percent, deviation);
            } else {
                table += Format("\n%4d %+12.5e %+12.5e %+12.5e  %+12.5e    ------      %+12.5e     ------      %+12.5e",
                                j, x, y, ym, uy, std::fabs(deviation), deviation);
            }
            absDev += std::fabs(deviation);
            dev += deviation;
            dev2 += deviation * deviation;
            ++m;
            ++total;
        }
        tAbsPct += absPct;
        tAbsDev += absDev;
        tPct += pct;
        tDev += dev;
        tDev2 += dev2;
        // A data set without points has no averages.
        const double mm = m > 0 ? m : 1.0;
        // Degrees of freedom: points minus all coefficients, fixed ones included. With 5 points
        // and 2 coefficients the squared deviations are divided by 3; below 1 the last column
        // shows dashes.
        const int f = m - n;
        std::string summary;
        if (f < 1)
            summary = Format("\n%4d     %4d    %+12.5e    %+12.5e    %+12.5e    %+12.5e       ------",
                             static_cast<int>(d), m, absPct / mm, absDev / mm, pct / mm, dev / mm);
        else
            summary = Format("\n%4d     %4d    %+12.5e    %+12.5e    %+12.5e    %+12.5e    %+12.5e",
                             static_cast<int>(d), m, absPct / mm, absDev / mm, pct / mm, dev / mm, dev2 / f);
        pointTables.push_back(std::move(table));
        summaryLines.push_back(std::move(summary));
    }
    // Without degrees of freedom there is no estimated variance.
    const double nn = total > 0 ? total : 1.0;
    // The coefficients are shared by the data sets, so they are subtracted once here: sets of 5
    // and 4 points with 3 coefficients divide by 2 and 1 above, but by 6 in this line.
    if (total > n)
        summaryLines.push_back(Format("\nTotal    %4d    %+12.5e    %+12.5e    %+12.5e    %+12.5e    %+12.5e", total,
                                      tAbsPct / nn, tAbsDev / nn, tPct / nn, tDev / nn, tDev2 / (total - n)));
    else
        summaryLines.push_back(Format("\nTotal    %4d    %+12.5e    %+12.5e    %+12.5e    %+12.5e       ------", total,
                                      tAbsPct / nn, tAbsDev / nn, tPct / nn, tDev / nn));
}

std::string KYRFunction::ErrorSummaryText()
{
    std::string text =
        "\nDataSet   Point  Abs Error (Pct)  Abs Deviation    Error            Deviation        Estimated S2";
    for (const std::string& line : summaryLines) text += line;
    return text;
}

double KYRFunction::Coefficient(int i)
{
    return i >= 0 && i < VariableCount() ? variables[i].value : kUndefinedValue;
}

// The standard error is the square root of the variance on the diagonal; it is undefined until a
// covariance matrix exists.
double KYRFunction::CoefficientError(int i)
{
    const double c = GetCovariance(i, i);
    return c == kUndefinedValue ? kUndefinedValue : std::sqrt(c);
}

void KYRFunction::AddVariable(const std::string& name, int index, double value, double lowerBound,
                              double upperBound)
{
    // A matrix sized for the old variable count would no longer fit, and AllocateCovariance keeps
    // a matrix it finds, so the old one has to go first.
    FreeCovariance();
    KYRVariable v;
    v.name = name;
    v.index = index;
    v.value = value;
    v.lowerBound = lowerBound;
    v.upperBound = upperBound;
    variables.push_back(v);
}

void KYRFunction::AllocateCovariance()
{
    // An existing matrix is kept with its contents, so a solver has to clear the part it
    // accumulates into.
    if (!covariance_.empty()) return;
    const int n = VariableCount();
    covariance_.assign(n, std::vector<double>(n, 0.0));
}

void KYRFunction::FreeCovariance() { covariance_.clear(); }

double KYRFunction::GetCovariance(int row, int column) const
{
    const int n = static_cast<int>(covariance_.size());
    if (row < 0 || row >= n || column < 0 || column >= n) return kUndefinedValue;
    return covariance_[row][column];
}

// The pointers lead into covariance_ itself: writing through them changes the stored matrix, and
// they become invalid once FreeCovariance or AddVariable runs.
std::vector<double*> KYRFunction::CovarianceRows()
{
    std::vector<double*> rows;
    rows.reserve(covariance_.size());
    for (std::vector<double>& r : covariance_) rows.push_back(r.data());
    return rows;
}

int KYRFunction::TotalPoints() const
{
    int total = 0;
    for (const FitDataSet& set : fitDataSets) total += set.pointCount;
    return total;
}
