#pragma once
// Tuning record of the phase-stability test. Every flash carries one inside
// its FlashSettings; a tester without a flash makes its own with the same
// defaults.
#include <cstdint>

struct StabTestSettings {
    // The instability margin is what a shallow trial, converged tightly,
    // still resolves, not the 3e-4 of a plain convergence: a feed whose
    // incipient phase lies a few 1e-6 below the tangent plane, as just inside
    // a dew line near the critical point, is unstable. With more than one
    // phase present the tester raises it to 2e-5, what the existing phases'
    // own convergence leaves uncertain. The version-1 tester
    // keeps 3e-4.
    static constexpr double kDefaultInstabilityMargin = 2e-6;

    StabTestSettings();

    double TraceFraction = 1e-10;        // overall fraction at or below it: absent for the test
    double ResidualTolerance = 1e-10;    // bound on the sum of squared residuals
    double InstabilityTolerance = kDefaultInstabilityMargin;  // margin by which the sum of W must exceed 1
    int32_t MaxIterations = 100;
    int32_t AccelerationStart = 2;
    int32_t AccelerationCycle = 5;
    int32_t MinTrivialIterations = 4;
    int32_t MaxLiquids = 3;              // the process-wide phase limit at creation
    double MaxStep = 8.0;
    int32_t Enabled = 1;
    double UnreadReal = -100000.0;       // kept for the settings interface, not read by the test
    int32_t UnreadInt = 0;
};
