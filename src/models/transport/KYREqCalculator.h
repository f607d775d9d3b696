#pragma once
// Equation-form catalogue ("Yaws1" to "Yaws11") and the evaluator that the
// empirical correlation classes own. A coefficient record holds the form's
// equation coefficients followed by Tmin and Tmax.
#include <string>

namespace tov {
inline constexpr int kEquationFormCount = 11;
inline constexpr int kNoEquationForm = 11;
inline constexpr int kExtrapolationChoiceCount = 4;

struct EquationForm {
    const char* name;
    int coefficientCount;  // Tmin and Tmax included
    const char* description;
};
// Form 0 .. 10; null outside.
const EquationForm* GetEquationForm(int form);
// Text of extrapolation choice 0 .. 3; "" outside.
const char* GetExtrapolationChoiceText(int choice);
}  // namespace tov

class KYREqCalculator {
public:
    enum Extrapolation : int { kLinear = 0, kAntoine = 1, kConstant = 2, kOriginalEquation = 3 };

    KYREqCalculator();
    ~KYREqCalculator();

    // Exact, case-sensitive look-up among the form names; on a match the
    // name, form number and coefficient count are stored. False (nothing
    // changed) otherwise.
    bool SetEquationByName(const std::string& name);
    // Choices 0 .. 3; other values are refused (false).
    bool SetExtrapolation(int below, int above);

    // Value of the selected form at T from a record of count doubles. Inside
    // [Tmin, Tmax], or on a side whose choice is 3, the form itself; below
    // Tmin choice 2 the value at Tmin, 1 a line in ln Y against 1/T through
    // Tmin and Tmin + 0.01, 0 the tangent of the form at Tmin (status "-");
    // above Tmax the mirror image (status "+"). -12321 with no form, a
    // record shorter than the form's count, or a needed value of -12321; a
    // value the arithmetic cannot give (a log of a negative, a division by
    // zero) gives -12321 and the status "Numerical Error evaluating <form>
    // at <T>". The floating-point flags are clear afterwards.
    double Evaluate(const double* coefficients, int count, double T);

    // The bare form and its slope dY/dT at T, without range handling: -12321
    // with no form, a coefficient of -12321 or a value that is not finite
    // (the slope then sets the status "Numerical Error in function
    // derivative evaluation"). The record must hold the form's count.
    double FormValue(const double* c, double T) const;
    double FormDerivative(const double* c, double T);

    int Form() const { return form_; }
    int CoefficientCount() const { return coefficientCount_; }
    const std::string& FormName() const { return formName_; }
    // "" inside the range, "-" below, "+" above, or the numerical error.
    const std::string& Status() const { return status_; }
    int ExtrapolationBelow() const { return below_; }
    int ExtrapolationAbove() const { return above_; }

private:
    // The form at T as the arithmetic gives it (not finite on a domain
    // error); -12321 when a coefficient it uses is -12321.
    double RawFormValue(const double* c, double T) const;
    // The extrapolated value beyond bound; not finite on a numerical error.
    double Extrapolate(const double* c, double bound, double inner, int choice, double T);

    std::string formName_;
    std::string status_;
    int form_ = tov::kNoEquationForm;
    int below_ = kOriginalEquation;
    int above_ = kOriginalEquation;
    int coefficientCount_ = -12321;
};
