// The properties a cut needs as a hypothetical compound (critical constants,
// acentric factor, ideal-gas heat capacity, transport coefficients, density
// at 25 C), by one fixed method per property or by the method its boiling
// range names, and the cuts' definition lists.
#include <cmath>
#include <functional>

#include "compounds/EstimationCorrelations.h"
#include "compounds/TOVSimpleEstimator.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "oil/AssayNumberText.h"
#include "oil/AssayStraightLine.h"
#include "oil/KYRAssay.h"
#include "oil/KYROilNode.h"
#include "oil/OilText.h"

namespace {

// 25 C in K; the next constant is one atmosphere in kPa, the unit of the critical pressures here.
constexpr double kT25C = 298.15;
constexpr double kAtm = 101.325;

// Rejects NaN and infinities as well as the unset marker, so a failed calculation counts as a
// missing value.
bool Known(double v) { return v != kUndefinedValue && std::isfinite(v); }
bool KnownPositive(double v) { return Known(v) && v > 0.0; }
// What a correlation gives when an input is unset or the result is not finite.
double Checked(double v) { return std::isfinite(v) ? v : kUndefinedValue; }

// The order is also the order of calculation: the acentric factor needs tc and pc, and heat
// capacity and viscosity can need the acentric factor. Entry p here belongs to entry p of
// kFirstFields, so both arrays must change together.
const char* const kPropertyNames[] = {
    "CriticalTemperature", "CriticalPressure",          "CriticalVolume",      "AcentricFactor",
    "IdealGasHeatCapacity", "LiquidViscosity", "LiquidThermalConductivity", "LiquidSurfaceTension",
};
// The first field of each property stands for the whole set: if it is set, EstimatePureCompProps
// leaves the property alone.
double KYROilCut::* const kFirstFields[] = {
    &KYROilCut::tc, &KYROilCut::pc, &KYROilCut::vc, &KYROilCut::w, &KYROilCut::cpa,
    &KYROilCut::visca, &KYROilCut::liqtconA, &KYROilCut::surtenA,
};

// Stops a misspelled property before the if chains below, whose final else would otherwise take it
// for the surface tension. The index serves the message alone.
void CheckPropertyName(int index, const std::string& property)
{
    for (const char* name : kPropertyNames)
        if (property == name) return;
    throw KYRException("Invalid request to KYRAssay::EstimatePureCompProp " + std::to_string(index) + " - " + property);
}

// Twu's constants lose their footing from 1000 K on: ln pc continues linearly
// in 1 / T and vc linearly in T through the values at 944.4 K and 1000 K.
double TwuPc(double T, double d)
{
    if (!Known(T)) return kUndefinedValue;
    if (T < 1000.0) return TwuCriticalPressure(T, d);
    // Both anchor values come from the correlation itself, so the extension meets it at 1000 K.
    const double low = TwuCriticalPressure(944.444444444, d), high = TwuCriticalPressure(1000.0, d);
    // The logarithms below need positive pressures, not merely known ones.
    if (!KnownPositive(low) || !KnownPositive(high)) return kUndefinedValue;
    const double Plow = std::log(low), Phigh = std::log(high);
    // The two constants are 1 / 944.44 and 1 / 1000 - 1 / 944.44. At 1000 K the fraction is 1 and
    // the result is the upper anchor; at 1100 K it is about 2.55, well beyond it.
    return Checked(std::exp(Plow + (Phigh - Plow) * (1.0 / T - 0.001058823529412263) / (-5.882352941226289e-5)));
}

double TwuVc(double T, double d)
{
    if (!Known(T)) return kUndefinedValue;
    if (T < 1000.0) return TwuCriticalVolume(T, d);
    const double low = TwuCriticalVolume(944.444444444, d), high = TwuCriticalVolume(1000.0, d);
    if (!Known(low) || !Known(high)) return kUndefinedValue;
    // The divisor is the distance between the anchors, 55.56 K, so 1000 K gives the upper value
    // and 1055.56 K adds the same step once more.
    return Checked(low + (high - low) * (T - 944.444444444) / 55.555555555999945);
}

// The inputs of the published correlations in their own notation: specific gravity at 60 F, Watson
// K, API gravity and reduced boiling point.
struct CutSymbols {
    double T, d, SG, K, API, Tbr;
    bool known;  // nbp and ld60 set
};

// The values are worked out even when an input is unset, so callers must test known before they
// use SG, K or API. They are a snapshot: a tc written to the cut later does not reach Tbr.
CutSymbols Symbols(const KYROilCut& c)
{
    CutSymbols s{};
    s.T = c.nbp, s.d = c.ld60;
    s.known = KnownPositive(c.nbp) && KnownPositive(c.ld60);
    s.SG = c.ld60 / kWaterDensity60F;
    // The factor 1.8 turns K into degrees Rankine. A boiling point of 400 K and SG 0.8 give
    // cbrt(720) / 0.8 = 11.20.
    s.K = std::cbrt(1.8 * c.nbp) / s.SG;
    // SG 0.8 gives 176.875 - 131.5 = 45.375.
    s.API = 141.5 / s.SG - 131.5;
    s.Tbr = KnownPositive(c.tc) ? c.nbp / c.tc : kUndefinedValue;
    return s;
}

// Expects at least three coefficients when the pointer is not null.
void SetHeatCapacity(KYROilCut& c, const double* coefficients)
{
    // An estimator without coefficients leaves them at the unset marker.
    c.cpa = coefficients != nullptr ? Checked(coefficients[0]) : kUndefinedValue;
    c.cpb = coefficients != nullptr ? Checked(coefficients[1]) : kUndefinedValue;
    c.cpc = coefficients != nullptr ? Checked(coefficients[2]) : kUndefinedValue;
    // With the last two terms at zero, the five-term polynomial is a quadratic in T.
    c.cpd = 0.0;
    c.cpe = 0.0;
    c.cptmin = 298.15;
    c.cptmax = 700.0;
}

// ln mu (Pa s) at 100 F and 210 F by a straight line in 1 / T; the fields
// stay unset when either value is missing.
void FitViscosity(KYROilCut& c, double lnMu100, double lnMu210)
{
    // Two points fix the line exactly, so ln mu = A + B / T reproduces both values.
    const double x[2] = {1.0 / kAssayT100F, 1.0 / kAssayT210F};
    const double y[2] = {lnMu100, lnMu210};
    double A = 0.0, B = 0.0;
    if (!FitStraightLine(x, y, 2, A, B)) return;
    c.visca = A, c.viscb = B, c.viscc = 0.0, c.viscd = 0.0;
    c.visctmin = kAssayT100F, c.visctmax = kAssayT210F;
}

// Draws on tc, pc, mw and the acentric factor, so those have to be settled on the cut first. A
// viscosity that is not positive has no logarithm and counts as missing.
double LetsouStielLnMu(const KYROilCut& c, double T)
{
    const double mu = TovLetsouStielViscosity().Estimate(T, c.tc, c.pc, c.mw, c.w);
    return KnownPositive(mu) ? std::log(mu) : kUndefinedValue;
}

void LetsouStielViscosity(KYROilCut& c)
{
    const double a = LetsouStielLnMu(c, kAssayT100F), b = LetsouStielLnMu(c, kAssayT210F);
    // Both temperatures must succeed; with one value missing the cut keeps its present
    // coefficients.
    if (Known(a) && Known(b)) FitViscosity(c, a, b);
}

// Kinematic viscosities (cSt, as log10) become ln of dynamic ones (Pa s).
void KinematicViscosity(KYROilCut& c, double log10Nu100, double log10Nu210)
{
    if (!KnownPositive(c.ld60)) return;
    // 1 cSt is 1e-6 m2/s, and the density in kg/m3 turns that into Pa s; in logarithms both are
    // additions. 10 cSt at 800 kg/m3 gives 2.303 - 13.816 + 6.685 = -4.828, the logarithm of 0.008
    // Pa s. The 60 F density serves both temperatures.
    const double shift = std::log(1e-6) + std::log(c.ld60);
    FitViscosity(c, log10Nu100 * std::log(10.0) + shift, log10Nu210 * std::log(10.0) + shift);
}

void ApiViscosity(KYROilCut& c, const CutSymbols& s)
{
    if (!s.known) return;
    const double K = s.K, A = s.API;
    // This value and nu210 are already log10 of cSt, unlike the variables of the same names in
    // TwuViscosity, and go to KinematicViscosity unchanged.
    const double nu100 = 4.39371 - 1.94733 * K + 0.12769 * K * K + 0.00032629 * A * A - 0.0118246 * K * A +
                         (0.171617 * K * K + 10.9943 * A + 0.0950663 * A * A - 0.860218 * K * A) / (A + 50.3642 - 4.78231 * K);
    const double nu210 = -0.463634 - 0.166532 * A + 0.000513447 * A * A - 0.00848995 * K * A +
                         (0.080325 * K + 1.24899 * A + 0.19768 * A * A) / (A + 26.786 - 2.6296 * K);
    KinematicViscosity(c, nu100, nu210);
}

void ApiKyrViscosity(KYROilCut& c, const CutSymbols& s)
{
    if (!s.known) return;
    const double K = s.K, A = s.API;
    // As in ApiViscosity, the results are log10 of cSt.
    const double nu100 = (45.2467626538179 * K * K + 79.00028696 * A - 0.0238994354781317 * A * A -
                          18.806704673833 * K * A) /
                             (0.24638769737153 * A + 32.9198942336845 + 1.13856713607635 * K) +
                         0.276977791291732 * K * A - 0.563505978342689 * K * K - 2.53417418864686 * K -
                         17.853491915416 - 0.00873746040624537 * A * A;
    const double nu210 = (18.3675445188144 * K * K + 65.1777193903419 * A - 0.491851389084035 * A * A -
                          7.5401145094591 * K * A) /
                             (0.773685061472773 * A + 28.581442512217 + 1.739617963 * K) +
                         0.0809457228931498 * K * A - 0.0956890077713032 * K * K - 1.9428550338567 * K -
                         10.3301293495418 - 0.00122558977688836 * A * A;
    KinematicViscosity(c, nu100, nu210);
}

// Starts from the normal alkane with the same boiling point and corrects its viscosities for the
// difference in specific gravity.
void TwuViscosity(KYROilCut& c, const CutSymbols& s)
{
    if (!s.known) return;
    const double Tb = s.T, TbR = 1.8 * Tb;
    const double Tc0 = TwuAlkaneCriticalTemperature(Tb), SG0 = TwuAlkaneSpecificGravity(Tb);
    // Without a usable alkane reference the cut keeps its viscosity fields as they are.
    if (!KnownPositive(Tc0) || !Known(SG0)) return;
    const double alpha = 1.0 - Tb / Tc0;
    const double dSG = s.SG - SG0;
    const double x = std::fabs(1.99873 - 56.7394 / std::sqrt(TbR));
    const double f1 = 1.33932 * x * dSG - 21.1141 * dSG * dSG / std::sqrt(TbR);
    const double f2 = x * dSG - 21.1141 * dSG * dSG / std::sqrt(TbR);
    const double nu210_0 =
        std::exp(4.73227 - 27.0975 * alpha + 49.4491 * alpha * alpha - 50.4706 * std::pow(alpha, 4.0)) - 1.5;
    // The alkane's 100 F viscosity is derived from its 210 F one, so nu210_0 has to come first.
    const double nu100_0 = std::exp(0.801621 + 1.37179 * std::log(nu210_0));
    const double cc = 450.0 / TbR;
    // With dSG = 0 both f are 0 and both g are 1, and the lines below return the alkane values
    // unchanged.
    const double g1 = (1.0 + 2.0 * f1) / (1.0 - 2.0 * f1), g2 = (1.0 + 2.0 * f2) / (1.0 - 2.0 * f2);
    // The offset cc is added before the logarithm and taken off after the exponential, so both
    // places must use the same value.
    const double nu100 = std::exp(g1 * g1 * std::log(nu100_0 + cc)) - cc;
    const double nu210 = std::exp(g2 * g2 * std::log(nu210_0 + cc)) - cc;
    // Written as a negated comparison so that NaN is turned away too; log10 below needs positive
    // values.
    if (!(nu100 > 0.0) || !(nu210 > 0.0)) return;
    KinematicViscosity(c, std::log10(nu100), std::log10(nu210));
}

// Ten points from min(298.15, nbp) to min(373.15, tc), straight line in T.
void FitConductivity(KYROilCut& c, const std::function<double(double)>& k)
{
    if (!KnownPositive(c.tc) || !KnownPositive(c.nbp)) return;
    // For a cut with nbp 400 K and tc 600 K the points run from 298.15 K to 373.15 K in steps of
    // 8.33 K.
    const double T1 = c.nbp < kT25C ? c.nbp : kT25C;
    const double T2 = c.tc < 373.15 ? c.tc : 373.15;
    double T[10], y[10];
    for (int i = 0; i < 10; ++i) {
        T[i] = T1 + i * (T2 - T1) / 9.0;
        y[i] = k(T[i]);
        // A single failed point abandons the whole fit before any field is written.
        if (!Known(y[i])) return;
    }
    double A = 0.0, B = 0.0;
    if (!FitStraightLine(T, y, 10, A, B)) return;
    // The limits stored with the line are the ends of the sampled span.
    c.liqtconA = A, c.liqtconB = B, c.liqtconC = 0.0;
    c.liqtconTmin = T[0], c.liqtconTmax = T[9];
}

void ApiConductivity(KYROilCut& c)
{
    const TovAPIp12A1p2 api;
    // The lambda borrows the estimator and the cut by reference, which holds because
    // FitConductivity calls it only before returning.
    FitConductivity(c, [&](double T) { return api.Estimate(T, 1.001, 0.001676, c.ld60, c.mw, c.tc); });
}

void SurfaceTensionLimits(KYROilCut& c)
{
    // B carries tc for the form A (1 - T / tc)^N, which falls to zero at the critical point; tc is
    // therefore also the upper limit.
    c.surtenB = c.tc;
    c.surtenTmax = c.tc;
    c.surtenTmin = c.nbp < kT25C ? c.nbp : kT25C;
}

void BrockBirdSurfaceTension(KYROilCut& c, const CutSymbols& s)
{
    if (!KnownPositive(c.tc) || !KnownPositive(c.pc) || !KnownPositive(c.nbp)) return;
    // Tbr = 0.7 and pc = 3000 kPa give 0.1196 * (1 + 0.7 * 3.388 / 0.3) - 0.279 = 0.786.
    const double Q = 0.1196 * (1.0 + s.Tbr * std::log(c.pc / kAtm) / (1.0 - s.Tbr)) - 0.279;
    // pc / 100 is the pressure in bar, and 0.001 turns mN/m into N/m. With the Q of 0.786 and tc =
    // 600 K, A is about 0.064.
    const double A = Checked(0.001 * std::pow(c.pc / 100.0, 2.0 / 3.0) * std::cbrt(c.tc) * Q);
    if (!Known(A)) return;
    c.surtenA = A;
    // This is the exponent 11 / 9 of the Brock-Bird form.
    c.surtenN = 1.2222222222222223;
    SurfaceTensionLimits(c);
}

void ApiSurfaceTension(KYROilCut& c, const CutSymbols& s)
{
    if (!s.known || !KnownPositive(c.tc)) return;
    // The Watson K alone sets the level: K = 12 gives 0.0561.
    c.surtenA = Checked(0.6737 / s.K);
    c.surtenN = 1.232;
    SurfaceTensionLimits(c);
}

// The flag known tells an unrecognised method name from a recognised method whose inputs are
// missing; both return the unset marker.
double EstimateOmega(const std::string& method, const KYROilCut& c, const CutSymbols& s, bool* known)
{
    *known = true;
    // These three estimators get the cut's raw values; the inputs test further down guards just
    // the forms written out here.
    if (method == "LEE-KESLER-LEE") return EstimateLeeKeslerOmega(c.nbp, c.ld60, c.tc, c.pc);
    if (method == "LEE-KESLER") return LeeKeslerOmegaFromReducedBoilingPoint(c.nbp, c.ld60, c.tc, c.pc);
    if (method == "TWU") return AcentricFactorFromTwuVaporPressure(c.nbp, c.tc, c.pc, KYRTwuOmega());
    const bool inputs = s.known && KnownPositive(c.tc) && KnownPositive(c.pc);
    // With Tbr = 0.7 the factor 3/7 * 0.7 / 0.3 is 1, so pc = 3000 kPa gives log10(29.61) - 1 =
    // 0.471.
    if (method == "EDMISTER")
        return inputs ? Checked(3.0 / 7.0 * std::log10(c.pc / kAtm) * s.Tbr / (1.0 - s.Tbr) - 1.0) : kUndefinedValue;
    if (method == "KORSTEN") {
        // Worked out before the inputs test; with an unset Tbr the number means nothing and is
        // discarded on the next line.
        const double t = std::pow(s.Tbr, 1.3);
        return inputs ? Checked(0.5899 * std::log10(c.pc / kAtm) * t / (1.0 - t) - 1.0) : kUndefinedValue;
    }
    if (method == "KESLER-LEE")
        return inputs ? Checked(-7.904 + 0.1352 * s.K - 0.007465 * s.K * s.K + 8.359 * s.Tbr +
                                (1.408 - 0.01063 * s.K) / s.Tbr)
                      : kUndefinedValue;
    *known = false;
    return kUndefinedValue;
}

}  // namespace

// Fills in the gaps of each cut, property by property in the order of kPropertyNames, then derives
// the 25 C density. Values already on a cut take precedence over estimates, so a second run does
// not estimate them again.
void KYRAssay::EstimatePureCompProps()
{
    OilDebug(kAssayLoggerName, "EstimatePureCompProps");
    if (oil == nullptr) return;
    // The option is read once and holds for all cuts of this run.
    const bool byRange = bulkValue[kBulkHypoPhysProps] == "RANGEBASED";
    for (size_t i = 0; i < cuts.size(); ++i) {
        KYROilCut& c = *cuts[i];
        for (size_t p = 0; p < sizeof kPropertyNames / sizeof kPropertyNames[0]; ++p) {
            if (c.*kFirstFields[p] != kUndefinedValue) continue;
            if (byRange)
                EstimatePureCompPropByRange(static_cast<int>(i), kPropertyNames[p]);
            else
                EstimatePureCompProp(static_cast<int>(i), kPropertyNames[p]);
        }
        // By now tc, pc and vc have had their chance to be estimated, which the Rackett step
        // relies on.
        if (c.ld25 != kUndefinedValue) continue;
        // The Rackett equation from 60 F to 25 C; a cut without usable
        // critical constants has no Zc and keeps ld25 unset.
        if (!KnownPositive(c.tc)) continue;
        // f and b are the distances from the critical temperature, as a fraction of tc, at 60 F
        // and at 25 C.
        const double f = 1.0 - kTemperature60F / c.tc, b = 1.0 - kT25C / c.tc;
        // A cut critical at or below 25 C has no liquid there, and a negative base would make the
        // 2/7 powers NaN, so the 60 F density is carried over.
        if (b <= 0.0 || f <= 0.0) {
            c.ld25 = c.ld60;
        } else if (KnownPositive(c.pc) && KnownPositive(c.vc)) {
            // With pc in kPa and vc in m3/kmol the gas constant is 8.31439. 3000 kPa, 0.4 m3/kmol
            // and 600 K give Zc = 0.2405.
            const double Zc = c.pc * c.vc / (8.31439 * c.tc);
            // b is smaller than f, so the exponent is negative; with Zc below 1 the molar volume
            // grows and ld25 comes out below ld60.
            c.ld25 = Checked(c.mw / ((c.mw / c.ld60) * std::pow(Zc, std::pow(b, 2.0 / 7.0) - std::pow(f, 2.0 / 7.0))));
        }
    }
    // These steps run once, after the loop has been through all the cuts.
    SetRackettParameters();
    AdjustDensityToCurve();
    AdjustViscosityToBulk();
}

// Overwrites the property even when it is set; the test for existing values lies with the caller.
// A bad index throws from cuts.at.
void KYRAssay::EstimatePureCompProp(int index, const std::string& property)
{
    CheckPropertyName(index, property);
    KYROilCut& c = *cuts.at(static_cast<size_t>(index));
    const double T = c.nbp, d = c.ld60;
    // Built afresh on each call, so a tc stored by an earlier call already shows in Tbr.
    const CutSymbols s = Symbols(c);
    if (property == "CriticalTemperature") {
        c.tc = Known(T) ? TwuCriticalTemperature(T, d) : kUndefinedValue;
    } else if (property == "CriticalPressure") {
        c.pc = TwuPc(T, d);
    } else if (property == "CriticalVolume") {
        c.vc = TwuVc(T, d);
    } else if (property == "AcentricFactor") {
        // Uses the tc and pc on the cut, so asking for this property before those two would work
        // from unset values.
        c.w = EstimateLeeKeslerOmega(T, d, c.tc, c.pc);
    } else if (property == "IdealGasHeatCapacity") {
        SetHeatCapacity(c, EstimateLeeKeslerIgCpCoefficients(T, d, c.w, c.mw));
    } else if (property == "LiquidViscosity") {
        LetsouStielViscosity(c);
    } else if (property == "LiquidThermalConductivity") {
        ApiConductivity(c);
    } else {
        BrockBirdSurfaceTension(c, s);
    }
}

// The boiling range that holds the cut's nbp names the method. A name without a branch for the
// property leaves the fields as they are, so a gap stays at the unset marker.
void KYRAssay::EstimatePureCompPropByRange(int index, const std::string& property)
{
    CheckPropertyName(index, property);
    KYROilCut& c = *cuts.at(static_cast<size_t>(index));
    const int k = FindRange(c.nbp);
    const std::string method = ActiveRanges()[static_cast<size_t>(k)]->GetPropValue(property);
    const double T = c.nbp, d = c.ld60;
    const CutSymbols s = Symbols(c);
    const double SG = s.SG;
    // The published forms below need both the boiling point and the density.
    auto formula = [&](double v) { return s.known ? Checked(v) : kUndefinedValue; };
    if (property == "CriticalTemperature") {
        if (method == "TWU") c.tc = Known(T) ? TwuCriticalTemperature(T, d) : kUndefinedValue;
        if (method == "LEE-KESLER") c.tc = EstimateLeeKeslerTc(T, d);
        if (method == "CAVETT") c.tc = CavettCriticalTemperature(T, d);
        // T = 400 K and SG = 0.8 give 19.06 * 33.98 * 0.923, about 598 K.
        if (method == "RIAZI-DAUBERT") c.tc = formula(19.06232 * std::pow(T, 0.58848) * std::pow(SG, 0.3596));
        if (method == "API")
            c.tc = formula(9.5233 * std::exp(-0.0009314 * T - 0.544442 * SG + 0.00064791 * T * SG) * std::pow(T, 0.81067) *
                           std::pow(SG, 0.53691));
        if (method == "RIAZI-HEAVYHYDROCARBON")
            c.tc = formula(35.9413 * std::exp(-0.00069 * T - 1.4442 * SG + 0.000491 * T * SG) * std::pow(T, 0.7293) *
                           std::pow(SG, 1.2771));
    } else if (property == "CriticalPressure") {
        if (method == "TWU") c.pc = TwuPc(T, d);
        if (method == "LEE-KESLER") c.pc = EstimateLeeKeslerPc(T, d);
        if (method == "CAVETT") c.pc = CavettCriticalPressure(T, d);
        // The correlation yields bar; the factor 100 makes it kPa, as in the two forms below.
        if (method == "RIAZI-DAUBERT") c.pc = formula(100.0 * 5.53027e7 * std::pow(T, -2.3125) * std::pow(SG, 2.3201));
        if (method == "API")
            c.pc = formula(100.0 * 319580.0 * std::exp(-0.008505 * T - 4.8014 * SG + 0.005749 * T * SG) *
                           std::pow(T, -0.4844) * std::pow(SG, 4.0846));
        if (method == "RIAZI-HEAVYHYDROCARBON")
            c.pc = formula(100.0 * 6.9575 * std::exp(-0.0135 * T - 0.3129 * SG + 0.009174 * T * SG) *
                           std::pow(T, 0.6791) * std::pow(SG, -0.6807));
    } else if (property == "CriticalVolume") {
        if (method == "TWU") c.vc = TwuVc(T, d);
        // The factor 0.001 turns cm3/mol into m3/kmol, the unit the Zc calculation expects.
        if (method == "RIAZI-DAUBERT") c.vc = formula(0.001 * 0.00017842 * std::pow(T, 2.3829) * std::pow(SG, -1.683));
        if (method == "RIAZI-HEAVYHYDROCARBON")
            c.vc = formula(0.001 * 6.2e10 * std::exp(-0.00758 * T - 28.5524 * SG + 0.01172 * T * SG) *
                           std::pow(T, 1.20493) * std::pow(SG, 17.2074));
        // The one volume method that needs the molecular weight; formula still asks for the
        // boiling point and density as well.
        if (method == "HALL-YARBOROUGH")
            c.vc = KnownPositive(c.mw) ? formula(0.001 * 1.56 * std::pow(c.mw, 1.15) * std::pow(SG, -0.7935))
                                       : kUndefinedValue;
    } else if (property == "AcentricFactor") {
        bool known = false;
        const double w = EstimateOmega(method, c, s, &known);
        // An unrecognised method keeps the present w, while a recognised one with missing inputs
        // sets it to the unset marker.
        if (known) c.w = w;
    } else if (property == "IdealGasHeatCapacity") {
        // Of the three, only LEE-KESLER takes the acentric factor, so it depends on that estimate
        // having gone before.
        if (method == "LEE-KESLER") SetHeatCapacity(c, EstimateLeeKeslerIgCpCoefficients(T, d, c.w, c.mw));
        if (method == "CAVETT") SetHeatCapacity(c, ApiIdealGasCpCoefficients(T, d, c.mw));
        if (method == "TWU-BLACK") SetHeatCapacity(c, KeslerLeeIdealGasCpCoefficients(T, d, c.mw));
    } else if (property == "LiquidViscosity") {
        // Two method names share one calculation.
        if (method == "LETSOU-STIEL" || method == "AOSTRA1989") LetsouStielViscosity(c);
        if (method == "API") ApiViscosity(c, s);
        if (method == "API-KYR") ApiKyrViscosity(c, s);
        if (method == "TWU") TwuViscosity(c, s);
    } else if (property == "LiquidThermalConductivity") {
        if (method == "API") ApiConductivity(c);
        if (method == "RIAZI-FAGHRI" && s.known)
            FitConductivity(c, [&](double Tk) {
                // The temperature in hundreds of degrees Fahrenheit: 300 K gives (540 - 460) / 100
                // = 0.8.
                const double t = (1.8 * Tk - 460.0) / 100.0;
                const double A = std::exp(-4.5093 - 0.6844 * t - 0.1305 * t * t);
                const double B = 0.3003 + 0.0918 * t + 0.01195 * t * t;
                const double C = 0.1029 + 0.0894 * t + 0.0292 * t * t;
                // The correlation takes the boiling point in degrees Rankine, and 1.7307 turns
                // Btu/(h ft F) into W/(m K).
                return Checked(1.7307 * A * std::pow(1.8 * c.nbp, B) * std::pow(SG, C));
            });
        if (method == "COALLIQUID")
            FitConductivity(c, [&](double Tk) { return Checked(0.10177 * std::pow(1.0 - Tk / c.tc, 2.0 / 3.0) + 0.05351); });
    } else {
        if (method == "API") ApiSurfaceTension(c, s);
        if (method == "BROCK-BIRD") BrockBirdSurfaceTension(c, s);
    }
}

// Writes each cut's values out as text, so the estimates and adjustments must be finished first:
// later changes to the fields do not reach the lists. Entries are appended without clearing, so
// the lists should be empty on entry.
void KYRAssay::BuildPseudoDefinitions()
{
    if (oil == nullptr) return;
    for (auto& cut : cuts) {
        KYROilCut& c = *cut;
        c.stringProperties.emplace_back("Name", c.name);
        c.stringProperties.emplace_back("ChemicalFamily", c.family);
        c.stringProperties.emplace_back("Owner", oil->name + "." + Name());
        c.stringProperties.emplace_back("Formula", c.formula);
        // Unset values are written as well, with the marker as their number, so a reader of the
        // lists has to recognise it.
        auto add = [&](const char* key, double v) { c.doubleProperties.emplace_back(key, Real14(v)); };
        add("MolecularWeight", c.mw);
        add("StandardLiquidDensity", c.ld60);
        // 60 F in K, the temperature at which ld60 holds.
        c.doubleProperties.emplace_back("LiquidDensityRefT", "288.7055556");
        add("LiquidDensity@298", c.ld25);
        add("NormalBoilingPoint", c.nbp);
        add("CriticalTemperature", c.tc);
        add("CriticalPressure", c.pc);
        add("CriticalVolume", c.vc);
        add("AcentricFactor", c.w);
        add("Poly5IdealGasCpA", c.cpa);
        add("Poly5IdealGasCpB", c.cpb);
        add("Poly5IdealGasCpC", c.cpc);
        add("Poly5IdealGasCpD", c.cpd);
        add("Poly5IdealGasCpE", c.cpe);
        add("Poly5IdealGasCpTmin", c.cptmin);
        add("Poly5IdealGasCpTmax", c.cptmax);
        add("LiquidViscosityA", c.visca);
        add("LiquidViscosityB", c.viscb);
        add("LiquidViscosityC", c.viscc);
        add("LiquidViscosityD", c.viscd);
        add("LiquidViscosityTmin", c.visctmin);
        add("LiquidViscosityTmax", c.visctmax);
        add("RackettLiquidDensityA", c.rackettA);
        add("RackettLiquidDensityB", c.rackettB);
        add("RackettLiquidDensityN", c.rackettN);
        add("RackettLiquidDensityTc", c.rackettTc);
        add("RackettLiquidDensityTmin", c.rackettTmin);
        add("RackettLiquidDensityTmax", c.rackettTmax);
        add("LiquidThermalConductivityA", c.liqtconA);
        add("LiquidThermalConductivityB", c.liqtconB);
        add("LiquidThermalConductivityC", c.liqtconC);
        add("LiquidThermalConductivityTmin", c.liqtconTmin);
        add("LiquidThermalConductivityTmax", c.liqtconTmax);
        // The equation type is an integer and goes to the list of whole numbers, apart from the
        // coefficients it belongs to.
        c.longProperties.emplace_back("LiquidThermalConductivityEqType", tov::CFormat("%d", c.liqtconEq));
        add("SurfaceTensionA", c.surtenA);
        add("SurfaceTensionB", c.surtenB);
        add("SurfaceTensionN", c.surtenN);
        add("SurfaceTensionTmin", c.surtenTmin);
        add("SurfaceTensionTmax", c.surtenTmax);
    }
}
