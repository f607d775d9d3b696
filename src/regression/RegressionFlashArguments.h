#pragma once
// The fixed arguments with which the regression flashes its experiment
// fluids through the C exports: the composition's property id, a flash that
// does not start from the phase objects, and phase objects for the vapour
// and two liquids, without solid or further phases.
inline constexpr long kCompositionId = -4;
inline constexpr long kFlashCount = 0;
inline constexpr long kLiquidCount = 2;
inline constexpr long kSolidFlag = 0;
inline constexpr long kOthersCount = 0;
