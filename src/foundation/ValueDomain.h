#pragma once
// The physical domains a usable property value lies in. A value can be
// finite and no marker and still be no value: a negative heat capacity, a
// logarithm whose exponential overflows, a fraction of 1.3. The standard
// property table gives each id its domain; the read exits judge every value
// they hand out with InDomain, after IsUsableValue (foundation/Constants.h).
#include <cmath>

enum class ValueDomain : unsigned char {
    kAny,          // any finite number
    kPositive,     // above 0
    kNonNegative,  // 0 or above
    kLogarithm,    // |v| <= 700, so that exp(v) is a number
    kFraction,     // within [0, 1]; a per-compound array of them sums to 1
    kEnergy,       // |v| < 1e9 (molar energies, entropies and their parts, kJ/kmol based)
};

inline constexpr double kLargestUsableLogarithm = 700.0;
inline constexpr double kLargestUsableEnergy = 1e9;
// How far a per-compound fraction array may sum from 1.
inline constexpr double kFractionSumTolerance = 1e-9;

inline bool InDomain(ValueDomain domain, double v)
{
    switch (domain) {
    case ValueDomain::kAny: return true;
    case ValueDomain::kPositive: return v > 0.0;
    case ValueDomain::kNonNegative: return v >= 0.0;
    case ValueDomain::kLogarithm: return std::fabs(v) <= kLargestUsableLogarithm;
    case ValueDomain::kFraction: return v >= 0.0 && v <= 1.0;
    case ValueDomain::kEnergy: return std::fabs(v) < kLargestUsableEnergy;
    }
    return true;
}

// The domain in words, for messages: "above 0", "within [0, 1]", ...
const char* DomainText(ValueDomain domain);
