#include "foundation/numerics/CorrelationForms.h"

#include "foundation/CLocale.h"
#include "foundation/StringFunctions.h"

namespace {

struct FormText {
    const char* name;
    const char* text;
};

const FormText kFormTexts[] = {
    {"ExtendedAntoine", "ln = 1 + 1/x + ln + x^6"},
    {"Antoine5Log", "log10 = 1 + 1/x + log10 + x + x^2"},
    {"Antoine4Log", "log10 = 1 + 1/x + x + x^2"},
    {"MathiasCopeman1", "sqrtm1 = tau"},
    {"MathiasCopeman2", "sqrtm1 = tau + tau^2"},
    {"MathiasCopeman3", "sqrtm1 = tau + tau^2 + tau^3"},
    {"AntoineLn2", "ln = 1 + 1/x"},
    {"AntoineViscosity3", "ln = 1 + 1/x + ln"},
    {"AntoineViscosity4", "ln = 1 + 1/x + ln + x"},
    {"ViscosityLine2", "x = 1 + 1/x"},
    {"ViscosityLine3", "x = 1 + 1/x + x"},
    {"ViscosityLine4", "x = 1 + 1/x + x + x^2"},
    {"ViscosityLine2_rev2", "x = 1 + 1/x"},
    {"ViscosityLine3_rev2", "x = 1 + 1/x + ln"},
    {"ViscosityLine4_rev2", "x = 1 + 1/x + ln + x"},
    {"StraightLine", "x = 1 + x"},
    {"Parabola", "x = 1 + x + x^2"},
    {"Cubic", "x = 1 + x + x^2 + x^3"},
};

}  // namespace

std::string GetCorrelationFormulaText(const std::string& name, double n)
{
    const std::string form = name.substr(0, name.find(' '));
    for (const FormText& entry : kFormTexts)
        if (EqualNoCase(form, entry.name)) return entry.text;
    if (EqualNoCase(form, "Polynomial") || EqualNoCase(form, "Legendre")) {
        const bool legendre = EqualNoCase(form, "Legendre");
        std::string text = "x = 1";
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
        if (end != start) n = value;
    }
    return GetCorrelationFormulaText(name, n);
}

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
