// The fits of the cuts' viscosity and thermal-conductivity coefficients to
// measured oil data: user distributions along the distillation curve at a
// temperature, whole-oil values against temperature, and the bulk
// viscosities at 100 F and 210 F.
#include <cmath>
#include <exception>
#include <utility>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/KYRCurve.h"
#include "foundation/numerics/NelderMeadSimplex.h"
#include "oil/AssayBlendObjective.h"
#include "oil/AssayNumberText.h"
#include "oil/AssayStraightLine.h"
#include "oil/KYRAssay.h"
#include "oil/KYRViscOilFitter1.h"

namespace {

// The slice averages of one distribution over the cuts, at its temperature;
// kUndefinedValue for a cut that has no average.
struct SliceAverages {
    // In K. The entries of a run parallel to the assay's cuts, and for viscosities they are
    // averages of ln mu.
    double T;
    std::vector<double> a;
};

// Chooses which distribution types are read and whether their values are averaged as logarithms.
enum class CurveKind { Viscosity, Conductivity };

// Lays the cuts end to end along the curve and averages it over the stretch each one covers. With
// y = x / 10 on a percent basis, a first cut of fraction 0.25 covers 0 to 25 and averages 1.25;
// the next starts at 25.
std::vector<SliceAverages> FractionCurveAverages(const KYRAssay& assay, CurveKind kind)
{
    std::vector<SliceAverages> result;
    for (const auto& d : assay.distributions) {
        const std::string& type = d->specialInstruction;
        const bool kinematic = type == "KinematicViscosityV";
        const bool selected = kind == CurveKind::Viscosity ? kinematic || type == "DynamicViscosityV"
                                                           : type == "ThermalConductivityV";
        if (!selected) continue;
        KYRCurve curve;
        for (const auto& p : d->points) {
            if (kind == CurveKind::Viscosity && !(p.y > 0.0))
                throw KYRException("Viscosity distribution " + d->name + " holds a value that is not positive");
            curve.addpoint(p.x, kind == CurveKind::Viscosity ? std::log(p.y) : p.y);
        }
        // The interpolation is built on sorted points, so this has to come before it.
        curve.SortPointsByX();
        curve.BuildInterpolation("LINEAR");
        curve.SetExtrapolation("CURVE", "CURVE");
        if (!curve.IsBuilt()) throw KYRException("Distribution " + d->name + " needs at least two distinct points");
        const std::string& basis = d->basis;
        // A basis that is neither mass nor mole is taken as volume.
        const bool mass = basis == "MASS" || basis == "MASSPCT";
        const bool mole = basis == "MOLE" || basis == "MOLEPCT";
        // Cut fractions run to 1 but the x of a percent basis runs to 100, so the fractions are
        // scaled to match.
        const double S = basis == "VOLUMEPCT" || basis == "MASSPCT" || basis == "MOLEPCT" ? 100.0 : 1.0;
        SliceAverages s{d->temperature, {}};
        double c = 0.0;
        for (const auto& cut : assay.cuts) {
            const double f = (mass ? cut->xweight : mole ? cut->xmol : cut->xvolume) * S;
            double a = f > 0.0 ? curve.Integrate(c, c + f) / f : kUndefinedValue;
            // Advances even when the average is missing; otherwise the later cuts would be read
            // from the wrong stretch.
            c += f;
            if (kinematic && a != kUndefinedValue) {
                // A cut without Rackett fields has no density to turn it dynamic.
                const double rho = cut->LiquidDensityAt(s.T);
                // ln(nu * rho) = ln nu + ln rho, with the density taken at the distribution's own
                // temperature.
                a = rho > 0.0 ? a + std::log(rho) : kUndefinedValue;
            }
            s.a.push_back(std::isfinite(a) ? a : kUndefinedValue);
        }
        result.push_back(std::move(s));
    }
    return result;
}

// The cuts the whole-oil fits can move: critical constants and coefficients set.
std::vector<KYROilCut*> FittableCuts(const KYRAssay& assay, double KYROilCut::* first)
{
    std::vector<KYROilCut*> list;
    for (const auto& cut : assay.cuts)
        if (KYRAssay::CutHasCriticalConstants(*cut) && (*cut).*first != kUndefinedValue) list.push_back(cut.get());
    return list;
}

}  // namespace

// The cut fits come first because the whole-oil fits scale the coefficients they leave behind. An
// exception skips the remaining steps but does not undo the finished ones; it ends here as a
// warning in the report.
void KYRAssay::FitTransportProperties()
{
    try {
        FitCutViscositiesToFractionCurves();
        FitOilViscosityToTemperatureData();
        FitCutConductivitiesToFractionCurves();
        FitOilConductivityToTemperatureData();
    } catch (...) {
        Report += "\n ***** Warning - error calculating transport properties - check results carefully *****";
    }
}

// With data at one temperature each cut's line is shifted to the measured value; with more,
// intercept and slope are both fitted anew.
void KYRAssay::FitCutViscositiesToFractionCurves()
{
    const std::vector<SliceAverages> sets = FractionCurveAverages(*this, CurveKind::Viscosity);
    if (sets.empty()) return;
    for (size_t i = 0; i < cuts.size(); ++i) {
        KYROilCut& cut = *cuts[i];
        if (sets.size() == 1) {
            if (sets[0].a[i] == kUndefinedValue || cut.viscb == kUndefinedValue) continue;
            // Keeps the slope and moves the intercept: a = -6, viscb = 1000 and T = 400 K give
            // visca = -6 - 2.5 = -8.5.
            cut.visca = sets[0].a[i] - cut.viscb / sets[0].T;
            continue;
        }
        std::vector<double> x, y;
        // Averages can be missing for single cuts, so each cut collects its own points.
        for (const auto& s : sets)
            if (s.a[i] != kUndefinedValue) x.push_back(1.0 / s.T), y.push_back(s.a[i]);
        double A = 0.0, B = 0.0;
        // A cut with fewer than two averages keeps its earlier coefficients.
        if (x.size() < 2 || !FitStraightLine(x.data(), y.data(), static_cast<int>(x.size()), A, B)) continue;
        cut.visca = A, cut.viscb = B, cut.viscc = 0.0, cut.viscd = 0.0;
    }
}

// Collects pairs of temperature and ln mu, fits common multipliers for the cuts' coefficients and
// reports the blend against the data.
void KYRAssay::FitOilViscosityToTemperatureData()
{
    std::vector<std::pair<double, double>> points;
    for (const auto& d : distributions) {
        const std::string& type = d->specialInstruction;
        if (type != "DynamicViscosityT" && type != "KinematicViscosityT") continue;
        for (const auto& p : d->points) {
            // Kinematic values become dynamic through the blend's density at the same temperature.
            const double mu = type == "KinematicViscosityT" ? p.y * BlendRackettDensity(p.x, 1.0, 1.0, 1.0) : p.y;
            if (!(mu > 0.0) || !std::isfinite(mu))
                throw KYRException("Viscosity distribution " + d->name + " holds a value that is not positive");
            points.emplace_back(p.x, std::log(mu));
        }
    }
    // Points from here on come from the bulk viscosities; the report uses this count to label
    // them.
    const size_t nd = points.size();
    for (const auto& [slot, T] : {std::pair{kBulkVisc100, kAssayT100F}, std::pair{kBulkVisc210, kAssayT210F}}) {
        if (bulkValue[slot] == "-12321" || !(Num(bulkValue[slot]) > 0.0)) continue;
        const double mu = Num(bulkValue[slot]) * BlendRackettDensity(T, 1.0, 1.0, 1.0);
        // A bulk value that gives no usable viscosity is left out quietly, whereas a bad
        // distribution point above throws.
        if (mu > 0.0 && std::isfinite(mu)) points.emplace_back(T, std::log(mu));
    }
    if (points.empty()) return;
    // No more multipliers are fitted than there are points: two points move only the first two
    // coefficients, four or more move all four.
    const int mode = points.size() < 4 ? static_cast<int>(points.size()) : 4;
    const std::vector<KYROilCut*> list = FittableCuts(*this, &KYROilCut::visca);
    KYRViscOilFitter1 fitter(points, list, mode);
    const double start[4] = {1.0, 1.0, 1.0, 1.0};
    // Multipliers beyond the mode stay 1.
    std::vector<double> p = NelderMeadBestVertex(&fitter, start, mode, 1e-6, 1e-6, 0.01, 20000);
    p.resize(4, 1.0);
    for (KYROilCut* cut : list) {
        cut->visca *= p[0];
        cut->viscb *= p[1];
        // C and D are commonly zero after the straight-line fits, and a multiplier could not move
        // a zero. They are therefore set from the fitter's scales, the same for each cut in the
        // list.
        cut->viscc = fitter.ScaleC() * p[2];
        cut->viscd = fitter.ScaleD() * p[3];
    }
    Report += "\n\nKYR Oil Viscosity System Optimization Results";
    Report += "\n======================================";
    Report += "\n    T(K)     Visc(Pa.s)   Model(Pa.s)   Pct Error";
    for (size_t k = 0; k < points.size(); ++k) {
        const double T = points[k].first, measured = std::exp(points[k].second);
        // Evaluated after the cuts were updated, so the table shows the fitted coefficients.
        const double model = BlendLogProperty(T);
        // Positive when the model is too low: 0.010 measured against 0.009 gives 10 percent. The
        // conductivity table uses the opposite sign.
        const double error = (measured - model) / measured * 100.0;
        Report += tov::CFormat(k < nd ? "\n%12.5e %12.5e %12.5e %12.5e"
                                      : "\n%12.5e %12.5e %12.5e %12.5e (from bulk Kinematic Viscosity Data)",
                               T, measured, model, error);
    }
}

// The counterpart of the viscosity fit, but linear in T and on the values themselves instead of
// their logarithms.
void KYRAssay::FitCutConductivitiesToFractionCurves()
{
    const std::vector<SliceAverages> sets = FractionCurveAverages(*this, CurveKind::Conductivity);
    if (sets.empty()) return;
    double Tlow = sets[0].T, Thigh = sets[0].T;
    for (const auto& s : sets) Tlow = std::fmin(Tlow, s.T), Thigh = std::fmax(Thigh, s.T);
    for (size_t i = 0; i < cuts.size(); ++i) {
        KYROilCut& cut = *cuts[i];
        if (sets.size() == 1) {
            const double T = sets[0].T;
            if (sets[0].a[i] == kUndefinedValue || cut.liqtconB == kUndefinedValue || cut.liqtconC == kUndefinedValue)
                continue;
            // The quadratic is shifted to pass through the average: a = 0.12, B = -0.0001, C = 0
            // and T = 300 K give A = 0.15. The temperature limits stay as they were.
            cut.liqtconA = sets[0].a[i] - cut.liqtconB * T - cut.liqtconC * T * T;
            continue;
        }
        std::vector<double> x, y;
        for (const auto& s : sets)
            if (s.a[i] != kUndefinedValue) x.push_back(s.T), y.push_back(s.a[i]);
        double A = 0.0, B = 0.0;
        if (x.size() < 2 || !FitStraightLine(x.data(), y.data(), static_cast<int>(x.size()), A, B)) continue;
        cut.liqtconA = A, cut.liqtconB = B, cut.liqtconC = 0.0;
        // The limits span all the distributions, even for a cut that lacks an average at one of
        // the ends.
        cut.liqtconTmin = Tlow, cut.liqtconTmax = Thigh;
    }
}

void KYRAssay::FitOilConductivityToTemperatureData()
{
    std::vector<double> weights, temperatures, values;
    for (const auto& d : distributions) {
        if (d->specialInstruction != "ThermalConductivityT") continue;
        for (const auto& p : d->points) {
            // Each measured point counts the same.
            weights.push_back(1.0);
            temperatures.push_back(p.x);
            values.push_back(p.y);
        }
    }
    if (weights.empty()) return;
    // The objective is given pointers into the three vectors, so they must be complete by now; a
    // later push_back could move their storage.
    TconRegression objective(*this, static_cast<int>(weights.size()), weights.data(), temperatures.data(),
                             values.data());
    const double start[3] = {1.0, 1.0, 1.0};
    const std::vector<double> p = NelderMeadBestVertex(&objective, start, 3, 1e-6, 1e-6, 0.05, 1000);
    // One set of multipliers serves all these cuts, so the ratios between their coefficients stay
    // as they were.
    for (KYROilCut* cut : FittableCuts(*this, &KYROilCut::liqtconA)) {
        cut->liqtconA *= p[0];
        cut->liqtconB *= p[1];
        cut->liqtconC *= p[2];
    }
    Report += "\n***** Liquid Thermal Conductivity Adjustment Results *****";
    Report += "\n     T(K)      Exp (W/m.K)  Calc (W/m/K)   Error";
    for (size_t k = 0; k < weights.size(); ++k) {
        // The multipliers are 1 here because the coefficients already contain the fitted ones;
        // passing p would apply them twice.
        const double calc = BlendThermalConductivity(temperatures[k], 1.0, 1.0, 1.0);
        Report += tov::CFormat("\n %12.5e %12.5e %12.5e %7.2f", temperatures[k], values[k], calc,
                               100.0 * (calc - values[k]) / values[k]);
    }
}
