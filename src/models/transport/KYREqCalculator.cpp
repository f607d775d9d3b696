/*
 * Evaluates one of eleven temperature correlations chosen by name, and extends it outside its
 * temperature range in a chosen way. The form must be set first, since it fixes how many
 * coefficients are read and where the two range limits sit behind them. Evaluate compares T with
 * those limits and goes either to RawFormValue or to Extrapolate, which builds on the value, and
 * for a line also the slope, at the limit. Failures come back as kUndefinedValue, and status_
 * holds '-' or '+' for an extrapolated result or a message for a numerical error.
 */
#include "models/transport/KYREqCalculator.h"

#include <cfenv>
#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"

namespace {
// Distance inside the range of the second point that the Antoine extrapolation draws its line
// through.
constexpr double kBoundaryStep = 0.01;
}  // namespace

namespace tov {
namespace {
// The row position is the form number that the switches in RawFormValue and FormDerivative use, so
// rows can't be reordered alone. The count includes the two range limits stored last: Yaws1 has A
// to E plus two, making 7, and Yaws11 has A to G plus two, making 9.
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

// Matches the whole name, case included. An unknown name returns false and leaves the earlier form
// in place.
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
    // Both choices are checked before either is stored, so a rejected pair changes nothing.
    if (below < 0 || below > kOriginalEquation || above < 0 || above > kOriginalEquation) return false;
    below_ = below;
    above_ = above;
    return true;
}

double KYREqCalculator::RawFormValue(const double* c, double T) const
{
    // Leaves out the two trailing limits: an undefined limit doesn't stop the equation itself from
    // being evaluated.
    const int used = coefficientCount_ - 2;
    for (int k = 0; k < used; ++k)
        if (c[k] == kUndefinedValue) return kUndefinedValue;
    if (T == kUndefinedValue) return kUndefinedValue;
    double y = kUndefinedValue;
    switch (form_) {
        case 0:
            y = c[0] + T * (c[1] + T * (c[2] + T * (c[3] + T * c[4])));
            break;
        case 1:
            // Above T = C the inner base is negative, and a fractional D then gives NaN, which
            // FormValue and Evaluate turn into kUndefinedValue.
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
            // G is the reference temperature: at T = G the logarithm and each difference vanish,
            // leaving Y = A.
            const double G = c[6];
            y = c[0] + c[1] * std::log(T / G) + c[2] * (T - G) + c[3] * (T * T - G * G) +
                c[4] * (T * T * T - G * G * G) + c[5] * (T * T * T * T - G * G * G * G);
            break;
        }
        default:
            break;
    }
    return y;
}

double KYREqCalculator::FormValue(const double* c, double T) const
{
    const double y = RawFormValue(c, T);
    return std::isfinite(y) ? y : kUndefinedValue;
}

double KYREqCalculator::FormDerivative(const double* c, double T)
{
    if (form_ < 0 || form_ >= tov::kEquationFormCount || c == nullptr) return kUndefinedValue;
    for (int k = 0; k < coefficientCount_ - 2; ++k)
        if (c[k] == kUndefinedValue) return kUndefinedValue;
    const double ln10 = std::log(10.0);
    // Coefficients the form lacks are read as 0, so a range limit is never taken for one. With a
    // count of 5, c[3] is Tmin, and D stays 0.
    const double A = c[0], B = c[1], C = coefficientCount_ > 4 ? c[2] : 0.0;
    const double D = coefficientCount_ > 5 ? c[3] : 0.0, E = coefficientCount_ > 6 ? c[4] : 0.0;
    // Forms that use Y need it first.
    double Y = 0.0;
    // Forms 0, 4 and 10 are plain sums whose slope doesn't contain Y; the others differentiate a
    // power or exponential and reuse its value.
    if (form_ != 0 && form_ != 4 && form_ != 10) {
        Y = RawFormValue(c, T);
        if (Y == kUndefinedValue) return kUndefinedValue;
    }
    double d = kUndefinedValue;
    switch (form_) {
        case 0: d = B + T * (2 * C + T * (3 * D + T * 4 * E)); break;
        case 1: {
            const double z = 1.0 - T / C;
            // The slope divides by z, so it is undefined at T = C and above.
            if (!(z > 1e-38)) return kUndefinedValue;
            d = std::log(B) * std::pow(z, D) * Y * D / C / z;
            break;
        }
        case 2: d = ln10 * Y * (D + C / (T * ln10) - B / (T * T) + 2 * E * T); break;
        case 3: d = B * Y * C / (B * T + A); break;
        case 4: d = -B / (T * T) - 2 * C / (T * T * T) - 3 * D / (T * T * T * T); break;
        case 5: d = ln10 * Y * (-B / (T * T) - 2 * C / (T * T * T)); break;
        case 6: d = ln10 * Y * (B + 2 * C * T); break;
        case 7: d = -Y * C / B / (1.0 - T / B); break;
        // Mixes natural and base-10 logarithms: log(T) / ln10 is log10(T), and the outer ln10
        // cancels against the one from differentiating log10(T).
        case 8: d = Y * (2 * std::log(T) * C / ln10 / T + B / T); break;
        case 9: d = -std::pow(1.0 - T / C, D - 1.0) * ln10 * Y / C * B * D; break;
        case 10: d = B / T + C + 2 * D * T + 3 * E * T * T + 4 * c[5] * T * T * T; break;
        default: break;
    }
    if (!std::isfinite(d)) {
        // Clears the floating-point flags raised here so they don't linger for later code. The
        // message replaces the '-' or '+' that Evaluate has set when the call comes through
        // Extrapolate.
        std::feclearexcept(FE_ALL_EXCEPT);
        status_ = "Numerical Error in function derivative evaluation";
        return kUndefinedValue;
    }
    return d;
}

double KYREqCalculator::Extrapolate(const double* c, double bound, double inner, int choice, double T)
{
    const double f1 = RawFormValue(c, bound);
    // The undefined test also protects the line and the logarithms below from computing with the
    // sentinel.
    if (choice == kConstant || f1 == kUndefinedValue) return f1;
    if (choice == kLinear) {
        const double slope = FormDerivative(c, bound);
        // With a value of 10 and a slope of 0.5 at a limit of 300, T = 290 gives 5.
        return slope == kUndefinedValue ? kUndefinedValue : f1 + slope * (T - bound);
    }
    // ln Y straight in 1/T through the bound and a point 0.01 inside.
    const double f2 = RawFormValue(c, inner);
    if (f2 == kUndefinedValue) return kUndefinedValue;
    // Both values must be positive for the logarithms; a negative one gives NaN, which Evaluate
    // reports as a numerical error. At T = bound the result is f1, so the curve joins without a
    // jump.
    const double slope = (std::log(f2) - std::log(f1)) / (1.0 / inner - 1.0 / bound);
    return std::exp(std::log(f1) + slope * (1.0 / T - 1.0 / bound));
}

double KYREqCalculator::Evaluate(const double* coefficients, int count, double T)
{
    status_.clear();
    // The count must cover the trailing limits too, as they are read next; extra entries are
    // ignored.
    if (form_ < 0 || form_ >= tov::kEquationFormCount || coefficients == nullptr || count < coefficientCount_)
        return kUndefinedValue;
    const double Tmin = coefficients[coefficientCount_ - 2];
    const double Tmax = coefficients[coefficientCount_ - 1];
    double y;
    // A T exactly on a limit counts as inside. With kOriginalEquation the plain equation runs
    // outside the range as well, and status_ stays empty.
    if (T < Tmin && below_ != kOriginalEquation) {
        status_.assign(1, '-');
        y = Tmin == kUndefinedValue ? kUndefinedValue
                                    : Extrapolate(coefficients, Tmin, Tmin + kBoundaryStep, below_, T);
    } else if (T > Tmax && above_ != kOriginalEquation) {
        status_.assign(1, '+');
        y = Tmax == kUndefinedValue ? kUndefinedValue
                                    : Extrapolate(coefficients, Tmax, Tmax - kBoundaryStep, above_, T);
    } else {
        y = RawFormValue(coefficients, T);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    // Catches overflow and invalid powers from any of the branches, and overwrites the
    // extrapolation mark with the message.
    if (!std::isfinite(y)) {
        status_ = "Numerical Error evaluating " + formName_ + " at " + tov::FormatDefaultDouble(T);
        return kUndefinedValue;
    }
    return y;
}
