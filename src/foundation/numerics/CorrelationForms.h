#pragma once
// Formula texts of the named temperature-correlation forms, as the
// correlation regression reads them: the fitted quantity, "=", then the
// basis terms ("ln = 1 + 1/x" fits ln y = c0 + c1/x).
#include <string>
#include <vector>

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

// True when name is a form the library fits and evaluates; number is read
// from the text after the first blank (kept when none reads there), or set
// to -12321 when the name has no blank. Polynomial and Legendre need a
// number of at least 0, Antoine one above 0; the _rev2 forms are refused.
bool ParseCorrelationFormName(const std::string& name, double& number);

// Number of coefficients of the form (the whole name, any case), n + 1 for
// Polynomial and Legendre; -12321 for a name that is not counted.
int CorrelationParameterCount(const std::string& name, double n);

// b f(T / a) of the form (the whole name; any case, except that Antoine5Log
// and Antoine4Log must be written so); -12321 for a name that is not a form.
// No domain check.
double EvaluateCorrelationForm(const double* c, const std::string& name, double n, double T, double a, double b);

// Samples the source form at 20 temperatures from Tmin to Tmax and fits the
// target form to them. On success the caller's array is replaced by the
// fitted coefficients (in the order of the target's formula text) and true
// is returned; otherwise false and the caller's array stays as it was.
bool ConvertCorrelationForm(const std::string& source, const std::string& target, std::vector<double>& out,
                            const double* c, double Tmin, double Tmax);
