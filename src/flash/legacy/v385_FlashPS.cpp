/*
 * Solves for the temperature at which a fluid has the given entropy at fixed pressure. Flash
 * prepares the start and RunPasses calls FlashNPhase, whose loop solves for temperature and phase
 * fractions together and updates the K-values alongside. UpdateT turns the raw temperature
 * correction into a bounded step and can set the PT mark, which makes the loop take the
 * compositions from a PT flash instead of the model. Bracket, step cap, PT mark and previous
 * temperature persist between iterations and are reset at the start of FlashNPhase.
 */
#include "flash/legacy/v385_FlashPS.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v385_BasicFlashObject.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashPS, v385_FlashPS::kClassId);

v385_FlashPS::v385_FlashPS(const FlashCreationContext* context, const std::string& name) : v385_OnCurrent(context, name)
{
    olderKRules_ = true;
}

int v385_FlashPS::Flash(FlashFluid& fluid, int initFromInput)
{
    int code = BeginRun(fluid, 0);
    if (code != kFlashOk) return code;
    BindFluid(fluid);
    if (debug_) Logger::Write("Sspec = " + Num(SSpec()), logger_, kLogDebug);
    code = Initialize(initFromInput);
    if (debug_) {
        Logger::Write(initFromInput != 0 ? "Internal Init" : "Init from internal PT flash", logger_, kLogDebug);
        LogMatrix(logger_, "Initial K-value", kLogDebug, kRow_.data(), np_, n_);
    }
    if (code == kFlashOk) {
        fluid.myEqmVLPhases = np_;
        code = RunPasses(np_);
    }
    // No finishing step: the fluid stays as the iteration left it.
    returnCode_ = code;
    return code;
}

int v385_FlashPS::FlashNPhase()
{
    FlashFluid& fluid = *fluid_;
    const FlashSettings& settings = Settings();
    LocalModel& model = Model();
    // A lower end of 0 and an upper end of kNoUpperBracket mean that no bound is known yet;
    // UpdateT tests for exactly these values.
    SetBracket(0.0, kNoUpperBracket);
    SetPTMark(0);
    np_ = std::min(fluid.myEqmVLPhases, m_);
    for (int j = 0; j < m_; ++j) {
        const size_t u = static_cast<size_t>(j);
        zeroCount_[u] = 0;
        nAcc_[u] = 0;
        ss_[u] = 0.0;
        lamda_[u] = 1.0;
    }
    SetStepCap(kStartStepCap);
    // A negative value switches off the oscillation test in UpdateT for the first step, which has
    // no earlier temperature to compare with.
    prevDegK_ = -1.0;
    const double tol = settings.compositionTolerance;
    const int N = settings.iterationLimit;
    int code = kFlashOk;
    int iter = 0;
    for (; iter < N; ++iter) {
        if (debug_) LogIterationHead("Iter ", iter, logger_);
        const double resS = EvaluateModel();
        double** J = model.km.J;
        double* rhs = model.km.rhs;
        const int ref = fluid.myRefPhase - 2;
        double resf = 0.0;
        double resk = 0.0;
        // Row 0 is the temperature and the non-reference phases follow without a gap, while g has
        // no temperature entry, hence r - 1. With three phases and reference 1, phase 0 uses row 1
        // and g[0], and phase 2 uses row 2 and g[1]. An excluded phase keeps its row, so r
        // advances for it too.
        int r = 1;
        for (int k = 0; k < np_; ++k) {
            if (k == ref) continue;
            const size_t u = static_cast<size_t>(k);
            if (zeroCount_[u] < kExcludeAfter) {
                resf += std::fabs(model.km.g[r - 1]);
                resk += UpdateGFunction(k, iter, model.km.lnK[k], Acceleration::kAlways, singleCompound_);
            } else {
                ExcludePhase(k, r, J, rhs);
            }
            ++r;
        }
        if (debug_) {
            Logger::Write("refIdx = " + std::to_string(ref), logger_, kLogDebug);
            Logger::Write("resk = " + Num(resk) + ", resf = " + Num(resf) + ", resS = " + Num(resS), logger_, kLogDebug);
        }
        if (resk < settings.secondTolerance && resf < 1e-7 && resS < 0.001 && iter >= 1) break;
        double parity = 0.0;
        if (SolveLUWithLog(lu_, J, np_, &parity, rhs, logger_) != 0) {
            code = kFlashFailed;
            break;
        }
        const double* delta = rhs;
        if (debug_) LogVector("delta from LU", np_, delta, logger_, kLogDebug);
        double step[1] = {delta[0]};
        UpdateT(step);
        double sumF = 0.0;
        r = 1;
        for (int k = 0; k < np_; ++k) {
            if (k == ref) continue;
            const size_t u = static_cast<size_t>(k);
            // Fractions are cut off at 0, and an excluded phase is held there whatever its row of
            // the solution says.
            beta_[u] = zeroCount_[u] < kExcludeAfter ? std::max(beta_[u] - delta[r], 0.0) : 0.0;
            sumF += beta_[u];
            UpdatePhaseK(k, model.km.lnK[k], model.km.K0[k]);
            ++r;
        }
        // The reference takes what is left, or nothing: with 0.9 and 0.3 elsewhere it gets 0, and
        // the scaling below turns them into 0.75 and 0.25.
        if (ref >= 0 && ref < np_) beta_[static_cast<size_t>(ref)] = 1.0 - sumF > 0.0 ? 1.0 - sumF : 0.0;
        if (sumF > 1.0)
            for (int k = 0; k < np_; ++k) beta_[static_cast<size_t>(k)] /= sumF;
        if (debug_) LogVector("Updated Fr", np_, beta_.data(), logger_, kLogDebug);
        // A phase holding the whole feed with K near 1 has no model to follow:
        // the PT flash gives its compositions.
        bool fromPT = PTMark() != 0;
        for (int k = 0; k < np_ && !fromPT; ++k) {
            if (beta_[static_cast<size_t>(k)] != 1.0) continue;
            const double* K = kRow_[static_cast<size_t>(k)];
            fromPT = K != nullptr;
            for (int c = 0; c < n_ && fromPT; ++c)
                if (z_[c] > tol && std::fabs(K[c]) > 1.001) fromPT = false;
            break;
        }
        if (fromPT)
            UpdateFromPT(false);
        else
            model.UpdateComp(z_, kRow_.data(), fluid, beta_.data());
        if (iter > 0) {
            for (int k = 0; k < np_; ++k) {
                const size_t u = static_cast<size_t>(k);
                // Counts iterations in a row at zero; one positive fraction clears the count. The
                // first iteration is not counted, so a phase empty from iteration 1 to 4 has a
                // count of 4 and is out of the system from iteration 5.
                zeroCount_[u] = beta_[u] > 0.0 ? 0 : zeroCount_[u] + 1;
                if (debug_)
                    Logger::Write("myZeroF[" + std::to_string(k) + "] = " + std::to_string(zeroCount_[u]), logger_,
                                  kLogDebug);
            }
            SwitchReferencePhase();
        }
    }
    if (iter >= N && code >= 0) code = kFlashIterationLimit;
    return code;
}

// The correction is subtracted, after clipping to the step cap; the result is then kept within the
// settings' temperature range before the bracket is applied.
int v385_FlashPS::UpdateT(double* delta)
{
    const FlashSettings& settings = Settings();
    double cap = StepCap();
    const double low = LowerBracket();
    const double high = UpperBracket();
    const double a = std::clamp(delta[0], -cap, cap);
    const double c = T_;
    double t = std::clamp(c - a, settings.realA, settings.realB);
    // Already on the upper end and still pushing upward, so the model contradicts the bracket. The
    // step goes to the midpoint or, with no lower end, is mirrored: from 400 a wish for 410
    // becomes 390.
    if (c == high && t >= high) {
        SetPTMark(1);
        t = low != 0.0 ? (high + low) / 2.0 : high - std::fabs(t - high);
    } else if (c == low && t <= low) {
        SetPTMark(1);
        t = high != kNoUpperBracket ? (high + low) / 2.0 : low + std::fabs(low - t);
    } else {
        // Stepping past an end from inside goes only halfway to it: from 350 with an upper end of
        // 400, a wish for 420 gives 375.
        if (t > high) t = (high + c) / 2.0;
        if (t < low) t = (c + low) / 2.0;
    }
    // A reversal that lands back beside the temperature before is an
    // oscillation; the step already taken stands.
    if (prevDegK_ > 0.0 && std::fabs(a) > 1.0 && (t - c) * (c - prevDegK_) < 0.0 && std::fabs(t - prevDegK_) < 1.0) {
        cap /= 2.0;
        // Going from 340 to 350 and then back to 340.5 halves the cap, which then limits the
        // following steps.
        SetStepCap(cap);
        if (debug_)
            Logger::Write("Oscillating, reduce max allowable del(T) to " + tov::FormatDefaultDouble(cap), logger_,
                          kLogDebug);
    }
    prevDegK_ = c;
    T_ = t;
    return kFlashOk;
}
