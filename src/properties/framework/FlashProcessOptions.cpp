/*
 * Holds the one process-wide options object and bends large exponents smoothly towards a limit.
 */
#include "properties/framework/FlashProcessOptions.h"

FlashProcessOptions gFlashProcessOptions;

void ResetFlashOptionsForTesting() { gFlashProcessOptions = FlashProcessOptions(); }

double SmoothClamp(double x, double e, double f)
{
    // With e 145 and f 150, x = 290 gives 150 - 2.5 = 147.5; at x = e the bend starts from e
    // itself.
    if (x > e) return f + e * (e - f) / x;
    if (x < -e) return e * (e - f) / x - f;
    return x;
}

double ClampedExp(double x) { return ClampedBoundedExp(x, FlashOptions().clampStart, FlashOptions().clampLimit); }
