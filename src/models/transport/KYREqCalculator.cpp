#include "models/transport/KYREqCalculator.h"

#include <cfenv>
#include <cmath>

namespace {
constexpr double kMissing = -12321.0;
constexpr double kBoundaryStep = 0.01;
}  // namespace

namespace tov {
namespace {
constexpr EquationForm kForms[kEquationFormCount] = {
    {"Yaws1", 7, "Y = A + BX + CX^2 + DX^3 + EX^4"},
    {"Yaws2", 6, "Y = A*B^(-(1-X/C)^D)"},
    {"Yaws3", 7, "LogY = A + B/X + C*LogX + DX + EX^2"},
    {"Yaws4", 5, "Y = (A + BX)^C"},
    {"Yaws5", 6, "Y = A + B/X + C/X^2 + D/X^3"},
    {"Yaws6", 5, "LogY = A + B/X + C/X^2"},
    {"Yaws7", 5, "LogY = A + BX + CX^2"},
    {"Yaws8", 5, "Y = A*(1-X/B)^C"},
    {"Yaws9", 5, "LogY = A + BLogX + C(LogX)^2"},
    {"Yaws10", 6, "LogY = A + B(1-T/C)^D"},
    {"Yaws11", 9, "Y = A + Bln(X / G) + C*(X - G) + D*(X^2 - G^2) + E*(X^3 - G^3) + F*(X^4 - G^4)"},
};
constexpr const char* kChoices[kExtrapolationChoiceCount] = {
    "Linear - Y = A + BX", "Antoine - LnY = A + B/X", "Cte - Y = Y@Boundary", "Equation - Y = Original Equation"};
}  // namespace

const EquationForm* GetEquationForm(int form)
{
    return form >= 0 && form < kEquationFormCount ? &kForms[form] : nullptr;
}

const char* GetExtrapolationChoiceText(int choice)
{
    return choice >= 0 && choice < kExtrapolationChoiceCount ? kChoices[choice] : "";
}
}  // namespace tov

KYREqCalculator::KYREqCalculator() = default;
KYREqCalculator::~KYREqCalculator() = default;

bool KYREqCalculator::SetEquationByName(const std::string& name)
{
    for (int f = 0; f < tov::kEquationFormCount; ++f) {
        const tov::EquationForm& form = *tov::GetEquationForm(f);
        if (name != form.name) continue;
        formName_ = form.name;
        form_ = f;
        coefficientCount_ = form.coefficientCount;
        return true;
    }
    return false;
}

bool KYREqCalculator::SetExtrapolation(int below, int above)
{
    if (below < 0 || below > kOriginalEquation || above < 0 || above > kOriginalEquation) return false;
    below_ = below;
    above_ = above;
    return true;
}

double KYREqCalculator::FormValue(const double* c, double T) const
{
    const int used = coefficientCount_ - 2;
    for (int k = 0; k < used; ++k)
        if (c[k] == kMissing) return kMissing;
    if (T == kMissing) return kMissing;
    double y = kMissing;
    switch (form_) {
        case 0:
            y = c[0] + T * (c[1] + T * (c[2] + T * (c[3] + T * c[4])));
            break;
        case 1:
            y = c[0] * std::pow(c[1], -std::pow(1.0 - T / c[2], c[3]));
            break;
        case 2:
            y = std::pow(10.0, c[0] + c[1] / T + c[2] * std::log10(T) + c[3] * T + c[4] * T * T);
            break;
        case 3:
            y = std::pow(c[0] + c[1] * T, c[2]);
            break;
        case 4:
            y = c[0] + c[1] / T + c[2] / (T * T) + c[3] / (T * T * T);
            break;
        case 5:
            y = std::pow(10.0, c[0] + c[1] / T + c[2] / (T * T));
            break;
        case 6:
            y = std::pow(10.0, c[0] + c[1] * T + c[2] * T * T);
            break;
        case 7:
            y = c[0] * std::pow(1.0 - T / c[1], c[2]);
            break;
        case 8: {
            const double l = std::log10(T);
            y = std::pow(10.0, c[0] + c[1] * l + c[2] * l * l);
            break;
        }
        case 9:
            y = std::pow(10.0, c[0] + c[1] * std::pow(1.0 - T / c[2], c[3]));
            break;
        case 10: {
            const double G = c[6];
            y = c[0] + c[1] * std::log(T / G) + c[2] * (T - G) + c[3] * (T * T - G * G) +
                c[4] * (T * T * T - G * G * G) + c[5] * (T * T * T * T - G * G * G * G);
            break;
        }
        default:
            break;
    }
    return std::isfinite(y) ? y : kMissing;
}

double KYREqCalculator::Extrapolate(const double* c, double bound, double inner, int choice, double T) const
{
    const double yb = FormValue(c, bound);
    if (choice == kConstant || yb == kMissing) return yb;
    const double yi = FormValue(c, inner);
    if (yi == kMissing) return kMissing;
    if (choice == kLinear) return yb + (yi - yb) / (inner - bound) * (T - bound);
    // ln Y linear in 1/T through the two points; needs positive values.
    if (yb <= 0.0 || yi <= 0.0) return kMissing;
    const double slope = (std::log(yi) - std::log(yb)) / (1.0 / inner - 1.0 / bound);
    return std::exp(std::log(yb) + slope * (1.0 / T - 1.0 / bound));
}

double KYREqCalculator::Evaluate(const double* coefficients, int count, double T)
{
    note_.clear();
    if (form_ < 0 || form_ >= tov::kEquationFormCount || coefficients == nullptr || count < coefficientCount_)
        return kMissing;
    const double Tmin = coefficients[coefficientCount_ - 2];
    const double Tmax = coefficients[coefficientCount_ - 1];
    double y;
    if (T < Tmin && below_ != kOriginalEquation) {
        y = Tmin == kMissing ? kMissing : Extrapolate(coefficients, Tmin, Tmin + kBoundaryStep, below_, T);
        note_ = "-";
    } else if (T > Tmax && above_ != kOriginalEquation) {
        y = Tmax == kMissing ? kMissing : Extrapolate(coefficients, Tmax, Tmax - kBoundaryStep, above_, T);
        note_ = "+";
    } else {
        y = FormValue(coefficients, T);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    return y;
}
