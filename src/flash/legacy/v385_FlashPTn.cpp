/*
 * Solves a pressure-temperature flash with a vapour and two or more allowed liquids, and hands
 * fluids with fewer allowed liquids to a two-phase helper flash. Prepare must have sized the work
 * rows before Flash runs. Flash gets start values from the helper or the caller, then repeats
 * successive substitution, liquid lumping and a stability check until no further phase is asked
 * for. In each substitution pass a mass balance turns K-values into fractions and compositions,
 * and fugacity coefficients then correct ln K. Index 0 is the vapour and 1 the first liquid in the
 * per-phase arrays, and K-values are relative to the fluid's current reference phase.
 */
#include "flash/legacy/v385_FlashPTn.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashPTn.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/v385_FlashPT2.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "foundation/numerics/SafeMath.h"
#include "properties/framework/FlashPkgAccess.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashPTn, v385_FlashPTn::kClassId);

namespace {

constexpr int kNewtonLimit = 100;
// One limit serves three tests of the three-phase solver: the determinant, the residual sum and
// how far the fractions may add up from 1.
constexpr double kNewtonTolerance = 5e-14;
// Largest difference in composition at which a further liquid is merged into the first one.
constexpr double kLumpTolerance = 1e-5;
constexpr double kUserGuessTolerance = 1e-5;
// Two rows go to the two-phase Rachford-Rice solve and the last one holds the K ratio that may be
// passed to that same solve, so the three must not overlap.
constexpr int kScratchRows = 3;

}  // namespace

// The arrays are sized here from the phase limit and not resized later, so Initialise must turn
// away fluids that need more entries. The helper is owned by this object and deleted in the
// destructor.
v385_FlashPTn::v385_FlashPTn(const FlashCreationContext* context, const std::string& name)
    : v385_BasicFlashObject(context, name)
{
    EnsureStabilityTest();
    // One more than the limit, as Initialise counts a vapour on top of the allowed liquids.
    maxPhases_ = FlashOptions().phaseLimit + 1;
    // The three-phase solver addresses three phases whatever the limit.
    const size_t m = static_cast<size_t>(std::max(maxPhases_, 3));
    F_.assign(m, 0.0);
    E_.assign(m, 0.0);
    lambda_.assign(m, 1.0);
    x_.assign(m, nullptr);
    K_.assign(m, nullptr);
    lnK_.assign(m, nullptr);
    g_.assign(m, nullptr);
    lnPhi_.assign(m, nullptr);
    phase_.assign(m, nullptr);
    nAcc_.assign(m, 0);
    helper_ = CreateFlashById(kTwoPhaseClassId, this);
}

v385_FlashPTn::~v385_FlashPTn()
{
    delete helper_;
    FreeDoubleMatrix(rows_);
}

// May be called again: the old rows are freed and the pointers into them cleared before new ones
// are allocated. With no compounds the rows stay null, and Flash then returns kFlashInconsistent.
int v385_FlashPTn::Prepare(FlashPkgAccess* access)
{
    const int result = v385_BasicFlashObject::Prepare(access);
    if (result == 1) {
        FreeDoubleMatrix(rows_);
        std::fill(g_.begin(), g_.end(), nullptr);
        std::fill(lnPhi_.begin(), lnPhi_.end(), nullptr);
        if (n_ > 0) {
            const int phases = static_cast<int>(F_.size());
            // Each phase has two rows, residuals in the even and ln phi in the odd one, followed
            // by the scratch rows. Three phases give 2 * 3 + 3 = 9 rows: 0 to 5 for the phases, 6
            // to 8 for scratch.
            AllocDoubleMatrix(rows_, 2 * phases + kScratchRows, n_);
            for (int i = 0; i < phases; ++i) {
                g_[static_cast<size_t>(i)] = rows_.rows[2 * i];
                lnPhi_[static_cast<size_t>(i)] = rows_.rows[2 * i + 1];
            }
        }
    }
    // The helper is prepared with the same access whatever the base class returned, but the result
    // passed back is this object's own.
    if (helper_ != nullptr) helper_->Prepare(access);
    return result;
}

// Settings are passed on to the helper as well, since it supplies the start values and the
// two-phase results and should work to the same tolerances.
void v385_FlashPTn::CopySettingsTo(const FlashSettings& source)
{
    v385_BasicFlashObject::CopySettingsTo(source);
    if (helper_ != nullptr) helper_->CopySettingsTo(source);
}

void v385_FlashPTn::LetSettingInInnerFlashes(int id, double value)
{
    v385_BasicFlashObject::LetSettingInInnerFlashes(id, value);
    if (helper_ != nullptr) helper_->LetSettingFrom(id, value, settings_);
}

// Runs the whole flash. initFromInput 1 starts from the caller's phases, 0 from the helper's own
// estimate. If a run from the caller's phases fails, the flash is repeated once with 0, through a
// recursive call.
int v385_FlashPTn::Flash(FlashFluid& fluid, int initFromInput)
{
    RecordSpecs(fluid);
    initFlags_ = initFromInput;
    // Only the outermost call saves the input. The retry further down raises depth_, so it can't
    // overwrite that copy with a half-solved fluid.
    if (depth_ == 0) {
        restoreFlag_ = initFromInput == 1 ? 1 : 0;
        SaveInputFluidCopy(fluid);
    }
    myFluid = &fluid;
    if (helper_ == nullptr) {
        returnCode_ = kFlashHelperMissing;
        return returnCode_;
    }
    if (rows_.rows == nullptr || pkgAccess_ == nullptr) {
        returnCode_ = kFlashInconsistent;
        return returnCode_;
    }
    if (debug_) LogFluidState("Initial Condition", initFromInput, fluid);
    int code = kFlashOk;
    // With fewer than two liquids allowed the helper's answer is final, apart from a vapour that
    // is identified as a liquid.
    if (fluid.myMaxLiqPhases < 2) {
        code = helper_->Flash(fluid, initFromInput);
        if (code != kFlashOk && code != kFlashUnstableAtPhaseLimit) return code;
        // A return of 0 means the vapour was turned into liquid, which is reported as unstable at
        // the phase limit.
        if (MoveLiquidLikeVapour() == 0) code = kFlashUnstableAtPhaseLimit;
        return FinishFlash(code, fluid);
    }
    // A single compound skips the multiphase iteration, and the caller's start values are not
    // used.
    if (IsSingleCompound(*fluid.Phase(FlashFluid::kFeed)) == 1) return FinishFlash(helper_->Flash(fluid, 0), fluid);
    code = CheckFluid(fluid, 0, 2, 0, 0);
    if (code != kFlashOk) {
        // A feed of inert solids alone counts as solved, with the fluid left at two vapour-liquid
        // phases.
        if (code == kFlashInertSolidsOnly) {
            fluid.myEqmVLPhases = 2;
            code = kFlashOk;
        }
        return FinishFlash(code, fluid);
    }
    // Initialise may clear this copy when the caller's guess is unusable. The cleared value goes
    // into initFlags_, so the retry at the end runs only if the guess was really used.
    int flag = initFromInput;
    code = Initialise(&flag);
    initFlags_ = flag;
    if (debug_)
        Logger::Write(tov::CFormat("%d FlashPT2 - P = %g, T = %g", runCounter_, myKpa, myDegK) +
                          (flag != 0 ? ", Init from User K-value" : ", Init from internal Wilson's equation"),
                      logger_, kLogDebug);
    // A binary that the helper finds unstable while the first liquid holds over 99 % of it is
    // restarted towards two liquids.
    if (flag == 0 && code == kFlashUnstableAtPhaseLimit &&
        FlashPTn::IsBinaryMixture(pkgAccess_, n_, Settings().compositionTolerance, z_) && F_[1] > 0.99)
        ForceLiquidLiquid();
    // Here kFlashUnstableAtPhaseLimit means that more phases are needed and iteration should go
    // on. Every other code, success included, ends the flash at this point.
    if (code != kFlashUnstableAtPhaseLimit) {
        if (debug_) Logger::Write(tov::CFormat("Quit with return code = %d", code), logger_, kLogDebug);
        return FinishFlash(code, fluid);
    }

    const bool ignoreUnstable = FlashOptions().acceptMinus2 != 0;
    fluid.myEqmVLPhases = np_;
    int m = np_;
    int tries = 0;
    int replace = ignoreUnstable ? 0 : 1;
    // m counts the phases being tried. The branches below that ask for another attempt lower m and
    // raise tries, so the increment at the bottom repeats the same count, and two such attempts
    // end the loop.
    while (m <= maxLiq_ + 1 && tries < 2) {
        code = SuccessiveSubstitution();
        LumpLiquids();
        // The vapour slot is taken off if the fluid has one, even when its fraction is zero.
        const int liquids = np_ - (fluid.Phase(FlashFluid::kVapour) != nullptr ? 1 : 0);
        // With the stability setting off, the check still runs as long as there is room for
        // another liquid.
        const bool allowed = Settings().myCheckStability != 0 || liquids < maxLiq_;
        const bool allPresent = F_[0] > 0.0 && F_[1] > 0.0 && F_[2] > 0.0;
        // When unstable results are accepted, the check is limited to the first attempt, and to
        // the case where one of the first three fractions is zero.
        if ((!ignoreUnstable || (tries == 0 && !allPresent)) && allowed && code == kFlashOk) {
            // The stability check reports through returnCode_, so the local code is stored there
            // before the call and read back after it.
            returnCode_ = code;
            IsStableFluid(fluid, &replace);
            code = returnCode_;
            if (replace == 1) {
                if (debug_) Logger::Write("Liquid phase replaced, try again", logger_, kLogDebug);
                replace = 0;
                --m;
                ++tries;
            } else if (code == kFlashUnstableAtPhaseLimit && dropped_ == 0) {
                if (debug_) Logger::Write("Binary with forced L-L, try again with V-L-L", logger_, kLogDebug);
                --m;
                ++tries;
            } else if (code == kFlashUnstableAtPhaseLimit && !allPresent) {
                if (debug_)
                    Logger::Write("One of the existing phase fraction = 0, try again with V-L-L", logger_, kLogDebug);
                --m;
                ++tries;
            }
            // The check may have changed the number of phases in the fluid; the count is capped at
            // the allowed liquids plus the vapour.
            np_ = std::min(fluid.myEqmVLPhases, maxLiq_ + 1);
        }
        if (code != kFlashUnstableAtPhaseLimit) break;
        ++m;
    }
    // The second run passes 0, which leaves initFlags_ at 0, so the recursion goes one level deep
    // at most.
    if (code != kFlashOk && initFlags_ == 1) {
        if (debug_)
            Logger::Write(tov::CFormat("Using the user initial guess, retCode = %d.  Try again !", code), logger_,
                          kLogDebug);
        ++depth_;
        code = Flash(fluid, 0);
        --depth_;
        if (code != kFlashOk) return FinishFlash(code, fluid);
    }
    if (code == kFlashOk && pkgAccess_->LnFugCoefIsPrimary()) SelectVapourPhase(fluid, 3);
    return FinishFlash(code, fluid);
}

// The arrays hold pointers into the fluid's own phases, so writing x_ or K_ changes the fluid.
// They must be bound again for each fluid, and a missing phase gives null pointers.
void v385_FlashPTn::BindPhases(int count)
{
    for (int i = 0; i < count && i < static_cast<int>(phase_.size()); ++i) {
        const size_t u = static_cast<size_t>(i);
        FlashPhase* phase = myFluid->Phase(i + FlashFluid::kVapour);
        phase_[u] = phase;
        x_[u] = phase != nullptr ? phase->CompositionData() : nullptr;
        K_[u] = phase != nullptr ? phase->K() : nullptr;
        lnK_[u] = phase != nullptr ? phase->LnK() : nullptr;
    }
}

// Checks the fluid, obtains start values and converts them to K-values relative to the first
// liquid. It returns kFlashUnstableAtPhaseLimit when the multiphase iteration has to follow.
int v385_FlashPTn::Initialise(int* initFlag)
{
    FlashFluid& fluid = *myFluid;
    dropped_ = -1;
    newPhaseSlot_ = kNoSlot;
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    myKpa = feed->Pressure();
    myDegK = feed->Temperature();
    z_ = feed->CompositionData();
    fluid.ResetAllCachedValues();
    maxLiq_ = fluid.myMaxLiqPhases;
    const int n = maxLiq_ + 1;
    // The per-phase arrays are sized once: a fluid with more phases is refused.
    if (maxPhases_ < n || fluid.PhaseCount() < n + FlashFluid::kVapour) return kFlashTooManyPhases;
    // Every slot up to the vapour plus the allowed liquids is checked here, because the loops
    // below use the phases without testing for null.
    for (int slot = FlashFluid::kVapour; slot < n + FlashFluid::kVapour; ++slot) {
        const FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr || phase->CompoundCount() != n_ || phase->K() == nullptr) return kFlashInconsistent;
    }
    if (*initFlag == 1) CheckUserGuess(initFlag);
    int code = kFlashOk;
    FlashSettings& helperSettings = helper_->Settings();
    if (*initFlag == 1) {
        code = kFlashUnstableAtPhaseLimit;
        np_ = n;
        const FlashPhase* second = fluid.Phase(4);
        // A guess without a second liquid is in effect a two-phase guess, so the helper refines it
        // first. Otherwise the guess is taken directly with all n phases.
        if (maxLiq_ == 1 || (maxLiq_ == 2 && second != nullptr && second->Fraction() <= 0.0)) {
            code = helper_->Flash(fluid, 1);
            np_ = fluid.myEqmVLPhases;
        } else {
            fluid.myRefPhase = FlashFluid::kFirstLiquid;
            fluid.myEqmVLPhases = n;
        }
    } else {
        // The helper's stability check is switched on for this call, because its verdict decides
        // whether more phases are sought. The user's setting is put back afterwards.
        const int saved = helperSettings.myCheckStability;
        helperSettings.myCheckStability = 1;
        code = helper_->Flash(fluid, 0);
        helperSettings.myCheckStability = saved;
        np_ = fluid.myEqmVLPhases;
    }
    np_ = std::clamp(np_, 0, n);
    BindPhases(n);
    const double tolerance = Settings().compositionTolerance;
    const double* x1 = x_[1];
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const size_t u = static_cast<size_t>(i);
        FlashPhase* phase = phase_[u];
        phase->SetPressure(myKpa);
        phase->SetTemperature(myDegK);
        for (int k = 0; k < n_; ++k) {
            if (z_[k] > tolerance) {
                // K is the mole fraction in this phase over that in the first liquid: 0.6 against
                // 0.2 gives K = 3. The first liquid itself gets K = 1 and ln K = 0.
                lnK_[u][k] = SafeLog(x_[u][k]) - SafeLog(x1[k]);
                K_[u][k] = BoundedExp(lnK_[u][k]);
            } else {
                // With K = 1 a compound that is practically absent adds nothing to the mass
                // balance residuals.
                K_[u][k] = 1.0;
                lnK_[u][k] = 0.0;
            }
        }
        if (code == kFlashUnstableAtPhaseLimit) phase->SetPresentFlag(0);
        // Clamping and then dividing by the sum gives fractions that add up to 1. If all are zero
        // they are left so, which avoids dividing by zero.
        F_[u] = std::clamp(phase->Fraction(), 0.0, 1.0);
        sum += F_[u];
    }
    if (sum > 0.0)
        for (int i = 0; i < n; ++i) F_[static_cast<size_t>(i)] /= sum;
    return code;
}

// Clears the flag if a phase has no usable composition or two phases have the same one. Equal
// phases would give ln K = 0 for every compound, a trivial solution that the iteration can't
// leave.
void v385_FlashPTn::CheckUserGuess(int* initFlag)
{
    const FlashFluid& fluid = *myFluid;
    const double tolerance = Settings().compositionTolerance;
    const int last = FlashFluid::kFirstLiquid + fluid.myMaxLiqPhases;
    for (int s = FlashFluid::kVapour; s < last; ++s) {
        const FlashPhase* phase = fluid.Phase(s);
        if (phase == nullptr) continue;
        const double* x = phase->CompositionData();
        double sum = 0.0;
        // Only compounds present in the feed count, so a composition made up of absent ones is
        // treated as empty.
        for (int k = 0; k < n_; ++k)
            if (z_[k] > tolerance) sum += x[k];
        if (sum < 1e-8) {
            *initFlag = 0;
            return;
        }
        // Comparing with the earlier slots alone covers each pair once. A single compound
        // differing by more than 1e-5 is enough to tell two phases apart.
        for (int t = FlashFluid::kVapour; t < s; ++t) {
            const FlashPhase* earlier = fluid.Phase(t);
            if (earlier == nullptr) continue;
            const double* w = earlier->CompositionData();
            bool same = true;
            for (int k = 0; k < n_ && same; ++k)
                if (z_[k] > tolerance && std::fabs(x[k] - w[k]) > kUserGuessTolerance) same = false;
            if (same) {
                *initFlag = 0;
                return;
            }
        }
    }
}

// Iterates ln K until the squared fugacity residuals, summed over the phases, fall below
// secondTolerance. Each pass solves the mass balance, may change the reference, evaluates ln phi
// and corrects ln K. This order matters, as the residuals need compositions that belong to the
// current K-values.
int v385_FlashPTn::SuccessiveSubstitution()
{
    FlashFluid& fluid = *myFluid;
    np_ = std::clamp(fluid.myEqmVLPhases, 0, maxLiq_ + 1);
    BindPhases(np_);
    const FlashSettings& s = Settings();
    int code = kFlashOk;
    // dropped_ has three states: -1 while phases may vanish and return, -2 when the next phase
    // eliminated stays out, and 0 or more for the phase that is out.
    dropped_ = -1;
    for (int i = 0; i < np_; ++i) {
        nAcc_[static_cast<size_t>(i)] = 0;
        E_[static_cast<size_t>(i)] = 0.0;
        lambda_[static_cast<size_t>(i)] = 1.0;
    }
    const int N = s.iterationLimit;
    const double tolerance = s.compositionTolerance;
    for (int t = 0; t < N; ++t) {
        int r = fluid.myRefPhase - FlashFluid::kVapour;
        if (debug_) Logger::Write(tov::CFormat("iter %d; reference Phase = %d", t, r), logger_, kLogDebug);
        // In the second half of the iterations an eliminated phase is dropped for good, which
        // stops a phase from coming and going until the limit. With N = 100 this starts at t = 51.
        if (dropped_ == -1 && t > N / 2) dropped_ = -2;
        SolveMassBalance();
        if (debug_) Logger::Write(tov::CFormat("Permanently drop phase %d", dropped_), logger_, kLogDebug);
        // The first pass keeps the given reference. Once a phase is dropped the reference is
        // fixed, unless it is the dropped phase itself.
        if (t > 0 && (dropped_ < 0 || dropped_ == r)) {
            SwitchReferencePhase();
            r = fluid.myRefPhase - FlashFluid::kVapour;
        }
        if (r < 0 || r >= np_) return kFlashFailed;
        for (int i = 0; i < np_; ++i) {
            const size_t u = static_cast<size_t>(i);
            FlashPhase* phase = phase_[u];
            // The slot decides which root is requested: index 0 is evaluated as vapour and the
            // others as liquid.
            const int type = i == 0 ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid;
            const double* lnPhi =
                pkgAccess_->CalcLnFugCoef(type, phase->ResultCache(), myKpa, myDegK, phase->Configuration(), x_[u]);
            if (lnPhi == nullptr) return kFlashFailed;
            std::copy(lnPhi, lnPhi + n_, lnPhi_[u]);
        }
        if (debug_) {
            LogVector("PhaseFrac", np_, F_.data(), logger_, kLogDebug);
            for (int i = 0; i < np_; ++i) {
                LogVector("Composition", n_, x_[static_cast<size_t>(i)], logger_, kLogDebug);
                LogVector(" lnPhi", n_, lnPhi_[static_cast<size_t>(i)], logger_, kLogDebug);
            }
        }
        double C = 0.0;
        const double* phiR = lnPhi_[static_cast<size_t>(r)];
        for (int i = 0; i < np_; ++i) {
            if (i == r) continue;
            const size_t u = static_cast<size_t>(i);
            // The previous squared residual is kept before the reset, since the acceleration
            // factor needs it.
            const double p = E_[u];
            E_[u] = 0.0;
            if (t >= s.countA) {
                // The counter gives a cycle of accelerated steps with one plain step. With countB
                // = 3 it runs 1, 2, 0, so two steps are accelerated and the third is plain.
                ++nAcc_[u];
                if (nAcc_[u] == s.countB) nAcc_[u] = 0;
            }
            const bool accelerated = nAcc_[u] > 0;
            double d = 0.0;
            double* g = g_[u];
            for (int k = 0; k < n_; ++k) {
                if (z_[k] > tolerance) {
                    // The residual is zero when the compound has equal fugacity in this phase and
                    // the reference, that is when ln K equals the reference's ln phi minus this
                    // phase's.
                    const double q = lnK_[u][k] + lnPhi_[u][k] - phiR[k];
                    // g still holds the residual of the previous pass here, so d must be updated
                    // before g is overwritten.
                    if (accelerated) d -= g[k] * (q - g[k]);
                    g[k] = q;
                    E_[u] += q * q;
                } else {
                    g[k] = 0.0;
                }
            }
            // A dropped phase can't reach equal fugacity, so its residual must not hold up
            // convergence.
            if (i != dropped_) C += E_[u];
            if (debug_)
                Logger::Write(tov::CFormat("phase error = %g, cumulated error = %g", E_[u], C), logger_, kLogDebug);
            if (accelerated) {
                // The factor estimates how far the plain steps would still go. If a residual falls
                // from 0.2 to 0.1, p = 0.04 and d = 0.2 * 0.1 = 0.02, so a factor of 1 becomes 2
                // and the step, before limiting, is 0.2.
                lambda_[u] = d == 0.0 ? 1.0 : lambda_[u] * p / d;
                if (lambda_[u] < 0.0) {
                    if (debug_)
                        Logger::Write(tov::CFormat("Lamda of phase %d, is negative = %g, reset flash", i, lambda_[u]),
                                      logger_, kLogDebug);
                    // A negative factor would move ln K the wrong way. Starting from -1 the
                    // counter reaches 0 in the next pass, which makes that step a plain one.
                    nAcc_[u] = -1;
                    lambda_[u] = 1.0;
                }
            } else {
                lambda_[u] = 1.0;
            }
            const double step = s.StepLimit(FlashSettings::StepCount(E_[u]), lambda_[u], n_, g);
            for (int k = 0; k < n_; ++k) {
                lnK_[u][k] -= step * g[k];
                K_[u][k] = BoundedExp(lnK_[u][k]);
            }
            if (debug_) {
                Logger::Write(tov::CFormat("lamda = %g, nAcc = %d, effective lamda = %g", lambda_[u], nAcc_[u], step),
                              logger_, kLogDebug);
                LogVector("Updated K", n_, K_[u], logger_, kLogDebug);
            }
        }
        if (C < s.secondTolerance) return kFlashOk;
    }
    if (code >= 0) code = kFlashIterationLimit;
    return code;
}

// Phase a is the reference and b the phase whose compositions are K times those of a. F_[b] goes
// in as the start value and comes out as the result; the caller has to set F_[a] to the remainder.
void v385_FlashPTn::SolveTwoPhase(int a, int b, const double* K)
{
    double* w1 = rows_.rows[rows_.nrows - kScratchRows];
    double* w2 = rows_.rows[rows_.nrows - kScratchRows + 1];
    v385_SolveRachfordRice(F_[static_cast<size_t>(b)], n_, z_, K, x_[static_cast<size_t>(a)],
                           x_[static_cast<size_t>(b)], w1, w2, logger_);
}

// Picks the solver by the number of phases, with a permanently dropped phase taking precedence.
// For counts other than two or three, fractions and compositions stay as they are.
int v385_FlashPTn::SolveMassBalance()
{
    if (dropped_ >= 0) {
        SolveBalanceWithDroppedPhase();
        return 1;
    }
    if (np_ == 2) {
        SolveTwoPhase(1, 0, K_[0]);
        F_[1] = 1.0 - F_[0];
        return 1;
    }
    if (np_ == 3) return SolveThreePhaseBalance();
    return 1;
}

// Shortens the common Newton scale so that F stays between 0 and 1, and records in tag which bound
// was responsible. For F = 0.2 and dF = -0.5 zero is reached at 0.4, halved to 0.2, so F becomes
// 0.1.
void v385_FlashPTn::LimitNewtonStep(double F, double dF, int tagZero, int tagOne, double& scale, int& tag)
{
    if (dF == 0.0) return;
    // Halfway to a zero fraction; exactly onto 1.
    double u = -F / dF;
    if (u < 1.0) u *= 0.5;
    if (u > 0.0 && u < scale) {
        scale = u;
        tag = tagZero;
    }
    const double w = (1.0 - F) / dF;
    if (w > 0.0 && w < scale) {
        scale = w;
        tag = tagOne;
    }
}

// Solves for the two non-reference fractions by Newton's method, with the reference taking the
// rest. A phase pushed below zero is eliminated and the other two are solved as a pair, yet all
// three compositions are written at the end. Returns 0 when the iteration count reaches the limit.
int v385_FlashPTn::SolveThreePhaseBalance()
{
    const int refSlot = myFluid->myRefPhase;
    int b = 0;
    int c = 1;
    int ref = 2;
    if (refSlot == FlashFluid::kVapour) {
        b = 1;
        c = 2;
        ref = 0;
    } else if (refSlot == FlashFluid::kFirstLiquid) {
        b = 0;
        c = 2;
        ref = 1;
    }
    const double* K1 = K_[static_cast<size_t>(b)];
    const double* K2 = K_[static_cast<size_t>(c)];
    double& Fb = F_[static_cast<size_t>(b)];
    double& Fc = F_[static_cast<size_t>(c)];
    double& Fr = F_[static_cast<size_t>(ref)];
    if (debug_) {
        Logger::Write(tov::CFormat("b = %d, c = %d, reference = %d", b, c, ref), logger_, kLogDebug);
        LogVector("--K1", n_, K1, logger_, kLogDebug);
        LogVector("--K2", n_, K2, logger_, kLogDebug);
    }
    Fr = std::clamp(1.0 - Fb - Fc, 0.0, 1.0);
    if (AreKValuesTrivial(0.01, n_, K1) != 0 || AreKValuesTrivial(0.01, n_, K2) != 0) {
        // A phase whose K-values are all near 1 is the reference again: drop it.
        const bool first = AreKValuesTrivial(0.01, n_, K1) != 0;
        const int gone = first ? b : c;
        const int kept = first ? c : b;
        if (debug_) Logger::Write(tov::CFormat("K1 = 1, Eliminate phase %d", gone), logger_, kLogDebug);
        F_[static_cast<size_t>(gone)] = 0.0;
        SolveTwoPhase(ref, kept, K_[static_cast<size_t>(kept)]);
        Fr = 1.0 - F_[static_cast<size_t>(kept)];
        // Elimination becomes permanent only in state -2; before that the phase may return in a
        // later pass.
        if (dropped_ == -2) dropped_ = gone;
        return 1;
    }
    int i = 0;
    int shortSteps = 0;
    double g1 = 0.0;
    double g2 = 0.0;
    for (;; ++i) {
        if (debug_) {
            Logger::Write(tov::CFormat("iter %d", i), logger_, kLogDebug);
            LogVector("Fr", 3, F_.data(), logger_, kLogDebug);
        }
        g1 = g2 = 0.0;
        double H11 = 0.0;
        double H12 = 0.0;
        double H22 = 0.0;
        bool numericalError = false;
        for (int k = 0; k < n_; ++k) {
            if (!(z_[k] > 0.0)) continue;
            // The feed divided by D is the composition of the reference phase. Both residuals
            // vanish when each phase's composition has the same sum as the reference's.
            const double D = Fb * K1[k] + Fr + Fc * K2[k];
            if (D == 0.0) {
                numericalError = true;
                break;
            }
            const double a = (K1[k] - 1.0) / D;
            const double e = (K2[k] - 1.0) / D;
            g1 += z_[k] * a;
            g2 += z_[k] * e;
            // The second derivatives form a symmetric matrix, so three sums are enough.
            H11 -= z_[k] * a * a;
            H12 -= z_[k] * a * e;
            H22 -= z_[k] * e * e;
        }
        if (numericalError) {
            if (debug_) Logger::Write("numerical error", logger_, kLogDebug);
            break;
        }
        const double det = H11 * H22 - H12 * H12;
        if (debug_)
            Logger::Write(tov::CFormat("g1=%g, g2=%g, detm=%g, dG1/dF1=%g, dG1/dF2=%g, dG2/dF2=%g", g1, g2, det, H11,
                                       H12, H22),
                          logger_, kLogDebug);
        // The determinant vanishes when the two K sets are proportional in K - 1, for example when
        // they are equal, and the Newton step is then undefined.
        if (std::fabs(det) < kNewtonTolerance) break;
        const double dF1 = -(g1 * H22 - g2 * H12) / det;
        const double dF2 = -(g2 * H11 - g1 * H12) / det;
        if (debug_) Logger::Write(tov::CFormat("df1=%g, df2%g", dF1, dF2), logger_, kLogDebug);
        // A fraction already at zero whose step is still negative shows that the phase doesn't
        // want to form.
        if (Fb == 0.0 && dF1 < 0.0) {
            if (debug_) Logger::Write(tov::CFormat("Eliminate phase %d", b), logger_, kLogDebug);
            SolveTwoPhase(ref, c, K2);
            Fr = 1.0 - Fc;
            if (dropped_ == -2) dropped_ = b;
            break;
        }
        if (Fc == 0.0 && dF2 < 0.0) {
            if (debug_) Logger::Write(tov::CFormat("Eliminate phase %d", c), logger_, kLogDebug);
            SolveTwoPhase(ref, b, K1);
            Fr = 1.0 - Fb;
            if (dropped_ == -2) dropped_ = c;
            break;
        }
        if (Fr == 0.0 && dF1 + dF2 > 0.0) {
            if (debug_) Logger::Write(tov::CFormat("Eliminate phase %d", ref), logger_, kLogDebug);
            double* ratio = rows_.rows[rows_.nrows - 1];
            // With the old reference gone, b takes its place, and dividing the two K sets gives c
            // relative to b. K2 = 6 and K1 = 2 give 3.
            for (int k = 0; k < n_; ++k) ratio[k] = K2[k] / K1[k];
            SolveTwoPhase(b, c, ratio);
            Fb = 1.0 - Fc;
            if (dropped_ == -2) dropped_ = ref;
            break;
        }
        // One scale is used for all three fractions, so their changes cancel and the sum is kept.
        double scale = 1.0;
        int tag = 0;
        LimitNewtonStep(Fb, dF1, 1, 2, scale, tag);
        LimitNewtonStep(Fc, dF2, 3, 4, scale, tag);
        LimitNewtonStep(Fr, -(dF1 + dF2), 5, 6, scale, tag);
        Fb += scale * dF1;
        Fc += scale * dF2;
        Fr -= scale * (dF1 + dF2);
        shortSteps = scale >= 1.0 ? 0 : shortSteps + 1;
        if (debug_)
            Logger::Write(tov::CFormat("tag=%d, scale=%g, df1=%g, df2=%g", tag, scale, dF1, dF2), logger_, kLogDebug);
        // Halving alone never reaches zero: 0.2 halved eleven times is still about 0.0001. After
        // more than ten shortened steps in a row the limiting fraction is set onto its bound,
        // where the elimination tests can act on it.
        if (shortSteps > 10) {
            switch (tag) {
            case 1: Fb = 0.0; break;
            case 2: Fb = 1.0; break;
            case 3: Fc = 0.0; break;
            case 4: Fc = 1.0; break;
            case 5: Fr = 0.0; break;
            case 6: Fr = 1.0; break;
            default: break;
            }
        }
        if (std::fabs(g1) + std::fabs(g2) < kNewtonTolerance || i + 1 >= kNewtonLimit) {
            ++i;
            break;
        }
    }
    // Setting a fraction onto its bound may disturb the sum, so it is restored before the
    // compositions are computed.
    const double sum = F_[0] + F_[1] + F_[2];
    if (std::fabs(sum - 1.0) > kNewtonTolerance)
        for (int j = 0; j < 3; ++j) F_[static_cast<size_t>(j)] /= sum;
    double* xr = x_[static_cast<size_t>(ref)];
    double* xb = x_[static_cast<size_t>(b)];
    double* xc = x_[static_cast<size_t>(c)];
    // A phase with zero fraction also gets a composition, K times the reference's, so its
    // fugacities can still be evaluated in the next pass.
    for (int k = 0; k < n_; ++k) {
        const double D = (K2[k] - 1.0) * Fc + (K1[k] - 1.0) * Fb + 1.0;
        if (std::fabs(D) >= 1e-100) {
            xr[k] = z_[k] / D;
            xb[k] = K1[k] * xr[k];
            xc[k] = K2[k] * xr[k];
        } else {
            xb[k] = 0.0;
            xc[k] = 0.0;
        }
    }
    NormaliseSum(xr, n_);
    NormaliseSum(xb, n_);
    NormaliseSum(xc, n_);
    if (debug_)
        Logger::Write(tov::CFormat("3-phase mass balance : iter = %d, g1 = %g, g2=%g, %g %g %g", i, g1, g2, F_[0],
                                   F_[1], F_[2]),
                      logger_, kLogDebug);
    return i < kNewtonLimit ? 1 : 0;
}

// Solves the two phases that are left as a pair, with a as the reference where it is one of them.
// With the vapour dropped and the first liquid as reference, a = 1 and b = 2.
void v385_FlashPTn::SolveBalanceWithDroppedPhase()
{
    const int d = dropped_;
    const bool refIsLiquid = myFluid->myRefPhase == FlashFluid::kFirstLiquid;
    const bool refIsVapour = myFluid->myRefPhase == FlashFluid::kVapour;
    int a = 0;
    int b = 1;
    if (d == 0) {
        a = refIsLiquid ? 1 : 2;
        b = refIsLiquid ? 2 : 1;
    } else if (d == 1) {
        a = refIsVapour ? 0 : 2;
        b = refIsVapour ? 2 : 0;
    } else if (d == 2) {
        a = refIsLiquid ? 1 : 0;
        b = refIsLiquid ? 0 : 1;
    } else {
        return;
    }
    SolveTwoPhase(a, b, K_[static_cast<size_t>(b)]);
    F_[static_cast<size_t>(d)] = 0.0;
    F_[static_cast<size_t>(a)] = 1.0 - F_[static_cast<size_t>(b)];
    double* xd = x_[static_cast<size_t>(d)];
    const double* xa = x_[static_cast<size_t>(a)];
    const double* Kd = K_[static_cast<size_t>(d)];
    if (xd != nullptr) {
        // The dropped phase keeps a trial composition, because the substitution still evaluates
        // its fugacity coefficients.
        for (int k = 0; k < n_; ++k) xd[k] = Kd[k] * xa[k];
        NormaliseSum(xd, n_);
    }
    if (debug_)
        Logger::Write(tov::CFormat("2-phase mass balance : frY, frX, frQ = %g %g %g", F_[0], F_[1], F_[2]), logger_,
                      kLogDebug);
}

// Moves the reference to the liquid with the lowest composition index once the current one reaches
// 1. The vapour is not a candidate, as the search starts at index 1.
void v385_FlashPTn::SwitchReferencePhase()
{
    const int r = myFluid->myRefPhase - FlashFluid::kVapour;
    if (r < 0 || r >= np_ || np_ < 2) return;
    const double ciR = CompositionIndex(x_[static_cast<size_t>(r)], F_[static_cast<size_t>(r)]);
    if (debug_)
        Logger::Write(tov::CFormat("CompositionIndex for ref phase %d = %g (fraction = %g)", r, ciR,
                                   F_[static_cast<size_t>(r)]),
                      logger_, kLogDebug);
    if (ciR < 1.0) return;
    int m = r;
    double best = 0.0;
    for (int i = 1; i < np_; ++i) {
        if (i == r || i == dropped_) continue;
        const double ci = CompositionIndex(x_[static_cast<size_t>(i)], F_[static_cast<size_t>(i)]);
        if (debug_) Logger::Write(tov::CFormat("CompositionIndex for phase %d = %g", i, ci), logger_, kLogDebug);
        // m == r means that no candidate has been found yet, so the first one is taken whatever
        // its index.
        if (m == r || ci < best) {
            m = i;
            best = ci;
        }
    }
    if (m == r) return;
    if (debug_)
        Logger::Write(tov::CFormat("switch reference phase from phase %d to %d, Fr-ref = %g", r, m,
                                   F_[static_cast<size_t>(r)]),
                      logger_, kLogDebug);
    myFluid->myRefPhase = m + FlashFluid::kVapour;
    const size_t um = static_cast<size_t>(m);
    for (int j = 0; j < np_; ++j) {
        if (j == m) continue;
        const size_t u = static_cast<size_t>(j);
        // The stored residuals refer to the old reference and can't feed the acceleration, so the
        // next counted step is a plain one.
        nAcc_[u] = -1;
        for (int k = 0; k < n_; ++k) {
            // Dividing by the new reference's K changes the base of every set. With 6 for a phase
            // and 2 for the new reference the result is 3, and the old reference goes from 1 to
            // 0.5.
            K_[u][k] /= K_[um][k];
            lnK_[u][k] -= lnK_[um][k];
        }
    }
    // This has to come last, since the loop above divides by these values.
    for (int k = 0; k < n_; ++k) {
        K_[um][k] = 1.0;
        lnK_[um][k] = 0.0;
    }
}

// Merges further liquids that match the first one and writes fractions and presence to the fluid.
// Fractions of 0.3, 0.4 and 0.3 with equal liquids become 0.3, 0.7 and 0, so the total is
// unchanged.
void v385_FlashPTn::LumpLiquids()
{
    FlashFluid& fluid = *myFluid;
    fluid.Phase(FlashFluid::kFeed)->SetPresentFlag(1);
    FlashPhase* target = fluid.Phase(FlashFluid::kFirstLiquid);
    int last = FlashFluid::kVapour;
    for (int s = FlashFluid::kVapour; s < fluid.PhaseCount(); ++s)
        if (fluid.Phase(s) != nullptr) last = s;
    for (int s = FlashFluid::kVapour; s <= last; ++s) {
        FlashPhase* phase = fluid.Phase(s);
        if (phase == nullptr) continue;
        const int i = s - FlashFluid::kVapour;
        if (i < np_) {
            const size_t u = static_cast<size_t>(i);
            if (s > FlashFluid::kFirstLiquid && target != nullptr && F_[u] > 0.0 &&
                CompositionsWithin(kLumpTolerance, n_, phase->CompositionData(), target->CompositionData()) != 0) {
                F_[1] += F_[u];
                // The first liquid's slot was already written earlier in this loop, so its
                // fraction has to be set again.
                target->SetFraction(F_[1]);
                target->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
                F_[u] = 0.0;
                if (debug_) Logger::Write(tov::CFormat("lump phases %d and %d", 1, i), logger_, kLogDebug);
            }
            phase->SetFraction(F_[u]);
            phase->SetPresentFlag(1);
        } else {
            // Slots beyond the current phase count are emptied so that no fraction from an earlier
            // attempt remains.
            phase->SetFraction(0.0);
            phase->SetPresentFlag(0);
        }
        phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    }
}

// Returns 0 if a vapour identified as liquid was moved into the liquid slot, and 1 if nothing
// changed.
int v385_FlashPTn::MoveLiquidLikeVapour()
{
    FlashFluid& fluid = *myFluid;
    FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    FlashPhase* liquid = fluid.Phase(FlashFluid::kFirstLiquid);
    if (!pkgAccess_->LnFugCoefIsPrimary() || vapour == nullptr || liquid == nullptr || !(vapour->Fraction() > 0.0) ||
        pkgAccess_->IdentifyPhaseLegacy(*vapour, vapour->PhaseType()) != FlashPkgAccess::kIdentifiedLiquid)
        return 1;
    vapour->SetFraction(0.0);
    vapour->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    // The liquid takes the whole feed, in amount and composition, so its computed properties no
    // longer apply and are reset below.
    liquid->SetFraction(1.0);
    liquid->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (liquid->CompoundCount() == feed->CompoundCount())
        std::copy(feed->Composition().begin(), feed->Composition().end(), liquid->Composition().begin());
    liquid->ResetCachedValues(CachedPropValue::kComputed);
    return 0;
}

void v385_FlashPTn::ForceLiquidLiquid()
{
    // Marks the vapour as dropped, but the substitution clears the mark when
    // it starts, so a forced liquid-liquid start iterates all phases. Kept:
    // results of this generation must match the older ones.
    dropped_ = 0;
    // With two phases the helper is run again from the K-values already in the fluid instead of
    // Wilson's. With another count only the reference is moved to the first liquid.
    if (np_ == 2)
        helper_->Flash(*myFluid, 1);
    else
        myFluid->myRefPhase = FlashFluid::kFirstLiquid;
}
