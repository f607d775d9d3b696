#include "flash/legacy/v385_FlashHV.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashSettings.h"
#include "flash/legacy/LegacyFlashHelpers.h"
#include "flash/legacy/v385_BasicFlashObject.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

TOV_REGISTER_FLASH_CLASS(v385_FlashHV, v385_FlashHV::kClassId);

namespace {

constexpr double kAtmosphere = 101.325;

std::string Num(double v) { return tov::FormatDefaultDouble(v); }

}  // namespace

v385_FlashHV::v385_FlashHV(const FlashCreationContext* context, const std::string& name) : FlashHV(context, name)
{
    v385_BasicFlashObject::KeepOwnTester(stability_);
}

void v385_FlashHV::SetStabilitySettings(StabTestSettings*) { v385_BasicFlashObject::KeepOwnTester(stability_); }

void v385_FlashHV::CopySettingsTo(const FlashSettings& source)
{
    ShareSettingsRecord(source);
    v385_BasicFlashObject::KeepOwnTester(stability_);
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
    const CachedPropValue* h = feed->Record(kStdEnthalpy);
    const CachedPropValue* v = feed->Record(kStdVolume);
    hSpec_ = h != nullptr ? h->GetDouble() : TransportModels::kMissing;
    vSpec_ = v != nullptr ? v->GetDouble() : TransportModels::kMissing;
    bisectionRan_ = 0;
    newtonIterations_ = 0;
    // Refused before the start PT flash, so that the caller's fluid stays.
    if (!(vSpec_ > 0.0)) return kFlashBadUserInput;
    SetRestoreFlag(RestoresInputOnFailure());
    SaveInputFluidCopy(fluid);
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
    singleCompound_ = IsSingleCompound(*feed);
    model_.hold[0] = model_.hold[1] = model_.hold[2] = 0;
    if (singleCompound_ != 0) {
        fluid.myRefPhase = FlashFluid::kFirstLiquid;
        model_.hold[TransportModels::kHoldFirstFraction] = 1;
        np_ = 2;
        fluid.myEqmVLPhases = 2;
        for (int j = 0; j < m_; ++j) {
            BindPhaseRows(j);
            beta_[static_cast<size_t>(j)] = j == 0 ? 1.0 : 0.0;
            if (j >= 2 || kRow_[static_cast<size_t>(j)] == nullptr) continue;
            std::fill(kRow_[static_cast<size_t>(j)], kRow_[static_cast<size_t>(j)] + n_, 1.0);
            std::fill(lnKRow_[static_cast<size_t>(j)], lnKRow_[static_cast<size_t>(j)] + n_, 0.0);
            fluid.Phase(j + 2)->Composition() = feed->Composition();
        }
        return kFlashOk;
    }
    const FlashPhase* refPhase = fluid.GetReferencePhase();
    double fMin = 1.0;
    for (int slot = FlashFluid::kFirstLiquid; slot < 2 + m_; ++slot)
        if (const FlashPhase* p = fluid.Phase(slot); p != nullptr && p->Fraction() > 0.0) fMin = std::min(fMin, p->Fraction());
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
            if (z_[k] > tol && refPhase != nullptr) {
                const double x = phase->Composition()[c];
                const double xr = refPhase->Composition()[c];
                K[k] = (x != 0.0 ? x : tol) / (xr != 0.0 ? xr : tol);
                lnK[k] = std::log(K[k]);
            } else {
                K[k] = 1.0;
                lnK[k] = 0.0;
            }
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
    previousP_ = previousT_ = kUnset;
    startP_ = P_;
    startT_ = T_;
    const int N = Settings().iterationLimit;
    bool flipped = false;
    bool bisected = false;
    int iter = 0;
    for (; iter < N; ++iter) {
        if (debug_) LogIterationHead("Iter ", iter, logger_);
        model_.BuildModel(np_, *pkgAccess_, fluid, logger_, P_, T_);
        double H = 0.0;
        double V = 0.0;
        double** J = model_.EvaluateResiduals(z_, beta_.data(), P_, T_, betaS_, hSpec_, vSpec_, H, V);
        double* rhs = model_.rhs;
        model_.DumpModel();
        const int ref = fluid.myRefPhase - 2;
        const double resv = std::fabs(V - vSpec_);
        const double resh = std::fabs(H - hSpec_);
        double resf = 0.0;
        double resk = 0.0;
        int active = 0;
        int r = 2;
        int gi = 0;
        for (int j = 0; j < np_; ++j) {
            const size_t u = static_cast<size_t>(j);
            const bool removed = zeroCount_[u] == kRemoved;
            if (j == ref) {
                if (removed) FixJacobianRow(np_ + 2, 2, J, rhs, np_ + 1);
                else ++active;
                continue;
            }
            if (removed) {
                FixJacobianRow(np_ + 2, r, J, rhs, np_ + 1);
            } else {
                ++active;
                resf += std::fabs(model_.g[gi]);
            }
            resk += UpdateGFunction(j, iter, model_.lnK[j], Acceleration::kAlways, 0);
            ++r;
            ++gi;
        }
        if (active < 2) resf = 0.0;
        if (debug_)
            Logger::Write("resk = " + Num(resk) + ", resf = " + Num(resf) + ", resh = " + Num(resh) + ", resv = " + Num(resv),
                          logger_, kLogDebug);
        // After a flip the K and fraction residuals belong to the old point.
        const double reskTest = singleCompound_ != 0 || flipped ? 0.0 : resk;
        const double resfTest = flipped ? 0.0 : resf;
        if (reskTest < Settings().secondTolerance && resfTest < 1e-7 && resh < 0.005 && resv < 0.001 && iter > 0) break;
        if (debug_) {
            LogMatrix(logger_, "Jacob", kLogDebug, J, np_ + 1, np_ + 1);
            LogVector("RHS ", np_ + 1, rhs, logger_, kLogDebug);
        }
        double parity = 0.0;
        if (SolveLUWithLog(lu_, J, np_ + 1, &parity, rhs, logger_) != 0) {
            code = kFlashFailed;
            break;
        }
        const double* delta = rhs;
        if (debug_) LogVector("Updates ", np_ + 1, delta, logger_, kLogDebug);
        const double olderP = previousP_;
        const double olderT = previousT_;
        code = UpdatePT(delta[0], delta[1]);
        if (code != kFlashOk) break;
        // One compound: only P and T move.
        if (singleCompound_ != 0) continue;
        double sumF = 0.0;
        r = 2;
        for (int j = 0; j < np_; ++j) {
            if (j == ref) continue;
            if (zeroCount_[static_cast<size_t>(j)] != kRemoved) {
                SetPhaseFraction(j, beta_[static_cast<size_t>(j)] - delta[r]);
                sumF += beta_[static_cast<size_t>(j)];
                UpdatePhaseK(j, model_.lnK[j], model_.K0[j]);
            }
            ++r;
        }
        if (olderP > 0.0 && olderT > 0.0 && previousP_ > 0.0 && previousT_ > 0.0) {
            const double dP = std::fabs(P_ - previousP_);
            const double dT = std::fabs(T_ - previousT_);
            const bool pFlips = dP > 0.0 && std::fabs(olderP - P_) / dP < 0.05;
            const bool tFlips = dT > 0.0 && std::fabs(olderT - T_) / dT < 0.05;
            if (pFlips && tFlips) {
                P_ = (previousP_ + P_) / 2.0;
                T_ = (previousT_ + T_) / 2.0;
                if (debug_) Logger::Write("Stationary flipping, reset P, T to : " + Num(P_) + " , " + Num(T_), logger_, kLogDebug);
                UpdateFromPT(false);
                flipped = true;
                continue;
            }
        }
        if (iter >= N - 20) {
            code = FlashNPhaseBisection();
            bisected = true;
            break;
        }
        flipped = false;
        SetPhaseFraction(ref, 1.0 - sumF);
        if (sumF > 1.0)
            for (int j = 0; j < np_; ++j) beta_[static_cast<size_t>(j)] /= sumF;
        if (debug_) LogVector("Updated fr", np_, beta_.data(), logger_, kLogDebug);
        model_.UpdateComp(z_, kRow_.data(), fluid, beta_.data());
        RemoveZeroPhase();
        if (iter > 0) SwitchReferencePhase();
    }
    newtonIterations_ = iter;
    if (debug_) Logger::Write("Iter =" + std::to_string(iter), logger_, kLogDebug);
    if (iter >= N && code >= 0) code = kFlashIterationLimit;
    if (code < 0 && code != kFlashUnstableAtPhaseLimit && code != kFlashIterationLimit && !bisected)
        code = FlashNPhaseBisection();
    return code;
}

int v385_FlashHV::FlashNPhaseBisection()
{
    bisectionRan_ = 1;
    FlashFluid& fluid = *fluid_;
    P_ = startP_;
    T_ = startT_;
    const FlashSettings& s = Settings();
    const int N = s.iterationLimit;
    double lower = kUnset;
    double upper = kUnset;
    int code = kFlashOk;
    int iter = 0;
    for (; iter < N; ++iter) {
        if (debug_) LogIterationHead("Iter ", iter, logger_);
        previousP_ = P_;
        previousT_ = T_;
        code = UpdateFromPH();
        np_ = std::min(std::max(fluid.myEqmVLPhases, 1), m_);
        const double V = MixtureVolumeAndEnthalpy(fluid.PhaseCount() - 2, fluid, nullptr, P_, T_, *pkgAccess_);
        const double F = V - vSpec_;
        if (debug_) Logger::Write("v Calc = " + Num(V) + " T Calc = " + Num(T_), logger_, kLogDebug);
        if (code < 0) {
            if (upper == kUnset && lower == kUnset) P_ += kPressureStep;
            else P_ = (P_ + (upper != kUnset ? upper : lower)) / 2.0;
            continue;
        }
        if (std::fabs(F) < 0.001 && iter > 0) break;
        if (F < 0.0 && (upper == kUnset || P_ < upper)) upper = P_;
        if (F > 0.0 && (lower == kUnset || P_ > lower)) lower = P_;
        if (debug_) Logger::Write("lowerP = " + Num(lower) + ", upperP = " + Num(upper), logger_, kLogDebug);
        if (upper == kUnset) {
            P_ += kPressureStep;
            if (P_ > s.realD) {
                code = kFlashOutOfBounds;
                break;
            }
        } else if (lower == kUnset) {
            P_ -= kPressureStep;
            if (P_ <= s.realC) P_ = (s.realC + previousP_) / 2.0;
        } else {
            if (upper - lower < 0.005) break;
            P_ = (lower + upper) / 2.0;
        }
    }
    if (iter >= N && code >= 0) code = kFlashIterationLimit;
    if (debug_) Logger::Write("FlashNPhaseBisection Iter = " + std::to_string(iter), logger_, kLogDebug);
    return code;
}
