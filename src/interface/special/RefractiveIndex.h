#pragma once
// The refractive-index correlation of a petroleum liquid from its normal
// boiling point (degrees Rankine), molecular weight and specific gravity at
// 60 F: one coefficient row up to a molecular weight of 300, another above.
namespace tov::special {

// The correlation's I; n squared is (1 + 2I) / (1 - I).
double RefractiveIndexParameter(double boilingPointRankine, double molecularWeight, double specificGravity);

}  // namespace tov::special
