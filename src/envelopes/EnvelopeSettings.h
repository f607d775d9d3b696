#pragma once
// Settings of one envelope tracer, with their defaults.
#include <cstdint>
#include <vector>

struct EnvelopeSettings {
    double InitialStep = 0.4;  // first step in ln P
    int32_t MaxPoints = 100;
    int32_t MaxIterations = 100;
    double ResidualLimit = 1.0;  // (n + 1) x 0.1 at the start of every trace
    double Tolerance = 1e-14;
    double MinStep = 1e-9;
    double MaxStep = 7.0;
    double MaxPressureStep = 3000.0;  // kPa between two points
    double MinPressure = 1.0;         // kPa
    double MaxPressure = 100000.0;
    double MinTemperature = 10.0;  // K
    double MaxTemperature = 100000.0;
    // ln P (P in kPa) of the pressures whose crossings are stored.
    std::vector<double> SpecifiedLnP;
    int32_t RestorePhases = 0;
    int32_t StopAtCritical = 0;
    double CompositionThreshold = 1e-10;
};

// n entries of -1.0; n <= 0 leaves the list empty.
void ResizeEnvelopeSpecList(EnvelopeSettings& settings, int n);
// Only the list of specified pressures is copied.
void CopySpecifiedPressures(EnvelopeSettings& target, const EnvelopeSettings& source);
