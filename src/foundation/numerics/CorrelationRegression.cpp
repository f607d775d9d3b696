/*
 * Fits coefficients by weighted linear least squares to a formula given as text.
 * ParseCorrelationDefinition splits the text into a transform of y and a list of basis terms, both
 * kept as members; Fit then evaluates those terms at each point, sums up the normal equations and
 * passes them to the LU solver. Terms are compared in upper case, which the parser's reader mode
 * provides. A call to Fit replaces the terms and counts of the previous one, while messages keep
 * growing.
 */
#include "foundation/numerics/CorrelationRegression.h"

#include <cmath>
#include <sstream>

#include "foundation/CLocale.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"
#include "foundation/numerics/CorrelationForms.h"
#include "foundation/numerics/TovppLinearSystemSolver.h"

namespace {

// The constant "1" is missing here, so the parser tests for it separately.
const char* const kNamedTerms[] = {"X",      "LN",  "LOG10", "1/X",   "EXP",  "X^2",
                                   "X^3",    "X^6", "SQRTM1", "TAU", "TAU^2", "TAU^3"};

// The number after "^" of a power or Legendre term; false when there is none.
bool ExponentOf(const std::string& term, double& p)
{
    const size_t caret = term.find('^');
    if (caret == std::string::npos || caret + 1 >= term.size()) return false;
    const char* start = term.c_str() + caret + 1;
    const char* end = start;
    p = tov::CStrtod(start, &end);
    // False when nothing after the caret reads as a number.
    return end != start;
}

}  // namespace

bool IsCorrelationTerm(const std::string& term)
{
    for (const char* name : kNamedTerms)
        if (term == name) return true;
    const std::string head = term.substr(0, term.find('^'));
    return term.find('^') != std::string::npos && (head == "X" || head == "L");
}

// Domains are not checked: LN, LOG10 and the square-root terms give NaN for a negative t.
double EvaluateCorrelationTerm(double t, const std::string& term)
{
    if (term == "1") return 1.0;
    if (term == "X") return t;
    if (term == "LN") return std::log(t);
    if (term == "LOG10") return std::log10(t);
    if (term == "1/X") return 1.0 / t;
    if (term == "EXP") return std::exp(t);
    if (term == "X^2") return t * t;
    if (term == "X^3") return t * t * t;
    if (term == "X^6") return std::pow(t, 6.0);
    if (term == "SQRTM1") return std::sqrt(t) - 1.0;
    const double tau = 1.0 - std::sqrt(t);
    if (term == "TAU") return tau;
    if (term == "TAU^2") return tau * tau;
    if (term == "TAU^3") return tau * tau * tau;
    double p = 0.0;
    // rfind with position 0 is a prefix test. The common powers were handled above, so this serves
    // the remaining exponents, fractional ones included.
    if (term.rfind("X^", 0) == 0 && ExponentOf(term, p)) return std::pow(t, p);
    if (term.rfind("L^", 0) == 0 && ExponentOf(term, p)) return LegendrePolynomialTerm(t, static_cast<int>(p));
    return -12321.0;
}

CorrelationRegression::CorrelationRegression() : linearSolver_(std::make_unique<TovppLinearSystemSolverUsingLU>()) {}

// Defined here because unique_ptr needs the complete solver type to delete it, and the header only
// declares that class.
CorrelationRegression::~CorrelationRegression() = default;

int CorrelationRegression::ParseCorrelationDefinition(const std::string& definition)
{
    std::string text = definition;
    const std::string first = definition.substr(0, definition.find(' '));
    // These names stand for texts that depend on a number, so the whole definition is passed on to
    // have it read there.
    if (EqualNoCase(first, "polynomial") || EqualNoCase(first, "legendre") || EqualNoCase(first, "antoine"))
        text = GetCorrelationFormulaText(definition);
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    reader.caseMode = kWordCaseUpper;
    terms.clear();
    dependentTerm = reader.ReadString();
    if (reader.ReadString() != "=") return -12321;
    while (true) {
        const std::string word = reader.ReadString();
        if (word.empty() && reader.status == -1) break;
        // Anything that is not a term is dropped, such as the "+" signs: "ln = 1 + 1/x" yields LN
        // with the terms 1 and 1/X, and the result 2. A term given twice is kept twice and makes
        // two equal rows in Fit's matrix.
        if (word == "1" || IsCorrelationTerm(word)) terms.push_back(word);
    }
    return static_cast<int>(terms.size());
}

bool CorrelationRegression::Fit(const double* x, const double* y, const double* weights, int n, double a, double b,
                                const std::string& definition)
{
    if (x == nullptr || y == nullptr) {
        messages += "Invalid x or y input arrays";
        return false;
    }
    if (n <= 1) {
        messages += "Invalid number of points for regression (less or equal to 1)";
        return false;
    }
    // Only a note; the fit goes on with s = 1 for every point.
    if (weights == nullptr) messages += "Variance array is null - all the variances will be assumed equal to 1.0";
    if (a <= 0.0) {
        messages += "Independent variable reducing parameter set to 1.0";
        a = 1.0;
    }
    if (b <= 0.0) {
        messages += "Dependent variable reducing parameter set to 1.0";
        b = 1.0;
    }
    pointCount = n;
    parameterCount = ParseCorrelationDefinition(definition);
    if (parameterCount == -12321) {
        messages += "Invalid function argument found in function definition string";
        return false;
    }
    if (parameterCount < 1) {
        messages += "Number of fitting parameters < 1";
        return false;
    }
    // With fewer points than unknowns the normal equations have no unique solution.
    if (parameterCount > n) {
        messages += "Number of fitting parameters < number of datapoints !";
        return false;
    }
    const int m = parameterCount;
    // From here on the coefficients of an earlier fit are gone, even if the solve fails.
    coefficients.assign(static_cast<size_t>(m), 0.0);
    std::vector<double> M(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    std::vector<double> r(static_cast<size_t>(m), 0.0);
    std::vector<double> phi(static_cast<size_t>(m), 0.0);
    for (int j = 0; j < n; ++j) {
        const double s = weights != nullptr ? weights[j] : 1.0;
        // Written as a negated comparison so that a NaN is skipped too.
        if (!(s > 1e-38)) continue;
        // s acts as a standard deviation: s = 2 gives the point a quarter of the influence of s =
        // 1.
        const double w = 1.0 / (s * s);
        const double u = x[j] / a;
        // The residual is measured in the transformed quantity, so an LN fit minimises errors in
        // ln y and not in y.
        const double g = dependentTerm == "1" ? 1.0 : EvaluateCorrelationTerm(y[j] / b, dependentTerm);
        for (int i = 0; i < m; ++i) phi[static_cast<size_t>(i)] = EvaluateCorrelationTerm(u, terms[static_cast<size_t>(i)]);
        // Adds the point's share to M c = r. For "x = 1 + x" with the points (0, 1) and (1, 3), M
        // becomes {2, 1; 1, 1} and r {4, 3}, which solves to c = {1, 2}.
        for (int k = 0; k < m; ++k) {
            for (int i = 0; i < m; ++i)
                M[static_cast<size_t>(k) * m + i] += phi[static_cast<size_t>(k)] * phi[static_cast<size_t>(i)] * w;
            r[static_cast<size_t>(k)] += phi[static_cast<size_t>(k)] * g * w;
        }
    }
    // The solver takes row pointers, and these refer into M, so M must not be resized before the
    // solve.
    std::vector<const double*> rows(static_cast<size_t>(m));
    for (int k = 0; k < m; ++k) rows[static_cast<size_t>(k)] = M.data() + static_cast<size_t>(k) * m;
    linearSolver_->SetMatrix(rows.data(), m);
    linearSolver_->SetRightHandSide(r.data());
    if (linearSolver_->Solve(coefficients.data()) == 0) {
        messages += "Singular Matrix found";
        return false;
    }
    return true;
}
