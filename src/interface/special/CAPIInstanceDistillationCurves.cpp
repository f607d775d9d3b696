// Distillation curves of a feed from its compounds: a true-boiling-point
// curve from the normal boiling points weighted by liquid volume at 60 F,
// handed to a temporary assay whose calculation converts it to the other
// curves and bases.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/InputRules.h"
#include "foundation/SafeDivide.h"
#include "foundation/numerics/KYRCurve.h"
#include "foundation/numerics/SafeMath.h"
#include "interface/exports/ArrayValueExports.h"
#include "interface/exports/CompoundPropertyExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/special/SpecialCommandFrame.h"
#include "oil/KYRAssay.h"
#include "tovpkg.h"

namespace {

using tov::special::SameWordIgnoringCase;

constexpr double kGasConstant = 8.31439;
// The order is fixed: the compound loop picks the values by position, with molecular weight at 0,
// boiling point at 1 and critical pressure at 6.
constexpr char kProperties[] =
    "MolecularWeight NormalBoilingPoint LiquidDensity@298 CriticalTemperature CriticalVolume AcentricFactor "
    "CriticalPressure";
// The steps are finer near both ends, 1 % up to 5 % and from 95 %, and 5 % between.
constexpr double kCurveFractions[] = {0,   0.01, 0.02, 0.03, 0.04, 0.05, 0.10, 0.15, 0.20, 0.25,
                                      0.30, 0.35, 0.40, 0.45, 0.50, 0.55, 0.60, 0.65, 0.70, 0.75,
                                      0.80, 0.85, 0.90, 0.95, 0.96, 0.97, 0.98, 0.99, 1.0};

enum class Output { kBoilingCurve, kCutTemperature, kGapTemperature };

struct BoilingPoint {
    double fraction;
    double tb;
};

bool IsWater(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "WATER";
}

// Density at 60 F from the one at 298.15 K by the Rackett temperature
// dependence; the 298.15 K density when either reduced distance is not positive.
double DensityAt60F(double mw, double density298, double tc, double vc, double pc)
{
    const double a = 1.0 - kTemperature60F / tc;
    const double b = 1.0 - 298.15 / tc;
    if (!(a > 0.0 && b > 0.0)) return density298;
    const double zc = SafeDivide(pc * vc, kGasConstant * tc);
    const double v298 = SafeDivide(mw, density298);
    // Only the ratio of the two Rackett volumes is needed, so the exponents are subtracted. With
    // Tc = 500 K and Zc = 0.27 the exponent is about 0.010, which makes the volume about 1.3 %
    // smaller and the density that much higher.
    const double v60 = v298 * SafePow(zc, SafePow(a, 2.0 / 7.0) - SafePow(b, 2.0 / 7.0));
    return SafeDivide(mw, v60);
}

// The assay curve (owner, name) that a curve kind and basis select.
std::pair<std::string, std::string> ChosenCurve(const std::string& kind, const std::string& basis)
{
    // An empty basis acts as VOLUME except for D2887, where it selects myD2887, the same curve as
    // MASS; only an explicit VOLUME gives myD2887Volume. The comparisons are case-sensitive, and
    // an unknown basis passes the kind on unchanged as the curve name.
    if (basis.empty() || basis == "VOLUME") {
        if (kind == "TBP") return {"ME", "TBP"};
        if (kind == "D2887" && basis == "VOLUME") return {"INTERNAL", "myD2887Volume"};
        return {"INTERNAL", "my" + kind};
    }
    if (basis == "MASS") return {"INTERNAL", kind == "D2887" ? "myD2887" : "my" + kind + "Mass"};
    if (basis == "MOLE") return {"INTERNAL", "my" + kind + "Mole"};
    return {"INTERNAL", kind};
}

}  // namespace

// Reads the command's words, turns the feed into dry liquid volume fractions, and orders them by
// boiling point into a midpoint curve. The assay converts that curve, and the one chosen by kind
// and basis is read for a single temperature, a difference or a whole table. Failures, thrown
// exceptions included, leave through the fail helper, which puts the text in result and sets
// status to Error.
long CAPIInstance::KYRDistillationCurves(const std::string& command, tov::special::CommandWords& words,
                                         long pkgHandle, std::string& message, std::string& status,
                                         std::string& result, long feedObj, long width, long precision)
{
    auto format = [&](double v) { return tov::special::FormatNumber(v, width, precision); };
    auto fail = [&](const std::string& text) {
        result = text;
        status = "Error";
        return TOV_E_FAIL;
    };
    try {
        Output output;
        if (SameWordIgnoringCase(command, "BOILINGCURVE") || SameWordIgnoringCase(command, "BOILINGCURVEWITHBOUNDS"))
            output = Output::kBoilingCurve;
        else if (SameWordIgnoringCase(command, "CUTTEMPERATURE"))
            output = Output::kCutTemperature;
        else if (SameWordIgnoringCase(command, "GAPTEMPERATURE"))
            output = Output::kGapTemperature;
        else
            return fail("Undefined error calculating Boiling Curves (Try/Catch)");

        std::string kind, percentWord, basis;
        double lower = kUndefinedValue, upper = kUndefinedValue, unused = kUndefinedValue;
        // Words are consumed strictly in order: the kind, then the percents or bounds that the
        // command takes, then the basis. A gap command therefore reads kind, lower, upper, basis.
        words.Word(kind);
        if (output == Output::kCutTemperature && words.Word(percentWord))
            if (const std::string fault = tov::input_rules::FiniteFault(tov::CAtof(percentWord.c_str()));
                !fault.empty())
                words.Refuse("percent", percentWord, fault);
        if (output == Output::kGapTemperature) {
            words.Number(lower, "lower percent");
            words.Number(upper, "upper percent");
        }
        if (SameWordIgnoringCase(command, "BOILINGCURVEWITHBOUNDS")) {
            words.Number(unused, "bound");
            words.Number(unused, "bound");
        }
        words.Word(basis);

        long n = 0;
        if (tov::TovGetSelectedCompoundCount(pkgHandle, &n, message) < 0 || n <= 3)
            return fail("At least 4 compounds are necessary for the creation of a boiling point curve");
        std::vector<std::string> names;
        tov::TovSelectedCompoundNames(pkgHandle, names, message);
        // Stays -1 when no compound is named water, so the exclusion in the volume loop then
        // matches no index.
        long water = -1;
        for (long i = 0; i < static_cast<long>(names.size()) && i < n; ++i)
            if (IsWater(names[static_cast<size_t>(i)])) {
                water = i;
                break;
            }

        std::vector<double> mw(n), tb(n), density60(n);
        double tbMin = 1e300;
        for (long i = 0; i < n; ++i) {
            std::vector<double> p;
            tov::TovSelectedCompoundDoubleProperty(pkgHandle, i, kProperties, p, message);
            // A short answer is padded, so that the fixed positions read below exist.
            p.resize(7, kUndefinedValue);
            mw[i] = p[0];
            tb[i] = p[1];
            density60[i] = DensityAt60F(p[0], p[2], p[3], p[4], p[6]);
            // The minimum covers all selected compounds, including water and those absent from the
            // feed.
            tbMin = std::min(tbMin, tb[i]);
        }
        std::vector<double> x;
        tov::TovGetObjectDoubleArrayValue2(pkgHandle, feedObj, -4, x, 0, message);
        // Compounds without a feed entry count as absent.
        x.resize(static_cast<size_t>(n), 0.0);
        std::vector<double> v(n, 0.0);
        double total = 0.0;
        for (long i = 0; i < n; ++i) {
            // Fraction times molecular weight over density is a liquid volume: 0.5 x 100 / 700 is
            // about 0.071. Volumes up to 1e-6 are dropped, and the negated test also drops a NaN.
            // Water is zeroed before the total is taken, so the remaining fractions still add up
            // to 1.
            v[i] = x[i] * SafeDivide(mw[i], density60[i]);
            if (i == water || !(v[i] > 1e-6)) v[i] = 0.0;
            total += v[i];
        }
        if (!(total > 0.0))
            return fail("The total volume fraction has to be greater than zero to calculate boiling curve");

        // Compounds by boiling point. Equal volume fractions are distinct
        // compounds, so this is a list, not a curve keyed on the fraction.
        std::vector<BoilingPoint> r;
        for (long i = 0; i < n; ++i)
            if (v[i] / total > 0.0) r.push_back({v[i] / total, tb[i]});
        std::stable_sort(r.begin(), r.end(), [](const BoilingPoint& a, const BoilingPoint& b) { return a.tb < b.tb; });
        // Boiling points within 1e-6 K are one point.
        std::vector<BoilingPoint> o;
        for (size_t i = 0; i < r.size(); ++i) {
            // Relies on the sort above, which makes close boiling points neighbours. Fractions 0.1
            // and 0.2, both at 350 K, become 0.3 at 350 K, and the extra increment skips the
            // partner just merged.
            if (i + 1 < r.size() && std::fabs(r[i + 1].tb - r[i].tb) < 1e-6) {
                o.push_back({r[i].fraction + r[i + 1].fraction, (r[i].tb + r[i + 1].tb) / 2.0});
                ++i;
            } else {
                o.push_back(r[i]);
            }
        }
        std::stable_sort(o.begin(), o.end(), [](const BoilingPoint& a, const BoilingPoint& b) { return a.tb < b.tb; });
        // The count is checked again because dropped volumes and merged points can leave fewer
        // than the four compounds tested at the start.
        if (o.size() < 4)
            return fail("At least 4 compounds with compositions different than zero are necessary for the creation of "
                        "a boiling point curve");

        KYRCurve midpoints;
        double cumulative = 0.0;
        for (const BoilingPoint& point : o) {
            if (!(point.fraction > 0.0)) continue;
            // Each compound is placed at the middle of the volume span it occupies: fractions 0.2,
            // 0.3, 0.1 and 0.4 give positions 0.1, 0.35, 0.55 and 0.8. The points therefore never
            // reach 0 or 1, and the ends of the curve lie outside them.
            midpoints.addpoint(cumulative + point.fraction / 2.0, point.tb);
            cumulative += point.fraction;
        }
        midpoints.SortPoints();
        midpoints.BuildInterpolation("LINEAR");

        // Released with its curves on every way out of this block.
        auto assay = std::make_unique<KYRAssay>(nullptr, false);
        // The assay takes its table as text, in percent. The caller's width and precision thus
        // round the input of the calculation as well as the printed result.
        for (const KYRCurve::Point& point : midpoints.Points())
            assay->tcurve.push_back({format(100.0 * point.x), format(point.y)});
        // Has to run after the table is filled and before a curve is read.
        assay->CalculateCuts();

        const auto [owner, type] = ChosenCurve(kind, basis);
        // Set before the curve is looked up and evaluated; if that throws, fail replaces it with
        // Error.
        status = kind + " from pure component data " + "in " + basis;
        KYRCurve& curve = *assay->curves[static_cast<size_t>(assay->GetCurveFromOwnerAndType(owner, type))];
        switch (output) {
        case Output::kCutTemperature:
            // The command gives percent while the curve is read by fraction, so 50 is evaluated at
            // 0.5.
            result = format(curve.Evaluate(tov::CAtof(percentWord.c_str()) / 100.0));
            break;
        case Output::kGapTemperature: {
            // A bound left undefined falls back to the end of the curve, 0 or 1. Bounds of 10 and
            // 90 give the temperature at 0.9 less the one at 0.1.
            const double low = lower == kUndefinedValue ? 0.0 : lower / 100.0;
            const double high = upper == kUndefinedValue ? 1.0 : upper / 100.0;
            result = format(curve.Evaluate(high) - curve.Evaluate(low));
            break;
        }
        case Output::kBoilingCurve:
            result.clear();
            for (double f : kCurveFractions) {
                double t = curve.Evaluate(f);
                // An extrapolation below 3 K stands for the lightest compound.
                if (t < 3.0) t = tbMin;
                // The table is a flat list of percent and temperature pairs, each number preceded
                // by a blank, so the text starts with one.
                result += " " + format(100.0 * f) + " " + format(t);
            }
            break;
        }
        return 0;
    } catch (...) {
        return fail("Undefined error calculating Boiling Curves (Try/Catch)");
    }
}
