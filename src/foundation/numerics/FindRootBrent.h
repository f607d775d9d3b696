#pragma once
// Brent's root finder (bisection, secant and inverse quadratic interpolation).
#include "foundation/numerics/TovRootFunction.h"

// Root of f between x1 and x2 to the absolute tolerance tol. When the
// interval does not bracket a root, *success is false and the midpoint of
// x1 and x2 is returned; after 100 evaluations beyond the first two,
// *success is false and the midpoint of the last two iterates is returned.
// success may be null. Never throws.
double FindRootBrent(double x1, double x2, double tol, bool* success, TovRootFunction& f);
