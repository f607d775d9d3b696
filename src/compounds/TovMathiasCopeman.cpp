/*
 * Turns vapour-pressure points into alpha values, regresses three coefficients on them and
 * measures how well the pressures come back. Fit does all the work: it builds the alpha
 * correlation for the chosen equation, uses it forwards to get the regression data, then uses it
 * backwards on the fitted polynomial to write the error summary. The correlation, coefficients and
 * message stay in the object between calls.
 */
#include "compounds/TovMathiasCopeman.h"

#include <cmath>

#include "compounds/AlphaCorrelation.h"
#include "foundation/Constants.h"
#include "foundation/numerics/CorrelationForms.h"
#include "foundation/CLocale.h"
#include "foundation/numerics/CorrelationRegression.h"

TovMathiasCopeman::TovMathiasCopeman() = default;
// Defined here, where AlphaCorrelationSet is complete, because the header only forward-declares it
// and unique_ptr needs the full type to delete it.
TovMathiasCopeman::~TovMathiasCopeman() = default;

std::string TovMathiasCopeman::GetName() const { return "Mathias-Copeman fitter"; }

std::string TovMathiasCopeman::GetCredit() const
{
    return "Alpha function of P. M. Mathias and T. W. Copeman, fitted through a generalised alpha correlation";
}

std::string TovMathiasCopeman::GetDescription() const
{
    return "Input values = CubicEOS type - PengRobinson or SoaveRedlichKwong\n"
           "Critical Temperature (K), Critical Pressure (kPa), Number Of Mathias-Copeman terms\n"
           "Number of vapour pressure points, Temperature array (K), Vapour Pressure array (kPa)\n"
           "Standard Deviation array\n"
           "Mathias-Copeman array\n";
}

// P and Pc must share one unit, since the check at the end compares a multiple of Pc directly with
// P.
const double* TovMathiasCopeman::Fit(const std::string& eos, double Tc, double Pc, const std::string& form, int n,
                                     const double* T, const double* P, double* deviations)
{
    if (Tc == kUndefinedValue || Pc == kUndefinedValue || n < 2 || T == nullptr || P == nullptr || deviations == nullptr)
        return nullptr;
    int family;
    if (eos == "PengRobinson") family = 3;
    else if (eos == "SoaveRedlichKwong") family = 2;
    else return nullptr;
    const int count = CorrelationParameterCount(form, -12321.0);
    if (count < 3) return nullptr;

    alpha_ = std::make_unique<AlphaCorrelationSet>();
    MakeAlphaCorrelation(family, *alpha_, family);
    coefficients_.clear();
    message_.clear();

    std::vector<double> alpha(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = EvaluateAlphaCorrelation(T[i], Tc, P[i], Pc, *alpha_);
        // The correlation works with alpha / Tr, so multiplying by Tr gives alpha itself; the
        // check below divides by Tr again.
        alpha[static_cast<size_t>(i)] = a * T[i] / Tc;
        // The negated test also catches NaN, which a plain "<= 0" would let through to the
        // regression.
        if (!(alpha[static_cast<size_t>(i)] > 0.0)) deviations[i] = 0.0;
    }
    CorrelationRegression regression;
    // The size test runs only after a successful fit and guards the three reads below.
    if (!regression.Fit(T, alpha.data(), deviations, n, Tc, 1.0, GetCorrelationFormulaText("MathiasCopeman3", -12321.0)) ||
        regression.coefficients.size() < 3) {
        message_ = "Mathias-Copeman regression failed: " + regression.messages;
        return nullptr;
    }
    // The regression uses the three-term form whatever the caller's form is; a form with five
    // parameters gets c1, c2, c3, 0, 0.
    coefficients_.assign(static_cast<size_t>(count), 0.0);
    const double c1 = regression.coefficients[0];
    const double c2 = regression.coefficients[1];
    const double c3 = regression.coefficients[2];
    coefficients_[0] = c1;
    coefficients_[1] = c2;
    coefficients_[2] = c3;

    double largest = -1.0;
    double largestT = T[0];
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double Tr = T[i] / Tc;
        double logValue = kUndefinedValue;
        if (Tr <= 1.0) {
            const double s = 1.0 - std::sqrt(Tr);
            // Nested form of 1 + c1 s + c2 s^2 + c3 s^3. With Tr = 0.81 and c1 = 0.7 alone, s is
            // 0.1, root 1.07 and alpha 1.1449.
            const double root = 1.0 + s * (c1 + s * (c2 + s * c3));
            logValue = EvaluateAlphaSeries(Tr, root * root / Tr - 1.0, *alpha_);
        }
        // Relative error: 102 calculated against 100 measured gives 0.02, shown as 2 percent.
        const double e = (std::exp(logValue) * Tr * Pc - P[i]) / P[i];
        if (e > largest) {
            largest = e;
            largestT = T[i];
        }
        sum += std::fabs(e);
    }
    message_ = "Average Error = " + tov::CFormat("%.2g", 100.0 * sum / n) + " Max Error = " +
               tov::CFormat("%.2g", 100.0 * largest) + " at " + tov::CFormat("%.2g", largestT) + "  K";
    return coefficients_.data();
}
