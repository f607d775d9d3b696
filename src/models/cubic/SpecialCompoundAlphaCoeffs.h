#pragma once
// Mathias-Copeman coefficients (c1, c2, c3) of the compounds whose alpha
// function departs from the generalised acentric-factor form, by their slot
// among an alpha object's special compounds.
#include <array>

enum SpecialAlphaSlot : int {
    kAlphaWater,
    kAlphaHydrogen,
    kAlphaHelium,
    kAlphaAmmonia,
    kAlphaMethanol,
    kAlphaEthyleneGlycol,
    kAlphaDiethyleneGlycol,
    kAlphaTriethyleneGlycol,
    kAlphaUrea,
    kSpecialAlphaSlotCount
};

// Zeros for a slot outside the table.
std::array<double, 3> SpecialCompoundAlphaCoeffs(int slot);
