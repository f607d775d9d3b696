/*
 * Keeps the named temperature correlations in two shapes: as formula texts that the regression can
 * fit, and as direct evaluations from a coefficient array. Names are looked up in the table first,
 * while the numbered forms get their text or count from the number. ConvertCorrelationForm joins
 * the two sides: it checks both names, samples the source form, and has CorrelationRegression fit
 * the target's formula text to the samples. The value -12321 serves throughout as the mark for "no
 * number", "not counted" or "not a form".
 */
#include "foundation/numerics/CorrelationForms.h"

#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/StringFunctions.h"
#include "foundation/numerics/CorrelationRegression.h"

namespace {

// The forms of fixed length: formula text and coefficient count (-12321:
// evaluated, but not counted).
struct FormText {
    const char* name;
    const char* text;
    int count;
};

// GetCorrelationFormulaText and CorrelationParameterCount both search this table, so a new fixed
// form needs its text and count here, a branch in EvaluateCorrelationForm, and an entry in
// ParseCorrelationFormName to be accepted there.
const FormText kFormTexts[] = {
    {"ExtendedAntoine", "ln = 1 + 1/x + ln + x^6", 6},
    {"Antoine5Log", "log10 = 1 + 1/x + log10 + x + x^2", 5},
    {"Antoine4Log", "log10 = 1 + 1/x + x + x^2", 4},
    {"MathiasCopeman1", "sqrtm1 = tau", 1},
    {"MathiasCopeman2", "sqrtm1 = tau + tau^2", 2},
    {"MathiasCopeman3", "sqrtm1 = tau + tau^2 + tau^3", 3},
    {"AntoineLn2", "ln = 1 + 1/x", 2},
    {"AntoineViscosity3", "ln = 1 + 1/x + ln", 3},
    {"AntoineViscosity4", "ln = 1 + 1/x + ln + x", 4},
    {"ViscosityLine2", "x = 1 + 1/x", 2},
    {"ViscosityLine3", "x = 1 + 1/x + x", 3},
    {"ViscosityLine4", "x = 1 + 1/x + x + x^2", 4},
    {"ViscosityLine2_rev2", "x = 1 + 1/x", -12321},
    {"ViscosityLine3_rev2", "x = 1 + 1/x + ln", -12321},
    {"ViscosityLine4_rev2", "x = 1 + 1/x + ln + x", -12321},
    {"StraightLine", "x = 1 + x", 2},
    {"Parabola", "x = 1 + x + x^2", 3},
    {"Cubic", "x = 1 + x + x^2 + x^3", 4},
};

}  // namespace

std::string GetCorrelationFormulaText(const std::string& name, double n)
{
    // Without a blank, find returns npos and substr keeps the whole name.
    const std::string form = name.substr(0, name.find(' '));
    for (const FormText& entry : kFormTexts)
        if (EqualNoCase(form, entry.name)) return entry.text;
    if (EqualNoCase(form, "Polynomial") || EqualNoCase(form, "Legendre")) {
        const bool legendre = EqualNoCase(form, "Legendre");
        std::string text = "x = 1";
        // The constant term is already in the text, so the loop adds degrees 1 to n: Legendre with
        // n = 2 gives "x = 1 + L^1 + L^2". Any n below 1, including -12321, leaves the constant
        // alone.
        for (int i = 1; i <= n; ++i) text += std::string(legendre ? " + L^" : " + x^") + std::to_string(i);
        return text;
    }
    if (EqualNoCase(form, "Antoine")) return "ln = 1 + 1/x + ln + x^" + tov::FormatDefaultDouble(n);
    return std::string();
}

std::string GetCorrelationFormulaText(const std::string& name)
{
    double n = -12321.0;
    const size_t blank = name.find(' ');
    if (blank != std::string::npos) {
        const char* start = name.c_str() + blank + 1;
        const char* end = start;
        const double value = tov::CStrtod(start, &end);
        // An end pointer that has not moved means that no number was read, so n keeps -12321.
        if (end != start) n = value;
    }
    return GetCorrelationFormulaText(name, n);
}

// Runs the three-term recurrence upwards, holding just the last two degrees. For x = 0.75, s is
// 0.5 and degree 2 gives (3 * 0.5 * 0.5 - 1) / 2 = -0.125. A negative k is treated as degree 0.
double LegendrePolynomialTerm(double x, int k)
{
    if (k <= 0) return 1.0;
    const double s = 2.0 * x - 1.0;
    double previous = 1.0;
    double current = s;
    for (int j = 2; j <= k; ++j) {
        const double next = ((2.0 * j - 1.0) * s * current - (j - 1.0) * previous) / j;
        previous = current;
        current = next;
    }
    return current;
}

// number may be changed even when the result is false. "Polynomial 3" sets it to 3 and passes;
// "Polynomial" alone sets it to -12321 and so fails the range test.
bool ParseCorrelationFormName(const std::string& name, double& number)
{
    std::string form = name;
    const size_t blank = name.find(' ');
    if (blank != std::string::npos) {
        form = name.substr(0, blank);
        const char* start = name.c_str() + blank + 1;
        while (*start == ' ') ++start;
        const char* end = start;
        const double value = tov::CStrtod(start, &end);
        // If nothing reads as a number, the caller's value stays and is the one that the range
        // tests below judge.
        if (end != start) number = value;
    } else {
        number = -12321.0;
    }
    if (MatchKeyword("extendedantoine", "EXTENDEDANTOINE", form) || MatchKeyword("antoine5log", "ANTOINE5LOG", form) ||
        MatchKeyword("mathiascopeman1", "MATHIASCOPEMAN1", form))
        return true;
    static const char* const kPlain[] = {"MathiasCopeman2", "MathiasCopeman3",   "AntoineLn2",       "StraightLine",
                                         "Parabola",        "Cubic",             "Antoine4Log",      "AntoineViscosity3",
                                         "AntoineViscosity4", "ViscosityLine2", "ViscosityLine3", "ViscosityLine4"};
    for (const char* plain : kPlain)
        if (EqualNoCase(form, plain)) return true;
    if (EqualNoCase(form, "Polynomial") || EqualNoCase(form, "Legendre")) return number >= 0.0;
    if (EqualNoCase(form, "Antoine")) return number > 0.0;
    return false;
}

int CorrelationParameterCount(const std::string& name, double n)
{
    for (const FormText& form : kFormTexts)
        if (EqualNoCase(name, form.name)) return form.count;
    // One coefficient per degree plus the constant, so n = 3 gives 4.
    if (EqualNoCase(name, "Polynomial") || EqualNoCase(name, "Legendre")) return static_cast<int>(n + 1.0);
    if (EqualNoCase(name, "Antoine")) return 4;
    return -12321;
}

double EvaluateCorrelationForm(const double* c, const std::string& name, double n, double T, double a, double b)
{
    // The forms work on the reduced temperature. A negative ratio makes tau NaN, which reaches
    // only the MathiasCopeman forms.
    const double x = T / a;
    const double tau = 1.0 - std::sqrt(x);
    // Compares the whole name, so a number after a blank must be stripped by the caller and passed
    // as n.
    auto is = [&name](const char* form) { return EqualNoCase(name, form); };
    double f;
    if (is("ExtendedAntoine")) {
        f = std::exp(c[0] + c[1] / (x + c[2]) + c[3] * std::log(x) + c[4] * std::pow(x, c[5]));
    } else if (name == "Antoine5Log") {
        f = std::pow(10.0, c[0] + c[1] / x + c[2] * std::log10(x) + c[3] * x + c[4] * x * x);
    } else if (name == "Antoine4Log") {
        f = std::pow(10.0, c[0] + c[1] / x + c[2] * x + c[3] * x * x);
    } else if (is("MathiasCopeman1")) {
        // The square undoes the "sqrtm1" transform of the formula text: sqrt(f) - 1 = c0 tau.
        f = (1.0 + c[0] * tau) * (1.0 + c[0] * tau);
    } else if (is("MathiasCopeman2")) {
        const double s = 1.0 + tau * (c[0] + tau * c[1]);
        f = s * s;
    } else if (is("MathiasCopeman3")) {
        // Nested multiplication, equal to 1 + c0 tau + c1 tau^2 + c2 tau^3.
        const double s = 1.0 + tau * (c[0] + tau * (c[1] + tau * c[2]));
        f = s * s;
    } else if (is("AntoineLn2")) {
        f = std::exp(c[0] + c[1] / x);
    } else if (is("AntoineViscosity3")) {
        f = std::exp(c[0] + c[1] / x + c[2] * std::log(x));
    } else if (is("AntoineViscosity4")) {
        f = std::exp(c[0] + c[1] / x + c[2] * std::log(x) + c[3] * x);
    } else if (is("ViscosityLine2") || is("ViscosityLine2_rev2")) {
        f = c[0] + c[1] / x;
    } else if (is("ViscosityLine3")) {
        f = c[0] + c[1] / x + c[2] * x;
    } else if (is("ViscosityLine4")) {
        f = c[0] + c[1] / x + c[2] * x + c[3] * x * x;
    } else if (is("ViscosityLine3_rev2")) {
        f = c[0] + c[1] / x + c[2] * std::log(x);
    } else if (is("ViscosityLine4_rev2")) {
        f = c[0] + c[1] / x + c[2] * std::log(x) + c[3] * x;
    } else if (is("StraightLine")) {
        f = c[0] + c[1] * x;
    } else if (is("Parabola")) {
        f = c[0] + x * (c[1] + x * c[2]);
    } else if (is("Cubic")) {
        f = c[0] + x * (c[1] + x * (c[2] + x * c[3]));
    } else if (is("Polynomial")) {
        // Reads c[0] up to c[n], so the array must hold n + 1 values; the Legendre branch needs
        // the same.
        f = c[0];
        double power = 1.0;
        for (int i = 1; i <= n; ++i) {
            power *= x;
            f += c[i] * power;
        }
    } else if (is("Antoine")) {
        f = std::exp(c[0] + c[1] / (x + c[2]) + c[3] * std::log(x) + c[4] * std::pow(x, n));
    } else if (is("Legendre")) {
        f = 0.0;
        for (int k = 0; k <= n; ++k) f += c[k] * LegendrePolynomialTerm(x, k);
    } else {
        // The mark is returned as it is, without the factor b, so that callers can compare against
        // it.
        return -12321.0;
    }
    return b * f;
}

bool ConvertCorrelationForm(const std::string& source, const std::string& target, std::vector<double>& out,
                            const double* c, double Tmin, double Tmax)
{
    double number = -12321.0;
    if (c == nullptr || !ParseCorrelationFormName(source, number)) return false;
    if (!ParseCorrelationFormName(target, number) || Tmax <= Tmin) return false;
    constexpr int kPoints = 20;
    double T[kPoints];
    double y[kPoints];
    // Twenty points span 19 intervals: 300 to 490 gives a step of 10. The test above keeps the
    // step positive.
    const double step = (Tmax - Tmin) / (kPoints - 1);
    T[0] = Tmin;
    for (int k = 0; k < kPoints; ++k) {
        if (k > 0) T[k] = T[k - 1] + step;
        y[k] = EvaluateCorrelationForm(c, source, number, T[k], 1.0, 1.0);
    }
    CorrelationRegression regression;
    // Null weights and reducing values of 1 make this a plain fit in the transformed quantity. out
    // is assigned only after success, which keeps the caller's array intact on failure.
    if (!regression.Fit(T, y, nullptr, kPoints, 1.0, 1.0, GetCorrelationFormulaText(target, number))) return false;
    out = regression.coefficients;
    return true;
}
