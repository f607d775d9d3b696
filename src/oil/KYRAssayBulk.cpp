// Bulk properties of an assay, its 100 slices and the three working curves
// (boiling point, molecular weight, density against cumulative volume).
#include <cmath>

#include "compounds/EstimationCorrelations.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/AssayNumberText.h"
#include "oil/KYRAssay.h"
#include "oil/KYRAssayEstimates.h"

namespace {

// Turns an assay's distillation curve and whatever bulk values it has into a density and Watson
// factor free of light ends, 100 slices and three interpolated curves. BuildPropertyCurves drives
// the work: it gets an average boiling point, settles density and Watson factor by which bulk
// values are set, fills the slices, then splits the oil from its light ends. The estimators map a
// boiling point plus a density or Watson factor to a property, chosen by method name. Unset bulk
// values are written back as text, where -12321 means unset; kUndefinedValue does the same for
// numbers. The curve ME/TBP must exist first.
bool Unset(double v) { return v == kUndefinedValue; }

// amw of the first four estimators: undefined for an undefined boiling point.
double Guarded(double (*f)(double, double), double T, double d)
{
    // The sentinel is passed through instead of being fed to a correlation, which would turn it
    // into a plausible-looking number.
    return T == kUndefinedValue ? kUndefinedValue : f(T, d);
}

// The known flag separates an unrecognised method name from a recognised one whose result is
// undefined; the return value alone cannot tell the two apart.
double ByMethod(double T, double d, const std::string& method, bool* known)
{
    // The closed-form correlations below need specific gravity, while the named estimator
    // functions take the density itself.
    const double SG = d / kWaterDensity60F;
    *known = true;
    if (method == "API1982") return Guarded(RiaziDaubertMolecularWeight, T, d);
    if (method == "API1997") return Guarded(RiaziDaubertExtendedMolecularWeight, T, d);
    if (method == "LEE-KESLER" || method == "NONE") return Guarded(KeslerLeeMolecularWeight, T, d);
    if (method == "HARIU-SAGE") return Guarded(HariuSageMolecularWeight, T, d);
    if (method == "WINN-MOBIL") return 2.70579e-5 * std::pow(T, 2.4966) * std::pow(SG, -1.174);
    if (method == "API2B2") {
        // This correlation works in degrees Rankine, so the kelvin input is scaled by 1.8 first.
        const double TR = 1.8 * T;
        return 20.486 * std::exp(0.0001165 * TR - 7.78712 * SG + 0.0011582 * TR * SG) * std::pow(TR, 1.26007) *
               std::pow(SG, 4.98308);
    }
    // The estimator switches at 894.3 K: 800 K goes to Hariu-Sage and 900 K to Twu.
    if (method == "SIM-1") return T < 894.3 ? Guarded(HariuSageMolecularWeight, T, d) : TwuMolecularWeight(T, d);
    if (method == "TWU") return TwuMolecularWeight(T, d);
    if (method == "COALLIQUID") return 4.3825e-5 * std::pow(1.8 * T, 2.2022) * std::pow(SG, -0.98);
    *known = false;
    return kUndefinedValue;
}

}  // namespace

// Returns a density in the units of kWaterDensity60F. K is read by CONSTANTUOPK alone; the other
// methods depend on temperature only. An unrecognised method gives the undefined value rather than
// an exception, unlike SliceMolecularWeight.
double EstimateRangeDensity(double T, double K, const std::string& method)
{
    // The Watson definition K = cbrt(1.8 T) / SG solved for SG. With T = 500 K and K = 12,
    // cbrt(900) is about 9.655 and SG about 0.805.
    if (method == "CONSTANTUOPK") return kWaterDensity60F * std::cbrt(1.8 * T) / K;
    if (method == "KATZ-FIROOZABADI" || method == "NONE")
        return T == kUndefinedValue ? kUndefinedValue : EstimateStdLiquidDensityFromTb(T);
    if (method == "COALLIQUID") {
        // The polynomial takes degrees Fahrenheit divided by 1000: 500 K is 440.33 F, so t is
        // 0.44033.
        const double t = (1.8 * T - 459.67) / 1000.0;
        return kWaterDensity60F * (0.553461 + 1.15156 * t - 0.708142 * t * t + 0.196237 * t * t * t);
    }
    return kUndefinedValue;
}

// Ranges tolerate an unrecognised method: the known flag is dropped and the undefined value goes
// back to the caller.
double EstimateRangeMolecularWeight(double T, double d, const std::string& method)
{
    if (method == "LEE-KESLER") return Guarded(KeslerLeeMolecularWeight, T, d);
    bool known = false;
    return ByMethod(T, d, method, &known);
}

// The stricter counterpart used for slices that do not follow ranges. An unusable method stops the
// calculation, because the mole fractions divide by this result.
double SliceMolecularWeight(double T, double d, const std::string& method)
{
    bool known = false;
    // COALLIQUID and NONE are valid names for ByMethod but are refused here: skipping the call
    // leaves known false, so the next line throws.
    const double mw = method == "COALLIQUID" || method == "NONE" ? kUndefinedValue : ByMethod(T, d, method, &known);
    if (!known) throw KYRException("Unknown molecular weight estimation method " + method);
    return mw;
}

// The meaning of value depends on the property: it is the liquid density when asking for molecular
// weight, and the Watson factor when asking for density. FindRange throws if no range fits T, so
// the index k is usable directly.
double KYRAssay::RangePropertyEstimate(double T, double value, const std::string& property) const
{
    if (property != "MolecularWeight" && property != "LiquidDensity") return kUndefinedValue;
    const int k = FindRange(T);
    const std::string method = ActiveRanges()[static_cast<size_t>(k)]->GetPropValue(property);
    return property == "MolecularWeight" ? EstimateRangeMolecularWeight(T, value, method)
                                         : EstimateRangeDensity(T, value, method);
}

void KYRAssay::ClearWorkingCurves() { workingCurves.clear(); }

// Does nothing when a boiling point is already set. Otherwise it prefers the Watson definition,
// which needs both density and K, and falls back to the distillation curve. The result is stored
// as text, so BuildPropertyCurves must call this before it reads the value.
void KYRAssay::EstimateAverageBoilingPoint()
{
    if (bulkValue[kBulkABP] != "-12321") return;
    if (bulkValue[kBulkLD60] != "-12321" && bulkValue[kBulkUOPK] != "-12321") {
        const double SG = Num(bulkValue[kBulkLD60]) / kWaterDensity60F;
        const double K = Num(bulkValue[kBulkUOPK]);
        // K = cbrt(1.8 T) / SG solved for T. With K = 12 and SG = 0.85 the product is 10.2, its
        // cube 1061.2, and T about 589.6 K.
        bulkValue[kBulkABP] = Real14(std::pow(K * SG, 3.0) / 1.8);
        Report += "\nOil average boiling point calculated based on constant Watson (UOP) characterization factor";
        return;
    }
    KYRCurve& tbp = CurveOf("ME", "TBP");
    // Inverts TBP = a * D86^b at the 10, 30, 50, 70 and 90 percent points and averages the five
    // D86 temperatures. A TBP of 500 K at 50 percent becomes (500 / 0.9013)^(1 / 1.0176), about
    // 497 K.
    static constexpr double x[5] = {0.1, 0.3, 0.5, 0.7, 0.9};
    static constexpr double a[5] = {0.5564, 0.7617, 0.9013, 0.8821, 0.9552};
    static constexpr double b[5] = {1.09, 1.0425, 1.0176, 1.0226, 1.011};
    double sum = 0.0;
    for (int i = 0; i < 5; ++i) sum += std::pow(tbp.Evaluate(x[i]) / a[i], 1.0 / b[i]);
    bulkValue[kBulkABP] = Real14(sum / 5.0);
    Report += "\nOil average boiling point calculated based on ASTM D86 VABP";
}

namespace {

// Amounts of light ends and remaining oil in one unit of whole oil, measured on the chosen basis.
// They are not fractions on the other two bases until divided by the sum of their pair.
struct LightEndAmounts {
    double leVolume, oilVolume, leMass, oilMass, leMoles, oilMoles;
};

// Starts from the basis in which x is a fraction and derives the other two through density and
// molecular weight. With x = 0.02 by mass and densities 550 and 850, the volumes are 3.64e-5 and
// 1.153e-3, a volume share of about 0.031. Any name that is neither a mass nor a mole basis counts
// as volume.
LightEndAmounts SplitAmounts(const std::string& basis, double x, double MWle, double LDle, double MWfree, double LDfree)
{
    LightEndAmounts s{};
    if (basis == "MASS" || basis == "MASSPCT") {
        s.leMass = x;
        s.oilMass = 1.0 - x;
        s.leVolume = s.leMass / LDle;
        s.oilVolume = s.oilMass / LDfree;
        s.leMoles = s.leMass / MWle;
        s.oilMoles = s.oilMass / MWfree;
    } else if (basis == "MOLE" || basis == "MOLEPCT") {
        s.leMoles = x;
        s.oilMoles = 1.0 - x;
        s.leMass = s.leMoles * MWle;
        s.oilMass = s.oilMoles * MWfree;
        s.leVolume = s.leMass / LDle;
        s.oilVolume = s.oilMass / LDfree;
    } else {
        s.leVolume = x;
        s.oilVolume = 1.0 - x;
        s.leMass = x * LDle;
        s.oilMass = (1.0 - x) * LDfree;
        s.leMoles = s.leMass / MWle;
        s.oilMoles = s.oilMass / MWfree;
    }
    return s;
}

}  // namespace

// Throws if no density or Watson factor can be settled. It overwrites the light-end fractions and
// fills unset bulk values, so a later run needs ResetComputedBulkOptions first, or these results
// would be taken for user input.
void KYRAssay::BuildPropertyCurves()
{
    EstimateAverageBoilingPoint();
    double LD = Num(bulkValue[kBulkLD60]), MW = Num(bulkValue[kBulkMW]), K = Num(bulkValue[kBulkUOPK]);
    // These flags are taken before anything is written back, so they keep telling user input from
    // computed values through to the end of the method.
    const bool hasLD = bulkValue[kBulkLD60] != "-12321", hasMW = bulkValue[kBulkMW] != "-12321";
    const bool hasK = bulkValue[kBulkUOPK] != "-12321";
    double MWfree = kUndefinedValue, LDfree = kUndefinedValue, SGfree = kUndefinedValue, Kfree = kUndefinedValue;

    KYRCurve* userLD = nullptr;
    KYRCurve* userMW = nullptr;
    bool flagD = false, flagM = false;
    // A user curve needs at least five points to be used. The flags record that the curve also has
    // to supply the bulk value, because none was set; they take effect once the slice averages
    // exist.
    if (dcurve.size() >= 5) {
        userLD = &CurveOf("ME", "ME_DENSITY");
        if (!hasLD) {
            Report += "\nOil liquid density defined from user specified density curve";
            flagD = true;
        }
    } else if (!dcurve.empty() && !hasLD) {
        Report += "\nInsufficient number of points in user provided liquid density curve. User curve will be ignored.";
    }
    if (mcurve.size() >= 5) {
        userMW = &CurveOf("ME", "ME_MW");
        if (!hasMW) {
            Report += "\nOil molecular weight defined from user specified mw curve";
            flagM = true;
        }
    } else if (!mcurve.empty() && !hasMW) {
        Report += "\nInsufficient number of points in user provided molecular weight curve. User curve will be ignored.";
    }
    if (bulkValue[kBulkABP] == "-12321") {
        Report += "\nThis assay does not contain a valid distillation curve";
        throw KYRException("Assay does not contain a valid distillation curve");
    }
    KYRCurve& tbp = CurveOf("ME", "TBP");
    const double ABP = Num(bulkValue[kBulkABP]);

    const std::string& leBasis = bulkValue[kBulkLightEndsBasis];
    const bool lightEnds = bulkValue[kBulkLightEnds] == "YES";
    const bool useLE = bulkValue[kBulkUseLightEndsInBulk] == "YES";
    const double MWle = lightEndsMW, LDle = lightEndsDensity;
    // Removing the light ends from the bulk values needs both density and molecular weight, since
    // converting between bases uses the two together.
    if (useLE && lightEnds && hasMW && hasLD) {
        const bool mass = leBasis == "MASS" || leBasis == "MASSPCT";
        const bool mole = leBasis == "MOLE" || leBasis == "MOLEPCT";
        const double x = mass ? massLightEndFraction : mole ? moleLightEndFraction : volumeLightEndFraction;
        if (mass) {
            // Mass fractions combine reciprocally: 1/MW = x/MWle + (1-x)/MWfree, solved for
            // MWfree. Density follows the same form.
            MWfree = MW * MWle * (1.0 - x) / (MWle - x * MW);
            LDfree = LD * LDle * (1.0 - x) / (LDle - x * LD);
        } else if (mole) {
            // Mole fractions average molecular weight linearly: MW = 200, MWle = 50 and x = 0.1
            // give 195 / 0.9, about 216.7. Density comes from the molar volumes MW / LD, which add
            // in the same linear way.
            MWfree = (MW - x * MWle) / (1.0 - x);
            LDfree = (1.0 - x) * MWfree / (MW / LD - x * MWle / LDle);
        } else {
            MWfree = (LD * MW * MWle - x * MW * MWle * LDle) / (LD * MWle - x * MW * LDle);
            // Volume fractions average density linearly: LD = 850, LDle = 550 and x = 0.05 give
            // 822.5 / 0.95, about 865.8.
            LDfree = (LD - x * LDle) / (1.0 - x);
        }
        SGfree = LDfree / kWaterDensity60F;
        Report += "\nOil light ends free molecular weight and density calculated from user defined total oil bulk properties "
                  "and light ends";
    } else if (!useLE || std::fabs(volumeLightEndFraction) < 1e-38 || std::fabs(massLightEndFraction) < 1e-38 ||
               std::fabs(moleLightEndFraction) < 1e-38) {
        if (hasMW) {
            MWfree = MW;
            Report += "\nOil light ends free molecular weight defined from user specified bulk value";
        }
        if (hasLD) {
            LDfree = LD;
            SGfree = LD / kWaterDensity60F;
            Report += "\nOil light ends free liquid density defined from user specified bulk value";
        }
    }

    // Boiling point in Rankine; its cube root divided by specific gravity is the Watson factor, so
    // each branch below needs only one of the two to get the other.
    const double R = 1.8 * ABP;
    const double cbrtR = std::cbrt(R);
    if (!hasLD && !hasMW && !hasK) {
        LDfree = EstimateStdLiquidDensityFromTb(ABP);
        SGfree = LDfree / kWaterDensity60F;
        Kfree = cbrtR / SGfree;
        Report += "\nNo bulk properties available - liquid density estimated using Katz-Firoozabadi's method";
        Report += "\nNo bulk properties available - Oil Watson (UOP) K calculated using VAPB and estimated SG";
    } else if (hasK && hasLD) {
        Kfree = K;
        // Density and specific gravity are set together so that they cannot drift apart. The test
        // keeps a light-ends-free value found above from being overwritten by the whole-oil one.
        if (Unset(SGfree)) LDfree = LD, SGfree = LD / kWaterDensity60F;
        // The boiling point implied by K and density is only reported against the one from the
        // curve; the supplied K is kept whatever the difference.
        const double A = std::pow(K * SGfree, 3.0) / 1.8;
        Report += "\nWatson (UOP) K & Liquid Density available";
        Report += tov::CFormat("\n   Curve Computed ABP is %7.2f / Watson (UOP) K Computed ABP is %7.2f - Difference is %7.2f %%",
                               ABP, A, 100.0 * std::fabs(ABP - A) / ABP);
    } else if (hasK && hasMW) {
        Kfree = K;
        if (Unset(SGfree)) {
            SGfree = cbrtR / K;
            LDfree = kWaterDensity60F * SGfree;
            Report += "\nWatson (UOP) K and Bulk Molecular Weight available - liquid density estimated using Watson (OUP) K "
                      "definition";
        }
    } else if (hasLD && hasMW) {
        if (Unset(SGfree)) LDfree = LD, SGfree = LD / kWaterDensity60F;
        Kfree = cbrtR / SGfree;
        Report += "\nBulk Liquid Density and Bulk Molecular Weight available - Watson (UOP) K calculated using VABP and "
                  "supplied SG";
    } else if (hasK) {
        Kfree = K;
        if (Unset(SGfree)) {
            SGfree = cbrtR / K;
            LDfree = kWaterDensity60F * SGfree;
            Report += "\nWatson (UOP) K available - liquid density estimated using definition";
        }
    } else if (hasLD) {
        if (Unset(SGfree)) LDfree = LD, SGfree = LD / kWaterDensity60F;
        Kfree = cbrtR / SGfree;
        Report += "\nBulk Liquid Density available - Watson (UOP) K calculated using VABP and supplied SG";
    } else {
        if (Unset(SGfree)) {
            if (Unset(MWfree)) MWfree = MW;
            LDfree = EstimateStdLiquidDensityFromTb(ABP);
            SGfree = LDfree / kWaterDensity60F;
            Report += "\nOnly bulk Molecular Weight available - Liquid Density calculated using the Katz-Firoozabadi method";
        }
        Kfree = cbrtR / SGfree;
        Report += "\nBulk Molecular Weight available - Oil Watson (UOP) K calculated using VAPB and estimated SG";
    }
    // Everything below divides by the Watson factor or builds on these values, so an infinite or
    // NaN result is stopped here as well as an unset one.
    if (Unset(SGfree) || Unset(Kfree) || !std::isfinite(SGfree) || !std::isfinite(Kfree)) {
        Report += "\nI could not determine a liquid density nor Watson (UOP) K factor for this assay";
        throw KYRException("No liquid density or Watson (UOP) K factor available");
    }

    // Slices.
    for (std::vector<double>* v : {&matter, &cumMatter, &nbp, &ald, &amw, &massFrac, &moleFrac, &volFrac, &cumVol,
                                   &cumMass, &cumMole})
        v->assign(100, 0.0);
    const bool rangeBased = bulkValue[kBulkHypoPhysProps] == "RANGEBASED";
    const std::string& mwMethod = bulkValue[kBulkMWEstimation];
    bool lowHighMW = false, hotNbp = false;
    double x = 0.0;
    // Each slice covers one hundredth of the distilled amount and takes its boiling point at the
    // midpoint: slice 0 at 0.005, slice 1 at 0.015. The density must be filled before the
    // molecular weight, which is estimated from it.
    for (int i = 0; i < 100 && x < 1.0; ++i, x += 0.01) {
        matter[i] = 0.01;
        cumMatter[i] = x + 0.005;
        nbp[i] = tbp.Evaluate(x + 0.005);
        if (userLD != nullptr)
            ald[i] = (userLD->Evaluate(x) + userLD->Evaluate(x + 0.01)) / 2.0;
        else if (rangeBased)
            ald[i] = RangePropertyEstimate(nbp[i], Kfree, "LiquidDensity");
        else
            ald[i] = kWaterDensity60F * std::cbrt(1.8 * nbp[i]) / Kfree;
        if (userMW != nullptr)
            amw[i] = (userMW->Evaluate(x) + userMW->Evaluate(x + 0.01)) / 2.0;
        else if (rangeBased)
            amw[i] = RangePropertyEstimate(nbp[i], ald[i], "MolecularWeight");
        else
            amw[i] = SliceMolecularWeight(nbp[i], ald[i], mwMethod);
        if (amw[i] < 16.0 || amw[i] > 2000.0) lowHighMW = true;
        if (nbp[i] > 1000.0) hotNbp = true;
    }
    if (lowHighMW)
        Report += "\n ***** WARNING ***** Detected molecular weight less than 16.0 or greater than 2000.0 g/gmol. Check "
                  "results carefully";
    if (hotNbp) Report += "\n ***** WARNING ***** Detected normal boiling point beyond 1000 K. Check results carefully";

    const std::string& tbpBasis = tbp.GetBasis();
    double sv = 0.0, sm = 0.0, sn = 0.0;
    for (int i = 0; i < 100; ++i) {
        const double m = matter[i];
        // The slices are equal on the basis of the distillation curve, so only that fraction is
        // known directly. On a mole basis with MW 200 and density 800, an amount of 0.01 weighs 2
        // and fills 0.0025.
        if (tbpBasis == "MASS") {
            massFrac[i] = m, volFrac[i] = m / ald[i], moleFrac[i] = m / amw[i];
        } else if (tbpBasis == "MOLE") {
            moleFrac[i] = m, massFrac[i] = amw[i] * m, volFrac[i] = amw[i] * m / ald[i];
        } else {
            volFrac[i] = m, massFrac[i] = ald[i] * m, moleFrac[i] = ald[i] * m / amw[i];
        }
        sv += volFrac[i], sm += massFrac[i], sn += moleFrac[i];
    }
    double MWc = 0.0, Vc = 0.0, cv = 0.0, cm = 0.0, cn = 0.0;
    for (int i = 0; i < 100; ++i) {
        // The sums from the first loop turn the raw amounts into fractions, which the averages and
        // running totals here depend on.
        volFrac[i] /= sv, massFrac[i] /= sm, moleFrac[i] /= sn;
        MWc += moleFrac[i] * amw[i];
        Vc += moleFrac[i] * amw[i] / ald[i];
        // Cumulative values refer to the slice midpoint: half of the slice is added to the total
        // of those before it. Two slices of 0.01 sit at 0.005 and 0.015.
        cumVol[i] = cv + volFrac[i] / 2.0;
        cumMass[i] = cm + massFrac[i] / 2.0;
        cumMole[i] = cn + moleFrac[i] / 2.0;
        cv += volFrac[i], cm += massFrac[i], cn += moleFrac[i];
    }
    // Mean molecular weight over mean molar volume. Averaging the densities by mole fraction would
    // give a different, inconsistent figure.
    const double LDc = MWc / Vc;
    if (!hasLD) LD = LDc;
    if (!hasMW) MW = MWc;
    // Bulk values still open, or delegated to a user curve, now come from the slice averages.
    if (Unset(LDfree) || flagD) LDfree = LD;
    if (Unset(MWfree) || flagM) MWfree = MW;

    // Light-ends share of the whole oil.
    double g = 0.0, v = 0.0, s = 0.0;
    LightEndAmounts last{};
    const double xle = leBasis == "MASS" || leBasis == "MASSPCT"   ? massLightEndFraction
                       : leBasis == "MOLE" || leBasis == "MOLEPCT" ? moleLightEndFraction
                                                                   : volumeLightEndFraction;
    if (lightEnds && useLE) {
        const double Vt = MW / LD;
        // The light-end shares depend on the oil's own density and molecular weight, which in turn
        // follow from the shares, so both are refined in turn for at most ten passes. It stops
        // early once the three shares together move by no more than 1e-6.
        for (int pass = 0; pass < 10; ++pass) {
            last = SplitAmounts(leBasis, xle, MWle, LDle, MWfree, LDfree);
            const double g1 = last.leMoles / (last.leMoles + last.oilMoles);
            MWfree = (MW - g1 * MWle) / (1.0 - g1);
            LDfree = (1.0 - g1) * MWfree / (Vt - g1 * MWle / LDle);
            const double v1 = last.leVolume / (last.leVolume + last.oilVolume);
            const double s1 = last.leMass / (last.leMass + last.oilMass);
            const bool done = std::fabs(g - g1) + std::fabs(v - v1) + std::fabs(s - s1) <= 1e-6;
            g = g1, v = v1, s = s1;
            if (done) break;
        }
    } else if (lightEnds) {
        // Here the bulk values already describe the oil without light ends, so one split is
        // enough.
        last = SplitAmounts(leBasis, xle, MWle, LDle, MWfree, LDfree);
        g = last.leMoles / (last.leMoles + last.oilMoles);
        v = last.leVolume / (last.leVolume + last.oilVolume);
        s = last.leMass / (last.leMass + last.oilMass);
    }
    volumeLightEndFraction = v;
    massLightEndFraction = s;
    moleLightEndFraction = g;
    oilLEFreeDensity = LDfree;
    oilLEFreeMW = MWfree;
    totalOilMW = (1.0 - g) * MWfree + g * MWle;
    // Whole-oil density is molar mass over molar volume. The tiny addend keeps the light-end term
    // at zero, not 0/0, when the oil has no light ends and LDle is zero.
    totalOilDensity = totalOilMW / (g * MWle / (LDle + 1e-38) + (1.0 - g) * MWfree / LDfree);
    // Cutting starts where the light ends stop, measured by volume because the working curves are
    // built on volume.
    initialSlicingFraction = v;

    Report += tov::CFormat("\nInitial Oil slicing volume fraction is %7.4f", v);
    Report += "\n   Property           Oil (light free) properties        Light ends properties";
    Report += tov::CFormat("\n   Liquid Density    %7.2f                          %7.2f", LDfree, LDle);
    Report += tov::CFormat("\n   Molecular Weight  %7.2f                          %7.2f", MWfree, MWle);
    Report += tov::CFormat("\n   Volume Fraction   %7.4f                          %7.4f", 1.0 - v, v);
    Report += tov::CFormat("\n   Mass Fraction     %7.4f                          %7.4f", 1.0 - s, s);
    Report += tov::CFormat("\n   Mole Fraction     %7.4f                          %7.4f", 1.0 - g, g);

    const bool bulkWithLE = lightEnds && useLE;
    if (!hasMW) bulkValue[kBulkMW] = Real14(bulkWithLE ? totalOilMW : MWfree);
    if (!hasLD)
        bulkValue[kBulkLD60] =
            Real14(bulkWithLE ? (last.leMass + last.oilMass) / (last.leVolume + last.oilVolume) : LDfree);
    if (!hasK) bulkValue[kBulkUOPK] = Real14(Kfree);

    // The curves are reached by position, 0 boiling point, 1 molecular weight, 2 density, so the
    // list must be empty before the three are appended in that order.
    ClearWorkingCurves();
    auto make = [](const char* name) {
        auto c = std::make_unique<KYRCurve>();
        c->SetName(name);
        c->SetOwner("ME");
        c->SetBasis("VOLUME");
        return c;
    };
    auto wcABP = make("wc_ABP");
    // Slice midpoints stop short of both ends, so the end temperatures are added to make the curve
    // span 0 to 1.
    wcABP->addpoint(0.0, tbp.Evaluate(0.0));
    for (int i = 0; i < 100; ++i) wcABP->addpoint(cumVol[i], nbp[i]);
    wcABP->addpoint(1.0, tbp.Evaluate(1.0));
    wcABP->BuildInterpolation(bulkValue[kBulkInterpolation]);
    wcABP->SetExtrapolation(bulkValue[kBulkLowExtrapolation], bulkValue[kBulkHighExtrapolation]);

    auto wcMW = make("wc_MW");
    std::unique_ptr<KYRCurve> massMap, moleMap;
    if (userLD != nullptr || userMW != nullptr) {
        massMap = make("mass");
        moleMap = make("mole");
        for (int i = 0; i < 100; ++i) {
            massMap->addpoint(cumVol[i], cumMass[i]);
            moleMap->addpoint(cumVol[i], cumMole[i]);
        }
        for (KYRCurve* c : {massMap.get(), moleMap.get()}) {
            c->BuildInterpolation(bulkValue[kBulkInterpolation]);
            c->SetExtrapolation(bulkValue[kBulkLowExtrapolation], bulkValue[kBulkHighExtrapolation]);
        }
    }
    const std::string mwBasis = userMW != nullptr ? userMW->GetBasis() : "VOLUME";
    for (int i = 0; i < 100; ++i) {
        double X = cumVol[i];
        if (userMW != nullptr && mwBasis == "MASS") X = massMap->Evaluate(cumVol[i]);
        if (userMW != nullptr && mwBasis == "MOLE") X = moleMap->Evaluate(cumVol[i]);
        wcMW->addpoint(X, amw[i]);
    }
    wcMW->SortPointsByX();
    wcMW->BuildInterpolation(bulkValue[kBulkMWCurveInterpolation]);
    wcMW->SetExtrapolation(bulkValue[kBulkMWCurveLowExtrapolation], bulkValue[kBulkMWCurveHighExtrapolation]);

    auto wcLD = make("wc_LD");
    for (int i = 0; i < 100; ++i) wcLD->addpoint(cumVol[i], ald[i]);
    wcLD->BuildInterpolation(bulkValue[kBulkLDCurveInterpolation]);
    wcLD->SetExtrapolation(bulkValue[kBulkLDCurveLowExtrapolation], bulkValue[kBulkLDCurveHighExtrapolation]);

    workingCurves.push_back(std::move(wcABP));
    workingCurves.push_back(std::move(wcMW));
    workingCurves.push_back(std::move(wcLD));
}
