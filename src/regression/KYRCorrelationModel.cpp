/*
 * Turns each supported correlation into a form linear in its coefficients, so that one
 * least-squares solver fits them all. BuildCorrelationModel picks the function by name and fills
 * in names, equation text and reference value. TransformPoint then maps a point through BasisTerm,
 * WeightFromUncertainty and TransformY into the linear space. The inverse methods lead back to y,
 * its uncertainty and x. Basis positions, coefficient names and equation terms share one order, so
 * a change to one must be made in the others.
 */
#include "regression/KYRCorrelationModel.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/numerics/SafeMath.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionText.h"

namespace {
constexpr int kNoKey = -12321;
constexpr double kLn10Rounded = 2.302585093;  // the literal the log10 weights use
// The exponent 2/7 that the equation text shows.
constexpr double kRackettPower = 0.2857142857142857;
// For correlations whose number of terms is bounded only by the variables and the basis.
constexpr int kNoLimit = 1 << 30;
}  // namespace

KYRTransformedCorrelation::KYRTransformedCorrelation(int maxTerms) : maxTerms_(maxTerms) { linear = true; }

// In the transformed space the model is a sum of coefficient times basis term, so the derivative
// for coefficient i is simply basis term i. Term 0 is the constant and needs no basis entry. An
// index outside the terms, variables or basis gives kUndefinedValue.
double KYRTransformedCorrelation::CoefficientDerivative(int, int i, Variables variables, const Basis& basis)
{
    if (i < 0 || i >= maxTerms_ || i >= static_cast<int>(variables.size())) return kUndefinedValue;
    if (i == 0) return 1.0;
    return i < static_cast<int>(basis.size()) ? basis[i] : kUndefinedValue;
}

double KYRTransformedCorrelation::PredictionUncertainty(const Basis& basis)
{
    double s = 0.0;
    for (int i = 0; i < VariableCount(); ++i) {
        const double d = CoefficientDerivative(kNoKey, i, variables, basis);
        s += d * d * GetCovariance(i, i);
    }
    return SafeSqrt(InverseTransformY(Evaluate(kNoKey, basis)) * s);
}

// Carries the uncertainty of y over to its logarithm, u / (y * factor), and returns one over its
// square. The factor is 1 for the natural logarithm and ln 10 for log10. With y = 100 and u = 1
// the natural form gives 1 / 0.01^2 = 10000 and the log10 form about 53019. y is the measured
// value, not its logarithm.
double KYRTransformedCorrelation::WeightFromRelative(double y, double u, double factor) const
{
    const double c = u / y / factor;
    return 1.0 / (c * c);
}

// Undoes WeightFromRelative when given the same factor: y = 100, weight 10000 and factor 1 give
// back 1.
double KYRTransformedCorrelation::UncertaintyFromRelative(double y, double weight, double factor) const
{
    return y * factor / (weight < 0.0 ? 0.0 : std::sqrt(weight));
}

KYRAntoine::KYRAntoine() : KYRTransformedCorrelation(kNoLimit) {}

double KYRAntoine::TransformY(double y) { return SafeLog10(y); }

// Terms of log10 Y = A + B/X + C log10 X + D X + E X^2, in the order of the names in AntoineForm,
// which stops at five coefficients and so never asks for the default case.
double KYRAntoine::BasisTerm(double x, int i)
{
    switch (i) {
        case 0: return 1.0;
        case 1: return 1.0 / x;
        case 2: return SafeLog10(x);
        case 3: return x;
        case 4: return x * x;
        default: return kUndefinedValue;
    }
}

double KYRAntoine::WeightFromUncertainty(double y, double u) { return WeightFromRelative(y, u, kLn10Rounded); }

double KYRAntoine::InverseTransformY(double t) { return SafePow(10.0, t); }

double KYRAntoine::UncertaintyFromWeight(double y, double w) { return UncertaintyFromRelative(y, w, kLn10Rounded); }

// Term 1 is 1/x, so its reciprocal is x. The basis needs at least two terms.
double KYRAntoine::InputFromBasis(const Basis& basis) { return 1.0 / basis[1]; }

KYRAntoineLn::KYRAntoineLn() : KYRTransformedCorrelation(kNoLimit) {}

double KYRAntoineLn::TransformY(double y) { return SafeLog(y); }

// The same terms as KYRAntoine with the natural logarithm in term 2, to go with ln Y on the left
// side.
double KYRAntoineLn::BasisTerm(double x, int i)
{
    switch (i) {
        case 0: return 1.0;
        case 1: return 1.0 / x;
        case 2: return SafeLog(x);
        case 3: return x;
        case 4: return x * x;
        default: return kUndefinedValue;
    }
}

double KYRAntoineLn::WeightFromUncertainty(double y, double u) { return WeightFromRelative(y, u, 1.0); }

double KYRAntoineLn::InverseTransformY(double t) { return BoundedExp(t); }

double KYRAntoineLn::UncertaintyFromWeight(double y, double w) { return UncertaintyFromRelative(y, w, 1.0); }

double KYRAntoineLn::InputFromBasis(const Basis& basis) { return 1.0 / basis[1]; }

KYRPolynomial::KYRPolynomial() { linear = true; }

double KYRPolynomial::CoefficientDerivative(int, int i, Variables variables, const Basis& basis)
{
    if (i < 0 || i >= static_cast<int>(variables.size())) return kUndefinedValue;
    if (i == 0) return 1.0;
    return i < static_cast<int>(basis.size()) ? basis[i] : kUndefinedValue;
}

// Powers of x: for x = 3 the terms are 1, 3, 9 and so on. y itself is not put through a logarithm.
double KYRPolynomial::BasisTerm(double x, int i) { return SafePow(x, i); }

double KYRPolynomial::PredictionUncertainty(const Basis& basis)
{
    double s = 0.0;
    for (int i = 0; i < VariableCount(); ++i) {
        const double d = CoefficientDerivative(kNoKey, i, variables, basis);
        s += d * d * GetCovariance(i, i);
    }
    return s;
}

double KYRPolynomial::InputFromBasis(const Basis& basis) { return basis[1]; }

KYRRackett::KYRRackett() : KYRTransformedCorrelation(2) {}

double KYRRackett::TransformY(double y) { return SafeLog(y); }

// From ln Y = ln A - ln B * (1 - X/referenceX)^(2/7), so the fitted variables are ln A and ln B. x
// should not exceed referenceX, or the power gets a negative base.
double KYRRackett::BasisTerm(double x, int i)
{
    if (i == 0) return 1.0;
    if (i == 1) return -SafePow(1.0 - x / referenceX, kRackettPower);
    return kUndefinedValue;
}

double KYRRackett::WeightFromUncertainty(double y, double u) { return WeightFromRelative(y, u, 1.0); }

double KYRRackett::InverseTransformY(double t) { return BoundedExp(t); }

double KYRRackett::UncertaintyFromWeight(double y, double w) { return UncertaintyFromRelative(y, w, 1.0); }

// Solves term 1 for x by raising its magnitude to 7/2: a term of -0.5 gives 0.5^3.5 = 0.0884 and x
// = 0.9116 * referenceX.
double KYRRackett::InputFromBasis(const Basis& basis)
{
    const double a = -basis[1];
    // At x = referenceX the term is 0 and has no logarithm; the substitute exponent makes the
    // power vanish, so x comes out as referenceX.
    const double l = a < std::exp(-150.0) ? -150.0 : std::log(a);
    return (1.0 - BoundedExp(l / kRackettPower)) * referenceX;
}

// Both variables are fitted as logarithms, so both are converted back.
double KYRRackett::Coefficient(int i)
{
    return i >= 0 && i < VariableCount() ? BoundedExp(variables[i].value) : kUndefinedValue;
}

double KYRRackett::CoefficientError(int i)
{
    if (i < 0 || i >= VariableCount()) return kUndefinedValue;
    // First-order propagation through the exponential: the error of A is A times the error of ln
    // A.
    return SafeSqrt(GetCovariance(i, i)) * BoundedExp(variables[i].value);
}

KYRWatson::KYRWatson() : KYRTransformedCorrelation(2) {}

double KYRWatson::TransformY(double y) { return SafeLog(y); }

// From ln Y = ln A + B * ln(1 - X/referenceX). x must stay below referenceX for the logarithm to
// exist.
double KYRWatson::BasisTerm(double x, int i)
{
    if (i == 0) return 1.0;
    if (i == 1) return SafeLog(1.0 - x / referenceX);
    return kUndefinedValue;
}

double KYRWatson::WeightFromUncertainty(double y, double u) { return WeightFromRelative(y, u, 1.0); }

double KYRWatson::InverseTransformY(double t) { return BoundedExp(t); }

double KYRWatson::UncertaintyFromWeight(double y, double w) { return UncertaintyFromRelative(y, w, 1.0); }

double KYRWatson::InputFromBasis(const Basis& basis) { return (1.0 - BoundedExp(basis[1])) * referenceX; }

double KYRWatson::Coefficient(int i)
{
    if (i < 0 || i >= VariableCount()) return kUndefinedValue;
    // Only A is fitted as a logarithm. B is the slope itself and is returned as it stands.
    return i == 0 ? BoundedExp(variables[0].value) : variables[i].value;
}

double KYRWatson::CoefficientError(int i)
{
    if (i < 0 || i >= VariableCount()) return kUndefinedValue;
    const double c = SafeSqrt(GetCovariance(i, i));
    return i == 0 ? c * BoundedExp(variables[0].value) : c;
}

KYRCorrelationModel::KYRCorrelationModel() = default;
KYRCorrelationModel::~KYRCorrelationModel() = default;

namespace {

// "A" + term, joined by " + ", behind the start text.
std::string JoinTerms(const char* start, const std::vector<std::string>& terms)
{
    std::string text = start;
    for (size_t i = 0; i < terms.size(); ++i) {
        if (i > 0) text += " + ";
        text += terms[i];
    }
    return text;
}

// Fills in names and equation text for both Antoine variants. An unset count becomes 5 and is
// written back to the property set, while a larger count is cut to 5 for the model only. With 3
// coefficients and the log10 texts the equation reads "logY = A + B/X + ClogX".
void AntoineForm(KYRPropertySet& set, KYRCorrelationModel& model, const char* start, const char* logTerm)
{
    if (set.ncoefficient == -12321) set.ncoefficient = 5;
    const int count = std::min(set.ncoefficient, 5);
    static const char* const names[] = {"A", "B", "C", "D", "E"};
    const char* terms[] = {"", "/X", logTerm, "X", "X^2"};
    std::vector<std::string> parts;
    for (int i = 0; i < count; ++i) {
        model.coefficientNames.emplace_back(names[i]);
        parts.push_back(std::string(names[i]) + terms[i]);
    }
    model.equation = JoinTerms(start, parts);
}

}  // namespace

std::unique_ptr<KYRCorrelationModel> BuildCorrelationModel(KYRPropertySet& set)
{
    using tov::regression::Format;
    auto model = std::make_unique<KYRCorrelationModel>();
    const std::string& name = set.Function;
    if (name == "KYRAntoine") {
        AntoineForm(set, *model, "logY = ", "logX");
        model->function = std::make_unique<KYRAntoine>();
    } else if (name == "KYRAntoineLn") {
        AntoineForm(set, *model, "lnY = ", "lnX");
        model->function = std::make_unique<KYRAntoineLn>();
    } else if (name == "KYRPolynomial") {
        // Unset means a straight line, and the property set keeps that value. Three coefficients
        // would read "Y = c0 + c1X + c2X^2".
        if (set.ncoefficient == -12321) set.ncoefficient = 2;
        std::vector<std::string> parts;
        for (int i = 0; i < set.ncoefficient; ++i) {
            model->coefficientNames.push_back(Format("c%d", i));
            parts.push_back(i == 0 ? "c0" : i == 1 ? "c1X" : Format("c%dX^%d", i, i));
        }
        model->equation = JoinTerms("Y = ", parts);
        model->function = std::make_unique<KYRPolynomial>();
    } else if (name == "KYRRackett" || name == "KYRWatson") {
        model->coefficientNames = {"A", "B"};
        model->equation = name == "KYRRackett"
                              ? Format("Y = A * B ^ [-(1 - X / %12.5e) ^ (2.0 / 7.0)]", set.XQuotient)
                              : Format("Y = A * (1 - X / %12.5e) ^ B", set.XQuotient);
        if (name == "KYRRackett")
            model->function = std::make_unique<KYRRackett>();
        else
            model->function = std::make_unique<KYRWatson>();
        // BasisTerm and InputFromBasis of both correlations scale x by this, so it is set before a
        // point is transformed.
        model->function->referenceX = set.XQuotient;
    } else {
        return nullptr;
    }
    model->name = name;
    model->coefficientCount = static_cast<int>(model->coefficientNames.size());
    model->initialValues.assign(model->coefficientNames.size(), 0.0);
    // A plain pointer back to the owner: the property set must stay at the same address while the
    // model is used.
    model->owner = &set;
    return model;
}

// On entry weight is the uncertainty of y, on return the least-squares weight. For KYRWatson, y =
// 100 with uncertainty 1 returns ln 100 = 4.605 and sets the weight to 10000.
double TransformPoint(std::vector<double>& basis, double& weight, double x, double y, KYRCorrelationModel& model)
{
    KYRFunction& f = *model.function;
    for (int i = 0; i < model.fittedCount && i < static_cast<int>(basis.size()); ++i) basis[i] = f.BasisTerm(x, i);
    weight = f.WeightFromUncertainty(y, weight);
    return f.TransformY(y);
}
