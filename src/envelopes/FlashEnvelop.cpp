/*
 * Runs a saturation flash to get one converged point, turns its phase compositions into K-values
 * y/x and lets the envelope tracer follow the curve from there. Flash checks phases and helpers
 * and stores the fluid that TraceCurve then reads, so it must run first. If the first trace meets
 * no critical point or cannot start, TraceCurve may call itself once with vapour fraction 1 -
 * beta. The second curve is either merged into the first or, when there is no first, kept alone in
 * reverse order.
 */
#include "envelopes/FlashEnvelop.h"

#include <algorithm>
#include <cmath>

#include "flash/FlashCatalogue.h"
#include "flash/FlashFluid.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"

TOV_REGISTER_FLASH_CLASS(FlashEnvelop, FlashEnvelop::kClassId);

namespace {

constexpr int kHelperTypes[4] = {1, 3, 2, 20};  // by helper position
constexpr int kCreationOrder[4] = {FlashEnvelop::kBubbleTwoPhase, FlashEnvelop::kBubble,
                                   FlashEnvelop::kPressureFraction, FlashEnvelop::kDew};

// A flash that stopped at its iteration limit or at the unstable phase limit is still taken as a
// start point; TraceCurve turns such codes into 0.
bool Accepted(int code) { return code >= 0 || code == kFlashUnstableAtPhaseLimit || code == kFlashIterationLimit; }

}  // namespace

FlashEnvelop::FlashEnvelop(const FlashCreationContext* context, const std::string& name)
    : BasicFlashObject(context, name), tracer_(std::make_unique<PTEnvelop>())
{
    // A helper that would make another envelope flash below this one is not made.
    if (NameInAncestors(GetOwnName()) != 0) return;
    // After the early return all four helpers stay null, and Flash then answers
    // kFlashHelperMissing.
    for (int i : kCreationOrder) {
        helpers_[i] = CreateHelperFlash(i, kHelperTypes[i]);
        if (i == kBubbleTwoPhase && helpers_[i] != nullptr) helpers_[i]->SetStabilityMode(0);
    }
}

FlashEnvelop::~FlashEnvelop() = default;

int FlashEnvelop::Flash(FlashFluid& fluid, int initFlags)
{
    fluid_ = &fluid;
    FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
    const double beta = vapour != nullptr ? vapour->Fraction() : 0.0;
    // beta is compared exactly: 0 can use the two-phase bubble helper, 1 the dew helper, and a
    // value such as 0.3 needs kPressureFraction.
    if (vapour == nullptr || fluid.Phase(FlashFluid::kFirstLiquid) == nullptr || fluid.Phase(FlashFluid::kFeed) == nullptr ||
        !((helpers_[kBubbleTwoPhase] != nullptr && beta == 0.0) || (helpers_[kDew] != nullptr && beta == 1.0) ||
          helpers_[kPressureFraction] != nullptr)) {
        SetReturnCode(kFlashHelperMissing);
        return kFlashHelperMissing;
    }
    if (GetLogger() != nullptr) tracer_->SetLogger(GetLogger());
    return TraceCurve(*tracer_, 0, initFlags, beta);
}

int FlashEnvelop::TraceCurve(PTEnvelop& tracer, int depth, int initFlags, double beta)
{
    FlashFluid& fluid = *fluid_;
    FlashPhase& y = *fluid.Phase(FlashFluid::kVapour);
    FlashPhase& x = *fluid.Phase(FlashFluid::kFirstLiquid);
    FlashPhase& feed = *fluid.Phase(FlashFluid::kFeed);
    y.SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    y.SetFraction(beta);
    x.SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    x.SetFraction(1.0 - beta);

    int c = kFlashHelperMissing;
    if (beta == 0.0 && helpers_[kBubbleTwoPhase] != nullptr) {
        c = helpers_[kBubbleTwoPhase]->Flash(fluid, initFlags);
        if (Accepted(c))
            c = 0;
        else if (helpers_[kBubble] != nullptr)
            c = helpers_[kBubble]->Flash(fluid, initFlags);
        else {
            // No bubble-point flash to fall back on for this flash version.
            SetReturnCode(kFlashHelperMissing);
            return kFlashHelperMissing;
        }
    } else if (beta == 1.0 && helpers_[kDew] != nullptr) {
        c = helpers_[kDew]->Flash(fluid, initFlags);
    } else if (helpers_[kPressureFraction] != nullptr) {
        c = helpers_[kPressureFraction]->Flash(fluid, initFlags);
    }
    SetReturnCode(c);

    FlashPkgAccess* access = PkgAccess();
    const bool primary = access != nullptr && access->LnFugCoefIsPrimary();
    int result = kFlashInitFailed;
    bool complementary = false;
    bool traced = false;
    if (c >= 0 && y.Temperature() >= kMinStartTemperature && access != nullptr) {
        if (std::fabs(y.Fraction() + x.Fraction() - 1.0) > 1e-6) {
            result = kFlashTwoLiquids;
            complementary = primary && depth == 0;
        } else {
            FlashPhase& target = fluid.myRefPhase == FlashFluid::kVapour ? x : y;
            // Objects without K arrays get them from the tracer's own copy.
            const int n = std::min({y.CompoundCount(), x.CompoundCount(), feed.CompoundCount()});
            if (static_cast<int>(kValues_.size()) < n) kValues_.resize(static_cast<size_t>(n), 1.0);
            double* K = target.K() != nullptr ? target.K() : kValues_.data();
            const double* yc = y.CompositionData();
            const double* xc = x.CompositionData();
            if (n > 0 && yc != nullptr && xc != nullptr) {
                // A compound with x = 0 keeps the K already in the array, which avoids a division
                // by zero; y = 0.6 and x = 0.2 give K = 3.
                for (int i = 0; i < n; ++i)
                    if (xc[i] > 0.0) K[i] = yc[i] / xc[i];
                tracer.Calculate(K, y.Pressure(), y.Temperature(), y.Fraction(), access, feed.Configuration(),
                                 feed.CompositionData());
                // The result is 0 however the trace ended; the tracer's own status code tells
                // that.
                result = 0;
                traced = true;
                complementary = primary && depth == 0 && tracer.FindCriticalPointIndex() < 0;
            }
        }
    } else {
        complementary = primary && depth == 0;
    }
    // At beta = 0.5 the complementary fraction is the same, so a second trace would repeat the
    // first.
    if (!complementary || 1.0 - beta == beta) return result;

    const double other = std::clamp(1.0 - beta, 0.0, 1.0);
    if (traced) {
        PTEnvelop second;
        second.SetLogger(tracer.GetLogger());
        second.StartComplementaryCurve(tracer);
        // The first curve stands even if the second trace fails, hence 0 in both cases.
        if (TraceCurve(second, depth + 1, initFlags, other) == 0) tracer.MergeComplementaryCurve(second);
        return 0;
    }
    if (TraceCurve(tracer, depth + 1, initFlags, other) != 0) return result;
    // With no first curve the tracer holds only the complementary one; reversing makes it end at
    // its start point, as a merged curve does.
    tracer.ReversePoints();
    return 0;
}
