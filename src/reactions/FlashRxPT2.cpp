#include "reactions/FlashRxPT2.h"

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
    if (feedCopy_ == nullptr || capacity_ < n_ || pkgAccess_ == nullptr) return result;
    FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
    double* z = feed->CompositionData();
    const double tolerance = Settings().compositionTolerance;
    for (int t = 0; t < kTrialLimit; ++t) {
        const double V0 = myVapFrac;
        if (t > 0) result = FlashPT2::SolveVapourFraction();
        if (debug_) Logger::Write(tov::CFormat("trial %d, vapFrac =%g", t, myVapFrac), logger_, kLogDebug);
        const double* lnGamma = pkgAccess_->CalcLnActCoef(P_, T_, work_.x, liquidSelector_);
        for (int i = 0; i < n_; ++i) {
            const double g = lnGamma != nullptr ? lnGamma[i] : 0.0;
            phaseData_[i] = z[i] == 0.0 ? g : (work_.x[i] > 0.0 ? std::log(work_.x[i] / z[i]) : -150.0) + g;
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
        if (t > 0 && std::fabs(V0 - myVapFrac) < 1e-4) break;
    }
    return result;
}

void FlashRxPT2::HandleTrivialSolution()
{
    FlashPT2::HandleTrivialSolution();
    if (debug_) Logger::Write(tov::CFormat("Final total number of moles = %g", totalMoles_), logger_, kLogDebug);
}
