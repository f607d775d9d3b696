#pragma once
// The scalar of a partner property that may be missing.
#include "foundation/Constants.h"
#include "properties/framework/TOVProperty.h"

// p's scalar, or 0 without p.
inline double ScalarOrZero(TOVProperty* p) { return p != nullptr ? p->CalculateScalar() : 0.0; }

// p's scalar, or -12321 (kUndefinedValue) without p.
inline double ScalarOrUndefined(TOVProperty* p) { return p != nullptr ? p->CalculateScalar() : kUndefinedValue; }

// The sum of a's and b's scalars (0 for one that is missing); -12321 when
// either has no value, which no sum may turn into a number.
inline double SumOrUndefined(TOVProperty* a, TOVProperty* b)
{
    const double u = ScalarOrZero(a), v = ScalarOrZero(b);
    return IsMarkerValue(u) || IsMarkerValue(v) ? kUndefinedValue : u + v;
}

// u + v; -12321 when either is a marker.
inline double AddDefined(double u, double v) { return IsMarkerValue(u) || IsMarkerValue(v) ? kUndefinedValue : u + v; }
