// From the assay's raw input (distillation points, chromatographic analysis,
// molecular-weight and density points) to its input and working curves, and
// the conversions of D86, D2887, D1160 and EFV curves to TBP.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/AssayNumberText.h"
#include "oil/DistillationChartSet.h"
#include "oil/DistillationCorrelations.h"
#include "oil/KYRAssay.h"

namespace {

// Fraction and percent spellings both count as mass. Callers that test mass and then mole treat
// whatever is left as volume.
bool IsMass(const std::string& basis) { return basis == "MASS" || basis == "MASSPCT"; }
bool IsMole(const std::string& basis) { return basis == "MOLE" || basis == "MOLEPCT"; }

// Name and owner together are the key by which CurveOf finds a curve later, so they must match the
// strings used in the conversions.
std::unique_ptr<KYRCurve> NewCurve(const std::string& name, const std::string& owner, const std::string& basis)
{
    auto curve = std::make_unique<KYRCurve>();
    curve->SetName(name);
    curve->SetOwner(owner);
    curve->SetBasis(basis);
    return curve;
}

// Builds the curve with the assay's distillation spline and extrapolation
// modes and hands it to the curve list.
void AppendDistillationCurve(KYRAssay& a, std::unique_ptr<KYRCurve> curve)
{
    // Points are put in x order before the interpolation is built on them. The list then takes
    // ownership, and the caller's pointer is empty afterwards.
    curve->SortPointsByX();
    curve->BuildInterpolation(a.bulkValue[kBulkInterpolation]);
    curve->SetExtrapolation(a.bulkValue[kBulkLowExtrapolation], a.bulkValue[kBulkHighExtrapolation]);
    a.curves.push_back(std::move(curve));
}

}  // namespace

// Fills tcurve if the input is not already a distillation curve, registers it as the raw input
// curve, then derives the working curves. BuildWorkingCurves takes curves[0] as the input, so
// nothing may be appended to curves before RegisterInputCurve.
void KYRAssay::PrepareInputCurves()
{
    if (bulkValue[kBulkExperiment] == "GAMMA") {
        // Assigned, not appended, so earlier report text is dropped; GenerateGammaCurves then adds
        // to this line.
        Report = "No distillation curve was provided. I will estimate a boiling point curve using Whitson's probability "
                 "model\n";
        GenerateGammaCurves();
        RegisterInputCurve();
        BuildWorkingCurves();
        // GenerateGammaCurves switched the experiment to TBP so that its points would be processed
        // as such. The original kind is put back once the curves exist.
        bulkValue[kBulkExperiment] = "GAMMA";
        return;
    }
    const size_t n = tcurve.size();
    // An empty curve passes this check, because a chromatographic analysis fills tcurve only
    // afterwards.
    if (n > 0 && n < 4) throw KYRException("I need at least 4 data points to define a distillation curve");
    const bool chromatograph = bulkValue[kBulkExperiment] == "CHROMATOGRAPH";
    if (n == 0 && !chromatograph) return;
    if (chromatograph) {
        if (chromo.size() < 4) throw KYRException("I need at least 4 components in a chromatographic analysis");
        ConvertChromatograph();
        // Counted again after the conversion, since components with practically no volume share
        // produce no point.
        if (tcurve.size() < 4)
            throw KYRException("I need at least 4 components in a chromatographic analysis with compositions different than zero");
    }
    RegisterInputCurve();
    BuildWorkingCurves();
}

// Turns component amounts into volume fractions, orders the components by boiling point and lays
// them end to end as a cumulative curve, with molecular weight and density at the same x values.
void KYRAssay::ConvertChromatograph()
{
    const std::string& basis = bulkValue[kBulkTBBasis];
    std::vector<double> v(chromo.size());
    for (size_t i = 0; i < chromo.size(); ++i) {
        const double amount = Num(chromo[i]->amount), mw = Num(chromo[i]->molecularWeight);
        const double ld = Num(chromo[i]->liquidDensity);
        // Mass over density, or moles times molecular weight over density, gives volume: 2 mol at
        // 100 g/gmol and 800 kg/m3 count as 0.25. Percent and fraction input need no distinction,
        // as the shares are normalised next.
        v[i] = IsMass(basis) ? amount / ld : IsMole(basis) ? amount * mw / ld : amount;
    }
    const double total = std::accumulate(v.begin(), v.end(), 0.0);
    // A zero total gives zero shares instead of a division by zero; no points follow from them.
    for (size_t i = 0; i < chromo.size(); ++i) chromo[i]->volumeFraction = total != 0.0 ? v[i] / total : 0.0;
    bulkValue[kBulkMWExperiment] = "VOLUME";
    bulkValue[kBulkLDExperiment] = "VOLUME";
    // Indices are sorted instead of the records, so chromo keeps its input order. The stable sort
    // also keeps components with equal boiling points in that order.
    std::vector<size_t> order(chromo.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Num(chromo[a]->normalBoilingPoint) < Num(chromo[b]->normalBoilingPoint);
    });
    Report += "\nChromatograph Physical Property Table";
    Report += "\n             Name                           Volume       NBP(K)     MW(g/gmol)   LD(kg/m3)";
    for (size_t i : order) {
        const OilComponentRecord& c = *chromo[i];
        if (c.volumeFraction > 0.0)
            Report += tov::CFormat("\n %-40s %12.5e %12.5e %12.5e %12.5e", c.name.c_str(), c.volumeFraction,
                                   Num(c.normalBoilingPoint), Num(c.molecularWeight), Num(c.liquidDensity));
    }
    Report += "\n";
    double cum = 0.0;
    for (size_t i : order) {
        const OilComponentRecord& c = *chromo[i];
        const double f = c.volumeFraction;
        // A skipped share is not added to cum either, and the negated test drops NaN as well. The
        // table above lists anything over zero, so a trace component can appear there without a
        // point on the curve.
        if (!(f > 1e-12)) continue;
        // Half of the component's own share is added to what lies below it: shares 0.5, 0.3 and
        // 0.2 are plotted at 0.25, 0.65 and 0.9.
        const std::string x = Real14(cum + 0.5 * f);
        tcurve.push_back({x, Real14(Num(c.normalBoilingPoint))});
        mcurve.push_back({x, Real14(Num(c.molecularWeight))});
        dcurve.push_back({x, Real14(Num(c.liquidDensity))});
        cum += f;
    }
}

// Reorders tcurve by temperature through a temporary curve and writes it back as text, so the
// stored numbers are those that Real14 reproduces.
void KYRAssay::SortDistillationPoints()
{
    KYRCurve curve;
    curve.SetName(bulkValue[kBulkExperiment]);
    for (const auto& p : tcurve) curve.addpoint(Num(p.x), Num(p.y));
    curve.SortPointsByY();
    tcurve.clear();
    for (const auto& p : curve.Points()) tcurve.push_back({Real14(p.x), Real14(p.y)});
}

// Stores the distillation data as entered, without interpolation or pressure correction. The
// checks come before the append, so a rejected curve never enters the list.
void KYRAssay::RegisterInputCurve()
{
    SortDistillationPoints();
    auto curve = std::make_unique<KYRCurve>();
    curve->SetName(bulkValue[kBulkExperiment]);
    for (const auto& p : tcurve) curve->addpoint(Num(p.x), Num(p.y));
    // Ordered by temperature, the share distilled must not fall: a curve
    // whose temperatures fall as the percent rises would be cut as though
    // its points were paired the other way.
    bool rising = true;
    // The points 10 % at 400 K and 30 % at 380 K sort to 380 K, 400 K with x going from 30 to 10,
    // and are refused. Pairs with equal temperatures are not judged here, because the temperature
    // sort says nothing about their x order.
    for (size_t i = 1; i < tcurve.size(); ++i)
        if (Num(tcurve[i].y) > Num(tcurve[i - 1].y) && Num(tcurve[i].x) < Num(tcurve[i - 1].x)) rising = false;
    if (!rising || !curve->IsMonotonic())
        throw KYRException("Provided Distillation Curve is Not Monotonic - Please Correct Input Data");
    curve->SortPointsByY();
    curves.push_back(std::move(curve));
}

namespace {

// Density or molecular-weight curve from five or more points.
void BuildPropertyInputCurve(KYRAssay& a, const std::vector<CurvePointText>& points, int basisSlot, int splineSlot,
                             int lowSlot, int highSlot, const char* name, const char* warning, int& index)
{
    // With too few points no curve is added and index keeps the value it had.
    if (points.size() < 5) return;
    auto curve = std::make_unique<KYRCurve>();
    curve->SetBasis(a.bulkValue[basisSlot]);
    for (const auto& p : points) curve->addpoint(Num(p.x), Num(p.y));
    // An irregular property curve only earns a warning, unlike a distillation curve, which is
    // refused. Chromatographic data are exempt even from that, since density and molecular weight
    // of single components need not rise with boiling point.
    if (a.bulkValue[kBulkExperiment] != "CHROMATOGRAPH" && !curve->IsMonotonic()) a.Report += warning;
    curve->SetName(name);
    curve->SetOwner("ME");
    curve->SortPointsByX();
    curve->BuildInterpolation(a.bulkValue[splineSlot]);
    curve->SetExtrapolation(a.bulkValue[lowSlot], a.bulkValue[highSlot]);
    a.curves.push_back(std::move(curve));
    // The position is recorded right after the append. Later appends do not disturb it, but
    // removing or reordering entries of curves would.
    index = static_cast<int>(a.curves.size()) - 1;
}

}  // namespace

// Corrects the input temperatures to atmospheric pressure where needed, scales x to fractions and
// appends the result under the experiment's name. For kinds other than TBP and chromatograph, the
// matching conversion then adds curves derived from it.
void KYRAssay::BuildWorkingCurves()
{
    // The list holds pointers, so this reference stays valid while further curves are appended
    // below.
    KYRCurve& input = *curves[0];
    const std::string& basis = bulkValue[kBulkTBBasis];
    input.SetOwner("USER");
    input.SetBasis(basis);
    const double P = Num(bulkValue[kBulkPressure]);
    // From kPa to mmHg, so 101.325 becomes 760.
    const double Pmm = P / 101.325 * 760.0;
    const std::string kind = input.GetName();
    // D1160 data are taken under vacuum and are left alone here; ConvertD1160ToTBP does its own
    // pressure steps.
    const bool needsCorrection = std::fabs(Pmm - 760.0) > 0.001 && kind != "D1160";
    // 572 mmHg is about 76.3 kPa. From there upwards D86 temperatures get the simple barometric
    // correction, below it the general vapour-pressure one.
    const bool high = Pmm >= 572.0;
    // A point at 50 percent becomes x = 0.5; the conversions evaluate the working curves at
    // fractions from 0 to 1.
    const double divisor = IsPercent(basis) ? 100.0 : 1.0;
    std::vector<KYRCurve::Point> points = input.Points();
    // No pressure correction is made, because the component data are already normal boiling
    // points, and ConvertChromatograph has already produced volume fractions.
    if (kind == "CHROMATOGRAPH") {
        auto curve = NewCurve("TBP", "ME", "VOLUME");
        for (const auto& p : tcurve) curve->addpoint(Num(p.x), Num(p.y));
        AppendDistillationCurve(*this, std::move(curve));
    } else if (kind == "TBP") {
        // The basis loses its percent form because x is divided by divisor below, but mass and
        // mole stay what they are.
        auto curve = NewCurve("TBP", "ME", IsMass(basis) ? "MASS" : IsMole(basis) ? "MOLE" : "VOLUME");
        bool noted = false;
        for (const auto& p : points) {
            double y = p.y;
            if (needsCorrection) {
                y = NormalBoilingPointFromPressure(y, P);
                if (!noted) Report += "\n Corrected boiling points to 101.325 kPa using API procedure 5A1.13";
                noted = true;
            }
            curve->addpoint(p.x / divisor, y);
        }
        AppendDistillationCurve(*this, std::move(curve));
    } else if (kind == "D86" || kind == "EFV" || kind == "D1160") {
        const bool d86 = kind == "D86";
        bool crack = false, barometric = false;
        if (bulkValue[kBulkCrackCorrection] == "YES" && d86) {
            Report += "\nWarning: API Crack Correction is being used (API 3A1.1 1987) - This correction is not recommended";
            crack = true;
        }
        if (std::fabs(P - 101.325) > 0.001 && d86) {
            Report += "\nWarning: D86 is reported at non-atmospheric conditions - p = " + tov::CFormat("%7.2f kPa", P);
            barometric = true;
        }
        auto curve = NewCurve(kind, "ME", "VOLUME");
        // The working curve is labelled VOLUME whatever the input basis was; this flag records
        // that the input was on another one.
        basisConversionNeeded = basis != "VOLUME" && basis != "VOLUMEPCT";
        bool noted = false;
        for (const auto& p : points) {
            double y = p.y;
            if (d86 && high) {
                // The crack and barometric formulas work in Fahrenheit: 473.15 K becomes 392.
                double TF = (y - 273.15) / 100.0 * 180.0 + 32.0;
                // At 500 F the exponent is 0.778 and about 6 F is added. This comes before the
                // barometric step, which has to act on the corrected temperature.
                if (crack) TF += std::pow(10.0, 0.00473 * TF - 1.587);
                // At 740 mmHg and 400 F the rise is 20 * 0.00012 * 860, about 2.1 F. Adding 460
                // makes the temperature absolute.
                if (needsCorrection && barometric) TF += (760.0 - Pmm) * 0.00012 * (TF + 460.0);
                // Converted back only if something changed, so untouched points avoid the rounding
                // of a round trip.
                if (crack || needsCorrection) y = (TF - 32.0) / 180.0 * 100.0 + 273.15;
                if (needsCorrection && !noted) {
                    Report += "\n Corrected boiling points to 101.325 kPa using Kaes table 3.1";
                    noted = true;
                }
            } else if (needsCorrection) {
                // Takes D86 points measured below 572 mmHg, and EFV points at whatever pressure
                // differs from atmospheric.
                y = NormalBoilingPointFromPressure(y, P);
                if (!noted) Report += "\n Corrected boiling points to 101.325 kPa using API procedure 5A1.13";
                noted = true;
            }
            curve->addpoint(p.x / divisor, y);
        }
        AppendDistillationCurve(*this, std::move(curve));
        // The conversions look their source up by name, so they can run only after the append
        // above.
        if (d86) ConvertD86ToTBP();
        if (kind == "EFV") ConvertEFVToTBP();
        if (kind == "D1160") ConvertD1160ToTBP();
    } else if (kind == "D2887") {
        auto curve = NewCurve("D2887", "ME", "VOLUME");
        basisConversionNeeded = !IsMass(basis);
        if (basisConversionNeeded) {
            // Replaces the report instead of adding to it, so the basis message is all that
            // remains when the exception leaves.
            Report = "D2887 curve basis is incorrect - it should be specified in MASS or MASSPCT and it was specified as " +
                     basis;
            throw std::string("Invalid basis for D2887 curve");
        }
        bool noted = false;
        for (const auto& p : points) {
            double y = p.y;
            if (needsCorrection) {
                y = NormalBoilingPointFromPressure(y, P);
                if (!noted) Report += "\n Corrected boiling points to 101.325 kPa using API procedure 5A1.13";
                noted = true;
            }
            // Only MASS and MASSPCT get this far. The mass fractions are carried on as x of a
            // curve labelled VOLUME, which the D2887 conversions read directly.
            curve->addpoint(p.x / (basis == "MASSPCT" ? 100.0 : 1.0), y);
        }
        AppendDistillationCurve(*this, std::move(curve));
        ConvertD2887ToTBP();
    }
    // The property curves come after the distillation curves, and ldIdx and mwIdx receive their
    // positions in the list.
    BuildPropertyInputCurve(*this, dcurve, kBulkLDExperiment, kBulkLDCurveInterpolation, kBulkLDCurveLowExtrapolation,
                            kBulkLDCurveHighExtrapolation, "ME_DENSITY", "\nWarning - Provided Liquid Density Curve is Not Monotonic",
                            ldIdx);
    BuildPropertyInputCurve(*this, mcurve, kBulkMWExperiment, kBulkMWCurveInterpolation, kBulkMWCurveLowExtrapolation,
                            kBulkMWCurveHighExtrapolation, "ME_MW", "\nWarning - Provided Molecular Weight Curve is Not Monotonic",
                            mwIdx);
}

// ------------------------------------------------------ conversions to TBP

namespace {

double Rankine(double T) { return 1.8 * T; }

// Expects fractions in x and kelvin in T, so each conversion has to leave Fahrenheit or Rankine
// before calling it.
void AppendWorking(KYRAssay& a, const char* name, const double* x, const double* T, int n)
{
    auto curve = NewCurve(name, "ME", "VOLUME");
    for (int i = 0; i < n; ++i) curve->addpoint(x[i], T[i]);
    AppendDistillationCurve(a, std::move(curve));
}

}  // namespace

// Serves D86 input as well as the D2887 and EFV routes, which append an intermediate D86 curve
// first. A method name that is none of the three handled here adds no TBP curve.
void KYRAssay::ConvertD86ToTBP()
{
    KYRCurve& d86 = CurveOf("ME", "D86");
    const std::string& method = bulkValue[kBulkConversionD86];
    if (method == "EDMISTER" || method == "API94") {
        double t[7];
        for (int i = 0; i < 7; ++i) t[i] = KelvinToFahrenheit(d86.Evaluate(kFractions7[i]));
        double d[7];
        // Element 0 has no lower neighbour and stays unset; the loops below read only d[1] to
        // d[6].
        for (int i = 1; i < 7; ++i) d[i] = t[i] - t[i - 1];
        double tbp[7];
        if (method == "EDMISTER") {
            const DistillationChartSet charts;
            static constexpr int k[7] = {0, 1, 2, 3, 4, 5, 6};
            // The point at index 3 is the anchor, shifted by its own chart; the others are reached
            // from it through the temperature differences. The array k assigns the charts in their
            // natural order.
            ChainChartDifferences(charts, t, t[3] + charts.At(3, t[3]), k, tbp);
        } else {
            const double* A = kApi94D86ToTbpA;
            const double* B = kApi94D86ToTbpB;
            // The middle point is converted directly, and the rest are built outwards by converted
            // differences: tbp[2] = tbp[3] - A[2] * d[3]^B[2], and tbp[4] = tbp[3] + A[4] *
            // d[4]^B[4]. Each step needs its inner neighbour, which is why the first loop counts
            // down.
            tbp[3] = A[3] * std::pow(t[3], B[3]);
            for (int i = 2; i >= 0; --i) tbp[i] = tbp[i + 1] - A[i] * std::pow(d[i + 1], B[i]);
            for (int i = 4; i < 7; ++i) tbp[i] = tbp[i - 1] + A[i] * std::pow(d[i], B[i]);
        }
        for (double& v : tbp) v = FahrenheitToKelvin(v);
        AppendWorking(*this, "TBP", kFractions7, tbp, 7);
    } else if (method == "API92") {
        Report += kApi92D86Warning;
        // This method has its own fractions, ending at 0.95; they belong to the coefficient tables
        // entry by entry.
        static constexpr double x[7] = {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95};
        double tbp[7];
        for (int i = 0; i < 7; ++i)
            tbp[i] = kApi92D86ToTbpA[i] * std::pow(Rankine(d86.Evaluate(x[i])), kApi92D86ToTbpB[i]) / 1.8;
        AppendWorking(*this, "TBP", x, tbp, 7);
    }
}

void KYRAssay::ConvertD2887ToTBP()
{
    KYRCurve& sd = CurveOf("ME", "D2887");
    const std::string& method = bulkValue[kBulkConversionD2887];
    if (method == "KAES") {
        // The D2887 temperatures are used as TBP unchanged. Sampling is denser below 0.05 and
        // above 0.95, where the curve tends to bend sharply.
        static constexpr double x[21] = {0.0, 0.01, 0.02, 0.03, 0.04, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5,
                                         0.6, 0.7,  0.8,  0.9,  0.95, 0.96, 0.97, 0.98, 0.99, 1.0};
        double t[21];
        for (int i = 0; i < 21; ++i) t[i] = sd.Evaluate(x[i]);
        AppendWorking(*this, "TBP", x, t, 21);
        Report += "\nD2887 conversion procedure recommended by Kaes - Refinery Process Modeling, A Practical Guide "
                  "to Steady State Modeling of Petroleum Processes";
    } else if (method == "API92") {
        Report += kApi92D86Warning;
        double S[7];
        for (int i = 0; i < 7; ++i) S[i] = Rankine(sd.Evaluate(kFractions7[i]));
        // Computed from the points at indices 1 and 3 in Rankine, then applied to each of the
        // seven temperatures with its own exponent.
        const double F = 0.009524 * std::pow(S[1], 0.05434) * std::pow(S[3], 0.6147);
        double d86[7];
        for (int i = 0; i < 7; ++i)
            d86[i] = kApi92D2887ToD86A[i] * std::pow(S[i], kApi92D2887ToD86B[i]) * std::pow(F, kApi92D2887ToD86C[i]) / 1.8;
        AppendWorking(*this, "D86", kFractions7, d86, 7);
        // Reads the D86 curve just appended and uses the method set for D86 conversions, so two
        // settings shape the result.
        ConvertD86ToTBP();
    } else if (method == "API94") {
        static constexpr double x[8] = {0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95, 1.0};
        double S[8];
        for (int i = 0; i < 8; ++i) S[i] = KelvinToFahrenheit(sd.Evaluate(x[i]));
        // Capping the differences limits what the power laws are fed: a jump of 130 F between 5
        // and 10 percent counts as 100. The last two intervals are not capped.
        const double d1 = std::min(S[1] - S[0], 100.0), d2 = std::min(S[2] - S[1], 250.0);
        const double d3 = std::min(S[3] - S[2], 250.0), d4 = std::min(S[4] - S[3], 150.0);
        const double d5 = std::min(S[5] - S[4], 100.0), d6 = S[6] - S[5], d7 = S[7] - S[6];
        double tbp[8];
        const double* A = kApi94D2887ToTbpA;
        const double* B = kApi94D2887ToTbpB;
        // The 50 percent temperature is taken over unchanged and anchors the rest. Here A[k]
        // belongs to the interval from k to k + 1, unlike the D86 tables, where entry 3 is the
        // anchor itself and the intervals above it start at entry 4.
        tbp[3] = S[3];
        tbp[2] = tbp[3] - A[2] * std::pow(d3, B[2]);
        tbp[1] = tbp[2] - A[1] * std::pow(d2, B[1]);
        tbp[0] = tbp[1] - A[0] * std::pow(d1, B[0]);
        tbp[4] = tbp[3] + A[3] * std::pow(d4, B[3]);
        tbp[5] = tbp[4] + A[4] * std::pow(d5, B[4]);
        tbp[6] = tbp[5] + A[5] * std::pow(d6, B[5]);
        tbp[7] = tbp[6] + A[6] * std::pow(d7, B[6]);
        bool negative = false;
        // Tested while the values are still in Fahrenheit, so the limit is 0 F and not absolute
        // zero.
        for (int i = 0; i < 7; ++i) negative = negative || tbp[i] < 0.0;
        if (negative) {
            // The failing table is written to the report before the throw, so the figures outlast
            // the exception.
            Report += "\n***** Error in API D2887 1994 method *****";
            Report += "\n  %Dist   T(F)";
            for (int i = 0; i < 8; ++i) Report += tov::CFormat("\n%7.2f %+7.2f", 100.0 * x[i], tbp[i]);
            Report += "\n***** Kaes method is recommended *****";
            throw KYRException("Invalid D2887 to TBP conversion");
        }
        for (double& v : tbp) v = FahrenheitToKelvin(v);
        AppendWorking(*this, "TBP", x, tbp, 8);
    }
}

void KYRAssay::ConvertD1160ToTBP()
{
    KYRCurve& vac = CurveOf("ME", "D1160");
    const std::string& method = bulkValue[kBulkConversionD1160];
    // The three accepted names lead to the same procedure; with another name no TBP curve is
    // added.
    if (method != "EDMISTER" && method != "API92" && method != "API94") return;
    Report += "\nD1160 to TBP conversion done by converting D1160 curve to 10 mmHg and then converting D1160 at 10 mmHg to "
              "TBP at 10 mmHg and finally TBP at 10 mmHg to TBP at 760 mmHg assuming UOPK equal to 12.0";
    const double P = Num(bulkValue[kBulkPressure]);
    double t[7];
    for (int i = 0; i < 7; ++i) t[i] = vac.Evaluate(kFractions7[i]);
    // Data already at 10 mmHg, within 0.01, skip this step. Otherwise each point goes up to its
    // normal boiling point and down again to 10 mmHg, the pressure at which the charts are
    // applied.
    if (std::fabs(P / 101.325 * 760.0 - 10.0) > 0.01)
        for (double& T : t) T = TemperatureAtPressure(kTenMmHgKpa, NormalBoilingPointFromPressure(T, P), 12.0);
    for (double& T : t) T = KelvinToFahrenheit(T);
    const DistillationChartSet charts;
    double tbp[7];
    // The index 3 temperature is passed as its own TBP value, so at 10 mmHg the two curves share
    // that point. The charts need Fahrenheit, hence the conversion just before.
    ChainChartDifferences(charts, t, t[3], kD1160Charts, tbp);
    for (double& v : tbp) v = NormalBoilingPointFromPressure(FahrenheitToKelvin(v), kTenMmHgKpa);
    AppendWorking(*this, "TBP", kFractions7, tbp, 7);
}

void KYRAssay::ConvertEFVToTBP()
{
    KYRCurve& efv = CurveOf("ME", "EFV");
    // An unsupported method is an error here, unlike in the D1160 conversion, which returns
    // quietly.
    if (bulkValue[kBulkConversionEFV] != "API92") throw KYRException("Invalid interconversion method for EFV");
    double E[7];
    for (int i = 0; i < 7; ++i) E[i] = Rankine(efv.Evaluate(kFractions7[i]));
    double SG;
    if (bulkValue[kBulkLD60] == "-12321") {
        Report += "\nWarning: The Assay bulk liquid density is not provided.";
        Report += "\n         The liquid density is estimated using API 1992 Equation 3B1.1-4. This method is applicable "
                  "for unprocessed cuts only";
        // Uses the points at indices 1 and 3, which must already be in Rankine. The estimate stays
        // local and is not written back to the bulk density.
        SG = 0.074251 * std::pow(E[1], -0.01534) * std::pow(E[3], 0.36844);
    } else {
        SG = Num(bulkValue[kBulkLD60]) / 999.022;
    }
    Report += kApi92D86Warning;
    double d86[7];
    // The correlation is applied in reverse: from E = A * D^B * SG^C follows D = E^(1/B) *
    // A^(-1/B) * SG^(-C/B), and 1.8 turns Rankine into kelvin.
    for (int i = 0; i < 7; ++i)
        d86[i] = std::pow(E[i], kApi92EfvInvB[i]) * std::pow(kApi92EfvA[i], -kApi92EfvInvB[i]) *
                 std::pow(SG, -kApi92EfvCOverB[i]) / 1.8;
    AppendWorking(*this, "D86", kFractions7, d86, 7);
    ConvertD86ToTBP();
}
