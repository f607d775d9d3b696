#pragma once
// The part of a ln phi class of an aqueous electrolyte that holds charged
// (and other non-volatile) compounds in the first liquid: one flag and one
// prepared ln phi per compound. The sour-water and Lem ln phi classes share
// the layout and SetNonVolatileLnFugCoefs.
#include <cstdint>
#include <string>
#include <vector>

#include "properties/framework/ReactiveProperty.h"

class NonVolatileLnFugCoefProperty : public ReactiveProperty {
public:
    // ln phi of a non-volatile compound in the first liquid.
    static constexpr double kFirstLiquidLnPhi = -38.0;

    using ReactiveProperty::ReactiveProperty;

    bool IsNonVolatile(int i) const
    {
        return i >= 0 && i < static_cast<int>(nonVolatile_.size()) && nonVolatile_[static_cast<size_t>(i)] != 0;
    }
    double NonVolatileLnPhi(int i) const
    {
        return i >= 0 && i < static_cast<int>(nonVolatileLnPhi_.size()) ? nonVolatileLnPhi_[static_cast<size_t>(i)]
                                                                           : 0.0;
    }

protected:
    // Both arrays for n compounds, every compound volatile.
    void ResizeNonVolatile(int n);

    std::vector<int32_t> nonVolatile_;
    std::vector<double> nonVolatileLnPhi_;

    friend void SetNonVolatileLnFugCoefs(NonVolatileLnFugCoefProperty& property);
};

// -38 for every flagged compound when the property's phase index is 1, 0 in
// every other phase; unflagged entries are left as they are.
void SetNonVolatileLnFugCoefs(NonVolatileLnFugCoefProperty& property);
