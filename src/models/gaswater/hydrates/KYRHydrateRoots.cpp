// Root finding of the hydrate error function: the line-search engine (stepping
// bracket, then Brent), the grid-search engine (refined log grid with
// safeguarded false position) and the two curve tracers.
#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/SafeDivide.h"
#include "foundation/numerics/CorrelationForms.h"
#include "foundation/numerics/CorrelationRegression.h"
#include "foundation/numerics/FindRootBrent.h"
#include "foundation/numerics/SafeMath.h"
#include "models/gaswater/hydrates/KYRHydrate.h"
#include "models/gaswater/hydrates/KYRHydrateRootFunctions.h"

namespace {
// Value of the argument unknown that selects pressure; any other value selects temperature.
constexpr int kUnknownPressure = -1;
}  // namespace

// --- engine 1 -------------------------------------------------------------------------------

template <class F>
bool KYRHydrate::StepBracket(F f, double step, double limit, double& low, double& high)
{
    // The value at the start serves as reference throughout. While no sign change is seen, each
    // point passed has no opposite sign to it, so low can move up without f0 being renewed.
    const double f0 = f(low);
    double d = 1.0;
    for (int k = 1; k < bracketSteps; ++k) {
        // Steps double from the moving lower end: from 100 with step 50 the trials are 150, 250,
        // 450, 850. A sign change at 450 returns the bracket 250 to 450. A trial beyond the limit
        // ends the search without testing the limit itself.
        const double x = low + d * step;
        if (x > limit) return false;
        if (f(x) * f0 < 0.0) {
            high = x;
            return true;
        }
        low = x;
        d *= 2.0;
    }
    return false;
}

bool KYRHydrate::BracketPressure(const double* composition, int structure, double T, double& low, double& high)
{
    low = pressureMin;
    return StepBracket([&](double p) { return PressureErrorFunction(structure, composition, T, p); }, pressureStep,
                       pressureMax, low, high);
}

// Expects the Langmuir constants to be set for T and structure, as TemperatureErrorFunction does
// before calling. The pressure is set to the marker first and stays so when no bracket is found.
long KYRHydrate::RootByBrentPressure(const double* composition, int structure, double T, double& pressure,
                                     std::string& message)
{
    pressure = kUndefinedValue;
    pressureRoot_.reset();
    if (debugLog) Log(separatorStars() + " RootByBrent p = NoVal " + separatorStars());
    double low = 0.0, high = 0.0;
    if (!BracketPressure(composition, structure, T, low, high)) {
        message = StatusMessage(-11);
        return -11;
    }
    pressureRoot_ = std::make_unique<KYRHydratePressureRoot>(*this, T, composition, structure);
    bool converged = false;
    pressure = FindRootBrent(low, high, pressureTolerance, &converged, *pressureRoot_);
    pressureRoot_.reset();
    if (debugLog) Log(separatorStars() + Format(" RootByBrent p = %g ", pressure) + separatorStars());
    return 0;
}

// Walks down from the maximum temperature with steps growing by 1.61803. From 320 with step 1 the
// trials are 319, 317.38, 314.76 and 310.53. It accepts a change from positive to negative error
// going down, and turns to closing in on a minimum when the error rises again.
bool KYRHydrate::BracketTemperature(const double* composition, int structure, double P, double& low, double& high)
{
    high = temperatureMax;
    double fref = TemperatureErrorFunction(high, P, composition, structure);
    double factor = 1.0;
    double t = high - temperatureStep;
    bool minimumMode = false;
    int minimumSteps = 0;
    double best = 0.0, bestF = 0.0, other = 0.0;
    double backT[2] = {high, high}, backF[2] = {fref, fref};  // one and two points back
    int points = 0;
    bool found = false;
    for (int k = 1; k < bracketSteps; ++k) {
        if (t < temperatureMin) break;
        low = t;
        const double f = TemperatureErrorFunction(t, P, composition, structure);
        factor *= 1.61803;
        ++points;
        // A temperature without a formation pressure cannot be compared. The walk goes on with
        // this point as the new reference, so a bracket needs two neighbouring points that both
        // have values. While closing in on a minimum, such a gap ends the search.
        if (f == kUndefinedValue || fref == kUndefinedValue) {
            if (minimumMode) break;
            fref = f;
            high = low;
            backT[1] = backT[0];
            backF[1] = backF[0];
            backT[0] = t;
            backF[0] = f;
            t -= factor * temperatureStep;
            continue;
        }
        // The error is ln(formation / P), so a drop below zero means the formation pressure has
        // fallen below P between high and t.
        if (f < fref && f * fref < 0.0) {
            found = true;
            break;
        }
        // Halves the distance between the lowest point found and the other end. A lower value
        // makes t the new best, otherwise t becomes the other end. The search ends at a negative
        // error, after 100 steps, or when the two ends practically coincide.
        if (minimumMode) {
            if (f < bestF) {
                best = t;
                bestF = f;
            } else {
                other = t;
            }
            if (bestF * fref < 0.0) {
                low = best;
                found = true;
                break;
            }
            if (++minimumSteps >= 100 || 2.0 * std::fabs((other - best) / (other + best)) < 1e-14) break;
            // The upper end follows the lowest error so far, so a later value of opposite sign
            // closes a bracket between that point and t.
            high = best;
            fref = bestF;
            t = 0.5 * (best + other);
            continue;
        }
        // Three points are needed so that the entry two points back is a real trial and not the
        // starting value.
        if (f > fref && points >= 3) {
            // The error rose again: a minimum lies between two points back and t.
            minimumMode = true;
            if (debugLog) Log("Minimum was detected in BracketTemperature.");
            best = backT[1];
            bestF = backF[1];
            other = t;
            high = best;
            fref = bestF;
            t = 0.5 * (best + other);
            continue;
        }
        backT[1] = backT[0];
        backF[1] = backF[0];
        backT[0] = t;
        backF[0] = f;
        high = t;
        fref = f;
        t -= factor * temperatureStep;
    }
    if (debugLog) Log(std::string(" BracketTemperature = ") + (found ? "True " : "False "));
    return found;
}

// Second attempt, upwards from the minimum temperature. StepBracket accepts a sign change in
// either direction, whereas the downward walk requires a falling error.
bool KYRHydrate::BracketTemperatureBackwards(const double* composition, int structure, double P, double& low,
                                             double& high)
{
    // The reference value counts as a number even when it is the marker.
    low = temperatureMin;
    return StepBracket([&](double t) { return TemperatureErrorFunction(t, P, composition, structure); },
                       temperatureStep, temperatureMax, low, high);
}

long KYRHydrate::RootByBrentTemperature(const double* composition, int structure, double P, double& temperature,
                                        std::string& message)
{
    temperature = kUndefinedValue;
    temperatureRoot_.reset();
    if (debugLog) Log(separatorStars() + " RootByBrent t = NoVal " + separatorStars());
    double low = 0.0, high = 0.0;
    // The upward search runs only when the downward one fails, and it overwrites both ends.
    if (!BracketTemperature(composition, structure, P, low, high) &&
        !BracketTemperatureBackwards(composition, structure, P, low, high)) {
        message = StatusMessage(-12);
        return -12;
    }
    // Every evaluation of this root runs a complete RootByBrentPressure, which resets
    // pressureRoot_. Keeping the outer function in its own member prevents the inner solve from
    // destroying it.
    temperatureRoot_ = std::make_unique<KYRHydrateTemperatureRoot>(*this, P, composition, structure);
    bool converged = false;
    temperature = FindRootBrent(std::min(low, high), std::max(low, high), temperatureTolerance, &converged,
                                *temperatureRoot_);
    temperatureRoot_.reset();
    if (debugLog) Log(separatorStars() + Format(" RootByBrent t = %g ", temperature) + separatorStars());
    return 0;
}

// --- engine 2 ------------------------------------------------------------------------------

bool KYRHydrate::IsAcceptedBracket(int phaseRight, bool samePhase, double va, double vb, double fa, double fb,
                                   int phaseLeft, int direction)
{
    // A bracket needs ends of no equal sign and a slope in the wanted direction: with direction 1,
    // errors -2 and 3 pass while 3 and -2 do not. On request both ends must also have the same
    // phase code, because the error may jump where a phase appears or vanishes.
    if (samePhase && phaseRight != phaseLeft) return false;
    if (fa * fb > 0.0) return false;
    // The slope is taken over the real pressure or temperature, since va and vb are logarithms. A
    // zero slope passes for either direction.
    const double slope = SafeDivide(fb - fa, std::exp(vb) - std::exp(va));
    if (slope == 0.0) return true;
    return direction > 0 ? slope > 0.0 : slope < 0.0;
}

// Evaluates the error at a logarithmic coordinate, with the other variable held fixed. A
// temperature search needs new Langmuir constants at each point; for a pressure search GridSearch
// computes them once beforehand.
double KYRHydrate::GridError(int unknown, int structure, const double* composition, double v, double fixed,
                             int& phase)
{
    const double x = std::exp(v);
    std::string message;
    double error = 0.0;
    if (unknown == kUnknownPressure) {
        CalculateErrorFunction(message, phase, structure, composition, error, fixed, x);
    } else {
        CalculateLangmuirMunck(structure, x);
        CalculateErrorFunction(message, phase, structure, composition, error, x, fixed);
    }
    return error;
}

long KYRHydrate::FalsePositionBisection(int unknown, int structure, const double* composition, double fixed,
                                        double vl, double vr, double fl, double fr, int pl, int pr, int direction,
                                        std::string& message)
{
    // Stays at -3 when the iterations or the evaluation limit run out. Other outcomes are 0 for
    // full convergence, 11 for a narrow bracket with a small error, 12 and 13 for these two when
    // the final bracket check fails, and -4 or -5 for a narrow interval that is not a proper root.
    long status = -3;
    message = StatusMessage(-3);
    for (int iteration = 0; iteration < maxFalsePositionIterations; ++iteration) {
        const double s = SafeDivide(fl - fr, vl - vr);
        // The secant point, or the midpoint when the error is almost flat and the division would
        // carry the point far away.
        double u = std::fabs(s) < presenceThreshold ? 0.5 * (vl + vr) : vl - fl / s;
        // Keeps the trial between one and five sixths of the interval, so each step cuts off at
        // least a sixth. With vl = 0, vr = 6, fl = -1 and fr = 99 the secant gives 0.06, which is
        // raised to 1. The limits are in order only if vl is not above vr.
        u = std::clamp(u, (5.0 * vl + vr) / 6.0, (vl + 5.0 * vr) / 6.0);
        const bool bounded = IsAcceptedBracket(pr, false, vl, vr, fl, fr, pl, direction);
        if (!bounded && debugLog) Log("Bisection solution is no longer bounded.  Suspect inconsistent phases.");
        const double xl = std::exp(vl), xr = std::exp(vr);
        // Relative width in real units, so the same tolerances serve pressure and temperature.
        const double width = std::fabs(xl - xr) / ((xl + xr) / 2.0);
        int phase = 0;
        const double f = GridError(unknown, structure, composition, u, fixed, phase);
        // Stored with -3, which BestCandidate ignores; only the last point of a run gets a final
        // status. The reference taken below is valid until the next push_back may move the vector.
        candidates_.push_back({u, f, phase, -3});
        Candidate& candidate = candidates_.back();
        if (std::fabs(f) < 0.001 && width < 1e-5 && bounded) {
            status = 0;
        } else if (width < 1e-7) {
            // The interval is too narrow to go on. An error below 0.1 gives 11 if the bracket
            // still holds and -4 if not; a larger one gives -5, as where the error jumps across
            // zero.
            status = std::fabs(f) < 0.1 ? (bounded ? 11 : -4) : -5;
        } else if (evaluationCount > maxEvaluations) {
            status = -3;
            candidate.status = status;
            message = StatusMessage(status);
            break;
        } else {
            // Replaces the end whose error has the same sign as f, so the sign change stays
            // inside. The phase code moves along with its end, because the final check compares
            // them.
            if (f * fl < 0.0) {
                vr = u;
                fr = f;
                pr = phase;
            } else {
                vl = u;
                fl = f;
                pl = phase;
            }
            continue;
        }
        if (status == 0 || status == 11) {
            // Repeats the check on the last bracket, now with equal phase codes required. A
            // failure turns 0 into 12 and 11 into 13, which GridSearch does not take as success
            // but keeps as fallback.
            if (!IsAcceptedBracket(pr, true, vl, vr, fl, fr, pl, direction)) status = status == 0 ? 12 : 13;
        }
        candidate.status = status;
        message = StatusMessage(status);
        break;
    }
    if (debugLog)
        Log(std::string(" False Position + Bisection ") + (unknown == kUnknownPressure ? "p = " : "t = ") +
            Format("%g", candidates_.empty() ? kUndefinedValue : std::exp(candidates_.back().v)));
    return status;
}

bool KYRHydrate::FindBracketAtGridPoint(int unknown, int structure, const double* composition, double fixed, int i,
                                        int pointCount, int pass, int direction, long& status, std::string& message)
{
    // True means that a bracket was found and refined, not that the refinement succeeded; the
    // caller has to look at status.
    auto tryInterval = [&](int a, int b) {
        if (!IsAcceptedBracket(gridPhase_[b], false, gridV_[a], gridV_[b], gridF_[a], gridF_[b], gridPhase_[a],
                               direction))
            return false;
        status = FalsePositionBisection(unknown, structure, composition, fixed, gridV_[a], gridV_[b], gridF_[a],
                                        gridF_[b], gridPhase_[a], gridPhase_[b], direction, message);
        return true;
    };
    // The left neighbour is always known. The right one is known only from the second pass on,
    // when it was copied from the coarser grid; in the first pass it has not been evaluated yet.
    if (i > 0 && tryInterval(i - 1, i)) return true;
    if (pass > 0 && i + 1 < pointCount && tryInterval(i, i + 1)) return true;
    return false;
}

// Searches a logarithmic grid between the model limits, refined over up to five passes, and
// refines each accepted bracket as soon as it appears. The variable named by unknown is output and
// the other is input. Codes 0 and 11 are roots, 9 and 10 the best fallback for pressure and
// temperature, and a negative code leaves the marker.
long KYRHydrate::GridSearch(double& pressure, const double* composition, int unknown, int direction, int structure,
                            double& temperature, std::string& message)
{
    long status = -3;
    message.clear();
    evaluationCount = 0;
    candidates_.clear();
    const bool forPressure = unknown == kUnknownPressure;
    const double vMin = std::log(forPressure ? pressureMin : temperatureMin);
    const double vMax = std::log(forPressure ? pressureMax : temperatureMax);
    const double fixed = forPressure ? temperature : pressure;
    if (forPressure) CalculateLangmuirMunck(structure, temperature);

    std::vector<double> oldV, oldF;
    std::vector<int> oldPhase;
    bool done = false;
    for (int pass = 0; pass < 5 && !done; ++pass) {
        // The passes have 3, 5, 9, 17 and 33 points. Each grid contains the previous one at its
        // even indices, so all passes together evaluate at most 33 grid points, besides those used
        // for refining.
        const int n = (1 << (pass + 1)) + 1;
        // Swapping keeps the previous grid for copying. In the first pass it still belongs to an
        // earlier search and is not read.
        oldV.swap(gridV_);
        oldF.swap(gridF_);
        oldPhase.swap(gridPhase_);
        gridV_.assign(n, 0.0);
        gridF_.assign(n, 0.0);
        gridPhase_.assign(n, 0);
        for (int i = 0; i < n; ++i) gridV_[i] = vMin + (vMax - vMin) * i / (n - 1);
        if (pass > 0)
            for (int i = 0; i < n; i += 2) {
                gridF_[i] = oldF[i / 2];
                gridPhase_[i] = oldPhase[i / 2];
            }
        for (int i = pass == 0 ? 0 : 1; i < n; i += pass == 0 ? 1 : 2) {
            gridF_[i] = GridError(unknown, structure, composition, gridV_[i], fixed, gridPhase_[i]);
            long found = -3;
            std::string foundMessage;
            // Only statuses 0 and 11 end the search. After any other outcome the grid goes on, and
            // the candidates collected so far remain available for the fallback.
            if (FindBracketAtGridPoint(unknown, structure, composition, fixed, i, n, pass, direction, found,
                                       foundMessage) &&
                (found == 0 || found == 11)) {
                status = found;
                message = foundMessage;
                done = true;
                break;
            }
            if (evaluationCount > maxEvaluations) {
                done = true;
                break;
            }
        }
    }

    double result = kUndefinedValue;
    if (status == 0 || status == 11) {
        // Read from the back, since the successful refinement was the last to add candidates.
        for (auto it = candidates_.rbegin(); it != candidates_.rend(); ++it)
            if (it->status == status) {
                result = std::exp(it->v);
                break;
            }
    } else {
        // No root was confirmed, so the best ranked candidate is returned with a positive code
        // that sets it apart from a converged result.
        const int best = BestCandidate(candidates_, vMax - vMin);
        const Candidate* chosen = best >= 0 ? &candidates_[best] : nullptr;
        if (chosen != nullptr) {
            result = std::exp(chosen->v);
            status = forPressure ? 9 : 10;
            message = StatusMessage(status);
        } else {
            status = forPressure ? -11 : -12;
            message.clear();
            if (debugLog) {
                Log(std::string(50, '='));
                std::string table = "\n\n {{{ Maximum iterations reached = display last grid }}} \n\n";
                table += Format("%5s %12s %12s %5s\n", "pt", "exp(v)", "fv", "ph");
                for (size_t i = 0; i < gridV_.size(); ++i)
                    table += Format("%5ld %12.5e %12.5e %5ld\n", static_cast<long>(i), std::exp(gridV_[i]), gridF_[i],
                                    static_cast<long>(gridPhase_[i]));
                Log(table + "\n {{{ end of last grid }}}\n\n");
                Log(std::string(50, '='));
            }
        }
    }
    if (status < 0) {
        // No flash at the marker: it would change no result.
        (forPressure ? pressure : temperature) = kUndefinedValue;
        return status;
    }
    (forPressure ? pressure : temperature) = result;
    std::string flashMessage;
    // The last trial may have been another point than the one returned. Constants and flash are
    // redone so that the phase fractions, label and fugacities left in the members belong to the
    // result.
    if (!forPressure) CalculateLangmuirMunck(structure, temperature);
    FlashFluid(flashMessage, temperature, pressure, composition);
    if (debugLog) Log(std::string(" Grid Search ") + (forPressure ? "p = " : "t = ") + Format("%g", result));
    return status;
}

// Ranks by status first: 12, 13, -4, -5. Within a rank the lower f wins. Returns -1 when no
// candidate has one of these statuses.
int KYRHydrate::BestCandidate(const std::vector<Candidate>& candidates, double bound)
{
    auto priority = [](long s) {
        switch (s) {
        case 12: return 4;
        case 13: return 3;
        case -4: return 2;
        case -5: return 1;
        default: return 0;
        }
    };
    int bestPriority = 0, best = -1;
    double bestF = bound;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const int p = priority(candidates[i].status);
        if (p == 0) continue;
        if (p > bestPriority || (p == bestPriority && candidates[i].f < bestF)) {
            bestPriority = p;
            bestF = candidates[i].f;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// --- curves -------------------------------------------------------------------------------

double KYRHydrate::StraightLineExtrapolation(double T1, double P1, double T2, double P2, double T)
{
    // ln P is taken as linear in 1 / T. From 1000 at 270 K and 2000 at 280 K the line gives about
    // 3813 at 290 K. Temperatures must be absolute and nonzero; a failed fit returns the marker.
    const double x[2] = {1.0 / T1, 1.0 / T2};
    const double y[2] = {SafeLog(P1), SafeLog(P2)};
    CorrelationRegression fitter;
    if (!fitter.Fit(x, y, nullptr, 2, 1.0, 1.0, GetCorrelationFormulaText("StraightLine")) ||
        fitter.coefficients.size() < 2)
        return kUndefinedValue;
    return BoundedExp(fitter.coefficients[0] + fitter.coefficients[1] / T);
}

// With curveTryTwoPhase, a two-phase hydrate first and three-phase when that fails.
template <class F>
long KYRHydrate::TwoPhaseFirst(F calculate)
{
    if (!curveTryTwoPhase) return calculate();
    // The flag is a member read deep inside ChemicalPotential, so it is saved and restored around
    // both attempts. Only a negative code triggers the second attempt, whose outputs then replace
    // those of the first.
    const bool saved = wantTwoPhaseHydrate;
    wantTwoPhaseHydrate = true;
    long code = calculate();
    if (code < 0) {
        wantTwoPhaseHydrate = false;
        code = calculate();
    }
    wantTwoPhaseHydrate = saved;
    return code;
}

long KYRHydrate::FormationPressureForCurve(double& pressure, int selectRoot, double T, const double* composition)
{
    std::string structure, message;
    return TwoPhaseFirst(
        [&] { return CalculateFormationPressure(pressure, selectRoot, T, composition, structure, message); });
}

long KYRHydrate::FormationTemperatureForCurve(double& temperature, int selectRoot, double P,
                                              const double* composition)
{
    std::string structure, message;
    return TwoPhaseFirst(
        [&] { return CalculateFormationTemperature(temperature, selectRoot, P, composition, structure, message); });
}

bool KYRHydrate::ConsistentFormationPoint(const double* composition, int selectRoot, double T, double P)
{
    double back = kUndefinedValue;
    if (FormationTemperatureForCurve(back, selectRoot, P, composition) < 0 || back == kUndefinedValue) return false;
    return std::fabs(back - T) / (0.5 * (back + T)) < 1e-5;
}

// Steps upwards in temperature and computes a formation pressure at each step. On entry count is
// the capacity asked for, on return the number of points. At least two points are needed, because
// the step divides by n - 1.
long KYRHydrate::TraceCurveLineSearch(int selectRoot, const double* composition, double T1, double T2, double Phigh,
                                      int pointCount, double* temperatures, std::string& message, double* pressures,
                                      int& count)
{
    T1 = std::max(T1, temperatureMin);
    T2 = std::min(T2, temperatureMax);
    Phigh = std::min(Phigh, pressureMax);
    const int n = std::min({count, pointCount, maxCurvePoints});
    double dT = (T2 - T1) / (n - 1);
    count = 0;
    double lastT[2] = {0.0, 0.0}, lastP[2] = {0.0, 0.0};
    int accepted = 0;
    bool outOfRange = false;
    double T = T1;
    // Repeated addition of dT gathers rounding errors; without this allowance the last point at T2
    // could be dropped.
    const double slack = 1e-9 * std::max(1.0, std::fabs(T2));
    for (int i = 0; count < n; ++i) {
        if (i > 0) T += dT;
        if (T < T1 - slack || T > T2 + slack) {
            outOfRange = true;
            break;
        }
        double P = kUndefinedValue;
        const long code = FormationPressureForCurve(P, selectRoot, T, composition);
        if (code < 0) {
            if (accepted >= 2) {
                temperatures[count] = T;
                pressures[count] = StraightLineExtrapolation(lastT[0], lastP[0], lastT[1], lastP[1], T);
            }
            break;
        }
        temperatures[count] = T;
        pressures[count] = P;
        ++count;
        // A point outside the pressure range is still stored and counted, and then ends the curve.
        if (P > Phigh || P < pressureMin) {
            outOfRange = true;
            break;
        }
        // Keeps the last two accepted points, oldest first, as the base of the extrapolation.
        lastT[0] = lastT[1];
        lastP[0] = lastP[1];
        lastT[1] = T;
        lastP[1] = P;
        ++accepted;
        if (accepted >= 2) {
            // If the next point is predicted above Phigh, the step is halved up to five times, to
            // 1/32 at the least. The reduced step is kept for the rest of the curve, so it nears
            // the pressure limit gradually and may use up its points before T2.
            for (int halvings = 0; halvings < 5; ++halvings) {
                const double predicted = StraightLineExtrapolation(lastT[0], lastP[0], lastT[1], lastP[1], T + dT);
                if (!(predicted > Phigh)) break;
                dT /= 2.0;
            }
        }
    }
    if (count == 0) {
        message = StatusMessage(-15);
        return -15;
    }
    // A single point that was followed by leaving the range is reported as 22, and message is not
    // set.
    if (count == 1 && outOfRange) return 22;
    message = StatusMessage(0);
    return 0;
}

// Finds both ends of the curve first and then fills in temperatures at pressures spaced evenly in
// ln P between them. As in the line search, count is the capacity on entry and the number of
// points on return.
long KYRHydrate::TraceCurveGridSearch(const double* composition, int selectRoot, double T1, double T2, double Plow,
                                      double Phigh, int pointCount, int& count, double* pressures,
                                      double* temperatures, std::string& message)
{
    T1 = std::clamp(T1, temperatureMin, temperatureMax);
    T2 = std::clamp(T2, temperatureMin, temperatureMax);
    Plow = std::clamp(Plow, pressureMin, pressureMax);
    Phigh = std::clamp(Phigh, pressureMin, pressureMax);
    const int n = std::min({count, pointCount, maxCurvePoints});
    // Nine steps span the range, so findEnd tries ten pressures including both ends. From 1000 to
    // 10000 each step multiplies by 1.29.
    const double lnStep = (std::log(Phigh) - std::log(Plow)) / 9.0;
    auto inT = [&](double t) { return t != kUndefinedValue && t >= T1 && t <= T2; };
    auto inP = [&](double p) { return p != kUndefinedValue && p >= Plow && p <= Phigh; };

    // One end of the curve: the consistent point at the end temperature, else
    // the formation temperature at the end pressure, else stepping inwards.
    auto findEnd = [&](double Tend, double Pend, double sign, double& Tout, double& Pout) {
        double p = kUndefinedValue;
        if (FormationPressureForCurve(p, selectRoot, Tend, composition) >= 0 && inP(p) &&
            ConsistentFormationPoint(composition, selectRoot, Tend, p)) {
            Tout = Tend;
            Pout = p;
            return true;
        }
        // The sign leads inwards: upwards from Plow for the lower end, downwards from Phigh for
        // the upper one. The first pressure whose formation temperature lies within T1 and T2 is
        // taken.
        for (int k = 0; k <= 9; ++k) {
            const double pk = std::exp(std::log(Pend) + sign * k * lnStep);
            double t = kUndefinedValue;
            if (FormationTemperatureForCurve(t, selectRoot, pk, composition) >= 0 && inT(t)) {
                Tout = t;
                Pout = pk;
                return true;
            }
        }
        return false;
    };
    double lowT = kUndefinedValue, lowP = kUndefinedValue, highT = kUndefinedValue, highP = kUndefinedValue;
    const bool haveLow = findEnd(T1, Plow, 1.0, lowT, lowP);
    const bool haveHigh = haveLow && findEnd(T2, Phigh, -1.0, highT, highP);
    // Ends that coincide or lie in reverse order give no curve, so at least 0.001 K between them
    // is required.
    if (!haveLow || !haveHigh || highT - lowT < 0.001) {
        count = 0;
        message = StatusMessage(-16);
        return -16;
    }
    count = 0;
    const double a = std::log(lowP), b = std::log(highP);
    for (int i = 0; i < n; ++i) {
        double p = std::exp(a + (b - a) * i / (n - 1)), t = kUndefinedValue;
        // The end points reuse the values already found, which avoids two searches and the
        // rounding of exp(log(p)).
        if (i == 0) {
            p = lowP;
            t = lowT;
        } else if (i == n - 1) {
            p = highP;
            t = highT;
        } else if (FormationTemperatureForCurve(t, selectRoot, p, composition) < 0) {
            t = kUndefinedValue;
        }
        // A pressure without a temperature is left out and the arrays close up, so count can be
        // smaller than n.
        if (t == kUndefinedValue) continue;
        temperatures[count] = t;
        pressures[count] = p;
        ++count;
    }
    message = StatusMessage(0);
    return 0;
}
