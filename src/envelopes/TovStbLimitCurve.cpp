// Spinodal curve tracer of the stability-limit calculator: points converged
// with ln(V - b) or ln T fixed, a cubic Hermite predictor through the last
// two points, and a bisection for the critical point where the cubic form
// changes sign.
#include <algorithm>
#include <cmath>

#include "envelopes/TovStbLimit.h"
#include "foundation/BoundedExp.h"
#include "foundation/StringFunctions.h"
#include "properties/framework/TOVProperty.h"

namespace {

// Starting state for a pair of segments. Once its first point has converged, the anchor is
// overwritten with that point, so the run in the other direction starts from the same state. The
// phase member is passed to CalculateSpinodalPoint as the starting hint.
struct Anchor {
    double P = 0.0, V = 0.0, T = 0.0;
    int fixed = TovStbLimit::kTemperatureVariable;
    int phase = 1;
};

}  // namespace

// Stores the new point (y_) and its slopes (dy_) in history rows 0 and 1, and turns the previous
// point into the quadratic and cubic coefficients in rows 2 and 3. ExtrapolateSpinodal has to fill
// y_ and dy_ first. SpinodalUpdateEstimates then evaluates the polynomial.
int TovStbLimit::SpinodalPrelude(int& direction, int fixedIndex, bool havePrevious, std::string& message)
{
    // Rows 0 and 1 must move down before they are overwritten. The coefficients that rows 2 and 3
    // held from the last call are finished with by now.
    for (int i = 0; i < 2; ++i) {
        history_[2][i] = history_[0][i];
        history_[3][i] = history_[1][i];
        history_[0][i] = y_[i];
        history_[1][i] = dy_[i];
    }
    int status = 0;
    if (havePrevious) {
        // The change of the fixed variable between the two points is the interval of the fit. Both
        // slope rows must be taken with respect to that variable, and a zero change defines no
        // cubic.
        const double d = history_[0][fixedIndex] - history_[2][fixedIndex];
        if (d == 0.0) {
            status = -503;
        } else {
            // The trace continues in the direction in which the fixed variable last moved.
            direction = d < 0.0 ? -1 : 1;
            for (int i = 0; i < 2; ++i) {
                // These coefficients make the cubic, measured from the new point, match the old
                // value and slope at -d. For y = s*s with points at s = 1 and 2: d = 1, g = 2 - 4
                // = -2 and q = 1 - 4 + 4 = 1, so the quadratic term is 1 and the cubic term 0.
                const double g = (history_[3][i] - history_[1][i]) / d;
                const double q = (history_[2][i] - history_[0][i] + d * history_[1][i]) / (d * d);
                history_[2][i] = g + 3.0 * q;
                history_[3][i] = (g + 2.0 * q) / d;
            }
        }
    } else {
        // With one point there is nothing to fit, so zero coefficients reduce the predictor to a
        // straight line along the tangent.
        for (int i = 0; i < 2; ++i) history_[2][i] = history_[3][i] = 0.0;
    }
    message = GetMessage("SpinodalPrelude", status);
    return status;
}

// Evaluates the predictor at a distance s from the newest point, together with its derivative.
// ratio returns the larger of the two moves measured against its allowed step, so a value above 1
// means that s is too long.
int TovStbLimit::SpinodalUpdateEstimates(std::string& message, double s, double& ratio)
{
    ratio = 0.0;
    int status = 0;
    for (int i = 0; i < 2; ++i) {
        const double* h0 = history_[0];
        predicted_[i] = h0[i] + s * (history_[1][i] + s * (history_[2][i] + s * history_[3][i]));
        predictedSlopes_[i] = history_[1][i] + s * (2.0 * history_[2][i] + 3.0 * s * history_[3][i]);
        // A zero limit would divide by zero. The other variable is still predicted, but the call
        // reports -504.
        if (maxPredictor_[i] == 0.0) {
            status = -504;
            continue;
        }
        ratio = std::max(ratio, std::fabs(predicted_[i] - h0[i]) / maxPredictor_[i]);
    }
    message = GetMessage("SpinodalUpdateEstimates", status);
    return status;
}

// Picks the variable that is predicted to change fastest as the one to hold fixed at the next
// point. Near a turning point of one variable its slope goes to zero, and fixing the other keeps
// the next point solvable.
int TovStbLimit::SpinodalSelectFixedVariable(std::string& message, int& fixed, int& direction)
{
    int best = -1;
    // A variable that hardly moves is no candidate, because fixing it would not advance the trace.
    // If neither moves by more than relativeTolerance_, the result is -505.
    for (int i = 0; i < 2; ++i)
        if (std::fabs(predicted_[i] - history_[0][i]) > relativeTolerance_ &&
            (best < 0 || std::fabs(predictedSlopes_[i]) > std::fabs(predictedSlopes_[best])))
            best = i;
    int status = 0;
    if (best < 0) {
        status = -505;
    } else if (best + 2 != fixed) {
        fixed = best + 2;
        direction = predicted_[best] - history_[0][best] < 0.0 ? -1 : 1;
        // The stored slopes were taken against the old fixed variable. Dividing both by the slope
        // of the new one restates them against it, as the next SpinodalPrelude needs: {1, 4}
        // becomes {0.25, 1} when the second variable takes over.
        const double d = history_[1][best];
        if (d != 0.0)
            for (double& v : history_[1]) v /= d;
    }
    message = GetMessage("SpinodalSelectFixedVariable", status);
    return status;
}

// Looks for a sign change of the cubic form between the previous point and this one, and bisects V
// and T down to it. found tells the caller whether P, V, T and C were replaced. When there is no
// sign change, C is only remembered for the next call.
int TovStbLimit::InterpolateForCritical(double& P, double& V, int fixed, const double* composition, double& T,
                                        double& C, bool& found, int& hint, bool check, std::string& message)
{
    int status = 0;
    found = false;
    if (check && previousCubicForm_ * C < 0.0) {
        // The history keeps ln(V - b), so the previous volume needs the covolume that belonged to
        // that point, not the current one.
        double V1 = BoundedExp(history_[0][0]) + previousCovolume_, T1 = BoundedExp(history_[0][1]);
        double C1 = previousCubicForm_;
        double V2 = V, T2 = T;
        double Pm = P, Vm = V, Tm = T, Cm = C;
        const int options = FixedVariableFlag(fixed) | 0x10001;
        for (int counter = 1;; ++counter) {
            // The midpoint serves as a start only: CalculateSpinodalPoint brings it back onto the
            // curve with one of the two variables fixed.
            Vm = (V1 + V2) / 2.0;
            Tm = (T1 + T2) / 2.0;
            const int st = CalculateSpinodalPoint(Vm, Tm, options, composition, Pm, Cm, hint, message);
            // A midpoint that does not converge leaves found false. ExtrapolateSpinodal then
            // carries on with its predictor from the unchanged point.
            if (st < 0) {
                previousCovolume_ = covolume_;
                return st;
            }
            // When the bisections run out, the last midpoint is still handed back with found set,
            // but the status is -502.
            if (counter > maxBisections_) {
                status = -502;
                break;
            }
            // A small cubic form is accepted once the bracket is moderately narrow. Otherwise the
            // bracket must shrink to the tighter relative tolerance, whatever the form is.
            if (Cm == 0.0 ||
                (std::fabs(Cm) < cubicTolerance_ && WithinRelativeTolerance(V1, T1, V2, T2, closeTolerance_)) ||
                WithinRelativeTolerance(V1, T1, V2, T2, relativeTolerance_)) {
                status = 0;
                break;
            }
            // The half that still holds the sign change is kept. C1 always belongs to the V1, T1
            // end, so it moves along with that end.
            if (Cm * C1 < 0.0) {
                V2 = Vm;
                T2 = Tm;
            } else {
                V1 = Vm;
                T1 = Tm;
                C1 = Cm;
            }
        }
        P = Pm;
        V = Vm;
        T = Tm;
        C = Cm;
        found = true;
        // Zero makes the next product zero, so the same sign change cannot be found again when the
        // caller extrapolates from this point a second time.
        previousCubicForm_ = 0.0;
    } else {
        previousCubicForm_ = C;
    }
    previousCovolume_ = covolume_;
    message = GetMessage("InterpolateForCritical", status);
    return status;
}

// Goes from a converged point to the estimate of the next one. If a critical point lies between
// the last two points, that point is returned instead and no step is taken. Otherwise P, V, T and
// fixed describe the predicted point. The failures that go through fail put P, V, T and C back.
int TovStbLimit::ExtrapolateSpinodal(int& direction, double& P, int& fixed, const double* composition, double& V,
                                     double& T, double& C, bool& criticalFound, int& hint, bool havePrevious,
                                     std::string& message)
{
    const double savedP = P, savedV = V, savedT = T, savedC = C;
    criticalFound = false;
    auto fail = [&](int status, const std::string* text) {
        P = savedP;
        V = savedV;
        T = savedT;
        C = savedC;
        if (text == nullptr) message = GetMessage("ExtrapolateSpinodal", status);
        return status;
    };
    // This compares addresses, not values: the work has to be done on the composition that
    // PrepareComposition stored in x_.
    if (composition != x_.data()) return fail(-801, nullptr);
    bool found = false;
    // The search works on copies, so the current point stays intact if no critical point is found.
    double iP = P, iV = V, iT = T, iC = C;
    const int interpolated = InterpolateForCritical(iP, iV, fixed, composition, iT, iC, found, hint, havePrevious,
                                                    message);
    if (found) {
        criticalFound = true;
        P = iP;
        V = iV;
        T = iT;
        C = iC;
        return interpolated;
    }
    hint_ = hint;
    if (!ShiftedSums(V, T, false, true, true)) return fail(-601, nullptr);
    const double Vb = V - covolume_;
    // Central differences over the shifted sums. The factors V - b and T convert derivatives in V
    // and T into derivatives in their logarithms, which are the variables of the trace.
    J_[0][0] = Vb * (hPlus_ - hMinus_) / (2.0 * epsilon_);
    J_[0][1] = T * (kPlus_ - kMinus_) / (2.0 * epsilon_);
    J_[1][0] = fixed == kVolumeVariable ? 1.0 : 0.0;
    J_[1][1] = fixed == kVolumeVariable ? 0.0 : 1.0;
    // The first equation keeps the stability condition unchanged along the tangent, and the second
    // sets the slope of the fixed variable to 1.
    const double rhs[2] = {0.0, 1.0};
    const double* rows[2] = {J_[0], J_[1]};
    solver2_.SetMatrix(rows, 2);
    solver2_.SetRightHandSide(rhs);
    solver2_.Solve(dy_);  // the tangent, kept in dy_ for the prelude
    y_[0] = Floor(Vb);
    y_[1] = Floor(T);
    std::string text;
    int status = SpinodalPrelude(direction, fixed - 2, havePrevious, text);
    if (status < 0) {
        message = text;
        return fail(status, &text);
    }
    // One step may change V - b by about 5 percent and T by about 1 percent at a scale of 1. The
    // limits are logarithms because the predictor works in them.
    maxPredictor_[0] = std::log(1.0 + 0.05 * stepScale_);
    maxPredictor_[1] = std::log(1.0 + 0.01 * stepScale_);
    double s = maxPredictor_[fixed - 2] * direction;
    for (;;) {
        double ratio = 0.0;
        status = SpinodalUpdateEstimates(text, s, ratio);
        if (status < 0) {
            message = text;
            return fail(status, &text);
        }
        // The margin above 1 keeps rounding from rejecting a full step of the fixed variable,
        // whose own ratio is 1.
        if (ratio <= 1.0000000000001) {
            status = SpinodalSelectFixedVariable(text, fixed, direction);
            if (status < 0) {
                message = text;
                return fail(status, &text);
            }
            break;
        }
        // Moderate overshoots are scaled back in one go, others halved: a ratio of 4 gives s / 4,
        // while 1.5 and 500 both give s / 2. A step that shrinks below relativeTolerance_ ends
        // with -501.
        s = ratio > 2.0 && ratio < 100.0 ? s / ratio : s / 2.0;
        if (std::fabs(s) < relativeTolerance_) return fail(-501, nullptr);
    }
    V = BoundedExp(predicted_[0]) + covolume_;
    T = BoundedExp(predicted_[1]);
    P = PressureAtVT(x_.data(), hint, V, T);
    // A predicted point has no cubic form of its own yet, so this number fills the place until the
    // caller converges the point.
    C = -12321.0;
    message = GetMessage("ExtrapolateSpinodal", 0);
    return 0;
}

// Traces up to four segments: two in opposite directions from the estimate, then two from the
// calculated critical point if the first pair missed it. The lists are both input and output,
// since a user estimate is read from their first elements. Points with a pressure that is not
// positive are removed at the end, and -3 means that none were left.
int TovStbLimit::CalculateSpinodalCurve(std::vector<double>& Vs, std::vector<double>& Ts, int options,
                                        double stepControl, const double* composition, std::vector<double>& Ps,
                                        std::vector<double>& Cs, std::vector<int>& kinds, std::string& message)
{
    const char* method = "CalculateSpinodalCurve";
    if (!Capable()) {
        message = GetMessage(method, -101);
        return -101;
    }
    if (PrepareComposition(composition) < 0) {
        message = GetMessage(method, -102);
        return -102;
    }
    // A larger stepControl gives shorter steps: 2 halves them. The sign is ignored and the size is
    // held between 0.01 and 100, so 0 acts as 0.01.
    stepScale_ = 1.0 / std::min(100.0, std::max(0.01, std::fabs(stepControl)));
    Anchor anchor;
    if ((options & kUserEstimate) != 0) {
        if (Ps.empty() || Vs.empty() || Ts.empty()) {
            message = GetMessage(method, -113);
            return -113;
        }
        anchor.P = Ps[0];
        anchor.V = Vs[0];
        anchor.T = Ts[0];
        if ((options & kVolumeFixed) != 0) {
            anchor.fixed = kVolumeVariable;
        } else if ((options & kTemperatureFixed) != 0) {
            anchor.fixed = kTemperatureVariable;
        } else {
            message = GetMessage(method, -131);
            return -131;
        }
    } else if ((options & kMixingRuleEstimate) != 0 && criticalPressures_ != nullptr &&
               criticalTemperatures_ != nullptr) {
        // The estimate sits at 0.3 of the mole-fraction averages. For equal parts with critical
        // temperatures of 200 and 400 the average is 300, and the trace starts at T = 90.
        double pc = 0.0, tc = 0.0;
        for (int i = 0; i < n_; ++i) {
            pc += x_[i] * criticalPressures_[i];
            tc += x_[i] * criticalTemperatures_[i];
        }
        anchor.P = 0.3 * pc;
        anchor.T = 0.3 * tc;
        anchor.fixed = kTemperatureVariable;
        anchor.V = VolumeAtPT(anchor.P, anchor.T, x_.data(), 1);
    } else {
        message = GetMessage(method, -113);
        return -113;
    }
    // Clearing has to wait until the user estimate has been read. The error returns above
    // therefore leave the lists as they came.
    for (auto* list : {&Ps, &Vs, &Ts, &Cs}) list->clear();
    kinds.clear();
    if (anchor.T < minTemperature_) anchor.T = minTemperature_ * (1.0 + relativeTolerance_);
    anchor.phase = 1;
    int direction = 1;
    bool firstOfPair = true;
    bool stop = false;
    std::string text;
    auto append = [&](double p, double v, double t, double c, int kind) {
        Ps.push_back(p);
        Vs.push_back(v);
        Ts.push_back(t);
        Cs.push_back(c);
        kinds.push_back(kind);
    };
    auto outside = [this](double p, double t) {
        return t > maxTemperature_ || t < minTemperature_ || p > pressureLimit_ || p < -pressureLimit_;
    };

    for (int segment = 1; segment <= 4 && !stop; ++segment) {
        double P = anchor.P, V = anchor.V, T = anchor.T, C = 0.0;
        int fixed = anchor.fixed;
        int hint = anchor.phase;
        const size_t first = Ps.size();
        int inSegment = 0;
        bool havePrevious = false;
        for (;;) {
            // History and cubic form left over from another segment must not be used, so they
            // count only from the second point of a segment on.
            if (inSegment > 0) havePrevious = true;
            const double startP = P, startV = V, startT = T;
            int options1 = FixedVariableFlag(fixed) | 0x10001;
            int status = CalculateSpinodalPoint(V, T, options1, x_.data(), P, C, hint, text);
            if (status < 0) {
                // Retries: nudge the fixed variable, first in the step direction, then in the predicted one.
                double trialV = startV, trialT = startT;
                bool recovered = false;
                // The trial value carries on from the first stage into the second and is
                // multiplied each time. A first point at T = 200 is tried at 205, then 210.125,
                // while later points move by only 0.1 percent per attempt.
                for (int stage = 0; stage < 2 && !recovered; ++stage) {
                    if (stage == 1 && inSegment > 0) {
                        const double d = predicted_[fixed - 2] - history_[0][fixed - 2];
                        if (d == 0.0) break;
                        direction = d < 0.0 ? -1 : 1;
                    }
                    const double m = 1.0 + direction * (inSegment == 0 ? 0.025 : 0.001);
                    for (int attempt = 0; attempt < maxRetries_ && !recovered; ++attempt) {
                        if (fixed == kVolumeVariable) {
                            trialV *= m;
                            // Below the covolume ln(V - b) does not exist, so nudging further is
                            // pointless.
                            if (trialV < covolume_) break;
                            V = trialV;
                            T = startT;
                            P = startP;
                        } else {
                            trialT *= m;
                            if (trialT > maxTemperature_ || trialT < minTemperature_) break;
                            P = startP < 0.001 ? 0.001 : startP;
                            V = VolumeAtPT(P, trialT, x_.data(), hint);
                            T = trialT;
                        }
                        recovered = CalculateSpinodalPoint(V, T, options1, x_.data(), P, C, hint, text) >= 0;
                    }
                }
                if (!recovered) {
                    // A segment that got no further than its anchor ends the whole trace, while a
                    // failure at any later point ends just this segment.
                    if (inSegment == 1) stop = true;
                    break;
                }
            }
            if (inSegment == 0 && (segment == 1 || segment == 3)) anchor = Anchor{P, V, T, fixed, hint};
            append(P, V, T, C, 0);
            ++inSegment;
            if (outside(P, T)) break;
            bool critical = false;
            status = ExtrapolateSpinodal(direction, P, fixed, x_.data(), V, T, C, critical, hint, havePrevious, text);
            if (status < 0) {
                stop = true;
                break;
            }
            // The critical point lies before the point appended last. It takes that point's place
            // and the point is appended again, so the order along the curve is kept.
            if (critical) {
                const int kind = std::fabs(C) <= closeTolerance_ ? 1 : 0;
                const double lastP = Ps.back(), lastV = Vs.back(), lastT = Ts.back(), lastC = Cs.back();
                const int lastKind = kinds.back();
                Ps.back() = P;
                Vs.back() = V;
                Ts.back() = T;
                Cs.back() = C;
                kinds.back() = kind;
                append(lastP, lastV, lastT, lastC, lastKind);
                P = lastP;
                V = lastV;
                T = lastT;
                // P, V, T and C described the critical point. The last regular point is converged
                // again so that the second extrapolation starts from its own values.
                if (CalculateSpinodalPoint(V, T, options1, x_.data(), P, C, hint, text) < 0) {
                    stop = true;
                    break;
                }
                int direction2 = direction, fixed2 = fixed;
                bool again = false;
                if (ExtrapolateSpinodal(direction2, P, fixed2, x_.data(), V, T, C, again, hint, havePrevious, text) <
                    0) {
                    stop = true;
                    break;
                }
                // The changes of fixed and direction are dropped here, but the slopes were already
                // rescaled for the new variable. Dividing by the old variable's slope brings them
                // back: {0.25, 1} becomes {1, 4}.
                if (fixed2 != fixed) {
                    const double d = history_[1][fixed - 2];
                    if (d != 0.0)
                        for (double& v : history_[1]) v /= d;
                }
            }
            if (outside(P, T)) break;
        }
        // The first segment of a pair runs from the anchor outwards; reversed it ends at the anchor.
        if (firstOfPair) {
            std::reverse(Ps.begin() + static_cast<long>(first), Ps.end());
            std::reverse(Vs.begin() + static_cast<long>(first), Vs.end());
            std::reverse(Ts.begin() + static_cast<long>(first), Ts.end());
            std::reverse(Cs.begin() + static_cast<long>(first), Cs.end());
            std::reverse(kinds.begin() + static_cast<long>(first), kinds.end());
            direction = -1;
            firstOfPair = false;
        } else {
            direction = 1;
            firstOfPair = true;
        }
        if (segment == 2 && !stop) {
            // The critical point found independently shows whether the first pair passed through
            // it. A match in both P and T with a traced point of kind 1 ends the work. Otherwise
            // it becomes the anchor of segments 3 and 4.
            double Tc = 0.0, Pc = 0.0;
            std::string criticalText;
            if (CalculateCriticalPoint(Tc, criticalText, kMixingRuleEstimate, composition, Pc) < 0) {
                stop = true;
            } else {
                for (size_t i = 0; i < Ps.size() && !stop; ++i) {
                    if (kinds[i] != 1) continue;
                    const double dp = std::fabs(Pc - Ps[i]) / std::max(0.01, (std::fabs(Ps[i]) + std::fabs(Pc)) / 2.0);
                    const double dt = std::fabs(Tc - Ts[i]) / std::max(0.01, (std::fabs(Ts[i]) + std::fabs(Tc)) / 2.0);
                    if (dp < 10.0 * perturbationBase_ && dt < 10.0 * perturbationBase_) stop = true;
                }
                if (!stop) anchor = Anchor{Pc, VolumeAtPT(Pc, Tc, x_.data(), 1), Tc, kTemperatureVariable, 1};
            }
        }
    }

    // Crossings of P = 0: the negative end is replaced by the cubic fit's value at zero pressure.
    bool replacedBefore = false;
    for (size_t i = 1; i < Ps.size(); ++i) {
        // The fit takes two points before and one after position i, so crossings at the ends are
        // skipped. A replaced point is positive and may look like a new crossing: with 5, 3, -2,
        // -4, -6 the -2 becomes 0.001, and the pair 0.001, -4 must be passed over.
        if (!(Ps[i] * Ps[i - 1] < 0.0) || replacedBefore || i < 2 || i + 1 >= Ps.size()) {
            replacedBefore = false;
            continue;
        }
        double m[4][4];
        const double* rows[4] = {m[0], m[1], m[2], m[3]};
        for (int r = 0; r < 4; ++r) {
            const double p = Ps[i - 2 + r];
            m[r][0] = 1.0;
            m[r][1] = p;
            m[r][2] = p * p;
            m[r][3] = p * p * p;
        }
        // The matrix depends on the pressures alone, so a single decomposition serves the three
        // right-hand sides for V, T and C.
        TovppLinearSystemSolverUsingLU fit;
        fit.SetMatrix(rows, 4);
        fit.DecomposeLU();
        double at0[3];
        for (int k = 0; k < 3; ++k) {
            const std::vector<double>& values = k == 0 ? Vs : k == 1 ? Ts : Cs;
            double rhs[4];
            for (int r = 0; r < 4; ++r) rhs[r] = values[i - 2 + r];
            fit.SetRightHandSide(rhs);
            fit.BackSubstitute();
            at0[k] = fit.RightHandSide()[1];
        }
        const size_t negative = Ps[i] < 0.0 ? i : i - 1;
        // A small positive pressure instead of zero lets the point survive the filter below.
        Ps[negative] = 0.001;
        Vs[negative] = at0[0];
        Ts[negative] = at0[1];
        Cs[negative] = at0[2];
        kinds[negative] = std::fabs(at0[2]) <= residualTolerance_ ? 1 : 0;
        replacedBefore = true;
    }
    // Compacts the lists in place. kept never runs ahead of i, so no entry is overwritten before
    // it has been read, and the negated test also drops a NaN pressure.
    size_t kept = 0;
    for (size_t i = 0; i < Ps.size(); ++i) {
        if (!(Ps[i] > 0.0)) continue;
        Ps[kept] = Ps[i];
        Vs[kept] = Vs[i];
        Ts[kept] = Ts[i];
        Cs[kept] = Cs[i];
        kinds[kept] = kinds[i];
        ++kept;
    }
    for (auto* list : {&Ps, &Vs, &Ts, &Cs}) list->resize(kept);
    kinds.resize(kept);
    const int status = kept > 0 ? 0 : -3;
    message = GetMessage(method, status);
    return status;
}
