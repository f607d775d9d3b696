/*
 * Looks up three alpha coefficients by slot in a constant table and returns them by value.
 */
#include "models/cubic/SpecialCompoundAlphaCoeffs.h"

std::array<double, 3> SpecialCompoundAlphaCoeffs(int slot)
{
    // Rows follow the order of SpecialAlphaSlot, so a new slot needs its row at the same position.
    static constexpr double kCoeffs[kSpecialAlphaSlotCount][3] = {
        {0.8893939, -0.1574192, 0.1101459},  // water
        {0.323053, 0.05634043, 0.003559761}, // hydrogen
        {0.2509708, 0.017996, -0.002208705}, // helium
        {0.741957, 0.0218228, -0.0906792},   // ammonia
        {1.25005, -0.583642, 0.421079},      // methanol
        {2.78284, -7.07346, 9.93756},        // ethylene glycol
        {1.23006, 0.0868052, 0.269182},      // diethylene glycol
        {2.84579, -4.77845, 3.78355},        // triethylene glycol
        {1.0, 0.0, 0.0},                     // urea
    };
    // Checked before indexing, because kSpecialAlphaSlotCount itself is one past the last row.
    if (slot < 0 || slot >= kSpecialAlphaSlotCount) return {0.0, 0.0, 0.0};
    return {kCoeffs[slot][0], kCoeffs[slot][1], kCoeffs[slot][2]};
}
