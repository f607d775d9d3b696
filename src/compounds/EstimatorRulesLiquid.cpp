// Rules for van der Waals and UNIQUAC molecular parameters, octane numbers,
// the solubility parameter, the Rackett density, vaporisation, liquid heat
// capacity, reference enthalpy and entropy, liquid volume and solids.
#include <algorithm>
#include <cmath>

#include "compounds/EstimationCorrelations.h"
#include "compounds/EstimatorRules.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVSimpleEstimator.h"
#include "compounds/UnifacEstimatorModel.h"
#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"

namespace estimator_rules {
namespace {

// Conversion of UNIQUAC r and q to van der Waals volume and area, and the
// contributions of one CH2 group per 14.03 kg/kmol.
constexpr double kVolumePerR = 0.01517;
constexpr double kAreaPerQ = 2.5e8;
constexpr double kCH2R = 0.6744;
constexpr double kCH2Q = 0.54;
constexpr double kCH2Weight = 14.03;

// r (volume) or q (area) of the structure; -12321 without a usable one.
double GroupSum(const EstimatorRun& run, const TOVPureComponent& c, bool volume)
{
    // A missing model and a compound without the structure string both end as undefined, which
    // sends the callers on to their molecular weight estimate.
    UnifacEstimatorModel* model = run.estimator.UnifacModel();
    if (model == nullptr || c.GetStringIndex("UNIFACStructure") == kCompoundNotFound) return kUndefinedValue;
    const std::string structure = c.GetStringValueByName("UNIFACStructure");
    return volume ? model->CalculateR(structure) : model->CalculateQ(structure);
}

// Scales the structure's group sum to a volume or area. Without a usable sum the molecule is
// treated as a chain of CH2 groups: a weight of 28.06 counts as two, so r is 1.3488 and the volume
// 0.01517 * 1.3488 = 0.02046. With the weight missing too, nothing is written and a later pass can
// try again.
void VanDerWaals(EstimatorRun& run, TOVPureComponent& c, int index, bool volume)
{
    const double sum = GroupSum(run, c, volume);
    const double factor = volume ? kVolumePerR : kAreaPerQ;
    // A sum of zero or less counts as no structure, so it never becomes a stored volume or area.
    if (Known(sum) && sum > 0.0) {
        c.SetDoubleValue(index, factor * sum);
        run.estimator.AppendMessage(volume ? "\nvan der Waals volume calculated from Standard UNIFAC"
                                           : "\nvan der Waals Area calculated from Standard UNIFAC");
        return;
    }
    const double mw = MW(c);
    if (!Known(mw)) return;
    c.SetDoubleValue(index, factor * (volume ? kCH2R : kCH2Q) * mw / kCH2Weight);
    run.estimator.AppendMessage(volume ? "\nvan der Waals volume calculated from CH2 mer molecular weight"
                                       : "\nvan der Waals area calculated from CH2 mer molecular weight");
}

void VanDerWaalsVolume(EstimatorRun& run, TOVPureComponent& c, int index) { VanDerWaals(run, c, index, true); }
void VanDerWaalsArea(EstimatorRun& run, TOVPureComponent& c, int index) { VanDerWaals(run, c, index, false); }

// Runs the conversion of VanDerWaals backwards. The stored volume or area comes first so that r
// and q stay consistent with it, whether it was given or estimated; the group sum and the CH2
// estimate follow in the same order as there. VanDerWaals does not read r or q, so the two rules
// cannot wait on each other.
void Uniquac(EstimatorRun& run, TOVPureComponent& c, int index, bool volume)
{
    const double vdw = Value(c, volume ? "vanderWaalsVolume" : "vanderWaalsArea");
    if (Known(vdw)) {
        c.SetDoubleValue(index, vdw / (volume ? kVolumePerR : kAreaPerQ));
        run.estimator.AppendMessage(volume ? "\nR calculated from van der Waals volume"
                                           : "\nQ calculated from van der Waals area");
        return;
    }
    const double sum = GroupSum(run, c, volume);
    if (Known(sum) && sum > 0.0) {
        c.SetDoubleValue(index, sum);
        run.estimator.AppendMessage(volume ? "\nR calculated from Standard UNIFAC" : "\nQ calculated from Standard UNIFAC");
        return;
    }
    const double mw = MW(c);
    if (!Known(mw)) return;
    c.SetDoubleValue(index, (volume ? kCH2R : kCH2Q) * mw / kCH2Weight);
    run.estimator.AppendMessage(volume ? "\nR calculated from CH2 mer molecular weight"
                                       : "\nQ calculated from CH2 mer molecular weight");
}

void UniquacR(EstimatorRun& run, TOVPureComponent& c, int index) { Uniquac(run, c, index, true); }
void UniquacQ(EstimatorRun& run, TOVPureComponent& c, int index) { Uniquac(run, c, index, false); }

void UniquacL(EstimatorRun&, TOVPureComponent& c, int index)
{
    const double R = Value(c, "UNIQUACR"), Q = Value(c, "UNIQUACQ");
    // The UNIQUAC bulk parameter l = (z/2)(r - q) - (r - 1) with coordination number z = 10. For
    // one CH2 group, 5 * (0.6744 - 0.54) - (0.6744 - 1) = 0.9976.
    if (Known(R) && Known(Q)) c.SetDoubleValue(index, 5.0 * (R - Q) - (R - 1.0));
}

// Power law shared by both octane numbers. k holds the factor, then the exponents of molecular
// weight, density at 298 K and boiling point, in that order; all three properties must be known.
void OctaneNumber(EstimatorRun& run, TOVPureComponent& c, int index, const double k[4], const char* line)
{
    const double rho = Rho298(c), mw = MW(c), tb = Tb(c);
    if (!Known(rho) || !Known(mw) || !Known(tb)) return;
    c.SetDoubleValue(index, k[0] * SafePow(mw, k[1]) * SafePow(rho, k[2]) * SafePow(tb, k[3]));
    run.estimator.AppendMessage(line);
}

void MotorOctaneNumber(EstimatorRun& run, TOVPureComponent& c, int index)
{
    static const double k[4] = {101.095, 1.53569, 2.32292, -3.83386};
    OctaneNumber(run, c, index, k, "\nMON estimation method is not reliable");
}

void ResearchOctaneNumber(EstimatorRun& run, TOVPureComponent& c, int index)
{
    static const double k[4] = {100.015, 0.42194, 3.01056, -3.74288};
    OctaneNumber(run, c, index, k, "\nRON estimation method is not reliable");
}

void SolubilityParameter(EstimatorRun& run, TOVPureComponent& c, int index)
{
    const double rho = Rho298(c), mw = MW(c);
    // kg/kmol over kg/m3 gives the molar volume in m3/kmol: 100 / 800 = 0.125. A missing input
    // makes it undefined instead of a quotient of the marker value.
    const double v = Known(rho) && Known(mw) ? mw / rho : kUndefinedValue;
    const double delta = PitzerSolubilityParameter(Tc(c), Omega(c), v);
    if (!Known(delta)) return;
    c.SetDoubleValue(index, delta);
    run.estimator.AppendMessage("Solubility Parameter Estimated using Pitzer's Enthalpy of Vapourization");
}

// Fits the Rackett equation through one known point, the standard density at its reference
// temperature, and fills the whole coefficient set by name. The critical compressibility from Tc,
// Pc and Vc serves as B, so only A has to be solved for.
void RackettLiquidDensity(EstimatorRun&, TOVPureComponent& c, int)
{
    const double sld = Value(c, "StandardLiquidDensity"), Tr0 = Value(c, "LiquidDensityRefT"), tc = Tc(c),
                 pc = Value(c, "CriticalPressure"), vc = Value(c, "CriticalVolume");
    if (!Known(sld) || !Known(Tr0) || !Known(tc) || !Known(pc) || !Known(vc)) return;
    const double zc = pc * vc / (kGasConstant * tc);
    const double tau = 1.0 - Tr0 / tc;
    constexpr double N = 2.0 / 7.0;
    // A such that A Zc^-(1 - T/Tc)^N is the standard density at Tr0.
    const double A = BoundedExp(SafeLog(sld) + SafePow(tau, N) * SafeLog(zc));
    Set(c, "RackettLiquidDensityA", A);
    Set(c, "RackettLiquidDensityB", zc);
    Set(c, "RackettLiquidDensityN", N);
    Set(c, "RackettLiquidDensityTc", tc);
    Set(c, "RackettLiquidDensityTmin", Tr0);
    Set(c, "RackettLiquidDensityTmax", tc);
    // A density already present is kept; only a gap is filled from the new equation.
    if (!Known(Rho298(c))) {
        // From Tc upwards 1 - T/Tc is no longer positive and there is no liquid, so for such a
        // compound the value stored under the 298 name is the density at the boiling point.
        const double T = kTStandard < tc ? kTStandard : Tb(c);
        Set(c, "LiquidDensity@298", A * SafePow(zc, -SafePow(1.0 - T / tc, N)));
    }
}

void EnthalpyOfVaporization(EstimatorRun& run, TOVPureComponent& c, int)
{
    const double tc = Tc(c), omega = Omega(c), tb = Tb(c);
    if (!Known(tc) || !Known(omega) || !Known(tb)) return;
    const double h = PitzerEnthalpyOfVaporization(tc, omega, tb);
    if (!Known(h)) return;
    // Scales A so that A (1 - T/B)^N returns h at the boiling point. With Tb = 0.7 Tc and h =
    // 30000, 0.3^0.38 is 0.633 and A about 47400. The correlation is undefined at and above Tc, so
    // the Known test above also keeps the base positive.
    Set(c, "EnthalpyOfVapourizationA", h / SafePow(1.0 - tb / tc, 0.38));
    Set(c, "EnthalpyOfVapourizationB", tc);
    Set(c, "EnthalpyOfVapourizationN", 0.38);
    Set(c, "EnthalpyOfVapourizationTmin", 0.6 * tc);
    Set(c, "EnthalpyOfVapourizationTmax", tc);
    run.estimator.AppendMessage("Yaws Enthalpy of Vaporization Estimated using Pitzer");
}

// Stores one complete coefficient set. D is written as zero rather than left out because
// LiquidCpCoefficients accepts the set only when all four are known.
void SetLiquidHeatCapacity(TOVPureComponent& c, double A, double B, double C, double Tmin, double Tmax)
{
    Set(c, "LiquidHeatCapacityA", A);
    Set(c, "LiquidHeatCapacityB", B);
    Set(c, "LiquidHeatCapacityC", C);
    Set(c, "LiquidHeatCapacityD", 0.0);
    Set(c, "LiquidHeatCapacityTmin", Tmin);
    Set(c, "LiquidHeatCapacityTmax", Tmax);
}

// Evaluates the liquid heat capacity at ten temperatures as the ideal-gas value less Rowlinson's
// residual, then replaces the points by a parabola in T. Nothing is written until the fit has
// succeeded, so a failure leaves no partial set.
void LiquidHeatCapacity(EstimatorRun& run, TOVPureComponent& c, int)
{
    const double tc = Tc(c), tb = Tb(c), omega = Omega(c);
    double cp[5];
    if (!Known(tc) || !Known(tb) || !Known(omega) || !IdealGasCp(c, cp)) return;
    double lower = kTStandard < tb ? kTStandard : tb;
    double upper;
    // The range normally ends at 0.9 Tc: Tc = 500 and Tb = 350 give 298.15 to 450 K. When the
    // lower end already reaches that limit, a 1 K span below it is used so that the ten
    // temperatures stay distinct: Tc = 300 and Tb = 280 give 279 to 280 K.
    if (lower < 0.9 * tc) {
        upper = 0.9 * tc;
    } else {
        upper = lower;
        lower -= 1.0;
    }
    double T[10], y[10];
    TenTemperatures(lower, upper, T);
    const RowlinsonResidualLiquidCp rowlinson;
    for (int k = 0; k < 10; ++k) {
        const double t = T[k];
        const double ideal = cp[0] + t * (cp[1] + t * (cp[2] + t * (cp[3] + t * cp[4])));
        // The estimate is subtracted, so it must have the sign of ideal gas minus liquid.
        y[k] = ideal - rowlinson.Estimate(t, tc, omega);
    }
    double fit[3];
    if (!FitTenPoints("Parabola", T, y, fit)) return;
    SetLiquidHeatCapacity(c, fit[0], fit[1], fit[2], lower, upper);
    run.estimator.AppendMessage("Yaws Liquid Heat Capacity Calculated using Rowlinson's method");
}

void GasificationLiquidHeatCapacity(EstimatorRun& run, TOVPureComponent& c, int)
{
    const double tf = Value(c, "FreezingPoint"), tb = Tb(c), mw = MW(c);
    if (!Known(tf) || !Known(tb) || !Known(mw)) return;
    // A constant equal to the molecular weight in kJ/(kmol K) amounts to 1 kJ/(kg K), valid from
    // the freezing to the boiling point.
    SetLiquidHeatCapacity(c, mw, 0.0, 0.0, tf, tb);
    run.estimator.AppendMessage("Default liquid heat capacity for gasification components, please check your results carefully");
}

void EnthalpyReferenceT(EstimatorRun& run, TOVPureComponent& c, int index)
{
    const double tc = Tc(c), tb = Tb(c);
    if (!Known(tc) || !Known(tb)) return;
    // The reference state has to be a liquid. A compound with Tc = 190 K has none at 298.15 K, so
    // its boiling point is taken. The residual enthalpy and entropy and both integration constants
    // wait for this value.
    if (kTStandard < tc) {
        c.SetDoubleValue(index, kTStandard);
        run.estimator.AppendMessage("Enthalpy Reference Temperature set to 298.15 K");
    } else {
        c.SetDoubleValue(index, tb);
        run.estimator.AppendMessage("Enthalpy Reference Temperature set to normal boiling point");
    }
}

void ResidualEnthalpyAtRefT(EstimatorRun&, TOVPureComponent& c, int index)
{
    const double tref = Value(c, "EnthalpyReferenceT"), A = Value(c, "EnthalpyOfVapourizationA");
    if (!Known(tref) || !Known(A)) return;
    const double B = Value(c, "EnthalpyOfVapourizationB"), N = Value(c, "EnthalpyOfVapourizationN");
    const double x = 1.0 - tref / B;
    // The heat of vaporisation at the reference temperature, from the coefficients
    // EnthalpyOfVaporization stores. At or above B it is zero, which also keeps a negative base
    // out of the power.
    c.SetDoubleValue(index, x > 0.0 ? A * SafePow(x, N) : 0.0);
}

bool LiquidCpCoefficients(const TOVPureComponent& c, double v[4])
{
    static const char* const kNames[4] = {"LiquidHeatCapacityA", "LiquidHeatCapacityB", "LiquidHeatCapacityC",
                                          "LiquidHeatCapacityD"};
    for (int k = 0; k < 4; ++k) {
        v[k] = Value(c, kNames[k]);
        if (!Known(v[k])) return false;
    }
    return true;
}

void LiquidEnthalpyCte(EstimatorRun&, TOVPureComponent& c, int index)
{
    const double tref = Value(c, "EnthalpyReferenceT"), hres = Value(c, "ResidualEnthalpyAtRefT");
    double v[4];
    if (!Known(tref) || !Known(hres) || !LiquidCpCoefficients(c, v)) return;
    const double t = tref;
    // Chosen so that the heat capacity integral from 0 K plus this constant equals -hres at the
    // reference temperature. With a constant heat capacity of 200, tref = 300 and hres = 30000, it
    // is -30000 - 60000 = -90000.
    c.SetDoubleValue(index, -hres - (v[0] * t + v[1] * t * t / 2 + v[2] * t * t * t / 3 + v[3] * t * t * t * t / 4));
}

void LiquidEntropyCte(EstimatorRun&, TOVPureComponent& c, int index)
{
    const double tref = Value(c, "EnthalpyReferenceT"), sres = Value(c, "ResidualEntropyAtRefT");
    double v[4];
    if (!Known(tref) || !Known(sres) || !LiquidCpCoefficients(c, v)) return;
    const double t = tref;
    // Integrates Cp/T from 1 K, since the logarithm has no finite value at 0 K; ln 1 = 0 drops out
    // of the first term. The entropy comes to -sres at the reference temperature only if the
    // integral it is added to also starts at 1 K.
    c.SetDoubleValue(index, -sres - (v[0] * SafeLog(t) + v[1] * (t - 1.0) + v[2] * (t * t - 1.0) / 2 +
                                     v[3] * (t * t * t - 1.0) / 3));
}

void ResidualEntropyAtRefT(EstimatorRun&, TOVPureComponent& c, int index)
{
    const double tref = Value(c, "EnthalpyReferenceT"), hres = Value(c, "ResidualEnthalpyAtRefT");
    // Entropy of a phase change as enthalpy over temperature: 30000 / 300 = 100 kJ/(kmol K).
    // LiquidEntropyCte cannot run until this is set.
    if (Known(tref) && Known(hres)) c.SetDoubleValue(index, hres / tref);
}

// Turns the Rackett density into a molar volume that is a parabola in 1 - T/Tc. It depends on the
// full Rackett set, so it takes effect only after those coefficients exist.
void TovLiquidVolume(EstimatorRun&, TOVPureComponent& c, int)
{
    const double A = Value(c, "RackettLiquidDensityA"), B = Value(c, "RackettLiquidDensityB"),
                 N = Value(c, "RackettLiquidDensityN"), rtc = Value(c, "RackettLiquidDensityTc"),
                 Tmin = Value(c, "RackettLiquidDensityTmin"), Tmax = Value(c, "RackettLiquidDensityTmax"),
                 vc = Value(c, "CriticalVolume"), tc = Tc(c), mw = MW(c);
    for (double v : {A, B, N, rtc, Tmin, Tmax, vc, tc, mw})
        if (!Known(v)) return;
    double T[10], x[10], y[10];
    // Stops at 0.9 Tc because the liquid volume rises ever more steeply towards the critical
    // point, which a parabola follows badly. With Tmax = Tc = 500 the last point is 450 K, where x
    // is 0.1.
    TenTemperatures(Tmin, std::min(Tmax, 0.9 * tc), T);
    for (int k = 0; k < 10; ++k) {
        x[k] = 1.0 - T[k] / tc;
        // kg/kmol over the Rackett density in kg/m3 gives m3/kmol. The density uses the critical
        // temperature stored with its own coefficients, while x uses the compound's.
        y[k] = mw / (A * SafePow(B, -SafePow(1.0 - T[k] / rtc, N)));
    }
    double fit[3];
    if (!FitTenPoints("Parabola", x, y, fit)) return;
    Set(c, "TovLiquidVolumeA", fit[0]);
    Set(c, "TovLiquidVolumeB", fit[1]);
    Set(c, "TovLiquidVolumeC", fit[2]);
}

void SolidHeatCapacity(EstimatorRun&, TOVPureComponent& c, int)
{
    const double mw = MW(c), tf = Value(c, "FreezingPoint");
    if (!Known(mw) || !Known(tf)) return;
    // A constant 1.3 kJ/(kg K) on a molar basis: 130 kJ/(kmol K) for a weight of 100. The range
    // ends at the freezing point, so that value has to be known first.
    Set(c, "SolidHeatCapacityA", 1.3 * mw);
    Set(c, "SolidHeatCapacityB", 0.0);
    Set(c, "SolidHeatCapacityC", 0.0);
    Set(c, "SolidHeatCapacityTmin", 0.1 * tf);
    Set(c, "SolidHeatCapacityTmax", tf);
}

void FreezingPoint(EstimatorRun&, TOVPureComponent& c, int)
{
    const double tb = Tb(c);
    // A fixed share of the boiling point: 350 K gives 182 K. The solid heat capacity and the
    // gasification form of the liquid heat capacity both wait for it.
    if (Known(tb)) Set(c, "FreezingPoint", 0.52 * tb);
}

void EnthalpyOfFusion(EstimatorRun&, TOVPureComponent& c, int)
{
    const double mw = MW(c);
    // A flat 106 kJ/kg on a molar basis: 10600 kJ/kmol for a weight of 100.
    if (Known(mw)) Set(c, "EnthalpyOfFusion", 106.0 * mw);
}

// A correlation with several coefficients is listed under its A coefficient alone, and that rule
// writes the rest by name. A new rule must use the exact variable name, since the lookup compares
// whole strings.
const RuleEntry kLiquidRules[] = {
    {"vanderWaalsVolume", VanDerWaalsVolume},
    {"vanderWaalsArea", VanDerWaalsArea},
    {"UNIQUACR", UniquacR},
    {"UNIQUACQ", UniquacQ},
    {"UNIQUACL", UniquacL},
    {"MON", MotorOctaneNumber},
    {"RON", ResearchOctaneNumber},
    {"SolubilityParameter", SolubilityParameter},
    {"RackettLiquidDensityA", RackettLiquidDensity},
    {"EnthalpyOfVapourizationA", EnthalpyOfVaporization},
    {"EnthalpyReferenceT", EnthalpyReferenceT},
    {"ResidualEnthalpyAtRefT", ResidualEnthalpyAtRefT},
    {"LiquidEnthalpyCte", LiquidEnthalpyCte},
    {"LiquidEntropyCte", LiquidEntropyCte},
    {"ResidualEntropyAtRefT", ResidualEntropyAtRefT},
    {"TovLiquidVolumeA", TovLiquidVolume},
    {"SolidHeatCapacityA", SolidHeatCapacity},
    {"FreezingPoint", FreezingPoint},
    {"EnthalpyOfFusion", EnthalpyOfFusion},
};

}  // namespace

Rule FindLiquidRule(const std::string& name, bool gasification)
{
    // Handled outside the table because its rule depends on the gasification flag, which the other
    // names ignore.
    if (name == "LiquidHeatCapacityA") return gasification ? GasificationLiquidHeatCapacity : LiquidHeatCapacity;
    return FindInTable(kLiquidRules, name);
}

}  // namespace estimator_rules
