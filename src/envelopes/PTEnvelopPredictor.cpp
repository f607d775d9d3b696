// Predictor, special points and step control of the envelope tracer.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "envelopes/PTEnvelop.h"
#include "foundation/BoundedExp.h"
#include "foundation/Logger.h"

namespace {

double Sign(double v) { return v < 0.0 ? -1.0 : 1.0; }

}  // namespace

// Evaluates every variable at distance t from the newest point, measured in the specified
// variable. Also leaves the slopes at t in slope_, which ChooseSpecVar reads later. With a0_ = a1_
// = 1, a2_ = 0.5, a3_ = 0 and t = 0.2 the value is 1.22 and the slope 1.2.
void PTEnvelop::Extrapolate(double* out, double t)
{
    for (int j = 0; j < N_; ++j) {
        out[j] = a0_[j] + t * (a1_[j] + t * (a2_[j] + t * a3_[j]));
        slope_[j] = a1_[j] + t * (2.0 * a2_[j] + 3.0 * a3_[j] * t);
    }
    if (Debugging()) {
        std::ostringstream s;
        s << "[Extrapolate] Step size = " << t;
        Debug(s.str());
        DebugVector("Extrapolated Var", out, N_);
    }
}

void PTEnvelop::ToNaturalValues(double* v, double& T, double& P) const
{
    for (int i = 0; i < n_; ++i) v[i] = BoundedExp(v[i]);
    T = BoundedExp(v[iT_]);
    P = BoundedExp(v[iP_]);
}

// a2, a3 hold the previous point's values and slopes on entry; afterwards the
// cubic has the new point's value and slope at t = 0 and the previous
// point's at t = -h.
void PTEnvelop::RebuildCubic(double h)
{
    for (int j = 0; j < N_; ++j) {
        if (h == 0.0) {
            a2_[j] = a3_[j] = 0.0;
            continue;
        }
        const double v = (a3_[j] - a1_[j]) / h;
        const double u = (a2_[j] - a0_[j] + a1_[j] * h) / (h * h);
        a2_[j] = v + 3.0 * u;
        a3_[j] = (v + 2.0 * u) / h;
    }
}

void PTEnvelop::AddSpecialPoint(int type, double t)
{
    if (specialCount_ >= kMaxSpecialPoints) return;
    specialType_[specialCount_] = type;
    specialT_[specialCount_] = t;
    ++specialCount_;
}

// Root of the slope of variable j's cubic inside the step just made.
double PTEnvelop::ExtremumPosition(int j, double h) const
{
    const double a1 = a1_[j], a2 = a2_[j], a3 = a3_[j];
    if (a3 == 0.0) return a2 != 0.0 ? -a1 / (2.0 * a2) : -0.5 * h;
    if (a2 == 0.0) {
        const double q = -a1 / (3.0 * a3);
        const double t = q > 0.0 ? std::sqrt(q) : 0.0;
        return t * (t + h) > 0.0 ? -t : t;
    }
    const double q = (a2 / a3) / -3.0;
    // The larger root comes from q, the smaller from the product of the roots, which avoids
    // subtracting nearly equal numbers. With a1 = 2.25, a2 = 3, a3 = 1 and h = 1, q = -1 and disc
    // = 0.25 give t1 = -1.5, outside the step from -1 to 0, so 2.25 / (3 x -1.5) = -0.5 is
    // returned.
    const double disc = a1 / (a2 * q) + 1.0;
    double t1 = q * (1.0 + std::sqrt(std::max(disc, 0.0)));
    if (t1 * (t1 + h) > 0.0 && t1 != 0.0) t1 = a1 / (3.0 * a3 * t1);
    return t1;
}

// Makes X_ and dXdS_ the newest point, keeps the former one in prevX_ and prevD_, fits the cubic
// through both and then stores the special points found between them.
void PTEnvelop::UpdateExtrapolationCoeffs()
{
    for (int j = 0; j < N_; ++j) {
        prevX_[j] = a0_[j];
        prevD_[j] = a1_[j];
        a2_[j] = a0_[j];
        a3_[j] = a1_[j];
        a0_[j] = X_[j];
        a1_[j] = dXdS_[j];
    }
    // Counts compounds that are absent or whose ln K or slope changed sign or is zero; only if
    // this holds for all n_ is the step taken to have passed a critical point.
    int c = 0;
    if (!firstPoint_)
        for (int i = 0; i < n_; ++i)
            if (z_[i] == 0.0 || a2_[i] * a0_[i] <= 0.0 || a3_[i] * a1_[i] <= 0.0) ++c;
    const bool mixture = pureIndex_ < 0;
    if (mixture && c == n_ && !firstPoint_) {
        int k = -1;
        double largest = -1.0;
        for (int i = 0; i < n_; ++i)
            if (z_[i] != 0.0 && std::fabs(a0_[i]) > largest) {
                largest = std::fabs(a0_[i]);
                k = i;
            }
        // The compound with the largest ln K decides. If its ln K changed sign it becomes the
        // specified variable, and the slopes are divided by its own slope to refer to it;
        // otherwise lowering c calls the crossing off.
        if (k >= 0 && k != spec_) {
            if (a2_[k] * a0_[k] <= 0.0) {
                spec_ = k;
                const double d = a1_[k] != 0.0 ? a1_[k] : 1.0;
                for (int j = 0; j < N_; ++j) a1_[j] /= d;
                a1_[k] = 1.0;
                const double b = firstPoint_ ? 1.0 : (a3_[k] != 0.0 ? 1.0 / a3_[k] : 1.0);
                for (int j = 0; j < N_; ++j) {
                    a3_[j] *= b;
                    prevD_[j] *= b;
                }
            } else {
                c = n_ - 1;
            }
        }
    }
    double h = 0.0, prevSlopeT = 0.0, prevSlopeP = 0.0, prevLnP = 0.0;
    if (!firstPoint_) {
        h = a0_[spec_] - a2_[spec_];
        step_ = h;
        // Saved now because RebuildCubic overwrites a2_ and a3_ with coefficients.
        prevSlopeT = a3_[iT_];
        prevSlopeP = a3_[iP_];
        prevLnP = a2_[iP_];
        RebuildCubic(h);
    }
    DebugCoefficients("[UpdateExtrapolationCoeffs] Current spec Var = ", "");
    if (firstPoint_ || n_ == 1) return;

    bool crossing = false;
    if (mixture && c == n_) {
        // The tangent gives the zero of the specified ln K: after a step from 0.3 to -0.1 with
        // slope 1, t = 0.1 lies back inside the step.
        AddSpecialPoint(EnvelopePoint::kCritical, a1_[spec_] != 0.0 ? -a0_[spec_] / a1_[spec_] : 0.0);
        crossing = true;
        if (phaseX_ == 1) {
            phaseX_ = 0;
            phaseY_ = 1;
        } else {
            phaseX_ = 1;
            phaseY_ = 0;
        }
        Debug(phaseX_ == 0 ? "X phase is Vapour" : "X phase is Liquid");
        Debug(phaseY_ == 1 ? "Y phase is Liquid" : "Y phase is Vapour");
    } else if (settings_.RestorePhases != 0) {
        phaseX_ = reportedX_;
        phaseY_ = reportedY_;
        Debug(phaseX_ == 0 ? "X phase is Vapour" : "X phase is Liquid");
        Debug(phaseY_ == 1 ? "Y phase is Liquid" : "Y phase is Vapour");
    }
    // A slope that changed sign marks an extremum, and half the second derivative, 3 a3_ t + a2_,
    // tells minimum from maximum. A zero slope counts here but not for the pressure below.
    if (a1_[iT_] * prevSlopeT <= 0.0) {
        const double t = ExtremumPosition(iT_, h);
        AddSpecialPoint(3.0 * a3_[iT_] * t + a2_[iT_] > 0.0 ? EnvelopePoint::kMinT : EnvelopePoint::kMaxT, t);
    }
    bool pressureExtremum = false;
    double tP = 0.0;
    if (prevSlopeP * a1_[iP_] < 0.0) {
        tP = ExtremumPosition(iP_, h);
        pressureExtremum = true;
        AddSpecialPoint(3.0 * a3_[iP_] * tP + a2_[iP_] > 0.0 ? EnvelopePoint::kMinP : EnvelopePoint::kMaxP, tP);
    }
    // The step is cut at a pressure extremum so that both crossings are found: with ln P going
    // from 4.0 over 5.0 to 4.2, a target of 4.6 is crossed on each side.
    if (!settings_.SpecifiedLnP.empty()) {
        auto lnP = [this](double t) { return a0_[iP_] + t * (a1_[iP_] + t * (a2_[iP_] + t * a3_[iP_])); };
        double nodeT[3], nodeP[3];
        int nodes = 0;
        nodeT[nodes] = 0.0;
        nodeP[nodes++] = a0_[iP_];
        if (pressureExtremum) {
            nodeT[nodes] = tP;
            nodeP[nodes++] = lnP(tP);
        }
        nodeT[nodes] = -h;
        nodeP[nodes++] = prevLnP;
        for (double target : settings_.SpecifiedLnP)
            for (int k = 0; k + 1 < nodes; ++k) {
                const double fa = nodeP[k] - target, fb = nodeP[k + 1] - target;
                if (!(fa * fb < 0.0)) continue;
                const double ta = nodeT[k], tb = nodeT[k + 1];
                // Linear interpolation gives the start for up to six Newton updates, whose length
                // is halved while it reaches that of the interval. With ta = 0, tb = -0.4, fa =
                // 0.3 and fb = -0.1, t starts at -0.3.
                double t = (fb * ta - fa * tb) / (fb - fa);
                for (int update = 0; update < 6; ++update) {
                    const double slope = a1_[iP_] + t * (2.0 * a2_[iP_] + 3.0 * a3_[iP_] * t);
                    if (slope == 0.0) break;
                    double delta = (target - lnP(t)) / slope;
                    for (int halving = 0; halving < 20 && std::fabs(delta) >= std::fabs(ta - tb); ++halving)
                        delta /= 2.0;
                    t += delta;
                    if (std::fabs(delta) < 0.001) break;
                }
                AddSpecialPoint(EnvelopePoint::kSetP, t);
            }
    }
    DoInterpolate();
    if (crossing && settings_.StopAtCritical != 0) throw EnvelopException(-10, "StopAtCrit");
}

void PTEnvelop::DoInterpolate()
{
    // Selection sort by decreasing |t|: from the previous point towards the new one.
    for (int i = 0; i < specialCount_; ++i) {
        int best = i;
        for (int j = i + 1; j < specialCount_; ++j)
            if (std::fabs(specialT_[j]) >= std::fabs(specialT_[best])) best = j;
        std::swap(specialT_[i], specialT_[best]);
        std::swap(specialType_[i], specialType_[best]);
    }
    for (int i = 0; i < specialCount_; ++i) {
        if (Debugging())
            Debug("[DoInterpolate] point " + std::to_string(i) + "/" + std::to_string(specialCount_));
        Extrapolate(work1_.data(), specialT_[i]);
        double T = 0.0, P = 0.0;
        ToNaturalValues(work1_.data(), T, P);
        AddPoint(specialType_[i], work1_.data(), 0, 0, T, P, 1.0);
    }
}

void PTEnvelop::AdjustStepSize()
{
    if (firstPoint_) return;
    const double old = step_;
    const int r = std::min(pointRetries_, 20);
    stepMultiplier_ = std::pow(0.45, r);
    ScalingMaxVarStepSize();
    double h = a0_[spec_] - prevX_[spec_];
    // Growth by 1.25 applies only up to 0.8 of the maximum, so it cannot exceed it: with a maximum
    // of 0.2, 0.15 becomes 0.1875 and 0.17 becomes 0.2. Below that limit two retries shrink the
    // step by 0.45^2 = 0.2025.
    if (std::fabs(h) > 0.8 * maxStep_[spec_])
        h = maxStep_[spec_] * Sign(h);
    else if (pointRetries_ != 0)
        h *= stepMultiplier_;
    else
        h *= 1.25;
    step_ = h;
    if (Debugging()) {
        std::ostringstream s;
        s << "[AdjustStepSize] Step size = " << old << " -> " << step_;
        Debug(s.str());
    }
}

// Fills maxStep_ and returns the largest ratio of predicted change to allowed change, or 0 on the
// first point. For ln T = 6 the relative limit is 0.06, but 5 K at 403.4 K allows only 0.0123.
double PTEnvelop::ScalingMaxVarStepSize()
{
    const double G = maxLnK_;
    for (int i = 0; i < n_; ++i) maxStep_[i] = G > 2.0 ? G / 10.0 : 0.2;
    double b = firstPoint_ ? X_[iT_] : a0_[iT_];
    double m = std::fabs(b) > 2.0 ? std::fabs(b) / 100.0 : 0.02;
    maxStep_[iT_] = std::min(m, std::log(BoundedExp(b) + 5.0) - b);
    b = firstPoint_ ? X_[iP_] : a0_[iP_];
    const double q = std::fabs(b + 1.0);
    m = q > 2.5 ? q / 50.0 : 0.05;
    maxStep_[iP_] = std::min(m, std::log(settings_.MaxPressureStep + BoundedExp(b)) - b);
    double R = 0.0;
    if (!firstPoint_)
        for (int j = 0; j < N_; ++j) R = std::max(R, std::fabs((X_[j] - a0_[j]) / maxStep_[j]));
    if (Debugging()) Debug("[ScalingMaxVarStepSize] MaximumStep = " + std::to_string(R));
    return R;
}

void PTEnvelop::PredictNextPoint()
{
    const double limit = 1.0 + 10.0 * small_;
    auto check = [this] {
        if (std::fabs(step_) >= settings_.MaxStep || std::fabs(step_) <= settings_.MinStep)
            throw EnvelopException(-1, "");
    };
    check();
    for (;;) {
        Extrapolate(X_.data(), step_);
        if (ScalingMaxVarStepSize() <= limit) {
            PrimaryVarToNaturalVar();
            ChooseSpecVar();
            return;
        }
        // Halving repeats until every variable stays within its maximum; check ends it with status
        // -1 once the step is down to MinStep.
        step_ /= 2.0;
        check();
    }
}

// Takes the variable with the steepest slope at the predicted point that has moved the same way in
// two steps running, so one that just turned is not chosen. Without a candidate spec_ and step_
// stay.
void PTEnvelop::ChooseSpecVar()
{
    if (firstPoint_) return;
    double* w = work2_.data();
    std::copy_n(slope_.data(), N_, w);
    if (pureIndex_ < 0) {
        for (int i = 0; i < n_; ++i)
            if (z_[i] == 0.0 || std::fabs(X_[i]) >= 78.748410177) w[i] = 0.0;
        // Near a critical point every ln K goes to zero; ln T and ln P are ruled out so that a ln
        // K leads through it.
        if (maxLnK_ < 0.02) w[iT_] = w[iP_] = 0.0;
    } else {
        w[iT_] = w[iP_] = 0.0;
    }
    int best = -1;
    for (int j = 0; j < N_; ++j) {
        const double mean = (a0_[j] + X_[j]) / 2.0;
        const double rho = std::fabs(mean) < expMin_ ? expMax_ : 1.0 / mean;
        const double d = X_[j] - a0_[j];
        if (std::fabs(w[j]) > small_ && std::fabs(dXdS_[j]) > small_ && std::fabs(rho * d) > small_ &&
            d * (a0_[j] - prevX_[j]) > 0.0 && (best < 0 || std::fabs(w[j]) > std::fabs(w[best])))
            best = j;
    }
    if (best < 0) return;
    SetSpecVar(best);
    step_ = X_[spec_] - a0_[spec_];
}

void PTEnvelop::SetSpecVar(int k)
{
    if (k == spec_ || k < 0 || k >= N_) return;
    spec_ = k;
    const double d = a1_[k] != 0.0 ? a1_[k] : 1.0;
    for (int j = 0; j < N_; ++j) a1_[j] /= d;
    a1_[k] = 1.0;
    if (firstPoint_) return;
    const double e = prevD_[k] != 0.0 ? prevD_[k] : 1.0;
    for (int j = 0; j < N_; ++j) {
        prevD_[j] /= e;
        a2_[j] = prevX_[j];
        a3_[j] = prevD_[j];
    }
    prevD_[k] = 1.0;
    a3_[k] = 1.0;
    step_ = a0_[spec_] - a2_[spec_];
    RebuildCubic(step_);
}
