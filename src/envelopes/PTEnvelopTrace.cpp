// Trace loop and Newton corrector of the envelope tracer.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sstream>

#include "envelopes/PTEnvelop.h"
#include "foundation/BoundedExp.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/TOVPropertyPackage.h"

// Resets the per-run state and hands over to Trace. A null access, no compounds or a null z ends
// here with -4, before the work arrays are resized. K0 may be null, since Initialize then starts
// from K = 1.
int PTEnvelop::Calculate(const double* K0, double P0, double T0, double Fy, FlashPkgAccess* access,
                         int phaseStateCode, const double* z)
{
    step_ = settings_.InitialStep;
    phaseStateCode_ = phaseStateCode;
    access_ = access;
    pointCount_ = 0;
    const int n = access != nullptr ? access->CompoundCount() : 0;
    if (n <= 0 || z == nullptr) {
        SetStatus("no compounds", kNoValue, -4, "PTEnvelop::Calculate");
        return status_.Code();
    }
    return Trace(n, z, P0, T0, Fy, K0);
}

// Builds the starting state and ends by converting it to the logarithms Newton works on.
// Composition entries at or below the threshold become exactly 0, which the later code uses as its
// test for an absent compound.
void PTEnvelop::Initialize(int n, double P0, double T0, double Fy, const double* z, const double* K0)
{
    ResizeWorkArrays(n);
    iteration_ = 0;
    P_ = P0 > 1e-10 ? P0 : 1e-10;
    T_ = T0 > 1e-10 ? T0 : 1e-10;
    Fy_ = Fy;
    residual_ = 0.0;
    SetStatus(nullptr, kNoValue, 0, "");
    status_.SetMessage("OK");
    Pc_ = Tc_ = 0.0;
    phaseX_ = 1;
    phaseY_ = 0;
    reportedX_ = 1;
    reportedY_ = 0;
    pureIndex_ = -1;
    // Pressure is the specified variable at the start, so Newton leaves it alone and moves T and
    // the K-values.
    spec_ = iP_;
    recordedSpec_ = spec_;
    maxLnK_ = savedMaxLnK_ = 0.0;
    maxLnKIndex_ = savedMaxLnKIndex_ = -1;
    if (z == nullptr || n <= 0) return;
    for (int i = 0; i < n; ++i) {
        z_[i] = z[i] > settings_.CompositionThreshold ? z[i] : 0.0;
        K_[i] = z_[i] == 0.0 || K0 == nullptr ? 1.0 : K0[i];
        work1_[i] = K_[i] < expMin_ ? -150.0 : std::log(K_[i]);
    }
    ComputePhaseCompositions(work1_.data());
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (int i = 0; i < n; ++i) {
        sx += x_[i];
        sy += y_[i];
        sz += z_[i];
    }
    for (int i = 0; i < n; ++i) {
        if (sx > 0.0) x_[i] /= sx;
        if (sy > 0.0) y_[i] /= sy;
        if (sz > 0.0) z_[i] /= sz;
    }
    // Works on the normalised z_, so a single compound entered with amount 5 also counts as pure.
    // CheckPhysicalVar and CheckPure rely on the Tc_ and Pc_ fetched here.
    for (int i = 0; i < n; ++i)
        if (std::fabs(z_[i] - 1.0) < settings_.CompositionThreshold) {
            pureIndex_ = i;
            if (access_ != nullptr) access_->GetCriticalTP(i, Tc_, Pc_);
        }
    for (auto* v : {&a0_, &a1_, &a2_, &a3_, &prevX_, &prevD_, &dXdS_, &slope_, &maxStep_})
        std::fill(v->begin(), v->end(), 0.0);
    if (Debugging()) {
        std::ostringstream s;
        s << "Envelop - P = " << P_ << ", T = " << T_ << ", Fy = " << Fy_;
        Debug(s.str());
        Debug("Internal Pressure in kPa");
        Debug("Primary Variables: ln(ki, i=0:" + std::to_string(n - 1) + "), ln(T), ln(P)");
        DebugVector("Initial K-value", K_.data(), n);
    }
    NaturalVarToPrimaryVar();
}

// Splits z into x = z / (1 - Fy + Fy K) and y = K x. Both parts of each fraction are divided by
// max(K, 1), so u_ and v_ stay at or below 1 and a large K cannot overflow. With K = 4 and Fy =
// 0.5: u = 0.25, v = 1, d = 0.625, w = 1.6, giving x = 0.4 z and y = 1.6 z. UpdateJacobian reuses
// u_, v_ and w_, so they must match the current ln K.
void PTEnvelop::ComputePhaseCompositions(const double* lnK)
{
    for (int i = 0; i < n_; ++i) {
        const double l = lnK[i];
        const double m = std::max(l, 0.0);
        u_[i] = -m > -expLimit_ ? std::exp(-m) : expMin_;
        v_[i] = l - m > -expLimit_ ? std::exp(l - m) : expMin_;
        const double d = (1.0 - Fy_) * u_[i] + Fy_ * v_[i];
        w_[i] = std::fabs(d) > expMin_ ? 1.0 / d : expMax_;
        x_[i] = z_[i] * u_[i] * w_[i];
        y_[i] = z_[i] * v_[i] * w_[i];
    }
}

void PTEnvelop::NaturalVarToPrimaryVar()
{
    maxLnK_ = 0.0;
    maxLnKIndex_ = -1;
    for (int i = 0; i < n_; ++i) {
        X_[i] = K_[i] < expMin_ ? -150.0 : std::log(K_[i]);
        if (z_[i] != 0.0 && std::fabs(X_[i]) > maxLnK_) {
            maxLnK_ = std::fabs(X_[i]);
            maxLnKIndex_ = i;
        }
    }
    X_[iT_] = T_ < expMin_ ? -150.0 : std::log(T_);
    X_[iP_] = P_ < expMin_ ? -150.0 : std::log(P_);
    DebugVector("[NaturalVarToPrimaryVar] Primary var", X_.data(), N_);
}

void PTEnvelop::PrimaryVarToNaturalVar()
{
    for (int i = 0; i < n_; ++i) K_[i] = BoundedExp(X_[i]);
    ComputePhaseCompositions(X_.data());
    maxLnK_ = 0.0;
    maxLnKIndex_ = -1;
    for (int i = 0; i < n_; ++i)
        if (z_[i] != 0.0 && std::fabs(X_[i]) > maxLnK_) {
            maxLnK_ = std::fabs(X_[i]);
            maxLnKIndex_ = i;
        }
    // With every ln K at 0 no index was found. A usable one is still needed, because CriticalRetry
    // passes the saved copy to SetSpecVar.
    if (maxLnKIndex_ < 0) maxLnKIndex_ = pureIndex_ >= 0 ? pureIndex_ : 0;
    T_ = BoundedExp(X_[iT_]);
    P_ = BoundedExp(X_[iP_]);
    if (Debugging()) {
        std::ostringstream s;
        s << "[PrimaryVarToNaturalVar] Updated T = " << T_ << ", P = " << P_;
        Debug(s.str());
        DebugVector("Updated K-value", K_.data(), n_);
        DebugVector("Updated X      ", x_.data(), n_);
        DebugVector("Updated Y      ", y_.data(), n_);
    }
}

// The outer loop runs per point, the inner one per Newton iteration. A refused or unfinished
// iterate changes the step and starts the point again; an accepted one is stored and the next is
// predicted. Retry and CriticalRetry give up by throwing, and the exception caught below becomes
// the status.
int PTEnvelop::Trace(int n, const double* z, double P0, double T0, double Fy, const double* K0)
{
    try {
        Initialize(n, P0, T0, Fy, z, K0);
        int npt = 0;
        firstPoint_ = 1;
        bool criticalRetry = false;
        while (npt < settings_.MaxPoints) {
            specialCount_ = 0;
            pointIterations_ = 0;
            pointRetries_ = 0;
            pointFactor_ = 1.0;
            if (Debugging())
                Debug("*** Point Count " + std::to_string(pointCount_) + "(npt = " + std::to_string(npt) + ")");
            bool accepted = false;
            int iter = 0;
            while (iter < settings_.MaxIterations) {
                iteration_ = iter;
                if (Debugging()) Debug("\n+++ Iteration " + std::to_string(iter));
                // The order matters: Solve replaces the right-hand side r_ by the Newton update,
                // UpdatePrimaryVar subtracts it from X_, and PrimaryVarToNaturalVar refreshes the
                // state that the checks below read.
                UpdateJacobian();
                Solve();
                residual_ = UpdatePrimaryVar(r_.data());
                PrimaryVarToNaturalVar();
                double f = 1.0;
                if (npt >= 6 && iter >= 1) f = CheckResidual();
                if (f == 1.0) f = CheckPhysicalVar();
                // After a critical retry a refused iterate is kept and may still converge, because
                // Retry would replace the mirrored start with a new prediction.
                const bool failed = f != 1.0 && !criticalRetry;
                bool lastIteration = iter == settings_.MaxIterations - 1;
                if (failed) {
                    // The last accepted point had its largest |ln K| below 0.01, so this one is
                    // near critical. Moving iter to the last iteration bypasses Retry and leads to
                    // the critical branch below.
                    if (!firstPoint_ && savedMaxLnK_ < 0.01) {
                        iter = settings_.MaxIterations - 1;
                        lastIteration = true;
                    } else {
                        Retry(f);
                        iter = 0;
                        ++pointIterations_;
                        continue;
                    }
                } else if (residual_ < settings_.Tolerance) {
                    // A converged point must also lie within the maximum T and P steps from a0_;
                    // the factor 1.001 leaves room for rounding. A farther point is recomputed
                    // with half the step. The first point and a critical retry skip this test.
                    if (firstPoint_ || criticalRetry) {
                        accepted = true;
                    } else if (std::fabs(X_[iP_] - a0_[iP_]) > 1.001 * std::fabs(maxStep_[iP_]) ||
                               std::fabs(X_[iT_] - a0_[iT_]) > 1.001 * std::fabs(maxStep_[iT_])) {
                        Debug("Calculation converged but step-size was too large in T or P.");
                        Retry(0.5);
                        iter = 0;
                        ++pointIterations_;
                        continue;
                    } else {
                        accepted = true;
                    }
                }
                if (accepted) {
                    if (Debugging()) Debug("res < " + std::to_string(settings_.Tolerance) + " converged");
                    break;
                }
                if (lastIteration) {
                    const char* method = "PTEnvelop::Trace";
                    // Out of iterations. Well away from the critical point the step is halved;
                    // otherwise the K-values are mirrored across it. A savedMaxLnK_ of 1.5 halves,
                    // 0.5 mirrors. A second failure after mirroring gives up with -1.
                    if (savedMaxLnK_ > 1.0 || firstPoint_) {
                        ReportException("reduce step size", iter, -8, method);
                        Retry(0.5);
                    } else {
                        ReportException("Near critical failure", iter, -8, method);
                        if (criticalRetry) throw EnvelopException(-1, "");
                        CriticalRetry();
                        criticalRetry = true;
                    }
                    iter = 0;
                    ++pointIterations_;
                    continue;
                }
                ++iter;
                ++pointIterations_;
            }
            if (!accepted) throw EnvelopException(-8, "");
            // Saved because every iteration overwrites the working pair. Retry restores it, and
            // the near-critical tests read it.
            savedMaxLnK_ = maxLnK_;
            savedMaxLnKIndex_ = maxLnKIndex_;
            criticalRetry = false;
            recordedSpec_ = spec_;
            // Has to come before the next Solve, as it back-substitutes with the factors the last
            // one left in lu_.
            CalculateDvarDspec();
            UpdateExtrapolationCoeffs();
            SetStatus(nullptr, kNoValue, 0, "");
            status_.SetMessage("OK");
            AddPoint(EnvelopePoint::kNormal, K_.data(), pointIterations_, pointRetries_, T_, P_, pointFactor_);
            if (Debugging()) {
                std::ostringstream s;
                s << "[Trace] Converged: iter = " << pointIterations_ << "; retry = " << pointRetries_
                  << "; step-reduction factor = " << pointFactor_ << "\n";
                Debug(s.str());
            }
            // Tested after AddPoint, so the point that first leaves the range is still handed to
            // the result.
            if (Terminate() == 1) break;
            AdjustStepSize();
            PredictNextPoint();
            ++npt;
            firstPoint_ = 0;
        }
    } catch (const EnvelopException& e) {
        status_ = e;
    } catch (int value) {
        ReportException("int exception", value, -9, "PTEnvelop::Trace");
    } catch (...) {
        // The C library's last error is the only portable diagnostic left.
        ReportException("catch all exception", static_cast<unsigned>(errno), -9, "PTEnvelop::Trace");
    }
    try {
        // Runs however the trace ended, so a pure compound gets its critical point after a thrown
        // stop too.
        CheckPure();
    } catch (...) {
        ReportException("catch all exception", static_cast<unsigned>(errno), -9, "PTEnvelop::CheckPure");
    }
    if (Debugging()) {
        Debug("Return Code = " + std::to_string(status_.Code()));
        Debug(std::string("Message: ") + status_.what());
        std::ostringstream s;
        PrintResult(s);
        Debug(s.str());
    }
    return status_.Code();
}

// Linearises the n equations ln phiY - ln phiX + ln K = 0, the closure sum(y - x) = 0 and a last
// row for the specified variable. The columns are ln K, ln T, ln P, so iT_ and iP_ have to be n
// and n + 1. On entry x_ and y_ must agree with X_.
void PTEnvelop::UpdateJacobian()
{
    const int n = n_;
    const bool okX = access_ != nullptr &&
                     access_->CalcLnFugCoefDerivatives(phaseX_, phaseStateCode_, n, dTX_.data(), dPX_.data(),
                                                       gxRows_.data(), P_, T_, x_.data(), lnPhiX_.data(),
                                                       &reportedX_, nullptr);
    const bool okY = okX && access_->CalcLnFugCoefDerivatives(phaseY_, phaseStateCode_, n, dTY_.data(), dPY_.data(),
                                                              gyRows_.data(), P_, T_, y_.data(), lnPhiY_.data(),
                                                              &reportedY_, nullptr);
    if (!okY) throw EnvelopException(-9, "[PTEnvelop::UpdateJacobian] no ln phi derivatives");
    double sumX = 0.0, sumY = 0.0, rn = 0.0;
    for (int j = 0; j < n; ++j) {
        sumX += x_[j];
        sumY += y_[j];
        rn += y_[j] - x_[j];
    }
    double** J = jacobianRows_.data();
    // C_j = z_j K_j / (1 - Fy + Fy K_j)^2 in work2_, then the per-ln K changes of x_j (work1_) and y_j (work2_).
    for (int j = 0; j < n; ++j) work2_[j] = u_[j] * w_[j] * z_[j] * (w_[j] * v_[j]);
    // Copied before work2_ is turned into dy below. C_j is itself the derivative of y_j - x_j,
    // because the factors 1 - Fy and -Fy differ by 1.
    for (int j = 0; j < n; ++j) J[n][j] = work2_[j];
    J[n][n] = J[n][n + 1] = 0.0;
    r_[n] = rn;
    const double sx = sumX > 0.0 ? sumX : 1.0;
    const double sy = sumY > 0.0 ? sumY : 1.0;
    double* dx = work1_.data();
    for (int j = 0; j < n; ++j) dx[j] = -Fy_ * work2_[j] / sx;
    double* dy = work2_.data();
    for (int j = 0; j < n; ++j) dy[j] = (1.0 - Fy_) * dy[j] / sy;
    for (int i = 0; i < n; ++i) {
        double* row = J[i];
        // An absent compound gets a zero row, which the 1.0 added below turns into an identity
        // row. With a zero residual its ln K does not move, and the row cannot make the matrix
        // singular.
        if (z_[i] == 0.0) {
            std::fill(row, row + N_, 0.0);
            r_[i] = 0.0;
        } else {
            r_[i] = lnPhiY_[i] - lnPhiX_[i] + X_[i];
            const double* gyi = gyRows_[i];
            const double* gxi = gxRows_[i];
            for (int j = 0; j < n; ++j) row[j] = dy[j] * gyi[j] - dx[j] * gxi[j];
            row[n + 1] = (dPY_[i] - dPX_[i]) * P_;
            row[n] = (dTY_[i] - dTX_[i]) * T_;
        }
        row[i] += 1.0;
    }
    std::fill(J[N_ - 1], J[N_ - 1] + N_, 0.0);
    // With zero on the right, this row gives a zero update, so the specified variable keeps its
    // value while the others are corrected.
    J[N_ - 1][spec_] = 1.0;
    r_[N_ - 1] = 0.0;
    if (Debugging()) {
        Debug("[UpdateJacobian] Point " + std::to_string(pointCount_) + " iter " + std::to_string(iteration_));
        LogMatrix(logger_, "Jacobian", 4, J, N_, N_);
        DebugVector("RHS", r_.data(), N_ - 1);
        double resk = 0.0;
        for (int i = 0; i < n; ++i) resk += r_[i] * r_[i];
        std::ostringstream s;
        s << "resk = " << resk << ", resf = " << std::fabs(rn);
        Debug(s.str());
    }
}

// On return r_ holds the update for X_, and lu_ keeps the factors for CalculateDvarDspec. A failed
// factorisation ends the trace with -7.
void PTEnvelop::Solve()
{
    double parity = 1.0;
    if (SolveLUWithLog(lu_, jacobianRows_.data(), N_, &parity, r_.data(), nullptr) != 0)
        throw EnvelopException(-7, "");
    if (Debugging()) {
        Debug("[Solve] SpecVar = " + std::to_string(spec_) + ": " + SpecVarName(spec_));
        DebugVector("Updates", r_.data(), N_);
    }
}

// Damps the Newton step. Each variable has an allowed change sigma, and the worst ratio R scales
// the whole step, which keeps its direction. With a largest |ln K| of 5, sigma is 0.5, so an
// update of 2 gives R = 4 and the step is cut to a quarter. The result is the sum of squares of
// the undamped update, so damping alone cannot make a point look converged.
double PTEnvelop::UpdatePrimaryVar(const double* D)
{
    double M = 0.0;
    for (int i = 0; i < n_; ++i) M = std::max(M, std::fabs(X_[i]));
    double R = 0.0;
    for (int j = 0; j < N_; ++j) {
        double sigma;
        if (j < n_) {
            sigma = M > 0.01 ? M / 10.0 : 0.001;
        } else if (j == iT_) {
            const double lnT = std::fabs(X_[iT_]);
            sigma = lnT > 2.0 ? lnT / 200.0 : 0.01;
        } else {
            const double q = std::fabs(std::log(P_ + 1.0));
            sigma = q > 2.0 ? q / 100.0 : 0.02;
        }
        R = std::max(R, std::fabs(D[j] / sigma));
    }
    const double c = R >= expMax_ ? expMin_ : R > 1.0 ? 1.0 / R : 1.0;
    double sum = 0.0;
    for (int j = 0; j < N_; ++j) {
        X_[j] -= c * D[j];
        sum += D[j] * D[j];
    }
    if (Debugging()) {
        Debug("[UpdatePrimaryVar] residual = " + std::to_string(sum));
        DebugVector("Updated Primary Var", X_.data(), N_);
    }
    return sum;
}

// Differentiates the solved system by the specified variable: dXdS_ solves J dX = e with the unit
// vector e, and the entry of the specified variable itself comes out as 1.
void PTEnvelop::CalculateDvarDspec()
{
    // 1-based right-hand side: the unit vector on the row of the specified variable.
    double* b1 = work1_.data();
    std::fill(work1_.begin(), work1_.end(), 0.0);
    b1[N_] = 1.0;
    LUBackSubstitute(b1, lu_.rows, N_, lu_.permutation);
    for (int j = 0; j < N_; ++j) dXdS_[j] = b1[j + 1];
    if (Debugging()) {
        Debug("[CalculateDvarDspec] SpecVar = " + std::to_string(spec_) + ": " + SpecVarName(spec_));
        DebugVector("d(var)/d(specVar)", dXdS_.data(), N_);
    }
}

double PTEnvelop::CheckResidual()
{
    if (settings_.ResidualLimit > residual_) return 1.0;
    if (Debugging())
        Debug("[CheckResidual] residual too large (> " + std::to_string(settings_.ResidualLimit) +
              "), reduce step size");
    return 0.5;
}

// Guards iterates with limits 100 times wider than those Terminate applies to accepted points:
// with MaxPressure 10000 an iterate may reach 1000000. A result other than 1.0 is the factor for
// Retry.
double PTEnvelop::CheckPhysicalVar()
{
    const char* method = "PTEnvelop::CheckPhysicalVar";
    if (P_ < 0.01 * settings_.MinPressure || P_ > 100.0 * settings_.MaxPressure) {
        ReportException(nullptr, P_, -2, method);
        return 0.1;
    }
    if (T_ < 0.01 * settings_.MinTemperature || T_ > 100.0 * settings_.MaxTemperature) {
        ReportException(nullptr, T_, -3, method);
        return 0.1;
    }
    if (pureIndex_ < 0) {
        for (int i = 0; i < n_; ++i)
            if (x_[i] < 0.0 || y_[i] < 0.0) {
                SetStatus(nullptr, i, -4, method);
                return 0.1;
            }
        // All ln K near 0 means two identical phases, which can satisfy the equations without
        // being an envelope point.
        bool trivial = true;
        for (int i = 0; i < n_ && trivial; ++i) trivial = std::fabs(X_[i]) < 0.001;
        if (trivial) {
            SetStatus(nullptr, n_, -11, method);
            return 0.1;
        }
        return 1.0;
    }
    // A pure compound has K = 1 along its whole saturation curve, so its critical point is the
    // limit here instead of the trivial test.
    if (P_ > Pc_) {
        ReportException(nullptr, P_, -2, method);
        return 0.1;
    }
    if (T_ > Tc_) {
        ReportException(nullptr, T_, -3, method);
        return 0.1;
    }
    return 1.0;
}

// Cuts the step by f and predicts the point again. It gives up with -1 once the step is below
// MinStep or the combined factor is below 1e-12, which forty halvings reach (2^-40 is about
// 9.1e-13).
void PTEnvelop::Retry(double f)
{
    ++pointRetries_;
    pointFactor_ *= f;
    if (!firstPoint_) {
        maxLnK_ = savedMaxLnK_;
        maxLnKIndex_ = savedMaxLnKIndex_;
    }
    step_ *= f;
    if (Debugging()) {
        std::ostringstream s;
        s << "[Retry] ****Reduce step by " << f << " and retry (new step size = " << step_ << ")";
        Debug(s.str());
    }
    if (std::fabs(step_) < settings_.MinStep || pointFactor_ < 1e-12) throw EnvelopException(-1, "");
    PredictNextPoint();
}

// Steps over the critical point, where the K-values pass through 1. The largest ln K becomes the
// specified variable and moves by -2 times its value, so 0.05 aims at -0.05. A pure compound ends
// the trace here with code 0.
void PTEnvelop::CriticalRetry()
{
    ++pointRetries_;
    if (pureIndex_ >= 0) throw EnvelopException(0, "");
    SetSpecVar(savedMaxLnKIndex_);
    step_ = -2.0 * a0_[spec_];
    if (std::fabs(step_) < expMin_) return;
    if (Debugging()) {
        std::ostringstream s;
        s << "[CriticalRetry] ****Increase stepsize to mirror Ki-values  and retry (new step size = " << step_ << ")";
        Debug(s.str());
    }
    Extrapolate(X_.data(), step_);
    ScalingMaxVarStepSize();
    // T and P hardly change while the K-values are mirrored, so their extrapolated change is held
    // to a tenth of the usual maximum.
    for (int j : {iT_, iP_}) {
        const double d = X_[j] - a0_[j];
        const double limit = maxStep_[j] / 10.0;
        if (std::fabs(d) > limit) X_[j] = a0_[j] + (d > 0.0 ? limit : -limit);
    }
    PrimaryVarToNaturalVar();
}

int PTEnvelop::Terminate()
{
    const char* method = "PTEnvelop::Terminate";
    if (pointCount_ >= settings_.MaxPoints) {
        ReportException(nullptr, pointCount_, -5, method);
        return 1;
    }
    if (P_ < settings_.MinPressure || P_ > settings_.MaxPressure) {
        ReportException(nullptr, P_, -2, method);
        return 1;
    }
    if (T_ < settings_.MinTemperature || T_ > settings_.MaxTemperature) {
        ReportException(nullptr, T_, -3, method);
        return 1;
    }
    return 0;
}

// Adds the critical point for a pure compound, with K = 1 because both phases coincide there.
void PTEnvelop::CheckPure()
{
    if (pureIndex_ < 0) return;
    std::fill(K_.begin(), K_.end(), 1.0);
    AddPoint(EnvelopePoint::kCritical, K_.data(), 0, 0, Tc_, Pc_, 1.0);
    if (Debugging()) {
        std::ostringstream s;
        s << "[CheckPure] Add " << (access_ != nullptr ? access_->GetCompoundName(pureIndex_) : std::string())
          << " critical point, Tc = " << Tc_ << " (K), Pc = " << Pc_ << " (kPa)";
        Debug(s.str());
    }
}
