/*
 * Estimates a gas composition from a measured density and molecular weight by a Nelder-Mead search
 * over logarithms of fractions. The command reads the targets, starts from equal fractions and
 * lets the simplex call the objective, which writes each trial to the feed, flashes it and scores
 * the vapour. Both sides share the fraction array, the phase fractions and the phase objects, so
 * these hold whatever trial ran last. The best point is therefore evaluated once more before the
 * answer is read from the first phase object.
 */
#include "interface/special/KYRGasCompositionOF.h"

#include <cmath>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/InputRules.h"
#include "foundation/numerics/NelderMeadSimplex.h"
#include "interface/exports/ArrayValueExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/ObjectConfigExports.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/special/SpecialCommands.h"
#include "tovpkg.h"

namespace {
constexpr int kMaxIterations = 1000;
}  // namespace

// Keeps the reference and the pointers without copying what they point to, so the caller's arrays
// must outlive the search.
KYRGasCompositionOF::KYRGasCompositionOF(CAPIInstance& api, long pkgHandle, long feedObj, double targetDensity,
                                         double targetMw, long n, double* fractions, double temperature,
                                         double pressure, double* phaseFractions, const long* objects,
                                         long saturatingIndex, double saturationFactor)
    : api_(api),
      pkg_(pkgHandle),
      feed_(feedObj),
      targetDensity_(targetDensity),
      targetMw_(targetMw),
      n_(n),
      x_(fractions),
      temperature_(temperature),
      pressure_(pressure),
      phaseFractions_(phaseFractions),
      objects_(objects),
      saturating_(saturatingIndex),
      factor_(saturationFactor)
{
}

double KYRGasCompositionOF::Evaluate(const double* v)
{
    double sum = 0.0;
    // The exponential keeps fractions positive and the division makes them sum to 1, so the search
    // needs no constraints: v = (0, ln 3) gives 1 and 3, then 0.25 and 0.75.
    for (long i = 0; i < n_; ++i) sum += (x_[i] = std::exp(v[i]));
    for (long i = 0; i < n_; ++i) x_[i] /= sum;
    const bool saturated = saturating_ != -12321 && factor_ != kUndefinedValue && saturating_ >= 0 && saturating_ < n_;
    if (saturated) {
        // Mixes the trial half and half with the saturating component; the sum stays 1. A fraction
        // of 0.2 becomes 0.1 + 0.5 = 0.6.
        for (long i = 0; i < n_; ++i) x_[i] *= 0.5;
        x_[saturating_] += 0.5;
    }
    tov::TovResetAllObjectVariables(pkg_, feed_, message_);
    tov::TovLetObjectDoubleArrayValue2(pkg_, feed_, -4, x_, n_, message_);
    // The slots of ids, values and vapour correspond: pressure, temperature, then the two results
    // compared below with the density target (slot 2) and the molecular weight target (slot 3).
    // Reorder them only together.
    const long ids[4] = {-1, -2, 3, 0};
    double values[4] = {pressure_, temperature_, 0.0, 0.0};
    double vapour[4] = {0.0, 0.0, 0.0, 0.0}, liquid1[4] = {}, liquid2[4] = {};
    result_.clear();
    long code = api_.KYRFlash3(pkg_, feed_, result_, status_, objects_, phaseFractions_, 4, 0, ids, values, vapour,
                               liquid1, liquid2, nullptr, message_);
    // Scales the saturating component in the flashed phase and renormalises: 0.02 with factor 0.5
    // becomes 0.01 / 0.99, about 0.0101. The values from the flash belong to the unscaled
    // composition, so they are read again, and a failure there also ends in the penalty below.
    if (saturated && code >= 0) {
        std::vector<double> y;
        tov::TovGetObjectDoubleArrayValue2(pkg_, objects_[0], -4, y, 0, message_);
        if (static_cast<long>(y.size()) == n_) {
            y[static_cast<std::size_t>(saturating_)] *= factor_;
            double total = 0.0;
            for (double yi : y) total += yi;
            for (double& yi : y) yi /= total;
            tov::TovLetObjectDoubleArrayValue2(pkg_, objects_[0], -4, y, message_);
        }
        code = tov::TovGetMultipleObjectDoubleValuesWithUnit(pkg_, objects_[0], 4, ids, vapour, 0, message_);
    }
    if (code < 0) {
        // A failed trial is scored by the mean square of v, so the penalty grows with distance
        // from the origin; v = (1, 1) gives q = 1 and 2 * 12321 * 12321.
        double q = 0.0;
        for (long i = 0; i < n_; ++i) q += v[i] * v[i];
        q /= static_cast<double>(n_ > 0 ? n_ : 1);
        const double penalty = 12321.0 * q;
        return 2.0 * penalty * penalty;
    }
    // Logarithms of ratios make the two misses comparable without units. The factor 4 is squared
    // later, so a density miss weighs 16 times an equal relative miss in molecular weight.
    const double a = targetDensity_ < 0.0 ? 0.0 : 4.0 * std::log(targetDensity_ / vapour[2]);
    const double b = targetMw_ < 0.0 ? 0.0 : std::log(targetMw_ / vapour[3]);
    double objective = a * a + b * b;
    // A saturated gas needs a second phase beside it, so a trial whose first phase fraction is 0
    // or 1 is made worse by 10.
    if (saturated && (phaseFractions_[0] <= 0.0 || phaseFractions_[0] >= 1.0)) objective += 10.0;
    return objective;
}

namespace tov::special {

void GasCompositionCommand(CAPIInstance& api, SpecialCall& call, bool saturated)
{
    double p = kUndefinedValue, t = kUndefinedValue, rho = kUndefinedValue, mw = kUndefinedValue;
    call.words->Pressure(p);
    call.words->Temperature(t);
    call.words->Number(rho, "gas mass density");
    call.words->Number(mw, "gas molecular weight");
    const long n = call.CompoundCount();
    long k = -12321;
    double factor = kUndefinedValue;
    if (saturated) {
        std::string percent, name;
        call.words->Word(percent);
        call.words->Word(name);
        const double share = CAtof(percent.c_str());
        if (const std::string fault = input_rules::FiniteFault(share); !fault.empty())
            call.words->Refuse("saturation percent", percent, fault);
        factor = share * 0.01;
        std::vector<std::string> names;
        std::string scratch;
        TovSelectedCompoundNames(call.pkg, names, scratch);
        // From here -1 means not found, distinct from the -12321 of the unsaturated form. Names
        // must match exactly, and the last match wins.
        k = -1;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) k = static_cast<long>(i);
        if (k < 0) {
            call.Answer("Desired component for saturation [" + name + "] is not present in mixture", "Error",
                        TOV_E_FAIL);
            return;
        }
    }
    // Must come before the equal starting fractions, which divide by n.
    if (n < 1) {
        call.Answer("Error calculating " + call.word + " (Try/Catch)", "Error", TOV_E_FAIL);
        return;
    }
    call.SetFeedValues({-1, -2}, {p, t}, 0);
    std::vector<double> x(static_cast<std::size_t>(n), 1.0 / static_cast<double>(n));
    std::vector<double> v(x.size(), std::log(1.0 / static_cast<double>(n)));
    KYRGasCompositionOF objective(api, call.pkg, call.feed, rho, mw, n, x.data(), t, p, call.fractions, call.objects,
                                  k, factor);
    NelderMeadSimplex simplex;
    // The coefficients and setup precede the run, and the best point, value and counters are read
    // out before the simplex is freed.
    InitNelderMeadCoefficients(simplex);
    SetupNelderMeadSimplex(1e-6, 1e-6, 0.25, kMaxIterations, static_cast<int>(n), &objective, v.data(), simplex);
    const bool converged = RunNelderMeadSimplex(simplex);
    std::vector<double> best(x.size());
    for (long i = 0; i < n; ++i) best[static_cast<std::size_t>(i)] = GetNelderMeadBestCoordinate(simplex, static_cast<int>(i));
    const double bestValue = simplex.best >= 1 && simplex.best < static_cast<int>(simplex.values.size())
                                 ? simplex.values[static_cast<std::size_t>(simplex.best)]
                                 : kUndefinedValue;
    // The simplex may have finished on a worse trial; this call brings the phase objects back to
    // the best one. Its return value is not needed.
    objective.Evaluate(best.data());
    std::vector<double> y;
    call.ReadComposition(call.objects[0], y);
    std::string text;
    for (double yi : y) text += call.Number(yi) + " ";
    text += " ";
    text += call.Number(bestValue) + " " + CFormat("%d", simplex.evaluations) + " " +
            CFormat("%d", simplex.iterations);
    FreeNelderMeadSimplex(simplex);
    *call.result = text;
    const long written = y.empty() ? TOV_E_FAIL : call.WriteComposition(call.feed, y);
    if (converged) {
        *call.status = "OK";
        call.code = 0;
    } else if (written < 0) {
        *call.status = "Error";
        call.code = written;
    } else {
        *call.status = "Warning";
        *call.message = "Reached the maximum number of iterations returning closest value.";
        call.code = 1;
    }
}

}  // namespace tov::special
