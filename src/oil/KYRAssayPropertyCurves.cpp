// Physical-property curves of a cut assay: the light-ends-free oil against
// temperature, and the cuts at one temperature along the distillation curve.
#include <cmath>
#include <string>

#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/KYRAssay.h"

namespace {

// Builds one flat list x;y;x;y with no trailing separator; a reader has to take the values two at
// a time.
void AppendPair(std::string& text, double x, double y)
{
    if (!text.empty()) text += ';';
    text += tov::CFormatExponent3(x, 12, 5) + ";" + tov::CFormatExponent3(y, 12, 5);
}

// A light-end fraction not yet known (-12321) counts as none.
double LightEndsFree(double x, double lightEndFraction)
{
    // Fractions of 1 or more are refused because the divisor would be zero or negative. For
    // example, a share of 0.19 with light ends of 0.05 becomes 0.19 / 0.95 = 0.2.
    const double le = lightEndFraction >= 0.0 && lightEndFraction < 1.0 ? lightEndFraction : 0.0;
    return x / (1.0 - le);
}

enum class CutProperty { None, MassDensity, DynamicViscosity, KinematicViscosity, ThermalConductivity, SurfaceTension,
                         IdealGasHeatCapacity };

// Matching is exact and case-sensitive. GetPropertyAlongDistillation turns None into an empty
// result before any cut is evaluated.
CutProperty CutPropertyNamed(const std::string& name)
{
    if (name == "MassDensity") return CutProperty::MassDensity;
    if (name == "DynamicViscosity") return CutProperty::DynamicViscosity;
    if (name == "KinematicViscosity") return CutProperty::KinematicViscosity;
    if (name == "ThermalConductivity") return CutProperty::ThermalConductivity;
    if (name == "SurfaceTension") return CutProperty::SurfaceTension;
    if (name == "IdealGasHeatCapacity") return CutProperty::IdealGasHeatCapacity;
    return CutProperty::None;
}

// T must be above zero, since it is both a divisor and the argument of the logarithm.
double CutViscosity(const KYROilCut& c, double T)
{
    return BoundedExp(c.visca + c.viscb / T + c.viscc * std::log(T) + c.viscd * T);
}

double CutPropertyAt(const KYROilCut& c, CutProperty p, double T)
{
    switch (p) {
        case CutProperty::MassDensity:
            return c.LiquidDensityAt(T);
        case CutProperty::DynamicViscosity:
            return CutViscosity(c, T);
        case CutProperty::KinematicViscosity:
            return CutViscosity(c, T) / c.LiquidDensityAt(T);
        case CutProperty::ThermalConductivity:
            return c.liqtconA + c.liqtconB * T + c.liqtconC * T * T;
        case CutProperty::SurfaceTension: {
            // No surface above the cut's critical point (the power of a
            // negative base would be no number).
            const double s = 1.0 - T / c.surtenB;
            return s > 0.0 ? c.surtenA * std::pow(s, c.surtenN) : 0.0;
        }
        case CutProperty::IdealGasHeatCapacity:
            return c.IdealGasHeatCapacityAt(T);
        case CutProperty::None:
            break;
    }
    return -12321.0;
}

}  // namespace

// The scale must match the unit of the curve's x values: with 100, a fraction of 0.5 is evaluated
// at x = 50 and also written as 50. The caller builds the interpolation first.
std::string CurveSamplesText(KYRCurve& curve, double scale)
{
    std::string text;
    for (const double f : kCurveSampleFractions) AppendPair(text, f * scale, curve.Evaluate(f * scale));
    return text;
}

// Samples n evenly spaced temperatures with both ends included: 5 points from 300 to 400 give 300,
// 325, 350, 375 and 400. With n = 1 only T1 is sampled, and with n of zero or less the text is
// empty.
std::string KYRAssay::GetPropertyAgainstTemperature(const std::string& property, int n, double T1, double T2) const
{
    std::string text;
    const double step = n > 1 ? (T2 - T1) / (n - 1) : 0.0;
    for (int i = 0; i < n; ++i) {
        const double T = T1 + i * step;
        double value;
        // Density is the fallback, so MassDensity and an unrecognised name give the same curve
        // here, unlike in GetPropertyAlongDistillation.
        if (property == "DynamicViscosity")
            value = BlendLogProperty(T);
        else if (property == "KinematicViscosity")
            value = BlendLogProperty(T) / BlendRackettDensity(T, 1.0, 1.0, 1.0);
        else if (property == "ThermalConductivity")
            value = BlendThermalConductivity(T, 1.0, 1.0, 1.0);
        else if (property == "SurfaceTension")
            value = BlendSurfaceTension(T);
        else if (property == "IdealGasHeatCapacity")
            value = BlendIdealGasHeatCapacity(T);
        else
            value = BlendRackettDensity(T, 1.0, 1.0, 1.0);
        AppendPair(text, T, value);
    }
    return text;
}

// Places each cut's property value at the middle of its share of the light-ends-free oil, then
// samples the resulting curve. An unknown basis or property gives an empty string.
std::string KYRAssay::GetPropertyAlongDistillation(const std::string& property, const std::string& basis,
                                                   double T) const
{
    // The member pointer lets one loop serve all three bases; each branch has to set both it and
    // the matching light-end fraction.
    double KYROilCut::*share;
    double lightEnds;
    if (basis == "VOLUME" || basis == "VOLUMEPCT") {
        share = &KYROilCut::xvolume, lightEnds = volumeLightEndFraction;
    } else if (basis == "MASS" || basis == "MASSPCT") {
        share = &KYROilCut::xweight, lightEnds = massLightEndFraction;
    } else if (basis == "MOLE" || basis == "MOLEPCT") {
        share = &KYROilCut::xmol, lightEnds = moleLightEndFraction;
    } else {
        return std::string();
    }
    const CutProperty p = CutPropertyNamed(property);
    if (p == CutProperty::None) return std::string();
    const double U = basis == "VOLUMEPCT" || basis == "MASSPCT" || basis == "MOLEPCT" ? 100.0 : 1.0;

    KYRCurve work;
    double c = 0.0;
    for (const auto& cut : cuts) {
        const double f = LightEndsFree((*cut).*share, lightEnds) * U;
        // c is the total of the cuts before this one. Two cuts with shares 0.2 and 0.3 land at 0.1
        // and 0.2 + 0.15 = 0.35. The order of cuts therefore fixes the curve.
        work.addpoint(c + 0.5 * f, CutPropertyAt(*cut, p, T));
        c += f;
    }
    // The first and last points lie half a cut inside the ends, so samples nearer to the ends than
    // that need extrapolation.
    work.SetExtrapolation("CURVE", "CURVE");
    work.BuildInterpolation("LINEAR");
    return CurveSamplesText(work, U);
}
