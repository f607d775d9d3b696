#pragma once
// Weighted linear least-squares fit of a correlation that is linear in its
// coefficients, g(y / b) = sum of c_i phi_i(x / a), given as a definition
// text: the transform g, "=", then the basis terms ("LN = 1 1/X" fits
// ln y = c0 + c1/x). Words that are not terms (a "+") are skipped. The names
// "polynomial", "legendre" and "antoine" followed by a number stand for the
// formula texts of those forms.
#include <memory>
#include <string>
#include <vector>

class TovppLinearSystemSolverUsingLU;

// True for the term names other than "1" and for any text whose part before
// the first "^" is "X" or "L" (upper case).
bool IsCorrelationTerm(const std::string& term);
// Value of a term (upper case) at t; -12321 for a text that is no term.
double EvaluateCorrelationTerm(double t, const std::string& term);

class CorrelationRegression {
public:
    CorrelationRegression();
    ~CorrelationRegression();

    // Number of terms of the definition (kept in dependentTerm and terms), or
    // -12321 when the second word is not "=".
    int ParseCorrelationDefinition(const std::string& definition);
    // Weights s_j enter as 1 / s_j^2; points with s_j <= 1e-38 are skipped;
    // null weights mean all 1. False with a message on failure; messages
    // accumulate without separator. Never throws.
    bool Fit(const double* x, const double* y, const double* weights, int n, double a, double b,
             const std::string& definition);

    int parameterCount = -12321;
    int pointCount = 0;
    // parameterCount values after a successful fit, in the order of the terms.
    std::vector<double> coefficients;
    std::string messages;
    std::string dependentTerm;
    std::vector<std::string> terms;

    CorrelationRegression(const CorrelationRegression&) = delete;
    CorrelationRegression& operator=(const CorrelationRegression&) = delete;

private:
    std::unique_ptr<TovppLinearSystemSolverUsingLU> linearSolver_;
};
