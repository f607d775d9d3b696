#pragma once
// An exponential that never overflows: exact up to |x| = 100, then a slowly
// growing continuation that saturates at e^120 (e^-120 for negative x).

// 1 for x = 0; exp(x) for |x| <= 100; exp(98 + 0.02 x) (exp(0.02 x - 98) for
// negative x) up to |x| = 1100; exp(120) or exp(-120) beyond. No failure.
double BoundedExp(double x);
