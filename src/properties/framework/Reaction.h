#pragma once
// One reaction of a reactor: its id, the coefficients of its equilibrium
// constant (ln K = c0/T + c1 ln T + c2 T + c3 for the reactors of this
// library), and its species with their stoichiometric coefficients.
#include <string>
#include <vector>

class Reaction {
public:
    static constexpr int kMaxCoefficients = 6;

    // Keeps the first min(coefficientCount, 6) values (the rest 0) and the
    // first speciesCount coefficients and names; builds the description.
    Reaction(int id, int coefficientCount, const double* coefficients, int speciesCount, const double* stoichiometry,
             const std::string* names);
    virtual ~Reaction() = default;

    int Id() const { return id_; }
    // As stated by the definition; may exceed the six kept.
    int CoefficientCount() const { return coefficientCount_; }
    double Coefficient(int i) const { return i >= 0 && i < kMaxCoefficients ? coefficients_[i] : 0.0; }
    double* Coefficients() { return coefficients_; }
    int SpeciesCount() const { return static_cast<int>(names_.size()); }
    const std::string& SpeciesName(int i) const { return names_[static_cast<size_t>(i)]; }
    double Stoichiometry(int i) const { return stoichiometry_[static_cast<size_t>(i)]; }
    // "-1A : 1B": each coefficient with two significant digits, C locale.
    const std::string& Description() const { return description_; }
    // ln K at T (K) from c0 .. c3.
    double LnK(double T) const;

private:
    int id_;
    int coefficientCount_;
    double coefficients_[kMaxCoefficients] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    std::vector<double> stoichiometry_;
    std::vector<std::string> names_;
    std::string description_;
};
