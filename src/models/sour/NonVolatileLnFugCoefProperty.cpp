/*
 * Sizes the per-compound flags and prepared ln phi values, and fills the values of flagged
 * compounds according to the phase.
 */
#include "models/sour/NonVolatileLnFugCoefProperty.h"

#include <algorithm>

void NonVolatileLnFugCoefProperty::ResizeNonVolatile(int n)
{
    const size_t size = static_cast<size_t>(n > 0 ? n : 0);
    // Assigning wipes earlier flags, so compounds must be flagged again after each resize.
    nonVolatile_.assign(size, 0);
    nonVolatileLnPhi_.assign(size, 0.0);
}

void SetNonVolatileLnFugCoefs(NonVolatileLnFugCoefProperty& property)
{
    const double v = property.GetPhaseIndex() == 1 ? NonVolatileLnFugCoefProperty::kFirstLiquidLnPhi : 0.0;
    const size_t n = std::min(property.nonVolatile_.size(), property.nonVolatileLnPhi_.size());
    for (size_t i = 0; i < n; ++i)
        if (property.nonVolatile_[i] != 0) property.nonVolatileLnPhi_[i] = v;
}
