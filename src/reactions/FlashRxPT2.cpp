#include "reactions/FlashRxPT2.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_FLASH_CLASS(FlashRxPT2, FlashRxPT2::kClassId);

namespace {
const double kExpFloor = std::exp(-150.0);
}  // namespace

FlashRxPT2::FlashRxPT2(const FlashCreationContext* context, const std::string& name) : FlashPT2(context, name)
{
    type_ = kFlashKind;
    version_ = 1;
}

FlashRxPT2::~FlashRxPT2() = default;

int FlashRxPT2::Prepare(FlashPkgAccess* access)
{
    const int result = FlashPT2::Prepare(access);
    if (result != 1) return result;
    EnsureReactionCapacity(n_);
    before_.assign(static_cast<size_t>(n_), 0.0);
    return result;
}

void FlashRxPT2::CopySettingsTo(const FlashSettings& source)
{
    if (!OwnsSettings()) ShareSettings(nullptr);
    if (&source != settings_) settings_->CopyFrom(source);
    // Reacting mixtures are not tested for stability, and need no tighter
    // convergence than their reactor gives.
    RelaxSettings(*settings_, 1e-8);
    SetStabilitySettings(&settings_->stability);
}

void FlashRxPT2::InitializeTwoPhase(int initFromInput)
{
    FlashPT2::InitializeTwoPhase(initFromInput);
    if (feedCopy_ == nullptr || capacity_ < n_) return;
    for (int i = 0; i < n_; ++i) feedCopy_[i] = work_.z[i];
    totalMoles_ = 1.0;
    TOVPropertyPackage* package = pkgAccess_ != nullptr ? pkgAccess_->GetPackage() : nullptr;
    ReactorProperty* reactor = package != nullptr ? package->GetReactor() : nullptr;
    if (reactor == nullptr || reactor->ReactFrom(work_.z) <= 0) return;
    double s = 0.0;
    for (int i = 0; i < n_; ++i) s += work_.K[i] != 0.0 ? work_.z[i] / work_.K[i] : 0.0;
    if (s > 1.0) return;
    // A reacting feed may sit below its bubble point; start nearer to it.
    for (int i = 0; i < n_; ++i) {
        work_.K[i] *= 0.99 * s;
        work_.lnK[i] = work_.K[i] < kExpFloor ? -150.0 : std::log(work_.K[i]);
    }
}

int FlashRxPT2::SolveVapourFraction()
{
    int result = FlashPT2::SolveVapourFraction();
    balanceResidual_ = 0.0;
    if (feedCopy_ == nullptr || capacity_ < n_ || pkgAccess_ == nullptr || before_.size() < static_cast<size_t>(n_))
        return result;
    FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
    double* z = feed->CompositionData();
    const double tolerance = Settings().compositionTolerance;
    // With the K-values fixed, x_i / z_i = 1 / (1 + V (K_i - 1)): the
    // re-reaction is a map G of the vapour fraction the reactor's liquid is
    // built from, and the answer its fixed point. Plain substitution creeps
    // when G has a slope near 1; G(0) >= 0 and G(1) <= 1 bracket the fixed
    // point, so secant steps kept inside the bracket find it.
    double lo = 0.0, hi = 1.0, inPrev = 0.0, gapPrev = 0.0, in = myVapFrac;
    for (int t = 0; t < kTrialLimit; ++t) {
        const double V0 = myVapFrac;
        if (t > 0) result = FlashPT2::SolveVapourFraction();
        // The phases just split z exactly; what the reaction moves z by is
        // what the product misses of the reacted overall balance.
        for (int i = 0; i < n_; ++i) before_[i] = z[i];
        if (debug_) Logger::Write(tov::CFormat("trial %d, vapFrac =%g", t, myVapFrac), logger_, kLogDebug);
        if (t > 0) {
            const double gap = myVapFrac - in;  // G(in) - in
            if (gap > 0.0) lo = std::max(lo, in);
            if (gap < 0.0) hi = std::min(hi, in);
            double next = myVapFrac;
            if (t > 1 && gap != gapPrev) next = in - gap * (in - inPrev) / (gap - gapPrev);
            if (gap != 0.0 && !(next > lo && next < hi) && !(next == myVapFrac && next >= lo && next <= hi))
                next = 0.5 * (lo + hi);
            inPrev = in;
            gapPrev = gap;
            if (gap != 0.0) in = next;
        }
        const double* lnGamma = pkgAccess_->CalcLnActCoef(P_, T_, work_.x, liquidSelector_);
        for (int i = 0; i < n_; ++i) {
            const double g = lnGamma != nullptr ? lnGamma[i] : 0.0;
            phaseData_[i] = z[i] == 0.0 ? g : -std::log(1.0 + in * (work_.K[i] - 1.0)) + g;
        }
        const double moles = pkgAccess_->ReactWithPhaseData(phaseData_, z, feedSelector_, 1.0, P_, T_, feedCopy_);
        totalMoles_ = moles;
        if (debug_) {
            LogVector("Overall Moles after reaction", n_, z, logger_, kLogDebug);
            Logger::Write(tov::CFormat("Total reacted moles = %g", moles), logger_, kLogDebug);
        }
        double sum = 0.0;
        for (int i = 0; i < n_; ++i) {
            z[i] = moles != 0.0 ? z[i] / moles : z[i];
            if (z[i] < tolerance) z[i] = 0.0;
            sum += z[i];
        }
        if (sum != 1.0 && sum > 0.0)
            for (int i = 0; i < n_; ++i) z[i] /= sum;
        if (debug_) LogVector("Overall comp after reaction", n_, z, logger_, kLogDebug);
        balanceResidual_ = 0.0;
        // The liquid the reactor saw must also be the flash's own.
        balanceResidual_ = std::fabs(in - myVapFrac);
        for (int i = 0; i < n_; ++i) balanceResidual_ = std::max(balanceResidual_, std::fabs(z[i] - before_[i]));

        // A settled vapour fraction alone can leave the balance loose.
        if (t > 0 && std::fabs(V0 - myVapFrac) < 1e-4 && balanceResidual_ <= kBalanceTolerance) break;
    }
    return result;
}

void FlashRxPT2::HandleTrivialSolution()
{
    FlashPT2::HandleTrivialSolution();
    if (returnCode_ >= 0 && !(balanceResidual_ <= kBalanceTolerance)) {
        // The trials ran out before reaction and phase split agreed.
        returnCode_ = kFlashIterationLimit;
        SetErrorMessage(tov::CFormat("FlashRxPT2: reaction and phase split not converged in %d trials, "
                                     "balance residual %g",
                                     kTrialLimit, balanceResidual_));
    }
    if (debug_) Logger::Write(tov::CFormat("Final total number of moles = %g", totalMoles_), logger_, kLogDebug);
}
