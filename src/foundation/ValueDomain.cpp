/*
 * Puts the limits of a value domain into words for messages; a value outside the enumeration reads
 * as a finite number, matching InDomain's fallback.
 */
#include "foundation/ValueDomain.h"

const char* DomainText(ValueDomain domain)
{
    switch (domain) {
    case ValueDomain::kAny: return "a finite number";
    case ValueDomain::kPositive: return "above 0";
    case ValueDomain::kNonNegative: return "0 or above";
    case ValueDomain::kLogarithm: return "within -700 and 700";
    case ValueDomain::kFraction: return "within 0 and 1";
    case ValueDomain::kEnergy: return "below 1e9 in magnitude";
    }
    return "a finite number";
}
