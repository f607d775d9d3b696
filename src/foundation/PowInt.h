#pragma once
// Integer powers without the general power function.

// x to the integer power n by repeated squaring; 1/x^|n| for negative n;
// 1 for n = 0.
double PowInt(double x, int n);
