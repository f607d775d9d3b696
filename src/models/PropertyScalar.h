#pragma once
// The scalar of a partner property that may be missing.
#include "foundation/Constants.h"
#include "properties/framework/TOVProperty.h"

// p's scalar, or 0 without p.
inline double ScalarOrZero(TOVProperty* p) { return p != nullptr ? p->CalculateScalar() : 0.0; }

// p's scalar, or -12321 (kUndefinedValue) without p.
inline double ScalarOrUndefined(TOVProperty* p) { return p != nullptr ? p->CalculateScalar() : kUndefinedValue; }

// u + v; -12321 when either is a marker, which no sum may turn into a number.
inline double AddDefined(double u, double v) { return IsMarkerValue(u) || IsMarkerValue(v) ? kUndefinedValue : u + v; }

// u - v; -12321 when either is not a usable number (a difference with a
// marker in it is no value, however near the marker it lands).
inline double DifferenceDefined(double u, double v)
{
    return IsUsableValue(u) && IsUsableValue(v) ? u - v : kUndefinedValue;
}

// The sum of a's and b's scalars (0 for one that is missing); -12321 when
// either has no value.
inline double SumOrUndefined(TOVProperty* a, TOVProperty* b) { return AddDefined(ScalarOrZero(a), ScalarOrZero(b)); }
