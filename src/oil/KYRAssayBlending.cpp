// Properties of the light-ends-free oil blended from its cuts, the cuts'
// Rackett anchoring at 60 F, their adjustment to the bulk molecular weight
// and density, and the density and viscosity adjustments to bulk data.
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/numerics/NelderMeadSimplex.h"
#include "foundation/numerics/SafeMath.h"
#include "oil/AssayBlendObjective.h"
#include "oil/AssayNumberText.h"
#include "oil/AssayStraightLine.h"
#include "oil/KYRAssay.h"

namespace {

// Gas constant, used for the critical compressibility Zc. Zc has no dimension only if pc times vc
// is in matching units, such as kPa and m3/kmol.
constexpr double kGas = 8.31439;

// Rejects NaN and infinity as well as zero and negatives, so the marker -12321 also fails.
bool Positive(double v) { return std::isfinite(v) && v > 0.0; }

}  // namespace

bool KYRAssay::CutHasCriticalConstants(const KYROilCut& cut)
{
    return Positive(cut.tc) && Positive(cut.pc) && Positive(cut.vc);
}

double KYRAssay::LightEndsFreeFraction(const KYROilCut& cut) const
{
    // Before the light ends are known the fraction counts as 0.
    const double le = moleLightEndFraction >= 0.0 && moleLightEndFraction < 1.0 ? moleLightEndFraction : 0.0;
    // Rescales a fraction of the whole oil to the part without light ends: xmol 0.19 with a
    // light-end fraction of 0.05 gives 0.19 / 0.95 = 0.2.
    return cut.xmol / (1.0 - le);
}

// ------------------------------------------------------ bulk adjustment

double KYRAssay::BlendMolecularWeight() const
{
    // The sum is not divided by the total of xmol, so the fractions must already add up to 1, as
    // CutFractionsFromVolume leaves them.
    double sum = 0.0;
    for (const auto& cut : cuts) sum += cut->mw * cut->xmol;
    return sum;
}

double KYRAssay::BlendDensity() const
{
    // Molar volumes are added, not densities. Equal moles of a cut with mw 100 and ld60 700 and
    // one with mw 200 and ld60 800 give 150 / 0.19643, about 763.6.
    double volume = 0.0;
    for (const auto& cut : cuts) volume += cut->mw / cut->ld60 * cut->xmol;
    return BlendMolecularWeight() / volume;
}

void KYRAssay::ScaleCutMolecularWeights()
{
    // One common factor keeps the ratios between the cuts: a target of 210 against a blend of 200
    // multiplies every mw by 1.05.
    const double f = oilLEFreeMW / BlendMolecularWeight();
    for (auto& cut : cuts) cut->mw *= f;
}

void KYRAssay::ScaleCutDensities()
{
    double volume = 0.0;
    for (const auto& cut : cuts) volume += cut->mw * cut->xmol / cut->ld60;
    // The target molar volume takes oilLEFreeMW as the mass, so the molecular weights must be
    // scaled first. For targets 200 and 800 it is 0.25; a blend at density 760 has 0.26316, so g =
    // 0.95 and 760 / 0.95 = 800.
    const double g = (oilLEFreeMW / oilLEFreeDensity) / volume;
    for (auto& cut : cuts) cut->ld60 /= g;
}

void KYRAssay::WatsonKFromAverageBoilingPoint()
{
    if (bulkValue[kBulkABP] == "-12321" || bulkValue[kBulkLD60] == "-12321") return;
    // The factor 1.8 turns kelvin into degrees Rankine, and the division by 999.022 gives a
    // specific gravity. An ABP of 500 and an LD60 of 850 give 9.655 / 0.8508, about 11.35. The
    // slot is written without SetBulk, so its flag stays as it was.
    bulkValue[kBulkUOPK] = Real14(std::cbrt(1.8 * Num(bulkValue[kBulkABP])) / (Num(bulkValue[kBulkLD60]) / 999.022));
}

void KYRAssay::AdjustBulkProperties()
{
    // Without cuts every blend sum is 0 and the scale factors would divide by it.
    if (cuts.empty()) {
        Report += "\nNo cuts to adjust to the bulk molecular weight and liquid density - adjustment skipped";
        return;
    }
    // Both errors are measured before the pass scales anything, so a pass judges the work of the
    // one before. Common factors leave the normalised mole fractions unchanged, so the second pass
    // normally finds the targets met. A NaN error never meets the tolerance and ends in the
    // failure report.
    for (int pass = 1; pass <= 100; ++pass) {
        CutFractionsFromVolume();
        const double MWc = BlendMolecularWeight();
        const double LDc = BlendDensity();
        ScaleCutMolecularWeights();
        const double eMW = std::fabs(oilLEFreeMW - MWc);
        ScaleCutDensities();
        const double eLD = std::fabs(oilLEFreeDensity - LDc);
        if (eMW + eLD <= 1e-6) {
            Report += tov::CFormat(
                "\nError in oil light ends free liquid density   = %12.5e (%7.4f Calculated / %7.4f Specified [kg/m3])", eLD,
                LDc, oilLEFreeDensity);
            Report += tov::CFormat(
                "\nError in oil light ends free molecular weight = %12.5e (%7.4f Calculated / %7.4f Specified [kg/kmol])",
                eMW, MWc, oilLEFreeMW);
            // Must come before the Watson K step, which reads the ABP slot and does nothing while
            // that is unset. A K that already has a value is kept.
            EstimateAverageBoilingPoint();
            if (bulkValue[kBulkUOPK] == "-12321") WatsonKFromAverageBoilingPoint();
            return;
        }
    }
    Report += "\nUnable to adjust molecular weight or liquid density to specified bulk values";
}

// ------------------------------------------------------- blend functions

double KYRAssay::BlendRackettDensity(double T, double a, double b, double c) const
{
    double mass = 0.0, volume = 0.0;
    for (const auto& cut : cuts) {
        if (!CutHasCriticalConstants(*cut) || !Positive(cut->rackettTc) || !Positive(cut->rackettA)) continue;
        double s = 1.0 - T / cut->rackettTc;
        // At or above rackettTc s is 0, the power term becomes 1 and the density stays at a times
        // rackettA. Without the clamp a negative s under a fractional exponent would give NaN.
        s = s < 0.0 ? 0.0 : s > 1.0 ? 1.0 : s;
        // The tiny offsets keep a zero multiplier from producing a zero base under a negative
        // exponent.
        const double rho = (a + 1e-12) * cut->rackettA *
                           std::pow((b + 1e-12) * cut->rackettB, -std::pow(s, (c + 1e-12) * cut->rackettN));
        const double x = LightEndsFreeFraction(*cut);
        mass += x * cut->mw;
        volume += x * cut->mw / rho;
    }
    return mass / volume;
}

double KYRAssay::BlendLogProperty(double T) const
{
    double sum = 0.0;
    for (const auto& cut : cuts) {
        if (!CutHasCriticalConstants(*cut)) continue;
        // Temperatures above a cut's tc are held at tc, so the correlation is not extrapolated
        // past its critical point.
        const double Ti = T < cut->tc ? T : cut->tc;
        sum += LightEndsFreeFraction(*cut) * (cut->visca + cut->viscb / Ti + cut->viscc * Ti + cut->viscd * Ti * Ti);
    }
    // Averaging logarithms gives a geometric mean: equal shares of 1 and 4 blend to 2, not 2.5.
    return BoundedExp(sum);
}

double KYRAssay::BlendThermalConductivity(double T, double a, double b, double c) const
{
    std::vector<double> phi, k;
    double total = 0.0;
    for (const auto& cut : cuts) {
        if (!CutHasCriticalConstants(*cut)) continue;
        const double v = LightEndsFreeFraction(*cut) * cut->vc;
        phi.push_back(v);
        k.push_back(cut->LiquidThermalConductivity(T, a, b, c));
        total += v;
    }
    double sum = 0.0;
    // Each pair of cuts, including a cut with itself, adds its volume fractions times the harmonic
    // mean of the two conductivities. Equal volumes at 0.10 and 0.14 give 0.025 + 0.035 + 2 * 0.25
    // * 0.11667, about 0.1183. The 1e-38 avoids a division by a zero conductivity, and without
    // qualifying cuts the result is 0.
    for (size_t i = 0; i < phi.size(); ++i)
        for (size_t j = 0; j < phi.size(); ++j)
            sum += phi[i] / total * phi[j] / total * 2.0 / (1.0 / (k[i] + 1e-38) + 1.0 / (k[j] + 1e-38));
    return sum;
}

double KYRAssay::BlendSurfaceTension(double T) const
{
    double sum = 0.0;
    for (const auto& cut : cuts) {
        if (!CutHasCriticalConstants(*cut)) continue;
        const double s = 1.0 - T / cut->surtenB;
        // A cut at or above its surtenB contributes no surface tension.
        if (s > 0.0) sum += LightEndsFreeFraction(*cut) * cut->surtenA * SafePow(s, cut->surtenN);
    }
    return sum;
}

double KYRAssay::BlendIdealGasHeatCapacity(double T) const
{
    double sum = 0.0;
    for (const auto& cut : cuts)
        if (CutHasCriticalConstants(*cut)) sum += LightEndsFreeFraction(*cut) * cut->IdealGasHeatCapacityAt(T);
    return sum;
}

// ------------------------------------------- Rackett anchoring and fits

void KYRAssay::SetRackettParameters()
{
    for (auto& cut : cuts) {
        // A cut without usable critical constants has no Zc: its Rackett
        // fields stay unset and the blends leave it out.
        if (!CutHasCriticalConstants(*cut)) {
            Report += tov::CFormat("\n***** Warning - cut %s has no valid critical temperature, pressure or volume - "
                                   "left out of the blended properties *****",
                                   cut->name.c_str());
            continue;
        }
        double s = 1.0 - kTemperature60F / cut->tc;
        // A cut with tc below 60 F would give a negative base for the fractional power, so it is
        // anchored at its normal boiling point instead.
        if (s < 0.0) s = 1.0 - cut->nbp / cut->tc;
        const double Zc = cut->vc * cut->pc / kGas / cut->tc;
        // Solves the Rackett equation backwards for rackettA, so that it returns ld60 at the
        // anchor temperature. With s = 0.52, Zc = 0.26 and ld60 = 800, the power term is about
        // 0.33 and rackettA about 262.
        cut->rackettA = std::exp(std::log(cut->ld60) + std::pow(s, 2.0 / 7.0) * std::log(Zc));
        cut->rackettB = Zc;
        cut->rackettN = 2.0 / 7.0;
        cut->rackettTc = cut->tc;
        cut->rackettTmax = cut->tc;
        cut->rackettTmin = kTemperature60F < cut->nbp ? kTemperature60F : cut->nbp;
    }
}

void KYRAssay::AdjustDensityToCurve()
{
    if (densityVsT.empty()) return;
    // The bulk density at 60 F is the first point, with weight 100 against 1 for each curve point.
    // The Rackett fields must be set beforehand, since the fit only multiplies them.
    std::vector<double> weights{100.0}, temperatures{kTemperature60F}, densities{oilLEFreeDensity};
    for (const auto& p : densityVsT) {
        weights.push_back(1.0);
        temperatures.push_back(p.temperature);
        densities.push_back(p.density);
    }
    RackettRegression objective(*this, static_cast<int>(weights.size()), weights.data(), temperatures.data(),
                                densities.data());
    const double start[3] = {1.0, 1.0, 1.0};
    std::vector<double> p = NelderMeadBestVertex(&objective, start, 3, 1e-5, 1e-5, 0.05, 1000);
    for (double& v : p) v = std::fabs(v);  // as the objective used them
    for (auto& cut : cuts) {
        if (!Positive(cut->rackettA)) continue;
        cut->rackettA *= p[0];
        cut->rackettB *= p[1];
        cut->rackettN *= p[2];
    }
    Report += "\n***** Liquid Density Adjustment Results *****";
    Report += "\n     T(K)      Exp (kg/m3)  Calc (kg/m3)   Error";
    for (size_t k = 0; k < weights.size(); ++k) {
        // Unit multipliers are right here because the fitted factors are already in the cuts' own
        // fields.
        const double calc = BlendRackettDensity(temperatures[k], 1.0, 1.0, 1.0);
        Report += tov::CFormat("\n %12.5e %12.5e %12.5e %7.2f", temperatures[k], densities[k], calc,
                               100.0 * (calc - densities[k]) / densities[k]);
    }
}

void KYRAssay::AdjustViscosityToBulk()
{
    const bool has100 = bulkValue[kBulkVisc100] != "-12321";
    const bool has210 = bulkValue[kBulkVisc210] != "-12321";
    if (!has100 && !has210) return;
    // Total of the cuts that take part; dividing by it makes their weights add up to 1.
    double X = 0.0;
    for (const auto& cut : cuts)
        if (CutHasCriticalConstants(*cut)) X += cut->xmol;
    auto shiftAt = [&](double T, int slot) {
        // The slot value times the density at T gives the viscosity whose logarithm the cuts
        // blend. The density comes from the Rackett fields, so these must be final by now.
        const double mu = Num(bulkValue[slot]) * BlendRackettDensity(T, 1.0, 1.0, 1.0);
        double blend = 0.0;
        for (const auto& cut : cuts)
            if (CutHasCriticalConstants(*cut)) blend += cut->xmol / X * (cut->visca + cut->viscb / T);
        return std::log(mu) - blend;
    };
    double A = 0.0, B = 0.0;
    if (has100 && has210) {
        // The shift is linear in 1/T, like the visca and viscb terms. Shifts of 0.10 at 100 F and
        // 0.05 at 210 F give B of about 95 and A of about -0.20.
        const double x[2] = {1.0 / kAssayT100F, 1.0 / kAssayT210F};
        const double y[2] = {shiftAt(kAssayT100F, kBulkVisc100), shiftAt(kAssayT210F, kBulkVisc210)};
        if (!FitStraightLine(x, y, 2, A, B)) return;
    } else {
        // With one point B stays 0, so each adjusted cut's viscosity changes by the same factor
        // exp(A) at every temperature.
        A = has100 ? shiftAt(kAssayT100F, kBulkVisc100) : shiftAt(kAssayT210F, kBulkVisc210);
    }
    // A viscosity that is not positive, or a density without qualifying cuts, ends as NaN or
    // infinity; stopping here keeps it out of the cuts.
    if (!std::isfinite(A) || !std::isfinite(B)) return;
    for (auto& cut : cuts) {
        if (!CutHasCriticalConstants(*cut) || cut->visca == kUndefinedValue) continue;
        cut->visca += A;
        cut->viscb += B;
    }
}
