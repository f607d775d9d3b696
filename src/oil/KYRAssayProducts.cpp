// How the cut oil would split into the usual refinery products at fixed cut
// temperatures, read from its complete TBP curve.
#include "foundation/CLocale.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/KYRAssay.h"

namespace {

// Shared by the first table row and the light-end filter in CalculateProductDistribution, so the
// row and the filter cannot drift apart.
constexpr double kLightsEnd = 272.65;

struct Product {
    const char* name;
    double upperCut;  // K; the lights and the residue have none
};

// Rows 1 to 5 must stay in ascending temperature: the loop turns cumulative fractions into shares
// by subtracting the row before. Rows 0 and 6 are worked out separately, from the light ends and
// from the balance.
constexpr Product kProducts[7] = {
    {"Lights", kLightsEnd},
    {"Straight Run Naphtha", 366.4833333333333},
    {"Naphtha", 466.48333333333335},
    {"Kerosene", 558.15},
    {"Diesel", 627.5944444444444},
    {"GasOil", 783.1499999999999},
    {"Resid", 0.0},
};

}  // namespace

void KYRAssay::CalculateProductDistribution()
{
    KYRCurve& tbp = CurveOf("INTERNAL", "myCompleteTBP");
    double L = 0.0;
    for (const auto& le : lights)
        if (tov::CAtof(le->normalBoilingPoint.c_str()) <= kLightsEnd) L += le->volumeFraction;
    KYRCurve V;
    // Swapping x and y inverts the curve, so V answers which cumulative volume has boiled off at a
    // given temperature.
    for (const auto& p : tbp.Points()) V.addpoint(p.y, p.x);
    V.BuildInterpolation("CUBIC");
    V.SetExtrapolation("ZEROCURVE", "ZEROCURVE");
    const double Tend = tbp.Evaluate(1.0);
    const double s = 1.0 - lightEndCumulativeVolume;

    double P[7];
    P[0] = L > 0.0 ? L : 0.0;
    double previous = L, sum = P[0];
    for (int k = 1; k <= 5; ++k) {
        const double Tk = kProducts[k].upperCut;
        double C;
        // If the curve ends below this cut, the first product reaching past Tend takes all that is
        // left. With Tend = 600 K, Diesel gets C = 1, and GasOil gets C = 0 because Tend is not
        // above 627.59.
        if (Tend >= Tk)
            C = V.Evaluate(Tk) * s;
        else
            C = k == 1 || Tend > kProducts[k - 1].upperCut ? 1.0 : 0.0;
        // The test on C keeps products past the end of the oil at zero; in the 600 K case GasOil
        // would otherwise come out as 0 - 1.
        P[k] = C > 0.0 ? C - previous : 0.0;
        previous = C;
        sum += P[k];
    }
    // The residue is the balance, so the seven shares add up to one by construction.
    P[6] = 1.0 - sum;

    // Report is appended to and so grows with each call, whereas ProductDistribution is rebuilt
    // from empty.
    Report += "\n\nApproximate Product Distribution in volume %";
    ProductDistribution.clear();
    for (int i = 0; i < 7; ++i) {
        Report += tov::CFormat("\n%-20s - %7.3f", kProducts[i].name, 100.0 * P[i]);
        ProductDistribution += tov::CFormat("%20s ", kProducts[i].name) + tov::CFormatExponent3(100.0 * P[i], 12, 5) + ";";
    }
    Report += "\n\nOil Bulk Properties";
    Report += tov::CFormat("\nLiquid Density               = %14.7e  (kg/m3)", totalOilDensity);
    Report += tov::CFormat("\nMolecular Weight             = %14.7e  (g/gmol)", totalOilMW);
    Report += "\nUOPK                         = " + bulkValue[kBulkUOPK] + " (R^(1/3))";
    Report += "\nAverage Boiling Point        = " + bulkValue[kBulkABP] + " (K)";
    // The comparison is on text, so only the exact spelling -12321 counts as unknown. One unknown
    // viscosity suppresses both lines.
    if (bulkValue[kBulkVisc100] != "-12321" && bulkValue[kBulkVisc210] != "-12321") {
        Report += "\nKinematic Viscosity at 100 F = " + bulkValue[kBulkVisc100] + " (m2/s)";
        Report += "\nKinematic Viscosity at 210 F = " + bulkValue[kBulkVisc210] + " (m2/s)";
    }
}
