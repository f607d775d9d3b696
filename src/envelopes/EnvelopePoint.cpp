/*
 * Fills one envelope point and names point types for display.
 */
#include "envelopes/EnvelopePoint.h"

void EnvelopePoint::Set(int n, int32_t pointType, const double* kValues, int32_t iterationCount,
                        int32_t retryCount, double t, double p, double factor, int specIndex)
{
    // An array already there is reused at its old size, so a later call must not pass a larger n.
    if (!K && n > 0) K = std::make_unique<double[]>(static_cast<size_t>(n));
    // Without K-values each one starts at 1.
    for (int i = 0; i < n; ++i) K[i] = kValues != nullptr ? kValues[i] : 1.0;
    type = pointType;
    P = p;
    T = t;
    iterations = iterationCount;
    retries = retryCount;
    reductionFactor = factor;
    // Indices from n upwards become negative: with n = 5, 4 stays 4, 5 becomes -1 and 6 becomes
    // -2.
    specifiedVariable = specIndex < n ? specIndex : n - specIndex - 1;
}

const char* PointTypeName(int type)
{
    switch (type) {
    case EnvelopePoint::kNormal: return "Normal";
    case EnvelopePoint::kUnstable: return "Unstab";
    case EnvelopePoint::kCritical: return "Crit";
    case EnvelopePoint::kMaxP: return "Max P";
    case EnvelopePoint::kMaxT: return "Max T";
    case EnvelopePoint::kMinP: return "Min P";
    case EnvelopePoint::kMinT: return "Min T";
    case EnvelopePoint::kSetP: return "Set P";
    default: return "Unknown";
    }
}
