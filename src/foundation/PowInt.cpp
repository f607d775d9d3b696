/*
 * Computes integer powers by squaring, one step per bit of the exponent.
 */
#include "foundation/PowInt.h"

double PowInt(double x, int n)
{
    // Widened before negation, so INT_MIN has a magnitude.
    unsigned long long e = n < 0 ? 0ull - static_cast<unsigned long long>(static_cast<long long>(n))
                                 : static_cast<unsigned long long>(n);
    double result = 1.0;
    double square = x;
    while (e != 0) {
        if (e & 1ull) result *= square;
        e >>= 1;
        square *= square;
    }
    return n < 0 ? 1.0 / result : result;
}
