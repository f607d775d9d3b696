// Curves of the cut oil on every basis, owner "INTERNAL". Only the
// molecular-weight and density curves and their mass and mole forms are
// made here so far; the distillation curves derived from the complete TBP
// come with the cut-property stages.
#include "foundation/CLocale.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/KYRAssay.h"

namespace {

double Num(const std::string& text) { return tov::CAtof(text.c_str()); }

std::unique_ptr<KYRCurve> Internal(const char* name, const char* basis)
{
    auto curve = std::make_unique<KYRCurve>();
    curve->SetName(name);
    curve->SetOwner("INTERNAL");
    curve->SetBasis(basis);
    return curve;
}

// Target filled with the source read at 29 fractions and placed at the
// map's value of each fraction.
void ConvertCurveBasis(KYRCurve& target, const KYRAssay& a, KYRCurve& source, KYRCurve& map)
{
    if (!source.IsBuilt()) return;
    std::vector<double> xs = {0.0, 0.01, 0.02, 0.03, 0.04, 0.05};
    for (int k = 2; k <= 19; ++k) xs.push_back(0.05 * k);
    for (double x : {0.96, 0.97, 0.98, 0.99, 1.0}) xs.push_back(x);
    for (double x : xs) target.addpoint(map.Evaluate(x), source.Evaluate(x));
    target.SortPointsByX();
    target.BuildInterpolation(a.bulkValue[kBulkInterpolation]);
    target.SetExtrapolation(a.bulkValue[kBulkLowExtrapolation], a.bulkValue[kBulkHighExtrapolation]);
}

}  // namespace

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
    auto mw = Internal("myMW", "VOLUME");
    auto sg = Internal("mySG", "VOLUME");
    BuildMWAndDensityCurves(*mw, *sg);
    // Basis maps through the midpoints of the light ends and then the cuts.
    KYRCurve volumeToMass, volumeToMole;
    volumeToMass.addpoint(0.0, 0.0);
    volumeToMole.addpoint(0.0, 0.0);
    double V = 0.0, M = 0.0, N = 0.0;
    auto step = [&](double v, double m, double n) {
        if (!(v > 0.0)) return;
        volumeToMass.addpoint(V + v / 2.0, M + m / 2.0);
        volumeToMole.addpoint(V + v / 2.0, N + n / 2.0);
        V += v, M += m, N += n;
    };
    for (const auto& le : lights) step(le->volumeFraction, le->massFraction, le->moleFraction);
    for (const auto& cut : cuts) step(cut->xvolume, cut->xweight, cut->xmol);
    volumeToMass.addpoint(1.0, 1.0);
    volumeToMole.addpoint(1.0, 1.0);
    volumeToMass.BuildInterpolation("LINEAR");
    volumeToMole.BuildInterpolation("LINEAR");
    auto mwMass = Internal("myMWMass", "MASS");
    auto sgMass = Internal("mySGMass", "MASS");
    auto mwMole = Internal("myMWMole", "MOLE");
    auto sgMole = Internal("mySGMole", "MOLE");
    ConvertCurveBasis(*mwMass, *this, *mw, volumeToMass);
    ConvertCurveBasis(*sgMass, *this, *sg, volumeToMass);
    ConvertCurveBasis(*mwMole, *this, *mw, volumeToMole);
    ConvertCurveBasis(*sgMole, *this, *sg, volumeToMole);
    for (auto* c : {&mw, &sg, &mwMass, &sgMass, &mwMole, &sgMole}) curves.push_back(std::move(*c));
}
