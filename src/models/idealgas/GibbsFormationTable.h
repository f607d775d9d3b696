#pragma once
// Built-in table of ideal-gas Gibbs energies of formation (kJ/mol) on a
// fixed temperature grid, as blank-separated texts: the grid ending with the
// word "q", and the rows one after the other in key order, each ending with
// "q". A row holds the values at the first 8, 9, 11 or 16 grid temperatures.
namespace tov {

inline constexpr int kGibbsRowCount = 60;
// Key of the disulfur row, whose value is 0 above 900 K.
inline constexpr const char* kDisulfurKey = "23550450";

const char* GibbsFormationGridText();
const char* GibbsFormationRowsText();
// Key of row 0 .. 59 (a CAS text); "" outside.
const char* GibbsFormationKey(int row);

}  // namespace tov
