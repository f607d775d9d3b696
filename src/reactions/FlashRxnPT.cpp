/*
 * Solves a reactive multiphase PT flash with two nested loops. SetUpRun binds the fluid's phases
 * and makes the first K-values; FlashNPhase then alternates the inner solver, which finds amounts,
 * extents and compositions at fixed K, with new fugacity coefficients that correct ln K. Flash
 * wraps this in phase merging and a stability test that can ask for another pass. Amounts and
 * extents share var_ with the inner solver, and x_, K_ and lnK_ point into the fluid's phases, so
 * a change of phases needs a new binding. Prepare must have succeeded for the same compound count.
 */
#include "reactions/FlashRxnPT.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashSettings.h"
#include "flash/FlashUtilities.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/RxnSystem.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_FLASH_CLASS(FlashRxnPT, FlashRxnPT::kClassId);

namespace {

// Null when there is no access or no package. The inner solver then has no reactions, nr_ is 0,
// and the loops over reactions do not touch the system.
RxnSystem* ReactionSystemOf(FlashPkgAccess* access)
{
    TOVPropertyPackage* package = access != nullptr ? access->GetPackage() : nullptr;
    return package != nullptr ? package->GetReactionSystem() : nullptr;
}

// Limits only the K handed to the inner solver. The stored ln K stays unclamped, so the outer
// iteration can keep moving it and come back into range.
double ClampedK(double lnK)
{
    return BoundedExp(SmoothClamp(lnK, FlashOptions().clampStart, FlashOptions().clampLimit));
}

}  // namespace

FlashRxnPT::FlashRxnPT(const FlashCreationContext* context, const std::string& name)
    : BasicFlashObject(context, name)
{
    EnsureStabilityTest();
    // At least three slots are made whatever the option says: a phase limit of 4 gives 5 slots,
    // and a limit of 1 gives 3.
    m_ = std::max(FlashOptions().phaseLimit - 1, 1) + 2;
    x_.assign(static_cast<size_t>(m_), nullptr);
    K_.assign(static_cast<size_t>(m_), nullptr);
    lnK_.assign(static_cast<size_t>(m_), nullptr);
    engine_.assign(static_cast<size_t>(m_), 0);
    lambda_.assign(static_cast<size_t>(m_), 1.0);
    err_.assign(static_cast<size_t>(m_), 0.0);
    effective_.assign(static_cast<size_t>(m_), 1.0);
    nAcc_.assign(static_cast<size_t>(m_), 0);
    ring_.assign(5, 1e10);
    SetSkipEmpty(1);
}

FlashRxnPT::~FlashRxnPT() = default;

int FlashRxnPT::Prepare(FlashPkgAccess* access)
{
    const int result = BasicFlashObject::Prepare(access);
    if (result != 1) return result;
    RxnSystem* system = ReactionSystemOf(access);
    std::string message;
    if (inner_.Setup(system, message) < 0) {
        SetErrorMessage(message);
        return 0;
    }
    nr_ = inner_.ReactionCount();
    const size_t nc = static_cast<size_t>(std::max(n_, 0));
    D_.assign(static_cast<size_t>(m_), std::vector<double>(nc, 0.0));
    lnPhi_.assign(static_cast<size_t>(m_), std::vector<double>(nc, 0.0));
    lnRefPhi_.assign(nc, 0.0);
    N_.assign(nc, 0.0);
    lnKr_.assign(static_cast<size_t>(nr_), 0.0);
    // Var must reach the fraction view (1 + m slots), the inner loop's phase
    // slots and the extents behind them.
    var_.assign(static_cast<size_t>(std::max(1 + m_, inner_.SlotCount()) + nr_), 0.0);
    return result;
}

// Can only withdraw the user's guess, not turn it on. A guess is refused when a phase holds almost
// nothing of the compounds that are present, or when two phases agree within 1e-5 on each of those
// compounds, since equal phases would get equal K-values and could not separate.
void FlashRxnPT::CheckUserInitialGuess(int& initFromInput)
{
    const double tolerance = Settings().compositionTolerance;
    const double* test = FlashComposition();
    for (int p = 2; p < fluid_->PhaseCount(); ++p) {
        const FlashPhase* phase = fluid_->Phase(p);
        if (phase == nullptr) continue;
        double sum = 0.0;
        for (int i = 0; i < n_; ++i)
            if (test[i] > tolerance) sum += phase->Composition()[static_cast<size_t>(i)];
        if (sum < 1e-8) initFromInput = 0;
        for (int q = 2; q < p; ++q) {
            const FlashPhase* other = fluid_->Phase(q);
            if (other == nullptr) continue;
            bool differs = false;
            for (int i = 0; i < n_ && !differs; ++i)
                differs = test[i] > tolerance && std::fabs(phase->Composition()[static_cast<size_t>(i)] -
                                                           other->Composition()[static_cast<size_t>(i)]) > 1e-5;
            if (!differs) initFromInput = 0;
        }
    }
}

// All phases start with equal amounts, for example 1/3 each for three. An accepted guess keeps the
// compositions it came with; otherwise K-values are estimated and a split without reaction refines
// the amounts. The split works on var_ from index 1, because index 0 is the inner solver's
// inert-solid slot.
void FlashRxnPT::InitialEstimate(int& initFromInput)
{
    if (initFromInput == 1) CheckUserInitialGuess(initFromInput);
    const int count = std::max(fluid_->myEqmVLPhases, 1);
    for (int i = 0; i < count; ++i) {
        SetFraction(i, 1.0 / count);
        if (FlashPhase* phase = fluid_->Phase(i + 2)) phase->SetFraction(1.0 / count);
    }
    if (initFromInput == 1) return;
    InitKFromPhases(*fluid_, z_, T_, P_);
    split_.Setup(fluid_, IsSingleCompound(*fluid_->Phase(FlashFluid::kFeed)), &var_[1], count);
    split_.Solve();
    if (debug_) Logger::Write(tov::CFormat("    ...PhaseSplit: retCode=%d, iteration=%d", split_.ReturnCode(), split_.Iterations()), logger_, kLogDebug);
}

// The reference is the amount-weighted mean of ln phi over the phases present: amounts 0.25 and
// 0.75 with ln phi of 0.4 and -0.4 give -0.2. It has to be the same reference the K-values are
// built on, because the inner solver computes a compound's fugacity from it without looking at
// single phases. With no phase present it stays zero. A null result leaves that phase's previous
// coefficients in place.
void FlashRxnPT::UpdatePhasePhi()
{
    std::fill(lnRefPhi_.begin(), lnRefPhi_.end(), 0.0);
    double total = 0.0;
    for (int i = 0; i < nVL_; ++i) {
        FlashPhase* phase = fluid_->Phase(i + 2);
        if (phase == nullptr) continue;
        const double* lnPhi = pkgAccess_->CalcLnFugCoef(i == 0 ? 0 : 1, phase->ResultCache(), P_, T_,
                                                        engine_[static_cast<size_t>(i)], x_[static_cast<size_t>(i)]);
        if (lnPhi != nullptr) std::copy(lnPhi, lnPhi + n_, lnPhi_[static_cast<size_t>(i)].begin());
        const double f = Fraction(i);
        if (f > 0.0) {
            total += f;
            for (int j = 0; j < n_; ++j) lnRefPhi_[static_cast<size_t>(j)] += f * lnPhi_[static_cast<size_t>(i)][static_cast<size_t>(j)];
        }
    }
    if (total > 0.0)
        for (double& v : lnRefPhi_) v /= total;
}

int FlashRxnPT::SetUpRun(int initFromInput)
{
    FlashFluid& fluid = *fluid_;
    // Without this reset, FlashNPhase would treat a slot left from an earlier run as a newly added
    // phase.
    newPhaseSlot_ = kNoSlot;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    P_ = feed->Pressure();
    T_ = feed->Temperature();
    fluid.ResetAllCachedValues();
    fluid.myRefPhase = FlashFluid::kFirstLiquid;
    RxnSystem* system = ReactionSystemOf(pkgAccess_);
    // Temperature is fixed in a PT flash, so the equilibrium constants are evaluated once per run.
    for (int r = 0; r < nr_; ++r) lnKr_[static_cast<size_t>(r)] = system->Reaction(r)->LnK(T_);
    z_ = feed->CompositionData();
    liquidSlots_ = fluid.LiquidSlotCount();
    nVL_ = liquidSlots_ + 1;
    if (nVL_ > m_) return kFlashTooManyPhases;
    fluid.myEqmVLPhases = nVL_;
    for (int i = 0; i < nVL_; ++i) {
        FlashPhase* phase = fluid.Phase(i + 2);
        if (phase == nullptr) return kFlashInconsistent;
        phase->SetPressure(P_);
        phase->SetTemperature(T_);
        engine_[static_cast<size_t>(i)] = phase->Configuration();
        x_[static_cast<size_t>(i)] = phase->CompositionData();
        K_[static_cast<size_t>(i)] = phase->K();
        lnK_[static_cast<size_t>(i)] = phase->LnK();
        if (K_[static_cast<size_t>(i)] == nullptr || phase->CompoundCount() != n_) return kFlashInconsistent;
    }
    std::fill(var_.begin(), var_.end(), 0.0);
    InitialEstimate(initFromInput);
    // The estimate may change the phase count. The count from before it is kept so that K-values
    // are filled in for every slot that was bound above.
    const int bound = nVL_;
    nVL_ = fluid.myEqmVLPhases;
    UpdatePhasePhi();
    std::copy(z_, z_ + n_, N_.begin());
    const double tolerance = Settings().compositionTolerance;
    const double* test = FlashComposition();
    for (int i = 0; i < bound; ++i)
        for (int j = 0; j < n_; ++j) {
            // A compound missing from the feed gets K = 1, which favours no phase. For the others
            // ln K is the reference minus the phase value, so 0.3 and -0.2 give 0.5.
            if (test[j] <= tolerance) {
                K_[static_cast<size_t>(i)][j] = 1.0;
                lnK_[static_cast<size_t>(i)][j] = 0.0;
            } else {
                const double lnK = lnRefPhi_[static_cast<size_t>(j)] - lnPhi_[static_cast<size_t>(i)][static_cast<size_t>(j)];
                lnK_[static_cast<size_t>(i)][j] = lnK;
                K_[static_cast<size_t>(i)][j] = ClampedK(lnK);
            }
        }
    var_[0] = 0.0;
    for (int s = 0; s < nr_; ++s) var_[static_cast<size_t>(inner_.SlotCount() + s)] = 0.0;
    inner_.Prelud(lnRefPhi_.data(), fluid, lnKr_.data(), z_, N_.data(), var_.data(), P_);
    const int length = std::max(Settings().countB, 1);
    // The large fill keeps early iterations from looking like divergence: with length 5, the first
    // mean is about 8e9 whatever the first error is, as long as that error is smaller.
    ring_.assign(static_cast<size_t>(length), 1e10);
    ringPosition_ = 0;
    return kFlashOk;
}

bool FlashRxnPT::RunInnerLoop()
{
    const int code = inner_.Solve();
    if (debug_) Logger::Write("   ..." + inner_.DescribeState(""), logger_, kLogDebug);
    return code == 0;
}

// s is the fluid's phase number, so its amount sits at index s - 2. The new phase is seeded with
// 1e-6 because the inner solver counts only phases with a positive amount in its K sums. The
// amounts must be in place before UpdatePhasePhi, which weights the reference by them, and all
// K-values are then rebuilt because that reference has moved.
void FlashRxnPT::ReinitAfterStabilityTest(int s)
{
    inner_.Prelud(lnRefPhi_.data(), *fluid_, lnKr_.data(), z_, N_.data(), var_.data(), P_);
    if (s - 2 >= 0 && s - 2 < m_) SetFraction(s - 2, 1e-6);
    for (int i = 0; i < nVL_ && i < m_; ++i) {
        FlashPhase* phase = fluid_->Phase(i + 2);
        if (phase == nullptr) continue;
        x_[static_cast<size_t>(i)] = phase->CompositionData();
        K_[static_cast<size_t>(i)] = phase->K();
        lnK_[static_cast<size_t>(i)] = phase->LnK();
        if (i + 2 == s) {
            phase->SetFraction(1e-6);
            phase->SetPresenceState(2);
        }
        SetFraction(i, phase->Fraction());
    }
    UpdatePhasePhi();
    for (int i = 0; i < nVL_ && i < m_; ++i) {
        if (K_[static_cast<size_t>(i)] == nullptr) continue;
        for (int j = 0; j < n_; ++j) {
            const double lnK = lnRefPhi_[static_cast<size_t>(j)] - lnPhi_[static_cast<size_t>(i)][static_cast<size_t>(j)];
            lnK_[static_cast<size_t>(i)][j] = lnK;
            K_[static_cast<size_t>(i)][j] = ClampedK(lnK);
        }
    }
    inner_.Prelud(lnRefPhi_.data(), *fluid_, lnKr_.data(), z_, N_.data(), var_.data(), P_);
    if (debug_) Logger::Write("Reinitialzing the flash after stability test", logger_, kLogDebug);
}

// Successive substitution on ln K with an acceleration factor for each phase. The inner solver
// runs first, since UpdatePhasePhi needs its new compositions and amounts; the remaining fugacity
// mismatch d then corrects ln K. Convergence is judged by the sum of d squared over all phases.
int FlashRxnPT::FlashNPhase()
{
    nVL_ = fluid_->myEqmVLPhases;
    if (newPhaseSlot_ != kNoSlot && newPhaseSlot_ >= 2) ReinitAfterStabilityTest(newPhaseSlot_);
    if (debug_) Logger::Write("    Entering FlashNPhase", logger_, kLogDebug);
    int code = kFlashOk;
    for (int i = 0; i < m_; ++i) {
        nAcc_[static_cast<size_t>(i)] = 0;
        err_[static_cast<size_t>(i)] = 0.0;
        lambda_[static_cast<size_t>(i)] = 1.0;
    }
    const FlashSettings& s = Settings();
    const double tolerance = s.compositionTolerance;
    const double* test = FlashComposition();
    const double damping = FlashOptions().dampingFactor;
    for (int it = 0; it < s.iterationLimit; ++it) {
        outerIterations_ = it + 1;
        if (debug_) Logger::Write(tov::CFormat("****OuterLoop: iter %d", it), logger_, kLogDebug);
        RunInnerLoop();
        UpdatePhasePhi();
        double cumErr = 0.0;
        for (int i = 0; i < nVL_; ++i) {
            const size_t si = static_cast<size_t>(i);
            const double prevErr = err_[si];
            err_[si] = 0.0;
            // Acceleration waits for countA iterations and then pauses once in every countB. With
            // countA = 5 and countB = 3, iterations 5 and 6 are accelerated, 7 is plain and 8
            // starts again.
            if (it >= s.countA) {
                ++nAcc_[si];
                if (nAcc_[si] == s.countB) nAcc_[si] = 0;
            }
            const bool accel = nAcc_[si] > 0;
            double A = 0.0;
            std::vector<double>& D = D_[si];
            for (int j = 0; j < n_; ++j) {
                const size_t sj = static_cast<size_t>(j);
                if (test[j] > tolerance) {
                    const double d = lnK_[si][j] + lnPhi_[si][sj] - lnRefPhi_[sj];
                    A -= D[sj] * (d - D[sj]);
                    D[sj] = d;
                    err_[si] += d * d;
                } else {
                    D[sj] = 0.0;
                }
            }
            cumErr += err_[si];
            // A plain step is taken only from a factor of at least 1; a smaller one is
            // re-estimated even during the pause.
            if (!accel && lambda_[si] >= 1.0) {
                lambda_[si] = 1.0;
            } else {
                // Estimates the step from how the mismatch shrank. If d went from 0.4 to 0.2,
                // prevErr is 0.16 and A is 0.08, so a factor of 1 becomes 2: further halving would
                // add 0.2 + 0.1 + ... = 0.4, which is twice the present d. A zero A would divide
                // by zero and falls back to 1.
                lambda_[si] = A == 0.0 ? 1.0 : lambda_[si] * prevErr / A;
                if (lambda_[si] < 0.0) {
                    if (debug_)
                        Logger::Write(tov::CFormat("    -*-*-Lamda of phase %d, is negative = %g, reset flash", i,
                                                   lambda_[si]),
                                      logger_, kLogDebug);
                    // A growing mismatch makes the factor negative. Its size is kept but capped at
                    // 1, so the step still points towards equal fugacities.
                    lambda_[si] = std::min(std::fabs(lambda_[si]), 1.0);
                }
            }
            // The cap at 1e9 keeps a large error inside the range of int before the cast.
            lambda_[si] = s.StepLimit(static_cast<int>(std::min(err_[si], 1e9)), lambda_[si], n_, D.data());
            // Damping touches only the step that is applied; lambda_ stays undamped for the next
            // estimate. A damping of zero or less turns it off.
            effective_[si] = damping > 0.0 ? std::min(lambda_[si], damping) : lambda_[si];
        }
        ring_[static_cast<size_t>(ringPosition_)] = cumErr;
        ringPosition_ = (ringPosition_ + 1) % static_cast<int>(ring_.size());
        double mean = 0.0;
        for (double v : ring_) mean += v;
        mean /= static_cast<double>(ring_.size());
        // The test is written as a negation so that a NaN error also counts as diverging and
        // halves the update.
        if (!(cumErr < mean)) {
            if (debug_) Logger::Write("\n ** diverging, damp updates **\n", logger_, kLogDebug);
            for (int i = 0; i < nVL_; ++i) effective_[static_cast<size_t>(i)] *= 0.5;
        }
        for (int i = 0; i < nVL_; ++i) {
            const size_t si = static_cast<size_t>(i);
            for (int j = 0; j < n_; ++j) {
                // With a factor of 1 this gives ln K = reference minus phase ln phi, which is
                // plain substitution.
                lnK_[si][j] -= D_[si][static_cast<size_t>(j)] * effective_[si];
                K_[si][j] = ClampedK(lnK_[si][j]);
            }
        }
        if (cumErr < 0.01 * s.secondTolerance) return code;
    }
    return code < 0 ? code : kFlashIterationLimit;
}

// Moves present liquids forward over empty slots and leaves the vapour slot where it is. Liquids
// with amounts 0 and 0.3 become 0.3 and 0, which is one exchange. The count starts at 1 for the
// vapour slot, present or not, and is at least 2, so one liquid slot is always kept.
int FlashRxnPT::CompactLiquids()
{
    FlashFluid& fluid = *fluid_;
    int exchanges = 0;
    int count = 1;
    for (int p = 3; p < fluid.PhaseCount() && p - 2 < static_cast<int>(var_.size()) - 1; ++p) {
        FlashPhase* phase = fluid.Phase(p);
        if (phase == nullptr) continue;
        if (phase->Fraction() > 0.0) {
            ++count;
            continue;
        }
        for (int q = p + 1; q < fluid.PhaseCount(); ++q) {
            FlashPhase* later = fluid.Phase(q);
            if (later == nullptr || !(later->Fraction() > 0.0)) continue;
            phase->Swap(*later);
            SetFraction(p - 2, phase->Fraction());
            if (q - 2 < m_) SetFraction(q - 2, 0.0);
            ++count;
            ++exchanges;
            break;
        }
    }
    if (count == 1) count = 2;
    fluid.myEqmVLPhases = count;
    const FlashPhase* first = fluid.Phase(FlashFluid::kFirstLiquid);
    fluid.myRefPhase = first != nullptr && first->Fraction() > 0.0 ? FlashFluid::kFirstLiquid : FlashFluid::kVapour;
    return exchanges;
}

// The solver's amounts are copied to the fluid first, because the comparison below reads them
// there, and slots beyond nVL_ are emptied. Merging can leave gaps between liquids, which
// CompactLiquids then closes.
void FlashRxnPT::LumpPhases()
{
    FlashFluid& fluid = *fluid_;
    fluid.Phase(FlashFluid::kFeed)->SetPresentFlag(1);
    for (int p = 2; p < fluid.PhaseCount(); ++p) {
        FlashPhase* phase = fluid.Phase(p);
        if (phase == nullptr) continue;
        const int k = p - 2;
        if (k >= nVL_) {
            phase->SetFraction(0.0);
            phase->SetPresentFlag(0);
        } else {
            phase->SetFraction(Fraction(k));
            phase->SetPresentFlag(1);
        }
        phase->SetPresenceState(2);
    }
    int densitySlot = -1;
    for (int p = 2; p < fluid.PhaseCount(); ++p) {
        FlashPhase* a = fluid.Phase(p);
        if (a == nullptr || !(a->Fraction() > 0.0)) continue;
        for (int q = p + 1; q < fluid.PhaseCount(); ++q) {
            FlashPhase* b = fluid.Phase(q);
            if (b == nullptr || !(b->Fraction() > 0.0)) continue;
            bool same = true;
            for (int i = 0; i < n_ && same; ++i)
                same = std::fabs(a->Composition()[static_cast<size_t>(i)] - b->Composition()[static_cast<size_t>(i)]) <= 1e-5;
            if (!same) continue;
            const int kind = p == FlashFluid::kVapour ? 0 : 1;
            const double ra = EvaluatePhaseProperty(kind, a->Configuration(), nullptr, P_, T_, kStdMassDensity,
                                                    a->CompositionData(), densitySlot, *pkgAccess_);
            const double rb = EvaluatePhaseProperty(kind, a->Configuration(), nullptr, P_, T_, kStdMassDensity,
                                                    b->CompositionData(), densitySlot, *pkgAccess_);
            if (std::fabs(ra - rb) > 1e-4) continue;
            // Amounts 0.3 and 0.2 become 0.5 and 0. The emptied phase is skipped from here on,
            // while the first one is still compared with later phases, so three equal phases end
            // up as one.
            a->SetFraction(a->Fraction() + b->Fraction());
            b->SetFraction(0.0);
            if (p - 2 < m_) SetFraction(p - 2, a->Fraction());
            if (q - 2 < m_) SetFraction(q - 2, 0.0);
            if (debug_) Logger::Write(tov::CFormat("lump phases %d and %d", p - 2, q - 2), logger_, kLogDebug);
        }
    }
    CompactLiquids();
}

int FlashRxnPT::Flash(FlashFluid& fluid, int initFromInput)
{
    RecordSpecs(fluid);
    SetRestoreFlag(initFromInput);
    SaveInputFluidCopy(fluid);
    fluid_ = &fluid;
    outerIterations_ = 0;
    int code = CheckFluid(fluid, 0, 2, 1, 1);
    if (code == kFlashInertSolidsOnly) {
        fluid.myEqmVLPhases = 2;
        return FinishFlash(kFlashOk, fluid);
    }
    if (code != kFlashOk) return FinishFlash(code, fluid);
    // The work arrays were sized in Prepare, so a different compound count would index past their
    // ends.
    if (pkgAccess_ == nullptr || static_cast<int>(lnRefPhi_.size()) != n_ || n_ <= 0 ||
        fluid.Phase(FlashFluid::kFeed)->CompoundCount() != n_)
        return FinishFlash(kFlashInconsistent, fluid);
    code = SetUpRun(initFromInput);
    if (code != kFlashOk) return FinishFlash(code, fluid);
    if (debug_)
        Logger::Write(tov::CFormat("P = %g, T = %g", P_, T_) +
                          (initFromInput == 1 ? ", Init from User Input" : ", Init from Internal K-values"),
                      logger_, kLogDebug);

    const bool acceptMinus2 = FlashOptions().acceptMinus2 != 0;
    fluid.myEqmVLPhases = nVL_;
    int retries = 0;
    int target = nVL_;
    // Each pass solves for the current number of phases, merges equal ones and may test stability.
    // The loop repeats only on kFlashUnstableAtPhaseLimit and makes at most two retries, so it
    // cannot keep switching between phase sets.
    while (retries < 2 && nVL_ <= liquidSlots_ + 1) {
        code = FlashNPhase();
        if (pkgAccess_->LnFugCoefIsPrimary() && fluid.CountPresentLiquids() > 2) LumpSimilarPhases(fluid, &var_[1], 1);
        LumpPhases();
        nVL_ = fluid.myEqmVLPhases;
        bool check = Settings().myCheckStability != 0;
        const int liquids = nVL_ - (fluid.Phase(FlashFluid::kVapour) != nullptr ? 1 : 0);
        if (liquids < liquidSlots_) check = true;
        bool allPositive = true;
        for (int i = 0; i < nVL_; ++i) allPositive = allPositive && Fraction(i) != 0.0;
        if (acceptMinus2 && (retries > 0 || allPositive)) check = false;
        if (((allPositive && nVL_ < liquidSlots_ + 1) || check) && code == kFlashOk) {
            int flag = !acceptMinus2 || !allPositive ? 1 : 0;
            // returnCode_ carries the result into the stability test and back out, so it must be
            // set before the call and read straight after it.
            returnCode_ = code;
            IsStableFluid(fluid, flag);
            code = returnCode_;
            if (flag == 1) {
                if (debug_) Logger::Write("Liquid phase replaced (more than 2 liq required) , try again", logger_, kLogDebug);
                --target;
                ++retries;
            } else if (code == kFlashUnstableAtPhaseLimit) {
                if (allPositive && nVL_ < liquidSlots_ + 1) {
                    if (debug_) Logger::Write("Increase the number of phases and flash again", logger_, kLogDebug);
                    fluid.myEqmVLPhases = nVL_ + 1;
                } else if (debug_) {
                    Logger::Write("One of the existing phase fraction = 0, try again with V-L-L", logger_, kLogDebug);
                }
                --target;
                ++retries;
            }
            nVL_ = fluid.myEqmVLPhases;
        }
        if (code != kFlashUnstableAtPhaseLimit) break;
        // Restores what a retry took off. With two liquid slots target goes 3, 2, 3 and passes the
        // limit below; without the earlier decrement it would reach 4 and end the loop.
        ++target;
        if (target > liquidSlots_ + 1) break;
    }
    // Reaching the iteration limit still counts as a failure here, so a poor user guess gets a
    // second chance from internal K-values. The call passes 0, so it cannot recurse again.
    if (code != kFlashOk && initFromInput == 1) {
        if (debug_)
            Logger::Write(tov::CFormat("Using the user initial guess, retCode = %d.  Try again !", code), logger_,
                          kLogDebug);
        return Flash(fluid, 0);
    }
    TOVPropertyPackage* package = pkgAccess_->GetPackage();
    if (pkgAccess_->LnFugCoefIsPrimary() || (package != nullptr && package->LnFugCoefChainHasSecondaryFlag()))
        ArrangePhases(fluid, nVL_);
    CompactLiquids();
    int liquidsPresent = 0;
    for (int p = 2; p < fluid.PhaseCount(); ++p) {
        const FlashPhase* phase = fluid.Phase(p);
        if (phase == nullptr) continue;
        if (p - 2 < m_) SetFraction(p - 2, phase->Fraction());
        if (p >= FlashFluid::kFirstLiquid && phase->Fraction() > 0.0) ++liquidsPresent;
    }
    // Counts the vapour slot and at least one liquid slot: no liquid gives 2, and two liquids give
    // 3.
    nVL_ = 1 + std::max(1, liquidsPresent);
    // A run that used up its iterations keeps its last result and is reported as a success.
    if (code == kFlashIterationLimit) code = kFlashOk;
    return FinishFlash(code, fluid);
}
