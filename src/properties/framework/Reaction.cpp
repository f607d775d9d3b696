/*
 * Copies one reaction's coefficients and species into its own storage, builds a readable
 * description and evaluates ln K from the first four coefficients.
 */
#include "properties/framework/Reaction.h"

#include <algorithm>
#include <cmath>

#include "foundation/CLocale.h"

Reaction::Reaction(int id, int coefficientCount, const double* coefficients, int speciesCount,
                   const double* stoichiometry, const std::string* names)
    : id_(id), coefficientCount_(coefficientCount)
{
    const int kept = std::clamp(coefficientCount, 0, kMaxCoefficients);
    for (int i = 0; i < kept && coefficients != nullptr; ++i) coefficients_[i] = coefficients[i];
    // Both arrays are required: if either is null the count is 0, both assigns take empty ranges
    // and the description stays empty.
    const int count = stoichiometry != nullptr && names != nullptr ? std::max(speciesCount, 0) : 0;
    stoichiometry_.assign(stoichiometry, stoichiometry + count);
    names_.assign(names, names + count);
    for (int i = 0; i < count; ++i) {
        if (i > 0) description_ += " : ";
        description_ += tov::CFormat("%.2g", stoichiometry_[static_cast<size_t>(i)]) + names_[static_cast<size_t>(i)];
    }
}

double Reaction::LnK(double T) const
{
    // T must be positive, because it is a divisor and its logarithm is taken.
    return coefficients_[0] / T + coefficients_[1] * std::log(T) + coefficients_[2] * T + coefficients_[3];
}
