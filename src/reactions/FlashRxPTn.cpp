/*
 * Runs the ordinary N-phase PT flash and adds only reaction bookkeeping around it: a saved copy of
 * the feed composition and a total mole count. Prepare has to succeed before Flash, because that
 * is where the reaction arrays are sized for the compound count.
 */
#include "reactions/FlashRxPTn.h"

#include "flash/FlashCatalogue.h"
#include "foundation/CLocale.h"
#include "foundation/Logger.h"

TOV_REGISTER_FLASH_CLASS(FlashRxPTn, FlashRxPTn::kClassId);

FlashRxPTn::FlashRxPTn(const FlashCreationContext* context, const std::string& name) : FlashPTn(context, name)
{
    type_ = kFlashKind;
    version_ = 1;
}

FlashRxPTn::~FlashRxPTn() = default;

int FlashRxPTn::Prepare(FlashPkgAccess* access)
{
    const int result = FlashPTn::Prepare(access);
    if (result != 1) return result;
    EnsureReactionCapacity(n_);
    return result;
}

int FlashRxPTn::Flash(FlashFluid& fluid, int initFromInput)
{
    const FlashPhase* feed = fluid.Phase(FlashFluid::kFeed);
    // A feed with more compounds than capacity_ is left uncopied rather than written past the end
    // of the buffer.
    if (feed != nullptr && feedCopy_ != nullptr && feed->CompoundCount() <= capacity_)
        for (int i = 0; i < feed->CompoundCount(); ++i) feedCopy_[i] = feed->Composition()[static_cast<size_t>(i)];
    totalMoles_ = 1.0;
    const int code = FlashPTn::Flash(fluid, initFromInput);
    if (debug_) {
        Logger::Write(tov::CFormat("iter 0 : PT Flash retCode = %d", code), logger_, kLogDebug);
        Logger::Write(tov::CFormat("Final total number of moles = %g", totalMoles_), logger_, kLogDebug);
    }
    return code;
}
