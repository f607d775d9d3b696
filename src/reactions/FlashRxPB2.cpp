/*
 * Reacts the feed once, then lets the inherited bubble-pressure flash work on the reacted
 * composition. The reaction is not repeated as the pressure changes, and the feed phase itself is
 * overwritten, with its original composition kept in feedCopy_.
 */
#include "reactions/FlashRxPB2.h"

#include "flash/FlashCatalogue.h"
#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"

TOV_REGISTER_FLASH_CLASS(FlashRxPB2, FlashRxPB2::kClassId);

FlashRxPB2::FlashRxPB2(const FlashCreationContext* context, const std::string& name) : FlashPBo(context, name)
{
    type_ = kFlashKind;
    version_ = 1;
}

FlashRxPB2::~FlashRxPB2() = default;

int FlashRxPB2::Prepare(FlashPkgAccess* access)
{
    const int result = BasicFlashObject::Prepare(access);
    if (result != 1) return result;
    EnsureReactionCapacity(n_);
    return result;
}

void FlashRxPB2::CopySettingsTo(const FlashSettings& source)
{
    // Settings must be this object's own before they are copied into and relaxed, or other holders
    // of a shared set would change too.
    if (!OwnsSettings()) ShareSettings(nullptr);
    if (&source != settings_) settings_->CopyFrom(source);
    RelaxSettings(*settings_, 1e-6);
    SetStabilitySettings(&settings_->stability);
    for (BasicFlashObject* helper : helpers_)
        if (helper != nullptr) helper->CopySettingsTo(*settings_);
}

int FlashRxPB2::Flash(FlashFluid& fluid, int initFromInput)
{
    RecordSpecs(fluid);
    FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    // If any condition fails, the flash runs on the feed as given.
    if (feed != nullptr && pkgAccess_ != nullptr && feedCopy_ != nullptr && feed->CompoundCount() == n_ &&
        capacity_ >= n_) {
        double* z = feed->CompositionData();
        for (int i = 0; i < n_; ++i) feedCopy_[i] = z[i];
        // React works in place on z, and the flash needs fractions: amounts 0.3 and 0.9 become
        // 0.25 and 0.75 below.
        totalMoles_ = pkgAccess_->React(z, feed->Configuration(), 1.0, kReactionPressure, feed->Temperature(),
                                        feedCopy_);
        double sum = 0.0;
        for (int i = 0; i < n_; ++i) sum += z[i];
        if (sum > 0.0)
            for (int i = 0; i < n_; ++i) z[i] /= sum;
        if (debug_) {
            LogVector("Overall comp after reaction:", n_, z, logger_, kLogDebug);
            Logger::Write(tov::CFormat(", Mole number after rxn = %g", totalMoles_), logger_, kLogDebug);
        }
    }
    return FlashPBo::Flash(fluid, initFromInput);
}
