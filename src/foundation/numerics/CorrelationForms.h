#pragma once
// Formula texts of the named temperature-correlation forms, as the
// correlation regression reads them: the fitted quantity, "=", then the
// basis terms ("ln = 1 + 1/x" fits ln y = c0 + c1/x).
#include <string>

// Formula text of the form named by the part of name before its first
// blank; n is the number of the numbered forms (Polynomial, Legendre,
// Antoine). "" for a name that is not a form. Names compare without case.
std::string GetCorrelationFormulaText(const std::string& name, double n);
// The same with the number read from the text after the first blank
// ("Polynomial 3"); -12321 when there is none.
std::string GetCorrelationFormulaText(const std::string& name);

// Shifted Legendre polynomial of degree k on [0, 1]: L0 = 1, L1 = 2x - 1,
// Lk = ((2k - 1)(2x - 1) L(k-1) - (k - 1) L(k-2)) / k.
double LegendrePolynomialTerm(double x, int k);
