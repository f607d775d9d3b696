/*
 * Finds how far the carbonate reaction runs at given amounts, temperature and pressure, and
 * supplies the correlations around it. SolveBenfieldSpeciation copies the inputs and K into the
 * result, then lets a Brent search drive KYRBenfieldRoot, which reads those same fields through a
 * reference. The extent found is turned into moles and then into fractions. The Henry and water
 * activity functions are closed formulas that the solver itself does not call.
 */
#include "models/amines/BenfieldSpeciation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/numerics/FindRootBrent.h"
#include "foundation/numerics/SplineInterpolator.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// ln K = a/T + b at three apparent K2CO3 fractions; the interpolation is
// linear in x, so a and b interpolate on their own and the two tables are
// built once instead of per temperature.
constexpr int kLnKPoints = 3;
constexpr double kLnKFractions[kLnKPoints] = {0.031557855, 0.052906711, 0.079949491};
constexpr double kLnKSlopes[kLnKPoints] = {2441.96, 2668.94, 3351.4};
constexpr double kLnKIntercepts[kLnKPoints] = {0.687956, 0.434488, -1.11357};
// Below this pressure the constant drops by kLowPressureShift.
constexpr double kLowPressure = 500.0;
constexpr double kLowPressureShift = 7.0;

// The spline is built from x and y, so they must stay declared ahead of it: members initialise in
// declaration order.
struct LnKTable {
    explicit LnKTable(const double (&values)[kLnKPoints])
        : x{kLnKFractions[0], kLnKFractions[1], kLnKFractions[2]},
          y{values[0], values[1], values[2]},
          spline(x, y, kLnKPoints, kSplineLinear, 0.0, 0.0)
    {
    }
    double x[kLnKPoints], y[kLnKPoints];
    SplineInterpolator spline;
};

}  // namespace

// Each unit of extent uses three moles and makes two, so the total is basis - e: with basis 1 and
// e = 0.05 it is 0.95, and the KHCO3 fraction is 0.1 / 0.95 = 0.105.
double KYRBenfieldRoot::Evaluate(double e)
{
    const BenfieldSpeciationResult& r = result_;
    const double total = r.basis - e;
    const double bicarbonate = 2.0 * e / total;
    return bicarbonate * bicarbonate -
           r.K * (r.xH2O - e) * (r.xK2CO3 - e) * (r.xCO2 - e) / (total * total * total);
}

bool FindBenfieldCompounds(const TOVPropertyPackage& package, int casIndex, BenfieldCompounds& found)
{
    found = BenfieldCompounds{};
    for (int i = 0; i < package.GetCompoundCount(); ++i) {
        const std::string& cas = package.CompoundStringValue(casIndex, i);
        if (cas == kBenfieldWaterCas) found.water = i;
        else if (cas == kBenfieldCO2Cas) found.co2 = i;
        else if (cas == kBenfieldK2CO3Cas) found.k2co3 = i;
    }
    return found.water >= 0 && found.co2 >= 0 && found.k2co3 >= 0;
}

double BenfieldLnK(double x, double T, double P)
{
    if (x <= 0.0) return 0.0;
    static const LnKTable slopes(kLnKSlopes), intercepts(kLnKIntercepts);
    x = std::min(x, kLnKFractions[kLnKPoints - 1]);
    const double lnK = slopes.spline.LinearEvaluate(x) / T + intercepts.spline.LinearEvaluate(x);
    return P < kLowPressure ? lnK - kLowPressureShift : lnK;
}

double BenfieldCO2LnHenry(double T)
{
    return 163.8047837 - 8477.771 / T - 21.95743 * std::log(T) + 0.005780748 * T;
}

double BenfieldWaterLnGamma(double y)
{
    // Fractions under 0.92 count as 0.92, which limits ln gamma there to -38.03655 * 0.0064, about
    // -0.243.
    const double d = 1.0 - std::max(y, 0.92);
    return -38.03655 * d * d;
}

double SolveBenfieldSpeciation(double basis, double xK2CO3, double xH2O, double xCO2, double T, double P,
                               BenfieldSpeciationResult& r)
{
    r.molesInert = std::max(basis - xK2CO3 - xH2O - xCO2, 0.0);
    r.basis = basis;
    r.xK2CO3 = xK2CO3;
    r.xCO2 = xCO2;
    r.xH2O = xH2O;
    r.temperature = T;
    // The scarcest reactant bounds the extent, so no remaining amount goes negative. For positive
    // amounts within the basis the root function is negative at 0 and positive at this bound,
    // which brackets the root.
    const double upper = std::min({xK2CO3, xH2O, xCO2});
    r.K = std::exp(BenfieldLnK(xK2CO3 / basis, T, P));
    KYRBenfieldRoot root(r);
    bool ok = false;
    const double e = FindRootBrent(0.0, upper, 1e-10, &ok, root);
    r.molesK2CO3 = xK2CO3 - e;
    r.molesCO2 = xCO2 - e;
    r.molesH2O = xH2O - e;
    r.molesKHCO3 = 2.0 * e;
    r.totalMoles = r.molesKHCO3 + r.molesH2O + r.molesCO2 + r.molesK2CO3 + r.molesInert;
    r.yK2CO3 = r.molesK2CO3 / r.totalMoles;
    r.yKHCO3 = r.molesKHCO3 / r.totalMoles;
    r.yCO2 = r.molesCO2 / r.totalMoles;
    r.yH2O = r.molesH2O / r.totalMoles;
    return r.totalMoles;
}
