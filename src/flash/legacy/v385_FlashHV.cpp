/*
 * Solves for the pressure and temperature at which a fluid has the given enthalpy and volume.
 * Flash binds the fluid, Initialize fills the K-values and phase fractions from a PT flash, and
 * RunPasses then drives the iteration through SolvePass. Row j of the K, fraction and zero-count
 * arrays belongs to fluid slot j + 2, so myRefPhase - 2 is the reference row. The Newton loop
 * moves P, T and the other phases' fractions, and hands over to the pressure bisection when it
 * runs late or fails.
 */
#include "flash/legacy/v385_FlashHV.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v385_BasicFlashObject.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashHV, v385_FlashHV::kClassId);

namespace {

constexpr double kAtmosphere = 101.325;

}  // namespace

v385_FlashHV::v385_FlashHV(const FlashCreationContext* context, const std::string& name) : v385_OnCurrent(context, name)
{
    olderKRules_ = true;
}

int v385_FlashHV::NewtonLimit() const { return settings_->iterationLimit; }

int v385_FlashHV::Flash(FlashFluid& fluid, int initFromInput)
{
    int code = BeginRun(fluid, 0);
    if (code != kFlashOk) return code;
    if (debug_) LogFluidState("Initial Condition", initFromInput, fluid);
    BindFluid(fluid);
    code = Initialize(initFromInput);
    if (debug_) {
        Logger::Write("Hspec = " + Num(hSpec_) + ", Vspec = " + Num(vSpec_), logger_, kLogDebug);
        Logger::Write(initFromInput != 0 ? " Init from input" : " Init from internal PT flash", logger_, kLogDebug);
        LogMatrix(logger_, "Initial K-value", kLogDebug, kRow_.data(), np_, n_);
    }
    // Tested only after the debug output, so a failed start still leaves its specifications and
    // K-values in the log.
    if (code != kFlashOk) {
        returnCode_ = code;
        return code;
    }
    startP_ = P_;
    startT_ = T_;
    fluid.myEqmVLPhases = np_;
    code = RunPasses(initFromInput != 0 ? np_ : np_ - 1);
    return FinishFlash(code, fluid);
}

int v385_FlashHV::Initialize(int initFromInput)
{
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    // The specifications must be read first, because the feed's pressure and temperature are
    // overwritten with the start point below.
    const int code = ReadSpecsAndSaveInput();
    if (code != kFlashOk) return code;
    pressureStep_ = kPressureStep;
    P_ = initFromInput != 0 ? feed->Pressure() : kAtmosphere;
    T_ = initFromInput != 0 ? feed->Temperature() : kStandardTemperature;
    if (ptHelper_ == nullptr) return kFlashNeedsUserInit;
    if (feed->Pressure() != P_) feed->SetPressure(P_);
    if (feed->Temperature() != T_) feed->SetTemperature(T_);
    ptHelper_->Flash(fluid, 0);
    if (debug_)
        Logger::Write(PrintFluid(fluid, "Fluid after PT flash initialization.", fluid.PhaseCount() - 1), logger_,
                      kLogDebug);
    fluid.ResetAllCachedValues();
    np_ = fluid.myEqmVLPhases;
    if (CheckPhaseCount() != 0) return kFlashTooManyPhases;
    if (StartSingleCompound()) return kFlashOk;
    const FlashPhase* refPhase = fluid.GetReferencePhase();
    double fMin = 1.0;
    for (int slot = FlashFluid::kFirstLiquid; slot < 2 + m_; ++slot)
        if (const FlashPhase* p = fluid.Phase(slot); p != nullptr && p->Fraction() > 0.0) fMin = std::min(fMin, p->Fraction());
    // The vapour starts with at least this fraction even if the PT flash found none, so its row is
    // not empty at the first iteration. With vapour 0 and one liquid at 1, the floor is 0.0005 and
    // scaling by the sum 1.0005 leaves about 0.0004998.
    const double vapourFloor = fMin < 0.0005 ? 5e-5 : 0.0005;
    const double tol = Settings().compositionTolerance;
    double sum = 0.0;
    for (int j = 0; j < m_; ++j) {
        const size_t u = static_cast<size_t>(j);
        BindPhaseRows(j);
        beta_[u] = 0.0;
        zeroCount_[u] = 0;
        FlashPhase* phase = fluid.Phase(j + 2);
        double* K = kRow_[u];
        double* lnK = lnKRow_[u];
        if (j >= np_ || phase == nullptr || K == nullptr) continue;
        bool trivial = true;
        for (int k = 0; k < n_; ++k) {
            const size_t c = static_cast<size_t>(k);
            // A compound at or below the tolerance gets K = 1 and ln K = 0, so it cannot make a
            // phase look different from the reference.
            if (z_[k] > tol && refPhase != nullptr) {
                const double x = phase->Composition()[c];
                const double xr = refPhase->Composition()[c];
                // A zero mole fraction is replaced by the tolerance to keep the ratio and its
                // logarithm finite: with a tolerance of 1e-10, x = 0 and xr = 0.2 give K = 5e-10.
                K[k] = (x != 0.0 ? x : tol) / (xr != 0.0 ? xr : tol);
                lnK[k] = std::log(K[k]);
            } else {
                K[k] = 1.0;
                lnK[k] = 0.0;
            }
            // Stays true when each ln K is zero, which also holds for the reference against
            // itself; the test below therefore has to leave the reference out.
            if (lnK[k] != 0.0) trivial = false;
        }
        double b = std::clamp(phase->Fraction(), 0.0, 1.0);
        if (j == 0) b = std::max(b, vapourFloor);
        beta_[u] = b;
        sum += b;
        // A liquid no different from the reference takes no part.
        if (trivial && phase->PhaseType() == FlashPhase::kTypeLiquid && j + 2 != fluid.myRefPhase) {
            zeroCount_[u] = kRemoved;
            if (debug_) Logger::Write("Remove phase " + std::to_string(j), logger_, kLogDebug);
        }
    }
    if (sum > 0.0)
        for (int j = 0; j < np_; ++j) beta_[static_cast<size_t>(j)] /= sum;
    return kFlashOk;
}

// Runs the Newton iteration at the current phase count. Each round evaluates the model, tests the
// residuals, solves for the updates, moves P and T, then the fractions and K-values, and last the
// compositions, which need both.
int v385_FlashHV::FlashNPhase()
{
    FlashFluid& fluid = *fluid_;
    np_ = std::min(fluid.myEqmVLPhases, m_);
    int code = kFlashOk;
    for (int j = 0; j < m_; ++j) {
        nAcc_[static_cast<size_t>(j)] = 0;
        lamda_[static_cast<size_t>(j)] = 1.0;
        zeroCount_[static_cast<size_t>(j)] = 0;
    }
    previousP_ = previousT_ = kNotSetValue;
    startP_ = P_;
    startT_ = T_;
    const int N = Settings().iterationLimit;
    bool flipped = false;
    bool bisected = false;
    int iter = 0;
    for (; iter < N; ++iter) {
        if (debug_) LogIterationHead("Iter ", iter, logger_);
        double resv = 0.0;
        double resh = 0.0;
        double resf = 0.0;
        double resk = 0.0;
        double** J = EvaluateIteration(iter, Acceleration::kAlways, resv, resh, resf, resk);
        double* rhs = model_.rhs;
        const int ref = fluid.myRefPhase - 2;
        if (debug_)
            Logger::Write("resk = " + Num(resk) + ", resf = " + Num(resf) + ", resh = " + Num(resh) + ", resv = " + Num(resv),
                          logger_, kLogDebug);
        // After a flip the K and fraction residuals belong to the old point.
        const double reskTest = singleCompound_ != 0 || flipped ? 0.0 : resk;
        const double resfTest = flipped ? 0.0 : resf;
        // The test on iter forces at least one update, so the start point is not accepted as it
        // stands.
        if (reskTest < Settings().secondTolerance && resfTest < 1e-7 && resh < 0.005 && resv < 0.001 && iter > 0) break;
        if (debug_) {
            LogMatrix(logger_, "Jacob", kLogDebug, J, np_ + 1, np_ + 1);
            LogVector("RHS ", np_ + 1, rhs, logger_, kLogDebug);
        }
        double parity = 0.0;
        // The system has one row each for P and T and one for each non-reference phase: three
        // phases give 2 + 2 = 4 rows, which is np_ + 1. The solution replaces the right-hand side.
        if (SolveLUWithLog(lu_, J, np_ + 1, &parity, rhs, logger_) != 0) {
            code = kFlashFailed;
            break;
        }
        const double* delta = rhs;
        if (debug_) LogVector("Updates ", np_ + 1, delta, logger_, kLogDebug);
        // Copied before UpdatePT so that DampFlip gets the point held before this step.
        const double olderP = previousP_;
        const double olderT = previousT_;
        code = UpdatePT(delta[0], delta[1]);
        if (code != kFlashOk) break;
        // One compound: only P and T move.
        if (singleCompound_ != 0) continue;
        const double sumF = UpdateFractionsAndK(delta, ref);
        if (DampFlip(olderP, olderT, false)) {
            flipped = true;
            continue;
        }
        if (iter >= N - 20) {
            // With a limit of 100 the bisection takes over at iteration 80, and its code is final:
            // the bisected flag stops a second run below if it fails.
            code = FlashNPhaseBisection();
            bisected = true;
            break;
        }
        flipped = false;
        SetPhaseFraction(ref, 1.0 - sumF);
        // Brings non-reference fractions that overshoot back to a total of 1: 0.7 and 0.55 sum to
        // 1.25 and become 0.56 and 0.44.
        if (sumF > 1.0)
            for (int j = 0; j < np_; ++j) beta_[static_cast<size_t>(j)] /= sumF;
        if (debug_) LogVector("Updated fr", np_, beta_.data(), logger_, kLogDebug);
        model_.UpdateComp(z_, kRow_.data(), fluid, beta_.data());
        RemoveZeroPhase();
        if (iter > 0) SwitchReferencePhase();
    }
    newtonIterations_ = iter;
    if (debug_) Logger::Write("Iter =" + std::to_string(iter), logger_, kLogDebug);
    // The loop can run out only if the last 20 iterations all left through a continue, for a
    // single compound or a damped flip, since otherwise the bisection has taken over.
    if (iter >= N && code >= 0) code = kFlashIterationLimit;
    if (code < 0 && code != kFlashUnstableAtPhaseLimit && code != kFlashIterationLimit && !bisected)
        code = FlashNPhaseBisection();
    return code;
}

void v385_FlashHV::StorePhases()
{
    StoreResultPhases(true, LiquidMove::kToLatestEmpty, false);
    LumpSimilarPhases(*fluid_, beta_.data(), 0);
}
