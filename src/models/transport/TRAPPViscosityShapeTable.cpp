/*
 * Supplies fitted shape factor coefficients for a handful of compounds and linearises their
 * temperature curve. Find picks a row by its text key, and LineAt turns that row and a temperature
 * into the tangent of ln f in 1/T. The rows are compile-time constants with static storage, so the
 * returned pointer and span stay valid for the whole run.
 */
#include "models/transport/TRAPPViscosityShapeTable.h"

#include "foundation/StringFunctions.h"
#include "foundation/numerics/SafeMath.h"

namespace {
// Only rows with published values are shipped; every other compound takes
// the empirical road (data/transport/README.md).
constexpr TRAPPViscosityShapeRow kViscosityShapeRows[] = {
    {"74-82-8", -4.80540188328444, 199.763816294098, -0.785777868131855, 0.0182681352323368, 4.34967276801025,
     181.051, 91},
    {"74-98-6", -1.14315299558223, 32.2440928295618, -0.0409030249826052, 0.00144505412249503, 1.35362480096959,
     351.329, 85},
    {"1333-74-0", -17.6244464962053, -17.7738992274214, -10.86783813726, 1.1053446413717, 18.6879195773484, 31.521,
     14},
    {"7732-18-5", -5.95222240483491, 1196.64458952399, 0.138901122458977, 0.00396559926884151, 1, 614.7735, 273},
    {"107-21-1", 24.1201182129633, -130192.54117679, -2.19498819276092, 0.00230868556406494, 5.52169878619125,
     612.75, 261},
    {"23550450", -0.883088155627695, -2200.47486702894, 0.372204926033055, 0.00301714002276992, 2.83522212315089,
     1247.35, 460},
    {"56-81-5", 3.6739728, -516.260231, 0.20265466, -0.009154498, 1.782556256, 686.85, 293.15},
};
}  // namespace

std::span<const TRAPPViscosityShapeRow> TRAPPViscosityShapeTable::Rows()
{
    return kViscosityShapeRows;
}

const TRAPPViscosityShapeRow* TRAPPViscosityShapeTable::Find(std::string_view cas)
{
    for (const TRAPPViscosityShapeRow& row : kViscosityShapeRows)
        if (EqualNoCase(row.key, cas)) return &row;
    return nullptr;
}

TRAPPShapeLine TRAPPViscosityShapeTable::LineAt(const TRAPPViscosityShapeRow& row, double T)
{
    TRAPPShapeLine line;
    // Differentiating by 1/T turns C ln T into -C T and D T into -D T^2, which is where the minus
    // signs come from.
    line.slope = row.B - row.C * T - row.D * T * T;
    // Subtracting slope/T makes the line pass through ln f at T itself.
    line.intercept = row.A + row.B / T + row.C * SafeLog(T) + row.D * T - line.slope / T;
    return line;
}
