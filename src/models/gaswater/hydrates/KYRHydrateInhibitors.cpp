// Inhibitors: empirical depressions of the formation temperature and the fit
// of the water-methanol pair of the aqueous model to measured points.
#include <cmath>
#include <ostream>

#include "foundation/numerics/NelderMeadSimplex.h"
#include "models/gaswater/hydrates/HydrateTables.h"
#include "models/gaswater/hydrates/KYRHydrate.h"
#include "models/gaswater/hydrates/KYRHydrateGammaOFMethanol.h"
#include "foundation/Constants.h"

namespace {

constexpr double kWaterMass = 18.01528;
constexpr double kMethanolMass = 32.04186;
constexpr double kGlycolMass = 62.06784;

// a, b, c, d, e, f, g per inhibitor (methanol, ethylene glycol).
const double kMoshfeghian[2][7] = {
    {-2.82261, 10.91332, -5.84663, 15.04912, 0.10006, -0.03124, 0.76499},
    {0.66598, -27.42068, -2.32455, -2.17985, -0.07746, 0.03563, 2.24035},
};

}  // namespace

// Works as a shift on the uninhibited temperature T0, which the rigorous model computes first. The
// result text holds the inhibited temperature and T0, in that order, with the marker in place of a
// value that could not be found. Returns 0, 4 when T0 fails, or -18 when the chosen method fails.
long KYRHydrate::EmpiricalDepression(double pressure, int inhibitor, int method, double massPercent,
                                     std::string& structure, std::string& message, std::string& result,
                                     const double* composition, double& temperature)
{
    double T0 = kUndefinedValue;
    // A nonzero code of either sign ends the calculation here, so an approximate T0 with a
    // positive status is not used either.
    if (CalculateFormationTemperature(T0, 1, pressure, composition, structure, message) != 0) {
        temperature = kUndefinedValue;
        message = StatusMessage(4);
        result = Format("%14.7e;%14.7e", kUndefinedValue, kUndefinedValue);
        return 4;
    }
    // An inhibitor other than methanol (0) or ethylene glycol (1) counts as no inhibitor: the call
    // succeeds with T0 unchanged.
    if (inhibitor != 0 && inhibitor != 1) {
        temperature = T0;
        result = Format("%14.7e;%14.7e", T0, T0);
        return 0;
    }
    const double w = massPercent;
    const double M = inhibitor == 0 ? kMethanolMass : kGlycolMass;
    std::string failure;
    temperature = kUndefinedValue;
    if (method == 0) {
        // The guard keeps w = 100 from dividing by zero. For 20 % methanol the shift is 2335 * 20
        // / (32.04186 * 80) = 18.22, and the factor 1.8 turns that Fahrenheit difference into
        // 10.12 K.
        if (M * (100.0 - w) <= 0.0)
            failure = "Mass Fraction of Inhibitor less or equal to zero";
        else
            temperature = T0 - 2335.0 * w / (M * (100.0 - w)) / 1.8;
    } else if (method == 1) {
        // Mass percent becomes a mole fraction of water: 20 % methanol gives 0.624 and 4.441
        // moles, so xw = 0.8768 and the shift is ln(0.8768) * 72 = -9.47 K. The range test comes
        // before the glycol test, so its message wins when both apply.
        const double nm = w / kMethanolMass, nw = (100.0 - w) / kWaterMass;
        const double xw = 1.0 - nm / (nm + nw);
        if (xw <= 0.0 || xw >= 1.0)
            failure = "Mass Fraction of Inhibitor less or equal to zero or greater then one";
        else if (inhibitor == 1)
            failure = "Nielsen and Bucklin method can be used only for methanol.";
        else
            temperature = T0 + std::log(xw) * 129.6 / 1.8;
    } else if (method == 2) {
        const double nI = w / M, nw = (100.0 - w) / kWaterMass;
        const double xI = nI / (nw + nI);
        // The negated comparison also turns away a NaN fraction, which a plain xI <= 0 would let
        // through.
        if (!(xI > 0.0) || xI >= 1.0) {
            failure = "Mass Fraction of Inhibitor less or equal to zero or greater then one";
        } else {
            const double* k = kMoshfeghian[inhibitor];
            // The correlation works in Rankine and psia, hence 1.8 * T0 here and the scaling of
            // kPa by 14.696 / 101.325 below.
            const double T0R = 1.8 * T0, xw = 1.0 - xI;
            const double psia = pressure / 101.325 * 14.696;
            const double H = -2063.0 / (k[4] * std::log(psia) + k[5] / 1000.0 + k[6]);
            double T = T0R;
            bool converged = false;
            // Fixed-point iteration from T0R: A and B depend on the temperature being sought, so
            // each pass evaluates them at the last T and solves the reciprocal-temperature
            // equation again. Two successive values within 1e-6 Rankine end it.
            for (int iteration = 0; iteration < 100; ++iteration) {
                const double A = k[0] + k[1] * T / 1000.0, B = k[2] + k[3] * T / 1000.0;
                const double next = 1.0 / (1.0 / T0R + (std::log(xw) + xI * xI * (A + 2.0 * xw * (B - A))) / H);
                const bool close = std::fabs(T - next) < 1e-6;
                T = next;
                if (close) {
                    converged = true;
                    break;
                }
            }
            if (converged)
                temperature = T / 1.8;
            else
                failure = "Moshfeghian-Bourdon-Maddox method failed to converge in less than 100 iterations.";
        }
    } else {
        failure = "Specified calculation method does not exist";
    }
    result = Format("%14.7e;%14.7e", failure.empty() ? temperature : kUndefinedValue, T0);
    if (!failure.empty()) {
        temperature = kUndefinedValue;
        message = failure;
        return -18;
    }
    return 0;
}

// Writes the trial values both to the parameter list and into the interaction tables, so every
// later model evaluation uses them until the next call. The array must hold one value per entry of
// fitParameters, in the same order.
void KYRHydrate::SetAqueousParameters(const double* values)
{
    for (size_t k = 0; k < fitParameters.size(); ++k) {
        FitParameter& p = fitParameters[k];
        p.value = values[k];
        (p.table == 0 ? hydrate::AqueousA() : hydrate::AqueousB())[p.row][p.column] = p.value;
    }
}

// Mode 3 returns the mean absolute deviation in percent for the fit. Mode 4 prints measured
// against modelled temperatures, and mode 7 prints measured against empirical ones; both return 0.
double KYRHydrate::MethanolDataDeviation(int mode)
{
    const std::vector<MethanolHydratePoint>& table = MethanolHydrateData();
    std::vector<double> composition(compoundCount, 0.0);
    auto setComposition = [&](const MethanolHydratePoint& row) {
        // A data row carries 11 composition entries; compounds beyond them are set to zero.
        for (long i = 0; i < compoundCount; ++i) composition[i] = i < 11 ? row.composition[i] : 0.0;
    };
    double sum = 0.0;
    int visited = 0;
    if (mode == 3 || mode == 4) {
        givenInhibitorSlot = 2;
        givenAqueousMode = true;
        for (const MethanolHydratePoint& row : table) {
            // A negative set number marks the end of the table.
            if (row.set < 0) break;
            if (mode == 3 && row.selection != 0) continue;
            setComposition(row);
            const double w = row.massPercent;
            // Inhibitor mass percent as mole fraction in the water-methanol mixture: 20 % gives
            // 0.1232.
            givenInhibitorFraction =
                (w / kMethanolMass) / (w / kMethanolMass + (100.0 - w) / kWaterMass);
            double T = kUndefinedValue;
            std::string structure, message;
            const long code = CalculateFormationTemperature(T, 1, row.pressure, composition.data(), structure, message);
            const bool ok = code >= 0 && T != kUndefinedValue;
            if (mode == 3) {
                // With 275 K measured and 277.75 K computed, a point contributes 2.75 * 100 / 275
                // = 1 percent.
                ++visited;
                // A failed point adds nothing and is left out of the mean.
                if (ok)
                    sum += std::fabs(T - row.temperature) * 100.0 / row.temperature;
                else {
                    --visited;
                    Print(Format("\nerror point %d", row.set));
                }
            } else {
                Print(Format("\n%d %d %7.2f %12.5e %12.5e %12.5e", row.set, row.reference, w, row.pressure,
                             row.temperature, T));
            }
        }
    } else if (mode == 7) {
        for (const MethanolHydratePoint& row : table) {
            if (row.set < 0) break;
            setComposition(row);
            double T = kUndefinedValue;
            std::string structure, message, result;
            EmpiricalDepression(row.pressure, 0, 2, row.massPercent, structure, message, result, composition.data(), T);
            Print(Format("\n%d %d %7.2f %12.5e %12.5e %12.5e", row.set, row.reference, row.massPercent, row.pressure,
                         row.temperature, T));
        }
    }
    // Lowered again so that calculations after this call do not run with the methanol fraction of
    // the last data row.
    givenAqueousMode = false;
    return mode == 3 && visited > 0 ? sum / visited : 0.0;
}

// The parameters must be in the tables before the deviation is computed. One evaluation runs a
// formation-temperature search for each selected data row, and the tables keep the trial values
// afterwards.
double KYRHydrateGammaOFMethanol::Evaluate(const double* x)
{
    hydrate_.SetAqueousParameters(x);
    const double deviation = hydrate_.MethanolDataDeviation(3);
    hydrate_.PrintFitLine(x[0], x[1], deviation);
    return deviation;
}

bool KYRHydrate::FitMethanolInteraction(std::string& status)
{
    const std::vector<MethanolHydratePoint>& table = MethanolHydrateData();
    if (table.empty() || table.front().set < 0) {
        AppendText(status, "No methanol hydrate data available");
        return true;
    }
    MethanolDataDeviation(7);
    // Must be filled before the simplex runs, because SetAqueousParameters loops over this list.
    // Its length of two is also assumed by the simplex dimension, the fitted array and the x[0],
    // x[1] printed for each trial.
    fitParameters = {{0, 2, 0, 919.482}, {2, 0, 0, -661.9}};
    const double start[2] = {fitParameters[0].value, fitParameters[1].value};
    KYRHydrateGammaOFMethanol objective(*this);
    NelderMeadSimplex simplex;
    InitNelderMeadCoefficients(simplex);
    SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, 1000, 2, &objective, start, simplex);
    RunNelderMeadSimplex(simplex);
    double fitted[2];
    for (int k = 0; k < 2; ++k) {
        fitted[k] = GetNelderMeadBestCoordinate(simplex, k);
        Print(Format("\n %4d %12.5e -> %12.5e", k, start[k], fitted[k]));
    }
    // The tables still hold the last trial point, which need not be the best one, so the best
    // coordinates are written back before the final table is printed.
    SetAqueousParameters(fitted);
    Print("\nAfter optimization\n");
    MethanolDataDeviation(4);
    FreeNelderMeadSimplex(simplex);
    return true;
}

// The number printed after ssq is the mean percent deviation from mode 3.
void KYRHydrate::PrintFitLine(double a, double b, double deviation)
{
    Print(Format("\n %12.5e %12.5e ssq = %12.5e", a, b, deviation));
}
