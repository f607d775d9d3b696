/*
 * Supplies the shared steps of flashes that iterate on phase K-values, from binding a fluid to
 * storing the solved phases. RunPasses alternates SolvePass and StorePass with a stability test,
 * and takes an added phase into the next pass. Within an iteration UpdateGFunction must precede
 * UpdatePhaseK, because it leaves the residuals and the step factor lamda_ that the update
 * applies. Model phase j is fluid slot j + 2, and the per-phase arrays share index j with room for
 * m_ phases. The K and ln K rows are borrowed from the fluid's phases, so they must be bound
 * before use.
 */
#include "flash/LocalModelFlash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "flash/FlashSettings.h"
#include "foundation/BoundedExp.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/FlashProcessOptions.h"

LocalModelFlash::LocalModelFlash(const FlashCreationContext* context, const std::string& name)
    : BasicFlashObject(context, name)
{
    // The limit comes first because every array below is sized from it.
    m_ = PhaseLimitFromOptions();
    const size_t m = static_cast<size_t>(m_);
    beta_.assign(m, 0.0);
    kRow_.assign(m, nullptr);
    lnKRow_.assign(m, nullptr);
    gRow_.assign(m, nullptr);
    ss_.assign(m, 0.0);
    lamda_.assign(m, 1.0);
    nAcc_.assign(m, 0);
    zeroCount_.assign(m, 0);
    AllocateNewton();
    EnsureStabilityTest();
    runCounter_ = 0;
}

LocalModelFlash::~LocalModelFlash() { FreeWorkArrays(); }

int LocalModelFlash::PhaseLimitFromOptions()
{
    // One more than the option, which is itself raised to at least 1: an option of 3 gives 4, and
    // 0 gives 2.
    return std::max(FlashOptions().phaseLimit, 1) + 1;
}

void LocalModelFlash::AllocateNewton()
{
    const size_t rows = static_cast<size_t>(m_ + 1);
    const size_t cols = static_cast<size_t>(m_ + 2);
    backupBlock_.assign(rows * cols, 0.0);
    backupRow_.assign(rows, nullptr);
    // The rows point into the single block, so resizing backupBlock_ requires binding them again.
    for (size_t i = 0; i < rows; ++i) backupRow_[i] = backupBlock_.data() + i * cols;
    backupRhs_.assign(rows, 0.0);
    delta_.assign(rows, 0.0);
    EnsureLUWorkspace(m_ + 1, lu_);
}

void LocalModelFlash::FreeWorkArrays()
{
    FreeLUWorkspace(lu_);
    gBlock_.clear();
    // The row pointers are nulled together with the block they pointed into; UpdateGFunction skips
    // its loop for a null row.
    std::fill(gRow_.begin(), gRow_.end(), nullptr);
}

int LocalModelFlash::Prepare(FlashPkgAccess* access)
{
    const int result = BasicFlashObject::Prepare(access);
    if (result == 1) {
        // At least one element per row keeps the block non-empty when there are no compounds. With
        // n_ = 5, phase 2 starts at element 10.
        const size_t n = static_cast<size_t>(std::max(n_, 1));
        gBlock_.assign(static_cast<size_t>(m_) * n, 0.0);
        for (int j = 0; j < m_; ++j) gRow_[static_cast<size_t>(j)] = gBlock_.data() + static_cast<size_t>(j) * n;
        // Requested again because FreeWorkArrays may have released the workspace since
        // construction.
        EnsureLUWorkspace(m_ + 1, lu_);
    }
    return result;
}

void LocalModelFlash::BindFluid(FlashFluid& fluid)
{
    // The fluid and its feed composition are borrowed, so the fluid must outlive the run. Without
    // a feed z_ is null, and without a solid the solid fraction is 0.
    fluid_ = &fluid;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    z_ = feed != nullptr ? feed->CompositionData() : nullptr;
    FlashPhase* solid = fluid.Phase(FlashFluid::kSolid);
    betaS_ = solid != nullptr ? solid->Fraction() : 0.0;
}

int LocalModelFlash::CheckPhaseCount()
{
    if (np_ > m_) {
        returnCode_ = kFlashTooManyPhases;
        return kFlashTooManyPhases;
    }
    return 0;
}

int LocalModelFlash::BeginRun(FlashFluid& fluid, int checkP)
{
    RecordSpecs(fluid);
    const int code = CheckFluid(fluid, 0, 1, checkP, 0);
    if (code == kFlashInertSolidsOnly) fluid.myEqmVLPhases = 2;
    returnCode_ = code;
    return code;
}

int LocalModelFlash::RunPasses(int firstPass)
{
    FlashFluid& fluid = *fluid_;
    // Two liquid slots give last = 3, so a run starting at pass 1 solves at most three times.
    const int last = fluid.LiquidSlotCount() + 1;
    int code = kFlashOk;
    for (int i = firstPass; i <= last; ++i) {
        code = SolvePass();
        StorePass();
        // The last pass is not tested, because no further pass could take up an added phase.
        if (code == kFlashOk && i < last && Settings().myCheckStability != 0) {
            // The stability test reports through returnCode_, so the pass's code is stored there
            // before the call and read back after it.
            returnCode_ = code;
            int replace = 0;
            IsStableFluid(fluid, replace);
            code = returnCode_;
        }
        // Only this code asks for another pass. If it is still set after the last one, the loop
        // ends and the caller receives it.
        if (code != kFlashUnstableAtPhaseLimit) break;
        JoinAddedPhase();
    }
    return code;
}

void LocalModelFlash::JoinAddedPhase()
{
    // The count is capped at m_ because the per-phase arrays hold no more entries.
    np_ = std::min(fluid_->myEqmVLPhases, m_);
    for (int j = 0; j < np_; ++j) {
        // Rows must be bound before KFromCompositions writes through them.
        BindPhaseRows(j);
        const FlashPhase* phase = fluid_->Phase(j + 2);
        beta_[static_cast<size_t>(j)] = phase != nullptr ? std::clamp(phase->Fraction(), 0.0, 1.0) : 0.0;
    }
    KFromCompositions();
}

void LocalModelFlash::BindPhaseRows(int j)
{
    FlashPhase* phase = fluid_ != nullptr ? fluid_->Phase(j + 2) : nullptr;
    // K arrays are created on first need. A slot without a phase leaves null rows, which the
    // update routines test for.
    if (phase != nullptr && !phase->HasKArrays()) phase->SetKArrays(1);
    kRow_[static_cast<size_t>(j)] = phase != nullptr ? phase->K() : nullptr;
    lnKRow_[static_cast<size_t>(j)] = phase != nullptr ? phase->LnK() : nullptr;
}

// Computes g = ln K - model ln K for phase j, which vanishes at convergence, and returns its sum
// of squares. It also chooses lamda_, the factor by which UpdatePhaseK scales the step.
double LocalModelFlash::UpdateGFunction(int j, int iter, const double* modelLnK, Acceleration rule,
                                        int singleCompound)
{
    const size_t u = static_cast<size_t>(j);
    const FlashSettings& s = Settings();
    // The previous sum of squares is the numerator of the new factor, so it is saved before being
    // cleared.
    const double ssOld = ss_[u];
    ss_[u] = 0.0;
    if (rule != Acceleration::kNever && singleCompound == 0 && iter >= s.countA) {
        // From iteration countA on, the counter cycles: with countB = 4 it runs 1, 2, 3, 0, and
        // the 0 gives one plain step. A value of -1 becomes 0 here, which also forces a plain
        // step.
        nAcc_[u] += 1;
        if (nAcc_[u] == s.countB) nAcc_[u] = 0;
    }
    const bool accelerate = rule != Acceleration::kNever && nAcc_[u] > 0;
    double e = 0.0;
    double* G = gRow_[u];
    const double* lnK = lnKRow_[u];
    const double tol = s.compositionTolerance;
    const bool removed = zeroCount_[u] == kRemoved;
    for (int k = 0; k < n_; ++k) {
        if (G == nullptr) break;
        if (!removed && lnK != nullptr && z_[k] > tol) {
            const double gNew = lnK[k] - modelLnK[k];
            // Needs the old G[k], so it must come before the overwrite.
            if (accelerate) e -= G[k] * (gNew - G[k]);
            G[k] = gNew;
            ss_[u] += gNew * gNew;
        } else {
            G[k] = 0.0;
        }
    }
    const double damping = FlashOptions().dampingFactor;
    // A positive damping option takes precedence over the computed factor.
    if (rule == Acceleration::kDamped && damping > 0.0) {
        lamda_[u] = damping;
    } else if (accelerate && e != 0.0) {
        // For one compound with old g = 0.4, new g = 0.1 and lamda 1, e = 0.4 * 0.3 = 0.12 and the
        // factor is 0.16 / 0.12 = 1.33. That matches the full sum of steps shrinking by 1/4 each
        // time. An e of 0 never reaches this division.
        lamda_[u] = ssOld / e * lamda_[u];
        if (lamda_[u] <= 0.0) {
            if (debug_)
                Logger::Write("**negative lamda, reset to 1.0, (factor1 = " + std::to_string(ssOld) +
                                  ", factor2 = " + std::to_string(e),
                              logger_, kLogDebug);
            // Besides resetting the factor, this makes the next iteration a plain step too.
            nAcc_[u] = -1;
            lamda_[u] = 1.0;
        }
    } else {
        lamda_[u] = 1.0;
    }
    return ss_[u];
}

void LocalModelFlash::UpdatePhaseK(int j, const double* modelLnK, const double* modelK0)
{
    const size_t u = static_cast<size_t>(j);
    double* lnK = lnKRow_[u];
    double* K = kRow_[u];
    if (lnK == nullptr || K == nullptr) return;
    const double tol = Settings().compositionTolerance;
    const FlashProcessOptions& o = FlashOptions();
    if (lamda_[u] != 1.0) {
        const double* G = gRow_[u];
        // The older rules take no cap from the largest update.
        const double step = Settings().StepLimit(FlashSettings::StepCount(ss_[u]), lamda_[u],
                                                 olderKRules_ ? 0 : n_, olderKRules_ ? nullptr : G);
        for (int k = 0; k < n_; ++k) {
            if (z_[k] > tol) {
                lnK[k] -= step * G[k];
                K[k] = olderKRules_ ? BoundedExp(lnK[k]) : ClampedBoundedExp(lnK[k], o.clampStart, o.clampLimit);
            } else {
                // Compounds at or below the composition tolerance get the neutral K = 1, so they
                // favour no phase.
                lnK[k] = 0.0;
                K[k] = 1.0;
            }
        }
        if (debug_)
            Logger::Write("lamda = " + std::to_string(lamda_[u]) + ", nAcc = " + std::to_string(nAcc_[u]) +
                              ", effective lamda = " + std::to_string(step),
                          logger_, kLogDebug);
        return;
    }
    // With a factor of 1, ln K - g is just the model's ln K, so the model values are copied and no
    // exponential is needed.
    for (int k = 0; k < n_; ++k) {
        if (z_[k] > tol) {
            lnK[k] = modelLnK[k];
            K[k] = modelK0[k];
        } else {
            lnK[k] = 0.0;
            K[k] = 1.0;
        }
    }
}

// Returns the phase with the smallest composition index below best, or -1 if none qualifies. The
// current reference, removed phases and phases at the zero limit are passed over.
int LocalModelFlash::FindReferenceCandidate(int ref, double best, int firstPhase, int zeroLimit,
                                            bool zeroFractionsCount, Logger* log)
{
    int winner = -1;
    for (int j = firstPhase; j < np_; ++j) {
        const size_t u = static_cast<size_t>(j);
        if (j == ref || zeroCount_[u] == kRemoved || zeroCount_[u] >= zeroLimit) continue;
        if (!zeroFractionsCount && beta_[u] == 0.0) continue;
        const FlashPhase* phase = fluid_->Phase(j + 2);
        if (phase == nullptr) continue;
        const double ci = CompositionIndex(phase->CompositionData(), beta_[u]);
        if (log != nullptr)
            Logger::Write("CompositionIndex for phase " + std::to_string(j) + " = " + std::to_string(ci), log, kLogDebug);
        // The strict comparison keeps the earlier phase on a tie, and no winner is named for an
        // index merely equal to best.
        if (ci < best) {
            best = ci;
            winner = j;
        }
    }
    return winner;
}

void LocalModelFlash::LogIterationHead(const char* prefix, int iter, Logger* log) const
{
    char text[128];
    std::snprintf(text, sizeof text, "%s%d : myKpa = %g, myDegK = %g", prefix, iter, P_, T_);
    Logger::Write(text, log, kLogDebug);
    LogVector("PhaseFrac", np_, beta_.data(), log, kLogDebug);
}

// Re-expresses all K-values against phase w by subtracting its ln K: 0.7 against the old
// reference, with 0.2 for w, becomes 0.5. The old reference, whose ln K is 0, ends up with the
// negated row of w.
void LocalModelFlash::MoveReference(int w)
{
    if (fluid_ == nullptr) return;
    fluid_->myRefPhase = w + 2;
    const FlashProcessOptions& o = FlashOptions();
    const double* lnKw = lnKRow_[static_cast<size_t>(w)];
    const double* Kw = kRow_[static_cast<size_t>(w)];
    for (int j = 0; j < np_; ++j) {
        if (j == w) continue;
        // The stored residuals refer to the old reference, so the next UpdateGFunction must not
        // accelerate from them; -1 ensures that.
        nAcc_[static_cast<size_t>(j)] = -1;
        double* lnK = lnKRow_[static_cast<size_t>(j)];
        double* K = kRow_[static_cast<size_t>(j)];
        if (lnK == nullptr || K == nullptr || lnKw == nullptr) continue;
        for (int k = 0; k < n_; ++k) {
            lnK[k] -= lnKw[k];
            if (olderKRules_ && Kw != nullptr && Kw[k] != 0.0) K[k] /= Kw[k];
            else K[k] = ClampedBoundedExp(lnK[k], o.clampStart, o.clampLimit);
        }
    }
    // Row w is set to unity only now, because the loop above still needed its old values.
    double* lnK = lnKRow_[static_cast<size_t>(w)];
    double* K = kRow_[static_cast<size_t>(w)];
    if (lnK != nullptr) std::fill(lnK, lnK + n_, 0.0);
    if (K != nullptr) std::fill(K, K + n_, 1.0);
}

void LocalModelFlash::StoreResultPhases(bool setPressure, LiquidMove move, bool solidState)
{
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    if (feed != nullptr) {
        feed->SetPresentFlag(1);
        if (setPressure) feed->SetPressure(P_);
        feed->SetTemperature(T_);
    }
    if (solidState)
        if (FlashPhase* solid = fluid.Phase(FlashFluid::kSolid)) {
            solid->SetPressure(P_);
            solid->SetTemperature(T_);
        }
    for (int slot = 2; slot < fluid.PhaseCount(); ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr) continue;
        if (setPressure) phase->SetPressure(P_);
        phase->SetTemperature(T_);
        const int j = slot - 2;
        if (j < np_) {
            phase->SetPresentFlag(1);
            phase->SetFraction(beta_[static_cast<size_t>(j)]);
        } else {
            // A zero fraction marks the slot as empty for the liquid move below.
            phase->SetPresentFlag(0);
            phase->SetFraction(0.0);
        }
        phase->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    }
    if (move == LiquidMove::kNone) return;
    const bool latest = move == LiquidMove::kToLatestEmpty;
    int empty = -1;
    const int lastLiquid = std::min(fluid.PhaseCount() - 1, 2 + fluid.LiquidSlotCount());
    // Packs present liquids into empty slots. For liquid fractions 0, 0, 0.3, 0.2 the first-empty
    // rule gives 0.3, 0.2, 0, 0, while kToLatestEmpty gives 0, 0.3, 0.2, 0. The latter starts at
    // the vapour slot, but considers only phases typed as liquid.
    for (int slot = latest ? FlashFluid::kVapour : FlashFluid::kFirstLiquid; slot <= lastLiquid; ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        if (phase == nullptr || (latest && phase->PhaseType() != FlashPhase::kTypeLiquid)) continue;
        const int j = slot - 2;
        if (phase->Fraction() == 0.0) {
            if (empty < 0 || latest) empty = slot;
            continue;
        }
        if (empty < 0) continue;
        if (debug_)
            Logger::Write("switch phase " + std::to_string(slot) + " and " + std::to_string(empty), logger_, kLogDebug);
        FlashPhase* target = fluid.Phase(empty);
        target->Swap(*phase);
        if (j < m_ && empty - 2 < m_) {
            // The local fractions follow the swapped phases, provided both indices lie within the
            // arrays.
            beta_[static_cast<size_t>(empty - 2)] = beta_[static_cast<size_t>(j)];
            beta_[static_cast<size_t>(j)] = 0.0;
        }
        // The reference is stored as a slot number, so it has to follow its phase in either
        // direction of the swap.
        if (fluid.myRefPhase == slot) fluid.myRefPhase = empty;
        else if (fluid.myRefPhase == empty) fluid.myRefPhase = slot;
        // The slot just vacated becomes the next candidate to fill.
        empty = slot;
        if (latest) continue;
        // The first empty liquid slot takes the next present one.
        for (int e = FlashFluid::kFirstLiquid; e <= slot; ++e)
            if (FlashPhase* p = fluid.Phase(e); p != nullptr && p->Fraction() == 0.0) {
                empty = e;
                break;
            }
    }
}

void LocalModelFlash::KFromCompositions()
{
    const FlashPhase* refPhase = fluid_->GetReferencePhase();
    const double tol = Settings().compositionTolerance;
    for (int j = 0; j < np_; ++j) {
        const FlashPhase* phase = fluid_->Phase(j + 2);
        double* K = kRow_[static_cast<size_t>(j)];
        double* lnK = lnKRow_[static_cast<size_t>(j)];
        if (phase == nullptr || K == nullptr || refPhase == nullptr) continue;
        for (int k = 0; k < n_; ++k) {
            const size_t u = static_cast<size_t>(k);
            if (z_[k] > tol) {
                // Adding tol to both sides keeps the ratio and its logarithm finite when a
                // compound is missing from a phase. With tol = 1e-10, compositions 0 and 0.5 give
                // about 2e-10, and the reference phase itself gets exactly 1.
                K[k] = (phase->Composition()[u] + tol) / (refPhase->Composition()[u] + tol);
                lnK[k] = std::log(K[k]);
            } else {
                K[k] = 1.0;
                lnK[k] = 0.0;
            }
        }
    }
}

