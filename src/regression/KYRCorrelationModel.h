#pragma once
// The five correlations of one property y against one variable x that the
// regression fits to the points of one compound, each linear in its
// coefficients once y and x are transformed, and the model record that holds
// the chosen one with its coefficient names and equation text.
#include <memory>
#include <string>
#include <vector>

#include "regression/KYRFunction.h"

class KYRPropertySet;

// Shared by the four correlations fitted in a transformed space.
class KYRTransformedCorrelation : public KYRFunction {
public:
    using KYRFunction::CoefficientDerivative;
    // 1 for coefficient 0, basis entry i otherwise; -12321 past maxTerms.
    double CoefficientDerivative(int key, int i, Variables variables, const Basis& basis) override;
    double PredictionUncertainty(const Basis& basis) override;

protected:
    explicit KYRTransformedCorrelation(int maxTerms);
    // Weight 1 / c^2 of the relative uncertainty c = u / y / factor, and back.
    double WeightFromRelative(double y, double u, double factor) const;
    double UncertaintyFromRelative(double y, double weight, double factor) const;
    int maxTerms_;
};

// log10 y = A + B/x + C log10 x + D x + E x^2
class KYRAntoine : public KYRTransformedCorrelation {
public:
    KYRAntoine();
    double TransformY(double y) override;
    double BasisTerm(double x, int i) override;
    double WeightFromUncertainty(double y, double uncertainty) override;
    double InverseTransformY(double transformed) override;
    double UncertaintyFromWeight(double y, double weight) override;
    double InputFromBasis(const Basis& basis) override;
};

// ln y = A + B/x + C ln x + D x + E x^2
class KYRAntoineLn : public KYRTransformedCorrelation {
public:
    KYRAntoineLn();
    double TransformY(double y) override;
    double BasisTerm(double x, int i) override;
    double WeightFromUncertainty(double y, double uncertainty) override;
    double InverseTransformY(double transformed) override;
    double UncertaintyFromWeight(double y, double weight) override;
    double InputFromBasis(const Basis& basis) override;
};

// y = c0 + c1 x + c2 x^2 + ...
class KYRPolynomial : public KYRFunction {
public:
    KYRPolynomial();
    using KYRFunction::CoefficientDerivative;
    double CoefficientDerivative(int key, int i, Variables variables, const Basis& basis) override;
    double BasisTerm(double x, int i) override;
    double PredictionUncertainty(const Basis& basis) override;
    double InputFromBasis(const Basis& basis) override;
};

// y = A B^(-(1 - x/X0)^(2/7)), fitted as ln A and ln B.
class KYRRackett : public KYRTransformedCorrelation {
public:
    KYRRackett();
    double TransformY(double y) override;
    double BasisTerm(double x, int i) override;
    double WeightFromUncertainty(double y, double uncertainty) override;
    double InverseTransformY(double transformed) override;
    double UncertaintyFromWeight(double y, double weight) override;
    double InputFromBasis(const Basis& basis) override;
    double Coefficient(int i) override;
    double CoefficientError(int i) override;
};

// y = A (1 - x/X0)^B, fitted as ln A and B.
class KYRWatson : public KYRTransformedCorrelation {
public:
    KYRWatson();
    double TransformY(double y) override;
    double BasisTerm(double x, int i) override;
    double WeightFromUncertainty(double y, double uncertainty) override;
    double InverseTransformY(double transformed) override;
    double UncertaintyFromWeight(double y, double weight) override;
    double InputFromBasis(const Basis& basis) override;
    double Coefficient(int i) override;
    double CoefficientError(int i) override;
};

class KYRCorrelationModel {
public:
    KYRCorrelationModel();
    ~KYRCorrelationModel();
    KYRCorrelationModel(const KYRCorrelationModel&) = delete;
    KYRCorrelationModel& operator=(const KYRCorrelationModel&) = delete;

    std::string name;
    std::string equation;
    std::string xName = "x";
    std::string yName = "y";
    std::vector<std::string> coefficientNames;
    std::vector<double> initialValues;
    std::unique_ptr<KYRFunction> function;
    int fittedCount = 0;
    int coefficientCount = 0;
    KYRPropertySet* owner = nullptr;
};

// The model named by the property set's Function (exact names), or none.
// "KYRAntoine", "KYRAntoineLn" and "KYRPolynomial" without a coefficient
// count give the property set its default (5, 5 and 2).
std::unique_ptr<KYRCorrelationModel> BuildCorrelationModel(KYRPropertySet& set);

// Fills the first fittedCount basis entries from x, turns the scaled
// uncertainty in weight into the fit weight and returns TransformY(y).
double TransformPoint(std::vector<double>& basis, double& weight, double x, double y, KYRCorrelationModel& model);
