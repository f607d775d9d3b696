// Rules for densities, critical constants, heat of combustion, formation
// properties, ideal-gas heat capacity, vapour pressure and alpha functions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/numerics/CorrelationForms.h"
#include "compounds/EstimationCorrelations.h"
#include "compounds/EstimatorRules.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVSimpleEstimator.h"
#include "compounds/TovMathiasCopeman.h"
#include "foundation/CubicEOSKernels.h"
#include "foundation/numerics/SafeMath.h"

namespace estimator_rules {
namespace {

// The Rackett correlation stored with the compound.
struct Rackett {
    double A, B, N, Tc, Tmin, Tmax;
    // Reads all six constants and succeeds only when each is known, so Density should be used only
    // after a true result. Tmin and Tmax take part in that test, but Density does not limit T to
    // them.
    bool Read(const TOVPureComponent& c)
    {
        A = Value(c, "RackettLiquidDensityA");
        B = Value(c, "RackettLiquidDensityB");
        N = Value(c, "RackettLiquidDensityN");
        Tc = Value(c, "RackettLiquidDensityTc");
        Tmin = Value(c, "RackettLiquidDensityTmin");
        Tmax = Value(c, "RackettLiquidDensityTmax");
        return Known(A) && Known(B) && Known(N) && Known(Tc) && Known(Tmin) && Known(Tmax);
    }
    // Evaluates A * B^(-(1 - T/Tc)^N). With T = 0.75 Tc and N = 0.5 the inner power is 0.5, which
    // gives A / sqrt(B). Above Tc the base 1 - T/Tc turns negative, so callers pick a temperature
    // suited to the compound first.
    double Density(double T) const { return A * SafePow(B, -SafePow(1.0 - T / Tc, N)); }
};

// Tries three sources in order: the density from Rho298, the stored Rackett correlation, then an
// estimate from the boiling point. Each branch that stores a density also stores
// LiquidDensityRefT, because the number means nothing without its temperature; keep the two writes
// together.
void StandardLiquidDensity(EstimatorRun& run, TOVPureComponent& c, int index)
{
    const double rho = Rho298(c), tc = Tc(c), tb = Tb(c);
    if (Known(rho) && Known(tc) && Known(tb)) {
        c.SetDoubleValue(index, rho);
        // A compound whose critical temperature is not above kTStandard has no liquid there, so
        // its density is labelled with the boiling point instead.
        Set(c, "LiquidDensityRefT", kTStandard < tc ? kTStandard : tb);
        return;
    }
    Rackett rackett;
    // Tb is required along with the correlation because it replaces 60 F as the evaluation
    // temperature when the correlation's own Tc lies below 60 F.
    if (rackett.Read(c) && Known(tb)) {
        const double T = rackett.Tc < kT60F ? tb : kT60F;
        c.SetDoubleValue(index, rackett.Density(T));
        Set(c, "LiquidDensityRefT", T);
        return;
    }
    // Tb / 0.7 stands in for a critical temperature, by the usual rule that Tb is about 0.7 Tc. Tb
    // = 200 K gives about 286 K, below a kTStandard near 298 K, so no standard liquid density is
    // stored. The negated comparison also returns when Tb is NaN.
    if (!(tb / 0.7 > kTStandard)) return;
    if (Known(rho)) {
        c.SetDoubleValue(index, rho);
        Set(c, "LiquidDensityRefT", kTStandard);
        return;
    }
    const double d = EstimateStdLiquidDensityFromTb(tb);
    if (!Known(d)) return;
    AppendMethod(run, TOVKatzFiroozabadiSD());
    c.SetDoubleValue(index, d);
    Set(c, "LiquidDensityRefT", kT60F);
}

void LiquidDensityRefT(EstimatorRun&, TOVPureComponent& c, int index) { c.SetDoubleValue(index, kT60F); }

// Finds the volume shift as the reference liquid molar volume minus the Soave-Redlich-Kwong liquid
// volume at the same temperature and 101.325 kPa. A positive result means the equation alone
// predicts too small a volume. The three SRK Mathias-Copeman coefficients must already be stored,
// or the property is left untouched.
void PSRKPenelouxC(EstimatorRun& run, TOVPureComponent& c, int index)
{
    Rackett rackett;
    const double tb = Tb(c), tc = Tc(c), pc = Pc(c), mw = MW(c);
    const double m1 = Value(c, "SRKMathiasCopemanA"), m2 = Value(c, "SRKMathiasCopemanB"),
                 m3 = Value(c, "SRKMathiasCopemanC");
    if (!rackett.Read(c) || !Known(tb) || !Known(tc) || !Known(pc) || !Known(m1) || !Known(m2) || !Known(m3) ||
        !Known(mw))
        return;
    // Uses the lower of Tb and 60 F, so that a compound boiling below 60 F is compared at its
    // boiling point, where it is still liquid at about one atmosphere.
    const double T = tb < kT60F ? tb : kT60F;
    // Water, recognised by its CAS number, gets a fixed density in place of the Rackett value. The
    // earlier check still requires a complete Rackett correlation for it.
    const double rho = c.GetStringValueByName("CASN") == "7732-18-5" ? 999.022 : rackett.Density(T);
    const double v = mw / rho;
    constexpr double P = 101.325;
    // The Mathias-Copeman alpha is the square of s, a cubic in x = 1 - sqrt(T/Tc). For T/Tc =
    // 0.49, x is 0.3; with m1 = 1 and m2 = m3 = 0, s is 1.3 and a is multiplied by 1.69.
    const double x = 1.0 - std::sqrt(T / tc);
    const double s = 1.0 + x * (m1 + x * (m2 + x * m3));
    const double a = 0.42748 * (kGasConstant * tc) * (kGasConstant * tc) / pc * s * s;
    const double b = 0.08664 * kGasConstant * tc / pc;
    const double As = a * P / ((kGasConstant * T) * (kGasConstant * T));
    const double Bs = b * P / (kGasConstant * T);
    CubicZWork work;  // u = 1, w = 0: Soave-Redlich-Kwong
    const double Z = SolveCubicZFactor(kCubicLiquidRoot, 0, As, Bs, a, b, T, work);
    // Known filters the marker for a missing value and isfinite filters NaN and infinity; either
    // would otherwise be stored as a volume shift.
    if (!Known(Z) || !std::isfinite(Z)) return;
    c.SetDoubleValue(index, v - Z * kGasConstant * T / P);
    run.estimator.AppendMessage("\nEstimated using Rackett Liquid density values");
}

// A weight computed from the chemical formula wins over the Twu correlation, which needs only the
// boiling point and the standard liquid density.
void MolecularWeight(EstimatorRun& run, TOVPureComponent& c, int index)
{
    if (Known(run.formulaMolecularWeight)) {
        c.SetDoubleValue(index, run.formulaMolecularWeight);
        run.estimator.AppendMessage("Molecular Weight Computed from Chemical Formula");
        return;
    }
    const double mw = TwuMolecularWeight(Tb(c), SLD(c));
    if (!Known(mw)) return;
    AppendMethod(run, TOVTwuMW());
    c.SetDoubleValue(index, mw);
}

// Molar volume is weight over the density from Rho298, not over StandardLiquidDensity, whose
// reference temperature can be 60 F or the boiling point. Nothing is stored unless both inputs are
// known.
void WilsonMolarVolume(EstimatorRun&, TOVPureComponent& c, int index)
{
    const double rho = Rho298(c), mw = MW(c);
    if (Known(rho) && Known(mw)) c.SetDoubleValue(index, mw / rho);
}

void CriticalTemperature(EstimatorRun& run, TOVPureComponent& c, int index)
{
    const double tc = EstimateLeeKeslerTc(Tb(c), SLD(c));
    if (!Known(tc)) return;
    AppendMethod(run, TOVLeeKeslerTc());
    c.SetDoubleValue(index, tc);
}

void CriticalPressure(EstimatorRun& run, TOVPureComponent& c, int index)
{
    const double p = EstimateLeeKeslerPc(Tb(c), SLD(c));
    if (!Known(p)) return;
    // The correlation can fall to zero or below, so the result is held at 1e-9 kPa. This keeps
    // later divisions by Pc, such as those in PSRKPenelouxC, away from zero. The message then
    // reports the truncation instead of the method name.
    if (p <= 1e-9) {
        c.SetDoubleValue(index, 1e-9);
        run.estimator.AppendMessage("\nCriticalPressure was estimated below 1e-9 kPa value was truncated");
        return;
    }
    AppendMethod(run, TOVLeeKeslerPc());
    c.SetDoubleValue(index, p);
}

void CriticalVolume(EstimatorRun& run, TOVPureComponent& c, int index)
{
    const double mw = MW(c);
    if (!Known(mw)) return;
    // Above 300 the volume needs only the molecular weight; a weight of exactly 300 goes on to the
    // API method, which also needs Tc, Pc and the acentric factor.
    if (mw > 300.0) {
        // The bracket is a critical density in g/cm3 that falls towards 0.22 as the weight grows,
        // and the factor 1000 turns the result into m3/kmol. For mw = 400 the exponential is about
        // 0.025, the density about 0.245 and the volume about 1.63.
        const double vc = mw / (1000.0 * (0.22 + std::exp(-2.02269 - 1.23027 * std::pow(mw, 0.0498324))));
        run.estimator.AppendMessage(
            "\nKYR internal method for estimating critical volume of heavy fractions (mw > 300 g/gmol)");
        c.SetDoubleValue(index, vc);
        return;
    }
    const double tc = Tc(c);
    if (!Known(tc)) return;
    const double vc = ApiCriticalVolume(tc, Pc(c), Omega(c));
    if (!Known(vc)) return;
    AppendMethod(run, TOVAPI4A3p1());
    c.SetDoubleValue(index, vc);
}

// Applies the definition of Zc to the stored Tc, Pc and CriticalVolume, so the result agrees with
// those three only as they stand when the rule runs.
void CriticalCompressibilityRule(EstimatorRun& run, TOVPureComponent& c, int index)
{
    const double tc = Tc(c);
    if (!Known(tc)) return;
    const double zc = CriticalCompressibility(tc, Pc(c), Value(c, "CriticalVolume"));
    if (!Known(zc)) return;
    AppendMethod(run, TovDefinitionZc());
    c.SetDoubleValue(index, zc);
}

void AcentricFactor(EstimatorRun& run, TOVPureComponent& c, int index)
{
    const std::string& f = run.family;
    // These four family codes use a correlation in molecular weight alone. If it gives no value
    // the rule ends there and does not fall back to Lee-Kesler, which serves the other families
    // and needs Tb, density, Tc and Pc.
    if (f == "AA" || f == "GA" || f == "HA" || f == "AR") {
        const double w = Riazi242AcentricFactor(MW(c), f);
        if (!Known(w)) return;
        AppendMethod(run, KYRRiazi242Omega());
        c.SetDoubleValue(index, w);
        return;
    }
    const double w = EstimateLeeKeslerOmega(Tb(c), SLD(c), Tc(c), Pc(c));
    if (!Known(w)) return;
    AppendMethod(run, TOVLeeKeslerOmega());
    c.SetDoubleValue(index, w);
}

void SRKAcentricFactor(EstimatorRun&, TOVPureComponent& c, int index)
{
    const double w = Omega(c);
    if (Known(w)) c.SetDoubleValue(index, w);
}

void EnthalpyOfCombustionAt298(EstimatorRun& run, TOVPureComponent& c, int index)
{
    // The match is on the exact formula text, so the same molecule written with another atom order
    // or letter case would miss the list and receive the paraffin estimate below.
    static const char* const kIncombustible[] = {"H2O", "N2", "O2", "Ar", "He", "CO2", "Ne", "Xe", "Kr", "Rn"};
    if (run.formula != "Unknown")
        for (const char* formula : kIncombustible)
            if (run.formula == formula) {
                c.SetDoubleValue(index, 0.0);
                run.estimator.AppendMessage("Enthalpy of Combustion set to zero based on formula\n");
                return;
            }
    const double mw = MW(c);
    if (!Known(mw)) return;
    // A straight line in molecular weight: 100.204 gives 43468 * 100.204 + 121065, about 4.477
    // million. The value is stored as a positive number.
    c.SetDoubleValue(index, 43468.0 * mw + 121065.0);
    run.estimator.AppendMessage("Enthalpy of Combustion estimated based on paraffin data\n");
}

// Formation property at 298 K: zero for elements, Joback's value, or in
// proportion to n-heptane's by molecular weight.
void FormationAt298(EstimatorRun& run, TOVPureComponent& c, int index, double joback, double heptaneValue,
                    const char* proportionalLine)
{
    // The element test comes first, so an element gets exactly zero even when a Joback value or a
    // molecular weight is available.
    if (run.family == "LX") {
        c.SetDoubleValue(index, 0.0);
        run.estimator.AppendMessage("\nElement - set to zero");
        return;
    }
    if (Known(joback)) {
        c.SetDoubleValue(index, joback);
        run.estimator.AppendMessage("\n From Joback's Method");
        return;
    }
    const double mw = MW(c);
    if (!Known(mw)) return;
    // 100.204 is the molecular weight of n-heptane, so a compound of twice that weight gets twice
    // the heptane value: for the enthalpy, about -375934. The sign always follows heptane's.
    c.SetDoubleValue(index, mw / 100.204 * heptaneValue);
    run.estimator.AppendMessage(proportionalLine);
}

void EnthalpyOfFormationAt298(EstimatorRun& run, TOVPureComponent& c, int index)
{
    FormationAt298(run, c, index, run.jobackEnthalpyOfFormation, -187966.867584917,
                   "\nAssumed proportional to n-C7 ideal gas enthalpy of formation");
}

void GibbsEnergyOfFormationAt298(EstimatorRun& run, TOVPureComponent& c, int index)
{
    FormationAt298(run, c, index, run.jobackGibbsEnergyOfFormation, 7450.03833958998,
                   "\nAssumed proportional to n-C7 ideal gas Gibbs energy of formation");
}

// The parabola in T of a formation property: zero for elements, else the
// structure's coefficients.
void FormationParabola(EstimatorRun& run, TOVPureComponent& c, const char* stem, const double coefficients[3],
                       const char* elementLine)
{
    const std::string base = stem;
    if (run.family == "LX") {
        run.estimator.AppendMessage(elementLine);
        // Writes all three coefficients by name, which is why the calling rules ignore their index
        // argument. The stem must match the stored property names up to the final letter.
        for (const char* s : {"A", "B", "C"}) c.SetDoubleValueByName(base + s, 0.0);
        return;
    }
    // Only the first coefficient is tested; it stands for the whole set, and the other two are
    // copied as they are.
    if (!Known(coefficients[0])) return;
    run.estimator.AppendMessage("\n From Joback's Method");
    c.SetDoubleValueByName(base + "A", coefficients[0]);
    c.SetDoubleValueByName(base + "B", coefficients[1]);
    c.SetDoubleValueByName(base + "C", coefficients[2]);
}

void EnthalpyOfFormationA(EstimatorRun& run, TOVPureComponent& c, int)
{
    FormationParabola(run, c, "IdealGasEnthalpyOfFormation", run.formationEnthalpy,
                      "\n Simple Molecule Behavior (hf@298 = 0)");
}

void GibbsEnergyOfFormationA(EstimatorRun& run, TOVPureComponent& c, int)
{
    FormationParabola(run, c, "IdealGasGibbsFreeEnergyOfFormation", run.formationGibbs,
                      "\n Simple Molecule Behavior (gf@298 = 0)");
}

// Stores the five coefficients together with their range, so every heat capacity source in this
// group leaves a complete polynomial behind.
void SetIdealGasCp(TOVPureComponent& c, const double v[5], double Tmin, double Tmax)
{
    static const char* const kNames[5] = {"Poly5IdealGasCpA", "Poly5IdealGasCpB", "Poly5IdealGasCpC",
                                          "Poly5IdealGasCpD", "Poly5IdealGasCpE"};
    for (int k = 0; k < 5; ++k) Set(c, kNames[k], v[k]);
    Set(c, "Poly5IdealGasCpTmin", Tmin);
    Set(c, "Poly5IdealGasCpTmax", Tmax);
}

void IdealGasCpRule(EstimatorRun& run, TOVPureComponent& c, int)
{
    // Joback supplies a cubic, so the fifth coefficient is set to zero to fill the quartic form.
    // It takes priority over both estimates below.
    if (Known(run.jobackCp[0])) {
        run.estimator.AppendMessage("\n From Joback's Method");
        const double v[5] = {run.jobackCp[0], run.jobackCp[1], run.jobackCp[2], run.jobackCp[3], 0.0};
        SetIdealGasCp(c, v, 200.0, 700.0);
        return;
    }
    const double mw = MW(c), omega = Omega(c);
    const double* lk = EstimateLeeKeslerIgCpCoefficients(Tb(c), SLD(c), omega, mw);
    double v[5];
    // The light-compound branch is tested before the Lee-Kesler result, so below 50 the methane
    // curve is used even if lk is available. For a weight of 30.07, x is about 1.874 and the first
    // coefficient about 63.3.
    if (Known(mw) && mw < 50.0) {
        // Light compounds follow methane, scaled by molecular weight.
        const double x = mw / 16.043;
        v[0] = 33.7495 * x;
        v[1] = -0.024407 * x;
        v[2] = 0.000142153 * x;
        v[3] = -1.00013e-7 * x;
        v[4] = 2.15937e-11 * x;
    } else if (lk != nullptr) {
        std::copy(lk, lk + 5, v);
    } else {
        return;
    }
    AppendMethod(run, TOVLeeKeslerIgCp());
    SetIdealGasCp(c, v, 200.0, 700.0);
    // Written as a negated comparison so that NaN is reported as well as zero and negative values.
    if (!(omega > 0.0))
        run.estimator.AppendMessage(
            "\nAcentric factor is invalid for Lee-Kesler method and was reset internally to 0.3, please check results "
            "carefully");
}

void GasificationIdealGasCp(EstimatorRun& run, TOVPureComponent& c, int)
{
    const double mw = MW(c);
    if (!Known(mw) || !Known(Tb(c))) return;
    // A constant heat capacity numerically equal to the molecular weight, that is, one unit per
    // unit of mass at every temperature. The boiling point must be known although it does not
    // enter the value.
    const double v[5] = {mw, 0.0, 0.0, 0.0, 0.0};
    SetIdealGasCp(c, v, 200.0, 5000.0);
    run.estimator.AppendMessage(
        "\nDefault ideal gas heat capacity estimation for gasification compounds, please check results carefully");
}

// Lee-Kesler vapour pressure of the compound, and the range the rules give it.
const double* LeeKeslerVapourPressure(const TOVPureComponent& c, double& Tmin, double& Tmax)
{
    const double tc = Tc(c);
    if (!Known(tc)) return nullptr;
    const double* lk = LeeKeslerVaporPressureCoefficients(tc, Pc(c), Omega(c));
    if (lk == nullptr) return nullptr;
    const double tb = Tb(c);
    // The correlation normally starts at the boiling point. If Tb is not below Tc, 0.7 Tc is used
    // so that the range does not collapse or reverse. Both limits are written only when a non-null
    // pointer is returned.
    Tmin = tb < tc ? tb : 0.7 * tc;
    Tmax = tc;
    return lk;
}

void Antoine5Log(EstimatorRun& run, TOVPureComponent& c, int)
{
    double Tmin = 0.0, Tmax = 0.0;
    const double* lk = LeeKeslerVapourPressure(c, Tmin, Tmax);
    if (lk == nullptr) return;
    AppendMethod(run, TOVLeeKeslerVP());
    const std::vector<double> source(lk, lk + 6);
    std::vector<double> converted;
    // The Lee-Kesler coefficients come in the six-coefficient ExtendedAntoine form and are
    // converted to the five-coefficient form over the range that is then stored. If the conversion
    // fails, no coefficient or limit is written.
    if (!ConvertCorrelationForm("ExtendedAntoine", "Antoine5Log", converted, source.data(), Tmin, Tmax)) return;
    static const char* const kNames[5] = {"Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD",
                                          "Antoine5LogE"};
    for (int k = 0; k < 5; ++k) Set(c, kNames[k], converted[static_cast<size_t>(k)]);
    Set(c, "Antoine5LogTmin", Tmin);
    Set(c, "Antoine5LogTmax", Tmax);
}

void ExtendedAntoine(EstimatorRun& run, TOVPureComponent& c, int)
{
    double Tmin = 0.0, Tmax = 0.0;
    const double* lk = LeeKeslerVapourPressure(c, Tmin, Tmax);
    if (lk == nullptr) return;
    AppendMethod(run, TOVLeeKeslerVP());
    // Builds the names ExtendedAntoine0 to ExtendedAntoine5 by adding one digit, which works only
    // while k stays below 10.
    for (int k = 0; k < 6; ++k) c.SetDoubleValueByName(std::string("ExtendedAntoine").append(1, char('0' + k)), lk[k]);
    Set(c, "ExtendedAntoineTmin", Tmin);
    Set(c, "ExtendedAntoineTmax", Tmax);
}

// Mathias-Copeman coefficients of a cubic equation fitted to 21 pressures
// of the compound's own vapour-pressure correlation.
void FitMathiasCopeman(TOVPureComponent& c, const char* eos, const char* target)
{
    std::string form;
    std::vector<double> coefficients;
    double Tmin, Tmax;
    // ExtendedAntoine is preferred. Once this branch is taken, an unknown coefficient ends the
    // fit; Antoine5Log is not tried instead.
    if (Has(c, "ExtendedAntoine0")) {
        form = "ExtendedAntoine";
        for (int k = 0; k < 6; ++k) {
            const std::string name = "ExtendedAntoine" + std::to_string(k);
            if (c.GetDoubleIndex(name) == kCompoundNotFound) return;
            coefficients.push_back(c.DoublePropertyAt(c.GetDoubleIndex(name)).value);
        }
        Tmin = Value(c, "ExtendedAntoineTmin");
        Tmax = Value(c, "ExtendedAntoineTmax");
    } else if (Has(c, "Antoine5LogA")) {
        form = "Antoine5Log";
        for (const char* name : {"Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD", "Antoine5LogE"})
            coefficients.push_back(Value(c, name));
        Tmin = Value(c, "Antoine5LogTmin");
        Tmax = Value(c, "Antoine5LogTmax");
    } else {
        return;
    }
    const double tc = Tc(c), pc = Pc(c);
    if (!Known(tc) || !Known(pc) || !Known(Tmin) || !Known(Tmax)) return;
    // A correlation still to be estimated would give meaningless pressures.
    for (double v : coefficients)
        if (!Known(v)) return;
    // The fit stops at 0.95 Tc. With Tmin = 350 K and Tc = 500 K the top becomes 475 K, and the 21
    // points lie 6.25 K apart.
    Tmax = std::min(Tmax, 0.95 * tc);
    double T[21], P[21], weights[21];
    for (int k = 0; k <= 20; ++k) {
        T[k] = Tmin + k * (Tmax - Tmin) / 20.0;
        P[k] = EvaluateCorrelationForm(coefficients.data(), form, -12321.0, T[k], 1.0, 1.0);
        // Equal weights let each of the 21 pressures count the same to the fitter.
        weights[k] = 1.0;
    }
    TovMathiasCopeman fitter;
    const double* fitted = fitter.Fit(eos, tc, pc, "MathiasCopeman3", 21, T, P, weights);
    if (fitted == nullptr) return;
    const std::string stem = target;
    c.SetDoubleValueByName(stem + "A", fitted[0]);
    c.SetDoubleValueByName(stem + "B", fitted[1]);
    c.SetDoubleValueByName(stem + "C", fitted[2]);
}

void PengRobinsonMathiasCopeman(EstimatorRun&, TOVPureComponent& c, int)
{
    FitMathiasCopeman(c, "PengRobinson", "PengRobinsonMathiasCopeman");
}

void SRKMathiasCopeman(EstimatorRun&, TOVPureComponent& c, int)
{
    FitMathiasCopeman(c, "SoaveRedlichKwong", "SRKMathiasCopeman");
}

void COSTALDCharacteristicVolume(EstimatorRun& run, TOVPureComponent& c, int index)
{
    // Takes SRKAcentricFactor rather than AcentricFactor, so that property has to be filled before
    // this rule can give a value.
    const double v = CostaldCharacteristicVolume(MW(c), SLD(c), Value(c, "SRKAcentricFactor"), Tc(c));
    if (!Known(v)) return;
    AppendMethod(run, TOVCOSTALDCharacteristicVolume());
    c.SetDoubleValue(index, v);
}

// Maps a property name to the rule that fills it. A correlation is listed only under its first
// coefficient, and that rule writes the remaining coefficients too; Antoine5LogB, for example, has
// no entry of its own.
const RuleEntry kThermalRules[] = {
    {"StandardLiquidDensity", StandardLiquidDensity},
    {"LiquidDensityRefT", LiquidDensityRefT},
    {"PSRKPenelouxC", PSRKPenelouxC},
    {"MolecularWeight", MolecularWeight},
    {"WilsonMolarVolume", WilsonMolarVolume},
    {"CriticalTemperature", CriticalTemperature},
    {"CriticalPressure", CriticalPressure},
    {"CriticalVolume", CriticalVolume},
    {"CriticalCompressibility", CriticalCompressibilityRule},
    {"AcentricFactor", AcentricFactor},
    {"SRKAcentricFactor", SRKAcentricFactor},
    {"EnthalpyOfCombustionAt298", EnthalpyOfCombustionAt298},
    {"IdealGasEnthalpyOfFormation@298", EnthalpyOfFormationAt298},
    {"IdealGasGibbsFreeEnergyOfFormation@298", GibbsEnergyOfFormationAt298},
    {"IdealGasEnthalpyOfFormationA", EnthalpyOfFormationA},
    {"IdealGasGibbsFreeEnergyOfFormationA", GibbsEnergyOfFormationA},
    {"Antoine5LogA", Antoine5Log},
    {"ExtendedAntoine0", ExtendedAntoine},
    {"PengRobinsonMathiasCopemanA", PengRobinsonMathiasCopeman},
    {"SRKMathiasCopemanA", SRKMathiasCopeman},
    {"COSTALDCharacteristicVolume", COSTALDCharacteristicVolume},
};

}  // namespace

Rule FindThermalRule(const std::string& name, bool gasification)
{
    // The heat capacity is resolved before the table lookup because its rule depends on the
    // gasification flag, which a table keyed by name alone cannot express.
    if (name == "Poly5IdealGasCpA") return gasification ? GasificationIdealGasCp : IdealGasCpRule;
    return FindInTable(kThermalRules, name);
}

}  // namespace estimator_rules
