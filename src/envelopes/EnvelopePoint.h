#pragma once
// One stored point of an envelope trace and the names of the point types.
#include <cstdint>
#include <memory>

struct EnvelopePoint {
    enum Type : int32_t {
        kNormal = 0,
        kUnstable = 1,
        kCritical = 2,
        kMaxP = 3,
        kMaxT = 4,
        kMinP = 5,
        kMinT = 6,
        kSetP = 7,
    };

    int32_t type = kNormal;
    double P = 0.0;  // kPa
    double T = 0.0;  // K
    std::unique_ptr<double[]> K;  // n K-values, allocated on first Set
    // Compound index for ln K, -1 for ln T, -2 for ln P.
    int32_t specifiedVariable = 0;
    int32_t iterations = 0;
    int32_t retries = 0;
    double reductionFactor = 1.0;

    // K null gives K = 1 for every compound. specIndex is the tracer's index
    // of the specified variable (n for ln T, n + 1 for ln P).
    void Set(int n, int32_t pointType, const double* kValues, int32_t iterationCount, int32_t retryCount, double t,
             double p, double factor, int specIndex);
};

// "Normal", "Unstab", "Crit", "Max P", "Max T", "Min P", "Min T", "Set P"; "Unknown" otherwise.
const char* PointTypeName(int type);
