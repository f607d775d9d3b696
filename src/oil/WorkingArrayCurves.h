#pragma once
// An assay's distillation behaviour as continuous curves, made from the
// working arrays its cutting leaves (boiling points, average liquid
// densities and molecular weights, cumulative mass fractions): what a blend
// reads of each assay it mixes.
#include <memory>
#include <vector>

#include "foundation/numerics/KYRCurve.h"

class KYRAssay;

struct WorkingArrayCurves {
    // 0: cumulative mass fraction, 1: liquid density, 2: molecular weight, each
    // against the boiling point; 3: boiling point, 4: liquid density, 5:
    // molecular weight, each against the cumulative mass fraction.
    std::vector<std::unique_ptr<KYRCurve>> curves;
    // The assay's light-ends-free flows, filled by the caller.
    double massFlow = -12321.0;
    double moleFlow = -12321.0;
    double volumeFlow = -12321.0;
};

// The six curves from the first point at the assay's initial boiling point
// through the working-array points to its final boiling point, built "CUBIC";
// curve 3 extrapolates "CURVE" at both ends, the others "ZEROCURVE". Throws
// KYRException for working arrays of fewer than two points or of unequal
// lengths (an assay that was never cut).
std::unique_ptr<WorkingArrayCurves> BuildWorkingArrayCurves(const KYRAssay& assay);
// Frees the record's curves.
void DeleteCurveList(WorkingArrayCurves& record);
