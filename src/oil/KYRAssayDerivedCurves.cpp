// Curves of the cut oil on every basis, owner "INTERNAL": the complete TBP
// rebuilt from the light ends and the cuts, the D86, D1160, EFV and D2887
// curves converted from it, the molecular-weight and density curves, and
// all of them again on a mass and a mole basis.
#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/AssayNumberText.h"
#include "oil/DistillationChartSet.h"
#include "oil/DistillationCorrelations.h"
#include "oil/KYRAssay.h"

namespace {

// Owner and name form the pair that CurveOf looks up later, as in CurveOf("INTERNAL", "myD86"), so
// a name changed at its creation must change in the conversions that read it too.
std::unique_ptr<KYRCurve> Internal(const char* name, const char* basis)
{
    auto curve = std::make_unique<KYRCurve>();
    curve->SetName(name);
    curve->SetOwner("INTERNAL");
    curve->SetBasis(basis);
    return curve;
}

// Reads the curve at n fractions; false when a reading is undefined.
bool Read(KYRCurve& curve, const double* x, int n, double* T)
{
    for (int i = 0; i < n; ++i) {
        T[i] = curve.Evaluate(x[i]);
        // Stops at the first undefined reading, so the later entries of T stay unwritten and must
        // not be used after a false return.
        if (T[i] == kUndefinedValue) return false;
    }
    return true;
}

void BuildDistillation(KYRCurve& curve, const KYRAssay& a)
{
    // Sorting comes before the interpolation is built because points may arrive out of order: the
    // D86 conversion appends 0.01 to 0.05 after its seven main points.
    curve.SortPoints();
    curve.BuildInterpolation(a.bulkValue[kBulkInterpolation]);
    curve.SetExtrapolation(a.bulkValue[kBulkLowExtrapolation], a.bulkValue[kBulkHighExtrapolation]);
}

void AddPoints(KYRCurve& curve, const double* x, const double* T, int n)
{
    for (int i = 0; i < n; ++i) curve.addpoint(x[i], T[i]);
}

// Runs a conversion; any failure leaves the curve empty and one report line.
template <class Conversion>
void GuardedAssayDerivedCurves(KYRAssay& a, KYRCurve& curve, const char* failure, Conversion run)
{
    // Only an exception counts as a failure here. A plain return inside run, as for an undefined
    // reading, adds no failure line, and text that run has already put in Report stays.
    try {
        run();
    } catch (...) {
        // Drops points added before the throw, so no half-filled curve remains.
        curve.ClearPoints();
        a.Report += failure;
    }
}

// Target filled with the source read at 29 fractions and placed at the
// map's value of each fraction.
void ConvertCurveBasis(KYRCurve& target, const KYRAssay& a, KYRCurve& source, KYRCurve& map)
{
    // A source whose conversion gave up was never built; its target then stays without points.
    if (!source.IsBuilt()) return;
    std::vector<double> xs = {0.0, 0.01, 0.02, 0.03, 0.04, 0.05};
    for (int k = 2; k <= 19; ++k) xs.push_back(0.05 * k);
    for (double x : {0.96, 0.97, 0.98, 0.99, 1.0}) xs.push_back(x);
    // The fraction x is on the source's basis and the map turns it into the target's basis, while
    // the property value itself is unchanged.
    for (double x : xs) target.addpoint(map.Evaluate(x), source.Evaluate(x));
    // The converted molecular-weight and density curves also pass through here, so they take the
    // bulk distillation settings and not the settings used for their volume curves.
    BuildDistillation(target, a);
}

}  // namespace

// Places each component's boiling point at the middle of the volume slice it occupies, with p as
// the volume already passed. Light ends of 0.02 and 0.04 give points at 0.01 and 0.04, and the
// cuts start from 0.06.
void KYRAssay::BuildCompleteTBP(KYRCurve& curve)
{
    double p = 0.0;
    for (const auto& le : lights) {
        // The negated test skips NaN as well as zero and negative fractions. A zero-width slice
        // would otherwise put a point on the boundary between its neighbours.
        if (!(le->volumeFraction > 0.0)) continue;
        curve.addpoint(p + le->volumeFraction / 2.0, Num(le->normalBoilingPoint));
        p += le->volumeFraction;
    }
    for (const auto& cut : cuts) {
        if (!(cut->xvolume > 0.0)) continue;
        curve.addpoint(p + cut->xvolume / 2.0, cut->nbp);
        p += cut->xvolume;
    }
    // The last midpoint lies half a slice short of the end, so the end point is taken from the TBP
    // curve of owner "ME".
    curve.addpoint(1.0, CurveOf("ME", "TBP").Evaluate(1.0));
    curve.BuildInterpolation(bulkValue[kBulkInterpolation]);
    curve.SetExtrapolation(bulkValue[kBulkLowExtrapolation], bulkValue[kBulkHighExtrapolation]);
}

void KYRAssay::ConvertTBPToD86(KYRCurve& curve)
{
    GuardedAssayDerivedCurves(*this, curve, "\nInvalid TBP to D86 conversion", [&] {
        KYRCurve& tbp = CurveOf("INTERNAL", "myCompleteTBP");
        const std::string& method = bulkValue[kBulkConversionD86];
        const bool api92 = method == "API92";
        static constexpr double kApi92X[7] = {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95};
        const double* x = api92 ? kApi92X : kFractions7;
        double T[7], D[7];
        if (!Read(tbp, x, 7, T)) return;
        if (method == "EDMISTER" || method == "API94") {
            // Keeps the readings just above absolute zero, which is -459.67 in Fahrenheit.
            for (double& t : T) t = std::fmax(KelvinToFahrenheit(t), -459.51);
            double d[7];
            for (int i = 1; i < 7; ++i) d[i] = T[i] - T[i - 1];
            if (method == "EDMISTER") {
                // The inverse charts of the D86 to TBP differences.
                const DistillationChartSet charts;
                static constexpr int k[7] = {10, 11, 12, 13, 14, 15, 16};
                // The midpoint solver works in Kelvin and the chart chain in Fahrenheit, hence the
                // conversion on the way in and again on the way out.
                ChainChartDifferences(charts, T, KelvinToFahrenheit(SolveD86Midpoint(FahrenheitToKelvin(T[3]), charts)), k, D);
            } else {
                // The inverse of the API 1994 forms of the conversion to TBP.
                const double* A = kApi94D86ToTbpA;
                const double* B = kApi94D86ToTbpB;
                // The forward form is T = A * D^B, so the midpoint comes from D = (T / A)^(1 / B).
                // The other six points are then chained outward from it by differences.
                D[3] = std::pow(T[3] / A[3], 1.0 / B[3]);
                // Entry 3 of the coefficients belongs to the midpoint. Below it, set i covers the
                // step from i to i + 1, hence d[i + 1]; above it, set i covers the step from i - 1
                // to i, hence d[i].
                for (int i = 2; i >= 0; --i) D[i] = D[i + 1] - std::pow(d[i + 1] / A[i], 1.0 / B[i]);
                for (int i = 4; i < 7; ++i) D[i] = D[i - 1] + std::pow(d[i] / A[i], 1.0 / B[i]);
            }
            for (double& v : D) v = FahrenheitToKelvin(v);
        } else if (api92) {
            Report += kApi92D86Warning;
            // This method works on absolute temperatures in Rankine, so each point is inverted on
            // its own and divided by 1.8 to return to Kelvin. The floor of 0.18 corresponds to 0.1
            // K and keeps the power's base positive.
            for (int i = 0; i < 7; ++i)
                D[i] = std::pow(std::fmax(1.8 * T[i], 0.18) / kApi92D86ToTbpA[i], 1.0 / kApi92D86ToTbpB[i]) / 1.8;
        } else {
            // Any other method name leaves the curve without points and unbuilt, with no report
            // line.
            return;
        }
        AddPoints(curve, x, D, 7);
        // A linear scratch copy of the seven points supplies the end readings, so the tails do not
        // depend on the interpolation chosen for the oil.
        KYRCurve W;
        AddPoints(W, x, D, 7);
        W.BuildInterpolation("LINEAR");
        W.SetExtrapolation("LINEAR", "LINEAR");
        auto z = NormalDeviateFromProbability;
        // The tail is a straight line on a normal-probability scale. The deviate of 0 is infinite,
        // so 0.001 stands in for it. With 300 K at 0 and 360 K at 0.1, the slope is 60 / 1.809, or
        // about 33.2, and the point at 0.05 becomes about 348 K, against 330 K on a plain line.
        const double lowSlope = (W.Evaluate(0.1) - W.Evaluate(0.0)) / (z(0.1) - z(0.001));
        for (double xt : {0.01, 0.02, 0.03, 0.04, 0.05})
            curve.addpoint(xt, W.Evaluate(0.0) + lowSlope * (z(xt) - z(0.001)));
        // The upper tail is hinged at 0.9 and uses 0.999, since the deviate of 1 is infinite too.
        const double highSlope = (W.Evaluate(0.999) - W.Evaluate(0.9)) / (z(0.999) - z(0.9));
        for (double xt : {0.95, 0.96, 0.97, 0.98, 0.99})
            curve.addpoint(xt, W.Evaluate(0.9) + highSlope * (z(xt) - z(0.9)));
        BuildDistillation(curve, *this);
    });
}

// Pressure is in kPa and is the pressure at which the finished curve is expressed; the chart step
// itself is done at 10 mmHg whatever its value.
void KYRAssay::ConvertTBPToD1160(KYRCurve& curve, double pressure)
{
    const std::string& method = bulkValue[kBulkConversionD1160];
    // The three accepted methods share one calculation; any other name leaves the curve empty.
    if (method != "EDMISTER" && method != "API92" && method != "API94") return;
    GuardedAssayDerivedCurves(*this, curve, "\nInvalid TBP to D1160 conversion", [&] {
        double T[7];
        if (!Read(CurveOf("INTERNAL", "myCompleteTBP"), kFractions7, 7, T)) return;
        for (double& t : T) t = std::fmax(t, 0.1);
        T[6] = std::fmin(T[6], 1200.0);
        // Brings the readings from normal boiling points down to 10 mmHg before the charts are
        // applied.
        for (double& t : T) t = KelvinToFahrenheit(TemperatureAtPressure(kTenMmHgKpa, t, 12.0));
        const DistillationChartSet charts;
        double D[7];
        // Passing T[3] as the midpoint makes the D1160 and TBP curves agree there at 10 mmHg.
        ChainChartDifferences(charts, T, T[3], kD1160Charts, D);
        // Goes back through the normal boiling point and from there to the requested pressure,
        // since the chart results hold at 10 mmHg.
        for (double& v : D)
            v = TemperatureAtPressure(pressure, NormalBoilingPointFromPressure(FahrenheitToKelvin(v), kTenMmHgKpa), 12.0);
        AddPoints(curve, kFractions7, D, 7);
        BuildDistillation(curve, *this);
    });
}

void KYRAssay::ConvertD86ToEFV(KYRCurve& curve)
{
    GuardedAssayDerivedCurves(*this, curve, "\nInvalid D86 to EFV conversion", [&] {
        // Reads the finished D86 curve, so that curve must already be in the assay's list when
        // this runs.
        KYRCurve& d86 = CurveOf("INTERNAL", "myD86");
        // The division turns the bulk density into the dimensionless ratio that the correlation
        // raises to a power.
        const double SG = Num(bulkValue[kBulkLD60]) / 999.022;
        double D[7];
        if (!Read(d86, kFractions7, 7, D)) return;
        double E[7];
        for (int i = 0; i < 7; ++i)
            E[i] = kApi92EfvA[i] * std::pow(std::fmax(1.8 * D[i], 0.18), kApi92EfvB[i]) * std::pow(SG, kApi92EfvC[i]) / 1.8;
        AddPoints(curve, kFractions7, E, 7);
        BuildDistillation(curve, *this);
    });
}

void KYRAssay::ConvertTBPToD2887(KYRCurve& curve)
{
    GuardedAssayDerivedCurves(*this, curve, "\nInvalid TBP to D2887 conversion", [&] {
        KYRCurve& tbp = CurveOf("INTERNAL", "myCompleteTBP");
        static constexpr double x8[8] = {0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95, 1.0};
        double T[8];
        if (!Read(tbp, x8, 8, T)) return;
        const std::string& method = bulkValue[kBulkConversionD2887];
        // This method takes the TBP temperatures unchanged at the same fractions.
        if (method == "KAES") {
            AddPoints(curve, x8, T, 8);
        } else if (method == "API92") {
            double R[7], S[7];
            Read(tbp, kFractions7, 7, R);
            for (double& t : R) t *= 1.8;
            // F depends on the D2887 temperatures being sought, so it is first estimated from the
            // TBP readings, in Rankine, and refined by repeated substitution.
            double F = 0.009524 * std::pow(R[1], 0.05434) * std::pow(R[3], 0.6147), previous = kUndefinedValue;
            bool settled = false;
            for (int pass = 0; pass < 100 && !settled; ++pass) {
                for (int j = 0; j < 7; ++j)
                    S[j] = std::pow(R[j] / kApi92D2887ToD86A[j] / std::pow(F, kApi92D2887ToD86C[j]),
                                    1.0 / kApi92D2887ToD86B[j]);
                // S was computed from the current F just above, so on settling the two belong
                // together. F is renewed only when another pass is needed.
                settled = std::fabs(F - previous) < 1e-6;
                previous = F;
                if (!settled) F = 0.009524 * std::pow(S[1], 0.05434) * std::pow(S[3], 0.6147);
            }
            // Without agreement to 1e-6 within 100 passes the curve stays empty and nothing is
            // reported.
            if (!settled) return;
            for (double& s : S) s /= 1.8;
            AddPoints(curve, kFractions7, S, 7);
        } else {
            // Every method name other than the two above ends here, unlike the D86 and D1160
            // conversions, which give up on an unknown name.
            for (double& t : T) t = std::fmax(KelvinToFahrenheit(t), -459.51);
            double d[8];
            // The floor gives flat or falling stretches of the TBP a small positive step, as the
            // fractional power needs a positive base.
            for (int i = 1; i < 8; ++i) d[i] = std::fmax(T[i] - T[i - 1], 0.01);
            // The inverse of the API 1994 forms of the conversion to TBP.
            const double* A = kApi94D2887ToTbpA;
            const double* B = kApi94D2887ToTbpB;
            auto inverse = [&](int i, double diff) { return std::pow(diff / A[i], 1.0 / B[i]); };
            double S[8];
            // The two curves share their 50% point, and the rest is chained outward from it.
            S[3] = T[3];
            // Coefficient set i covers the step from x8[i] to x8[i + 1]. Here set 2 goes with
            // d[3], the step from 0.3 to 0.5, and above the midpoint set 3 goes with d[4], from
            // 0.5 to 0.7.
            S[2] = S[3] - inverse(2, d[3]);
            S[1] = S[2] - inverse(1, d[2]);
            S[0] = S[1] - inverse(0, d[1]);
            S[4] = S[3] + inverse(3, d[4]);
            S[5] = S[4] + inverse(4, d[5]);
            S[6] = S[5] + inverse(5, d[6]);
            S[7] = S[6] + inverse(6, d[7]);
            for (double& v : S) v = FahrenheitToKelvin(v);
            AddPoints(curve, x8, S, 8);
        }
        BuildDistillation(curve, *this);
    });
}

// Uses the same midpoints as BuildCompleteTBP, so a fraction refers to the same material on all
// three curves. No point is added at 1.0, so beyond the last midpoint the extrapolation settings
// decide.
void KYRAssay::BuildMWAndDensityCurves(KYRCurve& mwCurve, KYRCurve& densityCurve) const
{
    double p = 0.0;
    for (const auto& le : lights) {
        if (!(le->volumeFraction > 0.0)) continue;
        const double x = p + le->volumeFraction / 2.0;
        mwCurve.addpoint(x, Num(le->molecularWeight));
        densityCurve.addpoint(x, Num(le->liquidDensity));
        p += le->volumeFraction;
    }
    for (const auto& cut : cuts) {
        if (!(cut->xvolume > 0.0)) continue;
        const double x = p + cut->xvolume / 2.0;
        mwCurve.addpoint(x, cut->mw);
        densityCurve.addpoint(x, cut->ld60);
        p += cut->xvolume;
    }
    mwCurve.BuildInterpolation(bulkValue[kBulkMWCurveInterpolation]);
    mwCurve.SetExtrapolation(bulkValue[kBulkMWCurveLowExtrapolation], bulkValue[kBulkMWCurveHighExtrapolation]);
    densityCurve.BuildInterpolation(bulkValue[kBulkLDCurveInterpolation]);
    densityCurve.SetExtrapolation(bulkValue[kBulkLDCurveLowExtrapolation], bulkValue[kBulkLDCurveHighExtrapolation]);
}

void KYRAssay::BuildDerivedCurves()
{
    auto tbp = Internal("myCompleteTBP", "VOLUME");
    BuildCompleteTBP(*tbp);
    KYRCurve& complete = *tbp;
    // The curve has to be in the list before the conversions run, as they fetch it through
    // CurveOf. The reference taken above stays valid because the move hands over the pointer and
    // not the curve.
    curves.push_back(std::move(tbp));

    auto d86 = Internal("myD86", "VOLUME"), d1160 = Internal("myD1160", "VOLUME");
    auto d1160Vac = Internal("myD1160Vac", "VOLUME"), efv = Internal("myEFV", "VOLUME");
    auto d2887 = Internal("myD2887", "MASS"), mw = Internal("myMW", "VOLUME"), sg = Internal("mySG", "VOLUME");
    // The plain pointers are taken before the moves below empty the local owners.
    KYRCurve* sources[] = {&complete, d86.get(), d1160.get(), d1160Vac.get(), efv.get(), mw.get(), sg.get()};
    KYRCurve& sd = *d2887;
    ConvertTBPToD86(*d86);
    curves.push_back(std::move(d86));
    ConvertTBPToD1160(*d1160, 101.325);
    curves.push_back(std::move(d1160));
    ConvertTBPToD1160(*d1160Vac, kTenMmHgKpa);
    curves.push_back(std::move(d1160Vac));
    ConvertD86ToEFV(*efv);
    curves.push_back(std::move(efv));
    ConvertTBPToD2887(*d2887);
    curves.push_back(std::move(d2887));
    BuildMWAndDensityCurves(*mw, *sg);
    curves.push_back(std::move(mw));
    curves.push_back(std::move(sg));

    // Basis maps through the midpoints of the light ends and then the cuts.
    KYRCurve volumeToMass, volumeToMole, massToVolume, massToMole;
    for (KYRCurve* m : {&volumeToMass, &volumeToMole, &massToVolume, &massToMole}) m->addpoint(0.0, 0.0);
    double V = 0.0, M = 0.0, N = 0.0;
    auto step = [&](double v, double m, double n) {
        // Skips the same components as the curve builders, so the maps and curves step through the
        // same slices.
        if (!(v > 0.0)) return;
        // Volumes 0.4 and 0.6 with masses 0.3 and 0.7 give the points (0.2, 0.15) and (0.7, 0.65).
        volumeToMass.addpoint(V + v / 2.0, M + m / 2.0);
        volumeToMole.addpoint(V + v / 2.0, N + n / 2.0);
        massToVolume.addpoint(M + m / 2.0, V + v / 2.0);
        massToMole.addpoint(M + m / 2.0, N + n / 2.0);
        V += v, M += m, N += n;
    };
    for (const auto& le : lights) step(le->volumeFraction, le->massFraction, le->moleFraction);
    for (const auto& cut : cuts) step(cut->xvolume, cut->xweight, cut->xmol);
    for (KYRCurve* m : {&volumeToMass, &volumeToMole, &massToVolume, &massToMole}) {
        // Pins the end of each map at 1 even if the summed fractions are slightly off through
        // rounding.
        m->addpoint(1.0, 1.0);
        m->BuildInterpolation("LINEAR");
    }

    // Both name tables must keep the order of sources, as one index selects the name and the
    // curve.
    static const char* const kMassNames[] = {"myTBPMass", "myD86Mass", "myD1160Mass", "myD1160vacMass",
                                             "myEFVMass", "myMWMass",  "mySGMass"};
    static const char* const kMoleNames[] = {"myTBPMole", "myD86Mole", "myD1160Mole", "myD1160vacMole",
                                             "myEFVMole", "myMWMole",  "mySGMole"};
    auto convert = [&](const char* name, const char* basis, KYRCurve& source, KYRCurve& map) {
        auto target = Internal(name, basis);
        ConvertCurveBasis(*target, *this, source, map);
        curves.push_back(std::move(target));
    };
    for (int i = 0; i < 7; ++i) convert(kMassNames[i], "MASS", *sources[i], volumeToMass);
    for (int i = 0; i < 7; ++i) convert(kMoleNames[i], "MOLE", *sources[i], volumeToMole);
    // D2887 starts on a mass basis, so it needs the maps that begin from mass and is left out of
    // sources.
    convert("myD2887Volume", "VOLUME", sd, massToVolume);
    convert("myD2887Mole", "MOLE", sd, massToMole);
}
