#pragma once
// The scalar of a partner property that may be missing.
#include "foundation/Constants.h"
#include "properties/framework/TOVProperty.h"

// p's scalar, or 0 without p.
inline double ScalarOrZero(TOVProperty* p) { return p != nullptr ? p->CalculateScalar() : 0.0; }

// p's scalar, or -12321 (kUndefinedValue) without p.
inline double ScalarOrUndefined(TOVProperty* p) { return p != nullptr ? p->CalculateScalar() : kUndefinedValue; }
