// A heavy fraction known only by its bulk values (molecular weight and
// standard density, or the kinematic viscosities they are estimated from)
// becomes a TBP curve with molecular-weight and density points: a gamma
// split by molecular weight, Soreide's gravities and boiling points per slice.
#include <cmath>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/CorrelationForms.h"
#include "foundation/numerics/CorrelationRegression.h"
#include "oil/AssayNumberText.h"
#include "oil/GammaDistribution.h"
#include "oil/KYRAssay.h"

namespace {

// M and z are sized by this cap, while n carries the number of slices actually filled. Loops over
// slices must run to n, since entries past it may hold the unset marker.
constexpr int kSlices = 50;
constexpr double kSliceWidth = 14.0;
// In kg/m3; it turns a bulk density into a specific gravity and back. ConvertEFVToTBP spells out
// the same figure, so the two have to change together.
constexpr double kWaterDensity = 999.022;
// Kelvin, because the viscosity line below is fitted against 1/T: (100 - 32) / 1.8 + 273.15 =
// 310.928.
constexpr double k100F = 310.9277778;
constexpr double k210F = 372.0388889;

// The comparison is on the exact text, so a value written as "-12321.0" counts as given.
bool UnsetAssayGamma(const std::string& text) { return text == "-12321"; }
bool Usable(double nu) { return std::isfinite(nu) && nu > 0.0; }

}  // namespace

void KYRAssay::GenerateGammaCurves()
{
    double MW = Num(bulkValue[kBulkMW]);
    // An unset density must not go through the division, or the later comparisons with -12321.0
    // would no longer recognise it.
    double SG = UnsetAssayGamma(bulkValue[kBulkLD60]) ? -12321.0 : Num(bulkValue[kBulkLD60]) / kWaterDensity;
    const double alpha = Num(bulkValue[kBulkGammaAlpha]);
    const double eta = Num(bulkValue[kBulkGammaEta]);
    // Written as a negated comparison so that NaN is rejected too; the other range checks in this
    // method use the same form.
    if (!(alpha > 0.0)) throw KYRException("Parameter alpha should be greater than zero");
    if (!(eta >= 67.0)) throw std::string("Minimum molecular weight should be at least 67 g/gmol");

    std::string mwNote, sgNote;
    // Both flags are taken before any estimate is written back to bulkValue, so they keep telling
    // what the input lacked.
    const bool mwMissing = UnsetAssayGamma(bulkValue[kBulkMW]);
    const bool sgMissing = UnsetAssayGamma(bulkValue[kBulkLD60]);
    if (mwMissing || sgMissing) {
        // Scales the stored viscosity to the unit the correlations use: 1e-5 becomes 10.
        double nu100 = UnsetAssayGamma(bulkValue[kBulkVisc100]) ? -12321.0 : Num(bulkValue[kBulkVisc100]) / 1e-6;
        double nu210 = UnsetAssayGamma(bulkValue[kBulkVisc210]) ? -12321.0 : Num(bulkValue[kBulkVisc210]) / 1e-6;
        bool fromCurve = false;
        // If either viscosity is absent, both are taken from a fitted curve, even when the other
        // one was given. That way the pair used below comes from a single source.
        if (nu100 == -12321.0 || nu210 == -12321.0) {
            for (const auto& d : distributions) {
                if (d->specialInstruction != "KinematicViscosityT") continue;
                // A matching curve too short for a two-coefficient line stops the calculation,
                // whereas a failed fit only moves on to the next curve.
                if (d->points.size() < 2) throw std::string("Kinematic viscosity curve missing - cannot estimate molecular weight");
                std::vector<double> x, y;
                // The line is fitted to the logarithm of viscosity against temperature in kelvin,
                // and evaluated below as exp(A + B / T).
                for (const auto& p : d->points) x.push_back(p.x), y.push_back(std::log(p.y));
                CorrelationRegression fit;
                if (!fit.Fit(x.data(), y.data(), nullptr, static_cast<int>(x.size()), 1.0, 1.0,
                             GetCorrelationFormulaText("ViscosityLine2")) ||
                    fit.coefficients.size() != 2)
                    continue;
                const double A = fit.coefficients[0], B = fit.coefficients[1];
                const double v100 = std::exp(A + B / k100F) / 1e-6, v210 = std::exp(A + B / k210F) / 1e-6;
                // A curve with a zero or negative viscosity fits nothing usable.
                if (!Usable(v100) || !Usable(v210)) continue;
                // The loop does not stop here, so with several usable curves the last one supplies
                // the pair.
                nu100 = v100, nu210 = v210;
                fromCurve = true;
            }
        }
        const bool viscosities = nu100 != -12321.0 && nu210 != -12321.0;
        if (sgMissing) {
            if (!viscosities) throw KYRException("Specific gravity is unknown and there's no viscosity data for estimation");
            // With viscosities 10 and 2.5 this gives 0.7717 * 1.305 * 0.862, about 0.869.
            SG = 0.7717 * std::pow(nu100, 0.1157) * std::pow(nu210, -0.1616);
            // Stored as text because the missing-value checks, the report and later steps read
            // bulkValue, not the local SG.
            bulkValue[kBulkLD60] = Real14(SG * kWaterDensity);
            sgNote = "\n   **** Specific gravity estimated using Kinematic Visc 100 and Kinematic Visc 210 ****"
                     "\n   **** Specific gravity estimated using API Procedure 2B2.3 ****";
        }
        if (mwMissing && viscosities) {
            // SG appears in the exponents, so the gravity estimate has to come first. Continuing
            // the example with 10, 2.5 and 0.869, the result is about 285 g/gmol.
            MW = 223.56 * std::pow(nu100, 1.1228 * SG - 1.2435) * std::pow(nu210, 3.4758 - 3.038 * SG) *
                 std::pow(SG, -0.6665);
            bulkValue[kBulkMW] = Real14(MW);
            mwNote = fromCurve ? "\n   **** Molecular Weight estimated using Kinematic Viscosity curve smoothed using "
                                 "ln(kin visc) = a + b / T ****"
                               : "\n   **** Molecular Weight estimated using Kinematic Visc 100 and Kinematic Visc 210 "
                                 "(Bulk Properties) ****";
            mwNote += "\n   **** Molecular Weight estimated using API Procedure 2B2.3 ****";
        }
    }
    // Tests the stored text again instead of mwMissing, because the estimate above may have filled
    // it. It fires when the density was given but the viscosity pair was not available.
    if (UnsetAssayGamma(bulkValue[kBulkMW]))
        throw KYRException("Molecular weight is unknown and there's no viscosity data for estimation");
    // The distribution begins at eta, so its average has to lie above it. This and the next two
    // checks run after the estimates and therefore cover estimated values as well.
    if (!(MW > eta)) throw KYRException("Parameter eta should be less than the average molecular weight");
    if (!(SG >= 0.6 && SG <= 1.3)) throw KYRException("Specific gravity beyond acceptable bounds (0.6 <= sg <= 1.3)");
    if (!(MW >= 70.0)) throw KYRException("Molecular weight is too low for reliable physical property estimation");

    double M[kSlices], z[kSlices];
    int n = kSlices;
    // On failure, the first slice whose z is -12321.0 marks the end of the usable ones, and n is
    // cut there. If no slice carries the marker, n stays at kSlices and only the problem line is
    // reported.
    if (!SplitByGammaDistribution(M, z, alpha, eta, MW, kSliceWidth, kSlices)) {
        Report += "\nProblems encountered slicing C7+ fraction";
        for (int i = 0; i < kSlices; ++i)
            if (z[i] == -12321.0) {
                n = i;
                break;
            }
        if (n == 0) throw KYRException("Gamma distribution returned less than one component");
        if (n < kSlices) Report += tov::CFormat("\nNumber of components in gamma distribution reduced from %d to %d", kSlices, n);
    }
    Report += "\nGamma distribution Parameters";
    Report += "\n   Alpha = " + bulkValue[kBulkGammaAlpha];
    Report += "\n   Eta   = " + bulkValue[kBulkGammaEta];
    Report += "\n   MW    = " + bulkValue[kBulkMW] + " g/gmol" + mwNote;
    Report += "\n   LD    = " + bulkValue[kBulkLD60] + " kg/m3" + sgNote;
    // The width is literal text here; changing kSliceWidth does not change this line.
    Report += "\n   Molecular weight width = 14.0 g/gmol";
    Report += "\n   Maximum molecular weight in gamma distribution = 10,000 g/gmol";
    Report += tov::CFormat("\n   Number of slices = %d", n);
    Report += "\n   Normal boiling point estimated using Soreide's correlation";
    Report += "\n   Liquid density estimated using Soreide's correlation";
    // The factor is solved over the same n slices that are then converted, so a shortened split
    // stays consistent.
    GammaSlicesToCurves(SolveSGCharacterizationFactor(SG, MW, M, z, n), M, z, n);
    Report += "\n   ***** Warning - experiment has been reset to TBP for oil characterization procedure *****";
}

void KYRAssay::GammaSlicesToCurves(double Cf, const double* M, const double* z, int n)
{
    // Without the factor no slice has a gravity, a density or a boiling point.
    if (Cf == -12321.0 || !std::isfinite(Cf))
        throw KYRException("Could not solve the specific-gravity characterisation factor of the gamma distribution");
    std::vector<double> sg(n), v(n), tb(n), ld(n);
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        // Below 66 the base would be negative and the fractional power NaN, so the term is
        // dropped. With Cf = 0.3 and M = 166 the gravity is 0.2855 + 0.3 * 1.820, about 0.831.
        sg[i] = 0.2855 + Cf * (M[i] >= 66.0 ? std::pow(M[i] - 66.0, 0.13) : 0.0);
        // Moles times molecular weight is mass, and mass over gravity is proportional to volume.
        // Dividing by total below turns these into volume fractions.
        v[i] = z[i] * M[i] / sg[i];
        total += v[i];
    }
    tcurve.clear();
    mcurve.clear();
    dcurve.clear();
    double c = 0.0;
    for (int i = 0; i < n; ++i) {
        v[i] /= total;
        // The correlation yields degrees Rankine, and 1.8 brings them to kelvin. Since the
        // subtracted term is positive for a positive gravity, no slice can boil above 1928.3 /
        // 1.8, about 1071 K.
        tb[i] = (1928.3 - 169500.0 * std::pow(M[i], -0.03522) * std::pow(sg[i], 3.266) *
                              std::exp(0.003462 * M[i] * sg[i] - 0.004922 * M[i] - 4.7685 * sg[i])) /
                1.8;
        ld[i] = kWaterDensity * sg[i];
        // Each slice is plotted at the middle of its volume interval: shares 0.2 and 0.3 give x =
        // 0.1 and 0.35. The three curves share this x, which lets the table below pair them by
        // index.
        const std::string x = Real14(c + 0.5 * v[i]);
        tcurve.push_back({x, Real14(tb[i])});
        mcurve.push_back({x, Real14(M[i])});
        dcurve.push_back({x, Real14(ld[i])});
        c += v[i];
    }
    // RegisterInputCurve names the input curve after this entry, so the generated points follow
    // the TBP branch of BuildWorkingCurves. The VOLUME bases match the x values, which are
    // fractions and not percentages.
    bulkValue[kBulkExperiment] = "TBP";
    bulkValue[kBulkTBBasis] = bulkValue[kBulkMWExperiment] = bulkValue[kBulkLDExperiment] = "VOLUME";

    Report += "\n   ***** Original Gamma Distribution Results *****\n";
    Report += "\n    Cut        MW          Mol Fraction         LD60(kg/m3)           NBP(K)\n";
    for (int j = 0; j < n; ++j)
        Report += tov::CFormat("\n     %2d     %12.5e    %12.5e     %12.5e     %12.5e", j, M[j], z[j], ld[j], tb[j]);
    Report += "\n   ***** Original Curves *****\n";
    Report += "\n    Vol Pct Dist     T(K)         LD60 (kg/m3)           MW(g/gmol)\n";
    for (size_t j = 0; j < tcurve.size(); ++j)
        Report += tov::CFormat("\n     %12.5e    %12.5e     %12.5e     %12.5e", Num(tcurve[j].x), Num(tcurve[j].y),
                               Num(dcurve[j].y), Num(mcurve[j].y));
}
