#pragma once
// Tuning record of the phase-stability test. Every flash carries one inside
// its FlashSettings; a tester without a flash makes its own with the same
// defaults.
#include <cstdint>

struct StabTestSettings {
    StabTestSettings();

    double TraceFraction = 1e-10;        // overall fraction at or below it: absent for the test
    double ResidualTolerance = 1e-10;    // bound on the sum of squared residuals
    double InstabilityTolerance = 0.0003;  // margin by which the sum of W must exceed 1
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
