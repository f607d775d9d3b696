/*
 * Finds the temperature at which a feed that splits into two liquids begins to boil at its own
 * pressure. Flash lets the two-phase helper try first through Prelude; only the helper's
 * unstable-at-the-limit code, or a start supplied by the caller, leads on to Solve. Solve works on
 * pointers that Prelude binds into the fluid's phase slots and on work rows that EvaluatePhases
 * fills, so Prepare, Prelude and Solve have to run in that order. A failure in Prelude or Solve
 * ends in RunBackupFlash, whose result replaces the return code.
 */
#include "flash/FlashTB3.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashNumberText.h"
#include "flash/FlashSettings.h"
#include "flash/FlashTB2.h"
#include "flash/legacy/LegacyFlashHelpers.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"

namespace {

// TwoPhaseHelper in the header reads slot 1 as a literal, so the two must change together.
constexpr int kHelperIndex = 1;
constexpr int kFlashTB3BackupIndex = 0;
// Solver rows after the two rows per phase slot.
constexpr int kKV = 6;
constexpr int kKL = 7;
constexpr int kLnKV = 8;
constexpr int kLnKL = 9;
constexpr int kDlnKV = 10;
// Last row in use: kWorkRows is 2 * 3 + 6 = 12, so a further row needs that count raised as well.
constexpr int kDlnKL = 11;

}  // namespace

FlashTB3::FlashTB3(const FlashCreationContext* context, const std::string& name) : BasicFlashObject(context, name)
{
    // A chain of helpers that led back to this name would otherwise go on creating flashes. An
    // instance nested in that way creates neither helper nor backup here.
    if (NameInAncestors(GetOwnName()) == 0) {
        CreateHelperFlash(kHelperIndex, kTwoPhaseBubbleKind);
        CreateHelperFlash(kFlashTB3BackupIndex, kBackupRequest);
    }
    EnsureStabilityTest();
    CreateStabTestSpec();
}

FlashTB3::~FlashTB3() { FreeDoubleMatrix(work_); }

int FlashTB3::Prepare(FlashPkgAccess* access)
{
    const int result = BasicFlashObject::Prepare(access);
    // Only a result of 1 resizes the rows; after any other result the matrix of an earlier Prepare
    // stays in place.
    if (result == 1) Allocate(n_);
    return result;
}

void FlashTB3::Allocate(int n)
{
    // The old matrix goes first, so a count of zero or less leaves no rows and rowBytes_ at 0.
    FreeDoubleMatrix(work_);
    rowBytes_ = 0;
    if (n <= 0) return;
    AllocDoubleMatrix(work_, kWorkRows, n);
    for (int r = 0; r < kWorkRows; ++r) std::fill(work_.rows[r], work_.rows[r] + n, 0.0);
    rowBytes_ = static_cast<long long>(n) * static_cast<long long>(sizeof(double));
}

// The pointers lead into the fluid's own phases and hold for this run only. A false return can
// leave some slots bound and others stale. LnK is not tested here, which is why
// ChooseReferenceLiquid checks it for null.
bool FlashTB3::BindSlots()
{
    for (int j = 0; j < kPhaseCapacity; ++j) {
        FlashPhase* phase = fluid_->Phase(FlashFluid::kVapour + j);
        if (phase == nullptr || phase->CompoundCount() != n_ || phase->K() == nullptr) return false;
        x_[j] = phase->CompositionData();
        K_[j] = phase->K();
        lnK_[j] = phase->LnK();
    }
    return true;
}

int FlashTB3::Flash(FlashFluid& fluid, int initFlag)
{
    RecordSpecs(fluid);
    BasicFlashObject* helper = TwoPhaseHelper();
    if (helper == nullptr) {
        returnCode_ = kFlashHelperMissing;
        return returnCode_;
    }
    int code = CheckFluid(fluid, 0, 1, 1, 0);
    if (code != kFlashOk) {
        returnCode_ = code;
        return code;
    }
    // With fewer than two liquids allowed no split can be represented, so the helper's answer is
    // final, with the caller's initFlag and without this object's backup.
    if (fluid.myMaxLiqPhases < 2) {
        returnCode_ = helper->Flash(fluid, initFlag);
        return returnCode_;
    }
    fluid_ = &fluid;
    // Solve only ever sets this flag, so it has to be cleared for each run.
    answeredByHelper_ = false;
    code = Prelude(initFlag);
    // Zero or more means that the helper's bubble liquid did not split and its two-phase answer
    // already stands in the fluid.
    if (code >= 0) {
        if (debug_) Logger::Write("Return code = " + std::to_string(code) + ", quit", logger_, kLogDebug);
        returnCode_ = code;
        return code;
    }
    if (code != kFlashUnstableAtPhaseLimit) {
        if (debug_) Logger::Write("Return code = " + std::to_string(code) + ", try backup flash", logger_, kLogDebug);
        returnCode_ = code;
        return RunBackupFlash();
    }
    fluid.myEqmVLPhases = kPhaseCapacity;
    code = Solve();
    // An answer of the two-phase helper already stands in the fluid.
    if (!answeredByHelper_) StoreBubbleSolutionPhases(fluid, T_, fractions_, kPhaseCapacity);
    returnCode_ = code;
    if (ClassifyFlashReturnCode(code) != 1) return RunBackupFlash();
    if (settings_->myCheckStability == 1) {
        // The vapour has zero amount at a bubble point, so a presence that follows the fraction
        // would leave it out of the stability test.
        fluid.Phase(FlashFluid::kVapour)->SetPresenceState(FlashPhase::kPresent);
        int replace = 0;
        IsStableFluid(fluid, replace);
        // Tests returnCode_ and not the local code, so that a code stored during the stability
        // test counts.
        if (ClassifyFlashReturnCode(returnCode_) != 1) return RunBackupFlash();
    }
    return returnCode_;
}

int FlashTB3::Prelude(int initFlag)
{
    FlashFluid& fluid = *fluid_;
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    P_ = feed->Pressure();
    fluid.ResetAllCachedValues();
    // The work rows hold the vapour and two liquids.
    if (fluid.myMaxLiqPhases + 1 > kPhaseCapacity) return kFlashTooManyPhases;
    // With a nonzero initFlag the helper is skipped and this value stands, which sends the
    // caller's temperature and compositions straight to Solve.
    int code = kFlashUnstableAtPhaseLimit;
    if (initFlag == 0) {
        BasicFlashObject* helper = TwoPhaseHelper();
        FlashSettings& hs = helper->Settings();
        // The helper checks its bubble liquid, so that a split shows as -2
        // with the incipient liquid in place.
        const int savedCheck = hs.myCheckStability;
        hs.myCheckStability = 1;
        hs.integerA = settings_->integerA;
        code = RunWithLentLogLevel(helper, fluid, 0);
        // Restored at once, so that the direct helper calls in Flash and Solve run with the
        // helper's own choice of check.
        hs.myCheckStability = savedCheck;
    }
    // Read after the helper has run, so the iteration starts from the temperature now in the feed
    // and not from the one before the call.
    T_ = feed->Temperature();
    z_ = feed->CompositionData();
    if (code != kFlashUnstableAtPhaseLimit) return code;
    if (!BindSlots()) return kFlashInconsistent;
    fluid.myRefPhase = FlashFluid::kFirstLiquid;
    for (int j = 0; j < kPhaseCapacity; ++j) {
        FlashPhase* phase = fluid.Phase(FlashFluid::kVapour + j);
        phase->SetPressure(P_);
        phase->SetTemperature(T_);
        phase->SetPhaseType(j == 0 ? FlashPhase::kTypeVapour : FlashPhase::kTypeLiquid);
        phase->SetPresentFlag(0);
        fractions_[j] = 0.5;
    }
    // The vapour is incipient and holds no material; the two liquids start at one half each, so
    // Solve begins with F = 0.5.
    fractions_[0] = 0.0;
    return code;
}

// Newton iteration on two unknowns, 1/T and the fraction F of the non-reference liquid, for two
// conditions: ln S = 0, where S sums the vapour mole fractions, and RR = 0, the Rachford-Rice
// balance between the liquids. K-values are taken relative to the reference liquid r; o is the
// other one. Every pass recomputes them from fugacities, so a change of reference needs no
// conversion of KV or KL.
int FlashTB3::Solve()
{
    const int limit = settings_->iterationLimit;
    const double tol = settings_->secondTolerance;
    // The ln S test is never tighter than 1e-8, while RR is held to tol itself: a tol of 1e-10
    // gives limits of 1e-8 and 1e-10.
    const double lnTol = std::max(1e-8, tol);
    int code = kFlashOk;
    int clamps = 0;
    int boundHits = 0;
    const int n = n_;
    double* KV = work_.rows[kKV];
    double* KL = work_.rows[kKL];
    double* lnKV = work_.rows[kLnKV];
    double* lnKL = work_.rows[kLnKL];
    double* dlnKV = work_.rows[kDlnKV];
    double* dlnKL = work_.rows[kDlnKL];
    FlashFluid& fluid = *fluid_;
    int iter = 0;
    for (; iter < limit; ++iter) {
        if (iter > 0) ChooseReferenceLiquid();
        const int r = fluid.myRefPhase - FlashFluid::kVapour;
        const int o = r == 1 ? 2 : 1;
        // Fractions are kept by slot, so a change of reference turns F over by itself: with
        // liquids at 0.7 and 0.3, F is 0.3 while slot 1 is the reference and 0.7 once slot 2 is.
        double F = fractions_[o];
        if (debug_) Logger::Write("iter " + std::to_string(iter) + ", ref phase=" + std::to_string(r + 2), logger_, kLogDebug);
        if (!EvaluatePhases()) {
            code = kFlashFailed;
            break;
        }
        const double* phiV = work_.rows[0];
        const double* phiR = work_.rows[2 * r];
        const double* phiO = work_.rows[2 * o];
        const double* dV = work_.rows[1];
        const double* dR = work_.rows[2 * r + 1];
        const double* dO = work_.rows[2 * o + 1];
        for (int i = 0; i < n; ++i) {
            lnKV[i] = phiR[i] - phiV[i];
            lnKL[i] = phiR[i] - phiO[i];
            KV[i] = ClampedExp(lnKV[i]);
            KL[i] = ClampedExp(lnKL[i]);
            dlnKV[i] = dR[i] - dV[i];
            dlnKL[i] = dR[i] - dO[i];
        }
        double S = 0.0, RR = 0.0, dRRdF = 0.0, dRRdT = 0.0, dSdT = 0.0, dSdF = 0.0;
        bool zeroE = false;
        for (int i = 0; i < n; ++i) {
            const double E = F * KL[i] + 1.0 - F;
            // With F between 0 and 1 and KL not negative, E vanishes only at F = 1 with KL = 0;
            // dividing by it would spoil all the sums.
            if (E == 0.0) {
                zeroE = true;
                break;
            }
            const double xr = z_[i] / E;
            S += KV[i] * xr;
            RR += (KL[i] - 1.0) * xr;
            dRRdF -= (KL[i] - 1.0) * (KL[i] - 1.0) * z_[i] / (E * E);
            // The quotient rule leaves the factor E - F * (KL - 1), which equals 1, so only KL *
            // dlnKL * z / E^2 remains.
            dRRdT += xr / E * KL[i] * dlnKL[i];
            dSdT += xr * KV[i] * (dlnKV[i] - F * KL[i] * dlnKL[i] / E);
            dSdF -= KV[i] * (KL[i] - 1.0) * xr / E;
        }
        if (zeroE) {
            code = kFlashOutOfBounds;
            if (debug_) Logger::Write("single phase ?", logger_, kLogDebug);
            break;
        }
        const double lnS = std::log(S);
        if (std::fabs(lnS) < lnTol && std::fabs(RR) < tol) {
            if (debug_) Logger::Write("converged", logger_, kLogDebug);
            break;
        }
        // The linear system is a * dInvT + b * dF = -ln S and c * dInvT + d * dF = -RR, solved
        // below by Cramer's rule. Since dT = -T^2 d(1/T), the two temperature derivatives carry
        // the factor -T^2.
        const double a = -(T_ * T_ / S) * dSdT;
        const double b = dSdF / S;
        const double c = -T_ * T_ * dRRdT;
        const double d = dRRdF;
        const double det = a * d - b * c;
        // Two liquids of equal composition and fugacity give KL = 1 throughout, so b and d are 0
        // and so is the determinant: no step can be formed.
        if (std::fabs(det) < tol) {
            code = kFlashFailed;
            if (debug_) Logger::Write("flash failed, determinent = " + Num(det), logger_, kLogDebug);
            break;
        }
        const double dF = -(a * RR - c * lnS) / det;
        const double dInvT = -(d * lnS - b * RR) / det;
        if (debug_)
            Logger::Write(tov::CFormat("sumy =%14.6g, Rachford-Rice error =%14.6g\n  Jacobian Matrix:", S, RR) +
                              tov::CFormat("\n%20.6g %14.6g %14.6g = %14.6g", d, c, dF, RR) +
                              tov::CFormat("\n%20.6g %14.6g %14.6g = %14.6g", b, a, dInvT, lnS),
                          logger_, kLogDebug);
        double Fnew = F + dF;
        // Only consecutive clamped steps count, since a step that lands inside the range resets
        // the counter. Three in a row are taken to mean that one liquid is vanishing.
        if (Fnew > 1.0) {
            Fnew = 1.0;
            ++clamps;
        } else if (Fnew < 0.0) {
            Fnew = 0.0;
            ++clamps;
        } else {
            clamps = 0;
        }
        if (clamps > 2) {
            // The helper is started with initFlag 1, so the last accepted temperature is put into
            // the feed and the vapour fractions are normalised before the call.
            fluid.Phase(FlashFluid::kFeed)->SetTemperature(T_);
            NormaliseFractions(x_[0], n);
            if (debug_) Logger::Write("phase disappearing, retry 2-phase flash", logger_, kLogDebug);
            code = TwoPhaseHelper()->Flash(fluid, 1);
            answeredByHelper_ = true;
            break;
        }
        double Tnew = 1.0 / (1.0 / T_ + dInvT);
        // Limits a step to 10 percent, so 300 K can move to between 270 and 330 K. The negated
        // comparison is also true for a NaN, which a plain greater-than test would let through.
        if (!(Tnew <= 1.1 * T_)) Tnew = 1.1 * T_;
        if (Tnew < 0.9 * T_) Tnew = 0.9 * T_;
        if (Tnew < settings_->realA || Tnew > settings_->realB) {
            Tnew = Tnew < settings_->realA ? settings_->realA : settings_->realB;
            // The first time a bound is met the iteration goes on from the bound itself; the
            // second time, consecutive or not, ends the solve with T_ unchanged.
            if (++boundHits > 1) {
                code = kFlashOutOfBounds;
                if (debug_) Logger::Write("stop : Temperature out of bound", logger_, kLogDebug);
                break;
            }
        }
        // Turns the step in 1/T into the factor for d ln K/dT. From 300 to 330 K, X is about
        // -27.3, so ln K grows by 27.3 times its derivative, less than the 30 of a step linear in
        // T.
        const double X = T_ * T_ * (1.0 / Tnew - 1.0 / T_);
        for (int i = 0; i < n; ++i) {
            lnKV[i] -= dlnKV[i] * X;
            lnKL[i] -= dlnKL[i] * X;
            KV[i] = ClampedExp(lnKV[i]);
            KL[i] = ClampedExp(lnKL[i]);
        }
        T_ = Tnew;
        fractions_[o] = Fnew;
        fractions_[r] = 1.0 - Fnew;
        F = Fnew;
        for (int i = 0; i < n; ++i) {
            // Before normalising, (1 - F) * xr + F * KL * xr gives back z. With z = 0.5, KL = 3
            // and F = 0.5, xr is 0.25 and the other liquid has 0.75, which average to 0.5.
            const double xr = z_[i] / (KL[i] * F + 1.0 - F);
            x_[r][i] = xr;
            x_[o][i] = KL[i] * xr;
            x_[0][i] = KV[i] * xr;
        }
        const double sumY = NormaliseFractions(x_[0], n);
        const double sumX = NormaliseFractions(x_[o], n);
        const double sumXr = NormaliseFractions(x_[r], n);
        if (debug_)
            Logger::Write("bounded new F = " + Num(F) + ", bounded new T = " + Num(T_) + ", sumY = " + Num(sumY) +
                              ", sumX = " + Num(sumX) + ", sumXr = " + Num(sumXr),
                          logger_, kLogDebug);
    }
    // The breaks above leave iter below the limit, so this replaces the code only when the passes
    // ran out.
    if (iter >= limit) code = kFlashIterationLimit;
    return code;
}

bool FlashTB3::EvaluatePhases()
{
    for (int j = 0; j < kPhaseCapacity; ++j) {
        FlashPhase* phase = fluid_->Phase(FlashFluid::kVapour + j);
        // The derivatives go straight into row 2j + 1, while ln phi comes back by pointer and is
        // copied into row 2j.
        const double* lnPhi = pkgAccess_->CalcLnFugCoefWithDT(j == 0 ? FlashPhase::kTypeVapour
                                                                     : FlashPhase::kTypeLiquid,
                                                              x_[j], phase->Configuration(), phase->ResultCache(),
                                                              P_, T_, work_.rows[2 * j + 1]);
        if (lnPhi == nullptr) return false;
        std::copy_n(lnPhi, n_, work_.rows[2 * j]);
    }
    return true;
}

void FlashTB3::ChooseReferenceLiquid()
{
    FlashFluid& fluid = *fluid_;
    const int previous = fluid.myRefPhase;
    const int r = previous - FlashFluid::kVapour;
    const int o = r == 1 ? 2 : 1;
    const double ciR = CompositionIndex(x_[r], fractions_[r]);
    const double ciO = CompositionIndex(x_[o], fractions_[o]);
    // The reference moves to the other liquid only when its own index is at least 1 and also the
    // larger of the two; on a tie it stays.
    if (ciR >= 1.0 && ciR > ciO) {
        fluid.myRefPhase = previous == FlashFluid::kFirstLiquid ? FlashFluid::kFirstLiquid + 1 : FlashFluid::kFirstLiquid;
        if (debug_)
            Logger::Write("New reference phase : myFluid->RefPhase() = " + std::to_string(fluid.myRefPhase), logger_,
                          kLogDebug);
    }
    const double e = FlashOptions().clampStart;
    const double c = FlashOptions().clampLimit;
    const double* ref = lnK_[r];
    for (int j = 0; j < kPhaseCapacity; ++j) {
        if (lnK_[j] == nullptr || ref == nullptr) continue;
        for (int i = 0; i < n_; ++i) {
            lnK_[j][i] -= ref[i];
            K_[j][i] = ClampedBoundedExp(lnK_[j][i], e, c);
        }
    }
}

int FlashTB3::RunBackupOnce()
{
    FlashFluid& fluid = *fluid_;
    FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    // Presence is made to follow the fraction, so that the zero set next empties the vapour before
    // the backup starts.
    vapour->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    vapour->SetFraction(0.0);
    BasicFlashObject* backup = BackupFlash();
    // Without a backup the failure stands, reported as a failed backup would be.
    if (backup == nullptr) return kFlashFailed;
    backup->Settings().integerA = settings_->integerA;
    const int code = RunWithLentLogLevel(backup, fluid, 0);
    // Negative backup codes are merged into one failure code, while zero and positive codes pass
    // unchanged.
    return code < 0 ? kFlashFailed : code;
}

int FlashTB3::RunBackupFlash()
{
    int code = RunBackupOnce();
    // A backup that reports success may still have ended with phases that coincide, so its result
    // is tested before it is accepted.
    if (code >= 0 && BackupFlash() != nullptr && IsTrivialSolution(*fluid_) == 1) code = kFlashTrivialSolution;
    returnCode_ = code;
    return code;
}

TOV_REGISTER_FLASH_CLASS(FlashTB3, FlashTB3::kClassId);
