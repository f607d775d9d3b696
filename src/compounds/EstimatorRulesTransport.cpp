// Rules for liquid and gas thermal conductivity, gas and liquid viscosity,
// surface tension and the gas-phase parameters. The transport rules sample
// a method at ten temperatures and store a simple correlation fitted to it
// with the range of the fit.
#include <algorithm>
#include <cmath>

#include "compounds/EstimatorRules.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVSimpleEstimator.h"
#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"

namespace estimator_rules {
namespace {

// Inputs most transport rules share.
struct Inputs {
    double Tb, MW, SLD, Tc, Pc, Vc, omega, dipole;
    // Reads every input without checking it, so a member may hold the unknown marker. Each rule
    // must pass the members it relies on to AllKnown before calculating.
    explicit Inputs(const TOVPureComponent& c)
        : Tb(Value(c, "NormalBoilingPoint")),
          MW(Value(c, "MolecularWeight")),
          SLD(Value(c, "StandardLiquidDensity")),
          Tc(Value(c, "CriticalTemperature")),
          Pc(Value(c, "CriticalPressure")),
          Vc(Value(c, "CriticalVolume")),
          omega(Value(c, "AcentricFactor")),
          dipole(Value(c, "DipoleMoment"))
    {
    }
};

bool AllKnown(std::initializer_list<double> values)
{
    for (double v : values)
        if (!Known(v)) return false;
    return true;
}

// Ten temperatures from 298.15 K to 500 K.
void GasTemperatures(double T[10])
{
    // The step is (500 - 298.15) / 9, since ten points span nine intervals. It has to change
    // together with the number of points or the limits that the gas rules store.
    for (int k = 0; k < 10; ++k) T[k] = 298.15 + k * 22.42777777777778;
}

// Samples conductivity at ten temperatures and fits log10(k) = A + B * (1 - T/C)^(2/7), with C
// equal to Tc. The sampled range also becomes the stored validity range.
void LiquidThermalConductivity(EstimatorRun&, TOVPureComponent& c, int)
{
    const Inputs in(c);
    if (!AllKnown({in.SLD, in.Tc, in.Tb, in.MW, in.Vc, in.omega})) return;
    double lower, upper;
    // A compound boiling above kTStandard is sampled from there up to Tb. For a lighter one that
    // range would be reversed, so it runs from Tb to 0.9 Tc: Tb = 231 K and Tc = 370 K give 231 to
    // 333 K.
    if (in.Tb > kTStandard) {
        lower = kTStandard;
        upper = in.Tb;
    } else {
        lower = in.Tb;
        upper = 0.9 * in.Tc;
    }
    Set(c, "LiquidThermalConductivityTmin", lower);
    Set(c, "LiquidThermalConductivityTmax", upper);
    double T[10], x[10], y[10];
    TenTemperatures(lower, upper, T);
    const TovAPIp12A1p2 api;
    // Light compounds by corresponding states between methane and n-octane,
    // each scaled by Vc^(2/3) M^(1/2) / Tc^(1/2).
    const double rm = std::pow(0.0992, 2.0 / 3.0) * std::sqrt(16.043) / std::sqrt(190.4);
    const double ro = std::pow(0.492, 2.0 / 3.0) * std::sqrt(114.232) / std::sqrt(568.8);
    const double r = std::pow(in.Vc, 2.0 / 3.0) * std::sqrt(in.MW) / std::sqrt(in.Tc);
    for (int k = 0; k < 10; ++k) {
        double conductivity;
        if (in.MW < 50.0) {
            // Each reference polynomial is held at its upper temperature limit. Without this,
            // methane's value at 240 K would be about -0.027, and the logarithm taken below needs
            // a positive conductivity.
            const double Tm = std::min(T[k], 183.0);
            const double km = 0.3026 - 0.0006047 * Tm - 3.197e-6 * Tm * Tm;
            const double To = std::min(T[k], 568.8);
            const double ko = 0.1996 - 0.00017706 * To - 1.9969e-7 * To * To;
            // Interpolates the scaled conductivities linearly in acentric factor: 0.011 returns
            // methane, 0.398 returns n-octane. Dividing by r removes the compound's own scaling.
            conductivity = (km * rm + (ko * ro - km * rm) * (in.omega - 0.011) / 0.387) / r;
        } else {
            conductivity = api.Estimate(T[k], 1.001, 0.001676, in.SLD, in.MW, in.Tc);
        }
        x[k] = SafePow(1.0 - T[k] / in.Tc, 2.0 / 7.0);
        y[k] = SafeLog10(conductivity);
    }
    double fit[2];
    if (!FitTenPoints("StraightLine", x, y, fit)) return;
    Set(c, "LiquidThermalConductivityA", fit[0]);
    Set(c, "LiquidThermalConductivityB", fit[1]);
    Set(c, "LiquidThermalConductivityC", in.Tc);
    c.SetLongValueByName("LiquidThermalConductivityEqType", 105);
}

void SurfaceTension(EstimatorRun&, TOVPureComponent& c, int)
{
    const Inputs in(c);
    if (!AllKnown({in.Tc, in.Tb, in.Pc, in.omega})) return;
    // Stopping at 0.99 Tc keeps 1 - T/Tc at 0.01 or more, so the logarithm below never reaches
    // zero at the critical point.
    Set(c, "SurfaceTensionTmin", 0.6 * in.Tc);
    Set(c, "SurfaceTensionTmax", 0.99 * in.Tc);
    double T[10], x[10], y[10];
    TenTemperatures(0.6 * in.Tc, 0.99 * in.Tc, T);
    const TovBrockBirdSurfaceTension brockBird;
    const TovZuoStenbySurfaceTension zuoStenby;
    for (int k = 0; k < 10; ++k) {
        // The boiling point picks the method for the whole fit, so all ten points come from the
        // same one. A compound boiling at exactly 400 K uses Zuo-Stenby.
        const double sigma = in.Tb < 400.0 ? brockBird.Estimate(T[k], in.Tb, in.Tc, in.Pc)
                                           : zuoStenby.Estimate(T[k], in.omega, in.Tc, in.Pc);
        x[k] = SafeLog(1.0 - T[k] / in.Tc);
        y[k] = SafeLog(sigma);
    }
    double fit[2];
    if (!FitTenPoints("StraightLine", x, y, fit)) return;
    // The line fitted is ln(sigma) = ln(A) + N * ln(1 - T/Tc). The intercept is therefore
    // exponentiated to give A, while the slope is stored directly as the exponent N.
    Set(c, "SurfaceTensionA", BoundedExp(fit[0]));
    Set(c, "SurfaceTensionB", in.Tc);
    Set(c, "SurfaceTensionN", fit[1]);
}

// Fits a parabola directly in temperature to ten Chung low-pressure viscosities. The dipole moment
// must be known, although zero is accepted.
void GasViscosity(EstimatorRun&, TOVPureComponent& c, int)
{
    const Inputs in(c);
    if (!AllKnown({in.Tc, in.Tb, in.MW, in.Vc, in.dipole, in.Pc, in.omega})) return;
    Set(c, "GasViscosityTmin", 298.15);
    Set(c, "GasViscosityTmax", 500.0);
    double T[10], y[10];
    GasTemperatures(T);
    const TovChungLowPViscosity chung;
    for (int k = 0; k < 10; ++k) y[k] = chung.Estimate(T[k], in.MW, in.Tc, in.Pc, in.Vc, in.omega, in.dipole, 0.0);
    double fit[3];
    if (!FitTenPoints("Parabola", T, y, fit)) return;
    Set(c, "GasViscosityA", fit[0]);
    Set(c, "GasViscosityB", fit[1]);
    Set(c, "GasViscosityC", fit[2]);
}

void LiquidViscosity(EstimatorRun&, TOVPureComponent& c, int)
{
    const Inputs in(c);
    if (!AllKnown({in.Tc, in.MW, in.Pc, in.omega})) return;
    Set(c, "LiquidViscosityTmin", 0.76 * in.Tc);
    Set(c, "LiquidViscosityTmax", 0.98 * in.Tc);
    double T[10], x[10], y[10];
    TenTemperatures(0.76 * in.Tc, 0.98 * in.Tc, T);
    const TovLetsouStielViscosity letsouStiel;
    for (int k = 0; k < 10; ++k) {
        // Fitting ln(viscosity) against 1/T gives the form A + B/T. C and D are stored as zero so
        // that the further terms of the correlation drop out.
        x[k] = 1.0 / T[k];
        y[k] = SafeLog(letsouStiel.Estimate(T[k], in.Tc, in.Pc, in.MW, in.omega));
    }
    double fit[2];
    if (!FitTenPoints("StraightLine", x, y, fit)) return;
    Set(c, "LiquidViscosityA", fit[0]);
    Set(c, "LiquidViscosityB", fit[1]);
    Set(c, "LiquidViscosityC", 0.0);
    Set(c, "LiquidViscosityD", 0.0);
}

void GasThermalConductivity(EstimatorRun&, TOVPureComponent& c, int)
{
    const Inputs in(c);
    double cp[5];
    // The ideal-gas heat capacity must be available for every compound, even though only the
    // branch for weights above 80 uses it.
    if (!AllKnown({in.Tc, in.Tb, in.MW, in.Vc, in.dipole, in.Pc, in.omega}) || !IdealGasCp(c, cp)) return;
    Set(c, "GasThermalConductivityTmin", 298.15);
    Set(c, "GasThermalConductivityTmax", 500.0);
    double T[10], y[10];
    GasTemperatures(T);
    const TovChungLowPViscosity viscosity;
    const TovChungLowPTCond conductivity;
    for (int k = 0; k < 10; ++k) {
        const double t = T[k];
        if (in.MW > 80.0) {
            // Evaluates the heat capacity polynomial by nested multiplication and subtracts the
            // gas constant, since Cv = Cp - R for an ideal gas. The Chung conductivity method
            // takes this Cv together with the viscosity computed at the same temperature.
            const double cv = cp[0] + t * (cp[1] + t * (cp[2] + t * (cp[3] + t * cp[4]))) - kGasConstant;
            const double eta = viscosity.Estimate(t, in.MW, in.Tc, in.Pc, in.Vc, in.omega, in.dipole, 0.0);
            y[k] = conductivity.Estimate(t, in.MW, in.Tc, in.omega, cv, eta);
        } else {
            // Straight interpolation in molecular weight between two
            // reference curves 56.1075 kg/kmol apart.
            const double M = std::max(in.MW, 16.0428);
            const double kA = 7.22098e-8 * t * t + 0.0000998053 * t - 0.00142255;
            const double kB = 7.9802e-8 * t * t + 0.0000572701 * t - 0.00974924;
            y[k] = kA + (kB - kA) * (M - 16.0428) / 56.1075;
        }
    }
    double fit[2];
    if (!FitTenPoints("StraightLine", T, y, fit)) return;
    Set(c, "GasThermalConductivityA", fit[0]);
    Set(c, "GasThermalConductivityB", fit[1]);
    Set(c, "GasThermalConductivityC", 0.0);
}

void DipoleMoment(EstimatorRun& run, TOVPureComponent& c, int index)
{
    // Zero counts as a known value, which lets the gas viscosity and gas conductivity rules run
    // for a compound with no measured dipole moment.
    c.SetDoubleValue(index, 0.0);
    run.estimator.AppendMessage("\nDipole Moment set to zero");
}

void HaydenOConnell(EstimatorRun& run, TOVPureComponent& c, int index)
{
    c.SetDoubleValue(index, 0.0);
    run.estimator.AppendMessage("\nHayden OConnell Association Parameter set to zero");
}

void RadiusOfGyration(EstimatorRun& run, TOVPureComponent& c, int index)
{
    const double vc = Value(c, "CriticalVolume");
    if (!Known(vc)) return;
    // The fit takes Vc in cm3/mol; the record holds m3/kmol (1000 times smaller).
    c.SetDoubleValue(index, std::max(0.0, 1.06656e-10 * SafePow(1000.0 * vc, 1.0 / 3.0) - 3.84667e-10));
    run.estimator.AppendMessage("\n Radius of Gyration using KYR method");
}

// Correlations are listed under their A coefficient only; that one rule also stores the other
// coefficients and the temperature limits.
const RuleEntry kTransportRules[] = {
    {"LiquidThermalConductivityA", LiquidThermalConductivity},
    {"SurfaceTensionA", SurfaceTension},
    {"GasViscosityA", GasViscosity},
    {"LiquidViscosityA", LiquidViscosity},
    {"GasThermalConductivityA", GasThermalConductivity},
    {"DipoleMoment", DipoleMoment},
    {"HaydenOConnell", HaydenOConnell},
    {"RadiusOfGyration", RadiusOfGyration},
};

}  // namespace

Rule FindTransportRule(const std::string& name)
{
    return FindInTable(kTransportRules, name);
}

}  // namespace estimator_rules
